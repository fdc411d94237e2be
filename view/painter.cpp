#include "view/painter.h"

#include "scene/util.h"
#include "shell/messages.h"
#include "view/projection.h"

DrawContext MainDrawContext;

namespace {

void readClientSize(HWND hwnd)
{
    RECT client;
    GetClientRect(hwnd, &client);
    ClientWidth = static_cast<int16_t>(client.right - client.left);
    ClientHeight = static_cast<int16_t>(client.bottom - client.top);
    AspectRatio = DEFAULT_ASPECT_RATIO;
}

void createSurfaces(DrawContext* ctx, HWND hwnd)
{
    ctx->windowDC = GetDC(hwnd);
    ctx->memoryDC = CreateCompatibleDC(ctx->windowDC);
    ctx->backingBitmap = CreateCompatibleBitmap(ctx->windowDC, ClientWidth, ClientHeight);
    SelectObject(ctx->memoryDC, ctx->backingBitmap);
}

void destroySurfaces(DrawContext* ctx, HWND hwnd)
{
    if (ctx->memoryDC)
        DeleteDC(ctx->memoryDC);
    if (ctx->windowDC)
        ReleaseDC(hwnd, ctx->windowDC);
    if (ctx->backingBitmap)
        DeleteObject(ctx->backingBitmap);
    *ctx = DrawContext{};
}

}  // namespace

LRESULT OnCreate(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM)
{
    readClientSize(hwnd);
    if (InitDatabase(hwnd) == -1)
        PostMessageA(hwnd, WM_COMMAND, CMD_QUIT, 0);
    createSurfaces(ctx, hwnd);
    PostMessageA(hwnd, PM_FINISHINIT, 0, 0);
    return 0;
}

LRESULT OnSize(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM)
{
    readClientSize(hwnd);
    BuildViewTables(hwnd);
    destroySurfaces(ctx, hwnd);
    createSurfaces(ctx, hwnd);
    return SendMessageA(hwnd, PM_REDRAW, 0, 0);
}

LRESULT OnDestroy(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM)
{
    destroySurfaces(ctx, hwnd);
    PostQuitMessage(0);
    return 0;
}

LRESULT OnPaint(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM)
{
    PAINTSTRUCT paint;
    BeginPaint(hwnd, &paint);
    EndPaint(hwnd, &paint);
    BitBlt(ctx->windowDC, 0, 0, ClientWidth, ClientHeight, ctx->memoryDC, 0, 0, SRCCOPY);
    return 0;
}

void PaintScene(HWND, HDC) {}

void DrawAxisIndicator(HWND) {}

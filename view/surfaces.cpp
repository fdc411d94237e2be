/*
 * Handles the main window's create, size and destroy messages. Each reads the client size into
 * ClientWidth and ClientHeight, then makes or frees the window's device context, a compatible
 * memory DC and a client-sized bitmap selected into it. OnSize rebuilds the view tables, frees the
 * surfaces, makes them again at the new size, places the child windows and asks for a redraw.
 */
#include "view/surfaces.h"

#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/coordwnd.h"
#include "view/projection.h"
#include "view/toolbar.h"
#include "view/toolstate.h"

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
    // The bitmap is made from the window DC, not the memory DC, so it has the screen's colour
    // format; a new memory DC only holds a one-pixel monochrome bitmap.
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
    // When InitDatabase returns -1, CMD_QUIT is posted instead of failing the creation; the
    // surfaces are made in either case.
    if (InitDatabase(hwnd) == -1)
        PostMessageA(hwnd, WM_COMMAND, CMD_QUIT, 0);
    else
        ResetViewState(hwnd);
    createSurfaces(ctx, hwnd);
    // Posted rather than sent, so PM_FINISHINIT runs only after WM_CREATE has returned and the
    // window exists.
    PostMessageA(hwnd, PM_FINISHINIT, 0, 0);
    return 0;
}

LRESULT OnSize(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    readClientSize(hwnd);
    BuildViewTables(hwnd);
    destroySurfaces(ctx, hwnd);
    createSurfaces(ctx, hwnd);
    PlaceCoordinatesWindow();
    if (FixedToolbar) {
        // "TALL" is set by LayoutToolbarButtons. The strip takes the new client width and its own
        // height, clipped to the client height: with tall 59 and height 40 it gets 40.
        const unsigned tall = static_cast<unsigned>(reinterpret_cast<UINT_PTR>(GetPropA(FixedToolbar, "TALL")));
        const unsigned height = HIWORD(lParam);
        SetWindowPos(FixedToolbar, nullptr, 0, 0, LOWORD(lParam), tall < height ? tall : height,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    return SendMessageA(hwnd, PM_REDRAW, 0, 0);
}

LRESULT OnDestroy(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM)
{
    destroySurfaces(ctx, hwnd);
    PostQuitMessage(0);
    return 0;
}

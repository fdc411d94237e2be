// The main window's two drawing surfaces: its own device context, and a
// memory device context over a bitmap of the client area that keeps the last
// picture for WM_PAINT. They are made with the window and made anew at each
// change of its size, which also places the window's children.
#pragma once

#include <windows.h>

struct DrawContext {
    HDC windowDC;
    HDC memoryDC;
    HBITMAP backingBitmap;
};
extern DrawContext MainDrawContext;

// Runs draw on each of the two surfaces there is: a step that draws into
// the window also keeps the picture in the memory surface.
template <typename Draw> void InBothDCs(DrawContext* ctx, Draw draw)
{
    if (ctx->windowDC)
        draw(ctx->windowDC);
    if (ctx->memoryDC)
        draw(ctx->memoryDC);
}

LRESULT OnCreate(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// lParam carries the new client width (low word) and height (high word).
LRESULT OnSize(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnDestroy(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The main window's two drawing surfaces: its own device context, and a
// memory device context over a bitmap of the client area that keeps the last
// picture for WM_PAINT.
#pragma once

#include <windows.h>

struct DrawContext {
    HDC windowDC;
    HDC memoryDC;
    HBITMAP backingBitmap;
};
extern DrawContext MainDrawContext;

LRESULT OnCreate(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnSize(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnDestroy(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnPaint(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The full scene into hdc: what a PM_REDRAW shows.
void PaintScene(HWND hwnd, HDC hdc);
// The axis indicator in a corner of the window, drawn over the picture.
void DrawAxisIndicator(HWND hwnd);

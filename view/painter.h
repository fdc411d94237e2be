// The scene painter and the small screen furniture drawn over the picture.
#pragma once

#include <stdint.h>
#include <windows.h>

struct DrawContext;

// Window corners of the box last drawn by the zoom and activator tools.
struct BoxCorner {
    int16_t x, y;
};
extern BoxCorner BoxCorners[4];

// Shows the picture kept in the memory device context.
LRESULT OnPaint(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The full scene into hdc: what a PM_REDRAW shows. The caller has filled
// the background and selected the BLACK pen. Returns early, leaving part of
// the picture, when a key that changes the view is waiting.
void PaintScene(HWND hwnd, HDC hdc);
// True when a key waiting for the window would change the view.
bool ViewKeyPending(HWND hwnd);
// The active objects and points, the scaled origin cross, the camera
// marker, the target and the cursor, in the caller's raster mode.
void RedrawSelection(HDC hdc, int16_t objectColour, int16_t pointColour);
// The axis indicator in a corner of the window, drawn over the picture.
void DrawAxisIndicator(HWND hwnd);
// A one-line prompt at the top left of the window (at most 79 characters).
void ShowPrompt(HWND hwnd, const char* text);
// The Zoom Window box, centred on the window centre with the window's
// proportions; its half width is the mouse's distance from the centre
// column. Drawn inverted, so a second call erases it.
void DrawZoomBox(HDC hdc, long mouseX, long* halfHeight);
// The rectangle with opposite corners BoxCorners 0 and 1.
void DrawActivatorBox(HDC hdc, int rasterOp);

// The View menu: the view switches, the camera view and its preview, Zoom
// Window and the display toggles.
#pragma once

#include <windows.h>

// Redraw, Front, Top, Side, Camera, Point Cloud, 2D, 3D and Axes. False for
// any other id.
bool RunViewCommand(HWND hwnd, unsigned id);
// The camera view on or off, the armed tool ended first.
void ToggleCameraView(HWND hwnd);
// Front, Top or Side (`setView`), leaving the camera view first, then the
// repaint, sent at once (`repaintNow`) or posted, and the title.
void ShowOrthoView(HWND hwnd, void (*setView)(), bool repaintNow);
// Preview: the camera view without point markers until the right button.
void ArmPreview(HWND hwnd);
// Zoom Window: the first box, sized by the mouse.
void ArmZoomWindow(HWND hwnd);

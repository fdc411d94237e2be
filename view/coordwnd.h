// The coordinates window: a child window in the lower right corner of the
// main window, above the status bar, that shows the mouse's scene position
// without taking the focus. Its handle, CoordinatesWindow, is declared with
// the bar, which lifts the window when it opens under it.
#pragma once

#include <windows.h>

LRESULT CALLBACK COORDINATESWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Command CMD_VIEW_COORDINATES "&Coordinates".
void ToggleCoordinatesWindow();
// Moves an open coordinates window to the lower right corner of the main
// window's client area, above the status bar while one is shown.
void PlaceCoordinatesWindow();
// Writes the three scene coordinates into the coordinates window, when it is
// open.
void WriteCoordinatesWindow(double x, double y, double z);
// Shows MouseScenePos in scene axes in the coordinates window and the
// status bar.
void ShowMouseCoordinates(HWND hwnd);

// The status bar, the "Status" progress popup and the coordinates window:
// three child windows of the main window that report state without taking
// the focus.
#pragma once

#include <windows.h>

extern HWND StatusBar;          // 0 when closed
extern HWND CoordinatesWindow;  // 0 when closed
// StatusPopup, the progress popup's handle, lives with the scene store
// because the plug-ins reach it through their block.

LRESULT CALLBACK STATUSWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK COORDINATESWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL RegisterStatusBarClass(HINSTANCE instance);
void InitStatusBarMetrics();

void SetStatusMessage(HWND bar, const char* text);
void SetStatusView(HWND bar, const char* text);
void SetStatusMode(HWND bar, const char* text);
void SetStatusX(HWND bar, double value);
void SetStatusY(HWND bar, double value);
void SetStatusZ(HWND bar, double value);
void RefreshStatusFields(HWND bar);
void PlaceStatusBar(HWND bar);
// The main window's WM_GETMINMAXINFO while the bar is open.
void OnStatusBarMinMaxInfo(HWND bar, MINMAXINFO* info);

// Opens the progress popup unless one is open (then it is reused) and
// returns StatusPopup, 0 when it could not be made.
HWND OpenStatusPopup();
// Sends the popup CMD_EXIT when it is open.
void CloseStatusPopup();

// Commands 315 "Status &Bar" and 715 "&Coordinates".
void ToggleStatusBar();
void ToggleCoordinatesWindow();

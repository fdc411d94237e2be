// Placeholder until the status windows are built: every entry point does
// nothing, as the setters do while the windows are closed.
#include "view/statusbar.h"

HWND StatusBar = nullptr;
HWND CoordinatesWindow = nullptr;

LRESULT CALLBACK STATUSWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK COORDINATESWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}
BOOL RegisterStatusBarClass(HINSTANCE) { return TRUE; }
void InitStatusBarMetrics() {}
void SetStatusMessage(HWND, const char*) {}
void SetStatusView(HWND, const char*) {}
void SetStatusMode(HWND, const char*) {}
void SetStatusX(HWND, double) {}
void SetStatusY(HWND, double) {}
void SetStatusZ(HWND, double) {}
void RefreshStatusFields(HWND) {}
void PlaceStatusBar(HWND) {}
void OnStatusBarMinMaxInfo(HWND, MINMAXINFO*) {}
HWND OpenStatusPopup() { return nullptr; }
void CloseStatusPopup() {}
void ToggleStatusBar() {}
void ToggleCoordinatesWindow() {}

// The status bar, the "Status" progress popup and the coordinates window:
// three child windows of the main window that report state without taking
// the focus.
#pragma once

#include <stdint.h>
#include <windows.h>

extern HWND StatusBar;          // 0 when closed
extern HWND CoordinatesWindow;  // 0 when closed
// StatusPopup, the progress popup's handle, lives with the scene store
// because the plug-ins reach it through their block.

LRESULT CALLBACK STATUSWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK COORDINATESWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

BOOL RegisterStatusBarClass(HINSTANCE instance);
// The bar's font and sizes, made once per process (the first bar makes them
// when nobody did before).
void InitStatusBarMetrics();

// Status bar metrics.
extern int16_t StatusBorder;        // b
extern HFONT StatusBarFont;
extern int16_t StatusBarHeight;     // H
extern int16_t StatusMessageWidth;  // W1, the message field
extern int16_t StatusFieldWidth;    // W2, each of the other five fields

// Field texts, each cut to its size minus one.
constexpr int STATUS_MESSAGE_SIZE = 128;
constexpr int STATUS_FIELD_SIZE = 12;
extern char StatusMessageText[STATUS_MESSAGE_SIZE];
extern char StatusViewText[STATUS_FIELD_SIZE];
extern char StatusModeText[STATUS_FIELD_SIZE];
extern char StatusXText[STATUS_FIELD_SIZE];
extern char StatusYText[STATUS_FIELD_SIZE];
extern char StatusZText[STATUS_FIELD_SIZE];

// Where the six fields of a bar are drawn: message, view, mode, X, Y, Z.
// Rectangles are half-open, in the bar's client coordinates.
constexpr int STATUS_FIELD_COUNT = 6;
struct StatusFieldGeometry {
    int frameLeft;  // F
    int width;      // w
    RECT topLine, leftLine, bottomLine, rightLine;
    RECT textBox;
    POINT textOrigin;
};
struct StatusBarLayout {
    int top;     // T
    int bottom;  // B
    StatusFieldGeometry fields[STATUS_FIELD_COUNT];
};
// b, H, W1, W2 as above; bottom is the bar's client bottom.
StatusBarLayout ComputeStatusBarLayout(int border, int height, int messageWidth, int fieldWidth, int bottom);

void SetStatusMessage(HWND bar, const char* text);
void SetStatusView(HWND bar, const char* text);
void SetStatusMode(HWND bar, const char* text);
void SetStatusX(HWND bar, double value);
void SetStatusY(HWND bar, double value);
void SetStatusZ(HWND bar, double value);
void RefreshStatusFields(HWND bar);
void PlaceStatusBar(HWND bar);
// The whole bar into hdc.
void PaintStatusBar(HWND bar, HDC hdc);
// The main window's WM_GETMINMAXINFO while the bar is open.
void OnStatusBarMinMaxInfo(HWND bar, MINMAXINFO* info);

// Opens the progress popup unless one is open (then it is reused) and
// returns StatusPopup, 0 when it could not be made. The popup keeps the
// latest text of each of its three lines and paints them at most every
// 15 ms, and again when it is uncovered or closed.
HWND OpenStatusPopup();
// Sends the popup CMD_EXIT when it is open.
void CloseStatusPopup();

// Commands CMD_TOOLS_STATUS_BAR "Status &Bar" and CMD_VIEW_COORDINATES
// "&Coordinates".
void ToggleStatusBar();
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

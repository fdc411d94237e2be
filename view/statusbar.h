// The status bar: a child window along the bottom of the main window that
// names the view, the mode, the armed tool and the mouse's scene position
// without taking the focus.
#pragma once

#include <stdint.h>
#include <windows.h>

extern HWND StatusBar;  // 0 when closed
// The coordinates window (view/coordwnd.h) sits above the bar: opening the
// bar lifts one it would cover.
extern HWND CoordinatesWindow;  // 0 when closed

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

// Command CMD_TOOLS_STATUS_BAR "Status &Bar".
void ToggleStatusBar();

// The instance the main window was made with, for the windows made as its
// children (the bar, the progress popup, the coordinates window).
HINSTANCE MainWindowInstance();
// Where the progress popup and the coordinates window, which stand above
// the bar, write their three lines of text.
constexpr int INFO_LINE_X = 10;
constexpr int INFO_LINE_Y[3] = {2, 17, 32};

#include "view/coordwnd.h"

#include <stdio.h>

#include "platform/services.h"
#include "resources/ids.h"
#include "view/projection.h"
#include "view/statusbar.h"

namespace {

constexpr const char* COORDINATES_CLASS = "CoordinatesWindowClass";

constexpr int COORDINATES_WIDTH = 100;
constexpr int COORDINATES_HEIGHT = 80;

int coordinatesTop() { return ClientHeight - (StatusBar ? 110 : 80); }

}  // namespace

LRESULT CALLBACK COORDINATESWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        if (MainWindow)
            SetFocus(MainWindow);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        BeginPaint(hwnd, &paint);
        EndPaint(hwnd, &paint);
        ShowMouseCoordinates(MainWindow);
        return 0;
    }
    case WM_COMMAND:
        if (LOWORD(wParam) == CMD_EXIT && lParam == 0) {
            CoordinatesWindow = nullptr;
            DestroyWindow(hwnd);
            return 1;
        }
        break;
    case WM_DESTROY:
        if (CoordinatesWindow == hwnd)
            CoordinatesWindow = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

void ToggleCoordinatesWindow()
{
    if (CoordinatesWindow) {
        SendMessageA(CoordinatesWindow, WM_COMMAND, CMD_EXIT, 0);
        return;
    }
    if (!MainWindow)
        return;
    HWND window = CreateWindowA(COORDINATES_CLASS, "Coordinates", WS_CHILD | WS_VISIBLE | WS_CAPTION,
                                ClientWidth - COORDINATES_WIDTH, coordinatesTop(), COORDINATES_WIDTH,
                                COORDINATES_HEIGHT, MainWindow, nullptr, MainWindowInstance(), nullptr);
    CoordinatesWindow = window;
    if (window)
        ShowWindow(window, SW_SHOWNOACTIVATE);
}

void PlaceCoordinatesWindow()
{
    if (CoordinatesWindow)
        MoveWindow(CoordinatesWindow, ClientWidth - COORDINATES_WIDTH, coordinatesTop(), COORDINATES_WIDTH,
                   COORDINATES_HEIGHT, TRUE);
}

void WriteCoordinatesWindow(double x, double y, double z)
{
    if (!CoordinatesWindow)
        return;
    HDC dc = GetDC(CoordinatesWindow);
    if (!dc)
        return;
    const char* const formats[3] = {"X: %8.2f  ", "Y: %8.2f  ", "Z: %8.2f  "};
    const double values[3] = {x, y, z};
    for (int k = 0; k < 3; ++k) {
        char text[32];
        const int length = snprintf(text, sizeof text, formats[k], values[k]);
        const int shown = length < 0 ? 0 : (length < static_cast<int>(sizeof text) ? length : static_cast<int>(sizeof text) - 1);
        TextOutA(dc, INFO_LINE_X, INFO_LINE_Y[k], text, shown);
    }
    ReleaseDC(CoordinatesWindow, dc);
}

void ShowMouseCoordinates(HWND)
{
    double x, y, z;
    MouseSceneCoordinates(&x, &y, &z);
    WriteCoordinatesWindow(x, y, z);
    SetStatusX(StatusBar, x);
    SetStatusY(StatusBar, y);
    SetStatusZ(StatusBar, z);
}

#include "view/statuspopup.h"

#include <string.h>

#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/projection.h"
#include "view/statusbar.h"

namespace {

constexpr const char* STATUS_POPUP_CLASS = "StatusWindowClass";

constexpr int POPUP_WIDTH = 200;
constexpr int POPUP_HEIGHT = 100;

// The line of a popup command: 0..2, or -1 for any other id.
int popupLine(UINT id)
{
    switch (id) {
    case STATUS_LINE_1: return 0;
    case STATUS_LINE_2: return 1;
    case STATUS_LINE_3: return 2;
    default: return -1;
    }
}

// The popup keeps the latest text of each line and paints at most every
// POPUP_PAINT_INTERVAL_MS: a load that reports every record would otherwise
// spend more time painting than loading. A text held back is painted by the
// first report after the interval, by a timer when messages are pumped, when
// the popup is uncovered and before it closes. At most one popup exists.
constexpr ULONGLONG POPUP_PAINT_INTERVAL_MS = 15;
constexpr UINT_PTR POPUP_TIMER = 1;
constexpr size_t POPUP_TEXT_SIZE = 128;
char popupText[3][POPUP_TEXT_SIZE];
bool popupHeldBack[3];
ULONGLONG popupPaintedAt;  // 0: nothing painted yet
bool popupTimerSet;

void resetPopupLines()
{
    memset(popupText, 0, sizeof popupText);
    memset(popupHeldBack, 0, sizeof popupHeldBack);
    popupPaintedAt = 0;
    popupTimerSet = false;
}

// Nothing is erased first: senders pad their texts with blanks.
void drawPopupLine(HDC dc, int line)
{
    TextOutA(dc, INFO_LINE_X, INFO_LINE_Y[line], popupText[line], static_cast<int>(strlen(popupText[line])));
    popupHeldBack[line] = false;
}

void paintHeldBackLines(HWND popup)
{
    if (!popupHeldBack[0] && !popupHeldBack[1] && !popupHeldBack[2])
        return;
    HDC dc = GetDC(popup);
    if (!dc)
        return;
    for (int line = 0; line < 3; ++line)
        if (popupHeldBack[line])
            drawPopupLine(dc, line);
    ReleaseDC(popup, dc);
    popupPaintedAt = MillisecondsNow();
}

void setPopupLine(HWND popup, int line, const char* text)
{
    // Called once per record by some loads: a plain bounded copy.
    const size_t length = strnlen(text, POPUP_TEXT_SIZE - 1);
    memcpy(popupText[line], text, length);
    popupText[line][length] = '\0';
    popupHeldBack[line] = true;
    const ULONGLONG now = MillisecondsNow();
    if (popupPaintedAt == 0 || now - popupPaintedAt >= POPUP_PAINT_INTERVAL_MS) {
        paintHeldBackLines(popup);
        return;
    }
    if (!popupTimerSet)
        popupTimerSet = SetTimer(popup, POPUP_TIMER, static_cast<UINT>(POPUP_PAINT_INTERVAL_MS), nullptr) != 0;
}

}  // namespace

HWND OpenStatusPopup()
{
    if (StatusPopup || !MainWindow)
        return StatusPopup;
    const int y = ClientHeight - (StatusBar ? 130 : 100);
    HWND popup = CreateWindowA(STATUS_POPUP_CLASS, "Status", WS_CHILD | WS_VISIBLE | WS_CAPTION,
                               ClientWidth - POPUP_WIDTH, y, POPUP_WIDTH, POPUP_HEIGHT, MainWindow, nullptr,
                               MainWindowInstance(), nullptr);
    StatusPopup = popup;
    if (popup)
        ShowWindow(popup, SW_SHOWNOACTIVATE);
    return popup;
}

void CloseStatusPopup()
{
    if (StatusPopup)
        SendMessageA(StatusPopup, WM_COMMAND, CMD_EXIT, 0);
}

LRESULT CALLBACK STATUSWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        resetPopupLines();
        if (MainWindow)
            SetFocus(MainWindow);
        break;
    case WM_COMMAND: {
        const UINT id = LOWORD(wParam);
        const int line = popupLine(id);
        if (line >= 0 && lParam != 0) {
            setPopupLine(hwnd, line, reinterpret_cast<const char*>(lParam));
            return 0;
        }
        if (id == CMD_EXIT && lParam == 0) {
            // The last texts are seen before the popup goes.
            paintHeldBackLines(hwnd);
            StatusPopup = nullptr;
            DestroyWindow(hwnd);
            return 1;
        }
        break;
    }
    case WM_TIMER:
        if (wParam == POPUP_TIMER) {
            KillTimer(hwnd, POPUP_TIMER);
            popupTimerSet = false;
            paintHeldBackLines(hwnd);
            return 0;
        }
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        for (int k = 0; k < 3; ++k)
            if (popupText[k][0])
                drawPopupLine(dc, k);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_DESTROY:
        if (StatusPopup == hwnd)
            StatusPopup = nullptr;
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

/*
 * Runs the main window. MAINWNDPROC first passes held input on to the default procedure while an
 * operation pumps messages or input is held. It then answers the libraries' record requests, and
 * dispatches everything else to the handlers in DrawContext form or to the local helpers. Drawing
 * goes through PM_REDRAW: redraw paints the window DC and copies it to the memory DC, with the
 * floating windows hidden meanwhile. Closing is routed through requestClose and a polling timer so
 * that a running operation is never cut off. RegisterWindowClasses must succeed before
 * CreateMainWindow, which wires the title and add-tool hooks before creating the window.
 */
#include "shell/mainwnd.h"

#include <stdio.h>
#include <string.h>

#include "plugins/qnmsgs.h"
#include "plugins/qnplugin.h"
#include "render/decompos.h"
#include "render/render.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "dialogs/idd_extr.h"
#include "dialogs/idd_lamp.h"
#include "dialogs/idd_spin.h"
#include "dialogs/idd_supq.h"
#include "dialogs/idd_wave.h"
#include "shell/boxes.h"
#include "shell/commands.h"
#include "shell/helphook.h"
#include "shell/inifile.h"
#include "shell/keys.h"
#include "shell/title.h"
#include "shell/toolbars.h"
#include "shell/wmcommnd.h"
#include "view/addtools.h"
#include "view/coordwnd.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/projection.h"
#include "view/statusbar.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"
#include "view/toolbar.h"
#include "view/toolstate.h"

// The last command item highlighted in a menu, or 0; PM_SHOWHELP looks up its help from this.
int16_t LastMenuItem = 0;

namespace {

// While an operation runs, a close waits for its end on this timer.
constexpr UINT_PTR CLOSE_WAIT_TIMER = 0x51D3;
// The poll interval for a pending close, in milliseconds.
constexpr UINT CLOSE_WAIT_MS = 100;

bool abortableOperationRuns() { return HiddenLineBusy || QuickRenderBusy || OperationBusy; }

bool isHeldInput(UINT msg)
{
    switch (msg) {
    case WM_SYSKEYDOWN:
    case WM_KEYDOWN:
    case WM_CHAR:
    case WM_RBUTTONDOWN:
    case WM_LBUTTONDOWN:
    case WM_MOUSEMOVE:
    case WM_COMMAND:
    case WM_MENUSELECT:
    case PM_SHOWHELP:
        return true;
    default:
        return false;
    }
}

// True when the message must go straight to the default procedure because
// an operation that pumps messages is running.
bool busyGateHolds(UINT msg, WPARAM wParam)
{
    if (abortableOperationRuns()) {
        // Escape is still seen during an operation, only to set AbortRequested. Its WM_CHAR is
        // then held like any other input.
        if (msg == WM_CHAR && wParam == 27)
            AbortRequested = 1;
        return isHeldInput(msg);
    }
    // Messages not in the held list, such as painting, timers and the record requests, still reach
    // the handlers.
    return InputHeld && isHeldInput(msg);
}

// The plug-ins' record requests: results travel as sign-extended LRESULTs.
bool answerRecordMessage(UINT msg, WPARAM wParam, LRESULT& result)
{
    switch (msg) {
    case PM_NEWPOINT:
        // Each result is a signed count or index, so -1 survives the LRESULT. NewObject answers -1
        // for a kind outside the range.
        result = NewPoint(MainWindow);
        return true;
    case PM_NEWOBJECT:
        // The whole wParam is checked: its low 16 bits alone could pass.
        result = wParam >= OBJ_KIND_MIN && wParam <= OBJ_KIND_MAX ? NewObject(static_cast<int32_t>(wParam)) : -1;
        return true;
    case PM_NEWATTRIBUTE:
        result = NewAttribute();
        return true;
    default:
        return false;
    }
}

// The same answers for a library that calls instead of sending.
intptr_t answerRecordCall(unsigned msg, uintptr_t wParam, intptr_t)
{
    // An unknown message gives 0 here.
    LRESULT result = 0;
    answerRecordMessage(msg, wParam, result);
    return result;
}
// The size field comes first so that a reader can check which layout it got. The structure is
// published as a window property at WM_CREATE.
const RecordAnswers RecordShortcut = {sizeof(RecordAnswers), answerRecordCall};

// The strip height is read from the fixed toolbar's "TALL" property; with no fixed toolbar it is
// 0.
int toolbarHeight() { return FixedToolbar ? static_cast<int>(reinterpret_cast<INT_PTR>(GetPropA(FixedToolbar, "TALL"))) : 0; }

void reserveToolbarStrip(HWND hwnd, WPARAM wParam, LPARAM lParam)
{
    if (!FixedToolbar || IsIconic(hwnd))
        return;
    // With wParam nonzero, lParam points to NCCALCSIZE_PARAMS, whose first rectangle is the
    // proposed window. Otherwise it is a plain RECT. Lowering its top before DefWindowProc
    // computes the client area leaves the strip between the menu and the client area.
    RECT* proposed = wParam ? &reinterpret_cast<NCCALCSIZE_PARAMS*>(lParam)->rgrc[0] : reinterpret_cast<RECT*>(lParam);
    proposed->top += toolbarHeight();
}

void moveToolbarStrip(LPARAM lParam)
{
    if (!FixedToolbar)
        return;
    // WM_MOVE gives the client origin in two signed 16-bit halves; the cast keeps negative
    // coordinates on other monitors.
    const int x = static_cast<int16_t>(LOWORD(lParam));
    const int y = static_cast<int16_t>(HIWORD(lParam));
    // Places the strip its own height above the client origin, in the space reserved above.
    SetWindowPos(FixedToolbar, nullptr, x, y - toolbarHeight(), 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void checkToolbarItems(HMENU menu)
{
    for (const ToolbarWindow& item : Toolbars) {
        // Open toolbars are checked and get the menu, so they can check their own items too.
        if (*item.handle) {
            CheckMenuItem(menu, item.command, MF_BYCOMMAND | MF_CHECKED);
            SendMessageA(*item.handle, PM_CHECKMENUITEMS, reinterpret_cast<WPARAM>(menu), 0);
        } else {
            CheckMenuItem(menu, item.command, MF_BYCOMMAND | MF_UNCHECKED);
        }
    }
}

void toolbarClosed(HWND toolbar)
{
    // Clearing the stored handle keeps the menu check and redraw from using a destroyed window.
    for (const ToolbarWindow& item : Toolbars)
        if (*item.handle == toolbar)
            *item.handle = nullptr;
}

// Win32 reports a popup by its position where an id would be; only real
// command items are remembered for help.
int16_t menuSelection(WPARAM wParam, LPARAM lParam)
{
    const UINT flags = HIWORD(wParam);
    // Flags 0xFFFF with no menu handle means the menu closed.
    if ((flags == 0xFFFF && lParam == 0) || (flags & MF_POPUP))
        return 0;
    return static_cast<int16_t>(LOWORD(wParam));
}

HWND* const floatingBars[] = {&FloatToolbar, &ToolsToolbox, &ObjectsToolbox, &ViewToolbox};

void redraw(HWND hwnd)
{
    // The floating windows and the coordinates window are hidden while the scene is painted and
    // copied, and shown again afterwards.
    for (HWND* bar : floatingBars)
        if (*bar)
            ShowWindow(*bar, SW_HIDE);
    RECT client;
    GetClientRect(hwnd, &client);
    if (CoordinatesWindow)
        ShowWindow(CoordinatesWindow, SW_HIDE);
    // The "Status" popup of a long operation would be copied into the
    // backing store with the picture and shown again after it has closed.
    const bool popupShown = StatusPopup && IsWindowVisible(StatusPopup);
    if (popupShown)
        ShowWindow(StatusPopup, SW_HIDE);
    // A minimized window is not painted; only the popup comes back.
    if (IsIconic(hwnd)) {
        if (popupShown)
            ShowWindow(StatusPopup, SW_SHOWNOACTIVATE);
        return;
    }

    DrawContext& ctx = MainDrawContext;
    // Nothing is painted until the context and the pen and brush tables exist.
    if (ctx.windowDC && BrushTable && PenTable) {
        HGDIOBJ oldPen = SelectObject(ctx.windowDC, PenTable[BLACK]);
        HGDIOBJ oldBrush = SelectObject(ctx.windowDC, BrushTable[BACKGROUNDCOLOR]);
        FillRect(ctx.windowDC, &client, BrushTable[BACKGROUNDCOLOR]);
        SelectObject(ctx.windowDC, oldBrush);
        PaintScene(hwnd, ctx.windowDC);
        SelectObject(ctx.windowDC, oldPen);
        // The memory DC receives a copy of the finished window picture, so later XOR drawing and
        // repaints can restore from it.
        BitBlt(ctx.memoryDC, 0, 0, client.right, client.bottom, ctx.windowDC, 0, 0, SRCCOPY);
    }

    if (CoordinatesWindow)
        ShowWindow(CoordinatesWindow, SW_SHOW);
    if (popupShown)
        ShowWindow(StatusPopup, SW_SHOWNOACTIVATE);
    if (AxesShown)
        DrawAxisIndicator(hwnd);
    for (HWND* bar : floatingBars) {
        if (*bar) {
            ShowWindow(*bar, SW_SHOW);
            // SW_SHOW activates the bar, so focus is handed back each time to keep keys coming to
            // this window.
            SetFocus(hwnd);
        }
    }
}

void finishStart(HWND hwnd)
{
    if (MainDrawContext.windowDC && ColorTable)
        SetBkColor(MainDrawContext.windowDC, ColorTable[BACKGROUNDCOLOR]);
    UpdateTitle(hwnd);
    if (TitleBuffer)
        SetWindowTextA(hwnd, TitleBuffer);
    ShowIntroDialog(hwnd);
    // The status bar and fixed toolbar are opened through their menu commands, after the intro
    // dialog has been dismissed.
    SendMessageA(hwnd, WM_COMMAND, CMD_TOOLS_STATUS_BAR, 0);
    SendMessageA(hwnd, WM_COMMAND, CMD_TOOLS_FIXED_TOOLBAR, 0);
    SetFocus(hwnd);
    // Posted rather than sent, so the first paint follows the messages the steps above have
    // queued.
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

// Closing asks as Exit does; while an operation pumps messages the close
// waits for its end instead of pulling the window from under it.
void requestClose(HWND hwnd)
{
    if (abortableOperationRuns() || InputHeld) {
        // SetTimer with the same id replaces a running timer, so repeated close requests keep one
        // poll.
        SetTimer(hwnd, CLOSE_WAIT_TIMER, CLOSE_WAIT_MS, nullptr);
        return;
    }
    // The window is destroyed only when the dialog answers 1; any other answer leaves it open.
    if (ShowThinkDialog(hwnd) == 1)
        DestroyWindow(hwnd);
}

void closeWaitTick(HWND hwnd)
{
    if (abortableOperationRuns() || InputHeld)
        return;
    KillTimer(hwnd, CLOSE_WAIT_TIMER);
    // Posting WM_CLOSE makes requestClose ask again, now that nothing runs.
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
}

}  // namespace

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (busyGateHolds(msg, wParam))
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    LRESULT result = 0;
    // Answered before the switch and never passed to DefWindowProc; these requests are not held
    // input, so they are answered during an operation as well.
    if (answerRecordMessage(msg, wParam, result))
        return result;

    switch (msg) {
    case PM_DECOMPOSE:
    case PM_FREEDECOMPOSITION:
        // A host service for libraries: answered, then on to the default.
        if (DecompRequest* request = reinterpret_cast<DecompRequest*>(lParam)) {
            if (msg == PM_DECOMPOSE)
                DecomposePrimitives(static_cast<int16_t>(wParam), &request->count, &request->table);
            else
                FreeDecomposition(request->count, &request->table);
        }
        // The decomposition also reaches the default procedure, and its LRESULT is returned.
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    case WM_CREATE:
        SetPropA(hwnd, RECORD_ANSWERS_PROPERTY, const_cast<RecordAnswers*>(&RecordShortcut));
        OnCreate(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_DESTROY:
        RemovePropA(hwnd, RECORD_ANSWERS_PROPERTY);
        CloseHelp(hwnd);
        OnDestroy(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_MOVE:
        moveToolbarStrip(lParam);
        break;
    case WM_SIZE:
        if (StatusBar)
            PlaceStatusBar(StatusBar);
        OnSize(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_SETFOCUS:
        if (StatusBar)
            RefreshStatusFields(StatusBar);
        break;
    case WM_PAINT:
        OnPaint(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_GETMINMAXINFO:
        if (StatusBar)
            OnStatusBarMinMaxInfo(StatusBar, reinterpret_cast<MINMAXINFO*>(lParam));
        break;
    case WM_NCCALCSIZE:
        reserveToolbarStrip(hwnd, wParam, lParam);
        break;
    case WM_KEYDOWN:
        // The result is narrowed to 16 bits and sign-extended back.
        return static_cast<int16_t>(OnKeyDown(&MainDrawContext, hwnd, msg, wParam, lParam));
    case WM_CHAR:
        OnChar(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_SYSKEYDOWN:
        return OnSysKeyDown(&MainDrawContext, hwnd, msg, wParam, lParam);
    case WM_COMMAND:
        return OnCommand(&MainDrawContext, hwnd, msg, wParam, lParam);
    case WM_INITMENU:
        checkToolbarItems(reinterpret_cast<HMENU>(wParam));
        break;
    case WM_MENUSELECT:
        LastMenuItem = menuSelection(wParam, lParam);
        break;
    case WM_MOUSEMOVE:
        OnMouseMove(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_LBUTTONDOWN:
        OnLeftButtonDown(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_RBUTTONDOWN:
        OnRightButtonDown(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_CLOSE:
        requestClose(hwnd);
        // Returning here keeps DefWindowProc from destroying the window; requestClose decides.
        return 0;
    case WM_TIMER:
        // Other timers go on to the default procedure.
        if (wParam == CLOSE_WAIT_TIMER) {
            closeWaitTick(hwnd);
            return 0;
        }
        break;
    case PM_REDRAW:
        // A repaint during a render would draw over it: it waits for its end.
        if (!DeferRedrawDuringRender())
            redraw(hwnd);
        break;
    case PM_FINISHINIT:
        finishStart(hwnd);
        break;
    case PM_SHOWHELP:
        ShowMenuHelp(hwnd, LastMenuItem);
        break;
    case PM_FIXATTRIBUTENAMES:
        NormalizeAttributeNames();
        break;
    case PM_TOOLBARCLOSED:
        toolbarClosed(reinterpret_cast<HWND>(wParam));
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

namespace {

bool registerMainClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    // CS_OWNDC gives the window one DC for its whole life, which MainDrawContext holds with its
    // selected pens and colours.
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(instance, "QN3D");
    wc.hCursor = LoadCursorA(instance, "MYCROSS");
    // Uses the configured background when the colour table is already loaded; otherwise black.
    wc.hbrBackground = CreateSolidBrush(ColorTable ? ColorTable[BACKGROUNDCOLOR] : RGB(0, 0, 0));
    wc.lpszMenuName = "QUARNEL3D";
    wc.lpszClassName = MAIN_CLASS_NAME;
    return RegisterClassA(&wc) != 0;
}

bool registerChildClass(HINSTANCE instance, const char* name, WNDPROC procedure)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

const char* RegisterWindowClasses(HINSTANCE instance)
{
    // Classes are registered in order, and the first failure stops the rest and returns its
    // message; null means every class was registered.
    if (!registerMainClass(instance))
        return "Failure to Register Main Window class";
    if (!registerChildClass(instance, "CoordinatesWindowClass", COORDINATESWNDPROC))
        return "Failure to Register Coordinates class";
    if (!registerChildClass(instance, "StatusWindowClass", STATUSWNDPROC))
        return "Failure to Register Status class";
    if (!RegisterStatusBarClass(instance))
        return "Failure to Register StatusBar class";
    return nullptr;
}

HWND CreateMainWindow(HINSTANCE instance)
{
    // Set before CreateWindowA, which sends WM_CREATE and runs OnCreate before it returns.
    ToolTitleRefresh = UpdateTitle;
    AddDialogs = {ShowSuperQDialog, ShowLampDialog, ShowWaveDialog, ShowSpinDialog, ShowExtrudeDialog, &SpinSections,
                  &ExtrudeDepth};
    MainWindow = CreateWindowA(MAIN_CLASS_NAME, TitleBuffer ? TitleBuffer : "",
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    return MainWindow;
}

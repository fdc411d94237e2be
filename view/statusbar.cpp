#include "view/statusbar.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/projection.h"

HWND StatusBar = nullptr;
HWND CoordinatesWindow = nullptr;

int16_t StatusBorder = 0;
HFONT StatusBarFont = nullptr;
int16_t StatusBarHeight = 0;
int16_t StatusMessageWidth = 0;
int16_t StatusFieldWidth = 0;

char StatusMessageText[STATUS_MESSAGE_SIZE];
char StatusViewText[STATUS_FIELD_SIZE];
char StatusModeText[STATUS_FIELD_SIZE];
char StatusXText[STATUS_FIELD_SIZE];
char StatusYText[STATUS_FIELD_SIZE];
char StatusZText[STATUS_FIELD_SIZE];

namespace {

constexpr const char* STATUS_BAR_CLASS = "StatBar";
constexpr const char* STATUS_POPUP_CLASS = "StatusWindowClass";
constexpr const char* COORDINATES_CLASS = "CoordinatesWindowClass";

constexpr int POPUP_WIDTH = 200;
constexpr int POPUP_HEIGHT = 100;
constexpr int COORDINATES_WIDTH = 100;
constexpr int COORDINATES_HEIGHT = 80;
// Rows of the three text lines of the popup and the coordinates window.
constexpr int LINE_X = 10;
constexpr int LINE_Y[3] = {2, 17, 32};

enum Field { FIELD_MESSAGE, FIELD_VIEW, FIELD_MODE, FIELD_X, FIELD_Y, FIELD_Z };

// The field widths are measured in the bar's font: the widest text each
// field shows, plus the indent of the text and a border on the right. A
// width taken from the font's widest character puts the X, Y and Z fields
// off the window with today's fonts.
const char* const messageSamples[] = {
    "Ready",          "Zoom",           "Set Viewer Pos",     "Set Target Pos",    "Set Cursor Pos",
    "Add Point",      "Add Sphere",     "Add Lamp",           "Activate Point",    "Activate Objects",
    "DeActivate Point", "DeActivate Objects", "Mover",        "Twist",             "Add Polygon",
    "Add Anulous",    "Add SuperQuadric", "Add Parallelogram", "Add WaveSource",   "Add Spin",
    "Add Extrude",    "Point Merge",
};
const char* const fieldSamples[] = {
    "FRONT", "TOP", "SIDE", "CAMERA", "Point", "Object", " 00000.00", "-00000.00",
};

char* fieldText(int field)
{
    switch (field) {
    case FIELD_MESSAGE: return StatusMessageText;
    case FIELD_VIEW: return StatusViewText;
    case FIELD_MODE: return StatusModeText;
    case FIELD_X: return StatusXText;
    case FIELD_Y: return StatusYText;
    default: return StatusZText;
    }
}

size_t fieldSize(int field) { return field == FIELD_MESSAGE ? STATUS_MESSAGE_SIZE : STATUS_FIELD_SIZE; }

HFONT createStatusFont()
{
    HDC screen = GetDC(nullptr);
    const int height = -MulDiv(10, GetDeviceCaps(screen, LOGPIXELSY), 72);
    ReleaseDC(nullptr, screen);
    return CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                       CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "Helv");
}

template <size_t N>
int widestText(HDC dc, const char* const (&texts)[N])
{
    int widest = 0;
    for (const char* text : texts) {
        SIZE size = {};
        GetTextExtentPoint32A(dc, text, static_cast<int>(strlen(text)), &size);
        if (size.cx > widest)
            widest = size.cx;
    }
    return widest;
}

RECT rectOf(int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    return r;
}

StatusBarLayout layoutOf(HWND bar)
{
    RECT client = {};
    GetClientRect(bar, &client);
    return ComputeStatusBarLayout(StatusBorder, StatusBarHeight, StatusMessageWidth, StatusFieldWidth, client.bottom);
}

void fill(HDC dc, const RECT& r, HBRUSH brush)
{
    if (r.right > r.left && r.bottom > r.top)
        FillRect(dc, &r, brush);
}

// One field's text, opaque and clipped to its box, in the bar's font and
// button colours; the device context's font and colours are put back.
void drawFieldText(HDC dc, const StatusFieldGeometry& field, const char* text)
{
    HGDIOBJ oldFont = StatusBarFont ? SelectObject(dc, StatusBarFont) : nullptr;
    const COLORREF oldText = SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
    const COLORREF oldBack = SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
    ExtTextOutA(dc, field.textOrigin.x, field.textOrigin.y, ETO_OPAQUE | ETO_CLIPPED, &field.textBox, text,
                static_cast<UINT>(strlen(text)), nullptr);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void drawField(HWND bar, int field)
{
    const StatusBarLayout layout = layoutOf(bar);
    HDC dc = GetDC(bar);
    if (!dc)
        return;
    drawFieldText(dc, layout.fields[field], fieldText(field));
    ReleaseDC(bar, dc);
}

void setFieldText(HWND bar, int field, const char* text)
{
    if (!bar)
        return;
    snprintf(fieldText(field), fieldSize(field), "%s", text ? text : "");
    drawField(bar, field);
}

void setFieldValue(HWND bar, int field, double value)
{
    if (!bar)
        return;
    snprintf(fieldText(field), fieldSize(field), "%5.2f", value);
    drawField(bar, field);
}

void createStatusBar(HWND bar)
{
    if (StatusBarHeight == 0)
        InitStatusBarMetrics();
    if (!StatusBarFont)
        StatusBarFont = createStatusFont();
    snprintf(StatusMessageText, sizeof StatusMessageText, "%s", "Ready");
    snprintf(StatusViewText, sizeof StatusViewText, "%s", "FRONT");
    snprintf(StatusModeText, sizeof StatusModeText, "%s", "Point");
    snprintf(StatusXText, sizeof StatusXText, "%s", " 00000.00");
    snprintf(StatusYText, sizeof StatusYText, "%s", " 00000.00");
    snprintf(StatusZText, sizeof StatusZText, "%s", " 00000.00");
    PlaceStatusBar(bar);
}

HINSTANCE mainInstance()
{
    return MainWindow ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(MainWindow, GWLP_HINSTANCE)) : AppInstance;
}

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

int coordinatesTop() { return ClientHeight - (StatusBar ? 110 : 80); }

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
    TextOutA(dc, LINE_X, LINE_Y[line], popupText[line], static_cast<int>(strlen(popupText[line])));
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
    popupPaintedAt = GetTickCount64();
}

void setPopupLine(HWND popup, int line, const char* text)
{
    // Called once per record by some loads: a plain bounded copy.
    const size_t length = strnlen(text, POPUP_TEXT_SIZE - 1);
    memcpy(popupText[line], text, length);
    popupText[line][length] = '\0';
    popupHeldBack[line] = true;
    const ULONGLONG now = GetTickCount64();
    if (popupPaintedAt == 0 || now - popupPaintedAt >= POPUP_PAINT_INTERVAL_MS) {
        paintHeldBackLines(popup);
        return;
    }
    if (!popupTimerSet)
        popupTimerSet = SetTimer(popup, POPUP_TIMER, static_cast<UINT>(POPUP_PAINT_INTERVAL_MS), nullptr) != 0;
}

}  // namespace

StatusBarLayout ComputeStatusBarLayout(int b, int height, int messageWidth, int fieldWidth, int bottom)
{
    StatusBarLayout layout = {};
    const int T = bottom - height;
    const int B = bottom;
    layout.top = T;
    layout.bottom = B;
    int F = 8 * b;
    for (int k = 0; k < STATUS_FIELD_COUNT; ++k) {
        const int w = k == FIELD_MESSAGE ? messageWidth : fieldWidth;
        StatusFieldGeometry& field = layout.fields[k];
        field.frameLeft = F;
        field.width = w;
        field.topLine = rectOf(F, T + 3 * b, F + w, T + 4 * b);
        field.leftLine = rectOf(F, T + 3 * b, F + b, B - 2 * b);
        field.bottomLine = rectOf(F, B - 3 * b, F + w, B - 2 * b);
        field.rightLine = rectOf(F + w, T + 3 * b, F + w + b, B - 2 * b);
        field.textBox = rectOf(F + b, T + 4 * b, F + w, B - 3 * b);
        field.textOrigin.x = F + 3 * b;
        field.textOrigin.y = T + 4 * b;
        F += w + 9 * b;
    }
    return layout;
}

void InitStatusBarMetrics()
{
    StatusBorder = static_cast<int16_t>(GetSystemMetrics(SM_CYBORDER));
    if (!StatusBarFont)
        StatusBarFont = createStatusFont();
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, StatusBarFont);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    const int b = StatusBorder;
    StatusBarHeight = static_cast<int16_t>(metrics.tmHeight + metrics.tmExternalLeading + 7 * b);
    StatusMessageWidth = static_cast<int16_t>(widestText(screen, messageSamples) + 4 * b);
    StatusFieldWidth = static_cast<int16_t>(widestText(screen, fieldSamples) + 4 * b);
    SelectObject(screen, old);
    ReleaseDC(nullptr, screen);
}

BOOL RegisterStatusBarClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = 0;
    wc.lpfnWndProc = StatusBarWndProc;
    wc.cbWndExtra = 2;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    wc.lpszClassName = STATUS_BAR_CLASS;
    return RegisterClassA(&wc) != 0;
}

void SetStatusMessage(HWND bar, const char* text) { setFieldText(bar, FIELD_MESSAGE, text); }
void SetStatusView(HWND bar, const char* text) { setFieldText(bar, FIELD_VIEW, text); }
void SetStatusMode(HWND bar, const char* text) { setFieldText(bar, FIELD_MODE, text); }
void SetStatusX(HWND bar, double value) { setFieldValue(bar, FIELD_X, value); }
void SetStatusY(HWND bar, double value) { setFieldValue(bar, FIELD_Y, value); }
void SetStatusZ(HWND bar, double value) { setFieldValue(bar, FIELD_Z, value); }

void RefreshStatusFields(HWND bar)
{
    if (!bar)
        return;
    drawField(bar, FIELD_VIEW);
    drawField(bar, FIELD_MODE);
    SetStatusX(bar, strtod(StatusXText, nullptr));
    SetStatusY(bar, strtod(StatusYText, nullptr));
    SetStatusZ(bar, strtod(StatusZText, nullptr));
}

void PlaceStatusBar(HWND bar)
{
    if (!bar)
        return;
    HWND parent = GetParent(bar);
    RECT client = {};
    GetClientRect(parent ? parent : MainWindow, &client);
    SetWindowPos(bar, nullptr, 0, client.bottom - StatusBarHeight, client.right, StatusBarHeight,
                 SWP_NOACTIVATE | SWP_NOZORDER);
}

void PaintStatusBar(HWND bar, HDC dc)
{
    RECT client = {};
    GetClientRect(bar, &client);
    const int width = client.right;
    const int b = StatusBorder;
    const StatusBarLayout layout = ComputeStatusBarLayout(b, StatusBarHeight, StatusMessageWidth, StatusFieldWidth,
                                                          client.bottom);
    const int T = layout.top;
    const int B = layout.bottom;
    const StatusFieldGeometry* fields = layout.fields;

    HBRUSH face = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    HBRUSH shadow = CreateSolidBrush(GetSysColor(COLOR_BTNSHADOW));
    HBRUSH highlight = CreateSolidBrush(GetSysColor(COLOR_BTNHIGHLIGHT));
    HBRUSH windowText = CreateSolidBrush(GetSysColor(COLOR_WINDOWTEXT));

    fill(dc, rectOf(0, T + 2 * b, width, T + 3 * b), face);
    fill(dc, rectOf(0, B - 2 * b, width, B), face);
    fill(dc, rectOf(0, T + 2 * b, 8 * b, B), face);
    for (int k = 0; k < 3; ++k) {
        const int gapLeft = fields[k].frameLeft + fields[k].width + b;
        fill(dc, rectOf(gapLeft, T + 2 * b, gapLeft + 8 * b, B), face);
    }
    fill(dc, rectOf(fields[3].frameLeft + fields[3].width + b, T + 2 * b, width, B), face);

    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.topLine, shadow);
    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.leftLine, shadow);
    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.bottomLine, highlight);
    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.rightLine, highlight);
    fill(dc, rectOf(0, T + b, width, T + 2 * b), highlight);
    fill(dc, rectOf(0, T, width, T + b), windowText);

    for (int k = 0; k < STATUS_FIELD_COUNT; ++k)
        drawFieldText(dc, fields[k], fieldText(k));

    DeleteObject(face);
    DeleteObject(shadow);
    DeleteObject(highlight);
    DeleteObject(windowText);
}

// Nothing is asked of the main window's size limits while the bar is open.
void OnStatusBarMinMaxInfo(HWND, MINMAXINFO*) {}

LRESULT CALLBACK StatusBarWndProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        createStatusBar(hwnd);
        return 0;
    case WM_DESTROY:
        if (StatusBarFont) {
            DeleteObject(StatusBarFont);
            StatusBarFont = nullptr;
        }
        if (StatusBar == hwnd)
            StatusBar = nullptr;
        break;
    case WM_SIZE:
        PlaceStatusBar(hwnd);
        break;
    case WM_SETFOCUS:
        RefreshStatusFields(hwnd);
        break;
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        PaintStatusBar(hwnd, dc);
        EndPaint(hwnd, &paint);
        return 0;
    }
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_COMMAND:
    case WM_MENUSELECT:
    case WM_ENTERIDLE:
    case WM_GETMINMAXINFO:
        return 0;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND OpenStatusPopup()
{
    if (StatusPopup || !MainWindow)
        return StatusPopup;
    const int y = ClientHeight - (StatusBar ? 130 : 100);
    HWND popup = CreateWindowA(STATUS_POPUP_CLASS, "Status", WS_CHILD | WS_VISIBLE | WS_CAPTION,
                               ClientWidth - POPUP_WIDTH, y, POPUP_WIDTH, POPUP_HEIGHT, MainWindow, nullptr,
                               mainInstance(), nullptr);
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

void ToggleStatusBar()
{
    HMENU menu = MainWindow ? GetMenu(MainWindow) : nullptr;
    if (StatusBar) {
        DestroyWindow(StatusBar);
        StatusBar = nullptr;
        if (menu)
            CheckMenuItem(menu, CMD_TOOLS_STATUS_BAR, MF_BYCOMMAND | MF_UNCHECKED);
        PostMessageA(MainWindow, PM_REDRAW, 0, 0);
        return;
    }
    HWND bar = CreateWindowA(STATUS_BAR_CLASS, "Test", WS_CHILD | WS_VISIBLE, 1, 1, 1, 1, MainWindow, nullptr,
                             mainInstance(), nullptr);
    if (!bar) {
        AppMessageBox(MainWindow, "Unable to Open StatBar Window", "System Error", MB_OK | MB_ICONHAND);
        return;
    }
    StatusBar = bar;
    if (CoordinatesWindow) {
        RECT frame = {};
        GetWindowRect(CoordinatesWindow, &frame);
        POINT corner = {frame.left, frame.bottom};
        ScreenToClient(MainWindow, &corner);
        if (corner.y > ClientHeight - 80)
            MoveWindow(CoordinatesWindow, corner.x, ClientHeight - 110, COORDINATES_WIDTH, COORDINATES_HEIGHT, TRUE);
    }
    ShowWindow(bar, SW_SHOWNORMAL);
    UpdateWindow(bar);
    if (menu)
        CheckMenuItem(menu, CMD_TOOLS_STATUS_BAR, MF_BYCOMMAND | MF_CHECKED);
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
                                COORDINATES_HEIGHT, MainWindow, nullptr, mainInstance(), nullptr);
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
        TextOutA(dc, LINE_X, LINE_Y[k], text, shown);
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

/*
 * A child window strip along the bottom of the main window, showing a message, the view, the mode
 * and the X, Y and Z values. Each field's text lives in a global buffer. The setters write the
 * buffer and redraw only that field on their own device context, while WM_PAINT redraws the bevels
 * and every text. Both drawing paths get their geometry from ComputeStatusBarLayout, using metrics
 * that InitStatusBarMetrics measures once in the bar's font. ToggleStatusBar creates and destroys
 * the window and keeps the menu check in step.
 */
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

// These metrics are measured once; a zero StatusBarHeight marks them as unmeasured.
int16_t StatusBorder = 0;
HFONT StatusBarFont = nullptr;
int16_t StatusBarHeight = 0;
int16_t StatusMessageWidth = 0;
int16_t StatusFieldWidth = 0;

// The texts every paint draws from. They outlive single redraws and are reset to their initial
// values when the window is created.
char StatusMessageText[STATUS_MESSAGE_SIZE];
char StatusViewText[STATUS_FIELD_SIZE];
char StatusModeText[STATUS_FIELD_SIZE];
char StatusXText[STATUS_FIELD_SIZE];
char StatusYText[STATUS_FIELD_SIZE];
char StatusZText[STATUS_FIELD_SIZE];

namespace {

constexpr const char* STATUS_BAR_CLASS = "StatBar";

// Fields in left-to-right order, used as indices into StatusBarLayout::fields.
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
// The view, mode and coordinate fields share one width, taken from the widest of these.
const char* const fieldSamples[] = {
    "FRONT", "TOP", "SIDE", "CAMERA", "Point", "Object", " 00000.00", "-00000.00",
};

// Any number past FIELD_Y falls to the Z buffer.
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
    // Ten points in screen pixels, negative so that it sets the character height: at 96 dpi,
    // MulDiv(10, 96, 72) gives 13, so the height is -13.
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
    // A rectangle with no width or height is skipped.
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
    // ETO_OPAQUE fills the whole text box with the face colour first, so a shorter text leaves no
    // trace of a longer one before it.
    ExtTextOutA(dc, field.textOrigin.x, field.textOrigin.y, ETO_OPAQUE | ETO_CLIPPED, &field.textBox, text,
                static_cast<UINT>(strlen(text)), nullptr);
    SetBkColor(dc, oldBack);
    SetTextColor(dc, oldText);
    if (oldFont)
        SelectObject(dc, oldFont);
}

void drawField(HWND bar, int field)
{
    // Redraws one field at once, without waiting for WM_PAINT, using the layout of the bar's
    // current client height.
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
    // Text longer than the buffer is cut short, and null becomes empty.
    snprintf(fieldText(field), fieldSize(field), "%s", text ? text : "");
    drawField(bar, field);
}

void setFieldValue(HWND bar, int field, double value)
{
    if (!bar)
        return;
    // %5.2f pads to at least five characters: 0 gives " 0.00", and -1234.5 gives "-1234.50".
    snprintf(fieldText(field), fieldSize(field), "%5.2f", value);
    drawField(bar, field);
}

void createStatusBar(HWND bar)
{
    // The metrics survive the deletion of the font in WM_DESTROY, so a reopened bar is not
    // measured again but does get a new font.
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
    // Moves the bar from its 1 by 1 creation size to a strip along the parent's bottom edge.
    PlaceStatusBar(bar);
}

}  // namespace

HINSTANCE MainWindowInstance()
{
    return MainWindow ? reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(MainWindow, GWLP_HINSTANCE)) : AppInstance;
}

// Geometry only, with no drawing. Example: b 1, height 20, bottom 100, widths 120 and 60 give T
// 80. The first frame starts at 8, with text box (9, 84, 128, 97) and text at (11, 84). The next
// frame starts at 8 + 120 + 9 = 137, and the one after at 206.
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
        // The side lines span T+3b to B-2b, so they overlap the top and bottom lines at the
        // corners, and the paint order decides those pixels.
        field.leftLine = rectOf(F, T + 3 * b, F + b, B - 2 * b);
        field.bottomLine = rectOf(F, B - 3 * b, F + w, B - 2 * b);
        field.rightLine = rectOf(F + w, T + 3 * b, F + w + b, B - 2 * b);
        field.textBox = rectOf(F + b, T + 4 * b, F + w, B - 3 * b);
        field.textOrigin.x = F + 3 * b;
        field.textOrigin.y = T + 4 * b;
        // Each frame moves on by the field width, the b-wide right line and an 8b gap.
        F += w + 9 * b;
    }
    return layout;
}

void InitStatusBarMetrics()
{
    // The unit of which every offset in the layout is a multiple.
    StatusBorder = static_cast<int16_t>(GetSystemMetrics(SM_CYBORDER));
    if (!StatusBarFont)
        StatusBarFont = createStatusFont();
    HDC screen = GetDC(nullptr);
    HGDIOBJ old = SelectObject(screen, StatusBarFont);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(screen, &metrics);
    const int b = StatusBorder;
    // One line of text plus the 7b of lines and gaps that the layout puts above and below it.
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
    // The coordinates are parsed back and reformatted, so the initial " 00000.00" becomes " 0.00"
    // on the first refresh. The message field is not redrawn.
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
    // A bar without a parent is placed against the main window's client area.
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

    // Face colour fills every gap the frames leave: the row above them, the bottom 2b, the 8b left
    // margin and the gaps after the first three fields. From the X field's right line to the edge
    // the strip is filled whole, and the Y and Z frames and texts paint over it.
    fill(dc, rectOf(0, T + 2 * b, width, T + 3 * b), face);
    fill(dc, rectOf(0, B - 2 * b, width, B), face);
    fill(dc, rectOf(0, T + 2 * b, 8 * b, B), face);
    for (int k = 0; k < 3; ++k) {
        const int gapLeft = fields[k].frameLeft + fields[k].width + b;
        fill(dc, rectOf(gapLeft, T + 2 * b, gapLeft + 8 * b, B), face);
    }
    fill(dc, rectOf(fields[3].frameLeft + fields[3].width + b, T + 2 * b, width, B), face);

    // Shadow on the top and left, then highlight on the bottom and right, for a sunken frame.
    // Drawn in this order, the highlight wins at each bottom-left corner.
    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.topLine, shadow);
    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.leftLine, shadow);
    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.bottomLine, highlight);
    for (const StatusFieldGeometry& field : layout.fields)
        fill(dc, field.rightLine, highlight);
    // The two top rows of the bar: a window-text line at T with a highlight line under it.
    fill(dc, rectOf(0, T + b, width, T + 2 * b), highlight);
    fill(dc, rectOf(0, T, width, T + b), windowText);

    for (int k = 0; k < STATUS_FIELD_COUNT; ++k)
        drawFieldText(dc, fields[k], fieldText(k));

    // The brushes are made for each paint and deleted here.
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
        // The font goes with the window, and the next WM_CREATE makes a new one. StatusBar is
        // cleared only if it names this window.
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
    // Gaining focus redraws the view, mode and coordinate fields.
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
    // These messages are swallowed without reaching DefWindowProcA.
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

void ToggleStatusBar()
{
    HMENU menu = MainWindow ? GetMenu(MainWindow) : nullptr;
    // If the bar is open, it is destroyed, the menu check is cleared and PM_REDRAW is posted to
    // the main window.
    if (StatusBar) {
        DestroyWindow(StatusBar);
        StatusBar = nullptr;
        if (menu)
            CheckMenuItem(menu, CMD_TOOLS_STATUS_BAR, MF_BYCOMMAND | MF_UNCHECKED);
        PostMessageA(MainWindow, PM_REDRAW, 0, 0);
        return;
    }
    // Created at 1 by 1; WM_CREATE fills in the texts and PlaceStatusBar gives the bar its real
    // place.
    HWND bar = CreateWindowA(STATUS_BAR_CLASS, "Test", WS_CHILD | WS_VISIBLE, 1, 1, 1, 1, MainWindow, nullptr,
                             MainWindowInstance(), nullptr);
    if (!bar) {
        AppMessageBox(MainWindow, "Unable to Open StatBar Window", "System Error", MB_OK | MB_ICONHAND);
        return;
    }
    StatusBar = bar;
    if (CoordinatesWindow) {
        RECT frame = {};
        GetWindowRect(CoordinatesWindow, &frame);
        POINT corner = {frame.left, frame.bottom};
        // The window's bottom-left corner in main-window client coordinates. Example: with
        // ClientHeight 600, a corner at y 550 is past 520, so the window's top moves to 490.
        ScreenToClient(MainWindow, &corner);
        // A coordinates window low enough for the bar to cover goes above
        // it, keeping its size.
        if (corner.y > ClientHeight - 80)
            MoveWindow(CoordinatesWindow, corner.x, ClientHeight - 110, frame.right - frame.left,
                       frame.bottom - frame.top, TRUE);
    }
    ShowWindow(bar, SW_SHOWNORMAL);
    UpdateWindow(bar);
    if (menu)
        CheckMenuItem(menu, CMD_TOOLS_STATUS_BAR, MF_BYCOMMAND | MF_CHECKED);
}

/*
 * Defines the tables of ToolButton records that the toolbars show, and the two window classes that
 * show them. A toolbar's extra bytes hold its table pointer, its record count and the right and
 * bottom edges of its laid-out buttons. Each button's one extra slot points back at its record, so
 * a table has to outlive its windows. PM_SETBUTTONS stores a table and makes one child window per
 * button record. A press follows the mouse in a local message loop and, on a click, sends the
 * record's command to the toolbar's "NOTIFY" window. Painting and menu checks read the state kept
 * in the records.
 */
#include "view/toolbar.h"

#include <windowsx.h>

#include "resources/ids.h"

HWND FixedToolbar = nullptr, FloatToolbar = nullptr, ToolsToolbox = nullptr, ObjectsToolbox = nullptr,
     ViewToolbox = nullptr;

namespace {

constexpr ToolButton button(const char* up, const char* down, uint16_t command)
{
    // A button starts up, in group 1, with no window; LayoutToolbarButtons fills in the window.
    return ToolButton{up, down, TB_PUSHBUTTON, command, TB_UP, 1, nullptr};
}
// A layout record: LayoutToolbarButtons makes no window for it and starts the next row under the
// tallest button so far.
constexpr ToolButton newRow() { return ToolButton{nullptr, nullptr, TB_LAYOUT, TB_NEWROW, 0, 0, nullptr}; }
constexpr ToolButton dummy() { return button("BM_UP_DUMMY", "BM_DOWN_DUMMY", CMD_NONE); }

}  // namespace

// Four buttons, a new-row record and four more buttons give the nine records of
// TOOLS_BUTTON_COUNT; the other tables are counted the same way against their constants.
ToolButton ToolsButtons[TOOLS_BUTTON_COUNT] = {
    button("BM_UP_POINTMERGE", "BM_DOWN_POINTMERGE", CMD_TOOLS_POINTMERGE),
    button("BM_UP_ROT", "BM_DOWN_ROT", CMD_TOOLS_ROTATOR),
    button("BM_UP_SCALE", "BM_DOWN_SCALE", CMD_TOOLS_SCALER),
    button("BM_UP_MOVE", "BM_DOWN_MOVE", CMD_TOOLS_MOVER),
    newRow(),
    button("BM_UP_TWIST", "BM_DOWN_TWIST", CMD_TOOLS_TWIST),
    button("BM_UP_ACTIVATOR", "BM_DOWN_ACTIVATOR", CMD_TOOLS_ACTIVATOR),
    button("BM_UP_DEACTIVATOR", "BM_DOWN_DEACTIVATOR", CMD_TOOLS_DEACTIVATOR),
    button("BM_UP_CENTER_CURSOR", "BM_DOWN_CENTER_CURSOR", CMD_TOOLS_CENTER_CURSOR),
};

ToolButton ObjectsButtons[OBJECTS_BUTTON_COUNT] = {
    button("BM_UP_POINT", "BM_DOWN_POINT", CMD_OBJECTS_POINT),
    button("BM_UP_SPHERE", "BM_DOWN_SPHERE", CMD_OBJECTS_SPHERE),
    button("BM_UP_POLY", "BM_DOWN_POLY", CMD_OBJECTS_POLYGON),
    button("BM_UP_ANNULUS", "BM_DOWN_ANNULUS", CMD_OBJECTS_ANNULUS),
    newRow(),
    button("BM_UP_SUPERQ", "BM_DOWN_SUPERQ", CMD_OBJECTS_SUPER_QUADRIC),
    button("BM_UP_PARALLELOGRAM", "BM_DOWN_PARALLELOGRAM", CMD_OBJECTS_PARALLELOGRAM),
    button("BM_UP_WAVE", "BM_DOWN_WAVE", CMD_OBJECTS_WAVE_SOURCE),
    button("BM_UP_LIGHT", "BM_DOWN_LIGHT", CMD_OBJECTS_LIGHT_SOURCE),
    newRow(),
    button("BM_UP_SPIN", "BM_DOWN_SPIN", CMD_OBJECTS_SPIN),
    button("BM_UP_EXTRUDE", "BM_DOWN_EXTRUDE", CMD_OBJECTS_EXTRUDE),
    button("BM_UP_DUPLICATE", "BM_DOWN_DUPLICATE", CMD_OBJECTS_DUPLICATE),
};

ToolButton ViewButtons[VIEW_BUTTON_COUNT] = {
    button("BM_UP_FRONT", "BM_DOWN_FRONT", CMD_VIEW_FRONT),
    button("BM_UP_SIDE", "BM_DOWN_SIDE", CMD_VIEW_SIDE),
    button("BM_UP_TOP", "BM_DOWN_TOP", CMD_VIEW_TOP),
    button("BM_UP_CAMERA", "BM_DOWN_CAMERA", CMD_VIEW_CAMERA),
    newRow(),
    button("BM_UP_ZOOM", "BM_DOWN_ZOOM", CMD_VIEW_ZOOM_WINDOW),
    button("BM_UP_COORDINATES", "BM_DOWN_COORDINATES", CMD_VIEW_COORDINATES),
    button("BM_UP_AXIS", "BM_DOWN_AXIS", CMD_VIEW_AXES),
};

// Eleven rows of two buttons, filled by the FBUTTON settings.
ToolButton FloatButtons[FLOAT_BUTTON_COUNT] = {
    dummy(), dummy(), newRow(), dummy(), dummy(), newRow(), dummy(), dummy(), newRow(),
    dummy(), dummy(), newRow(), dummy(), dummy(), newRow(), dummy(), dummy(), newRow(),
    dummy(), dummy(), newRow(), dummy(), dummy(), newRow(), dummy(), dummy(), newRow(),
    dummy(), dummy(), newRow(), dummy(), dummy(),
};

// The strip under the menu bar: an offset record, then twenty buttons filled
// by the BUTTON settings.
ToolButton FixedButtons[FIXED_BUTTON_COUNT] = {
    ToolButton{nullptr, nullptr, TB_LAYOUT, TB_OFFSET, 1, 0, nullptr},
    dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(),
    dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(),
};

namespace {

const char TOOLBAR_CLASS[] = "ToolBarClass";
const char BUTTON_CLASS[] = "ToolBarButtonClass";

// A toolbar's extra bytes: its table, the record count and the extent of
// its laid-out buttons.
enum ToolbarSlot { SLOT_TABLE, SLOT_COUNT, SLOT_RIGHT, SLOT_BOTTOM, TOOLBAR_SLOTS };

// A slot's byte offset is its enum position times sizeof(LONG_PTR), within the TOOLBAR_SLOTS
// pointers that registerClasses reserves: SLOT_BOTTOM sits at 3 * 8 = 24 bytes on a 64-bit build.
LONG_PTR slot(HWND toolbar, ToolbarSlot which)
{
    return GetWindowLongPtrA(toolbar, int(which * sizeof(LONG_PTR)));
}
void setSlot(HWND toolbar, ToolbarSlot which, LONG_PTR value)
{
    SetWindowLongPtrA(toolbar, int(which * sizeof(LONG_PTR)), value);
}

// Slot 0 of a button holds its record once LayoutToolbarButtons has set it; extra window bytes
// start at zero, so until then this returns null.
ToolButton* recordOf(HWND button) { return reinterpret_cast<ToolButton*>(GetWindowLongPtrA(button, 0)); }

void setProperty(HWND window, const char* name, int value)
{
    // GetPropA returns null both for a missing property and for one set to 0, so a property stored
    // as 0 reads as unset.
    SetPropA(window, name, reinterpret_cast<HANDLE>(static_cast<INT_PTR>(value)));
}

HINSTANCE instanceOf(HWND window) { return reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(window, GWLP_HINSTANCE)); }

// The size of a button picture; the documented 32 x 32 when it is missing.
SIZE pictureSize(HINSTANCE instance, const char* name)
{
    SIZE size = {32, 32};
    if (HBITMAP picture = name ? LoadBitmapA(instance, name) : nullptr) {
        BITMAP info;
        // When GetObjectA fails, the 32 x 32 default stays and the bitmap is still deleted.
        if (GetObjectA(picture, sizeof info, &info)) {
            size.cx = info.bmWidth;
            size.cy = info.bmHeight;
        }
        DeleteObject(picture);
    }
    return size;
}

void paintButton(HWND button, HDC dc)
{
    // The picture is loaded from the resources at each paint and deleted afterwards. A down button
    // uses downBitmap and falls back to upBitmap when it has none or the load fails; with no
    // picture, nothing is drawn.
    const ToolButton* record = recordOf(button);
    if (!record)
        return;
    HINSTANCE instance = instanceOf(button);
    HBITMAP picture = nullptr;
    if (record->state == TB_DOWN && record->downBitmap)
        picture = LoadBitmapA(instance, record->downBitmap);
    if (!picture && record->upBitmap)
        picture = LoadBitmapA(instance, record->upBitmap);
    if (!picture)
        return;
    BITMAP info;
    HDC pictureDC = CreateCompatibleDC(dc);
    if (pictureDC && GetObjectA(picture, sizeof info, &info)) {
        HGDIOBJ old = SelectObject(pictureDC, picture);
        // The picture is copied at its own size to the button's origin. The window was sized to
        // the up picture, so a larger down picture is clipped.
        BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, pictureDC, 0, 0, SRCCOPY);
        SelectObject(pictureDC, old);
    }
    if (pictureDC)
        DeleteDC(pictureDC);
    DeleteObject(picture);
}

void repaint(HWND button)
{
    // FALSE skips erasing because the picture covers the button. UpdateWindow sends WM_PAINT at
    // once, so a change of state shows inside TrackButtonClick's loop before the next message is
    // read.
    InvalidateRect(button, nullptr, FALSE);
    UpdateWindow(button);
}

void setState(HWND button, uint16_t state)
{
    if (ToolButton* record = recordOf(button)) {
        record->state = state;
        repaint(button);
    }
}

// The range runs from WM_MOUSEMOVE to WM_MBUTTONDBLCLK: moves and the left, right and middle
// buttons, but not the wheel or the X buttons.
bool isMouseMessage(UINT message) { return message >= WM_MOUSEFIRST && message <= WM_MBUTTONDBLCLK; }

LRESULT CALLBACK buttonProc(HWND button, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(button, &paint);
        paintButton(button, dc);
        EndPaint(button, &paint);
        return 0;
    }
    case WM_LBUTTONDOWN:
        if (TrackButtonClick(button)) {
            const ToolButton* record = recordOf(button);
            // A click sends the command to the "NOTIFY" window of the button's toolbar as
            // WM_COMMAND, with the id in wParam and 0 in lParam, and gives it the focus.
            HWND notify = static_cast<HWND>(GetPropA(GetParent(button), "NOTIFY"));
            if (record && notify) {
                SendMessageA(notify, WM_COMMAND, record->command, 0);
                SetFocus(notify);
            }
        }
        break;
    case WM_DESTROY:
        // The static record keeps no handle to a window that is gone.
        if (ToolButton* record = recordOf(button))
            record->window = nullptr;
        break;
    }
    return DefWindowProcA(button, message, wParam, lParam);
}

void checkMenuItems(HWND toolbar, HMENU menu)
{
    const auto* table = reinterpret_cast<const ToolButton*>(slot(toolbar, SLOT_TABLE));
    // Walks the records from last to first. Each command id is checked on the menu when its record
    // is down and unchecked otherwise.
    for (LONG_PTR k = slot(toolbar, SLOT_COUNT) - 1; table && k >= 0; --k)
        CheckMenuItem(menu, table[k].command, MF_BYCOMMAND | (table[k].state == TB_DOWN ? MF_CHECKED : MF_UNCHECKED));
}

// The client width a caption needs: its text in the caption font, with the
// system menu's icon before it and the close button after it (each a
// caption button wide) and a little room on either side of the text.
int captionClientWidth(HWND toolbar)
{
    char caption[64] = "";
    // The caption is measured as read into 64 bytes, so longer captions are measured on their
    // first 63 characters.
    GetWindowTextA(toolbar, caption, sizeof caption);
    NONCLIENTMETRICSA metrics = {};
    metrics.cbSize = sizeof metrics;
    if (!SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0))
        return 0;
    SIZE text = {0, 0};
    HDC dc = GetDC(toolbar);
    HFONT font = CreateFontIndirectA(&metrics.lfCaptionFont);
    if (dc && font) {
        HGDIOBJ old = SelectObject(dc, font);
        GetTextExtentPoint32A(dc, caption, lstrlenA(caption), &text);
        SelectObject(dc, old);
    }
    if (font)
        DeleteObject(font);
    if (dc)
        ReleaseDC(toolbar, dc);
    constexpr int TEXT_ROOM = 4;
    // With a text 80 wide and SM_CXSIZE at 18, this gives 80 + 2 * (18 + 4) = 124.
    return text.cx + 2 * (GetSystemMetrics(SM_CXSIZE) + TEXT_ROOM);
}

// A captioned toolbar is sized so its frame holds every button and its
// caption whole, clear of the close button.
void fitToButtons(HWND toolbar)
{
    const DWORD style = DWORD(GetWindowLongPtrA(toolbar, GWL_STYLE));
    // Only a window with the whole WS_CAPTION, both border and dialog frame, is resized.
    if ((style & WS_CAPTION) != WS_CAPTION)
        return;
    LONG width = LONG(slot(toolbar, SLOT_RIGHT));
    const LONG captionWidth = captionClientWidth(toolbar);
    width = width > captionWidth ? width : captionWidth;
    RECT frame = {0, 0, width, LONG(slot(toolbar, SLOT_BOTTOM))};
    // AdjustWindowRectEx turns the client rectangle into the frame size for this style; FALSE
    // because a toolbar has no menu.
    AdjustWindowRectEx(&frame, style, FALSE, DWORD(GetWindowLongPtrA(toolbar, GWL_EXSTYLE)));
    SetWindowPos(toolbar, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK toolbarProc(HWND toolbar, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case PM_SETBUTTONS:
        // The table is stored as a raw pointer and its records are written to during layout, so it
        // stays in use for as long as the toolbar lives.
        setSlot(toolbar, SLOT_TABLE, lParam);
        setSlot(toolbar, SLOT_COUNT, LONG_PTR(wParam));
        LayoutToolbarButtons(toolbar, reinterpret_cast<ToolButton*>(lParam), int(wParam));
        return 0;
    case PM_CHECKMENUITEMS:
        checkMenuItems(toolbar, reinterpret_cast<HMENU>(wParam));
        return 0;
    case PM_REFLECTCOMMAND:
        return 0;  // push buttons keep no state between clicks
    case WM_SHOWWINDOW:
        // wParam is nonzero when the toolbar is being shown. Sizing happens at each showing, from
        // the extent PM_SETBUTTONS recorded; before any layout the extent is 0, and only the
        // caption gives a width.
        if (wParam)
            fitToButtons(toolbar);
        break;
    case WM_DESTROY:
        if (HWND notify = static_cast<HWND>(GetPropA(toolbar, "NOTIFY"))) {
            // The property is removed before the owner is told, so it hears of the closing once.
            // All three properties are removed before the window is gone.
            RemovePropA(toolbar, "NOTIFY");
            SendMessageA(notify, PM_TOOLBARCLOSED, reinterpret_cast<WPARAM>(toolbar), 0);
        }
        RemovePropA(toolbar, "TALL");
        RemovePropA(toolbar, "WIDE");
        break;
    }
    return DefWindowProcA(toolbar, message, wParam, lParam);
}

bool registerClasses(HINSTANCE instance)
{
    WNDCLASSA bar = {};
    // Both classes are registered together, and the toolbar class is unregistered again when the
    // button class fails, so finding the toolbar class stands for both.
    if (GetClassInfoA(instance, TOOLBAR_CLASS, &bar))
        return true;
    bar.lpfnWndProc = toolbarProc;
    // One LONG_PTR per ToolbarSlot entry.
    bar.cbWndExtra = TOOLBAR_SLOTS * sizeof(LONG_PTR);
    bar.hInstance = instance;
    bar.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    bar.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    bar.hbrBackground = static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH));
    bar.lpszClassName = TOOLBAR_CLASS;
    WNDCLASSA button = {};
    button.lpfnWndProc = buttonProc;
    // A single slot: the button's record pointer.
    button.cbWndExtra = sizeof(LONG_PTR);
    button.hInstance = instance;
    button.hCursor = bar.hCursor;
    button.hbrBackground = bar.hbrBackground;
    button.lpszClassName = BUTTON_CLASS;
    if (!RegisterClassA(&bar))
        return false;
    if (!RegisterClassA(&button)) {
        UnregisterClassA(TOOLBAR_CLASS, instance);
        return false;
    }
    return true;
}

}  // namespace

HWND CreateToolbarWindow(HWND owner, DWORD style, const char* caption)
{
    HINSTANCE instance = instanceOf(owner);
    if (!registerClasses(instance))
        return nullptr;
    POINT origin = {0, 0};
    ClientToScreen(owner, &origin);
    // The owner's client origin is given in screen coordinates, as a popup's position is. The
    // window starts at 200 x 100 until fitToButtons sizes a captioned one.
    return CreateWindowExA(0, TOOLBAR_CLASS, caption, style, origin.x, origin.y, 200, 100, owner, nullptr, instance,
                           nullptr);
}

void LayoutToolbarButtons(HWND toolbar, ToolButton* table, int count)
{
    HINSTANCE instance = instanceOf(toolbar);
    // Buttons are placed with a 2-pixel margin and gap. Two 32 x 32 buttons go to x 2 and 36; that
    // leaves x at 70, right at 70 and bottom at 2 + 32 + 2 = 36, and a new row then starts at x 2,
    // y 36.
    int x = 2, y = 2, bottom = 0, right = 0;
    for (int k = 0; table && k < count; ++k) {
        ToolButton& record = table[k];
        if (record.style & TB_LAYOUT) {
            if (record.command == TB_OFFSET) {
                // State and group are reused as the x and y shift: FixedButtons' first record
                // moves its buttons 1 pixel right.
                x += record.state;
                y += record.group;
            } else if (record.command == TB_NEWROW) {
                x = 2;
                // The next row starts below the tallest button laid out so far, gap included.
                y = bottom;
            }
            continue;
        }
        const SIZE size = pictureSize(instance, record.upBitmap);
        // The window gets the up picture's size. The link runs both ways: record.window for the
        // table, and slot 0 of the window for the record.
        record.window = CreateWindowExA(0, BUTTON_CLASS, "", WS_CHILD | WS_VISIBLE, x, y, size.cx, size.cy, toolbar,
                                        nullptr, instance, nullptr);
        if (record.window)
            SetWindowLongPtrA(record.window, 0, reinterpret_cast<LONG_PTR>(&record));
        x += size.cx + 2;
        right = right > x ? right : x;
        bottom = bottom > y + size.cy + 2 ? bottom : y + size.cy + 2;
    }
    setSlot(toolbar, SLOT_RIGHT, right);
    setSlot(toolbar, SLOT_BOTTOM, bottom);
    if (!GetPropA(toolbar, "TALL"))
        setProperty(toolbar, "TALL", GetSystemMetrics(SM_CYMENU) + bottom + 3 * GetSystemMetrics(SM_CYBORDER));
    if (!GetPropA(toolbar, "WIDE"))
        setProperty(toolbar, "WIDE", 2 * GetSystemMetrics(SM_CXBORDER) + right);
}

int TrackButtonClick(HWND button)
{
    ToolButton* record = recordOf(button);
    if (!record)
        return 0;
    // The earlier state comes back when the pointer leaves the button or the press is abandoned.
    const uint16_t before = record->state;
    setState(button, TB_DOWN);
    bool inside = true;
    bool released = false;
    // While the capture lasts, every message is read here. Non-mouse messages are dispatched as
    // usual, so windows keep painting; mouse messages for any window are consumed.
    SetCapture(button);
    MSG message;
    // Ends with the button's release, or when another window takes the mouse.
    while (GetCapture() == button) {
        const BOOL got = GetMessageA(&message, nullptr, 0, 0);
        // GetMessageA returns 0 when it has taken WM_QUIT off the queue, so the quit is posted
        // again.
        if (got == 0) {
            // The program is ending: the main loop must see the request too.
            PostQuitMessage(int(message.wParam));
            break;
        }
        if (got == -1)
            break;
        if (!isMouseMessage(message.message)) {
            TranslateMessage(&message);
            DispatchMessageA(&message);
            continue;
        }
        // The release point itself is not tested: inside is the state left by the last move.
        if (message.message == WM_LBUTTONUP) {
            released = true;
            break;
        }
        // Under capture, the move coordinates are in the button's client space. Leaving the button
        // shows the earlier state and coming back shows it down.
        if (message.message == WM_MOUSEMOVE && message.hwnd == button) {
            RECT client;
            GetClientRect(button, &client);
            const POINT at = {GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
            const bool now = PtInRect(&client, at) != 0;
            if (now != inside) {
                inside = now;
                setState(button, inside ? TB_DOWN : before);
            }
        }
    }
    // The capture is released only if the button still holds it; another window may have taken it.
    if (GetCapture() == button)
        ReleaseCapture();
    if (!released || !inside) {
        setState(button, before);
        return 0;
    }
    // A click always leaves the button up, whatever its earlier state.
    setState(button, TB_UP);
    return 1;
}

/*
 * Describes each toolbar window once in Toolbars and drives them by menu command id. ToggleToolbar
 * finds the row for a command, then either destroys the open window or creates it, records its
 * handle, sets its properties and sends its buttons, in that order. TellToolbars forwards a
 * command id to every toolbar that is currently open.
 */
#include "shell/toolbars.h"

#include "resources/ids.h"

const ToolbarWindow Toolbars[TOOLBAR_COUNT] = {
    {&FixedToolbar, CMD_TOOLS_FIXED_TOOLBAR, "Tools", WS_POPUP, FixedButtons, FIXED_BUTTON_COUNT},
    {&FloatToolbar, CMD_TOOLS_FLOAT_TOOLBAR, "Tools", WS_POPUP | WS_CAPTION | WS_SYSMENU, FloatButtons,
     FLOAT_BUTTON_COUNT},
    {&ToolsToolbox, CMD_TOOLS_TOOLBOX, "Tools Toolbox", WS_POPUP | WS_CAPTION | WS_SYSMENU, ToolsButtons,
     TOOLS_BUTTON_COUNT},
    {&ObjectsToolbox, CMD_OBJECTS_TOOLBOX, "Objects Toolbox", WS_POPUP | WS_CAPTION | WS_SYSMENU, ObjectsButtons,
     OBJECTS_BUTTON_COUNT},
    {&ViewToolbox, CMD_VIEW_TOOLBOX, "View Toolbox", WS_POPUP | WS_CAPTION | WS_SYSMENU, ViewButtons,
     VIEW_BUTTON_COUNT},
};

namespace {

constexpr int FIXED_STRIP_HEIGHT = 36;

void toggleToolbar(HWND hwnd, const ToolbarWindow& bar)
{
    // The fixed strip is told apart by its handle variable; only it gets the TALL property and a
    // menu bar redraw, both when opening and when closing.
    const bool fixed = bar.handle == &FixedToolbar;
    if (*bar.handle) {
        DestroyWindow(*bar.handle);  // its PM_TOOLBARCLOSED clears the handle
        if (fixed)
            DrawMenuBar(hwnd);
        return;
    }
    HWND toolbar = CreateToolbarWindow(hwnd, bar.style, bar.caption);
    // A failed creation leaves the handle null, so the next toggle tries again.
    if (!toolbar)
        return;
    *bar.handle = toolbar;
    // The main window is stored on the toolbar under NOTIFY before the buttons are sent.
    SetPropA(toolbar, "NOTIFY", reinterpret_cast<HANDLE>(hwnd));
    if (fixed)
        SetPropA(toolbar, "TALL", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(FIXED_STRIP_HEIGHT)));
    // wParam carries the row's button count and lParam its button array.
    SendMessageA(toolbar, PM_SETBUTTONS, bar.count, reinterpret_cast<LPARAM>(bar.buttons));
    if (fixed)
        DrawMenuBar(hwnd);
    ShowWindow(toolbar, SW_SHOW);
    // Keys go on working the main window after a toolbox appears.
    if ((bar.style & WS_CAPTION) == WS_CAPTION)
        SetFocus(hwnd);
}

}  // namespace

// Returns null for an id no row owns; ToggleToolbar then does nothing.
const ToolbarWindow* FindToolbar(unsigned id)
{
    for (const ToolbarWindow& bar : Toolbars)
        if (bar.command == id)
            return &bar;
    return nullptr;
}

void ToggleToolbar(HWND hwnd, unsigned id)
{
    if (const ToolbarWindow* bar = FindToolbar(id))
        toggleToolbar(hwnd, *bar);
}

void TellToolbars(unsigned id)
{
    for (const ToolbarWindow& bar : Toolbars)
        if (*bar.handle)
            SendMessageA(*bar.handle, PM_REFLECTCOMMAND, id, 0);
}

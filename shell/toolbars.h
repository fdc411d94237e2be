// The five toolbars of the main window: which command opens and closes each,
// and what each is made of.
#pragma once

#include <windows.h>

#include "view/toolbar.h"

// The handle, the command that opens and closes the toolbar (its menu item
// is checked while it is open), and what it is made of. In the order in
// which they hear of every command and check their menu items.
struct ToolbarWindow {
    HWND* handle;
    unsigned command;
    const char* caption;
    DWORD style;
    ToolButton* buttons;
    int count;
};
constexpr int TOOLBAR_COUNT = 5;
extern const ToolbarWindow Toolbars[TOOLBAR_COUNT];

// The toolbar that command `id` opens and closes, or null.
const ToolbarWindow* FindToolbar(unsigned id);
// Opens the toolbar of command `id` when it is closed, closes it otherwise.
void ToggleToolbar(HWND hwnd, unsigned id);
// Every open toolbar hears of command `id`, whether it then runs or not.
void TellToolbars(unsigned id);

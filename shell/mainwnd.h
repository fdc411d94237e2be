// The main window: its class, its creation, its window procedure and the
// state that routes its messages.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "platform/services.h"
#include "view/toolbar.h"

// MainWindow, AppInstance and the busy flags of the operations that pump
// messages live in platform/services.h, the toolbar handles in
// view/toolbar.h: the views and the store use them too.

constexpr const char* MAIN_CLASS_NAME = "quarnel3d";
constexpr const char* BaseTitle = "Quarnel Render 3D";

// The menu item last reported by WM_MENUSELECT (0: none or a popup).
extern int16_t LastMenuItem;

// The five toolbars: the handle, the command that opens and closes the
// toolbar (its menu item is checked while it is open), and what it is made
// of. In the order in which they hear of every command and check their menu
// items.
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

// Rebuilds the window title and the status bar's view, mode and message
// fields from the view, the mode and the armed tool.
int UpdateTitle(HWND hwnd);

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the main window class and the classes of the status windows:
// null, or the message that names the class that was refused.
const char* RegisterWindowClasses(HINSTANCE instance);
// Creates the main window (not yet shown); 0 on failure.
HWND CreateMainWindow(HINSTANCE instance);

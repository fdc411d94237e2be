// The main window: its class, its creation, its window procedure and the
// state that routes its messages.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "platform/services.h"

// MainWindow, AppInstance and the busy flags of the operations that pump
// messages live in platform/services.h, the toolbar handles in
// view/toolbar.h: the views and the store use them too. The title is
// shell/title's, the toolbars' table shell/toolbars'.

constexpr const char* MAIN_CLASS_NAME = "quarnel3d";

// The menu item last reported by WM_MENUSELECT (0: none or a popup).
extern int16_t LastMenuItem;

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the main window class and the classes of the status windows:
// null, or the message that names the class that was refused.
const char* RegisterWindowClasses(HINSTANCE instance);
// Creates the main window (not yet shown); 0 on failure.
HWND CreateMainWindow(HINSTANCE instance);

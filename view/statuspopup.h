// The "Status" progress popup: a child window of the main window, above the
// status bar, that shows the three lines of progress of a long operation
// without taking the focus. Its handle, StatusPopup, lives with the scene
// store because the plug-ins reach it through their block.
#pragma once

#include <windows.h>

LRESULT CALLBACK STATUSWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Opens the progress popup unless one is open (then it is reused) and
// returns StatusPopup, 0 when it could not be made. The popup keeps the
// latest text of each of its three lines and paints them at most every
// 15 ms, and again when it is uncovered or closed.
HWND OpenStatusPopup();
// Sends the popup CMD_EXIT when it is open.
void CloseStatusPopup();

// The command dispatcher: every WM_COMMAND of the main window, from the menu
// and from the toolbars alike.
#pragma once

#include <windows.h>

struct DrawContext;

LRESULT OnCommand(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// The refusals the command table's guards name (wrong mode, a tool of the
// same busy group armed): shows the box and returns true when `id` may not
// run now.
bool RefuseCommand(HWND hwnd, unsigned id);

// Keyboard commands of the main window.
#pragma once

#include <windows.h>

struct DrawContext;

LRESULT OnKeyDown(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnChar(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnSysKeyDown(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

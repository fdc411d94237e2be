// Keyboard commands of the main window, which has no accelerator table.
#pragma once

#include <windows.h>

struct DrawContext;

// The virtual keys of the view (zoom, pan, view switches, help, mode);
// any other key goes to the default window procedure.
LRESULT OnKeyDown(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// The character keys: tools, deletion, camera view, quick save.
LRESULT OnChar(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
// F10 without Alt shows the SIDE view; with Alt it is the system's.
LRESULT OnSysKeyDown(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Pan and zoom steps of the keys, and the zoom limits.
constexpr double PAN_STEP = 10.0;
constexpr double ZOOM_STEP = 0.15;
constexpr double MIN_VIEW_SCALE = 0.15;
constexpr double MAX_VIEW_SCALE = 200.0;
// How '+' and '-' resize the pick box, and its limits.
constexpr double ACTIVATOR_STEP = 4.0;
constexpr double MIN_ACTIVATOR_SIZE = 4.0;
constexpr double MAX_ACTIVATOR_SIZE = 100.0;

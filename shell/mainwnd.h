// The main window: its class, its creation and its window procedure.
#pragma once

#include <windows.h>

extern HWND MainWindow;
extern HINSTANCE AppInstance;

constexpr const char* MAIN_CLASS_NAME = "quarnel3d";

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Registers the main window class; false when it was refused.
bool RegisterMainClass(HINSTANCE instance);
// Creates the main window (not yet shown); 0 on failure.
HWND CreateMainWindow(HINSTANCE instance);

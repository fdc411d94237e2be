// Mode Toggle: switches between Point Mode and Object Mode.
#pragma once

#include <windows.h>

// Switches the mode, clears the selection and the current point and face,
// enables the menu items of the new mode, greys those of the other, and
// brings the title, status bar and picture up to date.
void ToggleMode(HWND hwnd);
// Enables the menu items of the mode PointMode names and greys those of
// the other; for every change of the mode, File New's too.
void ShowModeInMenu(HWND hwnd);

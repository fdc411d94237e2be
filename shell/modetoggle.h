// Mode Toggle: switches between Point Mode and Object Mode.
#pragma once

#include <windows.h>

// Switches the mode, clears the selection and the current point and face,
// enables the menu items of the new mode, greys those of the other, and
// brings the title, status bar and picture up to date.
void ToggleMode(HWND hwnd);

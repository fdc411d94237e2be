// The small modal boxes: the intro picture, "Are You Sure?", About and Info.
#pragma once

#include <stdint.h>
#include <windows.h>

// Each returns the box's result, or 0 when it could not be shown.
int16_t ShowIntroDialog(HWND owner);
int16_t ShowThinkDialog(HWND owner);  // 1 Yes, 0 No (also Esc and Close)
int16_t ShowAboutDialog(HWND owner);
int16_t ShowInfoDialog(HWND owner);

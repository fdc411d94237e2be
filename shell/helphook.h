// Context help from the menu: F1 on a highlighted menu item asks the help
// engine for that command's keyword.
#pragma once

#include <stdint.h>
#include <windows.h>

constexpr const char* HELP_FILE = "qn3d.hlp";

LRESULT CALLBACK MESSAGEHOOK(int code, WPARAM wParam, LPARAM lParam);
int16_t InstallHelpHook(HINSTANCE instance);
void RemoveHelpHook();
// The help keyword of a command id, null when it has none.
const char* HelpKeyword(int id);
void ShowMenuHelp(HWND hwnd, int16_t id);

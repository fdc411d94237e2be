// Context help from the menu: F1 on a highlighted menu item asks the main
// window for help on that command (its keyword is the command table's); and
// the help engine itself.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

constexpr const char* HELP_FILE = "qn3d.hlp";

LRESULT CALLBACK MESSAGEHOOK(int code, WPARAM wParam, LPARAM lParam);
int16_t InstallHelpHook(HINSTANCE instance);
void RemoveHelpHook();
// The help file's full name, beside the program; false when it does not fit.
bool HelpFilePath(char* path, size_t size);
// Asks the help engine for the topic of `keyword`. Without the help file the
// engine would be started for nothing: a box says that it is not installed.
void ShowHelpTopic(HWND hwnd, const char* keyword);
// The help index: Help > Index and F1 in the main window.
void ShowHelpIndex(HWND hwnd);
// Lets the help engine go when the main window closes, so that no viewer
// outlives the program; nothing when no help was asked for.
void CloseHelp(HWND hwnd);

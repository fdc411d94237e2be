// Each effect that blocks, needs a person or can be made to fail on purpose
// goes through one of these functions. Production code calls the real thing;
// tests install a handler in its place.
#pragma once

#include <stddef.h>
#include <windows.h>

// Message boxes: MessageBoxA unless a handler is installed.
typedef int (*MessageBoxHandler)(HWND owner, const char* text, const char* caption, UINT style);
int AppMessageBox(HWND owner, const char* text, const char* caption, UINT style);
// Installs a handler (null restores MessageBoxA) and returns the previous one.
MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler);

// Modal dialogs: DialogBoxParamA unless a handler is installed. -1 when the
// dialog could not be shown.
typedef INT_PTR (*DialogBoxHandler)(HINSTANCE instance, const char* resource, HWND owner, DLGPROC procedure,
                                    LPARAM param);
INT_PTR AppDialogBox(HINSTANCE instance, const char* resource, HWND owner, DLGPROC procedure, LPARAM param);
DialogBoxHandler SetDialogBoxHandler(DialogBoxHandler handler);

// The help engine: WinHelpA unless a handler is installed.
typedef BOOL (*HelpHandler)(HWND owner, const char* file, UINT command, ULONG_PTR data);
BOOL AppWinHelp(HWND owner, const char* file, UINT command, ULONG_PTR data);
HelpHandler SetHelpHandler(HelpHandler handler);
// Common file dialogs: GetOpenFileNameA, or GetSaveFileNameA when `save`,
// unless a handler is installed. TRUE when a file was chosen; otherwise
// *error gets the dialog's extended error code, 0 when the user cancelled.
typedef BOOL (*FileDialogHandler)(OPENFILENAMEA* dialog, bool save, DWORD* error);
BOOL AppFileDialog(OPENFILENAMEA* dialog, bool save, DWORD* error);
// Installs a handler (null restores the common dialogs) and returns the
// previous one.
FileDialogHandler SetFileDialogHandler(FileDialogHandler handler);

// The program launcher of Full Render: starts the command line as a new
// process without waiting for it, shown with `show`. Above 31 when it
// started; otherwise the old start error code (below 32): 2 file not found,
// 3 path not found, 11 not a program, and so on.
typedef UINT (*LaunchHandler)(const char* commandLine, int show);
UINT AppLaunchProgram(const char* commandLine, int show);
// Installs a handler (null restores the real start) and returns the
// previous one.
LaunchHandler SetLaunchHandler(LaunchHandler handler);

// Zero-filled allocation of scene memory (records, tables, buffers). Free
// with free(). The fault injector lets the next `succeed` requests through,
// then refuses `fail` requests (fail < 0: every later request).
void* AllocZeroed(size_t size);
// The fault injector's answer for one request made without AllocZeroed (a
// record carved from a larger block): true when it is to fail. Counts like
// an AllocZeroed call.
bool AllocRefused();
void InjectAllocFailure(long succeed, long fail);
void ClearAllocFailure();

/*
 * Routes message boxes, modal dialogs, help, file dialogs and program starts either to the Windows
 * call or to a handler a test installed, and hands out scene memory through a fault injector. Each
 * Set function swaps one file-level handler pointer and returns the old one, so a test can put it
 * back; a null handler means the real call. The injector's two counters are shared by AllocZeroed
 * and AllocRefused, so both kinds of request count toward the same refusals.
 */
#include "platform/seams.h"

#include <stdlib.h>
#include <string.h>

namespace {
MessageBoxHandler messageBoxHandler = nullptr;
DialogBoxHandler dialogBoxHandler = nullptr;
HelpHandler helpHandler = nullptr;
FileDialogHandler fileDialogHandler = nullptr;
LaunchHandler launchHandler = nullptr;
// Requests still let through before refusals begin.
long allocsBeforeFailure = 0;
long allocFailures = 0;  // < 0: fail forever
}  // namespace

int AppMessageBox(HWND owner, const char* text, const char* caption, UINT style)
{
    if (messageBoxHandler)
        return messageBoxHandler(owner, text, caption, style);
    return MessageBoxA(owner, text, caption, style);
}

MessageBoxHandler SetMessageBoxHandler(MessageBoxHandler handler)
{
    MessageBoxHandler previous = messageBoxHandler;
    messageBoxHandler = handler;
    return previous;
}

INT_PTR AppDialogBox(HINSTANCE instance, const char* resource, HWND owner, DLGPROC procedure, LPARAM param)
{
    if (dialogBoxHandler)
        return dialogBoxHandler(instance, resource, owner, procedure, param);
    return DialogBoxParamA(instance, resource, owner, procedure, param);
}

DialogBoxHandler SetDialogBoxHandler(DialogBoxHandler handler)
{
    DialogBoxHandler previous = dialogBoxHandler;
    dialogBoxHandler = handler;
    return previous;
}

BOOL AppWinHelp(HWND owner, const char* file, UINT command, ULONG_PTR data)
{
    if (helpHandler)
        return helpHandler(owner, file, command, data);
    return WinHelpA(owner, file, command, data);
}

HelpHandler SetHelpHandler(HelpHandler handler)
{
    HelpHandler previous = helpHandler;
    helpHandler = handler;
    return previous;
}

// *error is cleared before a handler runs as well, so a handler that sets nothing reports a
// cancel; CommDlgExtendedError is read only when no file was chosen.
BOOL AppFileDialog(OPENFILENAMEA* dialog, bool save, DWORD* error)
{
    *error = 0;
    if (fileDialogHandler)
        return fileDialogHandler(dialog, save, error);
    const BOOL chosen = save ? GetSaveFileNameA(dialog) : GetOpenFileNameA(dialog);
    if (!chosen)
        *error = CommDlgExtendedError();
    return chosen;
}

FileDialogHandler SetFileDialogHandler(FileDialogHandler handler)
{
    FileDialogHandler previous = fileDialogHandler;
    fileDialogHandler = handler;
    return previous;
}

// The codes of the old start call are the system's error numbers below 32;
// anything above cannot be told apart and reads as "not a program".
constexpr UINT LAUNCH_STARTED = 33;
constexpr UINT LAUNCH_NOT_A_PROGRAM = 11;

// A null or empty command line returns 2 (ERROR_FILE_NOT_FOUND) without starting anything, and a
// failed copy returns 0. A start returns LAUNCH_STARTED and closes both handles at once, so the
// new process is not waited for. Otherwise a system error below 32 passes through as it is (3
// stays 3) and any higher one, such as 193, becomes 11.
UINT AppLaunchProgram(const char* commandLine, int show)
{
    if (launchHandler)
        return launchHandler(commandLine, show);
    // CreateProcessA may write into the command line: give it a copy.
    const size_t length = commandLine ? strlen(commandLine) : 0;
    char* line = static_cast<char*>(calloc(1, length + 1));
    if (!line)
        return 0;
    if (length)
        memcpy(line, commandLine, length);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(show);
    PROCESS_INFORMATION process = {};
    UINT result = LAUNCH_STARTED;
    if (length == 0) {
        result = ERROR_FILE_NOT_FOUND;
    } else if (CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    } else {
        const DWORD error = GetLastError();
        result = error < 32 ? static_cast<UINT>(error) : LAUNCH_NOT_A_PROGRAM;
    }
    free(line);
    return result;
}

LaunchHandler SetLaunchHandler(LaunchHandler handler)
{
    LaunchHandler previous = launchHandler;
    launchHandler = handler;
    return previous;
}

// Off while allocFailures is 0. Otherwise the first allocsBeforeFailure calls pass, then each call
// is refused and counts allocFailures down; a negative count is never counted down, so refusing
// never ends. With succeed 2 and fail 1: calls 1 and 2 pass, call 3 is refused, call 4 passes
// again.
bool AllocRefused()
{
    if (allocFailures == 0)
        return false;
    if (allocsBeforeFailure > 0) {
        --allocsBeforeFailure;
        return false;
    }
    if (allocFailures > 0)
        --allocFailures;
    return true;
}

void* AllocZeroed(size_t size)
{
    if (AllocRefused())
        return nullptr;
    // A size of 0 still asks calloc for one byte, so a request for nothing gets a block of its own
    // unless calloc fails.
    return calloc(1, size ? size : 1);
}

void InjectAllocFailure(long succeed, long fail)
{
    // A negative succeed means refusals start with the very next request.
    allocsBeforeFailure = succeed < 0 ? 0 : succeed;
    allocFailures = fail;
}

// Turns the injector off: AllocRefused answers false until the next InjectAllocFailure.
void ClearAllocFailure()
{
    allocsBeforeFailure = 0;
    allocFailures = 0;
}

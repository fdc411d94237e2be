#include "platform/seams.h"

#include <stdlib.h>

namespace {
MessageBoxHandler messageBoxHandler = nullptr;
DialogBoxHandler dialogBoxHandler = nullptr;
HelpHandler helpHandler = nullptr;
FileDialogHandler fileDialogHandler = nullptr;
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

void* AllocZeroed(size_t size)
{
    if (allocFailures != 0) {
        if (allocsBeforeFailure > 0) {
            --allocsBeforeFailure;
        } else {
            if (allocFailures > 0)
                --allocFailures;
            return nullptr;
        }
    }
    return calloc(1, size ? size : 1);
}

void InjectAllocFailure(long succeed, long fail)
{
    allocsBeforeFailure = succeed < 0 ? 0 : succeed;
    allocFailures = fail;
}

void ClearAllocFailure()
{
    allocsBeforeFailure = 0;
    allocFailures = 0;
}

/*
 * Routes F1 to help and drives the help engine. MESSAGEHOOK is installed by InstallHelpHook on
 * this thread's message-filter chain, and it turns F1 inside a dialog or menu loop into a posted
 * PM_SHOWHELP. ShowHelpTopic calls AppWinHelp with the help file found beside the program.
 * helpStarted records that a topic was asked for, so CloseHelp sends HELP_QUIT only then.
 */
#include "shell/helphook.h"

#include <stdio.h>

#include "platform/seams.h"
#include "plugins/qnmsgs.h"

namespace {

HHOOK helpHook = nullptr;
// The help engine has been asked for a topic and not yet let go.
bool helpStarted = false;

}  // namespace

LRESULT CALLBACK MESSAGEHOOK(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // Negative codes are only passed on. In a dialog, msg->hwnd is the window that had the key:
    // its parent gets the post, with that window in lParam. In a menu loop the post carries wParam
    // 2 and no window.
    if (code >= 0 && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        if (code == MSGF_DIALOGBOX)
            PostMessageA(GetParent(msg->hwnd), PM_SHOWHELP, 0, reinterpret_cast<LPARAM>(msg->hwnd));
        else if (code == MSGF_MENU)
            PostMessageA(msg->hwnd, PM_SHOWHELP, 2, 0);
    }
    return CallNextHookEx(helpHook, code, wParam, lParam);
}

int16_t InstallHelpHook(HINSTANCE)
{
    // A second call keeps the existing hook instead of chaining another one.
    if (!helpHook)
        helpHook = SetWindowsHookExA(WH_MSGFILTER, MESSAGEHOOK, nullptr, GetCurrentThreadId());
    return helpHook ? 1 : 0;
}

void RemoveHelpHook()
{
    if (helpHook)
        UnhookWindowsHookEx(helpHook);
    helpHook = nullptr;
}

bool HelpFilePath(char* path, size_t size)
{
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program)
        return false;
    // Scans back to the last slash. For C:\Tools\qn3d.exe, folder is 9 and the result is
    // C:\Tools\qn3d.hlp.
    size_t folder = length;
    while (folder > 0 && program[folder - 1] != '\\' && program[folder - 1] != '/')
        --folder;
    const int written = snprintf(path, size, "%.*s%s", int(folder), program, HELP_FILE);
    return written > 0 && size_t(written) < size;
}

void ShowHelpTopic(HWND hwnd, const char* keyword)
{
    char path[MAX_PATH];
    if (!HelpFilePath(path, sizeof path)) {
        snprintf(path, sizeof path, "%s", HELP_FILE);
    } else {
        const DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            AppWinHelp(hwnd, path, HELP_KEY, reinterpret_cast<ULONG_PTR>(keyword));
            helpStarted = true;
            return;
        }
    }
    char text[MAX_PATH + 96];
    snprintf(text, sizeof text, "Help is not available: the help file %s is not installed.", path);
    AppMessageBox(hwnd, text, "Info", MB_OK | MB_ICONINFORMATION);
}

void CloseHelp(HWND hwnd)
{
    if (!helpStarted)
        return;
    helpStarted = false;
    char path[MAX_PATH];
    if (HelpFilePath(path, sizeof path))
        AppWinHelp(hwnd, path, HELP_QUIT, 0);
}

void ShowHelpIndex(HWND hwnd) { ShowHelpTopic(hwnd, "QN3DMain"); }

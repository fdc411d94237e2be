// Waits for the program's main window, saves the whole screen as a 24-bit
// BMP and ends the program. Used by scripts/screenshot.sh.
//   qn3dshot OUT.bmp [settle-ms] [command-id [step ...]]
// With a command id, the intro box is closed, the command is sent to the
// main window, and only the dialog it opens is saved, after the steps have
// been applied to it: "bar:ID:POS" moves scroll bar ID to POS, "text:ID:TEXT"
// puts TEXT into control ID. With command id 0, the steps "cmd:ID:X:Y" send
// command ID to the main window and move the toolbar it opens to the screen
// position (X, Y); the whole screen is saved.
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <vector>

#include "resources/ids.h"
#include "tests/tools/screencap.h"

namespace {

// The box open over the main window, waiting up to `tries` tenths of a second.
HWND waitForPopup(HWND main, int tries)
{
    for (int i = 0; i < tries; ++i) {
        HWND popup = GetLastActivePopup(main);
        if (popup && popup != main && IsWindowVisible(popup))
            return popup;
        Sleep(100);
    }
    return nullptr;
}

void applyStep(HWND dialog, const char* step)
{
    char kind[8] = "";
    int id = 0, used = 0;
    if (sscanf(step, "%7[a-z]:%d:%n", kind, &id, &used) < 2 || used == 0) {
        fprintf(stderr, "qn3dshot: ignoring step %s\n", step);
        return;
    }
    const char* value = step + used;
    HWND control = GetDlgItem(dialog, id);
    if (strcmp(kind, "bar") == 0)
        SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, atoi(value)),
                     reinterpret_cast<LPARAM>(control));
    else if (strcmp(kind, "text") == 0)
        SendMessageA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(value));
    else
        fprintf(stderr, "qn3dshot: ignoring step %s\n", step);
}

struct NewToolbar {
    HWND found;
    const std::vector<HWND>* before;
};

BOOL CALLBACK findToolbar(HWND window, LPARAM param)
{
    auto* search = reinterpret_cast<NewToolbar*>(param);
    char name[32];
    if (GetClassNameA(window, name, sizeof name) && strcmp(name, "ToolBarClass") == 0) {
        bool known = false;
        for (HWND old : *search->before)
            known = known || old == window;
        if (!known)
            search->found = window;
    }
    return TRUE;
}

std::vector<HWND> toolbars()
{
    std::vector<HWND> all;
    for (;;) {
        NewToolbar search = {nullptr, &all};
        EnumWindows(findToolbar, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            return all;
        all.push_back(search.found);
    }
}

// "cmd:ID:X:Y": opens a toolbar and puts it at (X, Y).
void openToolbar(HWND main, const char* step)
{
    unsigned id = 0;
    int x = 0, y = 0;
    if (sscanf(step, "cmd:%u:%d:%d", &id, &x, &y) != 3) {
        fprintf(stderr, "qn3dshot: ignoring step %s\n", step);
        return;
    }
    const std::vector<HWND> before = toolbars();
    SendMessageA(main, WM_COMMAND, id, 0);
    NewToolbar search = {nullptr, &before};
    EnumWindows(findToolbar, reinterpret_cast<LPARAM>(&search));
    if (search.found)
        SetWindowPos(search.found, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: qn3dshot OUT.bmp [settle-ms] [command-id [step ...]]\n");
        return 2;
    }
    const DWORD settle = argc > 2 ? static_cast<DWORD>(atoi(argv[2])) : 2000;
    const UINT command = argc > 3 ? static_cast<UINT>(atoi(argv[3])) : 0;
    HWND main = nullptr;
    for (int tries = 0; tries < 300 && !main; ++tries) {
        main = FindWindowA("quarnel3d", nullptr);
        if (!main)
            Sleep(100);
    }
    if (!main) {
        fprintf(stderr, "qn3dshot: the main window did not appear\n");
        return 1;
    }
    Sleep(settle);

    int left = 0, top = 0;
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    HWND dialog = nullptr;
    if (command || argc > 4) {
        if (HWND intro = waitForPopup(main, 10))
            PostMessageA(intro, WM_COMMAND, IDOK, 0);
        for (int tries = 0; tries < 50 && GetLastActivePopup(main) != main; ++tries)
            Sleep(100);
    }
    if (!command && argc > 4) {
        Sleep(settle);
        for (int i = 4; i < argc; ++i)
            openToolbar(main, argv[i]);
        // Windows keeps every toolbar above the main window that owns it;
        // on a display without a window manager the main window's activation
        // stacks it over them, the docked strip included, so they are raised
        // again as Windows would show them.
        for (HWND toolbar : toolbars())
            SetWindowPos(toolbar, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        Sleep(settle);
    } else if (command) {
        PostMessageA(main, WM_COMMAND, command, 0);
        dialog = waitForPopup(main, 50);
        if (!dialog) {
            fprintf(stderr, "qn3dshot: command %u opened no dialog\n", command);
            PostMessageA(main, WM_COMMAND, CMD_QUIT, 0);
            return 1;
        }
        for (int i = 4; i < argc; ++i)
            applyStep(dialog, argv[i]);
        Sleep(settle);
        RECT r;
        GetWindowRect(dialog, &r);
        left = r.left;
        top = r.top;
        width = r.right - r.left;
        height = r.bottom - r.top;
    }
    const bool written = SaveScreenBmp(argv[1], left, top, width, height);
    if (dialog) {
        PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        for (int tries = 0; tries < 50 && IsWindow(dialog); ++tries)
            Sleep(100);
    }
    PostMessageA(main, WM_COMMAND, CMD_QUIT, 0);
    if (!written) {
        fprintf(stderr, "qn3dshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

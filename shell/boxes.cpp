#include "shell/boxes.h"

#include "dialogs/opener.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/mainwnd.h"

namespace {

// Ends the box with `result` for the buttons in `buttons`; Cancel (Esc and
// the system menu's Close) ends it with 0.
INT_PTR endOnButton(HWND dialog, WPARAM wParam, const int (&buttons)[2], const int (&results)[2])
{
    const int id = LOWORD(wParam);
    for (int i = 0; i < 2; ++i) {
        if (buttons[i] != 0 && id == buttons[i]) {
            EndDialog(dialog, results[i]);
            return TRUE;
        }
    }
    if (id == IDCANCEL) {
        EndDialog(dialog, 0);
        return TRUE;
    }
    return FALSE;
}

// The intro and About boxes: an OK button and nothing to fill in.
INT_PTR CALLBACK okBoxProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CenterWindow(MainWindow, dialog);
        return TRUE;
    case WM_COMMAND:
        return endOnButton(dialog, wParam, {IDOK, 0}, {1, 0});
    }
    return FALSE;
}

INT_PTR CALLBACK thinkProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CenterWindow(MainWindow, dialog);
        return TRUE;
    case WM_COMMAND:
        return endOnButton(dialog, wParam, {IDYES, IDNO}, {1, 0});
    }
    return FALSE;
}

INT_PTR CALLBACK infoProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        CenterWindow(MainWindow, dialog);
        PostMessageA(dialog, PM_FINISHINIT, 0, 0);
        return TRUE;
    case PM_FINISHINIT:
        WriteDialogLong(dialog, IDC_INFO_MEMORY, MemoryUsed);
        WriteDialogLong(dialog, IDC_INFO_POINTS, static_cast<long>(LastPoint) + 1);
        WriteDialogLong(dialog, IDC_INFO_OBJECTS, static_cast<long>(LastObject) + 1);
        return TRUE;
    case WM_COMMAND:
        return endOnButton(dialog, wParam, {IDOK, 0}, {1, 0});
    }
    return FALSE;
}

}  // namespace

int16_t ShowIntroDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_INTRO", okBoxProc)); }
int16_t ShowThinkDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_THINK", thinkProc)); }
int16_t ShowAboutDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_ABOUT", okBoxProc)); }
int16_t ShowInfoDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_INFO", infoProc)); }

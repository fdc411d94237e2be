#include "shell/boxes.h"

#include "dialogs/opener.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "platform/services.h"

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

// Rectangle of a control in its dialog's client coordinates.
RECT childRect(HWND dialog, HWND control)
{
    RECT area;
    GetWindowRect(control, &area);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// The picture button takes the picture's own size in pixels while the
// template lays out the box in dialog units, so with any dialog font but one
// the panel and the picture disagree. The panel is fitted around the picture
// with the template's margin on every side, and the box and its OK button
// follow the panel, keeping the template's gaps.
void fitIntroToPicture(HWND dialog)
{
    HWND picture = GetDlgItem(dialog, IDC_INTRO_PICTURE);
    HWND panel = GetDlgItem(dialog, IDC_INTRO_PANEL);
    HWND ok = GetDlgItem(dialog, IDOK);
    if (!picture || !panel || !ok)
        return;
    const RECT shown = childRect(dialog, picture);
    const RECT framed = childRect(dialog, panel);
    const RECT button = childRect(dialog, ok);
    RECT client;
    GetClientRect(dialog, &client);

    const RECT fitted = {framed.left, framed.top, shown.right + (shown.left - framed.left),
                         shown.bottom + (shown.top - framed.top)};
    MoveWindow(panel, fitted.left, fitted.top, fitted.right - fitted.left, fitted.bottom - fitted.top, TRUE);

    const int clientWidth = fitted.right + fitted.left;
    const int buttonWidth = button.right - button.left;
    const int buttonTop = fitted.bottom + (button.top - framed.bottom);
    const int clientHeight = buttonTop + (button.bottom - button.top) + (client.bottom - button.bottom);
    MoveWindow(ok, (clientWidth - buttonWidth) / 2, buttonTop, buttonWidth, button.bottom - button.top, TRUE);

    RECT frame = {0, 0, clientWidth, clientHeight};
    AdjustWindowRectEx(&frame, DWORD(GetWindowLongPtrA(dialog, GWL_STYLE)), FALSE,
                       DWORD(GetWindowLongPtrA(dialog, GWL_EXSTYLE)));
    SetWindowPos(dialog, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

INT_PTR CALLBACK introProc(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_INITDIALOG)
        fitIntroToPicture(dialog);
    return okBoxProc(dialog, msg, wParam, lParam);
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

int16_t ShowIntroDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_INTRO", introProc)); }
int16_t ShowThinkDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_THINK", thinkProc)); }
int16_t ShowAboutDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_ABOUT", okBoxProc)); }
int16_t ShowInfoDialog(HWND owner) { return static_cast<int16_t>(RunDialog(owner, "IDD_INFO", infoProc)); }

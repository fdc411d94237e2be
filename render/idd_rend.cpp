#include "render/idd_rend.h"

#include <stdio.h>

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "resources/ids.h"

// Static storage: the line exists from start-up, so OK always has a place
// to write it.
char RenderCommandLine[RENDER_LINE_SIZE] = "";

namespace {

// Start results from here on up mean the program runs.
constexpr UINT LAUNCH_FIRST_SUCCESS = 32;

void fill(HWND dialog) { SetDlgItemTextA(dialog, IDC_RENDER_COMMAND_LINE, RenderCommandLine); }

// A longer line is refused instead of being cut and run.
INT_PTR acceptLine(HWND dialog)
{
    HWND edit = GetDlgItem(dialog, IDC_RENDER_COMMAND_LINE);
    if (GetWindowTextLengthA(edit) > RENDER_LINE_MAX) {
        char text[96];
        snprintf(text, sizeof text, "The command line is too long: at most %d characters", RENDER_LINE_MAX);
        AppMessageBox(dialog, text, "Error", MB_OK | MB_ICONSTOP);
        return DIALOG_STAYS_OPEN;
    }
    GetDlgItemTextA(dialog, IDC_RENDER_COMMAND_LINE, RenderCommandLine, RENDER_LINE_MAX + 1);
    return 1;
}

DialogFrame renderFrame()
{
    DialogFrame frame;
    frame.fill = fill;
    frame.accept = acceptLine;
    frame.helpId = IDC_RENDER_HELP;
    return frame;
}

const DialogFrame frame = renderFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_RENDERDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int ShowFullRenderDialog(HWND owner)
{
    return RunDialog(owner, "IDD_FULL_RENDER", FNIDD_RENDERDLGPROC) == 1 ? 1 : 0;
}

void FullRenderCommand(HWND hwnd)
{
    if (!ShowFullRenderDialog(hwnd))
        return;
    const UINT result = AppLaunchProgram(RenderCommandLine, SW_SHOWNORMAL);
    if (result < LAUNCH_FIRST_SUCCESS) {
        char text[64];
        snprintf(text, sizeof text, "WinExec Failed;error code = %d", static_cast<int>(result));
        AppMessageBox(hwnd, text, "Error", MB_OK | MB_ICONSTOP);
    }
}

/*
 * Runs the Rotator dialog through one shared DialogFrame: its fill puts RotatorAngles into the
 * pivot fields, its accept reads them back with TextToDouble, and the dialog procedure passes
 * every message to RunDialogFrame with that frame.
 */
#include "dialogs/idd_rotr.h"

#include "dialogs/opener.h"
#include "dialogs/pivotdlg.h"
#include "view/transform.h"

namespace {

DialogFrame rotatorFrame()
{
    DialogFrame frame;
    frame.fill = [](HWND dialog) { FillPivotDialog(dialog, RotatorAngles); };
    // Angles are taken as typed: negative and beyond a full turn alike.
    frame.accept = [](HWND dialog) { return AcceptPivotDialog(dialog, RotatorAngles, TextToDouble); };
    return frame;
}

const DialogFrame frame = rotatorFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_ROTATORDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowRotatorDialog(HWND owner)
{
    return RunDialog(owner, "IDD_ROTATOR", FNIDD_ROTATORDLGPROC) == 1 ? 1 : 0;
}

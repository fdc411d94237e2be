#include "dialogs/idd_rotr.h"

#include "dialogs/opener.h"
#include "dialogs/pivotdlg.h"
#include "view/transform.h"

INT_PTR CALLBACK FNIDD_ROTATORDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    // Angles are taken as typed: negative and beyond a full turn alike.
    return PivotDialogProc(dialog, msg, wParam, RotatorAngles, TextToDouble);
}

int16_t ShowRotatorDialog(HWND owner)
{
    return RunDialog(owner, "IDD_ROTATOR", FNIDD_ROTATORDLGPROC) == 1 ? 1 : 0;
}

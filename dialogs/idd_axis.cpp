#include "dialogs/idd_axis.h"

#include "dialogs/opener.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "view/toolstate.h"

namespace {

const int axisButtons[3] = {IDC_AXIS_X, IDC_AXIS_Y, IDC_AXIS_Z};

}  // namespace

int16_t RotationAxisFromChecks(bool x, bool y, bool z)
{
    if (x)
        return 0;
    if (y)
        return 1;
    if (z)
        return 2;
    return 1;
}

INT_PTR CALLBACK FNIDD_AXISDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (MainWindow)
            CenterWindow(MainWindow, dialog);
        PostMessageA(dialog, PM_FINISHINIT, 0, 0);
        return TRUE;
    case PM_FINISHINIT:
        for (int k = 0; k < 3; ++k)
            CheckRadio(dialog, axisButtons[k], RotationAxis == k);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK:
            RotationAxis = RotationAxisFromChecks(IsRadioChecked(dialog, IDC_AXIS_X),
                                                  IsRadioChecked(dialog, IDC_AXIS_Y),
                                                  IsRadioChecked(dialog, IDC_AXIS_Z));
            EndDialog(dialog, 1);
            return TRUE;
        }
        return AnswerCancelAndHelp(dialog, LOWORD(wParam));
    case WM_SYSCOMMAND:
        return EndOnClose(dialog, wParam) ? TRUE : FALSE;
    }
    return FALSE;
}

int16_t ShowRotAxisDialog(HWND owner) { return RunDialog(owner, "IDD_ROT_AXIS", FNIDD_AXISDLGPROC) == 1 ? 1 : 0; }

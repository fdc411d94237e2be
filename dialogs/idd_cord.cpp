#include "dialogs/idd_cord.h"

#include <math.h>

#include "dialogs/opener.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "view/selection.h"
#include "view/toolstate.h"
#include "view/transform.h"

namespace {

const int boxes[3] = {IDC_CORD_X, IDC_CORD_Y, IDC_CORD_Z};

}  // namespace

void ApplyTypedPosition(bool absolute, const double typed[3])
{
    AboutCursor = absolute ? 1 : 0;
    for (int k = 0; k < 3; ++k) {
        const double value = absolute ? typed[k] : CursorCopy[k] + typed[k];
        if (isfinite(value))
            CursorCopy[k] = value;
        TypedCoords[k] = CursorCopy[k];
    }
}

INT_PTR CALLBACK FNIDD_CORDDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (MainWindow)
            CenterWindow(MainWindow, dialog);
        PostMessageA(dialog, PM_FINISHINIT, 0, 0);
        return TRUE;
    case PM_FINISHINIT:
        CheckRadio(dialog, IDC_CORD_ABSOLUTE, true);
        CheckRadio(dialog, IDC_CORD_RELATIVE, false);
        for (int k = 0; k < 3; ++k)
            WriteDialogDouble(dialog, boxes[k], "%1.3f", CursorCopy[k]);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            if (!DialogNumbersFit(dialog, boxes))
                return TRUE;
            double typed[3];
            for (int k = 0; k < 3; ++k)
                typed[k] = ReadDialogDouble(dialog, boxes[k]);
            ApplyTypedPosition(IsRadioChecked(dialog, IDC_CORD_ABSOLUTE), typed);
            EndDialog(dialog, 1);
            return TRUE;
        }
        }
        return AnswerCancelAndHelp(dialog, LOWORD(wParam));
    case WM_SYSCOMMAND:
        return EndOnClose(dialog, wParam) ? TRUE : FALSE;
    }
    return FALSE;
}

int16_t ShowCordDialog(HWND owner) { return RunDialog(owner, "IDD_CORD", FNIDD_CORDDLGPROC) == 1 ? 1 : 0; }

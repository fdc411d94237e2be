#include "dialogs/idd_extr.h"

#include "dialogs/opener.h"
#include "platform/services.h"
#include "resources/ids.h"

double ExtrudeDepth;

INT_PTR CALLBACK FNIDD_EXTRUDEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (MainWindow)
            CenterWindow(MainWindow, dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            const int depth[] = {IDC_EXTRUDE_DEPTH};
            if (!DialogNumbersFit(dialog, depth))
                return TRUE;
            ExtrudeDepth = ReadDialogDouble(dialog, IDC_EXTRUDE_DEPTH);
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            ExtrudeDepth = 0.0;
            EndDialog(dialog, 0);
            return TRUE;
        }
        return AnswerCancelAndHelp(dialog, LOWORD(wParam));
    case WM_SYSCOMMAND:
        return EndOnClose(dialog, wParam) ? TRUE : FALSE;
    }
    return FALSE;
}

int16_t ShowExtrudeDialog(HWND owner)
{
    return RunDialog(owner, "IDD_EXTRUDE", FNIDD_EXTRUDEDLGPROC) == 1 ? 1 : 0;
}

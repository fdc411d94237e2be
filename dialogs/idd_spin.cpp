#include "dialogs/idd_spin.h"

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "resources/ids.h"

int16_t SpinSections;

int16_t SpinSectionsFromText(const char* text) { return static_cast<int16_t>(TextToLong(text)); }

INT_PTR CALLBACK FNIDD_SPINDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (MainWindow)
            CenterWindow(MainWindow, dialog);
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDOK: {
            const int sectionsField[] = {IDC_SPIN_SECTIONS};
            if (!DialogNumbersFit(dialog, sectionsField))
                return TRUE;
            char text[DIALOG_TEXT_SIZE] = "";
            GetDlgItemTextA(dialog, IDC_SPIN_SECTIONS, text, sizeof text);
            const int16_t sections = SpinSectionsFromText(text);
            // A negative count would size the spin's rings from a negative
            // number: it is refused here and the user corrects it.
            if (sections < 0) {
                AppMessageBox(dialog, "Negative Sections not allowed!", "INFO", MB_OK | MB_ICONINFORMATION);
                return TRUE;
            }
            SpinSections = sections;
            EndDialog(dialog, 1);
            return TRUE;
        }
        case IDCANCEL:
            SpinSections = 0;
            EndDialog(dialog, 0);
            return TRUE;
        }
        return AnswerCancelAndHelp(dialog, LOWORD(wParam));
    case WM_SYSCOMMAND:
        return EndOnClose(dialog, wParam) ? TRUE : FALSE;
    }
    return FALSE;
}

int16_t ShowSpinDialog(HWND owner) { return RunDialog(owner, "IDD_SPIN", FNIDD_SPINDLGPROC) == 1 ? 1 : 0; }

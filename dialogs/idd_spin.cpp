/*
 * Asks for the number of sections of a spin and keeps it in SpinSections. accept first checks with
 * DialogNumbersFit that the field can be read whole. It then refuses a negative count with a
 * message and leaves the dialog open, so only a count of 0 or more is stored. Cancel sets
 * SpinSections to 0.
 */
#include "dialogs/idd_spin.h"

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "resources/ids.h"

int16_t SpinSections;

int16_t SpinSectionsFromText(const char* text) { return static_cast<int16_t>(TextToLong(text)); }

namespace {

INT_PTR accept(HWND dialog)
{
    const int sectionsField[] = {IDC_SPIN_SECTIONS};
    if (!DialogNumbersFit(dialog, sectionsField))
        return DIALOG_STAYS_OPEN;
    char text[DIALOG_TEXT_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_SPIN_SECTIONS, text, sizeof text);
    // The sign test sees the count after it has been narrowed to 16 bits, not the number as typed.
    const int16_t sections = SpinSectionsFromText(text);
    // A negative count would size the spin's rings from a negative
    // number: it is refused here and the user corrects it.
    if (sections < 0) {
        AppMessageBox(dialog, "Negative Sections not allowed!", "INFO", MB_OK | MB_ICONINFORMATION);
        return DIALOG_STAYS_OPEN;
    }
    SpinSections = sections;
    return 1;
}

DialogFrame spinFrame()
{
    DialogFrame frame;
    frame.accept = accept;
    frame.cancel = [](HWND) { SpinSections = 0; };
    return frame;
}

const DialogFrame frame = spinFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_SPINDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowSpinDialog(HWND owner) { return RunDialog(owner, "IDD_SPIN", FNIDD_SPINDLGPROC) == 1 ? 1 : 0; }

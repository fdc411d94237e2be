/*
 * Lets a cursor position be typed. fill shows CursorCopy with Absolute checked. accept checks that
 * the three boxes fit, reads them and passes them to ApplyTypedPosition, which updates CursorCopy,
 * TypedCoords and AboutCursor.
 */
#include "dialogs/idd_cord.h"

#include <math.h>

#include "dialogs/opener.h"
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
        // A relative 2.5 with CursorCopy 1.0 gives 3.5. A sum that is not finite keeps the axis
        // where it was, and TypedCoords still copies the kept value.
        const double value = absolute ? typed[k] : CursorCopy[k] + typed[k];
        if (isfinite(value))
            CursorCopy[k] = value;
        TypedCoords[k] = CursorCopy[k];
    }
}

namespace {

void fill(HWND dialog)
{
    CheckRadio(dialog, IDC_CORD_ABSOLUTE, true);
    CheckRadio(dialog, IDC_CORD_RELATIVE, false);
    for (int k = 0; k < 3; ++k)
        WriteDialogDouble(dialog, boxes[k], "%1.3f", CursorCopy[k]);
}

INT_PTR accept(HWND dialog)
{
    // Any box whose number does not fit keeps the dialog open with nothing stored.
    if (!DialogNumbersFit(dialog, boxes))
        return DIALOG_STAYS_OPEN;
    double typed[3];
    for (int k = 0; k < 3; ++k)
        typed[k] = ReadDialogDouble(dialog, boxes[k]);
    ApplyTypedPosition(IsRadioChecked(dialog, IDC_CORD_ABSOLUTE), typed);
    return 1;
}

DialogFrame cordFrame()
{
    DialogFrame frame;
    frame.fill = fill;
    frame.accept = accept;
    return frame;
}

const DialogFrame frame = cordFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_CORDDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowCordDialog(HWND owner) { return RunDialog(owner, "IDD_CORD", FNIDD_CORDDLGPROC) == 1 ? 1 : 0; }

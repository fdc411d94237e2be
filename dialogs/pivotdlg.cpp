/*
 * Fill and accept steps shared by the Rotator and Scaler dialogs: three number boxes and a
 * Cursor/Center radio pair tied to the global AboutCursor. Accept checks the text lengths first
 * and only then reads through the caller's converter.
 */
#include "dialogs/pivotdlg.h"

#include "dialogs/opener.h"
#include "resources/ids.h"
#include "view/transform.h"

namespace {

const int boxes[3] = {IDC_PIVOT_X, IDC_PIVOT_Y, IDC_PIVOT_Z};

}  // namespace

void FillPivotDialog(HWND dialog, const double values[3])
{
    for (int k = 0; k < 3; ++k)
        WriteDialogDouble(dialog, boxes[k], "%1.3f", values[k]);
    CheckRadio(dialog, IDC_PIVOT_CURSOR, AboutCursor == 1);
    // Exactly one button is checked; any AboutCursor other than 1 shows Center.
    CheckRadio(dialog, IDC_PIVOT_CENTER, AboutCursor != 1);
}

void ReadPivotDialog(HWND dialog, double values[3], double (*convert)(const char* text))
{
    for (int k = 0; k < 3; ++k) {
        char text[DIALOG_TEXT_SIZE] = "";
        GetDlgItemTextA(dialog, boxes[k], text, sizeof text);
        values[k] = convert(text);
    }
    // Only 0 or 1 is stored back.
    AboutCursor = IsRadioChecked(dialog, IDC_PIVOT_CURSOR) ? 1 : 0;
}

INT_PTR AcceptPivotDialog(HWND dialog, double values[3], double (*convert)(const char* text))
{
    // Refused before anything is read, so values and AboutCursor stay as they were.
    if (!DialogNumbersFit(dialog, boxes))
        return DIALOG_STAYS_OPEN;
    ReadPivotDialog(dialog, values, convert);
    return 1;
}

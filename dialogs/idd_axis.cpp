/*
 * Edits RotationAxis through three radio buttons, run by the shared dialog frame. fill checks the
 * button whose index equals RotationAxis, and accept reads the buttons back through
 * RotationAxisFromChecks and always returns 1.
 */
#include "dialogs/idd_axis.h"

#include "dialogs/opener.h"
#include "resources/ids.h"
#include "view/toolstate.h"

namespace {

const int axisButtons[3] = {IDC_AXIS_X, IDC_AXIS_Y, IDC_AXIS_Z};

}  // namespace

// The axis numbers follow the button order 0, 1, 2. When several buttons are checked the earliest
// wins, and when none is, y (1) is chosen.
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

namespace {

void fill(HWND dialog)
{
    for (int k = 0; k < 3; ++k)
        CheckRadio(dialog, axisButtons[k], RotationAxis == k);
}

INT_PTR accept(HWND dialog)
{
    RotationAxis = RotationAxisFromChecks(IsRadioChecked(dialog, IDC_AXIS_X), IsRadioChecked(dialog, IDC_AXIS_Y),
                                          IsRadioChecked(dialog, IDC_AXIS_Z));
    return 1;
}

DialogFrame axisFrame()
{
    DialogFrame frame;
    frame.fill = fill;
    frame.accept = accept;
    return frame;
}

const DialogFrame frame = axisFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_AXISDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowRotAxisDialog(HWND owner) { return RunDialog(owner, "IDD_ROT_AXIS", FNIDD_AXISDLGPROC) == 1 ? 1 : 0; }

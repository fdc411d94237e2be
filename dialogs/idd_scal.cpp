/*
 * Runs the Scaler dialog like the Rotator: a shared DialogFrame fills the pivot fields from
 * ScalerFactors and reads them back through ScalerFactorFromText.
 */
#include "dialogs/idd_scal.h"

#include <math.h>

#include "dialogs/opener.h"
#include "dialogs/pivotdlg.h"
#include "view/transform.h"

double ScalerFactorFromText(const char* text)
{
    // Example: "-2.5" gives 2.5 and "0" gives 1, so no factor read through this function is zero
    // or negative.
    const double factor = fabs(TextToDouble(text));
    return factor == 0.0 ? 1.0 : factor;
}

namespace {

DialogFrame scalerFrame()
{
    DialogFrame frame;
    frame.fill = [](HWND dialog) { FillPivotDialog(dialog, ScalerFactors); };
    frame.accept = [](HWND dialog) { return AcceptPivotDialog(dialog, ScalerFactors, ScalerFactorFromText); };
    return frame;
}

const DialogFrame frame = scalerFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_SCALERDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowScalerDialog(HWND owner) { return RunDialog(owner, "IDD_SCALER", FNIDD_SCALERDLGPROC) == 1 ? 1 : 0; }

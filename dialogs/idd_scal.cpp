#include "dialogs/idd_scal.h"

#include <math.h>

#include "dialogs/opener.h"
#include "dialogs/pivotdlg.h"
#include "view/transform.h"

double ScalerFactorFromText(const char* text)
{
    const double factor = fabs(TextToDouble(text));
    return factor == 0.0 ? 1.0 : factor;
}

INT_PTR CALLBACK FNIDD_SCALERDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    return PivotDialogProc(dialog, msg, wParam, ScalerFactors, ScalerFactorFromText);
}

int16_t ShowScalerDialog(HWND owner) { return RunDialog(owner, "IDD_SCALER", FNIDD_SCALERDLGPROC) == 1 ? 1 : 0; }

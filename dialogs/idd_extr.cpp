/*
 * Asks for an extrusion depth and keeps it in ExtrudeDepth. OK stores the typed number once it
 * passes DialogNumbersFit, Cancel resets it to 0, and the shared frame runs both.
 */
#include "dialogs/idd_extr.h"

#include "dialogs/opener.h"
#include "resources/ids.h"

double ExtrudeDepth;

namespace {

INT_PTR accept(HWND dialog)
{
    const int depth[] = {IDC_EXTRUDE_DEPTH};
    if (!DialogNumbersFit(dialog, depth))
        return DIALOG_STAYS_OPEN;
    ExtrudeDepth = ReadDialogDouble(dialog, IDC_EXTRUDE_DEPTH);
    return 1;
}

DialogFrame extrudeFrame()
{
    DialogFrame frame;
    frame.accept = accept;
    // The cancel hook zeroes the depth so that a cancelled dialog reads as no extrusion.
    frame.cancel = [](HWND) { ExtrudeDepth = 0.0; };
    return frame;
}

const DialogFrame frame = extrudeFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_EXTRUDEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowExtrudeDialog(HWND owner)
{
    return RunDialog(owner, "IDD_EXTRUDE", FNIDD_EXTRUDEDLGPROC) == 1 ? 1 : 0;
}

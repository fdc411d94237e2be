/*
 * Fills in the superquadric named by NewObjectIndex once the user confirms its parameters. fill
 * shows the same defaults at each opening. accept checks that every field can be read whole and
 * gathers the eight numbers into a SuperQValues. It refuses negative exponents with a message
 * while staying open, and only then looks up the object and writes it through StoreSuperQ.
 * SuperQValuesAccepted and StoreSuperQ touch no window, so the check and the storing also work
 * without the dialog.
 */
#include "dialogs/idd_supq.h"

#include <initializer_list>

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/camera.h"
#include "view/toolstate.h"

namespace {

// Defaults shown at each opening: both exponents 1, every scale 40 and every rotation 0 degrees.
constexpr double DEFAULT_EPS = 1.0;
constexpr double DEFAULT_SCALE = 40.0;

void fill(HWND dialog)
{
    WriteDialogDouble(dialog, IDC_SUPERQ_EPS0, "%1.3f", DEFAULT_EPS);
    WriteDialogDouble(dialog, IDC_SUPERQ_EPS1, "%1.3f", DEFAULT_EPS);
    for (int id : {IDC_SUPERQ_SCALE_X, IDC_SUPERQ_SCALE_Y, IDC_SUPERQ_SCALE_Z})
        WriteDialogDouble(dialog, id, "%1.3f", DEFAULT_SCALE);
    for (int id : {IDC_SUPERQ_ROT_X, IDC_SUPERQ_ROT_Y, IDC_SUPERQ_ROT_Z})
        WriteDialogDouble(dialog, id, "%1.3f", 0.0);
}

INT_PTR accept(HWND dialog)
{
    const int fields[] = {IDC_SUPERQ_EPS0,    IDC_SUPERQ_EPS1,  IDC_SUPERQ_SCALE_X, IDC_SUPERQ_SCALE_Y,
                          IDC_SUPERQ_SCALE_Z, IDC_SUPERQ_ROT_X, IDC_SUPERQ_ROT_Y,   IDC_SUPERQ_ROT_Z};
    if (!DialogNumbersFit(dialog, fields))
        return DIALOG_STAYS_OPEN;
    SuperQValues values;
    values.eps0 = ReadDialogDouble(dialog, IDC_SUPERQ_EPS0);
    values.eps1 = ReadDialogDouble(dialog, IDC_SUPERQ_EPS1);
    const int scales[3] = {IDC_SUPERQ_SCALE_X, IDC_SUPERQ_SCALE_Y, IDC_SUPERQ_SCALE_Z};
    const int rotations[3] = {IDC_SUPERQ_ROT_X, IDC_SUPERQ_ROT_Y, IDC_SUPERQ_ROT_Z};
    for (int k = 0; k < 3; ++k) {
        values.scale[k] = ReadDialogDouble(dialog, scales[k]);
        values.rotation[k] = ReadDialogDouble(dialog, rotations[k]);
    }
    // Example: eps0 0 with eps1 2 passes; eps0 -0.5 is refused, and at that point nothing has been
    // written.
    if (!SuperQValuesAccepted(values)) {
        AppMessageBox(dialog, "Negative EPS values not allowed!", "INFO", MB_OK | MB_ICONINFORMATION);
        return DIALOG_STAYS_OPEN;
    }
    // The object is looked up only after the checks. When LiveObject gives null, ShowObjectGone
    // tells the user and the dialog ends with 0, leaving CurrentSuperQuadric as it was.
    ObjectRec* object = LiveObject(NewObjectIndex, OBJ_SUPERQUADRIC);
    if (!object) {
        ShowObjectGone(dialog);
        return 0;
    }
    // CurrentSuperQuadric is left pointing at the object just filled.
    CurrentSuperQuadric = &object->superq;
    StoreSuperQ(CurrentSuperQuadric, values, NewPointIndex, CurrentAttribute);
    return 1;
}

DialogFrame superQFrame()
{
    DialogFrame frame;
    frame.fill = fill;
    frame.accept = accept;
    return frame;
}

const DialogFrame frame = superQFrame();

}  // namespace

bool SuperQValuesAccepted(const SuperQValues& values) { return !(values.eps0 < 0.0 || values.eps1 < 0.0); }

void StoreSuperQ(SuperQuadricRec* record, const SuperQValues& values, int32_t center, int16_t attribute)
{
    // Kind, center point and attribute are set here as well, so the record is complete whatever it
    // held before; scales are stored as typed, with no sign check.
    record->kind = OBJ_SUPERQUADRIC;
    record->center = center;
    record->attribute = attribute;
    record->eps0 = values.eps0;
    record->eps1 = values.eps1;
    record->scaleX = values.scale[0];
    record->scaleY = values.scale[1];
    record->scaleZ = values.scale[2];
    record->rotX = values.rotation[0] * DEGREES_TO_RADIANS;
    record->rotY = values.rotation[1] * DEGREES_TO_RADIANS;
    record->rotZ = values.rotation[2] * DEGREES_TO_RADIANS;
}

INT_PTR CALLBACK FNIDD_SUPERQDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowSuperQDialog(HWND owner) { return RunDialog(owner, "IDD_SUPERQ", FNIDD_SUPERQDLGPROC) == 1 ? 1 : 0; }

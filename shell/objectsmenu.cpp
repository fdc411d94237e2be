#include "shell/objectsmenu.h"

#include <stdlib.h>

#include "dialogs/idd_liss.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/title.h"
#include "shell/toolsmenu.h"
#include "view/addtools.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/projection.h"
#include "view/selection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"

namespace {

// Lines the outline lists' allocation boxes name.
constexpr int POLYGON_LIST_LINE = 2318;
constexpr int SPIN_LIST_LINE = 2498;
constexpr int EXTRUDE_LIST_LINE = 2522;

struct AddToolArming {
    unsigned id;
    uint8_t* flag;
    int16_t* step;        // reset to 0, or null
    bool resetsNewPoint;  // NewPointIndex := -1
    int listLine;         // an outline list is allocated (its box's line), or 0
    const char* prompt;   // or null
};

const AddToolArming armings[] = {
    {CMD_OBJECTS_POINT, &AddPointTool, nullptr, false, 0,
     "Press Left Mouse Button to Add or Right Button to Exit Command"},
    {CMD_OBJECTS_SPHERE, &AddSphereTool, &SphereStep, true, 0, "Select Center Point of Sphere"},
    {CMD_OBJECTS_POLYGON, &AddPolygonTool, nullptr, false, POLYGON_LIST_LINE,
     "Press Left Mouse Button to Add Points or Right Button to Exit Command"},
    {CMD_OBJECTS_ANNULUS, &AddAnnulusTool, &RingStep, true, 0, "Select Center Point of ANNULUS"},
    {CMD_OBJECTS_SUPER_QUADRIC, &AddSuperQuadricTool, nullptr, true, 0, "Select Center Point of SuperQ"},
    {CMD_OBJECTS_PARALLELOGRAM, &AddParallelogramTool, nullptr, true, 0, "Select Starting Point of Parallelogram"},
    {CMD_OBJECTS_WAVE_SOURCE, &AddWaveSourceTool, &WaveStep, true, 0, "Select Center Point of Wave"},
    {CMD_OBJECTS_LIGHT_SOURCE, &AddLampTool, &RingStep, true, 0, "Select Center Point of Light Source"},
    {CMD_OBJECTS_SPIN, &AddSpinTool, nullptr, false, SPIN_LIST_LINE, nullptr},
    {CMD_OBJECTS_EXTRUDE, &AddExtrudeTool, nullptr, false, EXTRUDE_LIST_LINE, nullptr},
};

}  // namespace

bool ArmAddTool(HWND hwnd, unsigned id)
{
    const AddToolArming* arming = nullptr;
    for (const AddToolArming& a : armings)
        if (a.id == id)
            arming = &a;
    if (!arming)
        return false;
    *arming->flag = 1;
    AddBusy = 1;
    if (arming->step)
        *arming->step = 0;
    if (arming->resetsNewPoint)
        NewPointIndex = -1;
    if (arming->listLine) {
        PointListCount = 0;
        FreePointList();
        PointList = static_cast<int32_t*>(AllocZeroed(OUTLINE_LIST_SIZE * sizeof(int32_t)));
        if (!PointList) {
            *arming->flag = 0;
            AddBusy = 0;
            ShowAllocError("wmcommnd", arming->listLine);
            return true;
        }
        PointListCapacity = OUTLINE_LIST_SIZE;
    }
    // The parallelogram exists from the arming on; when it cannot be made
    // the title and the prompt stay as they were.
    if (id == CMD_OBJECTS_PARALLELOGRAM) {
        if (!StartParallelogram(hwnd)) {
            *arming->flag = 0;
            AddBusy = 0;
            return true;
        }
        // Its corners are made active, and a running Mover or Twist would
        // carry them off with the selection; a refused arming leaves it be.
        EndActiveTransform(hwnd);
    }
    UpdateTitle(hwnd);
    if (arming->prompt)
        ShowPrompt(hwnd, arming->prompt);
    return true;
}

void LissajousCommand(HWND hwnd)
{
    // A running Mover or Twist ends only once the dialog's OK is about to
    // make records (GenerateLissajous).
    if (ShowLissaDialog(hwnd))
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void ArmDuplicate(HWND hwnd)
{
    // A running drag has made its point active for the drag only.
    CancelPointDrag(&MainDrawContext, hwnd);
    bool anyActive = false;
    for (int32_t i = 0; PointTable && i <= LastPoint && !anyActive; ++i)
        anyActive = PointTable[i] && PointTable[i]->active;
    if (!anyActive) {
        AppMessageBox(hwnd, "You must select at least one POINT.", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (DuplicateActive(hwnd) != 0)
        return;
    StartMover(hwnd, false);
}

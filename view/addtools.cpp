#include "view/addtools.h"

#include <stdlib.h>

#include "view/mousetool.h"
#include "view/painter.h"

namespace {

void refreshTitle(HWND hwnd)
{
    if (ToolTitleRefresh)
        ToolTitleRefresh(hwnd);
}

// The tools that the right button ends.
uint8_t* const rightEndedTools[] = {&AddPointTool, &AddSphereTool, &AddLampTool, &AddPolygonTool,
                                    &AddSuperQuadricTool, &AddWaveSourceTool, &AddSpinTool, &AddExtrudeTool};

}  // namespace

bool AddToolTracksCircle()
{
    return (AddSphereTool && SphereStep != 0) || (AddAnnulusTool && (RingStep == 1 || RingStep == 2)) ||
           (AddLampTool && (RingStep == 1 || RingStep == 2)) || (AddWaveSourceTool && (WaveStep == 1 || WaveStep == 2));
}

// The rubber circles come with the tools that make primitives.
void TrackRubberCircle(HDC, int16_t, int16_t) {}

bool OutlineToolArmed() { return AddPolygonTool || AddParallelogramTool || AddSpinTool || AddExtrudeTool; }

// The outline feedback comes with the outline tools.
void OutlineToolMouseMove(DrawContext*, HWND, int16_t, int16_t) {}

bool AddToolArmed()
{
    return AddPointTool || AddSphereTool || AddLampTool || AddPolygonTool || AddAnnulusTool || AddSuperQuadricTool ||
           AddWaveSourceTool || AddParallelogramTool || AddSpinTool || AddExtrudeTool;
}

// The click steps come with the tools that make primitives and outlines.
void AddToolLeftClick(DrawContext*, HWND, int16_t, int16_t) {}

void AddToolRightClick(DrawContext*, HWND hwnd)
{
    bool ended = false;
    for (uint8_t* flag : rightEndedTools) {
        if (*flag) {
            *flag = 0;
            ended = true;
        }
    }
    if (!ended)
        return;
    AddBusy = 0;
    FreePointList();
    PointListCount = 0;
    refreshTitle(hwnd);
}

void CancelAddTool(DrawContext* ctx, HWND hwnd)
{
    if (!AddToolArmed())
        return;
    AddToolRightClick(ctx, hwnd);
    AddAnnulusTool = AddParallelogramTool = 0;
    AddBusy = 0;
    FreePointList();
    PointListCount = 0;
    refreshTitle(hwnd);
}

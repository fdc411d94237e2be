#include "view/cameraplace.h"

#include "scene/util.h"
#include "view/palette.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

namespace {

void endViewerPlacement(DrawContext* ctx, HWND hwnd)
{
    if (ObjectTable)
        InBothDCs(ctx, [](HDC hdc) { DrawObject(hdc, ObjectTable[CAMERA_MARKER], VIEWERCOLOR); });
    SetViewerTool = 0;
    CommandBusy = 0;
    RefreshToolTitle(hwnd);
}

void endTargetPlacement(DrawContext* ctx, HWND hwnd)
{
    if (const PointRec* target = PointInRange(PT_TARGET, PT_CURSOR))
        InBothDCs(ctx, [&](HDC hdc) { DrawPointMarker(hdc, target, TARGETCOLOR); });
    SetTargetTool = 0;
    CommandBusy = 0;
    RefreshToolTitle(hwnd);
}

}  // namespace

void EndCameraPlacement(DrawContext* ctx, HWND hwnd)
{
    if (SetViewerTool)
        endViewerPlacement(ctx, hwnd);
    if (SetTargetTool)
        endTargetPlacement(ctx, hwnd);
}

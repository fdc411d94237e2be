/*
 * Arms the camera and target placement tools and runs the Set Global dialog. ArmCameraPlacement
 * refuses in three checked steps, then copies the point being moved into CursorCopy, raises its
 * tool flag and CommandBusy, and draws the starting rubber line into both DCs with XOR. The mouse
 * position the line was drawn to is kept in LastMouseX and LastMouseY.
 */
#include "shell/envmenu.h"

#include <initializer_list>

#include "dialogs/idd_glob.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "scene/util.h"
#include "shell/mousepos.h"
#include "shell/title.h"
#include "view/camera.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

namespace {

// Draws one segment through the window-coordinate polyline call.
void line(HDC hdc, double x0, double y0, double x1, double y1)
{
    const WindowPos ends[2] = {{x0, y0}, {x1, y1}};
    DrawWindowPolyline(hdc, ends, 2);
}

}  // namespace

void ArmCameraPlacement(HWND hwnd, bool target)
{
    if (CameraSpace) {
        AppMessageBox(hwnd, target ? "You can't set target while in Camera view" : "You can't set camera while in Camera view",
                      "Info", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (IconsHidden) {
        AppMessageBox(hwnd, "You Must first unhide icons", "Info", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return;
    }
    if (CommandBusy) {
        AppMessageBox(hwnd, "You Must first Complete command before another can be selected", "Info",
                      MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        UpdateTitle(hwnd);
        return;
    }
    // With no point table there is no camera, so the command returns silently, after the refusals.
    if (!PointTable)
        return;
    CancelPointDrag(&MainDrawContext, hwnd);
    // Camera and target are fixed slots of the point table, and moved is whichever of the two this
    // command places.
    const PointRec& camera = *PointTable[PT_CAMERA];
    const PointRec& targetPoint = *PointTable[PT_TARGET];
    const PointRec& moved = target ? targetPoint : camera;
    CursorCopy[0] = moved.x;
    CursorCopy[1] = moved.y;
    CursorCopy[2] = moved.z;
    if (target)
        SetTargetTool = 1;
    else
        SetViewerTool = 1;
    CommandBusy = 1;

    const POINT at = ClientMouse(hwnd);
    const int16_t mx = ClampToShort(at.x), my = ClampToShort(at.y);
    // Both DCs are drawn so the memory copy matches the screen; a missing one is skipped.
    for (HDC hdc : {MainDrawContext.windowDC, MainDrawContext.memoryDC}) {
        if (!hdc)
            continue;
        // With XOR, redrawing the camera-target line removes it if it was XOR-drawn, and the line
        // from the fixed end to the mouse can be erased later by drawing it again.
        SetROP2(hdc, R2_XORPEN);
        SelectColorPen(hdc, ORIGINCOLOR);
        line(hdc, camera.screenX, camera.screenY, targetPoint.screenX, targetPoint.screenY);
        if (target)
            line(hdc, camera.screenX, camera.screenY, mx, my);
        else
            line(hdc, mx, my, targetPoint.screenX, targetPoint.screenY);
        // Normal drawing is restored before the icon, so the icon is painted over rather than
        // XOR-ed.
        SetROP2(hdc, R2_COPYPEN);
        DrawPointIcon(hdc, target ? "TARGET" : "CAMERA", moved);
    }
    LastMouseX = mx;
    LastMouseY = my;
    UpdateTitle(hwnd);
}

void SetGlobalCommand(HWND hwnd)
{
    // In the camera view the dialog rebuilds the view from the
    // camera it sets, so the positions a drag or the Mover started
    // from would no longer be where they were.
    if (CameraSpace)
        EndToolsHoldingPositions(hwnd);
    // The dialog repaints by itself when the camera moved; the view
    // may have left the camera for good.
    if (ShowGlobalDialog(hwnd))
        UpdateTitle(hwnd);
}

/*
 * Menu commands that arm the main window's mouse tools. Each one sets its tool's flag in the
 * shared tool state, usually together with CommandBusy. It draws the tool's first feedback through
 * MainDrawContext and calls UpdateTitle so the title names the armed tool. Most begin with
 * CancelPointDrag, so a running drag cannot leave its point active for the new tool. Rubber-band
 * feedback is drawn with the XOR pen, so drawing the same shape again takes it off.
 */
#include "shell/toolcmds.h"

#include <math.h>
#include <stdlib.h>

#include <initializer_list>

#include "platform/seams.h"
#include "platform/services.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "view/camera.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/selection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/transform.h"
#include "view/wireframe.h"

namespace {

// The line in wmcommnd the Pointmerge list's allocation box names.
constexpr int POINT_LIST_ALLOC_LINE = 1426;

// The mouse position in hwnd's client coordinates; when GetCursorPos fails, the zero point is
// still converted, which gives the client position of the screen's top-left corner.
POINT clientMouse(HWND hwnd)
{
    POINT at = {0, 0};
    GetCursorPos(&at);
    ScreenToClient(hwnd, &at);
    return at;
}

// Saturates into the int16_t range of the box and mouse fields: 40000 gives 32767, -40000 gives
// -32768, and values inside pass unchanged.
int16_t clampToShort(long v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

void line(HDC hdc, double x0, double y0, double x1, double y1)
{
    // One segment, drawn as a two-point polyline in window coordinates.
    const WindowPos ends[2] = {{x0, y0}, {x1, y1}};
    DrawWindowPolyline(hdc, ends, 2);
}

}  // namespace

void ArmPointMerge(HWND hwnd)
{
    // The tool and AddBusy are raised before the allocation and lowered again if it fails, so a
    // failed arm leaves neither flag set.
    PointMergeTool = 1;
    AddBusy = 1;
    PointListCount = 0;
    CurrentPoint = -1;
    // The previous list is freed before the zeroed one replaces it.
    FreePointList();
    PointList = static_cast<int32_t*>(calloc(POINT_MERGE_LIST_SIZE, sizeof(int32_t)));
    if (!PointList) {
        PointMergeTool = 0;
        AddBusy = 0;
        ShowAllocError("wmcommnd", POINT_LIST_ALLOC_LINE);
        return;
    }
    PointListCapacity = POINT_MERGE_LIST_SIZE;
    UpdateTitle(hwnd);
    ShowPrompt(hwnd, "Select Point to merge");
}

namespace {

// Arms the Mover on the active points; `erase` first takes their highlight
// off the picture (a fresh duplicate has none).
void startMover(HWND hwnd, bool erase)
{
    // The drag ends first, putting its point back, before BeginMove reads which points are active.
    CancelPointDrag(&MainDrawContext, hwnd);
    HDC hdc = MainDrawContext.windowDC;
    // BeginMove gets the window DC even when it is null; a false result is shown as no selected
    // point and arms nothing.
    if (!BeginMove(hdc)) {
        AppMessageBox(hwnd, "You must select at least one POINT.", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // CursorCopy keeps the cursor's position at the start of the move.
    CursorCopy[0] = CursorPoint->x;
    CursorCopy[1] = CursorPoint->y;
    CursorCopy[2] = CursorPoint->z;
    ComputeSelectionBox();
    if (hdc) {
        if (erase) {
            SetROP2(hdc, R2_COPYPEN);
            DrawMarkedObjects(hdc, BACKGROUNDCOLOR);
            DrawActivePoints(hdc, BACKGROUNDCOLOR);
        }
        // XOR lets the next draw of the box at the same place take it off again.
        SetROP2(hdc, R2_XORPEN);
        DrawSelectionBox(hdc);
    }
    MoverTool = 1;
    CommandBusy = 1;
    UpdateTitle(hwnd);
}

}  // namespace

void ArmMover(HWND hwnd) { startMover(hwnd, true); }

void ArmDuplicate(HWND hwnd)
{
    // A running drag has made its point active for the drag only.
    CancelPointDrag(&MainDrawContext, hwnd);
    bool anyActive = false;
    // The scan stops at the first active point; a null PointTable or a LastPoint below zero leaves
    // anyActive false.
    for (int32_t i = 0; PointTable && i <= LastPoint && !anyActive; ++i)
        anyActive = PointTable[i] && PointTable[i]->active;
    if (!anyActive) {
        AppMessageBox(hwnd, "You must select at least one POINT.", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A nonzero result from DuplicateActive leaves the Mover unarmed; otherwise startMover arms it
    // without the erase pass.
    if (DuplicateActive(hwnd) != 0)
        return;
    startMover(hwnd, false);
}

void ArmPreview(HWND hwnd)
{
    // EndArmedTool is called only when the camera view is not already on.
    if (!CameraSpace)
        EndArmedTool(hwnd);
    EnterCameraView();
    // A camera view that could not be entered leaves no preview to end.
    if (!CameraSpace)
        return;
    PreviewMode = 1;
    UpdateTitle(hwnd);
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void ArmPickBox(HWND hwnd, bool activate)
{
    CancelPointDrag(&MainDrawContext, hwnd);
    if (activate) {
        ActivateSense = 1;
        ActivateTool = 1;
    } else {
        DeactivateTool = 1;
        ActivateSense = 0;
    }
    CommandBusy = 1;
    const double size = ActivatorSize;
    // NaN, infinities and sizes outside (-32000, 32000) give 0; others truncate toward zero.
    // Example: 12.7 gives 12, and with the mouse at (100, 50) the corners become (88, 62) and
    // (112, 38).
    ActivatorHalf = isfinite(size) && size > -32000.0 && size < 32000.0 ? static_cast<int16_t>(size) : 0;
    const POINT at = clientMouse(hwnd);
    BoxCorners[0].x = clampToShort(at.x - ActivatorHalf);
    BoxCorners[0].y = clampToShort(at.y + ActivatorHalf);
    BoxCorners[1].x = clampToShort(at.x + ActivatorHalf);
    BoxCorners[1].y = clampToShort(at.y - ActivatorHalf);
    if (HDC hdc = MainDrawContext.windowDC) {
        // The pen colour tells activate from deactivate; the XOR draw lets the next move erase the
        // box by drawing it again.
        SelectColorPen(hdc, ActivateSense ? ACTIVATORCOLOR : DEACTIVATORCOLOR);
        DrawActivatorBox(hdc, R2_XORPEN);
    }
    UpdateTitle(hwnd);
}

void ArmPositionCursor(HWND hwnd)
{
    CancelPointDrag(&MainDrawContext, hwnd);
    SetCursorTool = 1;
    CommandBusy = 1;
    // The cross is painted out on both the window and the memory picture, so a repaint from memory
    // does not bring it back.
    if (MainDrawContext.windowDC)
        DrawCursorCross(MainDrawContext.windowDC, BACKGROUNDCOLOR);
    if (MainDrawContext.memoryDC)
        DrawCursorCross(MainDrawContext.memoryDC, BACKGROUNDCOLOR);
    UpdateTitle(hwnd);
}

void ArmCameraPlacement(HWND hwnd, bool target)
{
    // The refusals are checked in this order, so in the camera view that box is shown even when
    // the icons are hidden or a command is busy.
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
    // Without a point table nothing is armed and no box is shown.
    if (!PointTable)
        return;
    CancelPointDrag(&MainDrawContext, hwnd);
    const PointRec& camera = *PointTable[PT_CAMERA];
    const PointRec& targetPoint = *PointTable[PT_TARGET];
    // moved is the icon the tool drags; its position is kept in CursorCopy.
    const PointRec& moved = target ? targetPoint : camera;
    CursorCopy[0] = moved.x;
    CursorCopy[1] = moved.y;
    CursorCopy[2] = moved.z;
    if (target)
        SetTargetTool = 1;
    else
        SetViewerTool = 1;
    CommandBusy = 1;

    const POINT at = clientMouse(hwnd);
    const int16_t mx = clampToShort(at.x), my = clampToShort(at.y);
    // The same feedback goes to both pictures so they stay equal; a null DC is skipped.
    for (HDC hdc : {MainDrawContext.windowDC, MainDrawContext.memoryDC}) {
        if (!hdc)
            continue;
        SetROP2(hdc, R2_XORPEN);
        SelectColorPen(hdc, ORIGINCOLOR);
        // With the XOR pen, drawing the camera-target line again removes a copy drawn there the
        // same way; the rubber line then runs from the fixed end to the mouse, and the icon is
        // redrawn with the copy pen.
        line(hdc, camera.screenX, camera.screenY, targetPoint.screenX, targetPoint.screenY);
        if (target)
            line(hdc, camera.screenX, camera.screenY, mx, my);
        else
            line(hdc, mx, my, targetPoint.screenX, targetPoint.screenY);
        SetROP2(hdc, R2_COPYPEN);
        DrawPointIcon(hdc, target ? "TARGET" : "CAMERA", moved);
    }
    // The mouse end of the rubber line just drawn.
    LastMouseX = mx;
    LastMouseY = my;
    UpdateTitle(hwnd);
}

void ArmZoomWindow(HWND hwnd)
{
    CancelPointDrag(&MainDrawContext, hwnd);
    ZoomTool = 1;
    const POINT at = clientMouse(hwnd);
    ZoomMouseX = clampToShort(at.x);
    // The new box starts at zero clicks; DrawZoomBox sizes it from the mouse x and writes its half
    // size into ZoomHalf, and ZoomBoxX records where it was drawn.
    ZoomClicks = 0;
    if (MainDrawContext.windowDC)
        DrawZoomBox(MainDrawContext.windowDC, ZoomMouseX, &ZoomHalf);
    ZoomBoxX = ZoomMouseX;
    UpdateTitle(hwnd);
}

/*
 * Commands of the Tools menu. Pointmerge, Mover, Twist, the pick boxes and Position Cursor arm a
 * mouse tool: they set its flag and a busy flag, draw first feedback through MainDrawContext and
 * update the title. Rotator and Scaler run their dialog and transform the active points at once.
 * Select All and Select by Attribute change active flags and post PM_REDRAW. The window DC shows
 * the picture and the memory DC holds a copy of it; ArmTwist copies one onto the other to keep or
 * drop its highlight.
 */
#include "shell/toolsmenu.h"

#include <math.h>
#include <stdlib.h>

#include <initializer_list>

#include "dialogs/idd_axis.h"
#include "dialogs/idd_rotr.h"
#include "dialogs/idd_scal.h"
#include "dialogs/idd_sela.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "scene/util.h"
#include "shell/mousepos.h"
#include "shell/title.h"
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

// The box text for a refusal while the Mover is armed.
const char* const BUSY_TEXT = "You Must first Complete command before another can be selected";

void copyClient(HDC to, HDC from, int width, int height)
{
    // Copies the whole client area at the origin; nothing happens when either DC is null.
    if (to && from)
        BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
}

}  // namespace

void ArmPointMerge(HWND hwnd)
{
    // The flags are raised before the allocation and lowered when it fails, so a failed arm leaves
    // no tool armed.
    PointMergeTool = 1;
    AddBusy = 1;
    PointListCount = 0;
    CurrentPoint = -1;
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

void StartMover(HWND hwnd, bool erase)
{
    CancelPointDrag(&MainDrawContext, hwnd);
    HDC hdc = MainDrawContext.windowDC;
    // A false BeginMove result is shown as no selected point and leaves MoverTool and CommandBusy
    // unset.
    if (!BeginMove(hdc)) {
        AppMessageBox(hwnd, "You must select at least one POINT.", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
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
        SetROP2(hdc, R2_XORPEN);
        DrawSelectionBox(hdc);
    }
    MoverTool = 1;
    CommandBusy = 1;
    UpdateTitle(hwnd);
}

void ArmMover(HWND hwnd) { StartMover(hwnd, true); }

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
    // Non-finite or out-of-range sizes give 0; others truncate toward zero, so 7.9 gives 7, and a
    // mouse at (20, 30) gives corners (13, 37) and (27, 23).
    ActivatorHalf = isfinite(size) && size > -32000.0 && size < 32000.0 ? static_cast<int16_t>(size) : 0;
    const POINT at = ClientMouse(hwnd);
    BoxCorners[0].x = ClampToShort(at.x - ActivatorHalf);
    BoxCorners[0].y = ClampToShort(at.y + ActivatorHalf);
    BoxCorners[1].x = ClampToShort(at.x + ActivatorHalf);
    BoxCorners[1].y = ClampToShort(at.y - ActivatorHalf);
    if (HDC hdc = MainDrawContext.windowDC) {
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
    // Both pictures are painted, so a copy from the memory DC cannot restore the cross.
    if (MainDrawContext.windowDC)
        DrawCursorCross(MainDrawContext.windowDC, BACKGROUNDCOLOR);
    if (MainDrawContext.memoryDC)
        DrawCursorCross(MainDrawContext.memoryDC, BACKGROUNDCOLOR);
    UpdateTitle(hwnd);
}

void TransformActiveCommand(HWND hwnd, bool rotate)
{
    // A zero dialog result cancels, and nothing moves.
    if ((rotate ? ShowRotatorDialog(hwnd) : ShowScalerDialog(hwnd)) == 0)
        return;
    // The points move, and from the camera view through scene space.
    EndArmedTool(hwnd);
    InSceneSpace([rotate] {
        if (rotate)
            RotateActive();
        else
            ScaleActive();
    });
    // The repaint is posted, so it runs after this command returns.
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void ArmTwist(HWND hwnd)
{
    // A running drag has made its point active for the drag only: it ends
    // first, the point back where it was, so Twist turns the selection.
    CancelPointDrag(&MainDrawContext, hwnd);
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    // The objects of the active points are drawn in the selection colours on the window only; the
    // memory DC keeps the picture without the highlight.
    MarkObjectsOfActivePoints();
    if (MainDrawContext.windowDC)
        RedrawSelection(MainDrawContext.windowDC, SELECTEDOBJECTCOLOR, SELECTEDPOINTCOLOR);
    AboutCursor = 1;
    // On Cancel, the marking call is repeated and the memory picture is copied back over the
    // window, which takes the highlight off.
    if (ShowRotAxisDialog(hwnd) == 0) {
        MarkObjectsOfActivePoints();
        copyClient(MainDrawContext.windowDC, MainDrawContext.memoryDC, width, height);
        return;
    }
    // On OK, the highlighted window also becomes the memory picture, so repaints from memory keep
    // the highlight.
    copyClient(MainDrawContext.memoryDC, MainDrawContext.windowDC, width, height);
    // The system cursor goes to the client centre, and LastMouseX/Y are set to the same point, so
    // the first mouse move is measured from there.
    POINT centre = {ClientWidth / 2, ClientHeight / 2};
    ClientToScreen(hwnd, &centre);
    SetCursorPos(centre.x, centre.y);
    LastMouseX = static_cast<int16_t>(ClientWidth / 2);
    LastMouseY = static_cast<int16_t>(ClientHeight / 2);
    TwistTool = 1;
    CommandBusy = 1;
    UpdateTitle(hwnd);
}

void SelectAllCommand(HWND hwnd, bool select)
{
    const uint8_t flag = select ? 1 : 0;
    // Point Mode works on points, otherwise on objects; null entries are skipped, and a null table
    // changes nothing.
    if (PointMode) {
        for (int32_t i = 0; PointTable && i <= LastPoint; ++i)
            if (PointTable[i])
                PointTable[i]->active = flag;
    } else {
        for (int32_t i = 0; ObjectTable && i <= LastObject; ++i)
            if (ObjectTable[i])
                ObjectTable[i]->header.active = flag;
    }
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void CenterCursorCommand(HWND hwnd)
{
    // Refused only while the Mover is armed; other armed tools do not block it.
    if (MoverTool) {
        AppMessageBox(hwnd, BUSY_TEXT, "Info", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return;
    }
    CenterCursor(hwnd, MainDrawContext.windowDC, MainDrawContext.memoryDC);
}

void SelectByAttributeCommand(HWND hwnd)
{
    // A zero dialog result posts no repaint.
    if (ShowSelectByAttributeDialog(hwnd))
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

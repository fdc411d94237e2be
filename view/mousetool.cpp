/*
 * Sends the main window's mouse messages to whichever tool flag is set. Each handler tests the
 * flags in a fixed order, so only the first armed tool acts on a message. Mouse-move steps draw
 * rubber shapes with XOR, so drawing a shape a second time erases it. Left-button steps place,
 * pick, activate or zoom. The right button and the exported End functions reach the tools' ends
 * through endTools. The steps share global state from the tool-state header: MouseScenePos,
 * MoveLastPos, PointList, CurrentPoint, SavedPoint, the per-tool flags, CommandBusy and AddBusy.
 */
#include "view/mousetool.h"

#include <math.h>
#include <windowsx.h>

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "scene/objectmo.h"
#include "scene/util.h"
#include "view/addtools.h"
#include "view/camera.h"
#include "view/cameraplace.h"
#include "view/coordwnd.h"
#include "view/erasure.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/pointpick.h"
#include "view/projection.h"
#include "view/selection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/transform.h"
#include "view/wireframe.h"

namespace {
// Where the dragged point was when its drag began: the drag's own, so the
// Mover's start (MoveStartPos) cannot take its place.
double DragStartPos[3];
}  // namespace

namespace {

// These bound ViewScale after a two-click zoom. A result above the first or below the second, or
// one that is not finite, is clamped and reported in a message box.
constexpr double MAX_VIEW_SCALE = 200.0;
constexpr double MIN_VIEW_SCALE = 0.05;

// The table walks in activatorStep and dragStep dereference all three, so both steps return early
// unless every one is set.
bool sceneReady() { return PointTable && ObjectTable && CursorPoint; }

bool finite3(const double v[3]) { return isfinite(v[0]) && isfinite(v[1]) && isfinite(v[2]); }

// Clears the active mark of every object slot up to LastObject and skips empty slots. Point marks
// are left as they are.
void clearObjectMarks()
{
    if (!ObjectTable)
        return;
    for (int32_t i = 0; i <= LastObject; ++i)
        if (ObjectTable[i])
            ObjectTable[i]->header.active = 0;
}

// MouseScenePos := window pixel (x, y) on the plane of `depth`.
void unprojectAt(int16_t x, int16_t y, double depth)
{
    MouseScenePos[MOUSE_DEPTH] = depth;
    UnprojectMouse(x, y, &MouseScenePos[MOUSE_HORIZONTAL], &MouseScenePos[MOUSE_VERTICAL],
                   &MouseScenePos[MOUSE_DEPTH]);
}

// Moves a point's two view-plane coordinates to MouseScenePos; its depth
// stays. A position that is not a number leaves the point where it was.
void placeInViewPlane(PointRec* p)
{
    const double h = MouseScenePos[MOUSE_HORIZONTAL];
    const double v = MouseScenePos[MOUSE_VERTICAL];
    if (!isfinite(h) || !isfinite(v))
        return;
    PointAxis(*p, HorizontalAxis) = h;
    PointAxis(*p, VerticalAxis) = v;
}

// Writes all three coordinates or none. A single non-finite component leaves the point unchanged,
// so a bad typed or stored position cannot half-move it.
void setPosition(PointRec* p, const double v[3])
{
    if (!finite3(v))
        return;
    p->x = v[0];
    p->y = v[1];
    p->z = v[2];
}

void line(HDC hdc, double x0, double y0, double x1, double y1)
{
    const WindowPos ends[2] = {{x0, y0}, {x1, y1}};
    DrawWindowPolyline(hdc, ends, 2);
}

// Activation draws in ACTIVATORCOLOR and deactivation in DEACTIVATORCOLOR. The value
// SelectColorPen returns is passed back, and the callers here discard it.
HGDIOBJ selectActivatorPen(HDC hdc) { return SelectColorPen(hdc, ActivateSense ? ACTIVATORCOLOR : DEACTIVATORCOLOR); }

// Corner 0 is left of the mouse with the larger y, and corner 1 is right of it with the smaller y,
// each ActivatorHalf pixels away. For example, mouse (100, 50) with half 8 gives (92, 58) and
// (108, 42).
void placeActivatorBox(int16_t x, int16_t y)
{
    BoxCorners[0].x = static_cast<int16_t>(x - ActivatorHalf);
    BoxCorners[0].y = static_cast<int16_t>(y + ActivatorHalf);
    BoxCorners[1].x = static_cast<int16_t>(x + ActivatorHalf);
    BoxCorners[1].y = static_cast<int16_t>(y - ActivatorHalf);
}

// ActivatorSize is truncated toward zero, so 7.9 gives 7 and -7.9 gives -7. A non-finite size, or
// one beyond WINDOW_COORD_LIMIT, gives 0.
int16_t activatorHalf()
{
    const double size = ActivatorSize;
    if (!isfinite(size) || fabs(size) > WINDOW_COORD_LIMIT)
        return 0;
    return static_cast<int16_t>(trunc(size));
}

// ---- mouse move -----------------------------------------------------------

// The selection box (Mover) or the dragged point's objects follow the mouse.
void moveStep(DrawContext* ctx, int16_t x, int16_t y, const double keptScenePos[3], bool mover)
{
    PointRec* handle = mover ? CursorPoint : PointInRange(DragPoint, PT_CURSOR);
    // A point drag whose DragPoint is negative does nothing, even if an index lookup found a
    // record.
    if (!handle || (!mover && DragPoint < 0))
        return;
    // Restores MouseScenePos to its value before OnMouseMove unprojected at the cursor's depth.
    // The unprojection below therefore uses the depth held since the drag began (dragStep sets it
    // to the point's own depth) rather than the cursor's.
    for (int a = 0; a < 3; ++a)
        MouseScenePos[a] = keptScenePos[a];

    HDC hdc = ctx->windowDC;
    if (hdc) {
        // This XOR draw erases what the previous step drew. The matching draw after the move shows
        // the box or the objects at their new place.
        SetROP2(hdc, R2_XORPEN);
        if (mover)
            DrawSelectionBox(hdc);
        else
            DrawMarkedObjects(hdc, SELECTEDOBJECTCOLOR);
    }

    // The handle's depth stays; only its two view-plane coordinates follow the mouse. Its screen
    // position is then recomputed before anything is drawn.
    unprojectAt(x, y, MouseScenePos[MOUSE_DEPTH]);
    placeInViewPlane(handle);
    ProjectPoint(handle);

    // For the Mover, the change since the last position moves every active point. For example, the
    // handle going from x 10 to 12 gives MoveDelta x 2. A point drag moves only the dragged point,
    // and the second draw shows its marked objects reshaped.
    if (mover) {
        MoveDelta[0] = handle->x - MoveLastPos[0];
        MoveDelta[1] = handle->y - MoveLastPos[1];
        MoveDelta[2] = handle->z - MoveLastPos[2];
        TranslateActivePoints(MoveDelta);
    }
    // MoveLastPos follows the handle in both modes, so the next delta is measured from here, and
    // moverEndStep sets the cursor to it.
    MoveLastPos[0] = handle->x;
    MoveLastPos[1] = handle->y;
    MoveLastPos[2] = handle->z;

    if (hdc) {
        SetROP2(hdc, R2_XORPEN);
        if (mover)
            DrawSelectionBox(hdc);
        else
            DrawMarkedObjects(hdc, SELECTEDOBJECTCOLOR);
        SetROP2(hdc, R2_COPYPEN);
    }
}

// Each move turns the selection by one degree per pixel moved sideways since
// the move before; the backing store keeps the picture from the arming.
void twistStep(DrawContext* ctx, int16_t x)
{
    // Copying the backing store over the window wipes the selection turned in the previous step.
    // Without both contexts the earlier drawing stays on screen.
    if (ctx->windowDC && ctx->memoryDC)
        BitBlt(ctx->windowDC, 0, 0, ClientWidth, ClientHeight, ctx->memoryDC, 0, 0, SRCCOPY);
    // The angles are reset each step, so only the change since the last move is applied. For
    // example, x 130 after 120 turns by 10 about RotationAxis. An axis outside 0..2 turns nothing.
    const int d = x - LastMouseX;
    RotatorAngles[0] = RotatorAngles[1] = RotatorAngles[2] = 0.0;
    if (RotationAxis >= 0 && RotationAxis <= 2)
        RotatorAngles[RotationAxis] = d;
    AboutCursor = 1;
    RotateActive();
    if (ctx->windowDC)
        RedrawSelection(ctx->windowDC, DESELECTEDOBJECTCOLOR, SELECTEDPOINTCOLOR);
}

void activatorMoveStep(DrawContext* ctx, int16_t x, int16_t y)
{
    HDC hdc = ctx->windowDC;
    // The half size is reread on every move, so a changed ActivatorSize takes effect at once.
    // Without a window context, only the box's position is kept.
    ActivatorHalf = activatorHalf();
    if (!hdc) {
        placeActivatorBox(x, y);
        return;
    }
    selectActivatorPen(hdc);
    // The pen is selected before both XOR draws so they use the same colour. The first draw
    // removes the box at its old corners and the second draws it at the new ones.
    DrawActivatorBox(hdc, R2_XORPEN);
    placeActivatorBox(x, y);
    DrawActivatorBox(hdc, R2_XORPEN);
}

// Camera Position: the rubber line runs from the mouse to the target;
// Camera Target: from the camera to the mouse.
void cameraRubberStep(DrawContext* ctx, int16_t x, int16_t y, bool target)
{
    // The fixed end is the camera for the Target tool and the target for the Position tool. Each
    // step XORs out the line to the last mouse position and XORs in the line to the current one,
    // in both contexts.
    const PointRec* fixed = PointInRange(target ? PT_CAMERA : PT_TARGET, PT_CURSOR);
    if (!fixed)
        return;
    const double fx = fixed->screenX, fy = fixed->screenY;
    InBothDCs(ctx, [&](HDC hdc) {
        SetROP2(hdc, R2_XORPEN);
        SelectColorPen(hdc, ORIGINCOLOR);
        line(hdc, LastMouseX, LastMouseY, fx, fy);
        line(hdc, x, y, fx, fy);
        SetROP2(hdc, R2_COPYPEN);
    });
}

// ---- left button ----------------------------------------------------------

void zoomStep(DrawContext* ctx, HWND hwnd, int16_t x)
{
    // The distance is positive when the click is left of the centre column. A ZoomClicks value
    // outside 0..1 makes the click be ignored, so ZoomDist is never indexed past its two slots.
    const int distance = CenterX - x;
    // A click on the centre column spans nothing: there is no ratio to take.
    if (distance == 0 || ZoomClicks < 0 || ZoomClicks > 1)
        return;
    ZoomDist[ZoomClicks] = static_cast<int16_t>(distance);
    ++ZoomClicks;
    if (ctx->windowDC)
        DrawZoomBox(ctx->windowDC, x, &ZoomHalf);
    // The first click only records its distance and draws its box.
    if (ZoomClicks <= 1)
        return;

    ZoomClicks = 0;
    // The new scale is the ratio of the first click's distance to the second's. For example,
    // ViewScale 1 with distances 100 then 50 gives 2. Clicks on opposite sides of the centre give
    // a negative ratio, which falls below MIN_VIEW_SCALE and is clamped there.
    ViewScale = ViewScale * ZoomDist[0] / ZoomDist[1];
    if (ViewScale > MAX_VIEW_SCALE) {
        ViewScale = MAX_VIEW_SCALE;
        AppMessageBox(hwnd, "Maximum Zoom Out Reached!", "INFO", MB_OK | MB_ICONINFORMATION);
    }
    if (ViewScale < MIN_VIEW_SCALE || !isfinite(ViewScale)) {
        ViewScale = MIN_VIEW_SCALE;
        AppMessageBox(hwnd, "Maximum Zoom In Reached!", "INFO", MB_OK | MB_ICONINFORMATION);
    }
    // Zoom disarms after the second click, and the full redraw shows the new scale.
    ZoomTool = 0;
    SendMessageA(hwnd, PM_REDRAW, 0, 0);
    RefreshToolTitle(hwnd);
}

void activatorStep(DrawContext* ctx, int16_t x, int16_t y)
{
    if (!sceneReady())
        return;
    const double size = ActivatorSize;
    const int16_t markColour = ActivateSense ? SELECTEDPOINTCOLOR : DESELECTEDPOINTCOLOR;
    // A point is hit only when it lies strictly inside the square of half-width ActivatorSize
    // around the click. For example, with size 5 at x 100, a point at 96 is taken but one at 95 is
    // not.
    for (int32_t i = 0; i <= LastPoint; ++i) {
        PointRec* p = PointTable[i];
        if (!p)
            continue;
        const double sx = p->screenX, sy = p->screenY;
        if (!(x - size < sx && sx < x + size && y - size < sy && sy < y + size))
            continue;
        // In point mode each hit point takes ActivateSense and is redrawn in its new colour. In
        // object mode a hit point is only flagged, for the object pass below to read.
        if (PointMode) {
            p->active = ActivateSense;
            InBothDCs(ctx, [&](HDC hdc) { DrawPointMarker(hdc, p, markColour); });
        } else {
            p->active = 1;  // only until the objects below have read it
        }
    }
    if (PointMode)
        return;

    const int16_t objectColour = ActivateSense ? SELECTEDOBJECTCOLOR : DESELECTEDOBJECTCOLOR;
    for (int32_t i = 0; i <= LastObject; ++i) {
        // LoadObjectPointRefs fills ObjectPointRefs for object i, and a false return skips the
        // object. The object is hit when any reference names an in-range, present, active point.
        if (!ObjectTable[i] || !LoadObjectPointRefs(i))
            continue;
        bool hit = false;
        for (PackedI32* ref : ObjectPointRefs) {
            const int32_t index = *ref;
            if (index >= 0 && index <= LastPoint && PointTable[index] && PointTable[index]->active)
                hit = true;
        }
        if (!hit)
            continue;
        ObjectTable[i]->header.active = ActivateSense;
        InBothDCs(ctx, [&](HDC hdc) { DrawObject(hdc, ObjectTable[i], objectColour); });
    }
    // Object mode then clears the active flag of every point, not only the hit ones, and redraws
    // every marker as deselected.
    for (int32_t i = 0; i <= LastPoint; ++i) {
        PointRec* p = PointTable[i];
        if (!p)
            continue;
        p->active = 0;
        InBothDCs(ctx, [&](HDC hdc) { DrawPointMarker(hdc, p, DESELECTEDPOINTCOLOR); });
    }
}

// Camera Position (target false) and Camera Target (target true) place their
// point at the click, or at the typed position, and end.
void cameraPlacementStep(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y, bool target)
{
    // moved is the point being placed and other is the fixed end. If either is missing, nothing is
    // placed, but the tool still ends below.
    PointRec* moved = PointInRange(target ? PT_TARGET : PT_CAMERA, PT_CURSOR);
    PointRec* other = PointInRange(target ? PT_CAMERA : PT_TARGET, PT_CURSOR);
    if (moved && other) {
        // A typed position replaces the click. Otherwise the click is unprojected at the point's
        // own depth, so only its view-plane coordinates change.
        if (TypedClick) {
            setPosition(moved, TypedCoords);
        } else {
            unprojectAt(x, y, PointAxis(*moved, DepthAxis));
            placeInViewPlane(moved);
        }
        // GlobalSettings, when present, takes the new target position (at) or camera position
        // (from).
        if (GlobalSettings) {
            if (target) {
                GlobalSettings->atX = moved->x;
                GlobalSettings->atY = moved->y;
                GlobalSettings->atZ = moved->z;
            } else {
                GlobalSettings->fromX = moved->x;
                GlobalSettings->fromY = moved->y;
                GlobalSettings->fromZ = moved->z;
            }
        }
        ProjectPoint(moved);

        const PointRec& camera = target ? *other : *moved;
        const PointRec& targetPoint = target ? *moved : *other;
        // The first XOR line is the rubber line cameraRubberStep last drew to LastMouseX and
        // LastMouseY, so drawing it again erases it. The second XOR draws the final
        // camera-to-target line.
        InBothDCs(ctx, [&](HDC hdc) {
            SetROP2(hdc, R2_XORPEN);
            SelectColorPen(hdc, ORIGINCOLOR);
            if (target)
                line(hdc, camera.screenX, camera.screenY, LastMouseX, LastMouseY);
            else
                line(hdc, LastMouseX, LastMouseY, targetPoint.screenX, targetPoint.screenY);
            line(hdc, camera.screenX, camera.screenY, targetPoint.screenX, targetPoint.screenY);
            SetROP2(hdc, R2_COPYPEN);
            DrawPointIcon(hdc, target ? "TARGET" : "CAMERA", *moved);
        });
    }
    // The tool disarms and the busy flag clears even when nothing was placed.
    if (target)
        SetTargetTool = 0;
    else
        SetViewerTool = 0;
    CommandBusy = 0;
    RefreshToolTitle(hwnd);
}

// This places the cursor point the way the camera tools place theirs, then draws the cursor cross
// in both contexts.
void positionCursorStep(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    if (CursorPoint) {
        if (TypedClick) {
            setPosition(CursorPoint, TypedCoords);
        } else {
            unprojectAt(x, y, PointAxis(*CursorPoint, DepthAxis));
            placeInViewPlane(CursorPoint);
        }
        ProjectPoint(CursorPoint);
        InBothDCs(ctx, [](HDC hdc) { DrawCursorCross(hdc, CURSORCOLOR); });
    }
    SetCursorTool = 0;
    CommandBusy = 0;
    RefreshToolTitle(hwnd);
}

// Every way the Mover ends comes here. The object marks were the move's
// own, for drawing what moves: none may outlive it, or the faces would stay
// drawn as selected and a delete of the activated faces would take them.
void endMover(HWND hwnd)
{
    clearObjectMarks();
    MoverTool = 0;
    CommandBusy = 0;
    CurrentPoint = SavedPoint;
    RefreshToolTitle(hwnd);
    // The redraw is posted, not sent, so it runs after the current message has returned.
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void moverEndStep(HWND hwnd)
{
    if (CursorPoint) {
        // The drag is undone and then the typed move applied. For example, with a start x of 0, a
        // drag to 10 and a typed 4: the first delta of -10 brings the active points back to 0, the
        // cursor is set to 4, and the second delta of +4 moves them to the typed place.
        if (TypedClick) {
            // The dragged move is undone, so the typed position alone counts.
            MoveDelta[0] = MoveStartPos[0] - CursorPoint->x;
            MoveDelta[1] = MoveStartPos[1] - CursorPoint->y;
            MoveDelta[2] = MoveStartPos[2] - CursorPoint->z;
            TranslateActivePoints(MoveDelta);
        }
        // Without a typed position the cursor keeps the last dragged position, because the active
        // points already moved step by step during the drag.
        setPosition(CursorPoint, MoveLastPos);
        if (TypedClick)
            setPosition(CursorPoint, TypedCoords);
        ProjectPoint(CursorPoint);
        if (TypedClick) {
            MoveDelta[0] = CursorPoint->x - MoveStartPos[0];
            MoveDelta[1] = CursorPoint->y - MoveStartPos[1];
            MoveDelta[2] = CursorPoint->z - MoveStartPos[2];
            TranslateActivePoints(MoveDelta);
        }
    }
    endMover(hwnd);
}

void unmarkListedPoints(DrawContext* ctx)
{
    if (!PointList)
        return;
    // The count is clamped to the capacity, so a count past it never reads beyond the list.
    const int32_t used = PointListCount < PointListCapacity ? PointListCount : PointListCapacity;
    for (int32_t k = 0; k < used; ++k) {
        // Negative entries, and indices PointInRange rejects, are skipped.
        PointRec* p = PointList[k] >= 0 ? PointInRange(PointList[k], PT_CURSOR) : nullptr;
        if (!p)
            continue;
        InBothDCs(ctx, [&](HDC hdc) { DrawPointMarker(hdc, p, DESELECTEDPOINTCOLOR); });
        p->active = 0;
    }
}

void endPointMerge(DrawContext* ctx, HWND hwnd)
{
    PointMergeTool = 0;
    AddBusy = 0;
    // Unmarking reads the list and its count, so it runs before the count is zeroed and the list
    // is freed.
    unmarkListedPoints(ctx);
    PointListCount = 0;
    CurrentPoint = -1;
    FreePointList();
    RefreshToolTitle(hwnd);
    ShowPrompt(hwnd, "");
}

void pointMergeStep(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    MouseX = x;
    MouseY = y;
    // MouseX and MouseY are set first for PickPoint. A negative CurrentPoint afterwards means no
    // point was found.
    PickPoint();
    if (CurrentPoint < 0) {
        AppMessageBox(nullptr, "Unable to locate a Point", "System Error", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A missing or full list makes the click be ignored rather than written past the end.
    if (!PointList || PointListCount < 0 || PointListCount >= PointListCapacity)
        return;
    if (PointListCount == 0)
        ShowPrompt(hwnd, "Select Point to Merge to");
    PointList[PointListCount] = CurrentPoint;
    PointRec* picked = PointTable[CurrentPoint];
    InBothDCs(ctx, [&](HDC hdc) { DrawPointMarker(hdc, picked, SELECTEDPOINTCOLOR); });
    ++PointListCount;
    // The merge runs once POINT_MERGE_LIST_SIZE points are picked.
    if (PointListCount < POINT_MERGE_LIST_SIZE)
        return;

    PointMergeTool = 0;
    AddBusy = 0;
    // The tool flags are cleared before the merge. MergePoints gets the first two picks and a
    // SurfaceEraser that draws its removals on both surfaces. On success, the first pick's marker
    // is redrawn as selected.
    if (MergePoints(SurfaceEraser(ctx->windowDC, ctx->memoryDC), PointList[0], PointList[1]))
        RedrawPointMarker(ctx->windowDC, ctx->memoryDC, PointTable[PointList[0]], SELECTEDPOINTCOLOR);
    endPointMerge(ctx, hwnd);
}

void dragStep(DrawContext* ctx, HWND hwnd)
{
    HDC hdc = ctx->windowDC;
    // While a drag runs, a left click drops the point where it is. Otherwise the click picks a
    // point and starts dragging it.
    if (DragPointTool) {
        // Outside point mode, a click during a drag is ignored and the drag goes on.
        if (!PointMode)
            return;
        if (PointRec* p = PointInRange(DragPoint, PT_CURSOR)) {
            p->active = 0;
            if (hdc)
                DrawPointMarker(hdc, p, DESELECTEDPOINTCOLOR);
        }
        CurrentPoint = -1;
        DragPoint = -1;
        DragPointTool = 0;
        AddBusy = 0;
        // The objects marked for the drag lose their marks, and the posted redraw shows the scene
        // in its new shape.
        clearObjectMarks();
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
        return;
    }
    if (!PointMode || !sceneReady())
        return;
    PickPoint();
    // The previously saved point's marker is redrawn in the colour of its own active state before
    // the new pick takes over.
    if (SavedPoint >= 0 && hdc)
        if (PointRec* saved = PointInRange(SavedPoint, PT_CURSOR))
            DrawPointMarker(hdc, saved, saved->active ? SELECTEDPOINTCOLOR : DESELECTEDPOINTCOLOR);
    if (CurrentPoint < 0)
        return;

    PointRec* p = PointTable[CurrentPoint];
    DragPointTool = 1;
    AddBusy = 1;
    DragPoint = CurrentPoint;
    p->active = 1;
    if (hdc)
        DrawPointMarker(hdc, p, SELECTEDPOINTCOLOR);
    SavedPoint = CurrentPoint;
    // Marking the point's objects lets moveStep XOR them. DragStartPos keeps the start for
    // CancelPointDrag, while MoveLastPos follows the mouse.
    MarkObjectsUsingCurrentPoint();
    DragStartPos[0] = MoveLastPos[0] = p->x;
    DragStartPos[1] = MoveLastPos[1] = p->y;
    DragStartPos[2] = MoveLastPos[2] = p->z;
    // The drag moves in the plane of the point's own depth, which moveStep carries on through
    // MouseScenePos.
    MouseScenePos[MOUSE_DEPTH] = PointAxis(*p, DepthAxis);
}

// ---- right button ---------------------------------------------------------

void endCursorPlacement(DrawContext* ctx, HWND hwnd)
{
    InBothDCs(ctx, [](HDC hdc) { DrawCursorCross(hdc, CURSORCOLOR); });
    SetCursorTool = 0;
    CommandBusy = 0;
    RefreshToolTitle(hwnd);
}

void endActivator(DrawContext* ctx, HWND hwnd, uint8_t& flag)
{
    // The flag is passed by reference, so one routine ends either ActivateTool or DeactivateTool.
    // The final XOR draw removes the box the last move left.
    ActivatorHalf = activatorHalf();
    if (ctx->windowDC) {
        selectActivatorPen(ctx->windowDC);
        DrawActivatorBox(ctx->windowDC, R2_XORPEN);
    }
    ActivateSense = 0;
    flag = 0;
    CommandBusy = 0;
    RefreshToolTitle(hwnd);
}

void endTwist(HWND hwnd)
{
    // The turn already applied stays. The marks clear and the posted redraw repaints the scene.
    TwistTool = 0;
    CommandBusy = 0;
    RefreshToolTitle(hwnd);
    clearObjectMarks();
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

// A Spin or Extrude outline ended without building: its points stay but
// for those the delete that follows takes.
void endUnbuilt(DrawContext* ctx, HWND hwnd, DeleteTakes after)
{
    // A box appears only when the outline has points. The text is composed before CancelAddTool
    // runs, while AddSpinTool and the list still describe the outline.
    const bool clicked = PointListCount > 0 && PointList;
    char text[160] = "";
    if (clicked) {
        const int32_t used = PointListCount < PointListCapacity ? PointListCount : PointListCapacity;
        DescribeUnfinishedShape(text, sizeof text, AddSpinTool ? "The Spin was not built" : "The Extrude was not built",
                                "outline", PointList, used, after);
    }
    CancelAddTool(ctx, hwnd);
    if (clicked)
        AppMessageBox(hwnd, text, "INFO", MB_OK | MB_ICONINFORMATION);
}

// How a command ends the Add tools: as the right button does (an outline is
// built), the same but leaving an outline tool armed, the same but not
// building a Spin or an Extrude (their surface would become the selection a
// delete is about to take), or cancelling every one without building.
enum class AddEnding { RightButton, KeepOutline, KeepSelection, Discard };

// The right-button ends of every armed tool but the preview, in the order
// the right button checks them; `all` runs on past Twist and Pointmerge, and
// then Annulus and Parallelogram, which the right button leaves alone, are
// cancelled with a word.
void endTools(DrawContext* ctx, HWND hwnd, bool all, AddEnding adding = AddEnding::RightButton,
              DeleteTakes after = DeleteTakes::Nothing)
{
    // Camera placement and cursor placement end first, then the Add tools, then the activators,
    // the Mover, Twist, the merge and the drag.
    EndCameraPlacement(ctx, hwnd);
    if (SetCursorTool)
        endCursorPlacement(ctx, hwnd);
    // The right button uses the Add tools' own right-click. Discard cancels them. KeepSelection
    // ends a Spin or Extrude unbuilt. KeepOutline leaves an armed Polygon, Spin or Extrude alone.
    // Every other case, including KeepSelection with neither Spin nor Extrude armed, ends the tool
    // by command.
    if (!all)
        AddToolRightClick(ctx, hwnd);
    else if (adding == AddEnding::Discard)
        CancelAddTool(ctx, hwnd);
    else if (adding == AddEnding::KeepSelection && (AddSpinTool || AddExtrudeTool))
        endUnbuilt(ctx, hwnd, after);
    else if (adding != AddEnding::KeepOutline || !(AddPolygonTool || AddSpinTool || AddExtrudeTool))
        EndAddToolByCommand(ctx, hwnd, after);
    if (ActivateTool)
        endActivator(ctx, hwnd, ActivateTool);
    if (DeactivateTool)
        endActivator(ctx, hwnd, DeactivateTool);
    if (MoverTool)
        endMover(hwnd);
    // For the right button, ending Twist or the merge stops here, so the same click does not also
    // cancel a drag. A command (all) goes on to the drag.
    if (TwistTool) {
        endTwist(hwnd);
        if (!all)
            return;
    }
    if (PointMergeTool) {
        endPointMerge(ctx, hwnd);
        if (!all)
            return;
    }
    if (DragPointTool)
        CancelPointDrag(ctx, hwnd);
}

}  // namespace

LRESULT OnMouseMove(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    // The coordinates are sign-extended, so positions left of or above the client area come
    // through negative.
    const int16_t x = static_cast<int16_t>(GET_X_LPARAM(lParam));
    const int16_t y = static_cast<int16_t>(GET_Y_LPARAM(lParam));
    // Holds the scene position from before this message's unprojection, for moveStep.
    double kept[3] = {MouseScenePos[0], MouseScenePos[1], MouseScenePos[2]};
    MouseX = x;
    MouseY = y;

    // With a cursor point present, the mouse is unprojected at the cursor's depth for the
    // coordinate display.
    if (CursorPoint) {
        unprojectAt(x, y, PointAxis(*CursorPoint, DepthAxis));
        ShowMouseCoordinates(hwnd);
    }

    // Only the first armed tool in this order follows the mouse.
    if (ZoomTool) {
        if (x != ZoomMouseX && ctx->windowDC) {
            // DrawZoomBox inverts pixels, so drawing the old box at ZoomBoxX again erases it
            // before the new one is drawn.
            DrawZoomBox(ctx->windowDC, ZoomBoxX, &ZoomHalf);
            DrawZoomBox(ctx->windowDC, x, &ZoomHalf);
        }
        ZoomBoxX = ZoomMouseX = x;
    } else if (AddToolTracksCircle()) {
        if (ctx->windowDC)
            TrackRubberCircle(ctx->windowDC, x, y);
    } else if (ActivateTool || DeactivateTool) {
        activatorMoveStep(ctx, x, y);
    } else if (MoverTool) {
        moveStep(ctx, x, y, kept, true);
    } else if (TwistTool) {
        twistStep(ctx, x);
    } else if (DragPointTool) {
        moveStep(ctx, x, y, kept, false);
    } else if (OutlineToolArmed()) {
        OutlineToolMouseMove(ctx, hwnd, x, y);
    } else if (SetViewerTool) {
        cameraRubberStep(ctx, x, y, false);
    } else if (SetTargetTool) {
        cameraRubberStep(ctx, x, y, true);
    }

    // These are updated after the tool steps, which read them as the previous mouse position.
    LastMouseX = x;
    LastMouseY = y;
    return 0;
}

LRESULT OnLeftButtonDown(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM lParam)
{
    const int16_t x = static_cast<int16_t>(GET_X_LPARAM(lParam));
    const int16_t y = static_cast<int16_t>(GET_Y_LPARAM(lParam));
    // The click's drawing starts with the first pen of PenTable in each context. The window's
    // previous pen is kept so it can be selected again at the end.
    HGDIOBJ keptPen = nullptr;
    if (PenTable) {
        if (ctx->windowDC)
            keptPen = SelectObject(ctx->windowDC, PenTable[0]);
        if (ctx->memoryDC)
            SelectObject(ctx->memoryDC, PenTable[0]);
    }

    // CursorCopy receives the click's scene position on the cursor's depth plane, indexed by axis.
    if (CursorPoint) {
        unprojectAt(x, y, PointAxis(*CursorPoint, DepthAxis));
        CursorCopy[HorizontalAxis] = MouseScenePos[MOUSE_HORIZONTAL];
        CursorCopy[VerticalAxis] = MouseScenePos[MOUSE_VERTICAL];
        CursorCopy[DepthAxis] = MouseScenePos[MOUSE_DEPTH];
    }

    // Only the first armed tool in this order takes the click. With none armed, the click starts
    // or ends a point drag.
    if (ZoomTool)
        zoomStep(ctx, hwnd, x);
    else if (ActivateTool || DeactivateTool)
        activatorStep(ctx, x, y);
    else if (SetViewerTool)
        cameraPlacementStep(ctx, hwnd, x, y, false);
    else if (SetTargetTool)
        cameraPlacementStep(ctx, hwnd, x, y, true);
    else if (SetCursorTool)
        positionCursorStep(ctx, hwnd, x, y);
    else if (AddToolArmed())
        AddToolLeftClick(ctx, hwnd, x, y);
    else if (MoverTool)
        moverEndStep(hwnd);
    else if (PointMergeTool)
        pointMergeStep(ctx, hwnd, x, y);
    else if (!TwistTool)  // Twist turns with the mouse only; a click must not start a drag under it
        dragStep(ctx, hwnd);

    if (keptPen) {
        SelectObject(ctx->windowDC, keptPen);
        if (ctx->memoryDC)
            SelectObject(ctx->memoryDC, keptPen);
    }
    // A typed position counts for one click only.
    TypedClick = 0;
    return 0;
}

LRESULT OnRightButtonDown(DrawContext* ctx, HWND hwnd, UINT, WPARAM, LPARAM)
{
    if (PreviewMode) {
        PreviewMode = 0;
        // The drag's start lies in camera space: it goes back before the
        // points leave it.
        CancelPointDrag(ctx, hwnd);
        LeaveCameraView();
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
        RefreshToolTitle(hwnd);
    }
    // The right button ends the armed tools but stops after Twist or the merge.
    endTools(ctx, hwnd, false);
    return 0;
}

void CancelPointDrag(DrawContext* ctx, HWND hwnd)
{
    if (!DragPointTool)
        return;
    DragPointTool = 0;
    AddBusy = 0;
    if (PointRec* p = PointInRange(DragPoint, PT_CURSOR)) {
        // The point returns to DragStartPos, not MoveStartPos, and is projected again before its
        // marker is redrawn.
        setPosition(p, DragStartPos);
        ProjectPoint(p);
        p->active = 0;
        if (ctx->windowDC)
            DrawPointMarker(ctx->windowDC, p, DESELECTEDPOINTCOLOR);
    }
    DragPoint = -1;
    CurrentPoint = -1;
    // All three point indices are cleared, so no later step refers to the dragged point.
    SavedPoint = -1;
    clearObjectMarks();
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void EndArmedTool(HWND hwnd) { endTools(&MainDrawContext, hwnd, true); }

void EndArmedToolKeepingPick(HWND hwnd, DeleteTakes after)
{
    // The dragged index is read before endTools cancels the drag and clears DragPoint. The point
    // then becomes current and active again at its starting position.
    const int32_t picked = DragPointTool ? DragPoint : -1;
    endTools(&MainDrawContext, hwnd, true, AddEnding::KeepSelection, after);
    if (PointRec* p = picked >= 0 ? PointInRange(picked, PT_CURSOR) : nullptr) {
        CurrentPoint = picked;
        p->active = 1;
    }
}

void EndToolsHoldingPositions(HWND hwnd)
{
    // The drag goes back to its start, while the Mover keeps its move.
    CancelPointDrag(&MainDrawContext, hwnd);
    if (MoverTool)
        endMover(hwnd);
}

void EndActiveTransform(HWND hwnd)
{
    if (MoverTool)
        endMover(hwnd);
    if (TwistTool)
        endTwist(hwnd);
}

void EndArmedToolKeepingOutline(HWND hwnd) { endTools(&MainDrawContext, hwnd, true, AddEnding::KeepOutline); }

void DiscardArmedTool(HWND hwnd) { endTools(&MainDrawContext, hwnd, true, AddEnding::Discard); }

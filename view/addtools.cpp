/*
 * Mouse-driven Add tools that build scene records from clicks. A point takes one click. Sphere,
 * light source, annulus and wave source take a centre click and then one or two radius clicks
 * shown as a rubber circle. A super-quadric is made by a dialog, a parallelogram from three corner
 * clicks, and polygon, spin and extrude from an outline of clicked points that a right click
 * finishes. AddToolLeftClick passes the click to the armed tool by its Add*Tool flag, and step
 * counters record how far each tool has got; RingStep is shared by the light source and the
 * annulus. The first click keeps the new point and record in NewPointIndex and NewObjectIndex, and
 * later clicks look the record up again by that index. Rubber circles are drawn with R2_NOT, so
 * drawing the same circle twice erases it.
 */
#include "view/addtools.h"

#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <initializer_list>

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "scene/objectmo.h"
#include "scene/util.h"
#include "view/camera.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/pointpick.h"
#include "view/projection.h"
#include "view/selection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

// Window-pixel position of the rubber circle's centre, copied from the centre point's projection.
int16_t RubberCenterX, RubberCenterY;
// Rubber-circle radius in pixels; times ViewScale it gives the scene radius.
double RubberRadius;
// Pixel radius of the marker circle left by the first radius click, kept so the last click can
// erase it in background colour.
double MarkerRadius;
// Parallelogram under construction, or -1 when none.
int32_t ParallelogramObject = -1;
// Spare point that follows the mouse as the next corner, or -1 when none.
int32_t ParallelogramPoint = -1;
// Dialog hooks the tools call; a null hook counts as a cancelled dialog.
AddToolDialogs AddDialogs;

namespace {

// Fixed colour indices of the marker circles and the centre markers.
constexpr int16_t MARKER_CIRCLE_COLOUR = 1;
constexpr int16_t CENTRE_MARKER_COLOUR = 2;
constexpr int16_t RUBBER_COLOUR = 10;
// Orientation of an annulus drawn in the TOP or SIDE view.
constexpr double QUARTER_TURN = 1.57079635;
// Clears the prompt line.
const char* const BLANK_PROMPT = "                                           ";

// Lines the allocation boxes name.
constexpr int PARALLELOGRAM_OBJECT_LINE = 2403;
constexpr int PRIMITIVE_OBJECT_LINE = 1110;
constexpr int POLYGON_FACE_LINE = 1228;
constexpr int SPIN_RING_LINE = 1270;

// Null unless the index lies in 0..LastObject, the slot is filled and its kind matches. This
// guards every lookup of a kept index.
ObjectRec* objectAt(int32_t index, int16_t kind)
{
    if (!ObjectTable || index < 0 || index > LastObject || !ObjectTable[index])
        return nullptr;
    return ObjectTable[index]->header.kind == kind ? ObjectTable[index] : nullptr;
}

// The record the tool's own first click made, looked up by the index kept
// then: another command may make a different object current between the
// clicks (Lissajous leaves its last sphere current). Null when it is gone.
ObjectRec* ownObject(int16_t kind) { return objectAt(NewObjectIndex, kind); }

// A null hook gives 0, the same as a cancelled dialog.
int16_t runDialog(int16_t (*dialog)(HWND), HWND owner) { return dialog ? dialog(owner) : 0; }

void showInfo(HWND hwnd, const char* text) { AppMessageBox(hwnd, text, "INFO", MB_OK | MB_ICONINFORMATION); }

// Every tool that ends clears its flag and AddBusy and names no tool in the
// title any more.
void endTool(HWND hwnd, uint8_t& flag)
{
    flag = 0;
    AddBusy = 0;
    RefreshToolTitle(hwnd);
}

// A full point table: nothing is written, the tool ends and the scene is
// painted afresh.
void pointTableFull(HWND hwnd, uint8_t& flag)
{
    showInfo(hwnd, "Maximum Points Reached!");
    flag = 0;
    AddBusy = 0;
    // The redraw clears markers or rubber lines the tool drew before the table filled.
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
    RefreshToolTitle(hwnd);
}

// A new inactive point at the click in the cursor's depth plane, or at
// TypedCoords for a typed click; -1 when the table is full.
int32_t placePoint(HWND hwnd)
{
    const int32_t index = NewPoint(hwnd);
    if (index < 0)
        return -1;
    PointRec* p = PointTable[index];
    if (TypedClick) {
        p->x = TypedCoords[0];
        p->y = TypedCoords[1];
        p->z = TypedCoords[2];
    } else {
        // The mouse's horizontal, vertical and depth values go to whichever scene axes the current
        // view maps to those roles.
        PointAxis(*p, HorizontalAxis) = MouseScenePos[MOUSE_HORIZONTAL];
        PointAxis(*p, VerticalAxis) = MouseScenePos[MOUSE_VERTICAL];
        PointAxis(*p, DepthAxis) = MouseScenePos[MOUSE_DEPTH];
    }
    // The new point starts inactive; ProjectPoint gives the screen position that the marker and
    // the rubber circle use.
    p->active = 0;
    ProjectPoint(p);
    NewPointIndex = index;
    return index;
}

// The centre of a primitive and its record; on failure the tool has ended
// and no record refers to a point that was not made.
ObjectRec* placeCentreAndObject(HWND hwnd, uint8_t& flag, int16_t kind)
{
    const int32_t centre = placePoint(hwnd);
    if (centre < 0) {
        pointTableFull(hwnd, flag);
        return nullptr;
    }
    NewObjectIndex = NewObject(kind);
    if (NewObjectIndex < 0) {
        // The centre was the newest point, so the scene is as before.
        FreePoint(centre);
        NewPointIndex = -1;
        ShowAllocError("addtools", PRIMITIVE_OBJECT_LINE);
        flag = 0;
        AddBusy = 0;
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
        RefreshToolTitle(hwnd);
        return nullptr;
    }
    // The new record becomes the current object.
    CurrentObject = NewObjectIndex;
    return ObjectTable[NewObjectIndex];
}

void drawCentreMarker(DrawContext* ctx, int16_t colour)
{
    // Drawn into both the window and the backing store, and only when NewPointIndex names an
    // existing point.
    if (const PointRec* p = PointInRange(NewPointIndex, 0))
        InBothDCs(ctx, [&](HDC hdc) { DrawPointMarker(hdc, p, colour); });
}

// Starts a zero-radius circle at the centre's screen position. With R2_NOT the next draw at the
// same radius restores the pixels. intoMemory draws into the backing store as well, which only the
// annulus asks for.
void startRubberCircle(DrawContext* ctx, bool intoMemory)
{
    RubberRadius = 0.0;
    if (const PointRec* p = PointInRange(NewPointIndex, 0)) {
        RubberCenterX = p->screenX;
        RubberCenterY = p->screenY;
    }
    auto draw = [](HDC hdc) {
        SetROP2(hdc, R2_NOT);
        DrawCircle2D(hdc, RubberCenterX, RubberCenterY, RubberRadius, RUBBER_COLOUR);
        SetROP2(hdc, R2_COPYPEN);
    };
    if (ctx->windowDC)
        draw(ctx->windowDC);
    if (intoMemory && ctx->memoryDC)
        draw(ctx->memoryDC);
}

// A zoom or a pan since the centre was placed has moved it on the screen:
// the circle is centred where the picture now shows the centre point, so the
// radius is measured from there. The repaint that came with the view's
// change has already taken the old circle away. True when it moved.
bool recentreRubberCircle()
{
    // Re-projects the centre under the current zoom and pan and compares it with the kept screen
    // centre.
    PointRec* centre = PointInRange(NewPointIndex, 0);
    if (!centre)
        return false;
    ProjectPoint(centre);
    if (centre->screenX == RubberCenterX && centre->screenY == RubberCenterY)
        return false;
    RubberCenterX = centre->screenX;
    RubberCenterY = centre->screenY;
    return true;
}

// Moves the rubber circle to a radius given in pixels.
void rubberToRadius(HDC hdc, double pixels)
{
    // With a null DC only the radius changes; with a DC the old circle is inverted away and the
    // new one drawn.
    if (hdc) {
        SetROP2(hdc, R2_NOT);
        DrawCircle2D(hdc, RubberCenterX, RubberCenterY, RubberRadius, RUBBER_COLOUR);
    }
    RubberRadius = pixels;
    if (hdc) {
        DrawCircle2D(hdc, RubberCenterX, RubberCenterY, RubberRadius, RUBBER_COLOUR);
        SetROP2(hdc, R2_COPYPEN);
    }
}

// A typed radius step takes the rubber circle through the typed position
// (the click's window position) first.
void followTypedClick(DrawContext* ctx, int16_t x, int16_t y)
{
    // Without a window DC the radius is still computed, with the vertical distance scaled by
    // AspectRatio: dx 3, dy 4 and AspectRatio 1 give 5 pixels.
    if (TypedClick && ctx->windowDC)
        TrackRubberCircle(ctx->windowDC, x, y);
    else if (TypedClick)
        rubberToRadius(nullptr, hypot(static_cast<double>(x - RubberCenterX), (y - RubberCenterY) * AspectRatio));
}

// Pixels to scene units: 50 pixels at ViewScale 2 give a radius of 100.
double pickedRadius() { return RubberRadius * ViewScale; }

// The length of TypedCoords, or a negative value when it is not a number.
double typedLength()
{
    const double length = sqrt(TypedCoords[0] * TypedCoords[0] + TypedCoords[1] * TypedCoords[1] +
                               TypedCoords[2] * TypedCoords[2]);
    // Also rejected when dividing by ViewScale overflows, because annulusClick divides the typed
    // length by ViewScale to draw it.
    return isfinite(length) && isfinite(length / ViewScale) ? length : -1.0;
}

// Erases the object as drawn in background colour, then draws it deselected with its vertices in
// both DCs.
void drawFinished(DrawContext* ctx, const ObjectRec* o, bool eraseInMemory)
{
    if (ctx->windowDC)
        DrawObjectWithVertices(ctx->windowDC, o, BACKGROUNDCOLOR, BACKGROUNDCOLOR);
    if (eraseInMemory && ctx->memoryDC)
        DrawObjectWithVertices(ctx->memoryDC, o, BACKGROUNDCOLOR, BACKGROUNDCOLOR);
    InBothDCs(ctx, [&](HDC hdc) { DrawObjectWithVertices(hdc, o, DESELECTEDOBJECTCOLOR, DESELECTEDPOINTCOLOR); });
}

// ---- Point ------------------------------------------------------------------

void pointClick(DrawContext* ctx, HWND hwnd)
{
    // The point tool stays armed after each point; only a right click or a cancel ends it.
    if (placePoint(hwnd) < 0) {
        pointTableFull(hwnd, AddPointTool);
        return;
    }
    drawCentreMarker(ctx, SELECTEDPOINTCOLOR);
    RefreshToolTitle(hwnd);
}

// ---- Sphere -----------------------------------------------------------------

void sphereClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    // Two clicks: the centre, then the radius. The step is set before placing so that a failure
    // can reset it to 0.
    if (SphereStep == 0) {
        SphereStep = 1;
        ObjectRec* o = placeCentreAndObject(hwnd, AddSphereTool, OBJ_SPHERE);
        if (!o) {
            SphereStep = 0;
            return;
        }
        drawCentreMarker(ctx, DESELECTEDPOINTCOLOR);
        CurrentSphere = &o->sphere;
        CurrentSphere->center = NewPointIndex;
        CurrentSphere->radius = 0.0;
        CurrentSphere->attribute = CurrentAttribute;
        CurrentSphere->kind = OBJ_SPHERE;
        CurrentSphere->active = 0;
        // The sphere's rubber circle is drawn in the window only.
        startRubberCircle(ctx, false);
        ShowPrompt(hwnd, "Select Radius of Sphere");
        return;
    }
    ShowPrompt(hwnd, BLANK_PROMPT);
    SphereStep = 0;
    followTypedClick(ctx, x, y);
    // If the record has gone since the first click, no radius is written, but the tool still ends.
    if (ObjectRec* o = ownObject(OBJ_SPHERE)) {
        o->sphere.radius = pickedRadius();
        drawFinished(ctx, o, false);
    }
    endTool(hwnd, AddSphereTool);
}

// ---- Light Source -------------------------------------------------------------

void lampClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    // Three clicks: the centre, the fall-off circle, then the radius. RingStep is shared with the
    // annulus.
    if (RingStep == 0) {
        RingStep = 1;
        ObjectRec* o = placeCentreAndObject(hwnd, AddLampTool, OBJ_LIGHTSOURCE);
        if (!o) {
            RingStep = 0;
            return;
        }
        drawCentreMarker(ctx, CENTRE_MARKER_COLOUR);
        CurrentLightSource = &o->light;
        CurrentLightSource->kind = OBJ_LIGHTSOURCE;
        CurrentLightSource->center = NewPointIndex;
        // The colour starts black, and the dialog at the end fills it in.
        CurrentLightSource->color[0] = CurrentLightSource->color[1] = CurrentLightSource->color[2] = 0.0;
        CurrentLightSource->fallOff = 0.0;
        CurrentLightSource->radius = 0.0;
        CurrentLightSource->active = 0;
        CurrentLightSource->spherical = 1;
        startRubberCircle(ctx, false);
        ShowPrompt(hwnd, "Select Fall Off Point");
        return;
    }
    followTypedClick(ctx, x, y);
    ObjectRec* o = ownObject(OBJ_LIGHTSOURCE);
    if (RingStep == 1) {
        RingStep = 2;
        if (o)
            o->light.fallOff = pickedRadius();
        // The fall-off circle stays in the window in marker colour; MarkerRadius remembers its
        // size so the last click can erase it.
        if (ctx->windowDC)
            DrawCircle2D(ctx->windowDC, RubberCenterX, RubberCenterY, RubberRadius, MARKER_CIRCLE_COLOUR);
        MarkerRadius = RubberRadius;
        ShowPrompt(hwnd, "Select Radius of Light Source");
        return;
    }
    // The tool is over before the dialog runs.
    AddLampTool = 0;
    AddBusy = 0;
    RingStep = 0;
    if (o) {
        o->light.radius = pickedRadius();
        drawFinished(ctx, o, false);
    }
    // Erases the fall-off marker circle kept since the second click.
    if (ctx->windowDC)
        DrawCircle2D(ctx->windowDC, RubberCenterX, RubberCenterY, MarkerRadius, BACKGROUNDCOLOR);
    if (o) {
        // The dialog fills the current light source, which a copy or a
        // search since the first click may have moved to another lamp.
        CurrentLightSource = &o->light;
        runDialog(AddDialogs.lamp, hwnd);
    }
    RefreshToolTitle(hwnd);
}

// ---- Annulus ------------------------------------------------------------------

void annulusClick(DrawContext* ctx, HWND hwnd)
{
    if (RingStep == 0) {
        RingStep = 1;
        ObjectRec* o = placeCentreAndObject(hwnd, AddAnnulusTool, OBJ_ANNULUS);
        if (!o) {
            RingStep = 0;
            return;
        }
        drawCentreMarker(ctx, CENTRE_MARKER_COLOUR);
        CurrentAnnulus = &o->annulus;
        CurrentAnnulus->kind = OBJ_ANNULUS;
        CurrentAnnulus->center = NewPointIndex;
        CurrentAnnulus->attribute = CurrentAttribute;
        CurrentAnnulus->radius1 = CurrentAnnulus->radius2 = 0.0;
        CurrentAnnulus->rotX = CurrentAnnulus->rotY = CurrentAnnulus->rotZ = 0.0;
        // In an orthographic top view the ring gets a quarter turn about X, in a side view about
        // Y; the front and perspective views leave it unrotated.
        if (!PerspectiveView && TopView)
            CurrentAnnulus->rotX = QUARTER_TURN;
        else if (!PerspectiveView && SideView)
            CurrentAnnulus->rotY = QUARTER_TURN;
        CurrentAnnulus->active = 0;
        // Unlike the other circle tools, the annulus draws its rubber circle into the backing
        // store too, which is why its last click erases in both DCs.
        startRubberCircle(ctx, true);
        ShowPrompt(hwnd, "Select Radius 1");
        return;
    }
    ObjectRec* o = ownObject(OBJ_ANNULUS);
    // A typed click gives the length of TypedCoords as the radius, in scene units: (3, 4, 0) gives
    // 5, drawn as 5 / ViewScale pixels.
    const double typed = TypedClick ? typedLength() : -1.0;
    if (RingStep == 1) {
        RingStep = 2;
        double radius = pickedRadius();
        if (typed >= 0.0) {
            // Shown in pixels like every other rubber radius.
            rubberToRadius(ctx->windowDC, typed / ViewScale);
            radius = typed;
        }
        if (o)
            o->annulus.radius1 = radius;
        // The first radius stays on screen in marker colour in both DCs.
        InBothDCs(ctx, [](HDC hdc) { DrawCircle2D(hdc, RubberCenterX, RubberCenterY, RubberRadius, MARKER_CIRCLE_COLOUR); });
        MarkerRadius = RubberRadius;
        ShowPrompt(hwnd, "Select Radius 2");
        return;
    }
    ShowPrompt(hwnd, BLANK_PROMPT);
    const double radius = typed >= 0.0 ? typed : pickedRadius();
    AddAnnulusTool = 0;
    AddBusy = 0;
    RingStep = 0;
    // Both circles are erased in both DCs before the finished annulus is drawn.
    InBothDCs(ctx, [](HDC hdc) {
        DrawCircle2D(hdc, RubberCenterX, RubberCenterY, MarkerRadius, BACKGROUNDCOLOR);
        DrawCircle2D(hdc, RubberCenterX, RubberCenterY, RubberRadius, BACKGROUNDCOLOR);
    });
    if (typed >= 0.0)
        RubberRadius = typed / ViewScale;
    if (o) {
        o->annulus.radius2 = radius;
        InBothDCs(ctx, [&](HDC hdc) { DrawObjectWithVertices(hdc, o, DESELECTEDOBJECTCOLOR, DESELECTEDPOINTCOLOR); });
    }
    RefreshToolTitle(hwnd);
}

// ---- Super Quadric ------------------------------------------------------------

void superQClick(HWND hwnd)
{
    // The record carries its kind from the start, so freeing it after a
    // cancel returns exactly the memory it took.
    if (!placeCentreAndObject(hwnd, AddSuperQuadricTool, OBJ_SUPERQUADRIC))
        return;
    // The indices are kept before the dialog, which may make other records.
    const int32_t point = NewPointIndex, object = NewObjectIndex;
    if (runDialog(AddDialogs.superQ, hwnd) == 1) {
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
    } else {
        // On cancel the record and the point are freed only while each is still the last entry of
        // its table; otherwise they stay.
        if (object == LastObject)
            FreeObject(object);
        if (point == LastPoint)
            FreePoint(point);
    }
    endTool(hwnd, AddSuperQuadricTool);
}

// ---- Wave Source ----------------------------------------------------------------

void waveClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    // Three clicks, like the light source: the centre, the crest-to-crest distance, then the
    // propagation.
    if (WaveStep == 0) {
        WaveStep = 1;
        ObjectRec* o = placeCentreAndObject(hwnd, AddWaveSourceTool, OBJ_WAVESOURCE);
        if (!o) {
            WaveStep = 0;
            return;
        }
        drawCentreMarker(ctx, CENTRE_MARKER_COLOUR);
        CurrentWaveSource = &o->wave;
        CurrentWaveSource->kind = OBJ_WAVESOURCE;
        CurrentWaveSource->center = NewPointIndex;
        CurrentWaveSource->crestDistance = CurrentWaveSource->propagation = 0.0;
        CurrentWaveSource->amplitude = CurrentWaveSource->damping = 0.0;
        CurrentWaveSource->active = 0;
        startRubberCircle(ctx, false);
        ShowPrompt(hwnd, "Set Crest to Crest distance");
        return;
    }
    followTypedClick(ctx, x, y);
    ObjectRec* o = ownObject(OBJ_WAVESOURCE);
    if (WaveStep == 1) {
        WaveStep = 2;
        if (o)
            o->wave.crestDistance = pickedRadius();
        if (ctx->windowDC)
            DrawCircle2D(ctx->windowDC, RubberCenterX, RubberCenterY, RubberRadius, MARKER_CIRCLE_COLOUR);
        MarkerRadius = RubberRadius;
        ShowPrompt(hwnd, "Set Propagation");
        return;
    }
    AddWaveSourceTool = 0;
    AddBusy = 0;
    WaveStep = 0;
    if (o) {
        o->wave.propagation = pickedRadius();
        drawFinished(ctx, o, false);
    }
    if (ctx->windowDC)
        DrawCircle2D(ctx->windowDC, RubberCenterX, RubberCenterY, MarkerRadius, BACKGROUNDCOLOR);
    if (o)
        runDialog(AddDialogs.wave, hwnd);
    RefreshToolTitle(hwnd);
}

// ---- Parallelogram --------------------------------------------------------------

ObjectRec* parallelogram() { return objectAt(ParallelogramObject, OBJ_PARALLELOGRAM); }

// Loads ObjectPointRefs for the parallelogram and returns its corner field 0, 1 or 2; null for any
// other corner, a missing object or a failed load.
PackedI32* cornerField(ObjectRec* o, int32_t corner)
{
    if (!LoadObjectPointRefs(ParallelogramObject) || corner < 0 || corner > 2 || !o)
        return nullptr;
    return ObjectPointRefs[corner];
}

void placeAtMouse(PointRec* p)
{
    // A non-finite mouse position leaves the point where it was.
    const double h = MouseScenePos[MOUSE_HORIZONTAL], v = MouseScenePos[MOUSE_VERTICAL], d = MouseScenePos[MOUSE_DEPTH];
    if (!isfinite(h) || !isfinite(v) || !isfinite(d))
        return;
    PointAxis(*p, HorizontalAxis) = h;
    PointAxis(*p, VerticalAxis) = v;
    PointAxis(*p, DepthAxis) = d;
}

// The spare moving point goes; when it is not the newest point the points
// above it move down so no gap is left.
void removeMovingPoint()
{
    // An index out of range is ignored. The newest point is freed; any other is removed and the
    // points above it shift down.
    if (ParallelogramPoint < 0 || ParallelogramPoint > LastPoint)
        return;
    if (ParallelogramPoint == LastPoint)
        FreePoint(ParallelogramPoint);
    else
        RemovePointRange(ParallelogramPoint, ParallelogramPoint);
    ParallelogramPoint = -1;
}

void parallelogramMove(DrawContext* ctx)
{
    ObjectRec* o = parallelogram();
    PointRec* moving = PointInRange(ParallelogramPoint, 0);
    if (!o || !moving)
        return;
    HDC hdc = ctx->windowDC;
    // With two corners placed, the old outline is erased by drawing it again in XOR. Before that
    // it is overdrawn in background colour.
    const bool xor_ = PointListCount >= 2;
    if (hdc) {
        SetROP2(hdc, xor_ ? R2_XORPEN : R2_COPYPEN);
        DrawObject(hdc, o, xor_ ? SELECTEDOBJECTCOLOR : BACKGROUNDCOLOR);
    }
    placeAtMouse(moving);
    ProjectPoint(moving);
    if (hdc) {
        DrawObject(hdc, o, SELECTEDOBJECTCOLOR);
        SetROP2(hdc, R2_COPYPEN);
    }
}

void cancelParallelogram();

void parallelogramClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    ObjectRec* o = parallelogram();
    // A missing object or a count outside 0..2 ends the tool without touching any point.
    if (!o || PointListCount < 0 || PointListCount > 2) {
        AddParallelogramTool = 0;
        AddBusy = 0;
        RefreshToolTitle(hwnd);
        return;
    }
    HDC hdc = ctx->windowDC;
    // The XOR draw removes the outline as shown; it is drawn again once the corner is set.
    if (hdc) {
        SetROP2(hdc, R2_XORPEN);
        DrawObject(hdc, o, SELECTEDOBJECTCOLOR);
    }
    int32_t corner = -1;
    bool needMoving = true;
    if (!TypedClick) {
        MouseX = x;
        MouseY = y;
        PickPoint();
        // A click on an existing point below the moving point's index makes that point the corner,
        // and the moving point is kept for the next corner.
        if (CurrentPoint >= 0 && CurrentPoint < ParallelogramPoint) {
            corner = CurrentPoint;
            needMoving = false;
        }
    }
    // Otherwise the moving point itself becomes the corner at the typed or mouse position, and a
    // fresh moving point is made.
    if (corner < 0) {
        corner = ParallelogramPoint;
        if (PointRec* p = PointInRange(corner, 0)) {
            if (TypedClick) {
                p->x = TypedCoords[0];
                p->y = TypedCoords[1];
                p->z = TypedCoords[2];
            } else {
                placeAtMouse(p);
            }
            p->active = PointMode ? 1 : 0;
            ProjectPoint(p);
        }
    }
    if (needMoving)
        ParallelogramPoint = NewPoint(hwnd);
    PackedI32* field = cornerField(o, PointListCount);
    if (field && PointInRange(corner, 0))
        *field = corner;

    PointRec* cornerPoint = PointInRange(corner, 0);
    if (hdc && cornerPoint)
        DrawPointMarker(hdc, cornerPoint, SELECTEDPOINTCOLOR);
    PointRec* moving = PointInRange(ParallelogramPoint, 0);
    // The moving point starts as a copy of the corner, so the next edge begins at zero length.
    if (moving && cornerPoint)
        *moving = *cornerPoint;
    if (hdc) {
        SetROP2(hdc, R2_XORPEN);
        DrawObject(hdc, o, SELECTEDOBJECTCOLOR);
        SetROP2(hdc, R2_COPYPEN);
    }

    if (ParallelogramPoint < 0) {
        // No moving point could be made. A parallelogram short of its last
        // corner would stand on one point twice: it goes, and the corners
        // clicked so far stay, as when a command cancels it. After the last
        // corner it is whole and stays.
        if (PointListCount < 2)
            cancelParallelogram();
        pointTableFull(hwnd, AddParallelogramTool);
        ParallelogramObject = -1;
        PointListCount = 0;
        return;
    }
    // The third corner completes the parallelogram, and the spare moving point is removed.
    if (PointListCount == 2) {
        removeMovingPoint();
        ParallelogramObject = -1;
        PointListCount = 0;
        AddParallelogramTool = 0;
        AddBusy = 0;
        RefreshToolTitle(hwnd);
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
        return;
    }
    // The next corner field is pointed at the moving point so the outline follows the mouse. After
    // the first click, field 0 holds the corner, field 1 the moving point, and the count becomes
    // 1.
    if (PackedI32* next = cornerField(o, PointListCount + 1))
        *next = ParallelogramPoint;
    ++PointListCount;
}

// Cancelling an unfinished parallelogram removes it and its moving point;
// the corners already clicked stay, as an outline's points do.
void cancelParallelogram()
{
    // The object is freed while it is the newest record; otherwise it is deleted and later records
    // shift down.
    if (parallelogram()) {
        if (ParallelogramObject == LastObject)
            FreeObject(ParallelogramObject);
        else
            DeleteObjectRange(RecordWatcher(), ParallelogramObject, ParallelogramObject);
    }
    removeMovingPoint();
    ParallelogramObject = -1;
    PointListCount = 0;
}

// ---- outline tools ----------------------------------------------------------------

uint8_t& outlineFlag()
{
    // Checked in this order; when neither polygon nor spin is armed, the extrude flag is returned.
    if (AddPolygonTool)
        return AddPolygonTool;
    if (AddSpinTool)
        return AddSpinTool;
    return AddExtrudeTool;
}

void discardOutline()
{
    FreePointList();
    PointListCount = 0;
}

void xorLine(HDC hdc, int x0, int y0, int x1, int y1)
{
    // Draws with whatever ROP the caller set; under XOR, the same line drawn twice cancels out.
    MoveToEx(hdc, x0, y0, nullptr);
    LineTo(hdc, x1, y1);
}

void outlineClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    uint8_t& flag = outlineFlag();
    // While the list is at PointListCapacity every click is refused.
    if (!PointList || PointListCount < 0 || PointListCount >= PointListCapacity) {
        // The outline holds no more: the click is refused and the tool
        // goes on, so the outline can still be built.
        showInfo(hwnd, "No more than 1000 Points in one Outline");
        return;
    }
    int32_t point;
    // A typed click always makes a fresh point; a mouse click may reuse an existing point through
    // PickOrCreatePoint.
    if (TypedClick) {
        point = NewPoint(hwnd);
        if (point >= 0) {
            PointRec* p = PointTable[point];
            p->x = TypedCoords[0];
            p->y = TypedCoords[1];
            p->z = TypedCoords[2];
            p->active = 0;
            // In the window the rubber line from the anchor to the last mouse position is XORed
            // away; in the backing store the line to this click is drawn for good.
            if (PointListCount > 0) {
                if (ctx->windowDC) {
                    SetROP2(ctx->windowDC, R2_XORPEN);
                    SelectColorPen(ctx->windowDC, DESELECTEDOBJECTCOLOR);
                    xorLine(ctx->windowDC, AnchorX, AnchorY, LastMouseX, LastMouseY);
                    SetROP2(ctx->windowDC, R2_COPYPEN);
                }
                if (ctx->memoryDC) {
                    SelectColorPen(ctx->memoryDC, DESELECTEDOBJECTCOLOR);
                    xorLine(ctx->memoryDC, AnchorX, AnchorY, x, y);
                }
            }
        }
    } else {
        point = PickOrCreatePoint(hwnd, x, y);
    }
    // A failure drops the whole outline; points already made stay in the table.
    if (point < 0) {
        pointTableFull(hwnd, flag);
        discardOutline();
        return;
    }
    PointList[PointListCount] = point;
    ++PointListCount;
    NewPointIndex = point;
    // This click becomes the anchor of the next rubber line.
    AnchorX = x;
    AnchorY = y;
    PointRec* p = PointTable[point];
    ProjectPoint(p);
    InBothDCs(ctx, [&](HDC hdc) { DrawPointMarker(hdc, p, SELECTEDPOINTCOLOR); });
}

void outlineMove(DrawContext* ctx, int16_t x, int16_t y)
{
    HDC hdc = ctx->windowDC;
    // Nothing is drawn before the first point.
    if (PointListCount <= 0 || !hdc)
        return;
    SetROP2(hdc, R2_XORPEN);
    SelectColorPen(hdc, DESELECTEDOBJECTCOLOR);
    // The line to LastMouseX/LastMouseY is drawn again to erase it, then the line to the new
    // position is drawn.
    xorLine(hdc, AnchorX, AnchorY, LastMouseX, LastMouseY);
    xorLine(hdc, AnchorX, AnchorY, x, y);
    SetROP2(hdc, R2_COPYPEN);
}

// The outline's points, or null when they no longer all exist.
bool outlineIntact()
{
    if (!PointList)
        return false;
    // A point removed since it was clicked fails the check, so no face can name it.
    for (int32_t i = 0; i < PointListCount; ++i)
        if (!PointInRange(PointList[i], 0))
            return false;
    return true;
}

void buildPolygon(HWND hwnd)
{
    // The tool ends first, so it is over whatever the outcome.
    endTool(hwnd, AddPolygonTool);
    if (PointListCount < 3 || !outlineIntact()) {
        showInfo(hwnd, "INVALID NEED AT LEAST 3 POINTS FOR A POLYGON");
        discardOutline();
        return;
    }
    // A fan from the first point: 5 points give (0,1,2), (0,2,3) and (0,3,4), that is n - 2 faces.
    for (int32_t i = 2; i < PointListCount; ++i) {
        const int32_t index = NewObject(OBJ_POLYGON);
        if (index < 0) {
            // The faces made so far stay.
            ShowAllocError("addtools", POLYGON_FACE_LINE);
            break;
        }
        CurrentPolygon = &ObjectTable[index]->polygon;
        CurrentPolygon->pointA = PointList[0];
        CurrentPolygon->pointB = PointList[i - 1];
        CurrentPolygon->pointC = PointList[i];
        CurrentPolygon->attribute = CurrentAttribute;
        CurrentPolygon->kind = OBJ_POLYGON;
    }
    discardOutline();
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void endSpin(HWND hwnd)
{
    discardOutline();
    endTool(hwnd, AddSpinTool);
}

void buildSpin(HWND hwnd)
{
    const int32_t n = PointListCount;
    if (n < 2 || !outlineIntact()) {
        showInfo(hwnd, "INVALID NEED AT LEAST 2 POINTS FOR A SPIN");
        endSpin(hwnd);
        return;
    }
    const int32_t last = n - 1;
    // With more than two points, the ends 0 and last are neither copied nor rotated, and every
    // ring shares them; only first..lastInner turn. With two points (last = 1), first = 0 and
    // lastInner = 1, so both points turn.
    const int32_t first = last > 1 ? 1 : 0;
    const int32_t lastInner = last > 1 ? last - 1 : 1;

    if (runDialog(AddDialogs.spin, hwnd) == 0 || !AddDialogs.spinSections) {
        endSpin(hwnd);
        return;
    }
    int16_t& sections = *AddDialogs.spinSections;
    // The dialog's count is lowered by one and written back. m is the number of extra rings: 8
    // sections give m = 7, rings 0..7, 45 degrees apart.
    sections = static_cast<int16_t>(sections - 1);
    const int32_t m = sections;
    if (m < 0) {
        // No section to turn: nothing is built.
        endSpin(hwnd);
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
        return;
    }

    // Rings 0 .. m, each n point indices; ring m + 1 is ring 0.
    int32_t* rings = static_cast<int32_t*>(AllocZeroed(static_cast<size_t>(m + 1) * static_cast<size_t>(n) * sizeof(int32_t)));
    if (!rings) {
        ShowAllocError("addtools", SPIN_RING_LINE);
        endSpin(hwnd);
        return;
    }
    // k > m maps to ring 0, so the joins after the last ring close back on the outline.
    auto ring = [&](int32_t k, int32_t j) -> int32_t& { return rings[static_cast<size_t>(k > m ? 0 : k) * n + j]; };
    // Ring 0 takes the outline's indices before the list is freed.
    memcpy(rings, PointList, static_cast<size_t>(n) * sizeof(int32_t));
    FreePointList();
    PointListCount = 0;

    // Sections copied whole; a full table stops at the one being copied,
    // whose copies are taken back.
    int32_t made = m;
    for (int32_t k = 1; k <= m && made == m; ++k) {
        for (int32_t j = first; j <= lastInner; ++j) {
            const int32_t copy = NewPoint(hwnd);
            if (copy < 0) {
                // The failing ring's copies made so far are freed from the back while each is
                // still the newest point.
                for (int32_t back = j - 1; back >= first; --back)
                    if (ring(k, back) == LastPoint)
                        FreePoint(ring(k, back));
                showInfo(hwnd, "Maximum Points Reached!");
                AddSpinTool = 0;
                AddBusy = 0;
                made = k - 1;
                break;
            }
            *PointTable[copy] = *PointTable[ring(0, j)];
            ring(k, j) = copy;
        }
        // Complete rings share the outline's end points.
        if (made == m && last > 1) {
            ring(k, 0) = ring(0, 0);
            ring(k, last) = ring(0, last);
        }
    }
    for (int32_t k = 0; k <= made; ++k)
        for (int32_t j = 0; j <= last; ++j)
            PointTable[ring(k, j)]->active = PointMode ? 1 : 0;

    // Each ring turns about the cursor in the plane of the horizontal and depth axes, ring k by k
    // * 360 / (m + 1) degrees: m = 3 gives 0, 90, 180 and 270.
    const double cursor[3] = {CursorPoint->x, CursorPoint->y, CursorPoint->z};
    for (int32_t k = 0; k <= made; ++k) {
        const double angle = k * (360.0 / (m + 1)) * DEGREES_TO_RADIANS;
        for (int32_t j = first; j <= lastInner; ++j) {
            PointRec* p = PointTable[ring(k, j)];
            p->x -= cursor[0];
            p->y -= cursor[1];
            p->z -= cursor[2];
            RotatePointInPlane(p, angle, HorizontalAxis, DepthAxis);
            p->x += cursor[0];
            p->y += cursor[1];
            p->z += cursor[2];
            ProjectPoint(p);
        }
    }

    // Joins section k to section k + 1; the last section is joined back to
    // the outline only when every section was made.
    const int32_t joins = made == m ? m : made - 1;
    bool failed = false;
    // Once FanTriangulate returns nonzero, no more faces are made.
    auto face = [&](std::initializer_list<int32_t> corners) {
        if (!failed)
            failed = FanTriangulate(static_cast<int32_t>(corners.size()), corners.begin(), PointMode) != 0;
    };
    // End caps: triangles fanned from the shared axis end points to neighbouring rings.
    if (last > 1)
        for (int32_t k = 0; k <= joins; ++k)
            face({ring(0, 0), ring(k, 1), ring(k + 1, 1)});
    // Quads between neighbouring inner points on neighbouring rings.
    for (int32_t j = first; j <= lastInner - 1; ++j)
        for (int32_t k = 0; k <= joins; ++k)
            face({ring(k, j), ring(k, j + 1), ring(k + 1, j + 1), ring(k + 1, j)});
    if (last > 1)
        for (int32_t k = 0; k <= joins; ++k)
            face({ring(0, last), ring(k, last - 1), ring(k + 1, last - 1)});

    free(rings);
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
    endSpin(hwnd);
}

void buildExtrude(HWND hwnd)
{
    // The tool ends first, so it is over whatever the outcome.
    endTool(hwnd, AddExtrudeTool);
    const int32_t n = PointListCount;
    if (n < 3 || !outlineIntact()) {
        showInfo(hwnd, "INVALID NEED AT LEAST 3 POINTS FOR A POLYGON");
        discardOutline();
        return;
    }
    if (runDialog(AddDialogs.extrude, hwnd) == 0 || !AddDialogs.extrudeDepth) {
        discardOutline();
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
        return;
    }
    const double depth = *AddDialogs.extrudeDepth;
    // Every outline point is checked for overflow before any copy is made.
    for (int32_t i = 0; i < n; ++i) {
        if (!isfinite(PointAxis(*PointTable[PointList[i]], DepthAxis) + depth)) {
            showInfo(hwnd, "Extrude depth out of range");
            discardOutline();
            PostMessageA(hwnd, PM_REDRAW, 0, 0);
            return;
        }
    }
    int32_t copies[OUTLINE_LIST_SIZE];
    int32_t made = 0;
    for (; made < n && made < OUTLINE_LIST_SIZE; ++made) {
        const int32_t q = NewPoint(hwnd);
        if (q < 0) {
            showInfo(hwnd, "Maximum Points Reached!");
            break;
        }
        *PointTable[q] = *PointTable[PointList[made]];
        PointAxis(*PointTable[q], DepthAxis) += depth;
        // The copies are active whatever PointMode says.
        PointTable[q]->active = 1;
        copies[made] = q;
    }
    // Only the quads whose copies were all made.
    for (int32_t i = 0; i + 1 < made; ++i) {
        const int32_t quad[4] = {PointList[i], PointList[i + 1], copies[i + 1], copies[i]};
        FanTriangulate(4, quad, PointMode);
    }
    discardOutline();
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

}  // namespace

// Unless the centre moved, the old circle is inverted away before the new one is drawn; a moved
// centre means a repaint has already removed it. Returns the scene radius: dx 30, dy 40 and
// AspectRatio 1 give 50 pixels, which at ViewScale 2 is 100.
double TrackRubberCircle(HDC hdc, int16_t x, int16_t y)
{
    const bool recentred = recentreRubberCircle();
    SetROP2(hdc, R2_NOT);
    if (!recentred)
        DrawCircle2D(hdc, RubberCenterX, RubberCenterY, RubberRadius, RUBBER_COLOUR);
    const int16_t dx = static_cast<int16_t>(x - RubberCenterX);
    const int16_t dy = static_cast<int16_t>(y - RubberCenterY);
    const double dv = dy * AspectRatio;
    RubberRadius = sqrt(static_cast<double>(dx) * dx + dv * dv);
    DrawCircle2D(hdc, RubberCenterX, RubberCenterY, RubberRadius, RUBBER_COLOUR);
    SetROP2(hdc, R2_COPYPEN);
    return RubberRadius * ViewScale;
}

bool AddToolTracksCircle()
{
    // True while a circle tool has had its centre click and is waiting for a radius.
    return (AddSphereTool && SphereStep != 0) || (AddAnnulusTool && (RingStep == 1 || RingStep == 2)) ||
           (AddLampTool && (RingStep == 1 || RingStep == 2)) || (AddWaveSourceTool && (WaveStep == 1 || WaveStep == 2));
}

bool OutlineToolArmed() { return AddPolygonTool || AddParallelogramTool || AddSpinTool || AddExtrudeTool; }

void OutlineToolMouseMove(DrawContext* ctx, HWND, int16_t x, int16_t y)
{
    // The parallelogram has its own move handling through its spare moving point; the other
    // outline tools get a rubber line.
    if (AddParallelogramTool)
        parallelogramMove(ctx);
    else
        outlineMove(ctx, x, y);
}

bool AddToolArmed()
{
    return AddPointTool || AddSphereTool || AddLampTool || AddPolygonTool || AddAnnulusTool || AddSuperQuadricTool ||
           AddWaveSourceTool || AddParallelogramTool || AddSpinTool || AddExtrudeTool;
}

void AddToolLeftClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y)
{
    // Without the point and object tables a click does nothing.
    if (!PointTable || !ObjectTable)
        return;
    // A click right after a zoom, with no mouse move between, takes its
    // radius from the centre as the picture now shows it.
    if (AddToolTracksCircle() && !TypedClick) {
        PointRec* centre = PointInRange(NewPointIndex, 0);
        if (centre)
            ProjectPoint(centre);
        // The circle is moved only when the centre's projection differs from the kept centre.
        if (centre && (centre->screenX != RubberCenterX || centre->screenY != RubberCenterY)) {
            if (ctx->windowDC) {
                TrackRubberCircle(ctx->windowDC, x, y);
            } else {
                recentreRubberCircle();
                rubberToRadius(nullptr, hypot(static_cast<double>(x - RubberCenterX), (y - RubberCenterY) * AspectRatio));
            }
        }
    }
    // Only one tool takes the click, picked in this order.
    if (AddPointTool)
        pointClick(ctx, hwnd);
    else if (AddSphereTool)
        sphereClick(ctx, hwnd, x, y);
    else if (AddLampTool)
        lampClick(ctx, hwnd, x, y);
    else if (AddAnnulusTool)
        annulusClick(ctx, hwnd);
    else if (AddSuperQuadricTool)
        superQClick(hwnd);
    else if (AddWaveSourceTool)
        waveClick(ctx, hwnd, x, y);
    else if (AddParallelogramTool)
        parallelogramClick(ctx, hwnd, x, y);
    else if (AddPolygonTool || AddSpinTool || AddExtrudeTool)
        outlineClick(ctx, hwnd, x, y);
}

void AddToolRightClick(DrawContext*, HWND hwnd)
{
    // Point, sphere, light source, super-quadric and wave tools just end; polygon, spin and
    // extrude are built. The annulus and the parallelogram are not handled here.
    if (AddPointTool) {
        endTool(hwnd, AddPointTool);
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
    }
    if (AddSphereTool)
        endTool(hwnd, AddSphereTool);
    if (AddLampTool)
        endTool(hwnd, AddLampTool);
    if (AddPolygonTool)
        buildPolygon(hwnd);
    if (AddSuperQuadricTool)
        endTool(hwnd, AddSuperQuadricTool);
    if (AddWaveSourceTool)
        endTool(hwnd, AddWaveSourceTool);
    if (AddSpinTool)
        buildSpin(hwnd);
    if (AddExtrudeTool)
        buildExtrude(hwnd);
}

void CancelAddTool(DrawContext*, HWND hwnd)
{
    if (!AddToolArmed())
        return;
    if (AddParallelogramTool)
        cancelParallelogram();
    if (AddAnnulusTool && RingStep != 0) {
        // The unfinished annulus and its centre, which nothing else uses;
        // records a load added since lie above them and move down.
        if (ObjectRec* o = objectAt(NewObjectIndex, OBJ_ANNULUS); o && o->annulus.center == NewPointIndex) {
            if (NewObjectIndex == LastObject)
                FreeObject(NewObjectIndex);
            else
                DeleteObjectRange(RecordWatcher(), NewObjectIndex, NewObjectIndex);
            if (NewPointIndex == LastPoint)
                FreePoint(NewPointIndex);
            else if (PointInRange(NewPointIndex, 0))
                RemovePointRange(NewPointIndex, NewPointIndex);
        }
        NewObjectIndex = NewPointIndex = -1;
        RingStep = 0;
    }
    // Every tool flag is cleared and the outline dropped, whichever tool was armed.
    AddPointTool = AddSphereTool = AddLampTool = AddPolygonTool = AddAnnulusTool = AddSuperQuadricTool = 0;
    AddWaveSourceTool = AddParallelogramTool = AddSpinTool = AddExtrudeTool = 0;
    AddBusy = 0;
    discardOutline();
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
    RefreshToolTitle(hwnd);
}

// Counts the distinct existing points and how many the coming delete takes: the current point, or
// active points. Corners {5, 5, 7} with 7 current give clicked 2, taken 1, kept 1, so the text
// reads "1 of its 2 corner points is deleted as you asked, the other stays".
void DescribeUnfinishedShape(char* text, size_t size, const char* what, const char* noun, const int32_t* points,
                             int32_t count, DeleteTakes after)
{
    // A point clicked twice is one point.
    int32_t clicked = 0, taken = 0;
    for (int32_t i = 0; i < count; ++i) {
        bool seen = false;
        for (int32_t j = 0; j < i && !seen; ++j)
            seen = points[j] == points[i];
        const PointRec* p = seen ? nullptr : PointInRange(points[i], 0);
        if (!p)
            continue;
        ++clicked;
        if ((after == DeleteTakes::CurrentPoint && points[i] == CurrentPoint) ||
            (after == DeleteTakes::ActivePoints && p->active))
            ++taken;
    }
    const int32_t kept = clicked - taken;
    if (taken == 0)
        snprintf(text, size, "%s; its %s %s", what, noun, clicked == 1 ? "point stays" : "points stay");
    else if (kept == 0)
        snprintf(text, size, "%s; its %s %s deleted as you asked", what, noun,
                 clicked == 1 ? "point is" : "points are");
    else if (kept == 1)
        snprintf(text, size, "%s; %d of its %d %s points %s deleted as you asked, the other stays", what,
                 static_cast<int>(taken), static_cast<int>(clicked), noun, taken == 1 ? "is" : "are");
    else
        snprintf(text, size, "%s; %d of its %d %s points %s deleted as you asked, the other %d stay", what,
                 static_cast<int>(taken), static_cast<int>(clicked), noun, taken == 1 ? "is" : "are",
                 static_cast<int>(kept));
}

void EndAddToolByCommand(DrawContext* ctx, HWND hwnd, DeleteTakes after)
{
    // Tools other than the annulus and the parallelogram end through the right-click path, so
    // outline tools get built.
    if (!AddAnnulusTool && !AddParallelogramTool) {
        AddToolRightClick(ctx, hwnd);
        return;
    }
    // Only what the user has clicked is worth a word.
    char removed[160] = "";
    if (AddAnnulusTool && RingStep != 0) {
        snprintf(removed, sizeof removed, "The unfinished Annulus was removed");
    } else if (AddParallelogramTool && PointListCount > 0) {
        // At most the first two corner fields exist as clicked corners.
        int32_t corners[2];
        int32_t count = 0;
        if (ObjectRec* o = parallelogram())
            for (int32_t k = 0; k < PointListCount && k < 2; ++k)
                if (PackedI32* field = cornerField(o, k))
                    corners[count++] = *field;
        DescribeUnfinishedShape(removed, sizeof removed, "The unfinished Parallelogram was removed", "corner",
                                corners, count, after);
    }
    // The text is built before CancelAddTool, which frees the parallelogram and resets
    // PointListCount.
    CancelAddTool(ctx, hwnd);
    if (removed[0])
        showInfo(hwnd, removed);
}

bool StartParallelogram(HWND hwnd)
{
    PointListCount = 0;
    // A single point serves as all three corners and as the moving point until the first click.
    ParallelogramPoint = NewPoint(hwnd);
    if (ParallelogramPoint < 0) {
        // As every Add tool says it when its point finds no room.
        showInfo(hwnd, "Maximum Points Reached!");
        return false;
    }
    ParallelogramObject = NewObject(OBJ_PARALLELOGRAM);
    if (ParallelogramObject < 0) {
        ShowAllocError("wmcommnd", PARALLELOGRAM_OBJECT_LINE);
        // When the record cannot be made, the point just made is freed again.
        FreePoint(ParallelogramPoint);
        ParallelogramPoint = -1;
        return false;
    }
    LoadObjectPointRefs(ParallelogramObject);
    CurrentParallelogram = &ObjectTable[ParallelogramObject]->parallelogram;
    CurrentParallelogram->kind = OBJ_PARALLELOGRAM;
    CurrentParallelogram->attribute = CurrentAttribute;
    CurrentParallelogram->pointA = CurrentParallelogram->pointB = CurrentParallelogram->pointC = ParallelogramPoint;
    placeAtMouse(PointTable[ParallelogramPoint]);
    return true;
}

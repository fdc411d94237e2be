/*
 * Applies the transform dialogs' settings and the move tool to the point and object tables.
 * ScaleActive and RotateActive change the active points, then the sizes or orientation of the
 * primitives whose centre is an active point. Each writer first works out a point's new position
 * and keeps the old one when any coordinate is not finite. The marking functions rewrite every
 * object's active flag, clearing all flags before setting any, so the marks follow only the
 * current state. BeginMove prepares a move: it keeps CurrentPoint in SavedPoint, makes the cursor
 * the handle and records the handle's start in MoveStartPos and MoveLastPos.
 */
#include "view/transform.h"

#include <math.h>

#include "scene/util.h"
#include "view/camera.h"
#include "view/projection.h"
#include "view/toolstate.h"

double RotatorAngles[3];
double ScalerFactors[3];
// 0 makes ScaleActive work about the centre of the active points' bounding box and RotateActive
// about the scene origin.
uint8_t AboutCursor;
double MoveStartPos[3];
double MoveLastPos[3];

namespace {

// Angles below this many radians leave the points alone; the orientation
// triples still take them.
constexpr double MIN_POINT_ANGLE = 1e-6;

// Null both for an empty slot and for an inactive point. The index is used directly, so callers
// keep it within 0..LastPoint.
PointRec* activePoint(int32_t index)
{
    PointRec* p = PointTable[index];
    return p && p->active ? p : nullptr;
}

// The record of the object's centre point when that point is an active
// user point; null for faces and for a reference outside the scene.
PointRec* activeCentre(int32_t object)
{
    // Faces are left out because their references are corners, not a centre. The first loaded
    // reference is taken as the centre, and a negative reference such as a reserved point gives
    // null.
    const ObjectRec* o = ObjectTable[object];
    if (!o || o->header.kind == OBJ_POLYGON || o->header.kind == OBJ_PARALLELOGRAM)
        return nullptr;
    if (!LoadObjectPointRefs(object))
        return nullptr;
    const int32_t centre = *ObjectPointRefs[0];
    if (centre < 0 || centre > LastPoint)
        return nullptr;
    return activePoint(centre);
}

// True only when all n values are finite; n of 0 gives true.
bool allFinite(const double* v, int n)
{
    for (int i = 0; i < n; ++i)
        if (!isfinite(v[i]))
            return false;
    return true;
}

// field := field * factor, unless the product is not a finite number.
void scaleField(double& field, double factor)
{
    const double scaled = field * factor;
    if (isfinite(scaled))
        field = scaled;
}

}  // namespace

void ScaleActive()
{
    // Nothing changes when there is no point or when a factor is infinite or NaN.
    if (!PointTable || LastPoint == -1 || !allFinite(ScalerFactors, 3))
        return;

    double c[3];
    if (AboutCursor) {
        c[0] = CursorPoint->x;
        c[1] = CursorPoint->y;
        c[2] = CursorPoint->z;
    } else {
        double lo[3], hi[3];
        bool any = false;
        // The box spans the active points only. Example: active x values 2 and 10 give a centre x
        // of 6, and a factor of 2 moves them to -2 and 14.
        for (int32_t i = 0; i <= LastPoint; ++i) {
            const PointRec* p = activePoint(i);
            if (!p)
                continue;
            const double v[3] = {p->x, p->y, p->z};
            for (int a = 0; a < 3; ++a) {
                if (!any || v[a] < lo[a])
                    lo[a] = v[a];
                if (!any || v[a] > hi[a])
                    hi[a] = v[a];
            }
            any = true;
        }
        // With no active point, the objects are left unscaled as well.
        if (!any)
            return;
        for (int a = 0; a < 3; ++a)
            c[a] = lo[a] + (hi[a] - lo[a]) / 2.0;
    }

    for (int32_t i = 0; i <= LastPoint; ++i) {
        PointRec* p = activePoint(i);
        if (!p)
            continue;
        // A point whose scaled position overflows stays where it is.
        const double v[3] = {c[0] + ScalerFactors[0] * (p->x - c[0]), c[1] + (p->y - c[1]) * ScalerFactors[1],
                             c[2] + (p->z - c[2]) * ScalerFactors[2]};
        if (!allFinite(v, 3))
            continue;
        p->x = v[0];
        p->y = v[1];
        p->z = v[2];
    }

    // Radii take the mean factor. Example: factors 2, 2 and 5 give s = 3, so a sphere of radius
    // 1.5 becomes 4.5. Superquadrics keep one factor per axis.
    const double s = (ScalerFactors[0] + ScalerFactors[1] + ScalerFactors[2]) / 3.0;
    for (int32_t i = 0; i <= LastObject; ++i) {
        // Only primitives centred on an active point are resized; faces follow their corner
        // points, which were moved above.
        if (!activeCentre(i))
            continue;
        ObjectRec* o = ObjectTable[i];
        switch (o->header.kind) {
        case OBJ_SPHERE:
            scaleField(o->sphere.radius, s);
            break;
        case OBJ_ANNULUS:
            scaleField(o->annulus.radius1, s);
            scaleField(o->annulus.radius2, s);
            break;
        case OBJ_SUPERQUADRIC:
            scaleField(o->superq.scaleX, ScalerFactors[0]);
            scaleField(o->superq.scaleY, ScalerFactors[1]);
            scaleField(o->superq.scaleZ, ScalerFactors[2]);
            break;
        case OBJ_WAVESOURCE:
            scaleField(o->wave.crestDistance, s);
            scaleField(o->wave.propagation, s);
            break;
        case OBJ_LIGHTSOURCE:
            scaleField(o->light.fallOff, s);
            scaleField(o->light.radius, s);
            break;
        default:
            break;
        }
    }
}

void RotateActive()
{
    if (!PointTable || !allFinite(RotatorAngles, 3))
        return;
    const double ax = RotatorAngles[0] * DEGREES_TO_RADIANS;
    const double ay = RotatorAngles[1] * DEGREES_TO_RADIANS;
    const double az = RotatorAngles[2] * DEGREES_TO_RADIANS;

    for (int32_t i = 0; i <= LastObject; ++i) {
        ObjectRec* o = ObjectTable[i];
        // Only annuli and superquadrics carry orientation triples. They take the angles even when
        // these fall below MIN_POINT_ANGLE.
        if (o && (o->header.kind == OBJ_ANNULUS || o->header.kind == OBJ_SUPERQUADRIC) && activeCentre(i))
            RotateOrientation(o, ax, ay, az);
    }

    // Without AboutCursor the pivot is the origin, unlike ScaleActive, which uses the box centre.
    const double c[3] = {AboutCursor ? CursorPoint->x : 0.0, AboutCursor ? CursorPoint->y : 0.0,
                         AboutCursor ? CursorPoint->z : 0.0};
    for (int32_t i = 0; i <= LastPoint; ++i) {
        PointRec* p = activePoint(i);
        if (!p)
            continue;
        // Turned on a copy, so that a point whose result overflows stays
        // where it was.
        PointRec q = *p;
        q.x -= c[0];
        q.y -= c[1];
        q.z -= c[2];
        // Each turn acts on the result of the one before, so the order x, y, z changes the outcome
        // for combined angles.
        if (fabs(ax) > MIN_POINT_ANGLE)
            RotatePointInPlane(&q, ax, 2, 1);
        if (fabs(ay) > MIN_POINT_ANGLE)
            RotatePointInPlane(&q, ay, 0, 2);
        if (fabs(az) > MIN_POINT_ANGLE)
            RotatePointInPlane(&q, az, 0, 1);
        const double v[3] = {q.x + c[0], q.y + c[1], q.z + c[2]};
        if (!allFinite(v, 3))
            continue;
        p->x = v[0];
        p->y = v[1];
        p->z = v[2];
    }
}

bool ObjectUsesPoint(long object, long point)
{
    // An object whose references cannot be loaded counts as not using the point.
    if (!LoadObjectPointRefs(object))
        return false;
    for (PackedI32* ref : ObjectPointRefs)
        if (*ref == point)
            return true;
    return false;
}

void MarkObjectsUsingCurrentPoint()
{
    if (!ObjectTable)
        return;
    // Clearing first unmarks objects that were marked before but do not use CurrentPoint.
    for (int32_t i = 0; i <= LastObject; ++i)
        if (ObjectTable[i])
            ObjectTable[i]->header.active = 0;
    for (int32_t i = 0; i <= LastObject; ++i)
        if (ObjectTable[i] && ObjectUsesPoint(i, CurrentPoint))
            ObjectTable[i]->header.active = 1;
}

void MarkObjectsOfActivePoints()
{
    if (!PointTable || !ObjectTable)
        return;
    for (int32_t i = 0; i <= LastObject; ++i)
        if (ObjectTable[i])
            ObjectTable[i]->header.active = 0;
    for (int32_t i = 0; i <= LastObject; ++i) {
        if (!ObjectTable[i] || !LoadObjectPointRefs(i))
            continue;
        for (PackedI32* ref : ObjectPointRefs) {
            const int32_t index = *ref;
            // Reserved negative references never mark an object; one active user point is enough,
            // and the break skips the rest.
            if (index >= 0 && index <= LastPoint && activePoint(index)) {
                ObjectTable[i]->header.active = 1;
                break;
            }
        }
    }
}

bool BeginMove(HDC hdc)
{
    // SavedPoint is taken first so that every failure path can put CurrentPoint back.
    SavedPoint = CurrentPoint;
    CurrentPoint = PT_CURSOR;
    if (!PointTable || !ObjectTable) {
        CurrentPoint = SavedPoint;
        return false;
    }

    // The marks stay even when the move is refused; with no active point every object ends up
    // unmarked.
    MarkObjectsOfActivePoints();

    bool any = false;
    for (int32_t i = 0; i <= LastPoint && !any; ++i)
        any = activePoint(i) != nullptr;
    if (!any) {
        // No move follows to end it, so the picked point is not lost.
        CurrentPoint = SavedPoint;
        return false;
    }

    MoveStartPos[0] = CursorPoint->x;
    MoveStartPos[1] = CursorPoint->y;
    MoveStartPos[2] = CursorPoint->z;
    for (int a = 0; a < 3; ++a)
        MoveLastPos[a] = MoveStartPos[a];
    MouseScenePos[MOUSE_DEPTH] = PointAxis(*CursorPoint, DepthAxis);

    // The context is optional; when given, pens draw as they are.
    if (hdc)
        SetROP2(hdc, R2_COPYPEN);
    return true;
}

void TranslateActivePoints(const double delta[3])
{
    if (!PointTable || !allFinite(delta, 3))
        return;
    for (int32_t i = 0; i <= LastPoint; ++i) {
        PointRec* p = activePoint(i);
        if (!p)
            continue;
        const double v[3] = {p->x + delta[0], p->y + delta[1], p->z + delta[2]};
        if (!allFinite(v, 3))
            continue;
        p->x = v[0];
        p->y = v[1];
        p->z = v[2];
        // Reprojecting keeps the cached window position in step; a skipped point keeps its old
        // one.
        ProjectPoint(p);
    }
}

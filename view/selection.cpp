/*
 * Duplicate copies each active point, records each old-to-new pair in a map kept in increasing old
 * index, and then copies every pre-existing object whose three point references all have copies,
 * pointing the new object at those copies. The map lives only for the length of one
 * DuplicateActive call. ComputeSelectionBox must run before DrawSelectionBox: it leaves, for each
 * of the six box sides, the index of the extreme active point and an integer margin, and the
 * drawing reads only those. Center Cursor measures the active points itself, and SwitchPointMode
 * clears all selection state.
 */
#include "view/selection.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "platform/seams.h"
#include "platform/services.h"
#include "scene/util.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

int32_t BoxExtremePoints[BOX_SIDES] = {-1, -1, -1, -1, -1, -1};
int16_t BoxMargins[BOX_SIDES] = {1, 1, 1, 1, 1, 1};
double TypedCoords[3] = {0.0, 0.0, 0.0};

namespace {

// Starting bounds for the box searches: any finite coordinate within plus or minus this value
// replaces them when it is first seen.
constexpr double kFarLimit = 1.03e14;

struct PointCopy {
    int32_t oldIndex;
    int32_t newIndex;
};

// Built and freed within one Duplicate, in increasing old index.
PointCopy* PointCopyMap = nullptr;
int32_t PointCopyCount = 0;

// The copy of an old point, -1 when it was not copied.
int32_t LookupPointCopy(int32_t old)
{
    // Binary search. It works because DuplicateActive appends pairs while scanning the point table
    // upward, so oldIndex increases. With PointCopyCount 0, hi is -1 and the loop never runs.
    int32_t lo = 0, hi = PointCopyCount - 1;
    while (lo <= hi) {
        const int32_t mid = lo + (hi - lo) / 2;
        if (PointCopyMap[mid].oldIndex == old)
            return PointCopyMap[mid].newIndex;
        if (PointCopyMap[mid].oldIndex < old)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

// A live point index: it rejects -1, indices past LastPoint and empty slots.
bool PointExists(int32_t index)
{
    return PointTable && index >= 0 && index <= LastPoint && PointTable[index];
}

// Copies the objects present before the Duplicate whose every point has a
// copy. False when the store refused an object.
bool CopyObjects(int32_t lastObject)
{
    // The caller takes lastObject before any copy is made, so only objects that existed before the
    // Duplicate are looked at.
    for (int32_t o = 0; o <= lastObject; ++o) {
        // Objects for which the three point references cannot be loaded are left out.
        if (!LoadObjectPointRefs(o))
            continue;
        int32_t copies[3];
        bool complete = true;
        for (int k = 0; k < 3; ++k) {
            copies[k] = LookupPointCopy(*ObjectPointRefs[k]);
            if (copies[k] < 0)
                complete = false;
        }
        if (!complete)
            continue;
        // The whole record is copied by its kind's size, old point references included; they are
        // rewritten to the copies just below.
        const int16_t kind = ObjectTable[o]->header.kind;
        const int32_t copy = NewObject(kind);
        // The first refusal ends object copying, and the objects copied so far stay.
        if (copy < 0)
            return false;
        memcpy(ObjectTable[copy], ObjectTable[o], ObjectKindSize[kind]);
        if (!LoadObjectPointRefs(copy))
            continue;
        // A one-point object's centre appears three times: writing it three
        // times writes the same copy.
        for (int k = 0; k < 3; ++k)
            *ObjectPointRefs[k] = copies[k];
    }
    return true;
}

}  // namespace

int16_t DuplicateActive(HWND hwnd)
{
    if (LastPoint < 0 || !PointTable)
        return -1;
    const int32_t pointCount = LastPoint + 1;
    // Counting the active points first sizes the map exactly.
    int32_t active = 0;
    for (int32_t i = 0; i < pointCount; ++i)
        if (PointTable[i] && PointTable[i]->active)
            ++active;
    // Nothing to copy: the caller says so.
    if (active == 0)
        return -1;

    PointCopyMap = static_cast<PointCopy*>(malloc(sizeof(PointCopy) * static_cast<size_t>(active)));
    if (!PointCopyMap) {
        ShowAllocError("util", 2696);
        return -1;
    }
    PointCopyCount = 0;
    const int32_t lastObject = LastObject;

    bool pointsRefused = false;
    // The count bound ends the scan once every active point has a copy.
    for (int32_t i = 0; i < pointCount && PointCopyCount < active; ++i) {
        if (!PointTable[i] || !PointTable[i]->active)
            continue;
        const int32_t copy = NewPoint(hwnd);
        if (copy < 0) {
            pointsRefused = true;
            break;
        }
        // The copy takes the source's whole record, including its active flag.
        memcpy(PointTable[copy], PointTable[i], sizeof(PointRec));
        PointCopyMap[PointCopyCount++] = PointCopy{i, copy};
    }
    // Shown once after the loop. The points copied so far are kept, and objects whose points all
    // made it are still copied.
    if (pointsRefused)
        AppMessageBox(hwnd, "Maximum Points Reached!", "INFO", MB_OK | MB_ICONINFORMATION);
    if (PointCopyCount == 0) {
        // Nothing was copied: the selection stays as it was, and there is
        // nothing for the Mover to move.
        free(PointCopyMap);
        PointCopyMap = nullptr;
        return -1;
    }

    // A refused object does not undo anything: the points stay copied and the function still
    // returns 0.
    if (!CopyObjects(lastObject))
        AppMessageBox(hwnd, "Maximum Objects Reached!", "ERROR", MB_OK | MB_ICONINFORMATION);

    // Deactivates every index below the old point count. A copy placed beyond it keeps the active
    // flag it took from its source.
    for (int32_t i = 0; i < pointCount; ++i)
        if (PointTable[i])
            PointTable[i]->active = 0;

    free(PointCopyMap);
    PointCopyMap = nullptr;
    PointCopyCount = 0;
    return 0;
}

namespace {

// An extent as a margin: clamped while still a double, then truncated.
int16_t MarginOf(double extent)
{
    // NaN is the only value unequal to itself. Examples: 40000.7 is clamped to 32767, and -2.9 is
    // truncated to -2.
    if (!(extent == extent))
        return 0;
    if (extent > 32767.0)
        extent = 32767.0;
    if (extent < -32768.0)
        extent = -32768.0;
    return static_cast<int16_t>(extent);
}

}  // namespace

void ComputeSelectionBox()
{
    double lo[3] = {kFarLimit, kFarLimit, kFarLimit};
    double hi[3] = {-kFarLimit, -kFarLimit, -kFarLimit};
    for (int side = 0; side < BOX_SIDES; ++side) {
        BoxMargins[side] = 1;
        BoxExtremePoints[side] = -1;
    }
    if (!PointTable)
        return;
    for (int32_t i = 0; i <= LastPoint; ++i) {
        const PointRec* p = PointTable[i];
        if (!p || !p->active)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            const double value = PointAxis(*p, axis);
            // Each bound is moved 0.1 past the new extreme, so a later point takes over a side
            // only if it lies more than 0.1 beyond. With x 5.0 and then 4.95, lo becomes 4.9 and
            // the first point stays the minimum.
            if (value < lo[axis]) {
                BoxExtremePoints[2 * axis] = i;
                lo[axis] = value - 0.1;
            }
            if (value > hi[axis]) {
                BoxExtremePoints[2 * axis + 1] = i;
                hi[axis] = value + 0.1;
            }
        }
    }
    if (!ObjectTable)
        return;
    // A sphere, annulus or superquadric with an active centre can push a bound out by its extent.
    // It then sets that side's margin but leaves BoxExtremePoints as the point pass left it. So
    // each margin is either 1 or the extent of the last shape that reached past the bound.
    for (int32_t o = 0; o <= LastObject; ++o) {
        const ObjectRec* r = ObjectTable[o];
        if (!r)
            continue;
        int32_t centre;
        double extent[3];
        switch (r->header.kind) {
        case OBJ_SPHERE:
            centre = r->sphere.center;
            extent[0] = extent[1] = extent[2] = r->sphere.radius;
            break;
        case OBJ_ANNULUS:
            centre = r->annulus.center;
            extent[0] = extent[1] = extent[2] = r->annulus.radius2;
            break;
        case OBJ_SUPERQUADRIC:
            centre = r->superq.center;
            extent[0] = r->superq.scaleX;
            extent[1] = r->superq.scaleY;
            extent[2] = r->superq.scaleZ;
            break;
        default:
            continue;
        }
        if (!PointExists(centre) || !PointTable[centre]->active)
            continue;
        for (int axis = 0; axis < 3; ++axis) {
            const double c = PointAxis(*PointTable[centre], axis);
            if (c - extent[axis] < lo[axis]) {
                BoxMargins[2 * axis] = MarginOf(extent[axis]);
                lo[axis] = c - extent[axis];
            }
            if (c + extent[axis] > hi[axis]) {
                BoxMargins[2 * axis + 1] = MarginOf(extent[axis]);
                hi[axis] = c + extent[axis];
            }
        }
    }
}

void DrawSelectionBox(HDC hdc)
{
    // A side with no live extreme point, as when no point is active, means no box is drawn at all.
    for (int side = 0; side < BOX_SIDES; ++side)
        if (!PointExists(BoxExtremePoints[side]))
            return;
    double lo[3], hi[3];
    for (int axis = 0; axis < 3; ++axis) {
        // Each side is its extreme point's coordinate pushed outward by that side's integer
        // margin.
        lo[axis] = PointAxis(*PointTable[BoxExtremePoints[2 * axis]], axis) - BoxMargins[2 * axis];
        hi[axis] = PointAxis(*PointTable[BoxExtremePoints[2 * axis + 1]], axis) + BoxMargins[2 * axis + 1];
    }
    const HGDIOBJ oldPen = SelectColorPen(hdc, SELECTEDOBJECTCOLOR);
    // The camera view draws two rectangles, at the least and the greatest z, with scene x and y as
    // the window axes, and joins their four corner pairs.
    if (PerspectiveView) {
        WindowPos faces[2][5];
        const double depth[2] = {lo[2], hi[2]};
        for (int f = 0; f < 2; ++f) {
            faces[f][0] = ProjectExact(lo[0], lo[1], depth[f]);
            faces[f][1] = ProjectExact(lo[0], hi[1], depth[f]);
            faces[f][2] = ProjectExact(hi[0], hi[1], depth[f]);
            faces[f][3] = ProjectExact(hi[0], lo[1], depth[f]);
            // Repeating the first corner closes the loop.
            faces[f][4] = faces[f][0];
            DrawWindowPolyline(hdc, faces[f], 5);
        }
        for (int k = 0; k < 4; ++k) {
            const WindowPos edge[2] = {faces[0][k], faces[1][k]};
            DrawWindowPolyline(hdc, edge, 2);
        }
    } else {
        const int h = HorizontalAxis, v = VerticalAxis;
        // The orthographic views draw one rectangle in the view's horizontal and vertical axes, at
        // the depth of the point with the least depth coordinate.
        const double depth = PointAxis(*PointTable[BoxExtremePoints[2 * DepthAxis]], DepthAxis);
        WindowPos loop[5] = {
            ProjectExact(lo[h], lo[v], depth),
            ProjectExact(lo[h], hi[v], depth),
            ProjectExact(hi[h], hi[v], depth),
            ProjectExact(hi[h], lo[v], depth),
            ProjectExact(lo[h], lo[v], depth),
        };
        DrawWindowPolyline(hdc, loop, 5);
    }
    SelectObject(hdc, oldPen);
}

void CenterCursor(HWND hwnd, HDC hdcWindow, HDC hdcMemory)
{
    double lo[3] = {kFarLimit, kFarLimit, kFarLimit};
    double hi[3] = {-kFarLimit, -kFarLimit, -kFarLimit};
    bool any = false;
    for (int32_t i = 0; PointTable && i <= LastPoint; ++i) {
        const PointRec* p = PointTable[i];
        if (!p || !p->active)
            continue;
        any = true;
        for (int axis = 0; axis < 3; ++axis) {
            const double value = PointAxis(*p, axis);
            lo[axis] = value < lo[axis] ? value : lo[axis];
            hi[axis] = value > hi[axis] ? value : hi[axis];
        }
    }
    if (!any) {
        AppMessageBox(hwnd, "No Points Selected!", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // The cursor's point record sits before index 0 of the point table.
    PointRec* cursor = PointTable[PT_CURSOR];
    if (!cursor)
        return;
    // The cross is drawn over in the background colour before the cursor moves. It is drawn again
    // in CURSORCOLOR after ProjectPoint has refreshed its screen place. A null context is skipped.
    if (hdcWindow)
        DrawCursorCross(hdcWindow, BACKGROUNDCOLOR);
    if (hdcMemory)
        DrawCursorCross(hdcMemory, BACKGROUNDCOLOR);
    for (int axis = 0; axis < 3; ++axis) {
        // The midpoint of each axis, with no padding: lo 2 and hi 10 give 6.
        TypedCoords[axis] = lo[axis] + (hi[axis] - lo[axis]) / 2.0;
        PointAxis(*cursor, axis) = TypedCoords[axis];
    }
    ProjectPoint(cursor);
    if (hdcWindow)
        DrawCursorCross(hdcWindow, CURSORCOLOR);
    if (hdcMemory)
        DrawCursorCross(hdcMemory, CURSORCOLOR);
}

void SwitchPointMode(HWND)
{
    // Any nonzero mode becomes 0.
    PointMode = PointMode ? 0 : 1;
    for (int32_t i = 0; PointTable && i <= LastPoint; ++i)
        if (PointTable[i])
            PointTable[i]->active = 0;
    for (int32_t o = 0; ObjectTable && o <= LastObject; ++o)
        if (ObjectTable[o])
            ObjectTable[o]->header.active = 0;
    CurrentPoint = -1;
}

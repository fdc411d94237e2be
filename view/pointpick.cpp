/*
 * Finds the point whose last projected window position lies under the mouse. Otherwise it adds a
 * new point at the mouse's scene position and projects it at once.
 */
#include "view/pointpick.h"

#include <math.h>

#include "scene/util.h"
#include "view/projection.h"
#include "view/toolstate.h"

namespace {

// Half the side of the square a point is picked in, exclusive.
constexpr int PICK_REACH = 3;

}  // namespace

void PickPoint()
{
    CurrentPoint = -1;
    if (!PointTable)
        return;
    for (int32_t i = 0; i <= LastPoint; ++i) {
        const PointRec* p = PointTable[i];
        if (!p)
            continue;
        // The bounds are strict on both sides, so with a reach of 3 a point at MouseX+2 is picked
        // and one at MouseX+3 is not: a 5-by-5 pixel square.
        if (MouseX - PICK_REACH < p->screenX && p->screenX < MouseX + PICK_REACH && MouseY - PICK_REACH < p->screenY &&
            p->screenY < MouseY + PICK_REACH) {
            CurrentPoint = i;
            return;
        }
    }
}

int32_t PickOrCreatePoint(HWND hwnd, int16_t x, int16_t y)
{
    // PickPoint reads MouseX and MouseY, so they are set before it runs.
    MouseX = x;
    MouseY = y;
    PickPoint();
    if (CurrentPoint >= 0)
        return CurrentPoint;
    const double h = MouseScenePos[MOUSE_HORIZONTAL];
    const double v = MouseScenePos[MOUSE_VERTICAL];
    const double d = MouseScenePos[MOUSE_DEPTH];
    if (!isfinite(h) || !isfinite(v) || !isfinite(d))
        return -1;
    const int32_t index = NewPoint(hwnd);
    if (index < 0)
        return -1;
    PointRec* p = PointTable[index];
    PointAxis(*p, HorizontalAxis) = h;
    PointAxis(*p, VerticalAxis) = v;
    PointAxis(*p, DepthAxis) = d;
    p->active = 0;
    // Projecting at once fills screenX and screenY, so a later pick at the same spot finds the new
    // point.
    ProjectPoint(p);
    return index;
}

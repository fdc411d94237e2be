#include "view/projection.h"

#include <math.h>
#include <stdio.h>

#include <utility>

#include "scene/records.h"

uint8_t FrontView = 1, TopView = 0, SideView = 0;
uint8_t PerspectiveView = 0;
int16_t HorizontalAxis = 0, VerticalAxis = 1, DepthAxis = 2;
double ViewScale = DEFAULT_VIEW_SCALE;
double PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;
double AspectRatio = DEFAULT_ASPECT_RATIO;
int16_t ClientWidth = 0, ClientHeight = 0;
int16_t CenterX = 0, CenterY = 0;
double ViewCenter[3];
double ViewOffsetH, ViewOffsetV, ViewOffsetD;
double MouseScenePos[3];

double UnitCircle[16][3];
double AspectCircle[16][3];
double SphereMeridians[8][17][3];

int WindowCoord(double value)
{
    if (isnan(value))
        return 0;
    if (value > WINDOW_COORD_LIMIT)
        value = WINDOW_COORD_LIMIT;
    else if (value < -WINDOW_COORD_LIMIT)
        value = -WINDOW_COORD_LIMIT;
    return static_cast<int>(value);
}

double& PointAxis(PointRec& p, int axis)
{
    switch (axis) {
    case 0:
        return p.x;
    case 1:
        return p.y;
    default:
        return p.z;
    }
}

double PointAxis(const PointRec& p, int axis)
{
    switch (axis) {
    case 0:
        return p.x;
    case 1:
        return p.y;
    default:
        return p.z;
    }
}

namespace {

// The pixel distance from the window centre is truncated toward the centre
// (as a double, so nothing out of range is ever converted), then the final
// window coordinate goes through the one clamping conversion.
int16_t finalCoord(double fromCenter, int16_t center)
{
    return static_cast<int16_t>(WindowCoord(trunc(fromCenter) + center));
}

}  // namespace

void ProjectCoords(double h, double v, double depth, int16_t* sx, int16_t* sy)
{
    const double H = h + ViewOffsetH;
    const double V = v + ViewOffsetV;
    if (!PerspectiveView) {
        if (ViewScale == 0.0)
            ViewScale = 1.0;
        *sx = finalCoord(H / ViewScale, CenterX);
        *sy = finalCoord(-(V / ViewScale / AspectRatio), CenterY);
        return;
    }
    double D = depth + ViewOffsetD + PerspectiveDistance;
    if (D == 0.0)
        D = 1.0;
    const double k = PerspectiveDistance / D;
    double x = k * H / ViewScale;
    double y = k * V / ViewScale / AspectRatio;
    if (D < 0.0) {  // behind the eye: mirrored through the centre
        x = -x;
        y = -y;
    }
    *sx = finalCoord(x, CenterX);
    *sy = finalCoord(-y, CenterY);
}

void ProjectPoint(PointRec* p)
{
    int16_t sx, sy;
    ProjectCoords(PointAxis(*p, HorizontalAxis), PointAxis(*p, VerticalAxis), PointAxis(*p, DepthAxis), &sx, &sy);
    p->screenX = sx;
    p->screenY = sy;
}

void UnprojectMouse(int16_t mx, int16_t my, double* h, double* v, const double* depth)
{
    const int16_t dx = static_cast<int16_t>(mx - CenterX);
    const int16_t dy = static_cast<int16_t>(my - CenterY);
    if (PerspectiveView && FrontView) {
        // The same divisor as the forward projection, including its stand-in
        // for the eye plane and its mirror behind the eye.
        double D = PerspectiveDistance + *depth + ViewOffsetD;
        if (D == 0.0)
            D = 1.0;
        double k = PerspectiveDistance / D;
        if (D < 0.0)
            k = -k;
        if (k != 0.0) {
            *h = dx / k * ViewScale - ViewOffsetH;
            *v = -dy * AspectRatio / k * ViewScale - ViewOffsetV;
            return;
        }
    }
    *h = dx * ViewScale - ViewOffsetH;
    *v = -dy * AspectRatio * ViewScale - ViewOffsetV;
}

void RotatePair(double a, double b, double c, double d, double* p, double* q)
{
    const double oldP = *p;
    const double oldQ = *q;
    *p = oldP * a + oldQ * c;
    *q = oldP * b + oldQ * d;
}

namespace {

void setView(uint8_t front, uint8_t top, uint8_t side, int16_t h, int16_t v, int16_t d)
{
    FrontView = front;
    TopView = top;
    SideView = side;
    HorizontalAxis = h;
    VerticalAxis = v;
    DepthAxis = d;
    UpdateViewOffsets();
}

// Between the scene's x, y and z and the view's horizontal, vertical and
// depth: each view swaps at most two axes, so the one mapping serves both
// ways.
void swapViewAxes(double* first, double* second, double* third)
{
    if (FrontView)
        return;
    if (SideView)
        std::swap(*first, *third);
    else if (TopView)
        std::swap(*second, *third);
}

}  // namespace

void SetFrontView() { setView(1, 0, 0, 0, 1, 2); }
void SetTopView() { setView(0, 1, 0, 0, 2, 1); }
void SetSideView() { setView(0, 0, 1, 2, 1, 0); }

void UpdateViewOffsets()
{
    // Until a view is chosen there are no view axes to place the centre on.
    if (!FrontView && !SideView && !TopView)
        return;
    double h = ViewCenter[2], v = ViewCenter[1], d = -ViewCenter[0];
    swapViewAxes(&h, &v, &d);
    ViewOffsetH = h;
    ViewOffsetV = v;
    ViewOffsetD = d;
}

void ResetViewCenter()
{
    ViewCenter[0] = ViewCenter[1] = ViewCenter[2] = 0.0;
    ViewOffsetH = ViewOffsetV = ViewOffsetD = 0.0;
}

void BuildViewTables(HWND)
{
    for (int k = 0; k < 16; ++k) {
        const double theta = k * CircleStep;
        UnitCircle[k][0] = cos(theta);
        UnitCircle[k][1] = sin(theta);
        UnitCircle[k][2] = 0.0;
        AspectCircle[k][0] = cos(theta);
        AspectCircle[k][1] = sin(theta) / AspectRatio;
        AspectCircle[k][2] = 0.0;
    }
    for (int i = 0; i < 8; ++i) {
        const double phi = i * CircleStep;
        for (int j = 0; j < 17; ++j) {
            const double theta = j * CircleStep;
            SphereMeridians[i][j][0] = sin(theta) * sin(phi);
            SphereMeridians[i][j][1] = cos(theta);
            SphereMeridians[i][j][2] = sin(theta) * cos(phi);
        }
    }
    CenterX = static_cast<int16_t>(ClientWidth / 2);
    CenterY = static_cast<int16_t>(ClientHeight / 2);
}

void MouseSceneCoordinates(double* x, double* y, double* z)
{
    *x = MouseScenePos[MOUSE_HORIZONTAL];
    *y = MouseScenePos[MOUSE_VERTICAL];
    *z = MouseScenePos[MOUSE_DEPTH];
    swapViewAxes(x, y, z);
}

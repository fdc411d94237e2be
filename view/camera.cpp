#include "view/camera.h"

#include <float.h>
#include <math.h>

#include <initializer_list>

#include "platform/seams.h"
#include "platform/services.h"
#include "scene/util.h"
#include "view/cameraplace.h"
#include "view/projection.h"
#include "view/surfaces.h"

uint8_t CameraSpace = 0;
uint8_t CameraFlipped = 0;
double CameraOrigin[3];
double CameraYaw = 0.0;
double CameraPitch = 0.0;
double CameraRoll = 0.0;
double CameraTargetDepth = 0.0;
SavedOrthoState SavedOrtho;

namespace {

// The angle used where a frame vector has no x component.
constexpr double QUARTER_TURN = 1.57079635;
constexpr double HALF_TURN = 3.14159265358979323846;

struct Vec3 {
    double c[3];
};

void rotateVec(Vec3& v, double angle, int a, int b)
{
    const double cs = cos(angle);
    const double sn = sin(angle);
    RotatePair(cs, sn, -sn, cs, &v.c[a], &v.c[b]);
}

bool hasOrientation(const ObjectRec* o)
{
    return o && (o->header.kind == OBJ_ANNULUS || o->header.kind == OBJ_SUPERQUADRIC);
}

void readTriple(const ObjectRec* o, double& rx, double& ry, double& rz)
{
    if (o->header.kind == OBJ_ANNULUS) {
        rx = o->annulus.rotX;
        ry = o->annulus.rotY;
        rz = o->annulus.rotZ;
    } else {
        rx = o->superq.rotX;
        ry = o->superq.rotY;
        rz = o->superq.rotZ;
    }
}

void writeTriple(ObjectRec* o, double rx, double ry, double rz)
{
    if (o->header.kind == OBJ_ANNULUS) {
        o->annulus.rotX = rx;
        o->annulus.rotY = ry;
        o->annulus.rotZ = rz;
    } else {
        o->superq.rotX = rx;
        o->superq.rotY = ry;
        o->superq.rotZ = rz;
    }
}

// Applies f to every point the camera view moves: the three reserved points
// and the user points.
template <typename F>
void forEveryPoint(F f)
{
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i)
        if (PointTable[i])
            f(*PointTable[i]);
}

// The points that sit at their depth behind the target: the user points
// and the 3D cursor, so that the cursor stays among what the user made.
template <typename F>
void forDepthShiftedPoints(F f)
{
    if (PointTable[PT_CURSOR])
        f(*PointTable[PT_CURSOR]);
    for (int32_t i = 0; i <= LastPoint; ++i)
        if (PointTable[i])
            f(*PointTable[i]);
}

void flipHalfTurn()
{
    forEveryPoint([](PointRec& p) {
        p.z = -p.z;
        p.x = -p.x;
    });
}

void turnOrientations(double ax, double ay, double az)
{
    for (int32_t i = 0; i <= LastObject; ++i)
        if (hasOrientation(ObjectTable[i]))
            RotateOrientation(ObjectTable[i], ax, ay, az);
}

// Every number the move into camera space is built from, and the distance
// between camera and target, must be a number: one that is not would make
// every point of the scene not a number.
bool cameraSetupIsFinite(const PointRec& camera, const PointRec& target, double tilt)
{
    const double values[] = {camera.x, camera.y, camera.z, target.x, target.y, target.z, tilt,
                             target.x - camera.x, target.y - camera.y, target.z - camera.z,
                             tilt * DEGREES_TO_RADIANS};
    for (double value : values)
        if (!isfinite(value))
            return false;
    return true;
}

// Entering subtracts the camera from every point, turns the scene three
// times and shifts it by the target's depth; leaving undoes each step. Each
// step rounds to the size of the numbers it works on, so a point comes back
// off by up to about ROUND_TRIP_GROWTH rounding steps of the largest number
// it passed through: the camera's distance from the origin plus the
// target's distance from the camera (the depth shift), each in the largest
// of its three coordinates. (The growth counts the half-step of every
// addition, two per turn and axis, the lengths of the rotated vectors
// against their largest coordinate, and slack.)
//
// The scene's own size is the largest coordinate of what the user placed:
// the user points and the 3D cursor. The round trip may move a point no
// more than a single-precision number of the scene's size would round off
// (FLT_EPSILON / 2 of it), so that no coordinate ever carried by a file,
// shown in a field or drawn changes by entering and leaving the camera
// view. A scene of nothing but points at the origin counts as one unit
// wide. A camera or target farther out than that is refused: with a camera
// at 1e17 a point at x = -280 would come back at -304.
constexpr double ROUND_TRIP_GROWTH = 32.0;

double largestCoordinate(const PointRec& p)
{
    return fmax(fabs(p.x), fmax(fabs(p.y), fabs(p.z)));
}

bool roundTripKeepsTheScene(const PointRec& camera, const PointRec& target)
{
    double sceneSize = PointTable[PT_CURSOR] ? largestCoordinate(*PointTable[PT_CURSOR]) : 0.0;
    for (int32_t i = 0; i <= LastPoint; ++i)
        if (PointTable[i])
            sceneSize = fmax(sceneSize, largestCoordinate(*PointTable[i]));
    sceneSize = fmax(sceneSize, 1.0);
    const double reach =
        largestCoordinate(camera) + fmax(fabs(target.x - camera.x),
                                         fmax(fabs(target.y - camera.y), fabs(target.z - camera.z)));
    return ROUND_TRIP_GROWTH * DBL_EPSILON * reach <= 0.5 * FLT_EPSILON * sceneSize;
}

}  // namespace

void RotatePointInPlane(PointRec* p, double angle, int16_t a, int16_t b)
{
    const double cs = cos(angle);
    const double sn = sin(angle);
    double pa = PointAxis(*p, a);
    double pb = PointAxis(*p, b);
    RotatePair(cs, sn, -sn, cs, &pa, &pb);
    PointAxis(*p, a) = pa;
    PointAxis(*p, b) = pb;
}

void RotateAllPoints(double angle, int16_t a, int16_t b)
{
    if (!PointTable)
        return;
    const double cs = cos(angle);
    const double sn = sin(angle);
    forEveryPoint([&](PointRec& p) {
        double pa = PointAxis(p, a);
        double pb = PointAxis(p, b);
        RotatePair(cs, sn, -sn, cs, &pa, &pb);
        PointAxis(p, a) = pa;
        PointAxis(p, b) = pb;
    });
}

void RotateOrientation(ObjectRec* o, double ax, double ay, double az)
{
    if (!hasOrientation(o))
        return;
    double rx, ry, rz;
    readTriple(o, rx, ry, rz);

    Vec3 Y = {{0.0, 1.0, 0.0}};
    Vec3 X = {{1.0, 0.0, 0.0}};
    for (Vec3* v : {&Y, &X}) {
        rotateVec(*v, rx, 2, 1);
        rotateVec(*v, ry, 0, 2);
        rotateVec(*v, rz, 0, 1);
        rotateVec(*v, ax, 2, 1);
        rotateVec(*v, ay, 0, 2);
        rotateVec(*v, az, 0, 1);
    }

    if (X.c[0] == 0.0)
        rz = X.c[1] <= 0.0 ? -QUARTER_TURN : QUARTER_TURN;
    else
        rz = atan(X.c[1] / X.c[0]);
    rotateVec(X, -rz, 0, 1);
    rotateVec(Y, -rz, 0, 1);

    if (X.c[0] == 0.0)
        ry = X.c[2] <= 0.0 ? -QUARTER_TURN : QUARTER_TURN;
    else
        ry = atan(X.c[2] / X.c[0]);
    rotateVec(X, -ry, 0, 2);
    rotateVec(Y, -ry, 0, 2);

    if (Y.c[1] == 0.0)
        rx = Y.c[2] <= 0.0 ? QUARTER_TURN : -QUARTER_TURN;
    else
        rx = atan(-Y.c[2] / Y.c[1]);
    writeTriple(o, rx, ry, rz);
}

void EnterCameraView()
{
    if (CameraSpace || !PointTable || !ObjectTable)
        return;
    // The camera and target are placed in scene coordinates only.
    EndCameraPlacement(&MainDrawContext, MainWindow);
    const PointRec& camera = *PointTable[PT_CAMERA];
    const PointRec& target = *PointTable[PT_TARGET];
    if (!cameraSetupIsFinite(camera, target, GlobalSettings ? GlobalSettings->tilt : 0.0)) {
        AppMessageBox(MainWindow, "The Camera, Target or Tilt is not a valid number!", "INFO",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (camera.x == target.x && camera.y == target.y && camera.z == target.z) {
        AppMessageBox(MainWindow, "The Camara and Target are at the same location!", "INFO",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (!roundTripKeepsTheScene(camera, target)) {
        AppMessageBox(MainWindow, "The Camera or Target is too far from the scene!", "INFO",
                      MB_OK | MB_ICONINFORMATION);
        return;
    }

    SavedOrtho.perspectiveView = PerspectiveView;
    SavedOrtho.frontView = FrontView;
    SavedOrtho.sideView = SideView;
    SavedOrtho.topView = TopView;
    SavedOrtho.horizontalAxis = HorizontalAxis;
    SavedOrtho.verticalAxis = VerticalAxis;
    SavedOrtho.depthAxis = DepthAxis;
    SavedOrtho.viewScale = ViewScale;
    SavedOrtho.viewOffsetV = ViewOffsetV;
    SavedOrtho.viewOffsetD = ViewOffsetD;
    SavedOrtho.viewOffsetH = ViewOffsetH;

    ViewScale = 0.5;
    ViewOffsetV = ViewOffsetH = 0.0;
    CameraFlipped = 0;
    PerspectiveView = 1;
    HorizontalAxis = 0;
    VerticalAxis = 1;
    DepthAxis = 2;
    FrontView = 1;
    SideView = TopView = 0;

    CameraOrigin[0] = camera.x;
    CameraOrigin[1] = camera.y;
    CameraOrigin[2] = camera.z;
    forEveryPoint([](PointRec& p) {
        p.x -= CameraOrigin[0];
        p.y -= CameraOrigin[1];
        p.z -= CameraOrigin[2];
    });

    if (target.z < 0.0) {
        CameraFlipped = 1;
        flipHalfTurn();
    }

    // atan2 brings the target onto the line of sight also when it lies
    // level with the camera in depth.
    CameraYaw = atan2(target.x, target.z);
    RotateAllPoints(CameraYaw, 0, 2);
    CameraPitch = atan2(-target.y, target.z);
    RotateAllPoints(CameraPitch, 2, 1);
    // The roll is kept, so that leaving undoes exactly this one even when
    // the tilt setting changes in between.
    CameraRoll = GlobalSettings ? GlobalSettings->tilt * DEGREES_TO_RADIANS : 0.0;
    RotateAllPoints(CameraRoll, 0, 1);

    CameraTargetDepth = target.z;
    PerspectiveDistance = CameraTargetDepth;
    ViewOffsetD = 0.0;

    forDepthShiftedPoints([](PointRec& p) {
        p.z -= CameraTargetDepth;
        ProjectPoint(&p);
    });

    // Rings and superquadrics turn with their points, the half turn of a
    // target behind the camera included.
    if (CameraFlipped)
        turnOrientations(0.0, HALF_TURN, 0.0);
    turnOrientations(0.0, CameraYaw, 0.0);
    turnOrientations(CameraPitch, 0.0, 0.0);
    turnOrientations(0.0, 0.0, CameraRoll);

    CameraSpace = 1;
}

void LeaveCameraView()
{
    if (!CameraSpace)
        return;
    if (PointTable && ObjectTable) {
        turnOrientations(0.0, 0.0, -CameraRoll);
        turnOrientations(-CameraPitch, 0.0, 0.0);
        turnOrientations(0.0, -CameraYaw, 0.0);
        if (CameraFlipped)
            turnOrientations(0.0, -HALF_TURN, 0.0);

        forDepthShiftedPoints([](PointRec& p) { p.z += CameraTargetDepth; });

        RotateAllPoints(-CameraRoll, 0, 1);
        RotateAllPoints(-CameraPitch, 2, 1);
        RotateAllPoints(-CameraYaw, 0, 2);

        if (CameraFlipped)
            flipHalfTurn();

        forEveryPoint([](PointRec& p) {
            p.x += CameraOrigin[0];
            p.y += CameraOrigin[1];
            p.z += CameraOrigin[2];
        });
    }

    PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;
    CameraSpace = 0;
    ViewOffsetV = SavedOrtho.viewOffsetV;
    ViewOffsetD = SavedOrtho.viewOffsetD;
    ViewOffsetH = SavedOrtho.viewOffsetH;
    ViewScale = SavedOrtho.viewScale;
    PerspectiveView = SavedOrtho.perspectiveView;
    FrontView = SavedOrtho.frontView;
    SideView = SavedOrtho.sideView;
    TopView = SavedOrtho.topView;
    HorizontalAxis = SavedOrtho.horizontalAxis;
    VerticalAxis = SavedOrtho.verticalAxis;
    DepthAxis = SavedOrtho.depthAxis;

    if (FrontView)
        SetFrontView();
    if (SideView)
        SetSideView();
    if (TopView)
        SetTopView();
}

// The camera view: the database moved into camera space and back.
#include <float.h>
#include <math.h>
#include <string.h>

#include <vector>

#include "shell/filemenu.h"
#include "shell/inifile.h"
#include "tests/support/viewfixture.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

using qntest::ViewTest;

namespace {

struct Vec {
    double x, y, z;
};

class CameraTest : public ViewTest {
protected:
    void place(Vec camera, Vec target, double tilt = 0.0)
    {
        SetPoint(PT_CAMERA, camera.x, camera.y, camera.z);
        SetPoint(PT_TARGET, target.x, target.y, target.z);
        GlobalSettings->tilt = tilt;
    }
    static Vec at(int32_t index) { return {PointTable[index]->x, PointTable[index]->y, PointTable[index]->z}; }

    static std::vector<Vec> everyPoint()
    {
        std::vector<Vec> all;
        for (int32_t i = PT_CURSOR; i <= LastPoint; ++i)
            all.push_back(at(i));
        return all;
    }
};

void expectNear(Vec a, Vec b, double tolerance, const char* what)
{
    EXPECT_NEAR(a.x, b.x, tolerance) << what;
    EXPECT_NEAR(a.y, b.y, tolerance) << what;
    EXPECT_NEAR(a.z, b.z, tolerance) << what;
}

TEST_F(CameraTest, CameraLookingDownZ)
{
    place({0, 0, -100}, {0, 0, 0});
    const int32_t onTarget = AddPoint(0, 0, 0);
    EnterCameraView();

    EXPECT_EQ(CameraSpace, 1);
    EXPECT_EQ(CameraFlipped, 0);
    EXPECT_EQ(PerspectiveView, 1);
    EXPECT_EQ(FrontView, 1);
    EXPECT_EQ(ViewScale, 0.5);
    EXPECT_EQ(PerspectiveDistance, 100.0);
    expectNear(at(PT_CAMERA), {0, 0, 0}, 1e-12, "camera");
    expectNear(at(PT_TARGET), {0, 0, 100}, 1e-12, "target");
    EXPECT_EQ(PointTable[onTarget]->screenX, CenterX);
    EXPECT_EQ(PointTable[onTarget]->screenY, CenterY);
}

TEST_F(CameraTest, TargetBehindTheCameraFlipsTheScene)
{
    place({0, 0, 100}, {0, 0, 0});
    const int32_t p = AddPoint(5, 0, 0);
    EnterCameraView();
    EXPECT_EQ(CameraFlipped, 1);
    expectNear(at(PT_TARGET), {0, 0, 100}, 1e-12, "target");
    // Seen from +z the point at +x lies to the left.
    EXPECT_LT(PointTable[p]->screenX, CenterX);
    LeaveCameraView();
    expectNear(at(p), {5, 0, 0}, 1e-12, "point");
    EXPECT_EQ(CameraFlipped, 1);  // left as it was for the renders
}

// A target level with the camera in depth lies on the line of sight
// afterwards, at its true distance.
TEST_F(CameraTest, TargetLevelInDepthIsAimedAtExactly)
{
    const struct {
        const char* name;
        Vec target;
    } cases[] = {
        {"left", {-50, 0, 0}},
        {"right", {50, 0, 0}},
        {"above", {0, 50, 0}},
        {"below", {0, -50, 0}},
        {"up and right", {30, 40, 0}},
    };
    for (const auto& c : cases) {
        place({0, 0, 0}, c.target);
        const int32_t p = AddPoint(c.target.x, c.target.y, c.target.z);
        EnterCameraView();
        expectNear(at(PT_TARGET), {0, 0, 50}, 1e-9, c.name);
        EXPECT_NEAR(PerspectiveDistance, 50.0, 1e-9) << c.name;
        EXPECT_EQ(PointTable[p]->screenX, CenterX) << c.name;
        EXPECT_EQ(PointTable[p]->screenY, CenterY) << c.name;
        LeaveCameraView();
        expectNear(at(p), c.target, 1e-9, c.name);
    }
}

TEST_F(CameraTest, TiltRollsThePicture)
{
    place({0, 0, -100}, {0, 0, 0}, 90.0);
    const int32_t above = AddPoint(0, 10, 0);
    EnterCameraView();
    // A point above the target is drawn beside it.
    EXPECT_EQ(PointTable[above]->screenY, CenterY);
    EXPECT_NE(PointTable[above]->screenX, CenterX);
    // The degree factor is a little off a quarter turn.
    EXPECT_NEAR(PointTable[above]->y, 0.0, 1e-5);
}

TEST_F(CameraTest, SameCameraAndTargetIsRefused)
{
    place({1, 2, 3}, {1, 2, 3});
    const int32_t p = AddPoint(4, 5, 6);
    EnterCameraView();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "The Camara and Target are at the same location!");
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(boxes.boxes()[0].owner, MainWindow);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(PerspectiveView, 0);
    EXPECT_EQ(ViewScale, 1.0);
    expectNear(at(p), {4, 5, 6}, 0, "point");
}

// The normal of an annulus's plane: what decides the shape it draws.
Vec annulusNormal(const AnnulusRec& a)
{
    double v[3] = {0, 0, 1};
    const double angles[3] = {a.rotX, a.rotY, a.rotZ};
    const int planes[3][2] = {{2, 1}, {0, 2}, {0, 1}};
    for (int i = 0; i < 3; ++i)
        RotatePair(cos(angles[i]), sin(angles[i]), -sin(angles[i]), cos(angles[i]), &v[planes[i][0]],
                   &v[planes[i][1]]);
    return {v[0], v[1], v[2]};
}

TEST_F(CameraTest, EnterThenLeaveRestoresTheSceneAndTheView)
{
    const struct {
        const char* name;
        Vec camera, target;
        double tilt;
        void (*view)();
        double tiltMeanwhile;
    } cases[] = {
        {"straight", {0, 0, -100}, {0, 0, 0}, 0, SetFrontView, 0},
        {"oblique with tilt", {120, -35, 80}, {-20, 10, 5}, 33, SetTopView, 33},
        {"behind", {3, 4, 200}, {1, -2, 0}, -15, SetSideView, -15},
        {"level", {0, 0, 0}, {-40, 25, 0}, 0, SetFrontView, 0},
        // The GLOBAL dialog may change the tilt while the camera view is shown.
        {"tilt changed meanwhile", {10, 20, -300}, {0, 0, 0}, 30, SetTopView, 75},
    };
    for (const auto& c : cases) {
        ViewCenter[0] = 4;
        ViewCenter[1] = -6;
        ViewCenter[2] = 8;
        c.view();
        ViewScale = 2.5;
        place(c.camera, c.target, c.tilt);
        SetPoint(PT_CURSOR, 7, -8, 9);
        AddPoint(1, 2, 3);
        AddPoint(-100, 250, -75.5);
        AddPoint(c.target.x, c.target.y, c.target.z);
        ObjectRec* ring = AddObject(OBJ_ANNULUS);
        ring->annulus.center = 0;
        ring->annulus.rotX = 0.3;
        ring->annulus.rotY = -0.2;
        ring->annulus.rotZ = 0.5;
        const Vec normal = annulusNormal(ring->annulus);

        const std::vector<Vec> before = everyPoint();
        const uint8_t front = FrontView, top = TopView, side = SideView;
        const int16_t h = HorizontalAxis, v = VerticalAxis, d = DepthAxis;
        const double offH = ViewOffsetH, offV = ViewOffsetV, offD = ViewOffsetD;

        EnterCameraView();
        ASSERT_EQ(CameraSpace, 1) << c.name;
        GlobalSettings->tilt = c.tiltMeanwhile;
        LeaveCameraView();

        EXPECT_EQ(CameraSpace, 0) << c.name;
        const std::vector<Vec> after = everyPoint();
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < before.size(); ++i)
            expectNear(after[i], before[i], 1e-9, c.name);
        const Vec turned = annulusNormal(ring->annulus);
        const double sign = turned.z * normal.z < 0 ? -1.0 : 1.0;
        expectNear({sign * turned.x, sign * turned.y, sign * turned.z}, normal, 1e-9, c.name);

        EXPECT_EQ(ViewScale, 2.5) << c.name;
        EXPECT_EQ(PerspectiveView, 0) << c.name;
        EXPECT_EQ(PerspectiveDistance, 650.0) << c.name;
        EXPECT_EQ(FrontView, front) << c.name;
        EXPECT_EQ(TopView, top) << c.name;
        EXPECT_EQ(SideView, side) << c.name;
        EXPECT_EQ(HorizontalAxis, h) << c.name;
        EXPECT_EQ(VerticalAxis, v) << c.name;
        EXPECT_EQ(DepthAxis, d) << c.name;
        EXPECT_EQ(ViewOffsetH, offH) << c.name;
        EXPECT_EQ(ViewOffsetV, offV) << c.name;
        EXPECT_EQ(ViewOffsetD, offD) << c.name;
    }
}

TEST_F(CameraTest, EnteringTwiceOrLeavingOutsideChangesNothing)
{
    place({10, 20, -100}, {0, 5, 0}, 20);
    AddPoint(1, 2, 3);
    std::vector<Vec> before = everyPoint();
    LeaveCameraView();
    EXPECT_EQ(PerspectiveDistance, 650.0);
    std::vector<Vec> after = everyPoint();
    for (size_t i = 0; i < before.size(); ++i)
        expectNear(after[i], before[i], 0, "leave outside");

    EnterCameraView();
    before = everyPoint();
    const double yaw = CameraYaw, pitch = CameraPitch, depth = CameraTargetDepth;
    EnterCameraView();
    after = everyPoint();
    for (size_t i = 0; i < before.size(); ++i)
        expectNear(after[i], before[i], 0, "second entry");
    EXPECT_EQ(CameraYaw, yaw);
    EXPECT_EQ(CameraPitch, pitch);
    EXPECT_EQ(CameraTargetDepth, depth);
    EXPECT_EQ(SavedOrtho.perspectiveView, 0);
}

// The 3D cursor moves in depth with the user points, so it stays on what the
// user made and shows where new points will be placed.
TEST_F(CameraTest, CursorStaysWithTheUserPoints)
{
    place({0, 0, -100}, {0, 0, 0});
    const int32_t p = AddPoint(12, -5, 30);
    SetPoint(PT_CURSOR, 12, -5, 30);
    EnterCameraView();
    expectNear(at(PT_CURSOR), at(p), 1e-12, "cursor");
    EXPECT_EQ(CursorPoint->screenX, PointTable[p]->screenX);
    EXPECT_EQ(CursorPoint->screenY, PointTable[p]->screenY);
    // The camera and the target keep their camera-space places.
    expectNear(at(PT_CAMERA), {0, 0, 0}, 1e-12, "camera");
    expectNear(at(PT_TARGET), {0, 0, 100}, 1e-12, "target");
}

TEST_F(CameraTest, RotateOrientationComposesOntoTheTriple)
{
    ObjectRec* sq = AddObject(OBJ_SUPERQUADRIC);
    RotateOrientation(sq, 0.0, 0.0, 0.5);
    EXPECT_NEAR(sq->superq.rotZ, 0.5, 1e-12);
    EXPECT_NEAR(sq->superq.rotX, 0.0, 1e-12);
    RotateOrientation(sq, 0.0, 0.0, -0.5);
    RotateOrientation(sq, 0.25, 0.0, 0.0);
    EXPECT_NEAR(sq->superq.rotX, 0.25, 1e-12);
    EXPECT_NEAR(sq->superq.rotY, 0.0, 1e-12);
    EXPECT_NEAR(sq->superq.rotZ, 0.0, 1e-12);

    // Kinds without an orientation are left alone, every byte. The record
    // has the room of the largest kind, so a stray write lands inside it.
    for (int16_t kind : {OBJ_SPHERE, OBJ_POLYGON, OBJ_PARALLELOGRAM, OBJ_WAVESOURCE, OBJ_LIGHTSOURCE}) {
        ObjectRec record;
        memset(&record, 0, sizeof record);
        record.header.kind = kind;
        const ObjectRec before = record;
        RotateOrientation(&record, 1.0, 1.0, 1.0);
        EXPECT_EQ(memcmp(&record, &before, sizeof record), 0) << "kind " << kind;
    }
}

TEST_F(CameraTest, RotatePointsInAPlane)
{
    const int32_t p = AddPoint(1, 0, 0);
    RotateAllPoints(1.5707963267948966, 0, 1);
    expectNear(at(p), {0, 1, 0}, 1e-15, "about z");
    RotatePointInPlane(PointTable[p], 1.5707963267948966, 2, 1);
    expectNear(at(p), {0, 0, -1}, 1e-15, "about x");
}

// Local geometry turned about x, then y, then z, written out here so that
// the check does not lean on the code under test.
Vec turned(Vec v, double rx, double ry, double rz)
{
    // About x: (z, y) := (z cos - y sin, z sin + y cos).
    Vec a = {v.x, v.y * cos(rx) + v.z * sin(rx), v.z * cos(rx) - v.y * sin(rx)};
    // About y: (x, z) := (x cos - z sin, x sin + z cos).
    Vec b = {a.x * cos(ry) - a.z * sin(ry), a.y, a.x * sin(ry) + a.z * cos(ry)};
    // About z: (x, y) := (x cos - y sin, x sin + y cos).
    return {b.x * cos(rz) - b.y * sin(rz), b.x * sin(rz) + b.y * cos(rz), b.z};
}

double signedPower(double t, double e) { return t < 0 ? -pow(-t, e) : pow(t, e); }

// A tilted ring and a box-like superquadric, drawn in the camera view, pass
// through their own points: each true vertex, made a scene point and moved
// into camera space with the rest, has a lit pixel within one pixel. The
// camera looks towards +z and, from +300, towards -z, where the scene is
// given a half turn on entry. Leaving gives back every value.
TEST_F(CameraTest, TurnedShapesAreDrawnThroughTheirOwnPoints)
{
    const struct {
        const char* name;
        Vec camera;
        double tilt;
    } cases[] = {
        {"camera at z = -300", {0, 0, -300}, 0},
        {"camera at z = +300", {0, 0, 300}, 0},
        {"camera above, behind and tilted", {90, 70, 280}, 20},
    };
    const Vec centre = {10, 5, -4};
    const double ringAngles[3] = {0.6, 0.3, 0.2};
    const double sqAngles[3] = {-0.5, 0.4, 0.3};
    for (const auto& c : cases) {
        ClearDatabase();
        InitDatabase(MainWindow);
        ResetViewState(MainWindow);
        ResetView(640, 480);
        place(c.camera, {0, 0, 0}, c.tilt);
        const int32_t middle = AddPoint(centre.x, centre.y, centre.z);
        ObjectRec* ring = AddObject(OBJ_ANNULUS);
        ring->annulus.center = middle;
        ring->annulus.radius1 = 30;
        ring->annulus.radius2 = 50;
        ring->annulus.rotX = ringAngles[0];
        ring->annulus.rotY = ringAngles[1];
        ring->annulus.rotZ = ringAngles[2];
        ObjectRec* sq = AddObject(OBJ_SUPERQUADRIC);
        sq->superq.center = middle;
        sq->superq.eps0 = sq->superq.eps1 = 0.3;
        sq->superq.scaleX = sq->superq.scaleY = sq->superq.scaleZ = 40;
        sq->superq.rotX = sqAngles[0];
        sq->superq.rotY = sqAngles[1];
        sq->superq.rotZ = sqAngles[2];

        std::vector<int32_t> ringPoints, sqPoints;
        for (int k = 0; k < 16; ++k) {
            const Vec u = turned({cos(k * CircleStep), sin(k * CircleStep), 0}, ringAngles[0], ringAngles[1],
                                 ringAngles[2]);
            for (double radius : {30.0, 50.0})
                ringPoints.push_back(
                    AddPoint(centre.x + u.x * radius, centre.y + u.y * radius, centre.z + u.z * radius));
        }
        for (int i = 0; i < 16; ++i)
            for (int j = 0; j < 16; ++j) {
                const double eta = -3.1415927 + i * CircleStep, omega = -3.1415927 + (j + 1) * CircleStep;
                const Vec g = turned({signedPower(cos(eta), 0.3) * signedPower(cos(omega), 0.3),
                                      signedPower(cos(eta), 0.3) * signedPower(sin(omega), 0.3),
                                      signedPower(sin(eta), 0.3)},
                                     sqAngles[0], sqAngles[1], sqAngles[2]);
                sqPoints.push_back(AddPoint(centre.x + g.x * 40, centre.y + g.y * 40, centre.z + g.z * 40));
            }
        const std::vector<Vec> before = everyPoint();

        EnterCameraView();
        ASSERT_EQ(CameraSpace, 1) << c.name;
        const struct {
            const char* shape;
            const ObjectRec* object;
            const std::vector<int32_t>& points;
        } shapes[] = {{"ring", ring, ringPoints}, {"superquadric", sq, sqPoints}};
        for (const auto& shape : shapes) {
            qntest::DibSurface dib(640, 480);
            DrawObject(dib.dc(), shape.object, WHITE);
            int missed = 0;
            for (int32_t index : shape.points) {
                const int x = PointTable[index]->screenX, y = PointTable[index]->screenY;
                bool lit = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        lit = lit || dib.pixel(x + dx, y + dy) != RGB(0, 0, 0);
                missed += !lit;
            }
            EXPECT_EQ(missed, 0) << c.name << ", " << shape.shape;
        }

        LeaveCameraView();
        const std::vector<Vec> after = everyPoint();
        for (size_t i = 0; i < before.size(); ++i)
            expectNear(after[i], before[i], 1e-9, c.name);
        EXPECT_NEAR(ring->annulus.rotX, ringAngles[0], 1e-9) << c.name;
        EXPECT_NEAR(ring->annulus.rotY, ringAngles[1], 1e-9) << c.name;
        EXPECT_NEAR(ring->annulus.rotZ, ringAngles[2], 1e-9) << c.name;
        EXPECT_NEAR(sq->superq.rotX, sqAngles[0], 1e-9) << c.name;
        EXPECT_NEAR(sq->superq.rotY, sqAngles[1], 1e-9) << c.name;
        EXPECT_NEAR(sq->superq.rotZ, sqAngles[2], 1e-9) << c.name;
    }
}

// A camera, target or tilt that is not a number (a damaged file can hold
// one), or a distance between them too large for a double, would make every
// point of the scene not a number: the camera view is refused instead.
TEST_F(CameraTest, CameraSetupThatIsNotANumberIsRefused)
{
    const struct {
        const char* name;
        Vec camera, target;
        double tilt;
    } cases[] = {
        {"camera x", {NAN, 0, -100}, {0, 0, 0}, 0},
        {"camera z", {0, 0, -INFINITY}, {0, 0, 0}, 0},
        {"target y", {0, 0, -100}, {0, NAN, 0}, 0},
        {"target z", {0, 0, -100}, {0, 0, INFINITY}, 0},
        {"tilt", {0, 0, -100}, {0, 0, 0}, NAN},
        {"distance", {0, 0, -1.5e308}, {0, 0, 1.5e308}, 0},
    };
    const int32_t p = AddPoint(4, 5, 6);
    SetPoint(PT_CURSOR, -7, 8, 9);
    for (const auto& c : cases) {
        boxes.clear();
        place(c.camera, c.target, c.tilt);
        EnterCameraView();
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes()[0].text, "The Camera, Target or Tilt is not a valid number!") << c.name;
        EXPECT_EQ(boxes.boxes()[0].caption, "INFO") << c.name;
        EXPECT_EQ(boxes.boxes()[0].owner, MainWindow) << c.name;
        EXPECT_EQ(CameraSpace, 0) << c.name;
        EXPECT_EQ(PerspectiveView, 0) << c.name;
        EXPECT_EQ(ViewScale, 1.0) << c.name;
        expectNear(at(p), {4, 5, 6}, 0, c.name);
        expectNear(at(PT_CURSOR), {-7, 8, 9}, 0, c.name);
    }
}

// A file opened while the camera view is shown may bring a camera that is
// not a number: the view stays orthographic and the scene stays numbers.
TEST_F(CameraTest, LoadOfACameraThatIsNotANumberLeavesTheSceneWhole)
{
    place({0, 0, -100}, {0, 0, 0});
    const int32_t p = AddPoint(4, 5, 6);
    EnterCameraView();
    ASSERT_EQ(CameraSpace, 1);
    RunPluginCall(
        MainWindow, nullptr, [](HWND__*, const char*) { PointTable[PT_CAMERA]->x = NAN; }, "damaged.qnd", false);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(PerspectiveView, 0);
    EXPECT_EQ(ViewScale, 1.0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "The Camera, Target or Tilt is not a valid number!");
    expectNear(at(p), {4, 5, 6}, 1e-12, "point");
    expectNear(at(PT_TARGET), {0, 0, 0}, 1e-12, "target");
}

}  // namespace

namespace {

// A small scene of the user's: points around the origin, a few hundred wide.
const Vec kSmallScene[] = {{-280, -180, 0}, {0, 0, 0}, {150.25, -75.5, 42}, {0.001, 0, -3}, {280, 180, 90}};

// A camera or target so far out that moving the scene there and back would
// round the user's points off is refused: nothing moves, one box says why.
TEST_F(CameraTest, CameraOrTargetTooFarFromTheSceneIsRefused)
{
    const struct {
        const char* name;
        Vec camera, target;
    } cases[] = {
        {"camera at 1e15", {1e15, 0, -1e15}, {0, 0, 0}},
        {"camera at 1e17", {1e17, 0, -1e17}, {0, 0, 0}},
        {"camera at 1e308", {1e308, -1e308, 1e308}, {0, 0, 0}},
        {"camera and target at 1e17", {1e17, 5, -1e17}, {1e17, 0, -1e17 + 1000}},
        {"target at 1e17", {0, 0, -100}, {0, 1e17, 0}},
        {"target at -1e308", {0, 0, -100}, {-1e308, 0, 0}},
    };
    for (const Vec& v : kSmallScene)
        AddPoint(v.x, v.y, v.z);
    SetPoint(PT_CURSOR, 12, -34, 56);
    for (const auto& c : cases) {
        boxes.clear();
        place(c.camera, c.target);
        const std::vector<Vec> before = everyPoint();
        EnterCameraView();
        ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
        EXPECT_EQ(boxes.boxes()[0].text, "The Camera or Target is too far from the scene!") << c.name;
        EXPECT_EQ(boxes.boxes()[0].caption, "INFO") << c.name;
        EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION)) << c.name;
        EXPECT_EQ(boxes.boxes()[0].owner, MainWindow) << c.name;
        EXPECT_EQ(CameraSpace, 0) << c.name;
        EXPECT_EQ(PerspectiveView, 0) << c.name;
        EXPECT_EQ(ViewScale, 1.0) << c.name;
        LeaveCameraView();
        const std::vector<Vec> after = everyPoint();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t i = 0; i < before.size(); ++i)
            expectNear(after[i], before[i], 0, c.name);
    }
}

// A camera far out but not beyond what the scene's size can carry still
// enters, and the round trip gives every point back within the rounding of
// the scene's size; a scene that is itself far out may be watched from
// there too.
TEST_F(CameraTest, FarCameraOfTheSceneSizeRoundTripsExactly)
{
    const struct {
        const char* name;
        Vec camera, target;
        double offset;  // where the scene lies
        double size;    // its largest coordinate
    } cases[] = {
        {"camera at 1e4", {1e4, -2e4, 3e4}, {0, 0, 0}, 0, 280},
        {"camera at -1e5, target beside the scene", {-1e5, 0, 0}, {300, 200, 100}, 0, 280},
        {"scene at 1e9 seen from 3e9", {3e9, 1e9, -2e9}, {1e9, 1e9, 1e9}, 1e9, 1e9 + 280},
    };
    std::vector<int32_t> points;
    for (const Vec& v : kSmallScene)
        points.push_back(AddPoint(v.x, v.y, v.z));
    for (const auto& c : cases) {
        for (size_t i = 0; i < points.size(); ++i)
            SetPoint(points[i], kSmallScene[i].x + c.offset, kSmallScene[i].y + c.offset,
                     kSmallScene[i].z + c.offset);
        SetPoint(PT_CURSOR, c.offset, c.offset, c.offset);
        place(c.camera, c.target, 17);
        const std::vector<Vec> before = everyPoint();
        boxes.clear();
        EnterCameraView();
        EXPECT_TRUE(boxes.boxes().empty()) << c.name;
        ASSERT_EQ(CameraSpace, 1) << c.name;
        LeaveCameraView();
        const std::vector<Vec> after = everyPoint();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        for (size_t i = 0; i < before.size(); ++i)
            expectNear(after[i], before[i], 1e-12 * c.size, c.name);
    }
}

// The bound on both sides: a camera or target may reach (its largest
// coordinate plus the target's distance from the camera) 2^23 times the
// scene's size, where the round trip still moves no point by more than half
// a float step of that size. Half the bound enters and comes back within
// that step; twice the bound is refused. The scene's size counts the 3D
// cursor as well as the user's points.
TEST_F(CameraTest, TheFarBoundIsTheSceneSizeCursorIncluded)
{
    const double scale = 8388608.0;  // 2^23
    const Vec nearCursor = {12, -34, 56}, farCursor = {0, 0, 1e6};
    const struct {
        const char* name;
        Vec cursor;
        double size;      // the largest coordinate of the user's points and the cursor
        double camera[3];  // in bounds: the camera's position over the bound
        double target[3];
        bool enters;
    } cases[] = {
        {"camera at half the bound", nearCursor, 280, {0.25, 0, 0}, {0, 0, 0}, true},
        {"camera at twice the bound", nearCursor, 280, {1, 0, 0}, {0, 0, 0}, false},
        {"target at half the bound", nearCursor, 280, {0, 0, 0}, {0, 0.5, 0}, true},
        {"target at twice the bound", nearCursor, 280, {0, 0, 0}, {0, -2, 0}, false},
        {"far cursor, camera at half the bound", farCursor, 1e6, {0, 0, -0.25}, {0, 0, 0}, true},
        {"far cursor, camera at twice the bound", farCursor, 1e6, {0, 0, -1}, {0, 0, 0}, false},
    };
    for (const Vec& v : kSmallScene)
        AddPoint(v.x, v.y, v.z);
    for (const auto& c : cases) {
        const double bound = scale * c.size;
        SetPoint(PT_CURSOR, c.cursor.x, c.cursor.y, c.cursor.z);
        // 100 units apart where the case puts one of them at the origin.
        const Vec camera = {c.camera[0] * bound, c.camera[1] * bound, c.camera[2] * bound - 100};
        const Vec target = {c.target[0] * bound, c.target[1] * bound, c.target[2] * bound};
        place(camera, target);
        const std::vector<Vec> before = everyPoint();
        boxes.clear();
        EnterCameraView();
        if (!c.enters) {
            EXPECT_EQ(CameraSpace, 0) << c.name;
            ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
            EXPECT_EQ(boxes.boxes()[0].text, "The Camera or Target is too far from the scene!") << c.name;
            continue;
        }
        EXPECT_TRUE(boxes.boxes().empty()) << c.name;
        ASSERT_EQ(CameraSpace, 1) << c.name;
        LeaveCameraView();
        const std::vector<Vec> after = everyPoint();
        ASSERT_EQ(after.size(), before.size()) << c.name;
        // The cursor and the user's points; the camera and target lie outside the scene.
        for (int32_t p = PT_CURSOR; p <= LastPoint; ++p)
            if (p != PT_CAMERA && p != PT_TARGET)
                expectNear(after[p - PT_CURSOR], before[p - PT_CURSOR], 0.5 * FLT_EPSILON * c.size, c.name);
    }
}

// A file opened in the camera view may bring a camera that far out: the view
// stays orthographic and the scene comes back whole.
TEST_F(CameraTest, LoadOfACameraTooFarLeavesTheSceneWhole)
{
    place({0, 0, -100}, {0, 0, 0});
    const int32_t p = AddPoint(-280, -180, 0);
    EnterCameraView();
    ASSERT_EQ(CameraSpace, 1);
    RunPluginCall(
        MainWindow, nullptr,
        [](HWND__*, const char*) {
            PointTable[PT_CAMERA]->x = 1e17;
            PointTable[PT_CAMERA]->z = -1e17;
        },
        "far.qnd", false);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(PerspectiveView, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "The Camera or Target is too far from the scene!");
    EXPECT_EQ(at(p).x, -280.0);
    EXPECT_EQ(at(p).y, -180.0);
    EXPECT_EQ(at(p).z, 0.0);
}

}  // namespace

// Scaling, rotation and moving of the active points and of the primitives
// centred on them.
#include <math.h>

#include <vector>

#include "tests/support/viewfixture.h"
#include "view/transform.h"

using qntest::ViewTest;

namespace {

// Plain coordinate triple for the expected positions and for the orientation vectors computed by
// orient.
struct Vec {
    double x, y, z;
};

// v turned by (rx, ry, rz) about x, then y, then z: (a, b) in the plane
// (a, b) becomes (a cos - b sin, a sin + b cos).
Vec orient(Vec v, double rx, double ry, double rz)
{
    double p[3] = {v.x, v.y, v.z};
    // Each step turns the plane of components a and b, with a going toward b. About x the pair is
    // (z, y), so (0,1,0) at pi/2 gives z = -1, y = 0, the same sense the "about x" case expects of
    // RotateActive.
    const struct {
        double angle;
        int a, b;
    } steps[] = {{rx, 2, 1}, {ry, 0, 2}, {rz, 0, 1}};
    for (const auto& s : steps) {
        // Both components are read before either is written; otherwise the second line would use
        // the already-turned value of p[s.a].
        const double pa = p[s.a], pb = p[s.b];
        // cos and sin take radians, so orient reads a primitive's rotation triple in radians,
        // while RotatorAngles is given in degrees.
        p[s.a] = pa * cos(s.angle) - pb * sin(s.angle);
        p[s.b] = pa * sin(s.angle) + pb * cos(s.angle);
    }
    return {p[0], p[1], p[2]};
}

// A point of a case: where it starts, whether it is active, where it ends.
struct PointCase {
    Vec start;
    bool active;
    Vec expected;
};

class TransformTest : public ViewTest {
protected:
    // RotatorAngles, ScalerFactors and AboutCursor are globals read by ScaleActive and
    // RotateActive, so they are zeroed here to keep one test's settings out of the next.
    void TearDown() override
    {
        RotatorAngles[0] = RotatorAngles[1] = RotatorAngles[2] = 0.0;
        ScalerFactors[0] = ScalerFactors[1] = ScalerFactors[2] = 0.0;
        AboutCursor = 0;
        ViewTest::TearDown();
    }

    // Returns the new point indices in the same order as the cases, so made[i] pairs with
    // points[i].expected in the loops below.
    static std::vector<int32_t> makePoints(const std::vector<PointCase>& points)
    {
        std::vector<int32_t> made;
        for (const PointCase& p : points) {
            const int32_t i = AddPoint(p.start.x, p.start.y, p.start.z);
            PointTable[i]->active = p.active ? 1 : 0;
            made.push_back(i);
        }
        return made;
    }

    // A tolerance of 0.0 demands the exact value; the case name and point index go into any
    // failure message.
    static void expectAt(int32_t index, Vec v, double tolerance, const char* name)
    {
        const PointRec* p = PointTable[index];
        EXPECT_NEAR(p->x, v.x, tolerance) << name << " point " << index;
        EXPECT_NEAR(p->y, v.y, tolerance) << name << " point " << index;
        EXPECT_NEAR(p->z, v.z, tolerance) << name << " point " << index;
    }

    // Frees the last object, then the last point, until each count is below zero. Objects go first
    // because they hold point indices.
    static void clearScene()
    {
        while (LastObject >= 0)
            FreeObject(LastObject);
        while (LastPoint >= 0)
            FreePoint(LastPoint);
    }
};

// Worked numbers for "box away from origin": the inactive (-50,-50,-50) stays out of the box, so
// the box is (10,20,30)-(14,24,34) with centre (12,22,32). The first point becomes 12 +
// 0.5·(10-12) = 11 in x. In "per axis about cursor", (0,0,0) becomes (1+1·(0-1), 1+2·(0-1),
// 1+3·(0-1)) = (0,-1,-2). In "result overflows", 1e300·(0-5e9) exceeds the double range. The whole
// point then stays, not just x, and so does its partner.
TEST_F(TransformTest, ScaleMovesActivePointsAboutBoxCentreOrCursor)
{
    const double inf = INFINITY;
    struct Case {
        const char* name;
        double factors[3];
        uint8_t aboutCursor;
        Vec cursor;
        std::vector<PointCase> points;
    } const cases[] = {
        // Box (0,0,0)-(2,4,6), centre (1,2,3): doubled around it.
        {"double about box centre", {2, 2, 2}, 0, {100, 100, 100},
         {{{0, 0, 0}, true, {-1, -2, -3}}, {{2, 4, 6}, true, {3, 6, 9}}, {{10, 10, 10}, false, {10, 10, 10}}}},
        // The box starts from the first active point, not from the origin.
        {"box away from origin", {0.5, 0.5, 0.5}, 0, {0, 0, 0},
         {{{-50, -50, -50}, false, {-50, -50, -50}},
          {{10, 20, 30}, true, {11, 21, 31}},
          {{14, 24, 34}, true, {13, 23, 33}}}},
        // Per-axis factors about the cursor (1,1,1).
        {"per axis about cursor", {1, 2, 3}, 1, {1, 1, 1},
         {{{3, 3, 3}, true, {3, 5, 7}}, {{0, 0, 0}, true, {0, -1, -2}}, {{5, 5, 5}, false, {5, 5, 5}}}},
        {"nothing active", {2, 2, 2}, 0, {0, 0, 0}, {{{1, 2, 3}, false, {1, 2, 3}}}},
        {"factor not a number", {2, NAN, 2}, 0, {0, 0, 0},
         {{{0, 0, 0}, true, {0, 0, 0}}, {{2, 2, 2}, true, {2, 2, 2}}}},
        {"infinite factor", {inf, 1, 1}, 1, {0, 0, 0}, {{{1, 1, 1}, true, {1, 1, 1}}}},
        // Centre x 5e9: x overflows for both, so neither point moves at all.
        {"result overflows", {1e300, 1, 1}, 0, {0, 0, 0},
         {{{0, 7, 0}, true, {0, 7, 0}}, {{1e10, 7, 0}, true, {1e10, 7, 0}}}},
    };
    // Each case starts from an empty scene with the cursor placed first. The cursor is then
    // checked with zero tolerance: scaling about it must not move it. In the first case it is set
    // far away with aboutCursor 0, to show it is ignored.
    for (const Case& c : cases) {
        clearScene();
        SetPoint(PT_CURSOR, c.cursor.x, c.cursor.y, c.cursor.z);
        const std::vector<int32_t> made = makePoints(c.points);
        for (int a = 0; a < 3; ++a)
            ScalerFactors[a] = c.factors[a];
        AboutCursor = c.aboutCursor;
        ScaleActive();
        for (size_t i = 0; i < made.size(); ++i)
            expectAt(made[i], c.points[i].expected, 1e-12, c.name);
        expectAt(PT_CURSOR, c.cursor, 0.0, c.name);
    }
}

// The only active point is at the origin, so the box centre is that point and it does not move.
// Only the sizes of the primitives on it change.
TEST_F(TransformTest, ScaleSizesPrimitivesCentredOnActivePoints)
{
    const int32_t on = AddPoint(0, 0, 0);
    const int32_t off = AddPoint(4, 4, 4);
    PointTable[on]->active = 1;

    ObjectRec* sphere = AddSphere(on, 1.0);
    ObjectRec* idle = AddSphere(off, 1.0);
    ObjectRec* ring = AddObject(OBJ_ANNULUS);
    ring->annulus.center = on;
    ring->annulus.radius1 = 1.0;
    ring->annulus.radius2 = 3.0;
    ObjectRec* sq = AddObject(OBJ_SUPERQUADRIC);
    sq->superq.center = on;
    sq->superq.scaleX = sq->superq.scaleY = sq->superq.scaleZ = 1.0;
    sq->superq.rotY = 1.0;  // the scales stay on scene axes however it is turned
    ObjectRec* wave = AddObject(OBJ_WAVESOURCE);
    wave->wave.center = on;
    wave->wave.crestDistance = 1.0;
    wave->wave.propagation = 2.0;
    ObjectRec* lamp = AddObject(OBJ_LIGHTSOURCE);
    lamp->light.center = on;
    lamp->light.fallOff = 1.0;
    lamp->light.radius = 5.0;
    ObjectRec* huge = AddSphere(on, 1e308);  // would overflow: keeps its size

    ScalerFactors[0] = 1;
    ScalerFactors[1] = 2;
    ScalerFactors[2] = 6;
    // With factors (1, 2, 6), single sizes scale by the arithmetic mean, (1+2+6)/3 = 3. So the
    // sphere goes 1 to 3, the annulus radii 1 and 3 go to 3 and 9, and the light radius 5 goes to
    // 15. The superquadric takes each factor on its own axis.
    ScaleActive();

    const struct {
        const char* name;
        double value, expected;
    } cases[] = {
        {"sphere radius by the mean", sphere->sphere.radius, 3.0},
        {"sphere on an inactive point", idle->sphere.radius, 1.0},
        {"annulus radius1", ring->annulus.radius1, 3.0},
        {"annulus radius2", ring->annulus.radius2, 9.0},
        {"superquadric scaleX", sq->superq.scaleX, 1.0},
        {"superquadric scaleY", sq->superq.scaleY, 2.0},
        {"superquadric scaleZ", sq->superq.scaleZ, 6.0},
        {"wave crest distance", wave->wave.crestDistance, 3.0},
        {"wave propagation", wave->wave.propagation, 6.0},
        {"light fall-off", lamp->light.fallOff, 3.0},
        {"light radius", lamp->light.radius, 15.0},
        {"overflowing radius", huge->sphere.radius, 1e308},
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(c.value, c.expected) << c.name;

    // One factor that is not a number: nothing scales, not even by the
    // other two.
    ScalerFactors[0] = NAN;
    // The expectations below are the values left by the first ScaleActive, so nothing may change
    // at all.
    ScaleActive();
    EXPECT_EQ(sq->superq.scaleY, 2.0);
    EXPECT_EQ(sq->superq.scaleZ, 6.0);
    EXPECT_EQ(sphere->sphere.radius, 3.0);
}

// Angles are in degrees. A tolerance of 1e-7 allows for cos 90° not being exactly zero in floating
// point.
TEST_F(TransformTest, RotateTurnsActivePointsXThenYThenZ)
{
    struct Case {
        const char* name;
        double angles[3];
        uint8_t aboutCursor;
        Vec cursor;
        std::vector<PointCase> points;
    } const cases[] = {
        {"about x", {90, 0, 0}, 0, {0, 0, 0}, {{{0, 1, 0}, true, {0, 0, -1}}, {{0, 0, 1}, true, {0, 1, 0}}}},
        {"about y", {0, 90, 0}, 0, {0, 0, 0}, {{{1, 0, 0}, true, {0, 0, 1}}, {{0, 0, 1}, true, {-1, 0, 0}}}},
        {"about z", {0, 0, 90}, 0, {0, 0, 0}, {{{1, 0, 0}, true, {0, 1, 0}}, {{0, 1, 0}, true, {-1, 0, 0}}}},
        // x first: (0,1,0) -> (0,0,-1), then y -> (1,0,0). y first would give (0,0,-1).
        {"x then y", {90, 90, 0}, 0, {0, 0, 0}, {{{0, 1, 0}, true, {1, 0, 0}}}},
        // y first: (1,0,0) -> (0,0,1), then z leaves it. z first would give (0,1,0).
        {"y then z", {0, 90, 90}, 0, {0, 0, 0}, {{{1, 0, 0}, true, {0, 0, 1}}}},
        // About the origin, not about the selection.
        {"origin not selection", {0, 0, 90}, 0, {0, 0, 0}, {{{1, 0, 2}, true, {0, 1, 2}}}},
        {"about cursor", {0, 90, 0}, 1, {1, 1, 1},
         {{{2, 1, 1}, true, {1, 1, 2}}, {{3, 3, 3}, false, {3, 3, 3}}}},
        {"below the threshold", {0.00001, 0, 0}, 0, {0, 0, 0}, {{{0, 1, 0}, true, {0, 1, 0}}}},
        {"angle not a number", {NAN, 90, 0}, 0, {0, 0, 0}, {{{1, 0, 0}, true, {1, 0, 0}}}},
        {"infinite angle", {0, 0, INFINITY}, 0, {0, 0, 0}, {{{1, 0, 0}, true, {1, 0, 0}}}},
        // Relative to the cursor the point overflows: it stays where it is.
        {"result overflows", {0, 0, 90}, 1, {-1.7e308, 0, 0}, {{{1.7e308, 0, 0}, true, {1.7e308, 0, 0}}}},
    };
    // About the cursor, the point is turned relative to it. In "about cursor", (2,1,1) is (1,0,0)
    // from the cursor, which turns about y to (0,0,1) and lands at (1,1,2). In "result overflows",
    // 1.7e308 minus -1.7e308 is out of range, so the point keeps its place. A NaN or infinite
    // angle on any axis leaves points unmoved, even when another axis is 90.
    for (const Case& c : cases) {
        clearScene();
        SetPoint(PT_CURSOR, c.cursor.x, c.cursor.y, c.cursor.z);
        const std::vector<int32_t> made = makePoints(c.points);
        for (int a = 0; a < 3; ++a)
            RotatorAngles[a] = c.angles[a];
        AboutCursor = c.aboutCursor;
        RotateActive();
        for (size_t i = 0; i < made.size(); ++i)
            expectAt(made[i], c.points[i].expected, 1e-7, c.name);
        expectAt(PT_CURSOR, c.cursor, 0.0, c.name);
    }
}

// The triples are checked through the axes they produce rather than by value, since different
// triples can describe the same orientation.
TEST_F(TransformTest, RotateTurnsOrientationOfPrimitivesCentredOnActivePoints)
{
    const int32_t on = AddPoint(0, 0, 0);
    const int32_t off = AddPoint(1, 0, 0);
    PointTable[on]->active = 1;
    ObjectRec* turned = AddObject(OBJ_ANNULUS);
    turned->annulus.center = on;
    ObjectRec* kept = AddObject(OBJ_ANNULUS);
    kept->annulus.center = off;
    kept->annulus.rotX = 0.25;
    ObjectRec* sq = AddObject(OBJ_SUPERQUADRIC);
    sq->superq.center = on;

    RotatorAngles[2] = 30;
    RotateActive();
    // Turned 30 degrees about z: the object's x axis now points along
    // (cos 30, sin 30, 0), its y axis along (-sin 30, cos 30, 0).
    const struct {
        const char* name;
        double rx, ry, rz;
    } triples[] = {
        {"annulus", turned->annulus.rotX, turned->annulus.rotY, turned->annulus.rotZ},
        {"superquadric", sq->superq.rotX, sq->superq.rotY, sq->superq.rotZ},
    };
    // Turning (1,0,0) and (0,1,0) by the stored triple must give the object's x and y axes after a
    // 30° turn about z.
    for (const auto& t : triples) {
        const Vec x = orient({1, 0, 0}, t.rx, t.ry, t.rz);
        const Vec y = orient({0, 1, 0}, t.rx, t.ry, t.rz);
        EXPECT_NEAR(x.x, 0.8660254037844387, 1e-7) << t.name;
        EXPECT_NEAR(x.y, 0.5, 1e-7) << t.name;
        EXPECT_NEAR(x.z, 0, 1e-7) << t.name;
        EXPECT_NEAR(y.x, -0.5, 1e-7) << t.name;
        EXPECT_NEAR(y.y, 0.8660254037844387, 1e-7) << t.name;
        EXPECT_NEAR(y.z, 0, 1e-7) << t.name;
    }
    // The annulus centred on the inactive point keeps its triple exactly.
    EXPECT_EQ(kept->annulus.rotX, 0.25);
    EXPECT_EQ(kept->annulus.rotZ, 0.0);

    // An angle too small to move points still turns the triples.
    RotatorAngles[2] = 0;
    RotatorAngles[0] = 0.00001;
    // The point is set off the x axis so that a real x turn would change its y and z.
    PointTable[on]->y = 1.0;
    RotateActive();
    EXPECT_EQ(PointTable[on]->y, 1.0);
    EXPECT_EQ(PointTable[on]->z, 0.0);
    // The check only asks that rotX or rotY ends above 1e-8 in total magnitude. So a turn too
    // small to move points must still be composed into the superquadric's triple.
    EXPECT_GT(fabs(sq->superq.rotX) + fabs(sq->superq.rotY), 1e-8);
}

// Only c is active. A face is marked when any of its corners is c, and a sphere when its centre is
// c.
TEST_F(TransformTest, BeginMoveMarksExactlyTheObjectsUsingAnActivePoint)
{
    const int32_t a = AddPoint(0, 0, 0);
    const int32_t b = AddPoint(1, 0, 0);
    const int32_t c = AddPoint(0, 1, 0);
    const int32_t d = AddPoint(1, 1, 0);
    PointTable[c]->active = 1;  // the last corner of the first triangle

    const struct {
        const char* name;
        ObjectRec* object;
        int16_t marked;
    } cases[] = {
        {"triangle with one active corner", AddFace(OBJ_POLYGON, a, b, c), 1},
        {"triangle without", AddFace(OBJ_POLYGON, a, b, d), 0},
        {"parallelogram with active corner", AddFace(OBJ_PARALLELOGRAM, c, a, b), 1},
        {"sphere on the active point", AddSphere(c, 1.0), 1},
        {"sphere on an inactive point", AddSphere(d, 1.0), 0},
    };
    // Each object starts with the opposite of its expected mark, so BeginMove must both set and
    // clear marks.
    for (const auto& k : cases)
        k.object->header.active = 1 - k.marked;  // stale marks must go

    SetPoint(PT_CURSOR, 4, 5, 6);
    CurrentPoint = b;
    // The Win32 drawing mode is set to XOR first, so the check after the call shows that BeginMove
    // switches it to copy mode.
    HDC dc = GetDC(window());
    SetROP2(dc, R2_XORPEN);
    ASSERT_TRUE(BeginMove(dc));
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    ReleaseDC(window(), dc);

    for (const auto& k : cases)
        EXPECT_EQ(k.object->header.active, k.marked) << k.name;
    // BeginMove keeps the previous CurrentPoint in SavedPoint and makes the cursor current. It
    // records the cursor position as both the start and the last position of the move.
    EXPECT_EQ(SavedPoint, b);
    EXPECT_EQ(CurrentPoint, PT_CURSOR);
    const double start[3] = {4, 5, 6};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(MoveStartPos[i], start[i]);
        EXPECT_EQ(MoveLastPos[i], start[i]);
    }
}

// The mouse depth is the cursor coordinate along the axis each view looks down: z for front, y for
// top, x for side.
TEST_F(TransformTest, BeginMoveSetsMouseDepthToCursorInEachView)
{
    AddPoint(0, 0, 0);
    PointTable[0]->active = 1;
    SetPoint(PT_CURSOR, 7, 8, 9);
    const struct {
        void (*setView)();
        double depth;
    } cases[] = {{SetFrontView, 9}, {SetTopView, 8}, {SetSideView, 7}};
    for (const auto& c : cases) {
        c.setView();
        // Cleared before each call so that a value left by the previous view cannot pass.
        MouseScenePos[MOUSE_DEPTH] = -1;
        // BeginMove is called with a null device context here and still returns true.
        ASSERT_TRUE(BeginMove(nullptr));
        EXPECT_EQ(MouseScenePos[MOUSE_DEPTH], c.depth);
    }
}

// With no active point, BeginMove returns false and clears every object mark. It leaves
// CurrentPoint and MoveStartPos as they were.
TEST_F(TransformTest, BeginMoveWithNothingActiveMarksNothingAndKeepsCurrentPoint)
{
    const int32_t a = AddPoint(0, 0, 0);
    const int32_t b = AddPoint(1, 0, 0);
    ObjectRec* face = AddFace(OBJ_POLYGON, a, b, a);
    ObjectRec* ball = AddSphere(b, 1.0);
    face->header.active = ball->header.active = 1;
    CurrentPoint = b;
    MoveStartPos[0] = 42;

    EXPECT_FALSE(BeginMove(nullptr));
    EXPECT_EQ(face->header.active, 0);
    EXPECT_EQ(ball->header.active, 0);
    EXPECT_EQ(CurrentPoint, b);
    EXPECT_EQ(MoveStartPos[0], 42) << "no move starts";
}

// In "result overflows", 1e308 + 1e308 is out of range, so that point stays. The second point, at
// 0, still moves to 1e308: the check is made per point, and a NaN in any delta component moves
// nothing.
TEST_F(TransformTest, TranslateMovesActivePointsAndTheirWindowPositions)
{
    struct Case {
        const char* name;
        Vec delta;
        std::vector<PointCase> points;
    } const cases[] = {
        {"step", {10, -20, 0.5}, {{{1, 2, 3}, true, {11, -18, 3.5}}, {{4, 5, 6}, false, {4, 5, 6}}}},
        {"delta not a number", {1, NAN, 0}, {{{1, 2, 3}, true, {1, 2, 3}}}},
        {"result overflows", {1e308, 0, 0}, {{{1e308, 2, 3}, true, {1e308, 2, 3}}, {{0, 0, 0}, true, {1e308, 0, 0}}}},
    };
    for (const Case& c : cases) {
        clearScene();
        const std::vector<int32_t> made = makePoints(c.points);
        const double delta[3] = {c.delta.x, c.delta.y, c.delta.z};
        TranslateActivePoints(delta);
        for (size_t i = 0; i < made.size(); ++i)
            expectAt(made[i], c.points[i].expected, 0.0, c.name);
    }

    // Front view at scale 1: the cached window position follows the point.
    clearScene();
    const int32_t p = AddPoint(0, 0, 0);
    PointTable[p]->active = 1;
    const int16_t x0 = PointTable[p]->screenX, y0 = PointTable[p]->screenY;
    const double step[3] = {30, 20, 0};
    TranslateActivePoints(step);
    // A scene step of +30 in x and +20 in y raises screenX and lowers screenY, so window y runs
    // opposite to scene y in the front view.
    EXPECT_GT(PointTable[p]->screenX, x0 + 20);
    EXPECT_LT(PointTable[p]->screenY, y0 - 10);
}

TEST_F(TransformTest, MarkObjectsUsingCurrentPointAndObjectUsesPoint)
{
    const int32_t a = AddPoint(0, 0, 0);
    const int32_t b = AddPoint(1, 0, 0);
    const int32_t c = AddPoint(0, 1, 0);
    const struct {
        const char* name;
        ObjectRec* object;
        bool usesB;
    } cases[] = {
        {"triangle using b", AddFace(OBJ_POLYGON, a, c, b), true},
        {"triangle not using b", AddFace(OBJ_POLYGON, a, c, a), false},
        {"parallelogram using b", AddFace(OBJ_PARALLELOGRAM, b, a, c), true},
        {"sphere on b", AddSphere(b, 1.0), true},
        {"sphere on c", AddSphere(c, 1.0), false},
    };
    // The cases are indexed by object number, which relies on the objects being numbered 0 to
    // LastObject in the order they were added. Each mark is set opposite to its expected value for
    // the check after MarkObjectsUsingCurrentPoint.
    for (int32_t i = 0; i <= LastObject; ++i) {
        EXPECT_EQ(ObjectUsesPoint(i, b), cases[i].usesB) << cases[i].name;
        cases[i].object->header.active = cases[i].usesB ? 0 : 1;
    }
    // An object index past LastObject reports that it uses no point.
    EXPECT_FALSE(ObjectUsesPoint(LastObject + 1, b)) << "no such object";

    CurrentPoint = b;
    MarkObjectsUsingCurrentPoint();
    for (const auto& k : cases)
        EXPECT_EQ(k.object->header.active, k.usesB ? 1 : 0) << k.name;
}

}  // namespace

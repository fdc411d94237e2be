// Scene coordinates to window pixels and back, in the three orthographic
// views and the perspective of the camera view.
#include <math.h>

#include "tests/support/viewfixture.h"
#include "view/coordwnd.h"
#include "view/statusbar.h"

using qntest::ViewTest;

namespace {

class ProjectionTest : public ViewTest {};

struct ViewCase {
    const char* name;
    void (*setView)();
    double x, y, z;
    int16_t sx, sy;
};

TEST_F(ProjectionTest, OrthographicViewsPutTheirAxesAcrossAndUp)
{
    const ViewCase cases[] = {
        {"front", SetFrontView, 10, 10, 0, 330, 232},
        {"front, any depth", SetFrontView, 10, 10, -5000, 330, 232},
        // TOP shows z upwards, whatever y is.
        {"top", SetTopView, 0, 5, 20, 320, 224},
        {"top, any y", SetTopView, 0, -777, 20, 320, 224},
        // SIDE shows z across.
        {"side", SetSideView, 99, 10, 30, 350, 232},
        {"front, below and left", SetFrontView, -10.5, -10, 0, 310, 248},
    };
    for (const ViewCase& c : cases) {
        c.setView();
        const double scene[3] = {c.x, c.y, c.z};
        int16_t sx, sy;
        ProjectCoords(scene[HorizontalAxis], scene[VerticalAxis], scene[DepthAxis], &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.name;
        EXPECT_EQ(sy, c.sy) << c.name;

        const int32_t i = AddPoint(c.x, c.y, c.z);
        EXPECT_EQ(PointTable[i]->screenX, c.sx) << c.name;
        EXPECT_EQ(PointTable[i]->screenY, c.sy) << c.name;
    }
}

TEST_F(ProjectionTest, ViewSettersChooseAxesAndOffsets)
{
    ViewCenter[0] = 1.0;
    ViewCenter[1] = 2.0;
    ViewCenter[2] = 3.0;
    struct {
        void (*setView)();
        uint8_t front, top, side;
        int16_t h, v, d;
        double offH, offV, offD;
    } const cases[] = {
        {SetFrontView, 1, 0, 0, 0, 1, 2, 3.0, 2.0, -1.0},
        {SetTopView, 0, 1, 0, 0, 2, 1, 3.0, -1.0, 2.0},
        {SetSideView, 0, 0, 1, 2, 1, 0, -1.0, 2.0, 3.0},
    };
    for (const auto& c : cases) {
        c.setView();
        EXPECT_EQ(FrontView, c.front);
        EXPECT_EQ(TopView, c.top);
        EXPECT_EQ(SideView, c.side);
        EXPECT_EQ(HorizontalAxis, c.h);
        EXPECT_EQ(VerticalAxis, c.v);
        EXPECT_EQ(DepthAxis, c.d);
        EXPECT_EQ(ViewOffsetH, c.offH);
        EXPECT_EQ(ViewOffsetV, c.offV);
        EXPECT_EQ(ViewOffsetD, c.offD);
    }
    ResetViewCenter();
    EXPECT_EQ(ViewCenter[0] + ViewCenter[1] + ViewCenter[2], 0.0);
    EXPECT_EQ(ViewOffsetH, 0.0);
    EXPECT_EQ(ViewOffsetV, 0.0);
    EXPECT_EQ(ViewOffsetD, 0.0);
}

// What the key "C" stores: the cursor comes to the window centre in every
// orthographic view.
TEST_F(ProjectionTest, CentringOnTheCursorWorksInEveryView)
{
    CursorPoint->x = 12.5;
    CursorPoint->y = -7.25;
    CursorPoint->z = 40.0;
    ViewScale = 0.8;
    ViewCenter[0] = CursorPoint->z;
    ViewCenter[1] = -CursorPoint->y;
    ViewCenter[2] = -CursorPoint->x;
    for (void (*setView)() : {SetFrontView, SetTopView, SetSideView}) {
        setView();
        ProjectPoint(CursorPoint);
        EXPECT_EQ(CursorPoint->screenX, CenterX);
        EXPECT_EQ(CursorPoint->screenY, CenterY);
    }
}

TEST_F(ProjectionTest, FarPointsAreClampedInsteadOfWrapping)
{
    // 66,000 pixels to the right would wrap to 784 in 16 bits: on screen.
    struct {
        double h, v;
        int16_t sx, sy;
    } const cases[] = {
        {66000.0, 0.0, 32000, 240},
        {-66000.0, 0.0, -32000, 240},
        {0.0, 1e12, 320, -32000},
        {1e300, -1e300, 32000, 32000},
        {NAN, 0.0, 0, 240},
    };
    for (const auto& c : cases) {
        int16_t sx, sy;
        ProjectCoords(c.h, c.v, 0.0, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.h;
        EXPECT_EQ(sy, c.sy) << c.v;
    }
}

TEST_F(ProjectionTest, ZeroScaleBecomesOneInOrthographicViews)
{
    ViewScale = 0.0;
    int16_t sx, sy;
    ProjectCoords(10.0, 0.0, 0.0, &sx, &sy);
    EXPECT_EQ(ViewScale, 1.0);
    EXPECT_EQ(sx, 330);
}

TEST_F(ProjectionTest, WindowCoordClampsThenTruncates)
{
    const struct {
        double in;
        int out;
    } cases[] = {
        {2.7, 2}, {-2.7, -2}, {31999.9, 31999}, {32000.9, 32000}, {-32000.9, -32000},
        {1e300, 32000}, {-1e300, -32000}, {INFINITY, 32000}, {-INFINITY, -32000}, {NAN, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(WindowCoord(c.in), c.out) << c.in;
}

// Segments are cut to the 640 x 480 client and the pixel ring around it
// (-1 .. 640, -1 .. 480) while still doubles.
TEST_F(ProjectionTest, SegmentsAreCutToTheWindowInDoubles)
{
    // Across the whole window, far beyond both sides: the cut ends lie on
    // the ring, on the segment's own line (y = 100 + x / 1000).
    WindowPos a = {-1e9, 100 - 1e6}, b = {1e9, 100 + 1e6};
    ASSERT_TRUE(ClipToWindow(&a, &b));
    EXPECT_NEAR(a.x, -1.0, 1e-6);
    EXPECT_NEAR(a.y, 100 - 0.001, 1e-6);
    EXPECT_NEAR(b.x, 640.0, 1e-6);
    EXPECT_NEAR(b.y, 100.64, 1e-6);

    // An end inside stays exactly where it was.
    WindowPos inside = {300, 200}, above = {300, -5e7};
    ASSERT_TRUE(ClipToWindow(&inside, &above));
    EXPECT_EQ(inside.x, 300.0);
    EXPECT_EQ(inside.y, 200.0);
    EXPECT_EQ(above.x, 300.0);
    EXPECT_NEAR(above.y, -1.0, 1e-9);

    const struct {
        const char* name;
        WindowPos a, b;
    } nothing[] = {
        {"wholly left", {-50, 10}, {-2, 400}},
        {"passing by a corner", {-100, 50}, {50, -100}},
        {"an end not a number", {10, 10}, {NAN, 20}},
        {"an end infinite", {10, 10}, {INFINITY, 20}},
        {"a length beyond a double", {-1.5e308, 10}, {1.5e308, 20}},
    };
    for (const auto& c : nothing) {
        WindowPos from = c.a, to = c.b;
        EXPECT_FALSE(ClipToWindow(&from, &to)) << c.name;
    }
}

class PerspectiveTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        PerspectiveView = 1;
        PerspectiveDistance = 100.0;
    }
};

TEST_F(PerspectiveTest, DepthDividesAndEdgeCasesFollowTheirRules)
{
    struct {
        const char* name;
        double h, v, depth;
        int16_t sx, sy;
    } const cases[] = {
        {"at the eye distance", 10, 0, 0, 330, 240},
        {"twice as far", 20, 0, 100, 330, 240},
        // In the eye plane the divisor is 1: a hundred times larger.
        {"eye plane", 1, 0, -100, 420, 240},
        // Behind the eye the picture is mirrored through the centre: the
        // negative divisor and the mirror cancel.
        {"behind the eye", 10, 20, -200, 330, 224},
        // Each coordinate is clamped on its own.
        {"far right, level", 10, 0, -99.99, 32000, 240},
        {"far left, level", -10, 0, -99.99, -32000, 240},
        {"far up, centred", 0, 10, -99.99, 320, -32000},
        {"far down, centred", 0, -10, -99.99, 320, 32000},
    };
    for (const auto& c : cases) {
        int16_t sx, sy;
        ProjectCoords(c.h, c.v, c.depth, &sx, &sy);
        EXPECT_EQ(sx, c.sx) << c.name;
        EXPECT_EQ(sy, c.sy) << c.name;
    }
}

// Unprojecting what the projection gave returns the coordinates within one
// pixel's worth of scene units, in both projections and with offsets set.
TEST_F(ProjectionTest, UnprojectInvertsProjectWithinAPixel)
{
    struct {
        const char* name;
        uint8_t perspective;
        double scale, distance, offH, offV, offD;
        double h, v, depth;
    } const cases[] = {
        {"ortho", 0, 1.0, 650, 0, 0, 0, 123.4, -56.7, 9},
        {"ortho zoomed with pan", 0, 0.05, 650, 3.5, -2.25, 7, -1.234, 2.5, -40},
        {"ortho far out", 0, 200.0, 650, -100, 100, 0, 12345.6, -6543.2, 0},
        {"perspective", 1, 0.5, 100, 0, 0, 0, 12.5, -7.5, 30},
        {"perspective near", 1, 0.5, 100, 0, 0, 5, -3.25, 1.75, -60},
        {"perspective eye plane", 1, 0.5, 100, 0, 0, 0, 0.02, -0.01, -100},
        {"perspective behind the eye", 1, 0.5, 100, 0, 0, 0, 12.5, -7.5, -300},
    };
    for (const auto& c : cases) {
        PerspectiveView = c.perspective;
        ViewScale = c.scale;
        PerspectiveDistance = c.distance;
        ViewOffsetH = c.offH;
        ViewOffsetV = c.offV;
        ViewOffsetD = c.offD;
        int16_t sx, sy;
        ProjectCoords(c.h, c.v, c.depth, &sx, &sy);
        double h = 0, v = 0;
        UnprojectMouse(sx, sy, &h, &v, &c.depth);

        double k = 1.0;
        if (c.perspective) {
            double D = c.depth + c.offD + c.distance;
            k = fabs(c.distance / (D == 0 ? 1.0 : D));
        }
        EXPECT_NEAR(h, c.h, c.scale / k) << c.name;
        EXPECT_NEAR(v, c.v, c.scale * AspectRatio / k) << c.name;
    }
}

TEST_F(ProjectionTest, OddWidthPutsTheCentreAtTheIntegerHalf)
{
    ResetView(641, 481);
    EXPECT_EQ(CenterX, 320);
    EXPECT_EQ(CenterY, 240);
}

TEST_F(ProjectionTest, CircleTablesFollowTheAspectRatio)
{
    EXPECT_DOUBLE_EQ(UnitCircle[4][1], sin(4 * CircleStep));
    EXPECT_DOUBLE_EQ(AspectCircle[4][1], sin(4 * CircleStep) / DEFAULT_ASPECT_RATIO);
    // Each meridian passes through both poles of the vertical axis.
    for (int i = 0; i < 8; ++i) {
        EXPECT_DOUBLE_EQ(SphereMeridians[i][0][1], 1.0);
        EXPECT_NEAR(SphereMeridians[i][8][1], -1.0, 1e-12);
        EXPECT_NEAR(SphereMeridians[i][16][1], 1.0, 1e-12);
    }
}

TEST_F(ProjectionTest, RotatePairTurnsInThePlane)
{
    const double angle = 0.5;
    double p = 2.0, q = 1.0;
    RotatePair(cos(angle), sin(angle), -sin(angle), cos(angle), &p, &q);
    EXPECT_NEAR(p, 2.0 * cos(angle) - 1.0 * sin(angle), 1e-15);
    EXPECT_NEAR(q, 2.0 * sin(angle) + 1.0 * cos(angle), 1e-15);
}

// The mouse, held as depth, vertical and horizontal, read back in scene
// axes: each view names its own axes.
TEST_F(ProjectionTest, MouseSceneCoordinatesFollowTheView)
{
    const struct {
        const char* name;
        void (*setView)();
        double x, y, z;
    } cases[] = {
        {"front", SetFrontView, 3, 2, 1},
        {"side", SetSideView, 1, 2, 3},
        {"top", SetTopView, 3, 1, 2},
    };
    MouseScenePos[MOUSE_DEPTH] = 1;
    MouseScenePos[MOUSE_VERTICAL] = 2;
    MouseScenePos[MOUSE_HORIZONTAL] = 3;
    for (const auto& c : cases) {
        c.setView();
        double x = 0, y = 0, z = 0;
        MouseSceneCoordinates(&x, &y, &z);
        EXPECT_EQ(x, c.x) << c.name;
        EXPECT_EQ(y, c.y) << c.name;
        EXPECT_EQ(z, c.z) << c.name;
    }
}

// The readout writes huge and undefined values without overrunning its
// buffers: each field is cut to what it holds, in the view's scene axes.
TEST_F(ProjectionTest, MouseCoordinatesShowAnyValue)
{
    if (!StatusBar)
        ToggleStatusBar();
    ASSERT_NE(StatusBar, nullptr);
    if (!CoordinatesWindow)
        ToggleCoordinatesWindow();
    ASSERT_NE(CoordinatesWindow, nullptr);
    MouseScenePos[MOUSE_DEPTH] = 1e300;
    MouseScenePos[MOUSE_VERTICAL] = -1e300;
    MouseScenePos[MOUSE_HORIZONTAL] = NAN;
    const char* const huge = "10000000000";
    const char* const hugeBelow = "-1000000000";
    const struct {
        void (*setView)();
        char* field[2];  // the fields that show the depth and the vertical
    } cases[] = {
        {SetFrontView, {StatusZText, StatusYText}},
        {SetTopView, {StatusYText, StatusZText}},
        {SetSideView, {StatusXText, StatusYText}},
    };
    for (const auto& c : cases) {
        c.setView();
        snprintf(StatusXText, sizeof StatusXText, "?");
        snprintf(StatusYText, sizeof StatusYText, "?");
        snprintf(StatusZText, sizeof StatusZText, "?");
        ShowMouseCoordinates(window());
        EXPECT_STREQ(c.field[0], huge);
        EXPECT_STREQ(c.field[1], hugeBelow);
    }
    ToggleCoordinatesWindow();
}

}  // namespace

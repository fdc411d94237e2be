// Leaving out what later drawing paints over: the mask of surely painted
// pixels against what GDI really paints, and dense scenes whose repaint
// and renders must come out byte for byte as when everything is drawn.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "render/render.h"
#include "tests/support/viewfixture.h"
#include "view/camera.h"
#include "view/coverage.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

using qntest::DibSurface;
using qntest::ViewTest;

namespace {

// Small seeded generator, so that every run builds the same shapes, scenes and queries and a
// failure can be repeated exactly.
class Random {
public:
    explicit Random(uint32_t seed) : state_(seed) {}
    double uniform(double low, double high)
    {
        // Unsigned arithmetic wraps, so this step is taken modulo 2^32 without any explicit mask.
        state_ = state_ * 1664525u + 1013904223u;
        // The top 24 bits of the state give a fraction in [0, 1): state_ >> 8 is at most 2^24 - 1.
        // For example, a state of 0x80000000 gives 0x800000 = 2^23, a fraction of 0.5, so
        // uniform(0, 10) returns 5.
        return low + (high - low) * double(state_ >> 8) / double(1u << 24);
    }
    // Truncates a uniform value in [0, n) to an integer, so with a positive n the result lies in
    // 0..n-1; the modulo keeps it there.
    int below(int n) { return static_cast<int>(uniform(0.0, n)) % n; }

private:
    uint32_t state_;
};

// Black marks an unpainted pixel; painted() and expectWithin() treat any other colour as drawn.
void clear(const DibSurface& surface, int width, int height)
{
    PatBlt(surface.dc(), 0, 0, width, height, BLACKNESS);
}

// Counts every non-black pixel, which is how the tests confirm that a picture is not almost empty.
int painted(const DibSurface& surface, int width, int height)
{
    int count = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            count += surface.pixel(x, y) != RGB(0, 0, 0);
    return count;
}

// ---------------------------------------------------------------------------
// The mask against GDI.

constexpr int kMaskWidth = 200, kMaskHeight = 150;

// One entry of the shape table; marks says whether the test demands at least one marked pixel or
// none at all.
struct Shape {
    const char* name;
    std::vector<POINT> corners;
    bool marks;  // whether any pixel may be marked at all
};

// Every pixel the mask marks must be filled by Polygon with no pen (the
// fewest pixels any face paints); returns how many it marked.
int checkMarksAreFilled(const std::vector<POINT>& corners, const std::string& name)
{
    DibSurface surface(kMaskWidth, kMaskHeight);
    clear(surface, kMaskWidth, kMaskHeight);
    // With no pen, only the brush's filling is drawn, so the surface holds the fewest pixels a
    // face can paint.
    SelectObject(surface.dc(), GetStockObject(NULL_PEN));
    SelectObject(surface.dc(), GetStockObject(WHITE_BRUSH));
    Polygon(surface.dc(), corners.data(), static_cast<int>(corners.size()));
    CoverMask mask(kMaskWidth, kMaskHeight);
    mask.CoverConvexPolygon(corners.data(), static_cast<int>(corners.size()));
    int marked = 0;
    for (int y = 0; y < kMaskHeight; ++y)
        for (int x = 0; x < kMaskWidth; ++x)
            if (mask.Covers(x, y, x, y)) {
                ++marked;
                EXPECT_NE(surface.pixel(x, y), RGB(0, 0, 0)) << name << ": (" << x << ", " << y << ") marked, not filled";
            }
    return marked;
}

TEST(CoverMaskTest, MarksOnlyPixelsThePolygonFills)
{
    // Shapes with no area (sliver, collinear corners, one point) and non-convex ones (concave,
    // star) must mark nothing. The sliver is about three pixels tall, so a rim of about two pixels
    // leaves none of it. The reversed triangle checks that winding order does not matter.
    const Shape shapes[] = {
        {"large triangle", {{20, 10}, {180, 40}, {60, 140}}, true},
        {"the same, turning the other way", {{60, 140}, {180, 40}, {20, 10}}, true},
        {"axis-aligned square", {{30, 30}, {90, 30}, {90, 90}, {30, 90}}, true},
        {"clipped parallelogram, seven corners", {{0, 20}, {40, 0}, {199, 0}, {199, 60}, {150, 149}, {10, 149}, {0, 100}}, true},
        {"corners outside the mask", {{-50, -40}, {260, 30}, {80, 300}}, true},
        {"sliver", {{10, 10}, {190, 13}, {10, 12}}, false},
        {"repeated corners", {{20, 20}, {20, 20}, {120, 30}, {120, 30}, {50, 120}}, true},
        {"all corners on a line", {{10, 10}, {50, 50}, {100, 100}}, false},
        {"one point", {{60, 60}, {60, 60}, {60, 60}}, false},
        {"concave", {{10, 10}, {190, 10}, {100, 40}, {190, 140}, {10, 140}}, false},
        {"star", {{100, 5}, {130, 140}, {15, 55}, {185, 55}, {70, 140}}, false},
    };
    for (const Shape& shape : shapes) {
        const int marked = checkMarksAreFilled(shape.corners, shape.name);
        if (shape.marks)
            EXPECT_GT(marked, 0) << shape.name;
        else
            EXPECT_EQ(marked, 0) << shape.name;
    }

    // Random faces, thin and large, across the mask's edges.
    Random random(7);
    // Random triangles are only checked for marks lying inside the filling. Many are thin or fall
    // mostly outside, so no count is demanded of them.
    for (int i = 0; i < 400; ++i) {
        std::vector<POINT> corners;
        for (int k = 0; k < 3; ++k)
            corners.push_back(POINT{static_cast<LONG>(random.uniform(-40, kMaskWidth + 40)),
                                    static_cast<LONG>(random.uniform(-40, kMaskHeight + 40))});
        checkMarksAreFilled(corners, "random triangle " + std::to_string(i));
    }
}

// Only a rim of about two pixels round the edges is given up: a large face
// is mostly marked.
TEST(CoverMaskTest, MarksTheInsideOfALargeFaceAllButItsRim)
{
    const std::vector<POINT> corners = {{20, 10}, {180, 40}, {60, 140}};
    DibSurface surface(kMaskWidth, kMaskHeight);
    clear(surface, kMaskWidth, kMaskHeight);
    SelectObject(surface.dc(), GetStockObject(NULL_PEN));
    SelectObject(surface.dc(), GetStockObject(WHITE_BRUSH));
    Polygon(surface.dc(), corners.data(), 3);
    const int filled = painted(surface, kMaskWidth, kMaskHeight);
    const int marked = checkMarksAreFilled(corners, "large triangle");
    // The rim: about two pixels along a perimeter of about 410.
    EXPECT_GT(marked, filled - 2 * 410 - 40);
    // Some rim is always given up, so fewer pixels are marked than filled. The bound above allows
    // 2 * 410 pixels of rim plus 40 to spare.
    EXPECT_LT(marked, filled);
}

// Covers is the same question before and after Freeze, and false for any
// rectangle that leaves the mask; asked between marks too, as marks grow.
TEST(CoverMaskTest, CoversAnswersEveryRectangleAsThePixelsSay)
{
    constexpr int width = 150, height = 90;
    Random random(11);
    CoverMask mask(width, height);
    // A pixel-by-pixel mirror of every CoverRect call, clipped to the mask, against which each
    // answer is checked.
    std::vector<bool> truth(size_t(width) * height, false);
    struct Query {
        int left, top, right, bottom;
    };
    auto expected = [&](const Query& q) {
        // Any rectangle that leaves the mask, or whose corners are out of order, counts as not
        // covered.
        if (q.left < 0 || q.top < 0 || q.right >= width || q.bottom >= height || q.left > q.right || q.top > q.bottom)
            return false;
        for (int y = q.top; y <= q.bottom; ++y)
            for (int x = q.left; x <= q.right; ++x)
                if (!truth[size_t(y) * width + x])
                    return false;
        return true;
    };
    auto randomQuery = [&random] {
        // Queries may start two pixels outside the mask (left runs from -2 to 151), so some of
        // them cross its edges.
        const int left = random.below(width + 4) - 2, top = random.below(height + 4) - 2;
        return Query{left, top, left + random.below(40), top + random.below(12)};
    };
    int coveredBetween = 0;
    for (int i = 0; i < 60; ++i) {
        // Marks may start up to ten pixels outside and run past the far edge, so CoverRect must
        // clip them.
        const int left = random.below(width + 20) - 10, top = random.below(height + 20) - 10;
        const int right = left + random.below(70), bottom = top + random.below(40);
        mask.CoverRect(left, top, right, bottom);
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                if (x >= 0 && y >= 0 && x < width && y < height)
                    truth[size_t(y) * width + x] = true;
        for (int k = 0; k < 100; ++k) {
            const Query q = randomQuery();
            // Counts the queries that really are covered; the check after the loop makes sure
            // enough of them are true for the test to prove anything.
            coveredBetween += expected(q);
            ASSERT_EQ(mask.Covers(q.left, q.top, q.right, q.bottom), expected(q))
                << "after mark " << i << ": " << q.left << "," << q.top << " to " << q.right << "," << q.bottom;
        }
    }
    EXPECT_GT(coveredBetween, 500);
    std::vector<Query> queries;
    for (int i = 0; i < 3000; ++i)
        queries.push_back(randomQuery());
    queries.push_back(Query{0, 0, width - 1, height - 1});
    queries.push_back(Query{5, 5, 4, 9});  // empty
    int covered = 0;
    for (const Query& q : queries) {
        covered += expected(q);
        EXPECT_EQ(mask.Covers(q.left, q.top, q.right, q.bottom), expected(q)) << q.left << "," << q.top;
    }
    EXPECT_GT(covered, 100);
    // The bounds of what is not marked, for rectangles in the mask.
    int partlyOpen = 0;
    for (const Query& q : queries) {
        if (q.left < 0 || q.top < 0 || q.right >= width || q.bottom >= height || q.left > q.right || q.top > q.bottom)
            continue;
        // Starts inverted (right = -1), so bounds.right >= 0 afterwards means at least one
        // unmarked pixel was found.
        RECT bounds = {width, height, -1, -1};
        for (int y = q.top; y <= q.bottom; ++y)
            for (int x = q.left; x <= q.right; ++x)
                if (!truth[size_t(y) * width + x])
                    bounds = RECT{std::min<LONG>(bounds.left, x), std::min<LONG>(bounds.top, y),
                                  std::max<LONG>(bounds.right, x), std::max<LONG>(bounds.bottom, y)};
        RECT open = {};
        // OpenBounds reports whether any pixel in the rectangle is unmarked, and fills in the
        // inclusive bounds of those pixels.
        const bool any = mask.OpenBounds(RECT{q.left, q.top, q.right, q.bottom}, &open);
        EXPECT_EQ(any, bounds.right >= 0) << q.left << "," << q.top;
        if (any && bounds.right >= 0) {
            // Counts the answers narrower than the query, so the test shows that OpenBounds
            // shrinks the rectangle and does not just echo it.
            partlyOpen += open.right - open.left < q.right - q.left;
            EXPECT_EQ(open.left, bounds.left);
            EXPECT_EQ(open.top, bounds.top);
            EXPECT_EQ(open.right, bounds.right);
            EXPECT_EQ(open.bottom, bounds.bottom);
        }
    }
    EXPECT_GT(partlyOpen, 50);
    // After Freeze the same queries must give the same answers.
    mask.Freeze();
    for (const Query& q : queries)
        EXPECT_EQ(mask.Covers(q.left, q.top, q.right, q.bottom), expected(q)) << "frozen " << q.left << "," << q.top;
}

// ---------------------------------------------------------------------------
// Whole pictures.

constexpr int kWidth = 400;
constexpr int kHeight = 300;

// An empty string means the two pictures match, which is how every comparison below reads it.
std::string difference(const DibSurface& expected, const DibSurface& actual)
{
    return qntest::PictureDifference(expected, actual, kWidth, kHeight);
}

class CoveredDrawingTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ResetView(kWidth, kHeight);
    }
    void TearDown() override
    {
        // Puts back the value that paint() and render() leave behind, so a test that stops midway
        // does not leave skipping off for later tests.
        CoveredDrawingSkipped = true;
        ViewTest::TearDown();
    }

    // Triangles on points of their own, overlapping by the hundred in the
    // middle of the window, some reaching past its edges; some points and
    // faces selected; a few faces on shared points; every so often a
    // parallelogram; a sphere among them.
    void buildDenseScene(int faces)
    {
        // A fixed seed makes the dense scene identical on every run.
        Random random(2026);
        std::vector<int32_t> shared;
        for (int i = 0; i < 30; ++i)
            shared.push_back(AddPoint(random.uniform(-90, 90), random.uniform(-90, 90), random.uniform(-90, 90)));
        for (int i = 0; i < faces; ++i) {
            // Every 50th face reaches 400 units out, past the window's edges; the rest stay within
            // 90.
            const double reach = i % 50 == 0 ? 400.0 : 90.0;
            int32_t corners[3];
            for (int32_t& corner : corners) {
                // Every 40th face is built on the 30 shared points instead of points of its own.
                corner = i % 40 == 0 ? shared[size_t(random.below(30))]
                                     : AddPoint(random.uniform(-reach, reach), random.uniform(-reach, reach),
                                                random.uniform(-reach, reach));
                // About one point in nine, and below about one face in seven, is made active.
                PointTable[corner]->active = random.below(9) == 0;
            }
            // Every 17th face is a parallelogram, the rest are triangles.
            const int16_t kind = i % 17 == 0 ? OBJ_PARALLELOGRAM : OBJ_POLYGON;
            AddFace(kind, corners[0], corners[1], corners[2])->header.active = random.below(7) == 0;
        }
        AddSphere(AddPoint(20, -30, 10), 25.0);
        SetPoint(PT_CAMERA, 30, 40, -400);
        SetPoint(PT_TARGET, 0, 0, 0);
        SetPoint(PT_CURSOR, 10, 5, 0);
    }

    void paint(const DibSurface& surface, bool skip, HGDIOBJ brush)
    {
        // The skip flag holds only for this one paint, then returns to true.
        CoveredDrawingSkipped = skip;
        qntest::PaintInto(surface, window(), kWidth, kHeight, brush);
        CoveredDrawingSkipped = true;
    }

    void render(const DibSurface& surface, bool quick, bool skip)
    {
        CoveredDrawingSkipped = skip;
        qntest::RenderInto(surface, window(), quick);
        CoveredDrawingSkipped = true;
    }
};

struct ViewCase {
    const char* name;
    void (*set)();
    // A scale of 0 keeps whatever scale the view sets, as for the camera.
    double scale;  // scene units per pixel
};

const ViewCase kViews[] = {
    {"front", SetFrontView, 0.8},
    {"top", SetTopView, 0.8},
    {"side", SetSideView, 0.8},
    {"front, zoomed in, faces past the window's edges", SetFrontView, 0.3},
    {"camera", EnterCameraView, 0.0},
};

void showView(const ViewCase& view)
{
    view.set();
    if (view.scale > 0.0)
        ViewScale = view.scale;
    // Points are projected again after each view change. Empty slots between PT_CURSOR and
    // LastPoint are passed over.
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i)
        if (PointTable[i])
            ProjectPoint(PointTable[i]);
}

TEST_F(CoveredDrawingTest, RepaintOfADenseSceneIsTheSameAsDrawingEverything)
{
    buildDenseScene(3000);
    struct Mode {
        const char* name;
        uint8_t* flag;
        bool hollowBrush;
    };
    const Mode modes[] = {
        {"wireframe", nullptr, false},
        // Markers' centres are then not painted: a marker covers its ring only.
        {"wireframe, hollow brush", nullptr, true},
        {"mover", &MoverTool, false},
        {"preview", &PreviewMode, false},
        {"point cloud", &PointCloud, false},
    };
    for (const ViewCase& view : kViews)
        for (const Mode& mode : modes) {
            showView(view);
            // The mode's flag is set only around the two paints and cleared after, so each case
            // starts from plain wireframe.
            if (mode.flag)
                *mode.flag = 1;
            const HGDIOBJ brush = mode.hollowBrush ? GetStockObject(NULL_BRUSH) : BrushTable[BROWN];
            DibSurface everything(kWidth, kHeight), skipping(kWidth, kHeight);
            paint(everything, false, brush);
            // With skipping off, nothing may be counted as left out.
            EXPECT_EQ(CoveredItemsLeftOut, 0);
            paint(skipping, true, brush);
            // Read right after the skipping paint, before any other call runs.
            const int64_t leftOut = CoveredItemsLeftOut;
            if (mode.flag)
                *mode.flag = 0;
            // Each case leaves camera view, so the next showView starts outside it.
            LeaveCameraView();
            const std::string name = std::string(view.name) + ", " + mode.name;
            EXPECT_GT(painted(everything, kWidth, kHeight), 500) << name;
            EXPECT_EQ(difference(everything, skipping), "") << name;
            // Point cloud and preview draw no markers to hide anything under.
            if (!mode.flag || mode.flag == &MoverTool) {
                EXPECT_GT(leftOut, 0) << name;
            }
        }
}

TEST_F(CoveredDrawingTest, RendersOfADenseSceneAreTheSameAsDrawingEveryFace)
{
    buildDenseScene(2500);
    for (const ViewCase& view : kViews)
        for (bool quick : {false, true}) {
            showView(view);
            DibSurface everything(kWidth, kHeight), skipping(kWidth, kHeight);
            render(everything, quick, false);
            render(skipping, quick, true);
            const int64_t leftOut = CoveredItemsLeftOut;
            LeaveCameraView();
            const std::string name = std::string(view.name) + (quick ? ", quick" : ", hidden line");
            // A hidden-line picture is mostly background: the outlines of
            // the nearest faces.
            EXPECT_GT(painted(everything, kWidth, kHeight), 100) << name;
            EXPECT_EQ(difference(everything, skipping), "") << name;
            EXPECT_GT(leftOut, 0) << name;
        }
}

// Where faces hardly overlap, finding what lies under what costs more than
// it spares: nothing is looked for, even a face wholly behind another.
TEST_F(CoveredDrawingTest, SparseFacesAreAllDrawn)
{
    // 160 small triangles, 6 units wide, on a grid of 15 by 20 units, so no two of them overlap.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 20; ++col) {
            const double x = -150.0 + col * 15.0, y = -100.0 + row * 20.0;
            AddFace(OBJ_POLYGON, AddPoint(x, y, 0), AddPoint(x + 6, y, 0), AddPoint(x, y + 6, 0));
        }
    // A small face and a large one round it, the large one nearer in one
    // pair and farther in the other.
    for (double depth : {50.0, -50.0}) {
        // In the first pair the small face lies at depth 50 and the large one at -50; the second
        // pair swaps the depths and sits further right.
        const double x = depth > 0 ? -60.0 : 20.0, y = 60.0;
        AddFace(OBJ_POLYGON, AddPoint(x + 5, y + 5, depth), AddPoint(x + 15, y + 5, depth), AddPoint(x + 5, y + 15, depth));
        AddFace(OBJ_POLYGON, AddPoint(x, y, -depth), AddPoint(x + 40, y, -depth), AddPoint(x, y + 40, -depth));
    }
    for (bool quick : {false, true}) {
        DibSurface everything(kWidth, kHeight), skipping(kWidth, kHeight);
        render(everything, quick, false);
        render(skipping, quick, true);
        // Even with skipping on, nothing is left out in so sparse a scene.
        EXPECT_EQ(CoveredItemsLeftOut, 0);
        EXPECT_EQ(difference(everything, skipping), "");
    }
}

// A render into a context with a clip of its own draws within it, and
// leaves it selected.
TEST_F(CoveredDrawingTest, RenderKeepsTheContextsOwnClip)
{
    buildDenseScene(1500);
    for (bool quick : {false, true}) {
        DibSurface everything(kWidth, kHeight), skipping(kWidth, kHeight);
        HRGN own = CreateEllipticRgn(30, 20, kWidth - 50, kHeight - 10);
        for (const DibSurface* s : {&everything, &skipping}) {
            // Both surfaces start white, so pixels outside the clip can be told apart from
            // anything drawn.
            PatBlt(s->dc(), 0, 0, kWidth, kHeight, WHITENESS);
            SelectClipRgn(s->dc(), own);
            render(*s, quick, s == &skipping);
        }
        const int64_t leftOut = CoveredItemsLeftOut;
        HRGN after = CreateRectRgn(0, 0, 0, 0);
        // GetClipRgn returns 1 when the context has a clip region, and copies it into after.
        EXPECT_EQ(GetClipRgn(skipping.dc(), after), 1);
        EXPECT_TRUE(EqualRgn(after, own));
        EXPECT_EQ(difference(everything, skipping), "") << (quick ? "quick" : "hidden line");
        EXPECT_GT(leftOut, 0);
        // Corners outside the ellipse stay as they were.
        EXPECT_EQ(skipping.pixel(1, 1), RGB(255, 255, 255));
        DeleteObject(after);
        DeleteObject(own);
    }
}

// What is drawn in XOR is never left out: each stroke shows.
TEST_F(CoveredDrawingTest, XorRepaintLeavesNothingOut)
{
    buildDenseScene(600);
    DibSurface everything(kWidth, kHeight), skipping(kWidth, kHeight);
    for (const DibSurface* s : {&everything, &skipping}) {
        // Under XOR a second stroke on the same pixel undoes the first, so leaving out a covered
        // item would change the picture; the test therefore demands that nothing is left out.
        CoveredDrawingSkipped = s == &skipping;
        PatBlt(s->dc(), 0, 0, kWidth, kHeight, BLACKNESS);
        SetROP2(s->dc(), R2_XORPEN);
        PaintScene(window(), s->dc());
        // Restores the ordinary copy mode once this surface is painted.
        SetROP2(s->dc(), R2_COPYPEN);
    }
    EXPECT_EQ(CoveredItemsLeftOut, 0);
    EXPECT_EQ(difference(everything, skipping), "");
}

void expectWithin(const DibSurface& surface, const RECT& reach, const std::string& name)
{
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            if (surface.pixel(x, y) != RGB(0, 0, 0)) {
                // The reach is inclusive on all four sides; the first pixel outside it stops the
                // check.
                ASSERT_TRUE(x >= reach.left && x <= reach.right && y >= reach.top && y <= reach.bottom)
                    << name << " paints (" << x << ", " << y << ") outside its reach";
            }
}

// Every pixel a face's filling and outline paint lies within its reach.
TEST_F(CoveredDrawingTest, AFaceStaysWithinItsReach)
{
    Random random(5);
    for (int i = 0; i < 300; ++i) {
        WindowPos outline[5];
        // Alternates triangles and four-cornered outlines.
        const int corners = 3 + i % 2;
        // Every tenth outline spreads 5000 pixels past the window, so clipping and far coordinates
        // are covered.
        const double spread = i % 10 == 0 ? 5000.0 : 300.0;
        for (int k = 0; k < corners; ++k)
            outline[k] = WindowPos{random.uniform(-spread, kWidth + spread), random.uniform(-spread, kHeight + spread)};
        // The outline is closed by repeating its first corner: the filling takes corners points,
        // the polyline corners + 1.
        outline[corners] = outline[0];
        RECT reach;
        ASSERT_TRUE(OutlineReach(outline, corners + 1, &reach));
        DibSurface surface(kWidth, kHeight);
        clear(surface, kWidth, kHeight);
        SelectColorPen(surface.dc(), WHITE);
        SelectObject(surface.dc(), GetStockObject(WHITE_BRUSH));
        FillWindowPolygon(surface.dc(), outline, corners);
        DrawWindowPolyline(surface.dc(), outline, corners + 1);
        expectWithin(surface, reach, "outline " + std::to_string(i));

        // The polygon it hands to Polygon, alone.
        POINT polygon[MAX_FILLED_CORNERS + 4];
        const int n = WindowPolygonCorners(outline, corners, polygon);
        // No corners means nothing is filled, so there is no polygon to check.
        if (!n)
            continue;
        ASSERT_TRUE(CornersReach(polygon, n, &reach));
        clear(surface, kWidth, kHeight);
        Polygon(surface.dc(), polygon, n);
        expectWithin(surface, reach, "polygon " + std::to_string(i));
    }
    // A corner that is not a number must make OutlineReach refuse rather than report a reach.
    const WindowPos broken[2] = {{NAN, 4.0}, {10.0, 20.0}};
    RECT reach;
    EXPECT_FALSE(OutlineReach(broken, 2, &reach));
}

}  // namespace

// The wireframe of every object kind, the markers and the two fill modes.
#include <math.h>

#include <vector>

#include "shell/inifile.h"
#include "tests/support/viewfixture.h"
#include "view/palette.h"
#include "view/wireframe.h"

using qntest::Bounds;
using qntest::DibSurface;
using qntest::LitBounds;
using qntest::ViewTest;

namespace {

constexpr int kSize = 200;  // the client is 200 x 200, centre (100, 100)
constexpr COLORREF kBlack = RGB(0, 0, 0);

class WireframeTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ResetView(kSize, kSize);
        centre = AddPoint(0, 0, 0);
    }
    Bounds lit() const { return LitBounds(dib, kSize, kSize); }
    bool on(int x, int y) const { return dib.pixel(x, y) != kBlack; }
    // A near-vertical line may sit one column off: the angle step is not
    // exactly a sixteenth of a turn, and coordinates truncate toward zero.
    static bool litInRow(const DibSurface& surface, int x, int y)
    {
        return surface.pixel(x - 1, y) != kBlack || surface.pixel(x, y) != kBlack;
    }

    DibSurface dib{kSize, kSize};
    int32_t centre = 0;
};

TEST_F(WireframeTest, SphereIsAFlattenedSixteenGon)
{
    ViewScale = 0.8;
    DrawObject(dib.dc(), AddSphere(centre, 8.0), WHITE);
    // Horizontal radius 10 pixels, vertical 10 / 1.2062726 = 8.29; window
    // coordinates truncate toward zero (91.7 gives 91).
    const Bounds b = lit();
    EXPECT_EQ(b.left, 90);
    EXPECT_EQ(b.right, 110);
    EXPECT_EQ(b.top, 91);
    EXPECT_EQ(b.bottom, 108);
    EXPECT_TRUE(on(110, 100));
    EXPECT_TRUE(on(90, 100));
    EXPECT_FALSE(on(100, 100));
    EXPECT_EQ(dib.pixel(110, 100), ColorTable[WHITE]);
}

TEST_F(WireframeTest, SphereInTheCameraViewIsAGlobeSizedByDepth)
{
    SetPoint(PT_CAMERA, 0, 0, -100);
    SetPoint(PT_TARGET, 0, 0, 0);
    const int32_t distant = AddPoint(0, 0, 100);
    ObjectRec* nearSphere = AddSphere(centre, 8.0);
    ObjectRec* farSphere = AddSphere(distant, 8.0);
    EnterCameraView();
    ASSERT_EQ(CameraSpace, 1);

    DrawObject(dib.dc(), nearSphere, WHITE);
    const Bounds nearBounds = lit();
    // The meridian facing the eye runs through the middle, unlike a circle.
    EXPECT_TRUE(on(100, 100 + 5));
    // At the target's depth a unit is two pixels: about 16 pixels across.
    EXPECT_NEAR((nearBounds.right - nearBounds.left) / 2.0, 16.0, 2.0);

    DibSurface other(kSize, kSize);
    DrawObject(other.dc(), farSphere, WHITE);
    const Bounds farBounds = LitBounds(other, kSize, kSize);
    EXPECT_NEAR((farBounds.right - farBounds.left) * 2.0, nearBounds.right - nearBounds.left, 3.0);
}

TEST_F(WireframeTest, AnnulusIsTwoUnjoinedRings)
{
    ObjectRec* ring = AddObject(OBJ_ANNULUS);
    ring->annulus.center = centre;
    ring->annulus.radius1 = 10.0;
    ring->annulus.radius2 = 20.0;
    DrawObject(dib.dc(), ring, WHITE);
    EXPECT_TRUE(on(110, 100));
    EXPECT_TRUE(on(120, 100));
    EXPECT_FALSE(on(115, 100));  // no line joins the rings
    EXPECT_TRUE(on(100, 100 - 16));
    const Bounds flat = lit();
    EXPECT_NEAR(flat.left, 80, 1);
    EXPECT_EQ(flat.right, 120);

    // Turned a quarter about x, the rings lie in the x-z plane and are seen
    // edge on from the front.
    DibSurface other(kSize, kSize);
    ring->annulus.rotX = 1.5707963267948966;
    DrawObject(other.dc(), ring, WHITE);
    const Bounds edgeOn = LitBounds(other, kSize, kSize);
    EXPECT_EQ(edgeOn.top, 100);
    EXPECT_EQ(edgeOn.bottom, 100);
    EXPECT_NEAR(edgeOn.left, 80, 1);
}

TEST_F(WireframeTest, SuperquadricGridSpansItsScales)
{
    ObjectRec* sq = AddObject(OBJ_SUPERQUADRIC);
    sq->superq.center = centre;
    sq->superq.eps0 = sq->superq.eps1 = 1.0;
    sq->superq.scaleX = sq->superq.scaleY = sq->superq.scaleZ = 40.0;
    DrawObject(dib.dc(), sq, WHITE);
    Bounds round = lit();
    EXPECT_GE(round.left, 60);
    EXPECT_LE(round.left, 62);
    EXPECT_LE(round.right, 140);
    EXPECT_GE(round.right, 138);
    EXPECT_FALSE(on(60 + 2, 100 - 31));  // a sphere has no corners

    // Exponents near 0 make it box-like: its corners are drawn.
    DibSurface other(kSize, kSize);
    sq->superq.eps0 = sq->superq.eps1 = 0.01;
    DrawObject(other.dc(), sq, WHITE);
    const Bounds box = LitBounds(other, kSize, kSize);
    EXPECT_LE(box.left, 61);
    EXPECT_GE(box.right, 139);
    int corner = 0;
    for (int y = 100 - 33; y <= 100 - 30; ++y)
        for (int x = 60; x <= 63; ++x)
            corner += other.pixel(x, y) != kBlack;
    EXPECT_GT(corner, 0);
}

TEST_F(WireframeTest, LampRaysOfHugeLengthAreLeftOut)
{
    ObjectRec* lamp = AddObject(OBJ_LIGHTSOURCE);
    lamp->light.center = centre;
    lamp->light.fallOff = 30.0;
    lamp->light.radius = 10.0;
    DrawObject(dib.dc(), lamp, WHITE);
    EXPECT_TRUE(on(125, 100));  // ray 0
    EXPECT_TRUE(on(110, 100));  // radius circle
    EXPECT_TRUE(litInRow(dib, 100, 100 + 20));

    // 50000 pixels: the horizontal rays are too long, the vertical ones
    // (50000 / 1.206 = 41450) are not.
    DibSurface other(kSize, kSize);
    lamp->light.fallOff = 50000.0;
    DrawObject(other.dc(), lamp, WHITE);
    EXPECT_FALSE(other.pixel(150, 100) != kBlack);
    EXPECT_TRUE(litInRow(other, 100, 150));
    EXPECT_TRUE(other.pixel(110, 100) != kBlack);
}

TEST_F(WireframeTest, WaveSourceIsASpokedCrestWithItsRim)
{
    ObjectRec* wave = AddObject(OBJ_WAVESOURCE);
    wave->wave.center = centre;
    wave->wave.crestDistance = 20.0;
    wave->wave.propagation = 30.0;
    DrawObject(dib.dc(), wave, WHITE);
    EXPECT_TRUE(on(110, 100));  // spoke 0
    EXPECT_TRUE(on(120, 100));  // crest
    EXPECT_TRUE(on(130, 100));  // rim
    EXPECT_FALSE(on(125, 100));
    EXPECT_TRUE(litInRow(dib, 100, 100 + 10));  // spoke 4
}

TEST_F(WireframeTest, TriangleAndParallelogramOutlines)
{
    const int32_t a = AddPoint(-40, 0, 0);
    const int32_t b = AddPoint(0, 0, 0);
    const int32_t c = AddPoint(-40, 30, 0);
    DrawObject(dib.dc(), AddFace(OBJ_POLYGON, a, b, c), WHITE);
    EXPECT_TRUE(on(80, 100));   // A-B
    EXPECT_TRUE(on(60, 90));    // C-A
    EXPECT_FALSE(on(80, 85));   // the top edge is the parallelogram's only
    EXPECT_EQ(DrawnVertices[0], a);
    EXPECT_EQ(DrawnVertices[2], c);

    DibSurface other(kSize, kSize);
    DrawObject(other.dc(), AddFace(OBJ_PARALLELOGRAM, a, b, c), WHITE);
    // The fourth corner B - A + C = (0, 30): the edge D-C is the top.
    const int top = 100 - static_cast<int>(30 / DEFAULT_ASPECT_RATIO);
    EXPECT_TRUE(other.pixel(80, top) != kBlack);
    EXPECT_TRUE(other.pixel(100, 90) != kBlack);  // B-D
}

TEST_F(WireframeTest, HiddenLineFillCoversWithTheBackgroundAndKeepsTheOutline)
{
    PatBlt(dib.dc(), 0, 0, kSize, kSize, WHITENESS);
    const int32_t a = AddPoint(-40, -40, 0);
    const int32_t b = AddPoint(40, -40, 0);
    const int32_t c = AddPoint(0, 40, 0);
    HiddenLineBusy = 1;
    DrawObject(dib.dc(), AddFace(OBJ_POLYGON, a, b, c), GREEN);
    EXPECT_EQ(dib.pixel(100, 110), ColorTable[BACKGROUNDCOLOR]);
    EXPECT_EQ(dib.pixel(100, 133), ColorTable[GREEN]);  // edge A-B
    EXPECT_EQ(dib.pixel(5, 5), RGB(255, 255, 255));
}

TEST_F(WireframeTest, QuickFillIsOneGreyWithoutOutline)
{
    // The render's 256-entry grey palette, selected into the surface.
    struct {
        LOGPALETTE head;
        PALETTEENTRY more[255];
    } grey = {};
    grey.head.palVersion = 0x300;
    grey.head.palNumEntries = 256;
    PALETTEENTRY* entries = grey.head.palPalEntry;
    for (int i = 0; i < 256; ++i)
        entries[i] = PALETTEENTRY{static_cast<BYTE>(i), static_cast<BYTE>(i), static_cast<BYTE>(i), 0};
    HPALETTE palette = CreatePalette(&grey.head);
    HPALETTE old = SelectPalette(dib.dc(), palette, FALSE);
    RealizePalette(dib.dc());

    const int32_t a = AddPoint(-40, -40, 0);
    const int32_t b = AddPoint(40, -40, 0);
    const int32_t c = AddPoint(0, 40, 0);
    QuickRenderBusy = 1;
    DrawObject(dib.dc(), AddFace(OBJ_POLYGON, a, b, c), 200);
    EXPECT_EQ(dib.pixel(100, 110), RGB(200, 200, 200));
    EXPECT_EQ(dib.pixel(100, 133), RGB(200, 200, 200));

    SelectPalette(dib.dc(), old, FALSE);
    DeleteObject(palette);
}

TEST_F(WireframeTest, PointCloudReducesShapesToTheirVertices)
{
    PointCloud = 1;
    const int32_t a = AddPoint(-40, 0, 0);
    const int32_t b = AddPoint(-10, 0, 0);
    const int32_t c = AddPoint(-40, 30, 0);
    DrawObject(dib.dc(), AddFace(OBJ_POLYGON, a, b, c), WHITE);
    EXPECT_EQ(lit().count, 3);

    DibSurface other(kSize, kSize);
    DrawObject(other.dc(), AddSphere(centre, 20.0), WHITE);
    EXPECT_EQ(LitBounds(other, kSize, kSize).count, 16);

    DibSurface marker(kSize, kSize);
    DrawPointMarker(marker.dc(), PointTable[centre], RED);
    EXPECT_EQ(LitBounds(marker, kSize, kSize).count, 1);
    EXPECT_EQ(marker.pixel(100, 100), ColorTable[RED]);
}

TEST_F(WireframeTest, MarkersAndCursorCross)
{
    DrawPointMarker(dib.dc(), PointTable[centre], RED);
    const Bounds square = lit();
    EXPECT_EQ(square.left, 99);
    EXPECT_EQ(square.right, 101);
    EXPECT_EQ(square.top, 99);
    EXPECT_EQ(square.bottom, 101);
    EXPECT_EQ(dib.pixel(99, 99), ColorTable[RED]);

    // Five scene units each way: ten pixels at scale 0.5.
    DibSurface other(kSize, kSize);
    ViewScale = 0.5;
    SetPoint(PT_CURSOR, 20, 0, 0);
    DrawCursorCross(other.dc(), LIGHTCYAN);
    const Bounds cross = LitBounds(other, kSize, kSize);
    EXPECT_EQ(cross.left, 140 - 10);
    EXPECT_GE(cross.right, 140 + 9);
    EXPECT_EQ(other.pixel(140, 100 - 6), ColorTable[LIGHTCYAN]);
}

// Objects that refer to nothing, of unknown kinds, or of absurd sizes draw
// nothing or stay within the coordinate range; none of them crashes.
TEST_F(WireframeTest, DamagedObjectsAreSkipped)
{
    const int32_t a = AddPoint(-40, 0, 0);
    DrawnVertices[0] = DrawnVertices[1] = DrawnVertices[2] = 77;
    ObjectRec* outside = AddFace(OBJ_POLYGON, a, a, LastPoint + 5);
    ObjectRec* below = AddFace(OBJ_PARALLELOGRAM, -4, a, a);
    ObjectRec* sphere = AddSphere(LastPoint + 1, 5.0);
    ObjectRec* unknown = AddFace(OBJ_POLYGON, a, a, a);
    unknown->header.kind = 9;
    for (const ObjectRec* o : {outside, below, sphere, unknown}) {
        DrawObject(dib.dc(), o, WHITE);
        DrawObjectWithVertices(dib.dc(), o, WHITE, RED);
        DrawObjectSelected(dib.dc(), o);
    }
    DrawObject(dib.dc(), nullptr, WHITE);
    EXPECT_TRUE(lit().empty());
    EXPECT_EQ(DrawnVertices[0], 77);
    EXPECT_EQ(DrawnVertices[2], 77);
}

// Sizes far beyond the window, or not numbers at all, become pixel sizes
// that are clamped while still doubles: a huge shape lies wholly outside
// the window, an undefined or vanishing one shrinks onto its centre.
TEST_F(WireframeTest, AbsurdSizesAreClamped)
{
    enum Shown { NOTHING, CENTRE_ONLY };
    const struct {
        const char* name;
        int16_t kind;
        double size;
        Shown shown;
    } cases[] = {
        {"huge sphere", OBJ_SPHERE, 1e300, NOTHING},
        {"huge negative sphere", OBJ_SPHERE, -1e300, NOTHING},
        {"infinite sphere", OBJ_SPHERE, INFINITY, NOTHING},
        {"undefined sphere", OBJ_SPHERE, NAN, CENTRE_ONLY},
        {"vanishing sphere", OBJ_SPHERE, 1e-300, CENTRE_ONLY},
        {"lamp of huge rays", OBJ_LIGHTSOURCE, 1e300, NOTHING},
        {"lamp of huge negative rays", OBJ_LIGHTSOURCE, -1e300, NOTHING},
        {"lamp of infinite rays", OBJ_LIGHTSOURCE, INFINITY, NOTHING},
        {"undefined lamp", OBJ_LIGHTSOURCE, NAN, CENTRE_ONLY},
        {"undefined wave", OBJ_WAVESOURCE, NAN, CENTRE_ONLY},
        {"vanishing wave", OBJ_WAVESOURCE, 1e-300, CENTRE_ONLY},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ObjectRec* o = AddObject(c.kind);
        switch (c.kind) {
        case OBJ_SPHERE:
            o->sphere.center = centre;
            o->sphere.radius = c.size;
            break;
        case OBJ_LIGHTSOURCE:
            o->light.center = centre;
            o->light.fallOff = c.size;
            o->light.radius = c.size;
            break;
        default:
            o->wave.center = centre;
            o->wave.crestDistance = c.size;
            o->wave.propagation = c.size;
            break;
        }
        DibSurface surface(kSize, kSize);
        DrawObject(surface.dc(), o, WHITE);
        const Bounds b = LitBounds(surface, kSize, kSize);
        if (c.shown == NOTHING) {
            EXPECT_TRUE(b.empty()) << b.left << "," << b.top << " to " << b.right << "," << b.bottom;
        } else if (!b.empty()) {
            EXPECT_GE(b.left, 99);
            EXPECT_LE(b.right, 101);
            EXPECT_GE(b.top, 99);
            EXPECT_LE(b.bottom, 101);
        }
    }

    // The projection takes a zero scale as 1: the sphere is drawn at its
    // radius in pixels, not at an infinite size.
    ViewScale = 0.0;
    DrawObject(dib.dc(), AddSphere(centre, 5.0), WHITE);
    EXPECT_EQ(ViewScale, 1.0);
    const Bounds drawn = lit();
    ASSERT_FALSE(drawn.empty());
    EXPECT_NEAR(drawn.right - drawn.left, 10, 2);
}

TEST_F(WireframeTest, FarShapesDoNotWrapOntoTheWindow)
{
    // 66,000 pixels to the right: nothing of it may land in the window.
    const int32_t distant = AddPoint(66000, 0, 0);
    DrawObject(dib.dc(), AddSphere(distant, 10.0), WHITE);
    const int32_t b = AddPoint(66000, 10, 0);
    const int32_t c = AddPoint(66010, 0, 0);
    DrawObject(dib.dc(), AddFace(OBJ_POLYGON, distant, b, c), WHITE);
    DrawPointMarker(dib.dc(), PointTable[distant], RED);
    EXPECT_TRUE(lit().empty());
}

TEST_F(WireframeTest, MarkedObjectsAndActivePoints)
{
    const int32_t a = AddPoint(-40, 0, 0);
    const int32_t b = AddPoint(0, 0, 0);
    const int32_t c = AddPoint(-40, 30, 0);
    const int32_t d = AddPoint(40, -40, 0);
    const int32_t e = AddPoint(70, -40, 0);
    AddFace(OBJ_POLYGON, a, b, c)->header.active = 1;
    AddFace(OBJ_POLYGON, d, e, d);
    DrawMarkedObjects(dib.dc(), WHITE);
    EXPECT_TRUE(on(80, 100));
    EXPECT_FALSE(on(155, 133));  // the unmarked face's edge D-E

    DibSurface other(kSize, kSize);
    PointTable[b]->active = 1;
    DrawActivePoints(other.dc(), YELLOW);
    const Bounds marker = LitBounds(other, kSize, kSize);
    EXPECT_EQ(marker.left, 99);
    EXPECT_EQ(marker.right, 101);
    EXPECT_EQ(marker.top, 99);
    EXPECT_EQ(marker.bottom, 101);
}

// Geometry far outside the window: what shows of it lies where it is.
class FarGeometryTest : public ViewTest {
protected:
    static constexpr int kWidth = 640, kHeight = 480;  // centre (320, 240)
    // The lit rows of one column.
    std::vector<int> litRows(int x) const
    {
        std::vector<int> rows;
        for (int y = 0; y < kHeight; ++y)
            if (dib.pixel(x, y) != kBlack)
                rows.push_back(y);
        return rows;
    }
    DibSurface dib{kWidth, kHeight};
};

// The edge from (-100, 0) to (1e6, 1e4) at scale 1 rises 1e4 / 1.2062726
// pixels over 1,000,100: at column 600, 380 pixels from A, it lies 3.15
// pixels above A's row 240.
TEST_F(FarGeometryTest, FarTriangleEdgeKeepsItsDirection)
{
    const int32_t a = AddPoint(-100, 0, 0);
    const int32_t b = AddPoint(1e6, 1e4, 0);
    const int32_t c = AddPoint(-100, -100, 0);
    DrawObject(dib.dc(), AddFace(OBJ_POLYGON, a, b, c), WHITE);
    // Window rows: A 240, B 240 - 8290, C 240 + 82; B lies 1,000,100
    // columns right of A and C.
    const double rowA = 240.0, rowB = 240.0 - trunc(1e4 / DEFAULT_ASPECT_RATIO);
    const double rowC = 240.0 + trunc(100 / DEFAULT_ASPECT_RATIO);
    const double along = 380.0 / 1000100.0;
    const std::vector<int> rows = litRows(600);
    // Two edges cross the column: A-B near row 237, C-B near row 319.
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_NEAR(rows[0], rowA + (rowB - rowA) * along, 1.0);
    EXPECT_NEAR(rows[1], rowC + (rowB - rowC) * along, 1.0);
}

// The hidden-line fill covers the triangle where it is, not a triangle bent
// towards a clamped corner.
TEST_F(FarGeometryTest, FarTriangleFillCoversItsOwnArea)
{
    PatBlt(dib.dc(), 0, 0, kWidth, kHeight, WHITENESS);
    const int32_t a = AddPoint(-100, 0, 0);
    const int32_t b = AddPoint(1e6, 1e4, 0);
    const int32_t c = AddPoint(-100, -100, 0);
    HiddenLineBusy = 1;
    DrawObject(dib.dc(), AddFace(OBJ_POLYGON, a, b, c), GREEN);
    // Column 600 is inside between rows 237 and 319.
    EXPECT_EQ(dib.pixel(600, 280), ColorTable[BACKGROUNDCOLOR]);
    EXPECT_EQ(dib.pixel(600, 180), RGB(255, 255, 255));
    EXPECT_EQ(dib.pixel(600, 230), RGB(255, 255, 255));
    EXPECT_EQ(dib.pixel(230, 300), ColorTable[BACKGROUNDCOLOR]);
}

// Centred 40,000 pixels to the right with a radius of 39,950 pixels, the
// outline's leftmost vertex lies at column 370 on the centre row, and its
// neighbouring edges cross the whole window.
TEST_F(FarGeometryTest, RoundShapesCentredFarAwayReachIntoTheWindow)
{
    const struct {
        const char* name;
        int16_t kind;
    } cases[] = {{"sphere", OBJ_SPHERE}, {"wave source", OBJ_WAVESOURCE}, {"light source", OBJ_LIGHTSOURCE}};
    ViewScale = 0.01;
    const int32_t centre = AddPoint(400, 0, 0);
    for (const auto& c : cases) {
        PatBlt(dib.dc(), 0, 0, kWidth, kHeight, BLACKNESS);
        ObjectRec* o = AddObject(c.kind);
        if (c.kind == OBJ_SPHERE) {
            o->sphere.center = centre;
            o->sphere.radius = 399.5;
        } else if (c.kind == OBJ_WAVESOURCE) {
            o->wave.center = centre;
            o->wave.crestDistance = 1.0;
            o->wave.propagation = 399.5;
        } else {
            o->light.center = centre;
            o->light.fallOff = 1.0;
            o->light.radius = 399.5;
        }
        DrawObject(dib.dc(), o, WHITE);
        const Bounds b = LitBounds(dib, kWidth, kHeight);
        EXPECT_NEAR(b.left, 370, 1) << c.name;
        EXPECT_EQ(b.top, 0) << c.name;
        EXPECT_EQ(b.bottom, kHeight - 1) << c.name;
        EXPECT_TRUE(dib.pixel(370, 240) != kBlack || dib.pixel(371, 240) != kBlack) << c.name;
        // The edge to the next vertex up, (3411, -12434), leaves the window
        // through row 0 at column 427.
        const std::vector<int> top = [&] {
            std::vector<int> xs;
            for (int x = 0; x < kWidth; ++x)
                if (dib.pixel(x, 0) != kBlack)
                    xs.push_back(x);
            return xs;
        }();
        ASSERT_FALSE(top.empty()) << c.name;
        EXPECT_NEAR(top.front(), 427, 2) << c.name;
    }
}

}  // namespace

// The batched drawing of the repaint and the renders against the drawing
// of one GDI call per segment, pen, marker and face (UnbatchedDrawing): the
// same scene, of every object kind in several colours, with faces cut by the
// window's edges, degenerate faces and markers a pixel apart, must come out
// byte for byte the same in every view and mode.
#include <string.h>

#include <string>
#include <vector>

#include "render/render.h"
#include "tests/support/viewfixture.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/surfaces.h"
#include "view/wireframe.h"

using qntest::DibSurface;
using qntest::ViewTest;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

// Where two pictures first differ, and how many pixels do; empty when the
// same.
std::string difference(const DibSurface& expected, const DibSurface& actual)
{
    return qntest::PictureDifference(expected, actual, kWidth, kHeight);
}

int distinctColours(const DibSurface& surface)
{
    std::vector<COLORREF> seen;
    for (int y = 0; y < kHeight; y += 2)
        for (int x = 0; x < kWidth; x += 2) {
            const COLORREF c = surface.pixel(x, y);
            bool known = false;
            for (COLORREF s : seen)
                known = known || s == c;
            if (!known)
                seen.push_back(c);
        }
    return static_cast<int>(seen.size());
}

struct ViewCase {
    const char* name;
    void (*set)();
};

const ViewCase kViews[] = {
    {"front", SetFrontView},
    {"top", SetTopView},
    {"side", SetSideView},
    {"camera", EnterCameraView},
};

class DrawBatchTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ResetView(kWidth, kHeight);
        buildScene();
    }
    void TearDown() override
    {
        UnbatchedDrawing = false;
        ViewTest::TearDown();
    }

    // A jittered grid of triangles wider than the window, one in five
    // selected, every third a parallelogram; degenerate faces; a cluster of
    // points a pixel apart, every other one selected; one of every other kind.
    void buildScene()
    {
        uint32_t seed = 12345;
        auto jitter = [&seed](double range) {
            seed = seed * 1103515245u + 12345u;
            return (static_cast<double>((seed >> 8) & 0xFFFF) / 65535.0 - 0.5) * range;
        };
        constexpr int side = 34;
        std::vector<int32_t> grid;
        for (int row = 0; row < side; ++row)
            for (int col = 0; col < side; ++col) {
                const int32_t p =
                    AddPoint(-420.0 + col * 25.0 + jitter(30.0), -330.0 + row * 20.0 + jitter(30.0),
                             (row - col) * 3.0 + jitter(40.0));
                PointTable[p]->active = (row * side + col) % 7 == 0;
                grid.push_back(p);
            }
        int made = 0;
        for (int row = 0; row + 1 < side; ++row)
            for (int col = 0; col + 1 < side; ++col) {
                const int32_t p = grid[row * side + col];
                const int32_t right = grid[row * side + col + 1];
                const int32_t down = grid[(row + 1) * side + col];
                const int32_t corner = grid[(row + 1) * side + col + 1];
                const int16_t kind = made % 3 == 0 ? OBJ_PARALLELOGRAM : OBJ_POLYGON;
                AddFace(kind, p, right, down)->header.active = made % 5 == 0;
                AddFace(OBJ_POLYGON, right, corner, down)->header.active = made % 5 == 1;
                made += 2;
            }
        // Degenerate: two equal corners, three in a row, all three equal.
        const int32_t a = AddPoint(10, 10, 0), b = AddPoint(60, 35, 0), c = AddPoint(110, 60, 0);
        AddFace(OBJ_POLYGON, a, a, b);
        AddFace(OBJ_POLYGON, a, b, c);
        AddFace(OBJ_POLYGON, c, c, c)->header.active = 1;
        // Corners far outside the window on both sides.
        const int32_t far1 = AddPoint(-90000, 50, 10), far2 = AddPoint(70000, -40, -10);
        AddFace(OBJ_POLYGON, far1, far2, b);
        AddFace(OBJ_POLYGON, far1, a, c)->header.active = 1;
        // Markers up to two pixels apart, runs of one colour among them:
        // outlines over centres, and on the same pixel.
        for (int i = 0; i < 60; ++i) {
            const int32_t p = AddPoint(150.0 + (i % 8), -100.0 + (i / 8) * 1.25 + (i % 3), 0);
            PointTable[p]->active = (i / 10) % 2;
            if (i % 9 == 0)
                AddPoint(PointTable[p]->x, PointTable[p]->y, 0);
        }
        const int32_t centre = AddPoint(-150, 120, 20);
        AddSphere(centre, 30.0);
        AddSphere(AddPoint(200, 150, -30), 15.0)->header.active = 1;
        ObjectRec* annulus = AddObject(OBJ_ANNULUS);
        annulus->annulus.center = AddPoint(-200, -150, 0);
        annulus->annulus.radius1 = 20.0;
        annulus->annulus.radius2 = 45.0;
        annulus->annulus.rotX = 0.7;
        ObjectRec* sq = AddObject(OBJ_SUPERQUADRIC);
        sq->superq.center = AddPoint(250, -160, 10);
        sq->superq.eps0 = sq->superq.eps1 = 0.5;
        sq->superq.scaleX = sq->superq.scaleY = sq->superq.scaleZ = 35.0;
        sq->header.active = 1;
        ObjectRec* wave = AddObject(OBJ_WAVESOURCE);
        wave->wave.center = AddPoint(60, 170, 0);
        wave->wave.crestDistance = 25.0;
        wave->wave.propagation = 40.0;
        ObjectRec* lamp = AddObject(OBJ_LIGHTSOURCE);
        lamp->light.center = AddPoint(-60, -190, 0);
        lamp->light.fallOff = 30.0;
        lamp->light.radius = 12.0;
        SetPoint(PT_CAMERA, 0, 0, -500);
        SetPoint(PT_TARGET, 0, 0, 0);
        SetPoint(PT_CURSOR, 30, 20, 0);
        CurrentPoint = 5;
    }

    // The caller's part of a repaint (the background, the black pen) and a
    // brush that differs from every pen, so that the markers' centres show.
    void paint(const DibSurface& surface, bool unbatched)
    {
        UnbatchedDrawing = unbatched;
        qntest::PaintInto(surface, window(), kWidth, kHeight, BrushTable[BROWN]);
        UnbatchedDrawing = false;
    }

    void render(const DibSurface& surface, bool quick, bool unbatched)
    {
        UnbatchedDrawing = unbatched;
        qntest::RenderInto(surface, window(), quick);
        UnbatchedDrawing = false;
    }
};

TEST_F(DrawBatchTest, RepaintIsTheSameAsOneCallAtATime)
{
    struct Mode {
        const char* name;
        uint8_t* flag;
    };
    const Mode modes[] = {
        {"wireframe", nullptr},
        {"point cloud", &PointCloud},
        {"preview", &PreviewMode},
        {"mover", &MoverTool},
        // A repaint is put off while a render runs; were one drawn, the
        // faces' own pens would meet the batch's.
        {"hidden-line render running", &HiddenLineBusy},
        {"quick render running", &QuickRenderBusy},
    };
    for (const ViewCase& view : kViews)
        for (const Mode& mode : modes) {
            view.set();
            if (mode.flag)
                *mode.flag = 1;
            DibSurface reference(kWidth, kHeight), batched(kWidth, kHeight);
            paint(reference, true);
            paint(batched, false);
            if (mode.flag)
                *mode.flag = 0;
            LeaveCameraView();
            EXPECT_GT(distinctColours(reference), 4) << view.name << ", " << mode.name;
            EXPECT_EQ(difference(reference, batched), "") << view.name << ", " << mode.name;
        }
}

TEST_F(DrawBatchTest, RendersAreTheSameAsOneFaceAtATime)
{
    for (const ViewCase& view : kViews)
        for (bool quick : {false, true}) {
            view.set();
            DibSurface reference(kWidth, kHeight), batched(kWidth, kHeight);
            render(reference, quick, true);
            render(batched, quick, false);
            LeaveCameraView();
            const char* name = quick ? "quick" : "hidden line";
            EXPECT_GT(distinctColours(reference), quick ? 20 : 1) << view.name << ", " << name;
            EXPECT_EQ(difference(reference, batched), "") << view.name << ", " << name;
        }
}

// A line of many segments goes out in runs of joined segments; a run that
// fills its buffer goes on from its last point. This one starts outside the
// window, runs inside it for 200 points and leaves it again.
TEST_F(DrawBatchTest, LongPolylinesAreDrawnWhole)
{
    std::vector<WindowPos> zigzag;
    for (int i = 0; i < 300; ++i)
        zigzag.push_back(WindowPos{-30.0 + i * 2.4, (i % 2 ? 20.0 : 140.0) + (i % 7) * 40.0 + (i > 200 ? 300 : 0)});
    DibSurface reference(kWidth, kHeight), direct(kWidth, kHeight), batched(kWidth, kHeight);
    for (const DibSurface* s : {&reference, &direct, &batched}) {
        UnbatchedDrawing = s == &reference;
        WindowBatch batch(s == &batched ? s->dc() : nullptr);
        SelectColorPen(s->dc(), YELLOW);
        DrawWindowPolyline(s->dc(), zigzag.data(), static_cast<int>(zigzag.size()));
        UnbatchedDrawing = false;
    }
    EXPECT_GT(distinctColours(reference), 1);
    EXPECT_EQ(difference(reference, direct), "");
    EXPECT_EQ(difference(reference, batched), "");
}

// XOR drawing is never batched, and a polyline drawn as one call must still
// take itself away when drawn again, as the tools rely on.
TEST_F(DrawBatchTest, XorDrawingStaysAndErasesAsOneCallAtATime)
{
    for (const ViewCase& view : kViews) {
        view.set();
        for (int32_t i = 0; i <= LastObject; i += 3)
            ObjectTable[i]->header.active = 1;
        DibSurface reference(kWidth, kHeight), batched(kWidth, kHeight), untouched(kWidth, kHeight);
        for (const DibSurface* s : {&reference, &batched, &untouched}) {
            HBRUSH brush = CreateSolidBrush(RGB(40, 90, 140));
            RECT all = {0, 0, kWidth, kHeight};
            FillRect(s->dc(), &all, brush);
            DeleteObject(brush);
        }
        for (const DibSurface* s : {&reference, &batched}) {
            UnbatchedDrawing = s == &reference;
            SetROP2(s->dc(), R2_XORPEN);
            RedrawSelection(s->dc(), SELECTEDOBJECTCOLOR, SELECTEDPOINTCOLOR);
            UnbatchedDrawing = false;
        }
        EXPECT_EQ(difference(reference, batched), "") << view.name;
        EXPECT_NE(difference(untouched, batched), "") << view.name;
        RedrawSelection(batched.dc(), SELECTEDOBJECTCOLOR, SELECTEDPOINTCOLOR);
        SetROP2(batched.dc(), R2_COPYPEN);
        EXPECT_EQ(difference(untouched, batched), "") << view.name;

        // A repaint in XOR: outlines and centres of markers each toggle.
        for (const DibSurface* s : {&reference, &batched}) {
            BitBlt(s->dc(), 0, 0, kWidth, kHeight, untouched.dc(), 0, 0, SRCCOPY);
            UnbatchedDrawing = s == &reference;
            SetROP2(s->dc(), R2_XORPEN);
            SelectColorPen(s->dc(), BLACK);
            PaintScene(window(), s->dc());
            SetROP2(s->dc(), R2_COPYPEN);
            UnbatchedDrawing = false;
        }
        EXPECT_EQ(difference(reference, batched), "") << view.name << ", repaint";
        LeaveCameraView();
    }
}

}  // namespace

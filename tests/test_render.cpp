// The hidden-line and quick renders: depth order, shading, the pixels they
// leave, the stage texts, and a scene left exactly as it was on every way out.
#include <math.h>
#include <string.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "render/render.h"
#include "resources/ids.h"
#include "scene/objectmo.h"
#include "shell/inifile.h"
#include "plugins/qnmsgs.h"
#include "view/palette.h"
#include "tests/support/viewfixture.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"

using qntest::DibSurface;
using qntest::Limits;
using qntest::ViewTest;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 480;
constexpr COLORREF kMarker = RGB(255, 0, 255);

COLORREF grey(int level) { return RGB(level, level, level); }

// Everything the user can see of the scene's records.
struct SceneSnapshot {
    int32_t lastPoint = 0, lastObject = 0;
    int32_t memoryUsed = 0;
    std::vector<std::string> points, objects;
    bool operator==(const SceneSnapshot& o) const
    {
        return lastPoint == o.lastPoint && lastObject == o.lastObject && memoryUsed == o.memoryUsed &&
               points == o.points && objects == o.objects;
    }
};

SceneSnapshot snapshot()
{
    SceneSnapshot s;
    s.lastPoint = LastPoint;
    s.lastObject = LastObject;
    s.memoryUsed = MemoryUsed;
    for (int32_t i = 0; i <= LastPoint; ++i) {
        const PointRec* p = PointTable[i];
        char text[160];
        snprintf(text, sizeof text, "%g %g %g active %d", p->x, p->y, p->z, p->active);
        s.points.push_back(text);
    }
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* o = ObjectTable[i];
        const int size = ObjectKindSize[o->header.kind];
        std::string bytes(reinterpret_cast<const char*>(o), size);
        s.objects.push_back(bytes);
    }
    return s;
}

// Records what the progress popup is sent, and can act at one stage text.
struct PopupSpy {
    static PopupSpy* active;
    WNDPROC original = nullptr;
    HWND popup = nullptr;
    std::vector<std::string> texts;
    bool closed = false;
    std::function<void(const std::string&)> atText;

    PopupSpy()
    {
        popup = OpenStatusPopup();
        EXPECT_NE(popup, nullptr);
        active = this;
        original = reinterpret_cast<WNDPROC>(
            SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&PopupSpy::proc)));
    }
    ~PopupSpy()
    {
        if (IsWindow(popup)) {
            SetWindowLongPtrA(popup, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            CloseStatusPopup();
        }
        active = nullptr;
    }
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        PopupSpy* self = active;
        if (msg == WM_COMMAND && LOWORD(wParam) == STATUS_LINE_1 && lParam) {
            self->texts.push_back(reinterpret_cast<const char*>(lParam));
            if (self->atText)
                self->atText(self->texts.back());
        }
        if (msg == WM_COMMAND && LOWORD(wParam) == CMD_EXIT && lParam == 0) {
            self->closed = true;
            if (self->atText)
                self->atText("exit");
        }
        return CallWindowProcA(self->original, hwnd, msg, wParam, lParam);
    }
};
PopupSpy* PopupSpy::active = nullptr;

class RenderTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        Prepare();
    }
    void Prepare()
    {
        ResetView(kWidth, kHeight);
        BACKGROUNDCOLOR = BLUE;
        DESELECTEDOBJECTCOLOR = WHITE;
        RECT client;
        GetClientRect(window(), &client);
        clientRight = client.right < kWidth ? client.right : kWidth;
        clientBottom = client.bottom < kHeight ? client.bottom : kHeight;
        ctx.windowDC = dib.dc();
        fillMarker();
    }
    void fillMarker()
    {
        HBRUSH brush = CreateSolidBrush(kMarker);
        RECT all = {0, 0, kWidth, kHeight};
        FillRect(dib.dc(), &all, brush);
        DeleteObject(brush);
    }
    void render(bool quick)
    {
        if (quick)
            RenderQuick(&ctx, window());
        else
            RenderHiddenLine(&ctx, window());
    }
    // The window position of a scene point in the view shown.
    static POINT at(double x, double y, double z)
    {
        PointRec p = {};
        p.x = x, p.y = y, p.z = z;
        ProjectPoint(&p);
        return {p.screenX, p.screenY};
    }
    bool whiteInRow(double fromX, double toX, double y) const
    {
        const POINT from = at(fromX, y, 0), to = at(toX, y, 0);
        for (int x = from.x; x <= to.x; ++x)
            if (dib.pixel(x, from.y) == ColorTable[WHITE])
                return true;
        return false;
    }
    COLORREF pixelAt(double x, double y, double z) const
    {
        const POINT p = at(x, y, z);
        return dib.pixel(p.x, p.y);
    }
    // A triangle around c in the plane through c spanned by e1 and e2.
    static int32_t AddTriangle(const double c[3], const double e1[3], const double e2[3], bool reversed = false)
    {
        const int32_t a = AddPoint(c[0] - e1[0] - e2[0], c[1] - e1[1] - e2[1], c[2] - e1[2] - e2[2]);
        const int32_t b = AddPoint(c[0] + e1[0] - e2[0], c[1] + e1[1] - e2[1], c[2] + e1[2] - e2[2]);
        const int32_t d = AddPoint(c[0] + 2 * e2[0], c[1] + 2 * e2[1], c[2] + 2 * e2[2]);
        AddFace(OBJ_POLYGON, a, reversed ? d : b, reversed ? b : d);
        return LastObject;
    }
    void SetCamera(double x, double y, double z)
    {
        PointTable[PT_CAMERA]->x = x;
        PointTable[PT_CAMERA]->y = y;
        PointTable[PT_CAMERA]->z = z;
    }

    DibSurface dib{kWidth, kHeight};
    DrawContext ctx = {};
    int clientRight = 0, clientBottom = 0;
};

// --- Depth order -----------------------------------------------------------

struct OrderCase {
    const char* view;
    void (*set)();
    float first[3], second[3];
    int expected;  // CompareRenderFaces(first, second)
};

TEST_F(RenderTest, ComparatorPutsTheFartherFaceFirstInEveryView)
{
    const int32_t p = AddPoint(0, 0, 0);
    AddFace(OBJ_POLYGON, p, p, p);
    AddFace(OBJ_POLYGON, p, p, p);
    const OrderCase cases[] = {
        // Front: the larger z lies farther away and is drawn first.
        {"front", SetFrontView, {0, 0, 5}, {0, 0, 1}, -1},
        {"front", SetFrontView, {0, 0, 1}, {0, 0, 5}, 1},
        {"front", SetFrontView, {9, 9, 3}, {-9, -9, 3}, 0},
        // Top: the smaller y first.
        {"top", SetTopView, {0, 1, 0}, {0, 5, 0}, -1},
        {"top", SetTopView, {0, 5, 0}, {0, 1, 0}, 1},
        {"top", SetTopView, {0, 2, 7}, {0, 2, -7}, 0},
        // Side: the smaller x first.
        {"side", SetSideView, {1, 0, 0}, {5, 0, 0}, -1},
        {"side", SetSideView, {5, 0, 0}, {1, 0, 0}, 1},
        {"side", SetSideView, {4, 1, 1}, {4, -1, -1}, 0},
    };
    for (const OrderCase& c : cases) {
        c.set();
        RenderFaceRec a = {}, b = {};
        a.object = 0;
        b.object = 1;
        memcpy(a.center, c.first, sizeof a.center);
        memcpy(b.center, c.second, sizeof b.center);
        EXPECT_EQ(CompareRenderFaces(&a, &b), c.expected) << c.view;
    }
}

TEST_F(RenderTest, ComparatorPutsFacesWithoutAValidObjectLast)
{
    const int32_t p = AddPoint(0, 0, 0);
    AddFace(OBJ_POLYGON, p, p, p);
    RenderFaceRec valid = {}, gone = {};
    valid.object = 0;
    valid.center[2] = -100;  // nearest of all: would go last by depth
    for (int32_t object : {-1, 1, 5000}) {
        gone.object = object;
        EXPECT_EQ(CompareRenderFaces(&gone, &valid), 1) << object;
        EXPECT_EQ(CompareRenderFaces(&valid, &gone), -1) << object;
    }
}

// A long list full of equal depths, faces without an object and
// undefined depths (equal to every other depth): the render's sort must
// leave it exactly as SortHuge with the comparator does, ties included.
TEST_F(RenderTest, SortKeepsTheComparatorsOrderOfEveryTie)
{
    const int32_t p = AddPoint(0, 0, 0);
    for (int i = 0; i < 40; ++i)
        AddFace(OBJ_POLYGON, p, p, p);
    const float depths[] = {0.0f, 1.0f, -1.0f, 2.5f, NAN, -0.0f};
    const int32_t count = 5000;
    std::vector<RenderFaceRec> list(count);
    for (int32_t i = 0; i < count; ++i) {
        RenderFaceRec& face = list[i];
        face.object = i % 7 == 3 ? -1 : (i * 31) % 50;  // 40..49 do not exist
        for (int axis = 0; axis < 3; ++axis)
            face.center[axis] = depths[(i * (axis + 3) + i / 11) % 6];
        face.shade = static_cast<int16_t>(i);  // tells equal faces apart
    }
    for (void (*set)() : {SetFrontView, SetTopView, SetSideView}) {
        set();
        std::vector<RenderFaceRec> expected = list;
        AbortRequested = 0;
        SortHuge(expected.data(), expected.size(), sizeof(RenderFaceRec), CompareRenderFaces);
        std::vector<RenderFaceRec> sorted = list;
        RenderList = sorted.data();
        RenderListCount = count;
        SortRenderList();
        RenderList = nullptr;
        RenderListCount = 0;
        EXPECT_EQ(memcmp(sorted.data(), expected.data(), count * sizeof(RenderFaceRec)), 0);
    }
}

// --- Shading ---------------------------------------------------------------

struct ShadeCase {
    const char* name;
    double centre[3];
    double e1[3], e2[3];
    bool reversed;
    int low, high;  // the grey the face must get
};

// Camera at (0, 0, -50). A face across the line of sight is lit fully; one
// whose centre sits 60 degrees off its normal gets half; one seen from its
// edge gets nothing.
const ShadeCase kShades[] = {
    {"head-on", {0, 0, 0}, {12, 0, 0}, {0, 12, 0}, false, 230, 230},
    {"head-on reversed", {0, 0, 0}, {12, 0, 0}, {0, 12, 0}, true, 230, 230},
    {"sixty degrees", {86.60254, 0, 0}, {12, 0, 0}, {0, 12, 0}, false, 114, 115},
    {"sixty degrees reversed", {86.60254, 0, 0}, {12, 0, 0}, {0, 12, 0}, true, 114, 115},
    {"edge-on", {60, 0, -50}, {12, 0, 0}, {0, 12, 0}, false, 0, 0},
    {"edge-on reversed", {60, 0, -50}, {12, 0, 0}, {0, 12, 0}, true, 0, 0},
};

int greyLevel(COLORREF c)
{
    EXPECT_EQ(GetRValue(c), GetGValue(c));
    EXPECT_EQ(GetRValue(c), GetBValue(c));
    return GetRValue(c);
}

TEST_F(RenderTest, QuickRenderShadesByTheAngleToTheCamera)
{
    for (const ShadeCase& c : kShades) {
        Restart(Limits{});
        Prepare();
        SetCamera(0, 0, -50);
        AddTriangle(c.centre, c.e1, c.e2, c.reversed);
        render(true);
        const int level = greyLevel(pixelAt(c.centre[0], c.centre[1], c.centre[2]));
        EXPECT_GE(level, c.low) << c.name;
        EXPECT_LE(level, c.high) << c.name;
    }
}

// The grey of a face must not depend on camera views shown before.
TEST_F(RenderTest, ShadingIsTheSameAfterACameraViewAndInsideIt)
{
    const ShadeCase& c = kShades[2];
    SetCamera(0, 0, -50);
    AddTriangle(c.centre, c.e1, c.e2);
    EnterCameraView();
    LeaveCameraView();
    ResetView(kWidth, kHeight);
    for (int32_t i = 0; i <= LastPoint; ++i)
        ProjectPoint(PointTable[i]);
    render(true);
    const int after = greyLevel(pixelAt(c.centre[0], c.centre[1], c.centre[2]));
    EXPECT_GE(after, c.low);
    EXPECT_LE(after, c.high);

    EnterCameraView();
    ASSERT_TRUE(CameraSpace);
    fillMarker();
    render(true);
    // In camera space the face's centre is a user point's neighbour: find it
    // through its corners, which the render left projected.
    const PolygonRec& face = ObjectTable[LastObject]->polygon;
    const PointRec* a = PointTable[face.pointA];
    const PointRec* b = PointTable[face.pointB];
    const PointRec* d = PointTable[face.pointC];
    const int inside = greyLevel(dib.pixel((a->screenX + b->screenX + d->screenX) / 3,
                                           (a->screenY + b->screenY + d->screenY) / 3));
    EXPECT_GE(inside, c.low);
    EXPECT_LE(inside, c.high);
}

// --- Pixels ----------------------------------------------------------------

TEST_F(RenderTest, AnEmptySceneShowsTheBackgroundOnly)
{
    for (bool quick : {false, true}) {
        fillMarker();
        render(quick);
        int other = 0;
        for (int y = 0; y < clientBottom; ++y)
            for (int x = 0; x < clientRight; ++x)
                other += dib.pixel(x, y) != ColorTable[BLUE];
        EXPECT_EQ(other, 0) << (quick ? "quick" : "hidden line");
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

// Two faces overlap on the screen; the nearer must cover the farther,
// whichever was made first.
TEST_F(RenderTest, TheNearerOfTwoOverlappingFacesWins)
{
    struct Case {
        bool quick;
        bool nearFirst;
    } cases[] = {{true, true}, {true, false}, {false, true}, {false, false}};
    for (const Case& c : cases) {
        Restart(Limits{});
        Prepare();
        SetCamera(0, 0, -200);
        // The near face looks at the camera (grey 230); the far one is
        // tilted (a darker grey) and pokes out to the right.
        const double nearCentre[3] = {0, 0, -20}, nearE1[3] = {30, 0, 0}, nearE2[3] = {0, 30, 0};
        const double farCentre[3] = {20, 0, 40}, farE1[3] = {40, 0, 40}, farE2[3] = {0, 30, 0};
        if (c.nearFirst) {
            AddTriangle(nearCentre, nearE1, nearE2);
            AddTriangle(farCentre, farE1, farE2);
        } else {
            AddTriangle(farCentre, farE1, farE2);
            AddTriangle(nearCentre, nearE1, nearE2);
        }
        render(c.quick);
        // Inside both: the near face. Right of the near face: the far one.
        const COLORREF overlap = pixelAt(5, 0, 0);
        const COLORREF farOnly = pixelAt(35, 0, 0);
        if (c.quick) {
            EXPECT_EQ(overlap, grey(230)) << "near first " << c.nearFirst;
            EXPECT_NE(farOnly, grey(230));
            EXPECT_NE(farOnly, ColorTable[BLUE]);
        } else {
            // The far face's left edge runs through the near face at y = 0
            // (x = -6.7) and past it at y = 50 (x = 15.6): hidden in the
            // first place, drawn in the second.
            EXPECT_FALSE(whiteInRow(-12, -2, 0)) << "near first " << c.nearFirst;
            EXPECT_TRUE(whiteInRow(12, 20, 50)) << "near first " << c.nearFirst;
            EXPECT_EQ(overlap, ColorTable[BLUE]);
        }
    }
}

// One sphere of radius 100 at the origin, drawn through its decomposition:
// in the front view at scale 1 a scene unit is one pixel across and
// 1 / 1.2062726 pixel up, so the sphere covers the ellipse of half axes 100
// and 82.9 pixels about the window's middle (320, 240). Its 12-segment mesh reaches at
// least cos 15 degrees of the way out in every direction.
TEST_F(RenderTest, QuickRenderOfASphereCoversItsOutline)
{
    const int16_t keptSegments = SphereSegments;
    SphereSegments = 12;
    AddSphere(AddPoint(0, 0, 0), 100);
    render(true);
    SphereSegments = keptSegments;
    const COLORREF background = ColorTable[BLUE];
    EXPECT_NE(dib.pixel(320, 240), background);
    for (int step = 0; step < 24; ++step) {
        const double angle = step * 3.14159265358979 / 12;
        const double across = 100 * cos(angle), up = 100 * sin(angle) / 1.2062726176115803;
        const int insideX = 320 + int(lround(0.9 * across)), insideY = 240 - int(lround(0.9 * up));
        const int outsideX = 320 + int(lround(1.1 * across)), outsideY = 240 - int(lround(1.1 * up));
        EXPECT_NE(dib.pixel(insideX, insideY), background) << "inside at " << step * 15 << " degrees";
        EXPECT_EQ(dib.pixel(outsideX, outsideY), background) << "outside at " << step * 15 << " degrees";
    }
}

// --- The scene afterwards --------------------------------------------------

class RenderSceneTest : public RenderTest {
protected:
    // Triangles, every primitive, and a selection.
    void BuildScene()
    {
        const double c[3] = {0, 0, 0}, e1[3] = {20, 0, 0}, e2[3] = {0, 20, 0};
        AddTriangle(c, e1, e2);
        const int32_t centre = AddPoint(-60, 0, 0);
        AddSphere(centre, 25);
        ObjectRec* ring = AddObject(OBJ_ANNULUS);
        ring->annulus.center = AddPoint(60, 0, 0);
        ring->annulus.radius1 = 10;
        ring->annulus.radius2 = 20;
        ObjectRec* sq = AddObject(OBJ_SUPERQUADRIC);
        sq->superq.center = AddPoint(0, 60, 0);
        sq->superq.eps0 = sq->superq.eps1 = 1;
        sq->superq.scaleX = sq->superq.scaleY = sq->superq.scaleZ = 15;
        AddFace(OBJ_PARALLELOGRAM, AddPoint(0, -80, 0), AddPoint(30, -80, 0), AddPoint(0, -60, 0));
        ObjectRec* wave = AddObject(OBJ_WAVESOURCE);
        wave->wave.center = centre;
        ObjectRec* lamp = AddObject(OBJ_LIGHTSOURCE);
        lamp->light.center = centre;
        PointTable[1]->active = 1;
        PointTable[centre]->active = 1;
        ObjectTable[0]->header.active = 1;
        ObjectTable[2]->header.active = 1;
    }
};

TEST_F(RenderSceneTest, ARenderLeavesTheSceneAsItWas)
{
    for (bool quick : {false, true}) {
        BuildScene();
        const SceneSnapshot before = snapshot();
        fillMarker();
        render(quick);
        EXPECT_TRUE(before == snapshot()) << (quick ? "quick" : "hidden line");
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(RenderList, nullptr);
        EXPECT_EQ(RenderListCount, 0);
        EXPECT_EQ(HiddenLineBusy | QuickRenderBusy, 0);
        // The primitives were drawn through their triangles: the sphere's
        // middle is grey.
        if (quick) {
            EXPECT_GT(greyLevel(pixelAt(-60, 0, 0)), 0);
        }
        EXPECT_NE(pixelAt(-60, 0, 0), kMarker);
        Restart(Limits{});
        Prepare();
    }
}

struct FailureCase {
    const char* name;
    Limits limits;
    long allocsBefore;  // -1: no injected failure
    const char* box;
    bool primitives;
};

TEST_F(RenderSceneTest, AFailedRenderShowsWhyDrawsNothingAndLeavesTheScene)
{
    Limits fewPoints;
    fewPoints.points = 40;
    Limits fewObjects;
    fewObjects.objects = 40;
    const FailureCase cases[] = {
        {"points", fewPoints, -1, "Failure during Alloc of POINT for render increase INI requirement", true},
        {"objects", fewObjects, -1, "Failure during Alloc of object for render increase INI requirement", true},
        // Without primitives the render list is the first thing allocated.
        {"list", Limits{}, 0, "Failure during Alloc of polys for render increase swapfile or getmore memory requirement",
         false},
    };
    for (const FailureCase& c : cases) {
        for (bool quick : {false, true}) {
            Restart(c.limits);
            Prepare();
            if (c.primitives) {
                BuildScene();
            } else {
                const double centre[3] = {0, 0, 0}, e1[3] = {20, 0, 0}, e2[3] = {0, 20, 0};
                AddTriangle(centre, e1, e2);
                PointTable[0]->active = 1;
            }
            const SceneSnapshot before = snapshot();
            PopupSpy spy;
            boxes.clear();
            {
                std::unique_ptr<qntest::AllocFailure> failure;
                if (c.allocsBefore >= 0)
                    failure.reset(new qntest::AllocFailure(c.allocsBefore, 1));
                render(quick);
            }
            ASSERT_EQ(boxes.boxes().size(), 1u) << c.name;
            EXPECT_EQ(boxes.boxes()[0].text, c.box);
            EXPECT_EQ(boxes.boxes()[0].caption, "Error");
            EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
            EXPECT_TRUE(boxes.boxes()[0].style & MB_ICONSTOP);
            EXPECT_TRUE(before == snapshot()) << c.name;
            EXPECT_TRUE(spy.closed) << c.name;
            EXPECT_EQ(StatusPopup, nullptr);
            EXPECT_EQ(HiddenLineBusy | QuickRenderBusy, 0);
            EXPECT_EQ(dib.pixel(0, 0), kMarker) << c.name << ": nothing is drawn";
            EXPECT_EQ(pixelAt(0, 0, 0), kMarker) << c.name;
        }
    }
}

// --- Progress and Esc --------------------------------------------------------

TEST_F(RenderSceneTest, TheStagesAreShownAndThePopupCloses)
{
    BuildScene();
    for (bool quick : {false, true}) {
        PopupSpy spy;
        render(quick);
        std::vector<std::string> expected = {"Calculating Normals        ", "Calculating Centers        ",
                                             "Sorting Polygons           "};
        if (quick)
            expected.push_back("Calculating Shading        ");
        EXPECT_EQ(spy.texts, expected);
        EXPECT_TRUE(spy.closed);
        EXPECT_EQ(StatusPopup, nullptr);
    }
}

// `count` triangles over a few thousand points scattered in depth: a list
// long enough for its sort to pump messages many times over.
void AddManyFaces(int32_t count)
{
    const int32_t points = 3000;
    const int32_t base = LastPoint + 1;
    for (int32_t i = 0; i < points; ++i) {
        const int32_t p = NewPoint(nullptr);
        PointTable[p]->x = (i % 200) - 100.0;
        PointTable[p]->y = (i / 200) * 10.0 - 75.0;
        PointTable[p]->z = (i * 7919) % 1000;
        ProjectPoint(PointTable[p]);
    }
    for (int32_t i = 0; i < count; ++i) {
        const int32_t o = NewObject(OBJ_POLYGON);
        ObjectTable[o]->polygon.pointA = base + i % points;
        ObjectTable[o]->polygon.pointB = base + (i * 7 + 1) % points;
        ObjectTable[o]->polygon.pointC = base + (i * 13 + 2) % points;
    }
}

TEST_F(RenderSceneTest, EscDuringTheSortStopsItAndTheSceneStays)
{
    Limits room;
    room.objects = 400000;
    for (bool quick : {false, true}) {
        Restart(room);
        Prepare();
        BuildScene();
        AddManyFaces(300000);
        const SceneSnapshot before = snapshot();
        PopupSpy spy;
        uint8_t abortSeenAfterSort = 0;
        spy.atText = [&](const std::string& text) {
            if (text == "Sorting Polygons           ")
                PostMessageA(window(), WM_CHAR, 27, 0);
            // The sort is over when shading starts or the popup closes.
            if (text == "Calculating Shading        " || (text == "exit" && !quick))
                abortSeenAfterSort = AbortRequested;
        };
        render(quick);
        EXPECT_EQ(abortSeenAfterSort, 1) << "Esc reached the sort";
        EXPECT_TRUE(before == snapshot());
        EXPECT_TRUE(spy.closed);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

TEST_F(RenderSceneTest, ARepaintAskedForDuringARenderWaitsForItsEnd)
{
    BuildScene();
    HDC backing = MainDrawContext.memoryDC;
    SetPixel(backing, 1, 1, kMarker);
    ctx = MainDrawContext;
    PopupSpy spy;
    spy.atText = [&](const std::string& text) {
        if (text == "Sorting Polygons           ")
            SendMessageA(window(), PM_REDRAW, 0, 0);
    };
    render(true);
    // Not painted during the render ...
    EXPECT_EQ(GetPixel(backing, 1, 1), kMarker);
    // ... but right after it.
    MSG waiting;
    EXPECT_TRUE(PeekMessageA(&waiting, window(), PM_REDRAW, PM_REDRAW, PM_NOREMOVE));
    qntest::PumpUntilIdle();
    EXPECT_NE(GetPixel(backing, 1, 1), kMarker);

    // Without a request, a render leaves no repaint behind.
    render(true);
    EXPECT_FALSE(PeekMessageA(&waiting, window(), PM_REDRAW, PM_REDRAW, PM_NOREMOVE));
}

// Render > Hidden Line and Render > Quick open the popup, render the main
// window itself and close the popup again.
TEST_F(RenderTest, TheMenuCommandsRenderTheMainWindow)
{
    SetCamera(0, 0, -50);
    const double centre[3] = {-250, 150, 0}, e1[3] = {12, 0, 0}, e2[3] = {0, 12, 0};
    AddTriangle(centre, e1, e2);
    HDC own = MainDrawContext.windowDC;
    const POINT middle = at(centre[0], centre[1], centre[2]);
    for (bool quick : {false, true}) {
        SetPixel(own, middle.x, middle.y, kMarker);
        SetPixel(own, 2, 2, kMarker);
        ASSERT_EQ(StatusPopup, nullptr);
        SendMessageA(window(), WM_COMMAND, quick ? CMD_RENDER_QUICK : CMD_RENDER_HIDDEN_LINE, 0);
        EXPECT_EQ(StatusPopup, nullptr);
        EXPECT_EQ(GetPixel(own, 2, 2), ColorTable[BLUE]);
        const COLORREF face = GetPixel(own, middle.x, middle.y);
        if (quick) {
            EXPECT_GT(greyLevel(face), 0);
        } else {
            EXPECT_EQ(face, ColorTable[BLUE]);
        }
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

}  // namespace

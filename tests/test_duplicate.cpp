// Duplicate, the selection box, Center Cursor and Mode Toggle.
#include <math.h>

#include <vector>

#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "shell/modetoggle.h"
#include "tests/support/viewfixture.h"
#include "view/palette.h"
#include "view/selection.h"

using qntest::Bounds;
using qntest::DibSurface;
using qntest::LitBounds;
using qntest::ViewTest;

namespace {

// Pixel expectations in the outline, camera and cursor tests below are measured against this
// client size.
constexpr int kSize = 200;  // the client is 200 x 200, centre (100, 100)

// Each test starts from an empty scene sized to the kSize client; the helpers build points by
// index and read back the selection.
class DuplicateTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The base setup runs first, then the view is sized to the square client that the pixel
        // bounds below assume.
        ResetView(kSize, kSize);
    }
    // Points (i, 2i, 3i) for i = 0 .. count-1.
    static void AddPoints(int count)
    {
        // The tests refer to these points as 0 .. count-1, which holds only while the point table
        // starts empty, as after SetUp or ClearDatabase.
        for (int i = 0; i < count; ++i)
            AddPoint(i, 2.0 * i, 3.0 * i);
    }
    // Only sets flags; indices are not checked, so each must already exist in PointTable.
    static void Activate(std::initializer_list<int32_t> points)
    {
        for (int32_t p : points)
            PointTable[p]->active = 1;
    }
    // Scans 0 .. LastPoint in order, so the result is ascending and empty when LastPoint is -1.
    static std::vector<int32_t> ActivePoints()
    {
        std::vector<int32_t> out;
        for (int32_t i = 0; i <= LastPoint; ++i)
            if (PointTable[i]->active)
                out.push_back(i);
        return out;
    }
};

// Point 3 is active but its triangle 3, 4, 5 is not wholly active, so only the point is copied;
// copies are appended at 6 .. 9 in source order, and the selection moves onto them.
TEST_F(DuplicateTest, TriangleAndAStrayPointCopyFourPointsAndOneTriangle)
{
    AddPoints(6);
    ObjectRec* t = AddFace(OBJ_POLYGON, 0, 1, 2);
    t->polygon.attribute = 3;
    AddFace(OBJ_POLYGON, 3, 4, 5);
    Activate({0, 1, 2, 3});

    // 0 reports that something was copied; the empty-selection test shows -1 when nothing is
    // active.
    ASSERT_EQ(DuplicateActive(window()), 0);

    ASSERT_EQ(LastPoint, 9);
    // Sources 0 .. 3 map to 6 .. 9 because the copies follow LastPoint 5 in ascending source
    // order.
    for (int32_t copy = 6; copy <= 9; ++copy) {
        const int32_t source = copy - 6;
        EXPECT_EQ(PointTable[copy]->x, source);
        EXPECT_EQ(PointTable[copy]->y, 2.0 * source);
        EXPECT_EQ(PointTable[copy]->z, 3.0 * source);
    }
    EXPECT_EQ(ActivePoints(), (std::vector<int32_t>{6, 7, 8, 9}));
    // Objects 0 and 1 are the originals, so the one copied triangle lands at 2 with its corners
    // remapped and its attribute kept.
    ASSERT_EQ(LastObject, 2);
    const PolygonRec& c = ObjectTable[2]->polygon;
    EXPECT_EQ(c.kind, OBJ_POLYGON);
    EXPECT_EQ(c.attribute, 3);
    EXPECT_EQ(c.pointA, 6);
    EXPECT_EQ(c.pointB, 7);
    EXPECT_EQ(c.pointC, 8);
    // A successful copy shows no message box.
    EXPECT_TRUE(boxes.boxes().empty());
}

// The sphere's only point reference is its centre, so an active centre is enough for the copy,
// which keeps radius and attribute.
TEST_F(DuplicateTest, SphereFollowsItsActiveCentre)
{
    AddPoints(3);
    ObjectRec* s = AddSphere(2, 7.25);
    s->sphere.attribute = 4;
    Activate({2});

    ASSERT_EQ(DuplicateActive(window()), 0);

    ASSERT_EQ(LastPoint, 3);
    ASSERT_EQ(LastObject, 1);
    const SphereRec& c = ObjectTable[1]->sphere;
    EXPECT_EQ(c.kind, OBJ_SPHERE);
    EXPECT_EQ(c.center, 3);
    EXPECT_EQ(c.radius, 7.25);
    EXPECT_EQ(c.attribute, 4);
    // The original still refers to point 2, not to the copy.
    EXPECT_EQ(ObjectTable[0]->sphere.center, 2);
}

// Which objects are copied, and onto which points.
TEST_F(DuplicateTest, OnlyObjectsWhosePointsAllHaveCopiesAreCopied)
{
    struct Case {
        const char* name;
        int16_t kind;
        int32_t a, b, c;        // references of the one object (centre in a)
        int32_t expected[3];    // the copy's references, a = -9 for no copy
    };
    // Points 0..4; 1, 2 and 4 are active and become 5, 6, 7.
    const Case cases[] = {
        {"all corners active", OBJ_PARALLELOGRAM, 4, 1, 2, {7, 5, 6}},
        {"one corner inactive", OBJ_POLYGON, 1, 2, 3, {-9, 0, 0}},
        {"corner is the cursor", OBJ_POLYGON, 1, 2, PT_CURSOR, {-9, 0, 0}},
        {"corner past the last point", OBJ_POLYGON, 1, 2, 40, {-9, 0, 0}},
        {"annulus on active centre", OBJ_ANNULUS, 4, 4, 4, {7, 7, 7}},
        {"lamp on inactive centre", OBJ_LIGHTSOURCE, 0, 0, 0, {-9, 0, 0}},
        {"wave on active centre", OBJ_WAVESOURCE, 1, 1, 1, {5, 5, 5}},
    };
    // Each case clears the database, so points 0 .. 4 are added afresh, and 1, 2, 4 map to 5, 6,
    // 7: the parallelogram 4, 1, 2 becomes 7, 5, 6.
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearDatabase();
        AddPoints(5);
        // Faces set three corners directly; the other kinds set only the first reference, their
        // centre, through ObjectPointRefs.
        ObjectRec* o = AddObject(k.kind);
        if (k.kind == OBJ_POLYGON || k.kind == OBJ_PARALLELOGRAM) {
            o->polygon.pointA = k.a;
            o->polygon.pointB = k.b;
            o->polygon.pointC = k.c;
        } else {
            ASSERT_TRUE(LoadObjectPointRefs(0));
            *ObjectPointRefs[0] = k.a;
        }
        Activate({1, 2, 4});

        ASSERT_EQ(DuplicateActive(window()), 0);

        // The three active points are copied in every case, whether or not the object is.
        EXPECT_EQ(LastPoint, 7);
        // -9 marks a case where no object may be copied; then only the object count is checked.
        if (k.expected[0] == -9) {
            EXPECT_EQ(LastObject, 0);
            continue;
        }
        ASSERT_EQ(LastObject, 1);
        EXPECT_EQ(ObjectTable[1]->header.kind, k.kind);
        // Every kind is read back through three references, and each is compared with expected.
        ASSERT_TRUE(LoadObjectPointRefs(1));
        for (int r = 0; r < 3; ++r)
            EXPECT_EQ(*ObjectPointRefs[r], k.expected[r]) << "reference " << r;
    }
}

// Without an active point the call returns -1 and adds nothing, both with a face present and on an
// empty database, and shows no box.
TEST_F(DuplicateTest, NothingActiveCopiesNothing)
{
    AddPoints(3);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    EXPECT_EQ(DuplicateActive(window()), -1);
    EXPECT_EQ(LastPoint, 2);
    EXPECT_EQ(LastObject, 0);
    ClearDatabase();
    EXPECT_EQ(DuplicateActive(window()), -1);
    EXPECT_EQ(LastPoint, -1);
    EXPECT_TRUE(boxes.boxes().empty());
}

// At the point limit the copy stops at the first refused point: the
// triangle is not copied because two of its corners have no copy.
TEST_F(DuplicateTest, PointLimitStopsTheCopyWithOneBox)
{
    // The table holds RESERVED_POINTS plus four, so with three points present one copy fits.
    qntest::Limits limits;
    limits.points = RESERVED_POINTS + 4;
    Restart(limits);
    ResetView(kSize, kSize);
    AddPoints(3);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    Activate({0, 1, 2});

    EXPECT_EQ(DuplicateActive(window()), 0);

    EXPECT_EQ(LastPoint, 3);
    // y 0 shows the one copy is of point 0, since point i has y 2i.
    EXPECT_EQ(PointTable[3]->y, 0.0);
    EXPECT_EQ(LastObject, 0);
    // Only the copy stays active; the originals 0, 1 and 2 are no longer active after the copy.
    EXPECT_EQ(ActivePoints(), (std::vector<int32_t>{3}));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Maximum Points Reached!");
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
}

// The Duplicate command at the point limit: one box either way; with no
// room for a single copy nothing is copied, the selection stays and there
// is nothing to move.
struct DuplicateFullCase {
    // Case label, also used as the parameterised test's name suffix.
    const char* name;
    // Free point slots beyond the three points the test adds.
    int32_t room;
    // The active points expected after the command.
    std::vector<int32_t> activeAfter;
    // Expected value of both MoverTool and CommandBusy.
    uint8_t moving;
};

// Runs the same test once per DuplicateFullCase below.
class DuplicateAtTheLimitTest : public DuplicateTest, public ::testing::WithParamInterface<DuplicateFullCase> {};

TEST_P(DuplicateAtTheLimitTest, SaysSoOnceAndKeepsWhatWasNotCopied)
{
    const DuplicateFullCase& c = GetParam();
    qntest::Limits limits;
    // Three points plus room slots above the reserved ones, so room 0 leaves no space and room 1
    // fits one copy.
    limits.points = RESERVED_POINTS + 3 + c.room;
    Restart(limits);
    ResetView(kSize, kSize);
    AddPoints(3);
    Activate({0, 2});

    // Goes through the menu command rather than DuplicateActive, so the mover tool that follows a
    // copy is checked too.
    SendMessageA(window(), WM_COMMAND, CMD_OBJECTS_DUPLICATE, 0);

    // Every free slot is used: LastPoint grows from 2 by room.
    EXPECT_EQ(LastPoint, 2 + c.room);
    EXPECT_EQ(ActivePoints(), c.activeAfter);
    EXPECT_EQ(MoverTool, c.moving);
    EXPECT_EQ(CommandBusy, c.moving);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Maximum Points Reached!");
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    // The box is owned by the main window.
    EXPECT_EQ(boxes.boxes()[0].owner, window());
    // When the mover was started, a right-button press is sent to the window before the test ends.
    if (MoverTool)
        SendMessageA(window(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
}

// The name generator turns each case's name into the test name suffix, none or one.
INSTANTIATE_TEST_SUITE_P(Room, DuplicateAtTheLimitTest,
                         ::testing::Values(DuplicateFullCase{"none", 0, {0, 2}, 0}, DuplicateFullCase{"one", 1, {3}, 1}),
                         [](const ::testing::TestParamInfo<DuplicateFullCase>& info) { return std::string(info.param.name); });

// Two object slots above the reserved ones and two objects present leave no room for any object
// copy.
TEST_F(DuplicateTest, ObjectLimitStopsTheCopyWithOneBox)
{
    qntest::Limits limits;
    limits.objects = RESERVED_OBJECTS + 2;
    Restart(limits);
    ResetView(kSize, kSize);
    AddPoints(3);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    AddSphere(0, 1.0);
    Activate({0, 1, 2});

    EXPECT_EQ(DuplicateActive(window()), 0);

    // All three points are still copied, to 3, 4 and 5, before the object limit is met.
    EXPECT_EQ(LastPoint, 5);
    ASSERT_EQ(LastObject, 1);
    // Object 1 is still the original sphere on point 0, so nothing was appended.
    EXPECT_EQ(ObjectTable[1]->header.kind, OBJ_SPHERE);
    EXPECT_EQ(ObjectTable[1]->sphere.center, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Maximum Objects Reached!");
}

// The box's extreme points and margins.
TEST_F(DuplicateTest, SelectionBoxExtremesAndMargins)
{
    struct Pt {
        double x, y, z;
        bool active;
    };
    struct Case {
        const char* name;
        std::vector<Pt> points;
        // The object is centred on point 0, so it widens the box only on the sides where point 0
        // is the extreme.
        int16_t kind;  // 0: no object; else one object centred on point 0
        // Sphere radius in e1, annulus inner and outer radii in e1 and e2, superquadric x, y and z
        // scales in e1 .. e3.
        double e1, e2, e3;
        // Point index per side, in the order min x, max x, min y, max y, min z, max z, as the
        // cases show: point 0 at the origin holds the even sides and point 1 at 20 the odd ones.
        int32_t extremes[6];
        // Margins are whole numbers: 7.9 gives 7, 4.5 gives 4, a 0.05 scale still gives 1, and 1e9
        // stops at 32767.
        int16_t margins[6];
    };
    const Case cases[] = {
        {"0.05 apart: the first stays min x",
         {{0, 0, 0, true}, {-0.05, 1, 2, true}, {-50, -50, -50, false}},
         0, 0, 0, 0,
         {0, 0, 0, 1, 0, 1}, {1, 1, 1, 1, 1, 1}},
        {"0.2 beyond replaces",
         {{0, 0, 0, true}, {-0.2, 0.2, 0.2, true}},
         0, 0, 0, 0,
         {1, 0, 0, 1, 0, 1}, {1, 1, 1, 1, 1, 1}},
        {"sphere 7.9 on the only point",
         {{5, 5, 5, true}},
         OBJ_SPHERE, 7.9, 0, 0,
         {0, 0, 0, 0, 0, 0}, {7, 7, 7, 7, 7, 7}},
        {"annulus uses its outer radius",
         {{0, 0, 0, true}},
         OBJ_ANNULUS, 2.0, 4.5, 0,
         {0, 0, 0, 0, 0, 0}, {4, 4, 4, 4, 4, 4}},
        {"superquadric per axis, inside on y",
         {{0, 0, 0, true}, {20, 20, 20, true}},
         OBJ_SUPERQUADRIC, 3.5, 0.05, 9.9,
         {0, 1, 0, 1, 0, 1}, {3, 1, 1, 1, 9, 1}},
        {"sphere on an inactive centre",
         {{0, 0, 0, false}, {1, 1, 1, true}},
         OBJ_SPHERE, 50, 0, 0,
         {1, 1, 1, 1, 1, 1}, {1, 1, 1, 1, 1, 1}},
        {"huge radius is clamped",
         {{0, 0, 0, true}},
         OBJ_SPHERE, 1e9, 0, 0,
         {0, 0, 0, 0, 0, 0}, {32767, 32767, 32767, 32767, 32767, 32767}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearDatabase();
        // Activity per point decides which points count; the inactive (-50, -50, -50) in the first
        // case never becomes an extreme.
        for (const Pt& p : k.points)
            PointTable[AddPoint(p.x, p.y, p.z)]->active = p.active ? 1 : 0;
        if (k.kind == OBJ_SPHERE) {
            AddSphere(0, k.e1);
        } else if (k.kind == OBJ_ANNULUS) {
            ObjectRec* a = AddObject(OBJ_ANNULUS);
            a->annulus.center = 0;
            a->annulus.radius1 = k.e1;
            a->annulus.radius2 = k.e2;
        } else if (k.kind == OBJ_SUPERQUADRIC) {
            ObjectRec* q = AddObject(OBJ_SUPERQUADRIC);
            q->superq.center = 0;
            q->superq.scaleX = k.e1;
            q->superq.scaleY = k.e2;
            q->superq.scaleZ = k.e3;
        }
        // Fills BoxExtremePoints and BoxMargins from the active points and the objects on them.
        ComputeSelectionBox();
        // Each side is checked on its own so a failure names the side.
        for (int side = 0; side < BOX_SIDES; ++side) {
            EXPECT_EQ(BoxExtremePoints[side], k.extremes[side]) << "side " << side;
            EXPECT_EQ(BoxMargins[side], k.margins[side]) << "side " << side;
        }
    }
}

// Points (-10, -5, -3) and (10, 5, 3) with margins 1: x -11..11, y -6..6,
// z -4..4. Scale 1, aspect 1.2062726: y 6 is 4.97 pixels, z 4 is 3.3.
TEST_F(DuplicateTest, SelectionBoxOutlineInEachOrthographicView)
{
    // Expected pixel bounds per view: front and top share x 89 .. 111, while y and z shrink by the
    // aspect as worked in the comment above.
    struct Case {
        const char* name;
        void (*view)();
        Bounds expected;
    };
    const Case cases[] = {
        {"front: x by y", SetFrontView, {89, 96, 111, 104, 0}},
        {"top: x by z", SetTopView, {89, 97, 111, 103, 0}},
        {"side: z by y", SetSideView, {96, 96, 104, 104, 0}},
    };
    PointTable[AddPoint(-10, -5, -3)]->active = 1;
    PointTable[AddPoint(10, 5, 3)]->active = 1;
    // The box is computed once; only the view changes between cases.
    ComputeSelectionBox();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        k.view();
        // Scale 1 and tables rebuilt after the view change make pixels match the arithmetic in the
        // comment above.
        ViewScale = 1.0;
        BuildViewTables(nullptr);
        DibSurface dib{kSize, kSize};
        DrawSelectionBox(dib.dc());
        const Bounds b = LitBounds(dib, kSize, kSize);
        EXPECT_EQ(b.left, k.expected.left);
        EXPECT_EQ(b.top, k.expected.top);
        EXPECT_EQ(b.right, k.expected.right);
        EXPECT_EQ(b.bottom, k.expected.bottom);
        // The left edge in the middle row is drawn in the selected-object colour.
        EXPECT_EQ(dib.pixel(b.left, 100), ColorTable[SELECTEDOBJECTCOLOR]);
        // An outline, not a filled rectangle.
        EXPECT_EQ(dib.pixel(100, 100), RGB(0, 0, 0));
    }
}

// The camera view draws both z faces: the face at z -4 (x +-11 * 650 / 646,
// y +-6 * 650 / 646 / 1.2062726) is the larger, the one at z +4 ends at
// x +-10.93 and y +-4.94.
TEST_F(DuplicateTest, SelectionBoxInTheCameraViewHasBothFaces)
{
    PointTable[AddPoint(-10, -5, -3)]->active = 1;
    PointTable[AddPoint(10, 5, 3)]->active = 1;
    ComputeSelectionBox();
    // Set only around the draw so the later tests and the orthographic tables are unaffected.
    PerspectiveView = 1;
    DibSurface dib{kSize, kSize};
    DrawSelectionBox(dib.dc());
    PerspectiveView = 0;
    const Bounds b = LitBounds(dib, kSize, kSize);
    EXPECT_EQ(b.left, 89);
    EXPECT_EQ(b.right, 111);
    EXPECT_EQ(b.top, 95);
    EXPECT_EQ(b.bottom, 105);
    // The far face's sides, one column inside the near face's.
    EXPECT_NE(dib.pixel(90, 100), RGB(0, 0, 0));
    EXPECT_NE(dib.pixel(110, 100), RGB(0, 0, 0));
    EXPECT_EQ(dib.pixel(100, 100), RGB(0, 0, 0));
}

// The cursor goes to the middle of the active extremes, not to their mean: x 0 .. 10 gives 5, y -6
// .. 4 gives -1, z -2 .. 1 gives -0.5, while the mean of x would be 13/3.
TEST_F(DuplicateTest, CenterCursorGoesToTheMiddleOfTheActiveBox)
{
    PointTable[AddPoint(0, 0, 0)]->active = 1;
    PointTable[AddPoint(10, 4, -2)]->active = 1;
    // Inactive, so its (100, 100, 100) plays no part.
    AddPoint(100, 100, 100);
    PointTable[AddPoint(3, -6, 1)]->active = 1;
    DibSurface window{kSize, kSize}, memory{kSize, kSize};

    // The same cross must reach both the window surface and the memory surface.
    CenterCursor(this->window(), window.dc(), memory.dc());

    const double expected[3] = {5.0, -1.0, -0.5};
    for (int axis = 0; axis < 3; ++axis) {
        // Both the typed coordinates and the cursor point take the centre.
        EXPECT_EQ(TypedCoords[axis], expected[axis]) << "axis " << axis;
        EXPECT_EQ(PointAxis(*PointTable[PT_CURSOR], axis), expected[axis]) << "axis " << axis;
    }
    // The cross is drawn at (5, -1) into both surfaces: x 105, y 100 + 0.83.
    EXPECT_EQ(window.pixel(105, 100), ColorTable[CURSORCOLOR]);
    EXPECT_EQ(memory.pixel(105, 100), ColorTable[CURSORCOLOR]);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Cursor x and TypedCoords[0] are preset to 7 and 9 so that any change would show.
TEST_F(DuplicateTest, CenterCursorWithNothingActiveSaysSoAndChangesNothing)
{
    AddPoint(4, 4, 4);
    PointTable[PT_CURSOR]->x = 7;
    TypedCoords[0] = 9;
    // Null surfaces are passed: with nothing active the call returns after the box, before any
    // drawing.
    CenterCursor(window(), nullptr, nullptr);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "No Points Selected!");
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    EXPECT_EQ(boxes.boxes()[0].owner, window());
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, static_cast<UINT>(MB_ICONINFORMATION));
    EXPECT_EQ(PointTable[PT_CURSOR]->x, 7.0);
    EXPECT_EQ(TypedCoords[0], 9.0);
}

// GetMenuState returns the item's flags; only the MF_GRAYED bit is tested here.
bool Greyed(HMENU menu, UINT id)
{
    return (GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// Each toggle must clear points, objects and current indices, flip PointMode and swap which menu
// items are greyed, checked going out of Point Mode and back.
TEST_F(DuplicateTest, ModeToggleClearsTheSelectionAndGreysTheOtherModesItems)
{
    const UINT pointItems[] = {CMD_DELETE_CURRENT_POINT, CMD_DELETE_ACTIVATED_POINTS, CMD_TOOLS_ROTATOR,
                               CMD_TOOLS_SCALER, CMD_TOOLS_MOVER, CMD_TOOLS_TWIST, CMD_TOOLS_CENTER_CURSOR,
                               CMD_OBJECTS_DUPLICATE};
    const UINT faceItems[] = {CMD_DELETE_CURRENT_FACE, CMD_DELETE_ACTIVATED_FACES};
    const HMENU menu = GetMenu(window());
    ASSERT_NE(menu, nullptr);
    AddPoints(3);
    AddFace(OBJ_POLYGON, 0, 1, 2);

    struct Step {
        uint8_t mode;
        bool pointItemsGrey;
    };
    // The scene starts in Point Mode, so the first toggle gives mode 0, Object Mode, with the
    // point items greyed.
    const Step steps[] = {{0, true}, {1, false}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.mode ? "back to Point Mode" : "to Object Mode");
        // The selection is made again before each toggle so that clearing is checked in both
        // directions.
        Activate({0, 2});
        ObjectTable[0]->header.active = 1;
        CurrentPoint = 1;
        CurrentObject = 0;

        ToggleMode(window());

        EXPECT_EQ(PointMode, s.mode);
        EXPECT_EQ(CurrentPoint, -1);
        EXPECT_EQ(CurrentObject, -1);
        EXPECT_TRUE(ActivePoints().empty());
        EXPECT_EQ(ObjectTable[0]->header.active, 0);
        for (UINT id : pointItems)
            EXPECT_EQ(Greyed(menu, id), s.pointItemsGrey) << "item " << id;
        for (UINT id : faceItems)
            EXPECT_EQ(Greyed(menu, id), !s.pointItemsGrey) << "item " << id;
        // The title's mode suffix is looked for anywhere in the window text.
        char title[256] = {};
        GetWindowTextA(window(), title, sizeof title);
        EXPECT_NE(strstr(title, s.mode ? " - Point Mode" : " - Object Mode"), nullptr) << title;
    }
}

// File New starts the scene in Point Mode, and the menu with it.
TEST_F(DuplicateTest, NewInObjectModeGivesThePointModeMenuBack)
{
    const HMENU menu = GetMenu(window());
    ASSERT_NE(menu, nullptr);
    // Toggled into Object Mode first, so New has a mode to undo.
    ToggleMode(window());
    ASSERT_EQ(PointMode, 0);
    ASSERT_TRUE(Greyed(menu, CMD_TOOLS_MOVER));
    // Answers the confirmation so File New goes ahead.
    dialogs.setAnswer(1);  // "Are You Sure?"

    SendMessageA(window(), WM_COMMAND, CMD_FILE_NEW, 0);

    // New returns PointMode to 1, and the menu must follow with the point items enabled and the
    // face items greyed.
    EXPECT_EQ(PointMode, 1);
    for (UINT id : {CMD_DELETE_CURRENT_POINT, CMD_DELETE_ACTIVATED_POINTS, CMD_TOOLS_ROTATOR, CMD_TOOLS_SCALER,
                    CMD_TOOLS_MOVER, CMD_TOOLS_TWIST, CMD_TOOLS_CENTER_CURSOR, CMD_OBJECTS_DUPLICATE})
        EXPECT_FALSE(Greyed(menu, id)) << "item " << id;
    for (UINT id : {CMD_DELETE_CURRENT_FACE, CMD_DELETE_ACTIVATED_FACES})
        EXPECT_TRUE(Greyed(menu, id)) << "item " << id;
    char title[256] = {};
    GetWindowTextA(window(), title, sizeof title);
    EXPECT_NE(strstr(title, " - Point Mode"), nullptr) << title;
}

}  // namespace

// The mouse tools on the real main window: picking, the pick box, Zoom
// Window, Mover, the point drag, Twist, Pointmerge, the camera and cursor
// placement, and the ending of an armed tool by commands that change the
// records or the view space.
#include <math.h>

#include <array>
#include <string>
#include <vector>

#include "dialogs/idd_liss.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "shell/filemenu.h"
#include "shell/title.h"
#include "tests/support/filetest.h"
#include "tests/support/viewfixture.h"
#include "view/pointpick.h"
#include "view/selection.h"
#include "view/statusbar.h"
#include "view/toolstate.h"
#include "view/transform.h"

using qntest::ViewTest;

namespace {

// Packs a window position into an LPARAM through int16_t and then WORD, so a negative coordinate
// keeps its two's-complement bits in its half of the word: -5 is sent as 0xFFFB. The
// mouse-position test sends (-5, -7) this way and expects MouseX and MouseY to read back as -5 and
// -7.
LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y))); }

// Fixture for every tool test. SetUp and TearDown both clear the tools, so a flag that one test
// sets directly, such as TwistTool = 1, cannot carry into the next test.
class MouseToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // Runs after the base SetUp, so the reset acts on the window and tables that ViewTest has
        // just made.
        ResetTools();
    }
    void TearDown() override
    {
        // Clears the tools and frees the point list before the base teardown takes the window
        // down.
        ResetTools();
        ViewTest::TearDown();
    }

    // Walks ToolRows, zeroing each tool's flag and its busy flag where it has one. It then clears
    // the typed click, the zoom clicks, the point list, the drag and saved indices (-1 meaning
    // none) and the rotation axis, and puts the Activator size back to its default.
    static void ResetTools()
    {
        for (const ToolRow& tool : ToolRows) {
            *tool.flag = 0;
            // A row's busy pointer may be null; only the rows that have one get it cleared.
            if (tool.busy)
                *tool.busy = 0;
        }
        ActivateSense = TypedClick = 0;
        ZoomClicks = 0;
        // The list is freed first and its count is cleared on the next line; tests check both
        // PointList and PointListCount.
        FreePointList();
        PointListCount = 0;
        // -1 is "no point" for both DragPoint and SavedPoint, and expectRestored checks SavedPoint
        // against it.
        DragPoint = -1;
        SavedPoint = -1;
        RotationAxis = 0;
        ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
    }

    // Every helper uses SendMessageA, which returns only after the window procedure has handled
    // the message, so the next assertion already sees its effects.
    void move(int x, int y) { SendMessageA(window(), WM_MOUSEMOVE, 0, at(x, y)); }
    void leftClick(int x, int y) { SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }
    void rightClick(int x, int y) { SendMessageA(window(), WM_RBUTTONDOWN, MK_RBUTTON, at(x, y)); }
    // Character 27 is Escape, sent as WM_CHAR the way a key press would arrive.
    void escape() { SendMessageA(window(), WM_CHAR, 27, 0); }
    void command(unsigned id) { SendMessageA(window(), WM_COMMAND, id, 0); }

    // A typed click: the position of TypedCoords, with TypedClick set.
    void typedClick(double x, double y, double z)
    {
        // TypedCoords holds the exact scene position that the click handler takes when TypedClick
        // is set.
        TypedCoords[0] = x;
        TypedCoords[1] = y;
        TypedCoords[2] = z;
        // A scratch record is projected only to find the window pixel where the typed position
        // shows, so the click also lands on that spot.
        PointRec scratch = {x, y, z, 0, 0, 0, 0};
        ProjectPoint(&scratch);
        // Set before the click so the handler takes TypedCoords rather than the pixel. The Mover
        // test expects the handler to clear it again.
        TypedClick = 1;
        leftClick(scratch.screenX, scratch.screenY);
    }

    std::string title() const
    {
        // The 256-byte buffer truncates longer titles; tests only search the result for a tool
        // suffix such as " - Mover".
        char text[256] = "";
        GetWindowTextA(window(), text, sizeof text);
        return text;
    }

    // The camera 100 units before the target at the origin (and x, y to the
    // side), so the camera view can be entered.
    static void PlaceCamera(double x = 0.0, double y = 0.0)
    {
        // Sets both the reserved camera and target records and GlobalSettings' from and at fields,
        // so the two descriptions of the camera agree before the camera view is entered.
        SetPoint(PT_CAMERA, x, y, -100.0);
        SetPoint(PT_TARGET, 0.0, 0.0, 0.0);
        GlobalSettings->fromX = x;
        GlobalSettings->fromY = y;
        GlobalSettings->fromZ = -100.0;
        GlobalSettings->atX = GlobalSettings->atY = GlobalSettings->atZ = 0.0;
        // Reprojects both reserved points so their cached window positions match the new scene
        // positions.
        for (int32_t p : {PT_CAMERA, PT_TARGET})
            ProjectPoint(PointTable[p]);
    }

    // A point whose cached window position is exactly (sx, sy).
    static int32_t PointAtPixel(int sx, int sy)
    {
        // The scene position does not matter: picking reads only the cached screenX and screenY,
        // which are overwritten next.
        const int32_t index = AddPoint(0.0, 0.0, 0.0);
        PointTable[index]->screenX = static_cast<int16_t>(sx);
        PointTable[index]->screenY = static_cast<int16_t>(sy);
        return index;
    }

    // Compares exactly with EXPECT_EQ, so callers pass values that the code under test should
    // reach without rounding. The index is printed with each failure.
    static void ExpectAt(int32_t index, double x, double y, double z)
    {
        EXPECT_EQ(PointTable[index]->x, x) << "point " << index;
        EXPECT_EQ(PointTable[index]->y, y) << "point " << index;
        EXPECT_EQ(PointTable[index]->z, z) << "point " << index;
    }
};

// ---- PickPoint --------------------------------------------------------------

struct PickCase {
    // Offset of the candidate point from the mouse, in pixels, and whether PickPoint should choose
    // it.
    int dx, dy;
    bool picked;
};

// Runs the same pick once for each PickCase in the Offsets list.
class PickPointTest : public MouseToolTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickPointTest, PicksWithinTwoPixelsOnEachAxis)
{
    const PickCase& c = GetParam();
    // A second point far off at (500, 400) shows that a miss yields -1 and not just any point in
    // the table.
    PointAtPixel(500, 400);  // far away: never the answer
    const int32_t candidate = PointAtPixel(200 + c.dx, 150 + c.dy);
    move(200, 150);
    // PickPoint works from the mouse position that the move above stored.
    PickPoint();
    EXPECT_EQ(CurrentPoint, c.picked ? candidate : -1) << c.dx << ", " << c.dy;
}

// The cases show a square tolerance rather than a distance: two pixels on both axes, as in (2,
// -2), is picked, while three pixels on either axis, as in (3, 0) or (2, 3), is not.
INSTANTIATE_TEST_SUITE_P(Offsets, PickPointTest,
                         ::testing::Values(PickCase{0, 0, true}, PickCase{2, 0, true}, PickCase{-2, 0, true},
                                           PickCase{0, 2, true}, PickCase{0, -2, true}, PickCase{2, -2, true},
                                           PickCase{3, 0, false}, PickCase{-3, 0, false}, PickCase{0, 3, false},
                                           PickCase{0, -3, false}, PickCase{2, 3, false}));

TEST_F(MouseToolTest, PickPointTakesTheLowerIndexAndNeverAReservedPoint)
{
    // The cursor, target and camera records sit exactly under the mouse, yet the pick must still
    // fail.
    for (int32_t reserved : {PT_CURSOR, PT_TARGET, PT_CAMERA}) {
        PointTable[reserved]->screenX = 100;
        PointTable[reserved]->screenY = 100;
    }
    move(100, 100);
    PickPoint();
    EXPECT_EQ(CurrentPoint, -1);

    // The first user point is one pixel off on each axis and the second is exact. The expected
    // answer is the first, so the pick takes the lowest matching index, not the nearest point.
    const int32_t first = PointAtPixel(101, 99);
    PointAtPixel(100, 100);
    PickPoint();
    EXPECT_EQ(CurrentPoint, first);
}

TEST_F(MouseToolTest, PickOrCreatePointPicksOrMakesAnInactivePointUntilTheTableIsFull)
{
    // Restarts with room for only two user points beyond the reserved ones, so the third request
    // below finds the table full.
    qntest::Limits limits;
    limits.points = RESERVED_POINTS + 2;
    Restart(limits);
    ResetView(640, 480);
    // Clears the tools again, since the restart comes after SetUp's reset.
    ResetTools();
    const int32_t a = PointAtPixel(100, 100);
    // (101, 102) is within two pixels of a on each axis, so a is returned and LastPoint shows that
    // no point was made.
    EXPECT_EQ(PickOrCreatePoint(window(), 101, 102), a);
    EXPECT_EQ(LastPoint, a);

    // The made point takes its depth from the cursor, which is set here to 2.5.
    CursorPoint->z = 2.5;
    move(CenterX + 40, CenterY - 10);
    // Nothing lies within two pixels of this spot, so a new record goes into the next free slot, a
    // + 1.
    const int32_t made = PickOrCreatePoint(window(), CenterX + 40, CenterY - 10);
    ASSERT_EQ(made, a + 1);
    // 40 pixels right of centre gives x = 40 at this view's scale. The row 10 pixels above centre
    // gives y = 10 × AspectRatio, because window rows grow downwards while scene y grows upwards.
    EXPECT_EQ(PointTable[made]->x, 40.0);
    EXPECT_NEAR(PointTable[made]->y, 10.0 * AspectRatio, 1e-12);
    EXPECT_EQ(PointTable[made]->z, 2.5);
    // The new point is made inactive, and its cached window column is the pixel that was clicked.
    EXPECT_EQ(PointTable[made]->active, 0);
    EXPECT_EQ(PointTable[made]->screenX, CenterX + 40);

    move(20, 20);
    // Both user slots are now taken, so the call returns -1, LastPoint stays at the made point,
    // and no message box is shown.
    EXPECT_EQ(PickOrCreatePoint(window(), 20, 20), -1) << "the table is full";
    EXPECT_EQ(LastPoint, made);
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---- the mouse position -------------------------------------------------------

TEST_F(MouseToolTest, MouseMoveReadsSignedPositionsAndShowsTheSceneCoordinates)
{
    // Status texts are only checked with the bar present, so it is switched on if it is off.
    if (!StatusBar)
        ToggleStatusBar();
    ASSERT_NE(StatusBar, nullptr);
    CursorPoint->z = 7.0;
    // 25 pixels left of centre shows "-25.00" in the x field. The z field shows the cursor's depth
    // plane as " 7.00".
    move(CenterX - 25, CenterY + 10);
    EXPECT_EQ(MouseX, CenterX - 25);
    EXPECT_EQ(MouseY, CenterY + 10);
    EXPECT_STREQ(StatusXText, "-25.00");
    EXPECT_STREQ(StatusZText, " 7.00") << "the cursor's depth plane";

    // Negative positions, such as a pointer above and left of the client area, must come back
    // signed through the LPARAM packing.
    move(-5, -7);
    EXPECT_EQ(MouseX, -5);
    EXPECT_EQ(MouseY, -7);
    double x, y, z;
    MouseSceneCoordinates(&x, &y, &z);
    // Scene x is (MouseX - CenterX) × ViewScale. Scene y is (CenterY - MouseY) × AspectRatio ×
    // ViewScale, which for MouseY = -7 gives (7 + CenterY) × AspectRatio × ViewScale.
    EXPECT_EQ(x, (-5 - CenterX) * ViewScale);
    EXPECT_NEAR(y, (7 + CenterY) * AspectRatio * ViewScale, 1e-9);
    EXPECT_EQ(LastMouseX, -5);
}

// ---- Activator and Deactivator --------------------------------------------------

TEST_F(MouseToolTest, ActivatorInPointModeTakesPointsStrictlyInsideItsBox)
{
    // With size 22, a point 21 pixels off on one axis counts and one 22 pixels off does not, so
    // the box's edge is excluded. Both the column and the row are checked.
    ActivatorSize = 22.0;
    const int32_t in21 = PointAtPixel(300 + 21, 200);
    const int32_t out22 = PointAtPixel(300 + 22, 200);
    const int32_t up21 = PointAtPixel(300, 200 - 21);
    const int32_t down22 = PointAtPixel(300, 200 + 22);
    command(CMD_TOOLS_ACTIVATOR);
    ASSERT_EQ(ActivateTool, 1);
    // Arming the Activator adds " - Activate Point" to the window title.
    EXPECT_NE(title().find(" - Activate Point"), std::string::npos);
    move(300, 200);
    leftClick(300, 200);
    EXPECT_EQ(PointTable[in21]->active, 1);
    EXPECT_EQ(PointTable[up21]->active, 1);
    EXPECT_EQ(PointTable[out22]->active, 0);
    EXPECT_EQ(PointTable[down22]->active, 0);
    // The Activator does not end on a left click; it stays armed, and holds CommandBusy, for
    // further clicks.
    EXPECT_EQ(ActivateTool, 1) << "stays armed";
    EXPECT_EQ(CommandBusy, 1);

    // The right button disarms it, releases CommandBusy and takes the suffix off the title.
    rightClick(300, 200);
    EXPECT_EQ(ActivateTool, 0);
    EXPECT_EQ(CommandBusy, 0);
    EXPECT_EQ(title().find(" - Activate Point"), std::string::npos);

    command(CMD_TOOLS_DEACTIVATOR);
    ASSERT_EQ(DeactivateTool, 1);
    // Clicking at 325 leaves in21 (at 321) 4 pixels off, so it is deactivated. up21 sits 25 pixels
    // to the left, outside the box, so it keeps the mark it got above.
    leftClick(300 + 25, 200);
    EXPECT_EQ(PointTable[in21]->active, 0);
    EXPECT_EQ(PointTable[up21]->active, 1) << "25 pixels left of this click";
    rightClick(0, 0);
    EXPECT_EQ(DeactivateTool, 0);
}

TEST_F(MouseToolTest, ActivatorInObjectModeMarksObjectsWithAVertexInside)
{
    // PointMode 0 is object mode: the box marks objects, not points.
    PointMode = 0;
    ActivatorSize = 22.0;
    const int32_t a = PointAtPixel(310, 200);
    const int32_t b = PointAtPixel(400, 200);
    const int32_t c = PointAtPixel(400, 300);
    const int32_t d = PointAtPixel(500, 300);
    // Only the first face has a vertex, a, within the box (10 pixels from the click). The second
    // face's vertices are all 100 or more pixels away.
    AddFace(OBJ_POLYGON, a, b, c);
    AddFace(OBJ_POLYGON, b, c, d);
    command(CMD_TOOLS_ACTIVATOR);
    leftClick(300, 200);
    EXPECT_EQ(ObjectTable[0]->header.active, 1);
    EXPECT_EQ(ObjectTable[1]->header.active, 0);
    // In object mode the vertices themselves are left unmarked.
    for (int32_t p : {a, b, c, d})
        EXPECT_EQ(PointTable[p]->active, 0) << "point " << p;

    command(CMD_TOOLS_DEACTIVATOR);  // refused: the Activator is still armed
    EXPECT_EQ(DeactivateTool, 0);
    // Drops whatever message boxes have been recorded so far before the Activator is ended.
    boxes.clear();
    rightClick(0, 0);
    command(CMD_TOOLS_DEACTIVATOR);
    // Once the Deactivator is armed, a click on the same spot clears the first object's mark.
    leftClick(300, 200);
    EXPECT_EQ(ObjectTable[0]->header.active, 0);
}

// ---- Zoom Window ------------------------------------------------------------------

struct ZoomCase {
    // One Zoom Window case: the starting scale, the two clicks' offsets from the centre column,
    // the scale expected after them, and the message expected, or null for none.
    const char* name;
    double scaleBefore;
    int first, second;  // pixels right of the centre column
    double scaleAfter;
    const char* box;
};

class ZoomTest : public MouseToolTest, public ::testing::WithParamInterface<ZoomCase> {};

TEST_P(ZoomTest, ScalesByTheRatioOfTheTwoClicks)
{
    const ZoomCase& c = GetParam();
    ViewScale = c.scaleBefore;
    command(CMD_VIEW_ZOOM_WINDOW);
    ASSERT_EQ(ZoomTool, 1);
    // The move comes first so the click handler sees the same position in the mouse globals as in
    // the message.
    move(CenterX + c.first, 100);
    leftClick(CenterX + c.first, 100);
    EXPECT_EQ(ZoomTool, 1);
    // The first click only records its offset; the scale changes on the second click.
    EXPECT_EQ(ViewScale, c.scaleBefore) << "the first click only marks";
    rightClick(0, 0);
    // Unlike the other armed tools, Zoom Window stays armed through a right click.
    EXPECT_EQ(ZoomTool, 1) << "the right button does not end Zoom Window";
    move(CenterX + c.second, 100);
    leftClick(CenterX + c.second, 100);
    EXPECT_EQ(ZoomTool, 0);
    // The new scale is the old scale × first / second: 1 × 100 / 50 gives 2, and 1 × 100 / 200
    // gives 0.5.
    EXPECT_NEAR(ViewScale, c.scaleAfter, 1e-12);
    if (!c.box) {
        EXPECT_TRUE(boxes.boxes().empty());
        return;
    }
    // A clamped zoom shows exactly one box, captioned "INFO" and owned by the main window.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.box);
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    EXPECT_EQ(boxes.boxes()[0].owner, window());
}

// In the clamped cases, 0.08 × 50 / 100 = 0.04 lands on 0.05 as the largest zoom in, and 150 × 200
// / 100 = 300 lands on 200 as the largest zoom out. Clicks on opposite sides give a negative ratio
// (-1), which also lands on 0.05.
INSTANTIATE_TEST_SUITE_P(
    Clicks, ZoomTest,
    ::testing::Values(ZoomCase{"doubles", 1.0, 100, 50, 2.0, nullptr}, ZoomCase{"halves", 1.0, 100, 200, 0.5, nullptr},
                      ZoomCase{"leftSide", 1.0, -100, -50, 2.0, nullptr},
                      ZoomCase{"oppositeSides", 1.0, 100, -100, 0.05, "Maximum Zoom In Reached!"},
                      ZoomCase{"tooFarIn", 0.08, 50, 100, 0.05, "Maximum Zoom In Reached!"},
                      ZoomCase{"tooFarOut", 150.0, 200, 100, 200.0, "Maximum Zoom Out Reached!"}),
    [](const ::testing::TestParamInfo<ZoomCase>& info) { return std::string(info.param.name); });

TEST_F(MouseToolTest, ZoomWindowIgnoresAClickOnTheCentreColumn)
{
    command(CMD_VIEW_ZOOM_WINDOW);
    // A click with no offset from the centre column is ignored: ZoomClicks stays 0 and no ratio is
    // taken.
    leftClick(CenterX, 100);
    EXPECT_EQ(ZoomClicks, 0);
    leftClick(CenterX + 40, 100);
    // A centre-column click is ignored as the second click too, so the tool keeps waiting.
    leftClick(CenterX, 100);
    EXPECT_EQ(ZoomTool, 1) << "still waiting for its second click";
    EXPECT_EQ(ViewScale, 1.0);
    // The 40 and 80 pixel clicks give a ratio of 0.5, with no message.
    leftClick(CenterX + 80, 100);
    EXPECT_EQ(ZoomTool, 0);
    EXPECT_EQ(ViewScale, 0.5);
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---- Mover ------------------------------------------------------------------------

TEST_F(MouseToolTest, MoverFollowsTheMouseAndATypedClickMovesByExactlyTheTypedOffset)
{
    const int32_t a = AddPoint(1.25, 2.5, -3.0);
    const int32_t b = AddPoint(-7.0, 0.125, 4.0);
    const int32_t still = AddPoint(9.0, 9.0, 9.0);
    // Only a and b are selected, so still must not move.
    PointTable[a]->active = PointTable[b]->active = 1;
    CursorPoint->x = 3.0;
    CursorPoint->y = 4.0;
    CursorPoint->z = 5.0;
    // Projects the cursor so its cached pixel is known; the Mover measures mouse motion against
    // it.
    ProjectPoint(CursorPoint);
    command(CMD_TOOLS_MOVER);
    ASSERT_EQ(MoverTool, 1);
    ASSERT_EQ(CommandBusy, 1);

    // The cursor's pixel is where the Mover starts; the moves below are offsets from it.
    const int cx = CursorPoint->screenX, cy = CursorPoint->screenY;
    move(cx + 10, cy);
    // The selection is carried by the mouse's scene x minus the cursor's x. At 10 pixels right of
    // the cursor that is (cx + 10 - CenterX) × ViewScale - 3.0.
    EXPECT_EQ(PointTable[a]->x, 1.25 + (cx + 10 - CenterX) * ViewScale - 3.0);
    EXPECT_EQ(PointTable[a]->z, -3.0) << "depth stays";
    move(cx + 37, cy - 21);
    EXPECT_NE(PointTable[b]->y, 0.125);

    // The typed position is 5 units right of the cursor's (3, 4, 5). Whatever the mouse moves did
    // before, each selected point ends exactly 5 units right of where it began, and the cursor
    // ends at the typed position.
    typedClick(3.0 + 5.0, 4.0, 5.0);
    ExpectAt(a, 1.25 + 5.0, 2.5, -3.0);
    ExpectAt(b, -7.0 + 5.0, 0.125, 4.0);
    ExpectAt(still, 9.0, 9.0, 9.0);
    ExpectAt(PT_CURSOR, 8.0, 4.0, 5.0);
    // The typed click ends the Mover, releases CommandBusy and clears TypedClick.
    EXPECT_EQ(MoverTool, 0);
    EXPECT_EQ(CommandBusy, 0);
    EXPECT_EQ(TypedClick, 0);
}

TEST_F(MouseToolTest, MoverWithNothingActiveIsRefused)
{
    // The only point is inactive, so there is nothing to move.
    AddPoint(1.0, 1.0, 1.0);
    command(CMD_TOOLS_MOVER);
    EXPECT_EQ(MoverTool, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The refusal is a single box with this text, and the Mover stays unarmed.
    EXPECT_EQ(boxes.boxes()[0].text, "You must select at least one POINT.");
}

TEST_F(MouseToolTest, DuplicateMovesTheCopiesAndLeavesTheOriginals)
{
    const int32_t a = AddPoint(1.0, 2.0, 3.0);
    const int32_t b = AddPoint(-4.0, 0.5, 2.0);
    // A face on the two selected points, so Duplicate also copies a face.
    AddFace(OBJ_POLYGON, a, b, b);
    PointTable[a]->active = PointTable[b]->active = 1;
    command(CMD_OBJECTS_DUPLICATE);
    // Duplicate copies both points into b + 1 and b + 2 and arms the Mover on the copies.
    ASSERT_EQ(MoverTool, 1);
    ASSERT_EQ(LastPoint, b + 2);
    move(CursorPoint->screenX + 13, CursorPoint->screenY + 9);
    // The cursor starts at the origin, so the typed (2, -1, 0) moves each copy by exactly that:
    // a's copy becomes (3, 1, 3) and b's becomes (-2, -0.5, 2).
    typedClick(2.0, -1.0, 0.0);  // the cursor started at the origin
    ExpectAt(a, 1.0, 2.0, 3.0);
    ExpectAt(b, -4.0, 0.5, 2.0);
    ExpectAt(b + 1, 3.0, 1.0, 3.0);
    ExpectAt(b + 2, -2.0, -0.5, 2.0);
    // The face copy is object 1 and uses the copied points.
    ASSERT_EQ(LastObject, 1);
    EXPECT_EQ(ObjectTable[1]->polygon.pointA, b + 1);
    EXPECT_EQ(MoverTool, 0);

    // With nothing selected, Duplicate is refused with the Mover's message and makes no copies.
    for (int32_t p = 0; p <= LastPoint; ++p)
        PointTable[p]->active = 0;
    command(CMD_OBJECTS_DUPLICATE);
    EXPECT_EQ(MoverTool, 0);
    EXPECT_EQ(LastPoint, b + 2);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "You must select at least one POINT.");
}

// ---- the camera preview -----------------------------------------------------------

TEST_F(MouseToolTest, PreviewEndsADragAndTheRightButtonLeavesIt)
{
    // The camera is placed off axis, at (50, 20, -100), so camera space differs from the plain
    // view.
    PlaceCamera(50.0, 20.0);
    const int32_t p = AddPoint(10.0, 10.0, 0.0);
    move(PointTable[p]->screenX, PointTable[p]->screenY);
    // A left click on an unselected point, with no tool armed, starts the point drag.
    leftClick(PointTable[p]->screenX, PointTable[p]->screenY);
    ASSERT_EQ(DragPointTool, 1);
    move(PointTable[p]->screenX + 30, PointTable[p]->screenY);

    // Entering the preview puts the view in camera space and ends the running drag, releasing
    // AddBusy.
    command(CMD_VIEW_PREVIEW);
    ASSERT_EQ(CameraSpace, 1);
    EXPECT_EQ(PreviewMode, 1);
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_EQ(AddBusy, 0);

    // The right button leaves the preview and camera space. The point is back at its start, within
    // rounding, because the drag ended there.
    rightClick(0, 0);
    EXPECT_EQ(PreviewMode, 0);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_NEAR(PointTable[p]->x, 10.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->y, 10.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->z, 0.0, 1e-9);
}

// A drag begun in the preview holds camera-space positions: the right button
// puts the point back before the view leaves camera space.
TEST_F(MouseToolTest, RightButtonEndsAPreviewDragWhereItBegan)
{
    PlaceCamera(50.0, 20.0);
    const int32_t p = AddPoint(10.0, 10.0, 0.0);
    command(CMD_VIEW_PREVIEW);
    ASSERT_EQ(CameraSpace, 1);
    move(PointTable[p]->screenX, PointTable[p]->screenY);
    leftClick(PointTable[p]->screenX, PointTable[p]->screenY);
    ASSERT_EQ(DragPointTool, 1);
    // The drag is now held in camera-space positions, 30 pixels right and 10 pixels up.
    move(PointTable[p]->screenX + 30, PointTable[p]->screenY - 10);

    // A single right click ends the drag, puts the point back, and also takes the view out of
    // camera space.
    rightClick(0, 0);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_NEAR(PointTable[p]->x, 10.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->y, 10.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->z, 0.0, 1e-9);
}

// ---- the point drag ----------------------------------------------------------------

class DragTest : public MouseToolTest {
protected:
    // point is dragged; other is the remaining vertex of the face built on point.
    int32_t point = -1, other = -1;
    // The dragged point's starting pixel.
    int sx = 0, sy = 0;

    void startDrag()
    {
        other = AddPoint(-100.0, -100.0, 0.0);
        point = AddPoint(20.0, 30.0, 5.0);
        // The face makes the drag mark an object as well as a point, so its mark can be checked.
        AddFace(OBJ_POLYGON, other, point, other);
        sx = PointTable[point]->screenX;
        sy = PointTable[point]->screenY;
        move(sx, sy);
        // With no tool armed, a left click on the point starts the drag, sets AddBusy and marks
        // the face on that point.
        leftClick(sx, sy);
        ASSERT_EQ(DragPointTool, 1);
        ASSERT_EQ(AddBusy, 1);
        EXPECT_EQ(ObjectTable[0]->header.active, 1);
        move(sx + 15, sy - 8);
        // 15 pixels right moves the point exactly 15 units in x at the default scale, and the
        // depth stays at 5.
        EXPECT_EQ(PointTable[point]->x, 20.0 + 15.0);
        EXPECT_EQ(PointTable[point]->z, 5.0);
    }

    void expectRestored()
    {
        // A drag that ends without a drop leaves no trace: the point is back at (20, 30, 5), every
        // drag index is -1, and neither the point nor the face stays marked.
        ExpectAt(point, 20.0, 30.0, 5.0);
        EXPECT_EQ(DragPointTool, 0);
        EXPECT_EQ(AddBusy, 0);
        EXPECT_EQ(SavedPoint, -1);
        EXPECT_EQ(CurrentPoint, -1);
        EXPECT_EQ(PointTable[point]->active, 0);
        EXPECT_EQ(ObjectTable[0]->header.active, 0);
    }
};

TEST_F(DragTest, RightClickPutsThePointBack)
{
    startDrag();
    rightClick(sx + 15, sy - 8);
    expectRestored();
}

TEST_F(DragTest, EscapePutsThePointBack)
{
    startDrag();
    escape();
    expectRestored();
}

TEST_F(DragTest, LeftClickDropsThePointWhereItIs)
{
    // Reads y back after the drag, since the upward move changes it by 8 pixels' worth, scaled by
    // the aspect ratio.
    startDrag();
    const double y = PointTable[point]->y;
    leftClick(sx + 15, sy - 8);
    ExpectAt(point, 35.0, y, 5.0);
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(ObjectTable[0]->header.active, 0);
    // Escape after the drop must not pull the dropped point back.
    escape();
    ExpectAt(point, 35.0, y, 5.0);
}

TEST_F(DragTest, TheDraggedPointIsNotTheCurrentPoint)
{
    startDrag();
    // The drag keeps its own index: moving CurrentPoint to another point changes neither what
    // moves nor what the right button restores.
    CurrentPoint = other;  // as a command that picks another point would
    move(sx + 40, sy);
    // A further 40 pixels right of the start puts the point at 20 + 40 = 60.
    EXPECT_EQ(PointTable[point]->x, 60.0);
    ExpectAt(other, -100.0, -100.0, 0.0);
    rightClick(0, 0);
    ExpectAt(point, 20.0, 30.0, 5.0);
    ExpectAt(other, -100.0, -100.0, 0.0);
}

// Arming any command tool ends a running drag first, the point back where
// the drag began; the Mover's own start is not the drag's.
struct ArmOverDragCase {
    // The command under test and the flag it must leave set.
    const char* name;
    unsigned arm;
    uint8_t* flag;
};

class ArmOverDragTest : public DragTest, public ::testing::WithParamInterface<ArmOverDragCase> {};

TEST_P(ArmOverDragTest, TheDragEndsWhereItBegan)
{
    const ArmOverDragCase& c = GetParam();
    // A selected point of its own, so the Mover, Duplicate and Twist have something to act on.
    const int32_t selected = AddPoint(-50.0, -40.0, 0.0);
    PointTable[selected]->active = 1;
    // Answers Twist's axis prompt with 1; the other commands ignore the answer.
    dialogs.setAnswer(1);  // the Twist's axis
    startDrag();

    command(c.arm);
    // The command is not refused because of the drag: its own tool arms, the drag ends, and the
    // dragged point is back at its start and unmarked.
    EXPECT_EQ(*c.flag, 1);
    EXPECT_EQ(DragPointTool, 0);
    ExpectAt(point, 20.0, 30.0, 5.0);
    EXPECT_EQ(PointTable[point]->active, 0);

    // Right click and Escape end whatever tool was armed; the dragged point must still be where
    // the drag began.
    rightClick(0, 0);
    escape();
    ExpectAt(point, 20.0, 30.0, 5.0);
    EXPECT_EQ(CommandBusy, 0);
    EXPECT_EQ(AddBusy, 0);
    // gtest evaluates a streamed message only when the check fails, so the first box is read only
    // when one exists.
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
}

// Each command that arms a tool, paired with the flag it should set.
INSTANTIATE_TEST_SUITE_P(
    Tools, ArmOverDragTest,
    ::testing::Values(ArmOverDragCase{"mover", CMD_TOOLS_MOVER, &MoverTool},
                      ArmOverDragCase{"duplicate", CMD_OBJECTS_DUPLICATE, &MoverTool},
                      ArmOverDragCase{"twist", CMD_TOOLS_TWIST, &TwistTool},
                      ArmOverDragCase{"activator", CMD_TOOLS_ACTIVATOR, &ActivateTool},
                      ArmOverDragCase{"deactivator", CMD_TOOLS_DEACTIVATOR, &DeactivateTool},
                      ArmOverDragCase{"positionCursor", CMD_TOOLS_POSITION_CURSOR, &SetCursorTool},
                      ArmOverDragCase{"cameraPosition", CMD_ENVIRONMENT_CAMERA_POSITION, &SetViewerTool},
                      ArmOverDragCase{"cameraTarget", CMD_ENVIRONMENT_CAMERA_TARGET, &SetTargetTool},
                      ArmOverDragCase{"zoomWindow", CMD_VIEW_ZOOM_WINDOW, &ZoomTool}),
    [](const ::testing::TestParamInfo<ArmOverDragCase>& info) { return std::string(info.param.name); });

// Set Global in the camera view builds the view again from the camera it
// sets: a drag ends first, the point back where it began, and the Mover
// ends keeping its move, before their positions lose their meaning.
class SetGlobalOverToolTest : public MouseToolTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SetGlobalOverToolTest, TheToolEndsBeforeTheCameraMoves)
{
    // True runs the Mover on the point; false runs a point drag on it.
    const bool mover = GetParam();
    PlaceCamera();
    const int32_t p = AddPoint(10.0, 10.0, 0.0);
    // Set Global is tried in camera space, where tool positions are held in camera terms.
    EnterCameraView();
    ASSERT_EQ(CameraSpace, 1);
    const int sx = PointTable[p]->screenX, sy = PointTable[p]->screenY;
    if (mover) {
        PointTable[p]->active = 1;
        command(CMD_TOOLS_MOVER);
        ASSERT_EQ(MoverTool, 1);
    } else {
        move(sx, sy);
        leftClick(sx, sy);
        ASSERT_EQ(DragPointTool, 1);
    }
    // Carries the point 30 pixels right and 20 pixels up, so an end that kept the move would show.
    move(sx + 30, sy - 20);

    // Lets the real Set Global dialog open, so the driver can fill it in.
    dialogs.passThrough(true);
    {
        // The driver types 50 into the target's x field and presses OK.
        qntest::DialogDriver driver([](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_GLOBAL_AT_X, "50");
            qntest::PressButton(dialog, IDC_GLOBAL_OK);
            return true;
        });
        command(CMD_ENVIRONMENT_SET_GLOBAL);
        // done() shows the driver really saw the dialog. The scope ends the driver before
        // pass-through is switched off.
        EXPECT_TRUE(driver.done());
    }
    dialogs.passThrough(false);
    // The new target is taken, the view stays in camera space, and both tools are ended, with
    // their busy flags released.
    ASSERT_EQ(GlobalSettings->atX, 50.0);
    ASSERT_EQ(CameraSpace, 1);
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_EQ(MoverTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(CommandBusy, 0);

    // Neither Escape nor the right button may undo what the Set Global end did.
    escape();
    rightClick(0, 0);
    LeaveCameraView();
    if (mover) {
        // The Mover's end keeps its move, so x is more than a unit past 10. The drag's end put its
        // point back.
        EXPECT_GT(PointTable[p]->x, 10.0 + 1.0) << "the move is kept";
    } else {
        EXPECT_NEAR(PointTable[p]->x, 10.0, 1e-9);
        EXPECT_NEAR(PointTable[p]->y, 10.0, 1e-9);
        EXPECT_NEAR(PointTable[p]->z, 0.0, 1e-9);
    }
}

// Names the two runs "drag" and "mover".
INSTANTIATE_TEST_SUITE_P(Tools, SetGlobalOverToolTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "mover" : "drag"; });

// ---- Twist --------------------------------------------------------------------------

TEST_F(MouseToolTest, TwistTurnsOneDegreePerPixelAboutTheCursorAndBack)
{
    const int32_t a = AddPoint(10.0, 2.0, 0.0);
    const int32_t b = AddPoint(-3.0, 4.0, 6.0);
    PointTable[a]->active = PointTable[b]->active = 1;
    // The cursor is the pivot. Point a lies 9 units from it along x, in the same depth plane.
    CursorPoint->x = 1.0;
    CursorPoint->z = 0.0;
    // Axis 1 is the y axis here, as the check on a's unchanged y shows. The tool is armed by
    // setting its flags directly, with the last mouse position at (200, 200).
    RotationAxis = 1;
    TwistTool = 1;
    CommandBusy = 1;
    LastMouseX = 200;
    LastMouseY = 200;

    // 10 pixels right of the start turns the selection by 10 degrees.
    move(210, 200);
    // 9 units along x from the cursor, turned by 10 degrees about y, which
    // takes x towards z.
    const double r = 10.0 * acos(-1.0) / 180.0;
    EXPECT_NEAR(PointTable[a]->x, 1.0 + 9.0 * cos(r), 1e-6);
    EXPECT_NEAR(PointTable[a]->z, 9.0 * sin(r), 1e-6);
    EXPECT_EQ(PointTable[a]->y, 2.0);

    // Returning to the starting column brings both points back to their places within 1e-9.
    move(200, 200);
    EXPECT_NEAR(PointTable[a]->x, 10.0, 1e-9);
    EXPECT_NEAR(PointTable[a]->z, 0.0, 1e-9);
    EXPECT_NEAR(PointTable[b]->x, -3.0, 1e-9);
    EXPECT_NEAR(PointTable[b]->z, 6.0, 1e-9);

    // The right button ends Twist and releases CommandBusy.
    rightClick(0, 0);
    EXPECT_EQ(TwistTool, 0);
    EXPECT_EQ(CommandBusy, 0);
}

TEST_F(MouseToolTest, LeftClickUnderTwistStartsNoDrag)
{
    const int32_t p = AddPoint(10.0, 10.0, 0.0);
    TwistTool = 1;
    CommandBusy = 1;
    // Arms Twist directly on axis 2, with the last mouse column set at the point so the move below
    // turns nothing.
    RotationAxis = 2;
    LastMouseX = PointTable[p]->screenX;
    move(PointTable[p]->screenX, PointTable[p]->screenY);
    // A left click on a point under Twist neither starts a drag nor marks the point, and Twist
    // stays armed.
    leftClick(PointTable[p]->screenX, PointTable[p]->screenY);
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(PointTable[p]->active, 0);
    EXPECT_EQ(TwistTool, 1);
}

// ---- records made while a transform runs ---------------------------------------------

enum class Transform { Mover, DuplicatesMover, Twist };
// The Mover, Duplicate's Mover and Twist, armed on one selected point (on a
// face, unless told otherwise) and carried 20 pixels to the right.
class RunningTransformTest : public MouseToolTest {
protected:
    void SetUp() override
    {
        MouseToolTest::SetUp();
        // The Lissajous settings are reset on both sides of each test, so values that one test
        // types into the dialog do not reach another.
        LissaParameters = LISSA_DEFAULTS;
    }
    void TearDown() override
    {
        LissaParameters = LISSA_DEFAULTS;
        MouseToolTest::TearDown();
    }

    void start(Transform transform, bool onAFace = true)
    {
        // The selected point starts at (10, 10, 0), so the assertion at the end of this function
        // can see that it moved.
        selected = AddPoint(10.0, 10.0, 0.0);
        if (onAFace) {
            const int32_t other = AddPoint(-50.0, -50.0, 0.0);
            AddFace(OBJ_POLYGON, selected, other, other);
        }
        PointTable[selected]->active = 1;
        // carried is the point expected to follow the mouse: the selection itself, or Duplicate's
        // copy of it.
        carried = selected;
        // Motion is measured from the cursor's pixel, except for Twist, which measures from the
        // last mouse position it is given.
        x0 = CursorPoint->screenX;
        y0 = CursorPoint->screenY;
        switch (transform) {
        case Transform::Mover:
            command(CMD_TOOLS_MOVER);
            break;
        case Transform::DuplicatesMover:
            command(CMD_OBJECTS_DUPLICATE);
            // Duplicate's copy is the newest point.
            carried = LastPoint;
            break;
        case Transform::Twist:
            // As its command leaves it, without the pointer it moves.
            RotationAxis = 1;
            TwistTool = 1;
            CommandBusy = 1;
            // The casts fit the window centre into the int16_t mouse globals; x0 and y0 become
            // that centre too.
            x0 = LastMouseX = static_cast<int16_t>(CenterX);
            y0 = LastMouseY = static_cast<int16_t>(CenterY);
            // Puts " - Twist" in the title, as arming through the command would, for expectRunning
            // to find.
            RefreshToolTitle(window());
            break;
        }
        // Every transform arms with CommandBusy held.
        ASSERT_EQ(CommandBusy, 1);
        move(x0 + 20, y0);
        // Snapshot of the carried point after a 20 pixel move; later checks compare against it.
        moved = *PointTable[carried];
        ASSERT_NE(moved.x, 10.0) << "the transform runs";
    }

    // The transform is still running: the title names it and the next move
    // carries the selection on.
    void expectRunning(Transform transform)
    {
        EXPECT_EQ(transform == Transform::Twist ? TwistTool : MoverTool, 1);
        EXPECT_EQ(CommandBusy, 1);
        EXPECT_NE(title().find(transform == Transform::Twist ? " - Twist" : " - Mover"), std::string::npos) << title();
        // A further move must still change the carried point, showing the transform kept running.
        move(x0 + 60, y0 + 10);
        EXPECT_NE(PointTable[carried]->x, moved.x) << "the rest of the move is not lost";
    }

    int32_t selected = -1, carried = -1;
    int x0 = 0, y0 = 0;
    // The carried point as it stood after start's move.
    PointRec moved = {};
};

// Which command makes new active points while a transform runs.
enum class Maker { Open, Lissajous, Parallelogram };

struct MadeUnderCase {
    const char* name;
    Transform transform;
    Maker maker;
};

class MadeUnderTransformTest : public RunningTransformTest, public ::testing::WithParamInterface<MadeUnderCase> {
protected:
    // A scratch directory for the RAW file and a stub that answers the open dialog with its path.
    qntest::ScratchDir dir;
    qntest::FileDialogStub files;
};

// The Mover and Twist carry every active point with the mouse, and a RAW
// load, Lissajous and a parallelogram's corners make active points: those
// stay where they are made, and the selection keeps what the transform had
// done to it when the command came.
TEST_P(MadeUnderTransformTest, TheNewPointsStayWhereTheyAreMade)
{
    const MadeUnderCase& c = GetParam();
    // Runs without a face, so the only records made are the maker's own.
    ASSERT_NO_FATAL_FAILURE(start(c.transform, false));

    // Index of the first point the maker will make.
    const int32_t first = LastPoint + 1;
    std::vector<std::array<double, 3>> made;
    switch (c.maker) {
    case Maker::Open:
        // One RAW line of three vertices makes three points at these positions.
        dir.write("tri.raw", "40 0 0 50 0 0 40 10 0\n");
        files.choose(dir.path() + "\\tri.raw");
        command(CMD_OPEN_RAW);
        made = {{40.0, 0.0, 0.0}, {50.0, 0.0, 0.0}, {40.0, 10.0, 0.0}};
        break;
    case Maker::Lissajous: {
        // The real dialog is driven, asking for a single curve point; with the default settings it
        // lands at (0, 0, 100).
        dialogs.passThrough(true);
        qntest::DialogDriver one([](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_LISSA_COUNT, "1");
            qntest::PressButton(dialog, IDOK);
            return true;
        });
        command(CMD_OBJECTS_LISSAJOUS);
        dialogs.passThrough(false);
        made = {{0.0, 0.0, 100.0}};
        break;
    }
    case Maker::Parallelogram:
        // Arming Parallelogram and clicking once makes its first corner, which is active.
        command(CMD_OBJECTS_PARALLELOGRAM);
        move(CenterX - 50, CenterY - 40);
        leftClick(CenterX - 50, CenterY - 40);
        ASSERT_EQ(PointTable[first]->active, 1) << "the first corner";
        made = {{PointTable[first]->x, PointTable[first]->y, PointTable[first]->z}};
        break;
    }
    // The maker made at least the expected number of points, and no transform is left running.
    ASSERT_GE(LastPoint, first + static_cast<int32_t>(made.size()) - 1);
    EXPECT_EQ(MoverTool, 0);
    EXPECT_EQ(TwistTool, 0);
    EXPECT_EQ(CommandBusy, 0);

    // Two more mouse moves would carry any point still under a transform.
    move(x0 + 70, y0 + 30);
    move(x0 - 40, y0 - 20);
    // Each made point is still where it was made.
    for (size_t k = 0; k < made.size(); ++k)
        ExpectAt(first + static_cast<int32_t>(k), made[k][0], made[k][1], made[k][2]);
    // The carried point keeps what the transform had done before the maker ran, no more and no
    // less.
    ExpectAt(carried, moved.x, moved.y, moved.z);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
}

// Every maker paired with every transform.
INSTANTIATE_TEST_SUITE_P(
    Pairs, MadeUnderTransformTest,
    ::testing::Values(MadeUnderCase{"openUnderTheMover", Transform::Mover, Maker::Open},
                      MadeUnderCase{"lissajousUnderTheMover", Transform::Mover, Maker::Lissajous},
                      MadeUnderCase{"parallelogramUnderTheMover", Transform::Mover, Maker::Parallelogram},
                      MadeUnderCase{"openUnderDuplicatesMover", Transform::DuplicatesMover, Maker::Open},
                      MadeUnderCase{"lissajousUnderDuplicatesMover", Transform::DuplicatesMover, Maker::Lissajous},
                      MadeUnderCase{"parallelogramUnderDuplicatesMover", Transform::DuplicatesMover,
                                    Maker::Parallelogram},
                      MadeUnderCase{"openUnderTwist", Transform::Twist, Maker::Open},
                      MadeUnderCase{"lissajousUnderTwist", Transform::Twist, Maker::Lissajous},
                      MadeUnderCase{"parallelogramUnderTwist", Transform::Twist, Maker::Parallelogram}),
    [](const ::testing::TestParamInfo<MadeUnderCase>& info) { return std::string(info.param.name); });

// The native library's Init and Save, doing nothing, in place of the real
// ones while a test saves.
class NativeLibraryStub {
public:
    // Keeps the native library's whole entry in kept_, for the destructor to put back.
    NativeLibraryStub() : kept_(PluginTable[LIB_QNQN3D])
    {
        // Init and Save do nothing, so saving under test writes no file.
        PluginTable[LIB_QNQN3D].init = [](PluginBlock) {};
        PluginTable[LIB_QNQN3D].save = [](HWND, const char*) {};
        // A load adds one point and one sphere on it.
        PluginTable[LIB_QNQN3D].load = [](HWND, const char*) {
            // A load adds one point and one sphere centred on it. The unfinished-shape test counts
            // on exactly one of each.
            const int32_t point = NewPoint(MainWindow);
            const int32_t sphere = NewObject(OBJ_SPHERE);
            ObjectTable[sphere]->sphere.kind = OBJ_SPHERE;
            ObjectTable[sphere]->sphere.center = point;
        };
    }
    // Restores the real entry, whatever the test did to the table in between.
    ~NativeLibraryStub() { PluginTable[LIB_QNQN3D] = kept_; }

private:
    PluginEntries kept_;
};

// ---- a transform and an unfinished shape ------------------------------------------------

const char* const ADD_BUSY_TEXT = "You Must first Complete Add command before another can be selected";

// One pair of a half-finished shape and a transform command, and whether the transform must be
// refused.
struct TransformInShapeCase {
    const char* name;
    unsigned shape;      // the Add tool armed first, with one click taken
    unsigned transform;  // then this command
    bool refused;
};

class TransformInShapeTest : public MouseToolTest, public ::testing::WithParamInterface<TransformInShapeCase> {
protected:
    // The point the shape's k-th click made or took.
    int32_t clickedPoint(unsigned shape, int k) const
    {
        if (shape == CMD_OBJECTS_PARALLELOGRAM) {
            const ParallelogramRec& g = ObjectTable[0]->parallelogram;
            return k == 0 ? g.pointA : k == 1 ? g.pointB : g.pointC;
        }
        if (shape == CMD_OBJECTS_SPHERE)
            return NewPointIndex;
        return PointList && k < PointListCount ? PointList[k] : -1;
    }
};

// Parallelogram, Polygon, Spin and Extrude take every click before the
// Mover, and a parallelogram's corners are active: a transform armed between
// their clicks is refused with the Add tools' words, and the points the
// clicks make stay where they were clicked. The busy flags stay independent
// for the other Add tools.
TEST_P(TransformInShapeTest, TheClicksLandWhereClicked)
{
    const TransformInShapeCase& c = GetParam();
    // A selected point, so the transform would have something to carry if it armed.
    const int32_t selected = AddPoint(10.0, 10.0, 0.0);
    PointTable[selected]->active = 1;
    // Sets the rotation axis ahead, as the running-transform tests do for Twist.
    RotationAxis = 1;
    command(c.shape);
    ASSERT_EQ(AddBusy, 1);
    // Clicks 50 pixels apart, so their scene positions can be checked against one another.
    const int clicks[3][2] = {{500, 300}, {550, 300}, {500, 350}};
    std::vector<int32_t> clicked;
    std::vector<PointRec> where;
    // Records each click's point and a copy of its record; the copies are compared at the end.
    auto click = [&](int k) {
        move(clicks[k][0], clicks[k][1]);
        leftClick(clicks[k][0], clicks[k][1]);
        clicked.push_back(clickedPoint(c.shape, k));
        ASSERT_GE(clicked.back(), 0);
        where.push_back(*PointTable[clicked.back()]);
    };
    click(0);
    // Counts after one click; a refused transform must leave them as they are.
    const int32_t points = LastPoint, objects = LastObject;
    boxes.clear();
    dialogs.clear();

    // A sphere's click takes nothing, so the Mover arms over it without a word.
    command(c.transform);
    if (!c.refused) {
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_EQ(MoverTool, 1);
        EXPECT_EQ(CommandBusy, 1);
        return;
    }
    // The refusal is exactly one box, captioned "Info", with no dialog shown and no tool armed.
    ASSERT_EQ(boxes.boxes().size(), 1u) << qntest::BoxTexts(boxes);
    EXPECT_EQ(boxes.boxes()[0].text, ADD_BUSY_TEXT);
    EXPECT_EQ(boxes.boxes()[0].caption, "Info");
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(MoverTool + TwistTool + CommandBusy, 0);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    // The shape itself carries on after the refusal.
    EXPECT_EQ(AddBusy, 1) << "the shape goes on";

    // Mouse moves between the clicks; a transform that had armed would carry the active corners
    // with them.
    move(200, 100);
    move(420, 260);
    // Both later clicks land, and every clicked point stays exactly where its click put it.
    click(1);
    click(2);
    for (size_t k = 0; k < clicked.size(); ++k)
        ExpectAt(clicked[k], where[k].x, where[k].y, where[k].z);
    // 50 pixels between the first two clicks is 50 units in x at this scale, and the third click
    // shares the first one's x.
    EXPECT_EQ(PointTable[clicked[1]]->x - PointTable[clicked[0]]->x, 50.0);
    EXPECT_EQ(PointTable[clicked[2]]->x, PointTable[clicked[0]]->x);
    EXPECT_EQ(PointTable[clicked[0]]->z, 0.0);
    ExpectAt(selected, 10.0, 10.0, 0.0);
}

// The refused pairs cover every refusing shape; the Sphere pair shows that the Mover arms over a
// sphere.
INSTANTIATE_TEST_SUITE_P(
    Pairs, TransformInShapeTest,
    ::testing::Values(
        TransformInShapeCase{"moverInParallelogram", CMD_OBJECTS_PARALLELOGRAM, CMD_TOOLS_MOVER, true},
        TransformInShapeCase{"duplicateInParallelogram", CMD_OBJECTS_PARALLELOGRAM, CMD_OBJECTS_DUPLICATE, true},
        TransformInShapeCase{"twistInParallelogram", CMD_OBJECTS_PARALLELOGRAM, CMD_TOOLS_TWIST, true},
        TransformInShapeCase{"moverInPolygon", CMD_OBJECTS_POLYGON, CMD_TOOLS_MOVER, true},
        TransformInShapeCase{"duplicateInSpin", CMD_OBJECTS_SPIN, CMD_OBJECTS_DUPLICATE, true},
        TransformInShapeCase{"twistInExtrude", CMD_OBJECTS_EXTRUDE, CMD_TOOLS_TWIST, true},
        TransformInShapeCase{"moverInSphere", CMD_OBJECTS_SPHERE, CMD_TOOLS_MOVER, false}),
    [](const ::testing::TestParamInfo<TransformInShapeCase>& info) { return std::string(info.param.name); });

// ---- commands while a transform runs ------------------------------------------------------

struct KeptTransformCase {
    const char* name;
    Transform transform;
    // What is run while the transform is active.
    enum { LissajousCancel, LissajousOfNoNumber, Save } command;
};

class KeptTransformTest : public RunningTransformTest, public ::testing::WithParamInterface<KeptTransformCase> {
protected:
    // The stub makes Save a no-op, and the file stub answers the save dialog.
    NativeLibraryStub library;
    qntest::FileDialogStub files;
};

// A command that makes no record leaves a running transform running.
TEST_P(KeptTransformTest, TheTransformRunsOn)
{
    const KeptTransformCase& c = GetParam();
    start(c.transform);
    // Counts before the command; none of the three may add a record.
    const int32_t points = LastPoint, objects = LastObject;
    boxes.clear();
    switch (c.command) {
    case KeptTransformCase::LissajousCancel:
        dialogs.clear();
        // A cancelled Lissajous dialog is shown and closed without a box.
        dialogs.setAnswer(IDCANCEL);
        command(CMD_OBJECTS_LISSAJOUS);
        ASSERT_EQ(dialogs.shown(), std::vector<std::string>{"IDD_LISSA"});
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        break;
    case KeptTransformCase::LissajousOfNoNumber: {
        // Method 4 squares B times a cosine: with B = 1e200 no y is finite.
        dialogs.passThrough(true);
        // Two curve points, with method 4, B = 1e200 and a y exponent of 2.
        qntest::DialogDriver huge([](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_LISSA_COUNT, "2");
            SetDlgItemTextA(dialog, IDC_LISSA_METHOD, "4");
            SetDlgItemTextA(dialog, IDC_LISSA_B, "1e200");
            SetDlgItemTextA(dialog, IDC_LISSA_EXP_Y, "2");
            qntest::PressButton(dialog, IDOK);
            return true;
        });
        command(CMD_OBJECTS_LISSAJOUS);
        dialogs.passThrough(false);
        ASSERT_EQ(boxes.boxes().size(), 1u) << qntest::BoxTexts(boxes);
        // The maker reports that it made nothing and keeps the transform running.
        EXPECT_EQ(boxes.boxes()[0].text, "No point of the curve is a number: nothing was made!");
        break;
    }
    case KeptTransformCase::Save:
        // The save goes through the stub and shows no box.
        files.choose("C:\\a.qnd");
        command(CMD_SAVE_QUARNEL);
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        break;
    }
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    // The transform is still armed, busy and titled, and it keeps carrying the selection.
    expectRunning(c.transform);
}

// Cancel and Save under each transform; the overflowing curve is tried under the Mover.
INSTANTIATE_TEST_SUITE_P(
    Pairs, KeptTransformTest,
    ::testing::Values(
        KeptTransformCase{"lissajousCancelUnderTheMover", Transform::Mover, KeptTransformCase::LissajousCancel},
        KeptTransformCase{"lissajousCancelUnderDuplicatesMover", Transform::DuplicatesMover,
                          KeptTransformCase::LissajousCancel},
        KeptTransformCase{"lissajousCancelUnderTwist", Transform::Twist, KeptTransformCase::LissajousCancel},
        KeptTransformCase{"lissajousOfNoNumberUnderTheMover", Transform::Mover, KeptTransformCase::LissajousOfNoNumber},
        KeptTransformCase{"saveUnderTheMover", Transform::Mover, KeptTransformCase::Save},
        KeptTransformCase{"saveUnderDuplicatesMover", Transform::DuplicatesMover, KeptTransformCase::Save},
        KeptTransformCase{"saveUnderTwist", Transform::Twist, KeptTransformCase::Save}),
    [](const ::testing::TestParamInfo<KeptTransformCase>& info) { return std::string(info.param.name); });

// Memory runs out after Lissajous's first sphere: the transform ended before
// that sphere's point was made, so it stays where it was made.
TEST_F(RunningTransformTest, LissajousShortOfMemoryKeepsWhatItMadeWhereItMadeIt)
{
    start(Transform::Mover);
    // first is the index the Lissajous point will take.
    const int32_t first = LastPoint + 1, objects = LastObject;
    boxes.clear();
    dialogs.passThrough(true);
    // The allocation failure is set up from inside the dialog, so it applies only to the work done
    // after OK.
    qntest::DialogDriver three([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_LISSA_COUNT, "3");
        // The samples, then the first point and its sphere; no more.
        InjectAllocFailure(3, 1);
        qntest::PressButton(dialog, IDOK);
        return true;
    });
    command(CMD_OBJECTS_LISSAJOUS);
    ClearAllocFailure();
    dialogs.passThrough(false);
    // The first sphere and its point survive the failure.
    ASSERT_EQ(LastPoint, first) << "one point made";
    ASSERT_EQ(LastObject, objects + 1) << "one sphere made";
    EXPECT_EQ(ObjectTable[LastObject]->sphere.center, first);
    // The failure is reported in one box.
    EXPECT_EQ(boxes.boxes().size(), 1u) << qntest::BoxTexts(boxes);
    // The transform was ended by the maker before the failure.
    EXPECT_EQ(MoverTool, 0);
    EXPECT_EQ(CommandBusy, 0);
    const PointRec made = *PointTable[first];
    EXPECT_EQ(made.active, 1);
    // The made point is active, yet it must not follow these moves.
    move(x0 + 70, y0 + 30);
    move(x0 - 40, y0 - 20);
    ExpectAt(first, made.x, made.y, made.z);
    ExpectAt(carried, moved.x, moved.y, moved.z);
}

// The Mover marks the faces on the selected points for drawing what moves.
// However it ends, no face stays marked: none is drawn as selected, and a
// delete of the activated faces takes none.
enum class MoverEnd { LeftClick, TypedClick, RightClick, Lissajous, Open, Parallelogram };

struct MoverEndCase {
    const char* name;
    Transform transform;
    MoverEnd end;
};

class MoverEndMarksTest : public RunningTransformTest, public ::testing::WithParamInterface<MoverEndCase> {
protected:
    qntest::ScratchDir dir;
    qntest::FileDialogStub files;
};

TEST_P(MoverEndMarksTest, NoFaceStaysMarked)
{
    const MoverEndCase& c = GetParam();
    // Starts with the selected point on a face, so the Mover has a face to mark.
    start(c.transform);
    ASSERT_EQ(ObjectTable[0]->header.active, 1) << "the move marks the face on the selected point";
    switch (c.end) {
    case MoverEnd::LeftClick:
        // A left click at the spot the mouse already reached ends the Mover there.
        leftClick(x0 + 20, y0);
        break;
    case MoverEnd::TypedClick:
        // A typed click 5 units along x.
        typedClick(5.0, 0.0, 0.0);
        break;
    case MoverEnd::RightClick:
        rightClick(x0 + 20, y0);
        break;
    case MoverEnd::Lissajous: {
        dialogs.passThrough(true);
        qntest::DialogDriver one([](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_LISSA_COUNT, "1");
            qntest::PressButton(dialog, IDOK);
            return true;
        });
        command(CMD_OBJECTS_LISSAJOUS);
        dialogs.passThrough(false);
        break;
    }
    case MoverEnd::Open:
        dir.write("tri.raw", "40 0 0 50 0 0 40 10 0\n");
        files.choose(dir.path() + "\\tri.raw");
        command(CMD_OPEN_RAW);
        break;
    case MoverEnd::Parallelogram:
        // Arming Parallelogram ends the Mover. The parallelogram's record may already exist with
        // no corner, as the count below allows for.
        command(CMD_OBJECTS_PARALLELOGRAM);
        break;
    }
    ASSERT_EQ(MoverTool, 0);
    // After any end, no object is marked.
    for (int32_t i = 0; i <= LastObject; ++i)
        EXPECT_EQ(ObjectTable[i]->header.active, 0) << "object " << i;
    // The delete first cancels a parallelogram that has no corner yet.
    const int32_t objects = c.end == MoverEnd::Parallelogram ? LastObject - 1 : LastObject;
    boxes.clear();
    // Deleting the activated faces then removes none: the polygon on the selected point is still
    // object 0.
    command(CMD_DELETE_ACTIVATED_FACES);
    EXPECT_EQ(LastObject, objects);
    ASSERT_GE(LastObject, 0);
    EXPECT_EQ(ObjectTable[0]->header.kind, OBJ_POLYGON);
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, selected);
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, MoverEndMarksTest,
    ::testing::Values(MoverEndCase{"leftClick", Transform::Mover, MoverEnd::LeftClick},
                      MoverEndCase{"typedClick", Transform::Mover, MoverEnd::TypedClick},
                      MoverEndCase{"rightClick", Transform::Mover, MoverEnd::RightClick},
                      MoverEndCase{"lissajous", Transform::Mover, MoverEnd::Lissajous},
                      MoverEndCase{"open", Transform::Mover, MoverEnd::Open},
                      MoverEndCase{"parallelogram", Transform::Mover, MoverEnd::Parallelogram}),
    [](const ::testing::TestParamInfo<MoverEndCase>& info) { return std::string(info.param.name); });

// Arming an Add tool leaves a running Mover alone, but for Parallelogram,
// whose corners it would carry off.
struct AddUnderMoverCase {
    // The Add command armed over the Mover, and whether it should end the Mover.
    const char* name;
    unsigned arm;
    bool endsTheMover;
};

class AddUnderMoverTest : public RunningTransformTest, public ::testing::WithParamInterface<AddUnderMoverCase> {};

TEST_P(AddUnderMoverTest, OnlyParallelogramEndsIt)
{
    const AddUnderMoverCase& c = GetParam();
    // The selected point is on a face, and the Mover has carried it 20 pixels.
    start(Transform::Mover);
    boxes.clear();
    // Every Add tool arms over the Mover without a word.
    command(c.arm);
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    EXPECT_EQ(AddBusy, 1);
    if (c.endsTheMover) {
        // Parallelogram ends the Mover, clears its title suffix and leaves the carried point where
        // the Mover left it.
        EXPECT_EQ(MoverTool, 0);
        EXPECT_EQ(title().find(" - Mover"), std::string::npos) << title();
        ExpectAt(carried, moved.x, moved.y, moved.z);
        return;
    }
    EXPECT_EQ(MoverTool, 1);
    EXPECT_EQ(CommandBusy, 1);
    // For the other tools, the Mover still carries the point on the next move.
    move(x0 + 60, y0 + 10);
    EXPECT_NE(PointTable[carried]->x, moved.x) << "the move goes on";
}

// Every Add tool; only Parallelogram is expected to end the Mover.
INSTANTIATE_TEST_SUITE_P(
    Pairs, AddUnderMoverTest,
    ::testing::Values(AddUnderMoverCase{"point", CMD_OBJECTS_POINT, false},
                      AddUnderMoverCase{"sphere", CMD_OBJECTS_SPHERE, false},
                      AddUnderMoverCase{"polygon", CMD_OBJECTS_POLYGON, false},
                      AddUnderMoverCase{"annulus", CMD_OBJECTS_ANNULUS, false},
                      AddUnderMoverCase{"superQuadric", CMD_OBJECTS_SUPER_QUADRIC, false},
                      AddUnderMoverCase{"waveSource", CMD_OBJECTS_WAVE_SOURCE, false},
                      AddUnderMoverCase{"lightSource", CMD_OBJECTS_LIGHT_SOURCE, false},
                      AddUnderMoverCase{"spin", CMD_OBJECTS_SPIN, false},
                      AddUnderMoverCase{"extrude", CMD_OBJECTS_EXTRUDE, false},
                      AddUnderMoverCase{"parallelogram", CMD_OBJECTS_PARALLELOGRAM, true}),
    [](const ::testing::TestParamInfo<AddUnderMoverCase>& info) { return std::string(info.param.name); });

// ---- Pointmerge -----------------------------------------------------------------------

TEST_F(MouseToolTest, PointmergeMissKeepsTheToolAndTwoPicksMerge)
{
    const int32_t a = PointAtPixel(100, 100);
    const int32_t b = PointAtPixel(200, 100);
    const int32_t c = PointAtPixel(200, 200);
    // The face uses a and c, so the merge can be seen in its first vertex.
    AddFace(OBJ_POLYGON, a, c, c);
    command(CMD_TOOLS_POINTMERGE);
    ASSERT_EQ(PointMergeTool, 1);
    // Pointmerge holds AddBusy, like the Add tools.
    ASSERT_EQ(AddBusy, 1);

    // A click with no point within two pixels shows "Unable to locate a Point", captioned "System
    // Error" and with no owner window. The tool stays armed, with an allocated but empty list.
    leftClick(150, 150);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to locate a Point");
    EXPECT_EQ(boxes.boxes()[0].caption, "System Error");
    EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
    EXPECT_EQ(PointMergeTool, 1);
    EXPECT_EQ(PointListCount, 0);
    EXPECT_NE(PointList, nullptr);

    // One pixel off a: a is taken as the first pick.
    leftClick(101, 99);
    EXPECT_EQ(PointListCount, 1);
    // The second pick, near b, merges a into b: the face's first vertex becomes b. The tool then
    // ends and frees its list.
    leftClick(199, 101);
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, b);
    EXPECT_EQ(PointMergeTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(PointList, nullptr);
    EXPECT_EQ(PointListCount, 0);
    EXPECT_EQ(CurrentPoint, -1);
}

TEST_F(MouseToolTest, PointmergeRightClickCancelsWithoutMerging)
{
    const int32_t a = PointAtPixel(100, 100);
    PointAtPixel(200, 100);
    AddFace(OBJ_POLYGON, a, a, a);
    command(CMD_TOOLS_POINTMERGE);
    // A picked point is not marked active.
    leftClick(100, 100);
    EXPECT_EQ(PointTable[a]->active, 0);
    // The right button cancels before a second pick; nothing merges and the list is freed.
    rightClick(200, 100);
    EXPECT_EQ(PointMergeTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(PointList, nullptr);
    // With no tool armed, this click starts a drag on b, so the face must still use a.
    leftClick(200, 100);  // now the start of a drag, not a merge
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, a);
}

// ---- camera and cursor placement ------------------------------------------------------

TEST_F(MouseToolTest, CameraPositionByTypedClickMovesTheCameraAndTheSettings)
{
    command(CMD_ENVIRONMENT_CAMERA_POSITION);
    ASSERT_EQ(SetViewerTool, 1);
    // Arming adds " - Set Viewer Pos" to the title; the typed click below ends the tool and
    // removes it.
    EXPECT_NE(title().find(" - Set Viewer Pos"), std::string::npos);
    // The typed position goes straight into both the camera record and the from settings.
    typedClick(11.0, -22.0, 33.5);
    ExpectAt(PT_CAMERA, 11.0, -22.0, 33.5);
    EXPECT_EQ(GlobalSettings->fromX, 11.0);
    EXPECT_EQ(GlobalSettings->fromY, -22.0);
    EXPECT_EQ(GlobalSettings->fromZ, 33.5);
    EXPECT_EQ(SetViewerTool, 0);
    EXPECT_EQ(CommandBusy, 0);
    EXPECT_EQ(title().find(" - Set Viewer Pos"), std::string::npos);
}

TEST_F(MouseToolTest, CameraTargetByMouseKeepsItsDepth)
{
    PointRec& target = *PointTable[PT_TARGET];
    // The target keeps its depth; only x and y come from the mouse.
    const double depth = target.z;
    // The from settings must not change when the target moves.
    const double keptFrom[3] = {GlobalSettings->fromX, GlobalSettings->fromY, GlobalSettings->fromZ};
    command(CMD_ENVIRONMENT_CAMERA_TARGET);
    ASSERT_EQ(SetTargetTool, 1);
    move(CenterX + 40, CenterY);
    leftClick(CenterX + 40, CenterY);
    // 40 pixels right on the centre row gives x = 40 × ViewScale and y = 0, and at is updated to
    // match.
    EXPECT_EQ(target.x, 40.0 * ViewScale);
    EXPECT_EQ(target.y, 0.0);
    EXPECT_EQ(target.z, depth);
    EXPECT_EQ(GlobalSettings->atX, 40.0 * ViewScale);
    EXPECT_EQ(GlobalSettings->atZ, depth);
    EXPECT_EQ(GlobalSettings->fromX, keptFrom[0]);
    EXPECT_EQ(GlobalSettings->fromZ, keptFrom[2]);
    EXPECT_EQ(SetTargetTool, 0);
}

TEST_F(MouseToolTest, CameraPlacementEndsWhenCameraSpaceIsEntered)
{
    PlaceCamera();
    const PointRec camera = *PointTable[PT_CAMERA];
    const double from[3] = {GlobalSettings->fromX, GlobalSettings->fromY, GlobalSettings->fromZ};
    command(CMD_ENVIRONMENT_CAMERA_POSITION);
    ASSERT_EQ(SetViewerTool, 1);
    // Entering camera space ends the placement tool and releases CommandBusy.
    EnterCameraView();
    ASSERT_EQ(CameraSpace, 1);
    EXPECT_EQ(SetViewerTool, 0);
    EXPECT_EQ(CommandBusy, 0);
    // This click arrives with no tool armed, so the camera must not move.
    leftClick(CenterX + 50, CenterY + 50);
    LeaveCameraView();
    // Within rounding after the round trip through camera space, the camera and its settings are
    // as they were.
    EXPECT_NEAR(PointTable[PT_CAMERA]->x, camera.x, 1e-9);
    EXPECT_NEAR(PointTable[PT_CAMERA]->y, camera.y, 1e-9);
    EXPECT_NEAR(PointTable[PT_CAMERA]->z, camera.z, 1e-9);
    EXPECT_EQ(GlobalSettings->fromX, from[0]);
    EXPECT_EQ(GlobalSettings->fromY, from[1]);
    EXPECT_EQ(GlobalSettings->fromZ, from[2]);
}

TEST_F(MouseToolTest, PositionCursorPlacesTheCursorInItsOwnDepthPlane)
{
    // The cursor moves only within its own depth plane, here z = -4.
    CursorPoint->z = -4.0;
    command(CMD_TOOLS_POSITION_CURSOR);
    ASSERT_EQ(SetCursorTool, 1);
    // 30 pixels left of centre on the centre row puts the cursor at (-30 × ViewScale, 0, -4) and
    // ends the tool.
    leftClick(CenterX - 30, CenterY);
    ExpectAt(PT_CURSOR, -30.0 * ViewScale, 0.0, -4.0);
    EXPECT_EQ(SetCursorTool, 0);
    EXPECT_EQ(CommandBusy, 0);

    command(CMD_TOOLS_POSITION_CURSOR);
    // A right click cancels the tool without moving the cursor.
    rightClick(CenterX + 60, CenterY);
    EXPECT_EQ(SetCursorTool, 0);
    ExpectAt(PT_CURSOR, -30.0 * ViewScale, 0.0, -4.0);
}

// ---- commands end the armed tool --------------------------------------------------------

enum class Armed { Drag, Mover, PointMerge };
// The command that must end the armed tool: File New, the mode toggle, or File New issued while in
// camera space.
enum class Command { New, ModeToggle, NewFromCameraView };

struct EndCase {
    const char* name;
    Armed tool;
    Command command;
};

class EndArmedToolTest : public MouseToolTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(EndArmedToolTest, CommandEndsTheToolAndLeavesTheCameraAlone)
{
    const EndCase& c = GetParam();
    // Answers New's confirmation with 1.
    dialogs.setAnswer(1);  // "Are You Sure?"
    if (c.command == Command::NewFromCameraView) {
        // The camera-view cases enter camera space before any record exists.
        PlaceCamera();
        EnterCameraView();
        ASSERT_EQ(CameraSpace, 1);
    }
    const int32_t a = AddPoint(10.0, 10.0, 0.0);
    const int32_t b = AddPoint(-20.0, 5.0, 0.0);
    // A face on a and b, so a merge or a move would show in it.
    AddFace(OBJ_POLYGON, a, b, b);
    const PointRec pa = *PointTable[a];
    const int ax = pa.screenX, ay = pa.screenY;

    switch (c.tool) {
    case Armed::Drag:
        move(ax, ay);
        leftClick(ax, ay);
        ASSERT_EQ(DragPointTool, 1);
        // A 20 pixel drag, so ending it must put a back.
        move(ax + 20, ay + 20);
        break;
    case Armed::Mover:
        PointTable[a]->active = 1;
        command(CMD_TOOLS_MOVER);
        ASSERT_EQ(MoverTool, 1);
        move(CursorPoint->screenX + 20, CursorPoint->screenY);
        break;
    case Armed::PointMerge:
        command(CMD_TOOLS_POINTMERGE);
        // One Pointmerge pick, leaving the list half full.
        leftClick(ax, ay);
        ASSERT_EQ(PointListCount, 1);
        break;
    }
    if (c.command == Command::ModeToggle) {
        const PointRec camera = *PointTable[PT_CAMERA];
        // The mode toggle leaves the camera alone, puts a dragged point back and merges nothing.
        command(CMD_EDIT_MODE_TOGGLE);
        ExpectAt(PT_CAMERA, camera.x, camera.y, camera.z);
        if (c.tool == Armed::Drag)
            ExpectAt(a, pa.x, pa.y, pa.z);
        EXPECT_EQ(ObjectTable[0]->polygon.pointA, a);
    } else {
        // New empties the point table, leaves camera space and puts the camera record back at the
        // from settings.
        command(CMD_FILE_NEW);
        ASSERT_EQ(LastPoint, -1);
        EXPECT_EQ(CameraSpace, 0);
        ExpectAt(PT_CAMERA, GlobalSettings->fromX, GlobalSettings->fromY, GlobalSettings->fromZ);
    }
    // Whatever was armed, every tool flag, index, list and busy flag is cleared.
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_EQ(DragPoint, -1);
    EXPECT_EQ(MoverTool, 0);
    EXPECT_EQ(PointMergeTool, 0);
    EXPECT_EQ(PointList, nullptr);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(CommandBusy, 0);

    // The mouse goes on without touching any record.
    const PointRec camera = *PointTable[PT_CAMERA];
    move(ax + 5, ay + 5);
    leftClick(ax + 5, ay + 5);
    rightClick(ax + 5, ay + 5);
    escape();
    ExpectAt(PT_CAMERA, camera.x, camera.y, camera.z);
}

// Each armed tool paired with each ending command; the camera-view New is tried with the drag and
// the Mover.
INSTANTIATE_TEST_SUITE_P(
    Tools, EndArmedToolTest,
    ::testing::Values(EndCase{"dragThenNew", Armed::Drag, Command::New},
                      EndCase{"dragThenModeToggle", Armed::Drag, Command::ModeToggle},
                      EndCase{"dragInCameraViewThenNew", Armed::Drag, Command::NewFromCameraView},
                      EndCase{"moverThenNew", Armed::Mover, Command::New},
                      EndCase{"moverThenModeToggle", Armed::Mover, Command::ModeToggle},
                      EndCase{"moverInCameraViewThenNew", Armed::Mover, Command::NewFromCameraView},
                      EndCase{"pointMergeThenNew", Armed::PointMerge, Command::New},
                      EndCase{"pointMergeThenModeToggle", Armed::PointMerge, Command::ModeToggle}),
    [](const ::testing::TestParamInfo<EndCase>& info) { return std::string(info.param.name); });

// ---- commands that meet an Add tool --------------------------------------------------------

enum class Ender { Tab, F5, Rotator, Scaler, QuickSave, MenuSave };

struct OutlineEndCase {
    const char* name;
    Ender ender;
    bool inCameraView;
    // Whether the tool stays armed through the command. If not, the command builds the outline at
    // once.
    bool keepsTheTool;  // else the command builds the outline at once
};

class OutlineEndTest : public MouseToolTest, public ::testing::WithParamInterface<OutlineEndCase> {
protected:
    void end(Ender ender)
    {
        switch (ender) {
        case Ender::Tab:
            // Tab, sent as a character.
            SendMessageA(window(), WM_CHAR, '\t', 0);
            break;
        case Ender::F5:
            // F5 arrives as a key-down, not a character; its case is named as the mode toggle.
            SendMessageA(window(), WM_KEYDOWN, VK_F5, 0);
            break;
        case Ender::Rotator:
            command(CMD_TOOLS_ROTATOR);
            break;
        case Ender::Scaler:
            command(CMD_TOOLS_SCALER);
            break;
        case Ender::QuickSave:
            // Character 19 is Ctrl+S, the quick save.
            SendMessageA(window(), WM_CHAR, 19, 0);
            break;
        case Ender::MenuSave:
            // The menu save goes through the file stub and the no-op native Save.
            files.choose("C:\\a.qnd");
            command(CMD_SAVE_QUARNEL);
            break;
        }
    }
    NativeLibraryStub library;
    qntest::FileDialogStub files;
};

// A command that ends a Polygon outline builds it as the right button does;
// a save, which changes no record, leaves the tool armed.
TEST_P(OutlineEndTest, TheOutlineBecomesItsFaces)
{
    const OutlineEndCase& c = GetParam();
    // Answers any confirmation the ending command asks for.
    dialogs.setAnswer(1);
    PlaceCamera();
    if (c.inCameraView) {
        EnterCameraView();
        ASSERT_EQ(CameraSpace, 1);
    }
    command(CMD_OBJECTS_POLYGON);
    ASSERT_EQ(AddPolygonTool, 1);
    // Three clicks around the centre make three points and, as yet, no face.
    const int clicks[3][2] = {{CenterX - 60, CenterY - 40}, {CenterX + 50, CenterY - 30}, {CenterX, CenterY + 60}};
    for (const auto& xy : clicks) {
        move(xy[0], xy[1]);
        leftClick(xy[0], xy[1]);
    }
    ASSERT_EQ(LastPoint, 2);
    ASSERT_EQ(LastObject, -1);

    end(c.ender);
    // A save keeps the tool armed with no face yet; any other ending command has already built
    // face 0.
    EXPECT_EQ(AddPolygonTool, c.keepsTheTool ? 1 : 0);
    EXPECT_EQ(LastObject, c.keepsTheTool ? -1 : 0);
    // The right button builds the outline if the tool is still armed; otherwise it does nothing.
    rightClick(0, 0);

    EXPECT_EQ(AddPolygonTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(PointList, nullptr);
    EXPECT_EQ(LastPoint, 2);
    ASSERT_EQ(LastObject, 0);
    // Either way the result is one polygon face over points 0, 1 and 2, with no message.
    EXPECT_EQ(ObjectTable[0]->header.kind, OBJ_POLYGON);
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 0);
    EXPECT_EQ(ObjectTable[0]->polygon.pointB, 1);
    EXPECT_EQ(ObjectTable[0]->polygon.pointC, 2);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
}

// Every ending command, tried both in and out of the camera view.
INSTANTIATE_TEST_SUITE_P(
    Commands, OutlineEndTest,
    ::testing::Values(OutlineEndCase{"tabIntoTheCameraView", Ender::Tab, false, false},
                      OutlineEndCase{"tabOutOfTheCameraView", Ender::Tab, true, false},
                      OutlineEndCase{"modeToggle", Ender::F5, false, false},
                      OutlineEndCase{"rotator", Ender::Rotator, false, false},
                      OutlineEndCase{"scalerInTheCameraView", Ender::Scaler, true, false},
                      OutlineEndCase{"quickSave", Ender::QuickSave, false, true},
                      OutlineEndCase{"quickSaveInTheCameraView", Ender::QuickSave, true, true},
                      OutlineEndCase{"menuSaveInTheCameraView", Ender::MenuSave, true, true}),
    [](const ::testing::TestParamInfo<OutlineEndCase>& info) { return std::string(info.param.name); });

// Annulus and Parallelogram do not end on the right button: a command that
// must end them removes what is unfinished and says so. Nothing clicked,
// nothing to say.
struct UnfinishedCase {
    const char* name;
    unsigned arm;
    int clicks;
    // The number of clicks made before Tab.
    bool loadBetween;  // records come after the tool's own
    const char* box;
    // The user points left after the removal, counted from the kept point.
    int32_t pointsLeft;  // beyond any a load added
};

class UnfinishedShapeTest : public MouseToolTest, public ::testing::WithParamInterface<UnfinishedCase> {
protected:
    NativeLibraryStub library;
    qntest::FileDialogStub files;
};

TEST_P(UnfinishedShapeTest, TabRemovesItWithAWord)
{
    const UnfinishedCase& c = GetParam();
    PlaceCamera();
    // A point made before the tool, which must survive the removal.
    const int32_t kept = AddPoint(-30.0, -30.0, 0.0);
    command(c.arm);
    for (int i = 0; i < c.clicks; ++i) {
        // Each click is 30 pixels right of the last, on a row below the centre.
        move(CenterX + 40 + 30 * i, CenterY + 20);
        leftClick(CenterX + 40 + 30 * i, CenterY + 20);
    }
    int32_t loaded = 0;
    if (c.loadBetween) {
        files.choose("C:\\a.qnd");
        // The stub load adds a point and a sphere after the tool's own records, so the removal has
        // to take records out from under them.
        command(CMD_OPEN_QUARNEL);
        loaded = 1;
    }

    // Tab enters camera space and ends the shape.
    SendMessageA(window(), WM_CHAR, '\t', 0);
    ASSERT_EQ(CameraSpace, 1);
    EXPECT_EQ(AddAnnulusTool, 0);
    EXPECT_EQ(AddParallelogramTool, 0);
    EXPECT_EQ(AddBusy, 0);
    // The unfinished object is gone, leaving only the loaded sphere when there is one. An Annulus
    // leaves no points; a Parallelogram keeps its clicked corners.
    EXPECT_EQ(LastObject, loaded - 1);
    EXPECT_EQ(LastPoint, kept + c.pointsLeft + loaded);
    if (loaded) {
        // After the removal, the loaded sphere still points at its own point, which is now the
        // last one.
        EXPECT_EQ(ObjectTable[0]->sphere.center, LastPoint) << "the loaded sphere keeps its point";
    }
    // With nothing clicked, nothing is removed and no box is shown.
    if (!c.box) {
        EXPECT_TRUE(boxes.boxes().empty());
        return;
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.box);
    // Any removal is reported in one box captioned "INFO" and owned by the main window.
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    EXPECT_EQ(boxes.boxes()[0].owner, window());
}

// The Annulus cases remove its centre and radius points. The Parallelogram cases keep one or two
// corners, and the message uses the singular or plural to match.
INSTANTIATE_TEST_SUITE_P(
    Shapes, UnfinishedShapeTest,
    ::testing::Values(UnfinishedCase{"annulusBeforeItsCentre", CMD_OBJECTS_ANNULUS, 0, false, nullptr, 0},
                      UnfinishedCase{"annulusAfterItsCentre", CMD_OBJECTS_ANNULUS, 1, false,
                                     "The unfinished Annulus was removed", 0},
                      UnfinishedCase{"annulusAfterItsFirstRadius", CMD_OBJECTS_ANNULUS, 2, false,
                                     "The unfinished Annulus was removed", 0},
                      UnfinishedCase{"annulusBelowALoad", CMD_OBJECTS_ANNULUS, 1, true,
                                     "The unfinished Annulus was removed", 0},
                      UnfinishedCase{"parallelogramBeforeItsCorners", CMD_OBJECTS_PARALLELOGRAM, 0, false, nullptr, 0},
                      UnfinishedCase{"parallelogramAfterTwoCorners", CMD_OBJECTS_PARALLELOGRAM, 2, false,
                                     "The unfinished Parallelogram was removed; its corner points stay", 2},
                      UnfinishedCase{"parallelogramBelowALoad", CMD_OBJECTS_PARALLELOGRAM, 1, true,
                                     "The unfinished Parallelogram was removed; its corner point stays", 1}),
    [](const ::testing::TestParamInfo<UnfinishedCase>& info) { return std::string(info.param.name); });

}  // namespace

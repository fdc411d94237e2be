// The keyboard commands and the Edit, Tools and Environment commands on the
// real main window: zoom and pan keys, the view keys, the pick-box keys,
// deletion, the camera placement refusals, the typed click, quick save, and
// the menu commands that select, delete, transform and clean the scene.
#include <math.h>
#include <stdio.h>

#include <string>
#include <vector>

#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/objectmo.h"
#include "shell/filemenu.h"
#include "shell/inifile.h"
#include "shell/keys.h"
#include "tests/support/filetest.h"
#include "tests/support/viewfixture.h"
#include "view/painter.h"
#include "view/selection.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/transform.h"

using qntest::ViewTest;

namespace {

// Fixture for every test here, on top of ViewTest, which supplies window(), the recorded message
// boxes and the scripted dialogs. The tool flags it touches are globals, so SetUp and TearDown
// both reset them and no armed tool carries over from one test to the next.
class KeyTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ResetTools();
        // Any PM_REDRAW still queued from the base set-up is drained here, so a later
        // redrawPosted() reports only what the test itself caused.
        discardRedraws();
    }
    void TearDown() override
    {
        // Tools are reset before the base teardown runs, so the window is torn down with nothing
        // armed.
        ResetTools();
        ViewTest::TearDown();
    }

    // Puts every tool, busy and typed-click flag back to zero, frees the point list, and restores
    // the default pick-box size and visible icons. Tests that loop over tools call it again
    // between passes.
    static void ResetTools()
    {
        ZoomTool = ActivateTool = DeactivateTool = ActivateSense = 0;
        SetViewerTool = SetTargetTool = SetCursorTool = 0;
        MoverTool = TwistTool = PointMergeTool = DragPointTool = 0;
        TypedClick = CommandBusy = AddBusy = 0;
        FreePointList();
        PointListCount = 0;
        ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
        IconsHidden = 0;
    }

    // SendMessageA runs the window procedure before it returns, so the handler's effects are in
    // place by the next line. Redraws, by contrast, are posted and must be read from the queue.
    void character(WPARAM c) { SendMessageA(window(), WM_CHAR, c, 0); }
    LRESULT key(WPARAM vk) { return SendMessageA(window(), WM_KEYDOWN, vk, 0); }
    void command(unsigned id) { SendMessageA(window(), WM_COMMAND, id, 0); }

    // Removes at most one PM_REDRAW for this window from the queue. It returns true only if one
    // was waiting, so a second call reports only a later redraw.
    bool redrawPosted()
    {
        MSG msg;
        return PeekMessageA(&msg, window(), PM_REDRAW, PM_REDRAW, PM_REMOVE) != 0;
    }
    // Calls redrawPosted until it finds none, which empties the queue of redraws however many were
    // posted.
    void discardRedraws()
    {
        while (redrawPosted()) {
        }
    }

    // The camera 100 units before the target at the origin.
    static void PlaceCamera()
    {
        // The camera is set both as points in the point table and in GlobalSettings, so each of
        // the two places the camera is stored agrees before the camera view is entered.
        SetPoint(PT_CAMERA, 0.0, 0.0, -100.0);
        SetPoint(PT_TARGET, 0.0, 0.0, 0.0);
        GlobalSettings->fromX = GlobalSettings->fromY = 0.0;
        GlobalSettings->fromZ = -100.0;
        GlobalSettings->atX = GlobalSettings->atY = GlobalSettings->atZ = 0.0;
        // Projecting both points fills in their screenX and screenY, which later tests read to
        // click on or probe the icons.
        for (int32_t p : {PT_CAMERA, PT_TARGET})
            ProjectPoint(PointTable[p]);
    }

    // The real cursor is moved, not just a WM_MOUSEMOVE sent, because the pick-box tests check
    // that the box is centred on the mouse without sending a move message. ClientToScreen turns
    // the client position into the screen position that SetCursorPos needs.
    static void MoveMouseTo(HWND hwnd, int x, int y)
    {
        POINT screen = {x, y};
        ClientToScreen(hwnd, &screen);
        SetCursorPos(screen.x, screen.y);
    }
};

// ---- Zoom -------------------------------------------------------------------

TEST_F(KeyTest, PageDownZoomsInToTheMinimumAndSaysSoEachTime)
{
    // Each PageDown takes 0.15 off the scale, so from 0.8 the presses give 0.65, 0.5, 0.35 and 0.2
    // with no box.
    ViewScale = 0.8;
    for (double expected : {0.65, 0.5, 0.35, 0.2}) {
        key(VK_NEXT);
        EXPECT_NEAR(ViewScale, expected, 1e-9);
        EXPECT_TRUE(redrawPosted());
    }
    EXPECT_TRUE(boxes.boxes().empty());
    // The press after 0.2 lands on MIN_VIEW_SCALE, and so does the press after that. Each of those
    // presses adds one more INFO box, so the count is press + 1.
    for (int press = 0; press < 2; ++press) {
        key(VK_NEXT);
        EXPECT_EQ(ViewScale, MIN_VIEW_SCALE);
        EXPECT_TRUE(redrawPosted()) << "the redraw follows the clamp";
        ASSERT_EQ(boxes.boxes().size(), static_cast<size_t>(press + 1));
        EXPECT_EQ(boxes.boxes().back().text, "Maximum Zoom In Reached!");
        EXPECT_EQ(boxes.boxes().back().caption, "INFO");
        EXPECT_EQ(boxes.boxes().back().style & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    }
}

TEST_F(KeyTest, PageUpStopsAtTheMaximum)
{
    // One PageUp adds 0.15, taking 199.8 to 199.95 with no box. The next two presses are clamped
    // to MAX_VIEW_SCALE and each adds a box.
    ViewScale = 199.8;
    key(VK_PRIOR);
    EXPECT_NEAR(ViewScale, 199.95, 1e-9);
    EXPECT_TRUE(boxes.boxes().empty());
    for (int press = 0; press < 2; ++press) {
        key(VK_PRIOR);
        EXPECT_EQ(ViewScale, MAX_VIEW_SCALE);
        ASSERT_EQ(boxes.boxes().size(), static_cast<size_t>(press + 1));
        EXPECT_EQ(boxes.boxes().back().text, "Maximum Zoom Out Reached!");
        EXPECT_EQ(boxes.boxes().back().caption, "INFO");
    }
}

// ---- Pan --------------------------------------------------------------------

struct PanCase {
    // Label printed with a failure, so the view it came from can be seen.
    const char* view;
    // Sets up the orthographic view for this case.
    void (*setView)();
    WPARAM key;
    // Expected screen movement of a fixed scene point after one arrow press. The horizontal value
    // is checked exactly; the vertical one is divided by AspectRatio.
    int dx, dy;  // where the picture moves, in pixels at scale 1 and square pixels
};

// Runs the pan check once for each PanCase, with the KeyTest set-up and teardown.
class PanTest : public KeyTest, public ::testing::WithParamInterface<PanCase> {};

// The scene point in the middle moves 10 units along the view's horizontal
// (Right) or vertical (Up) axis, so the picture moves the other way.
TEST_P(PanTest, ArrowMovesThePictureTheOtherWay)
{
    const PanCase& c = GetParam();
    c.setView();
    // The offsets are recomputed for the newly chosen view before the probe is projected, so the
    // starting position is measured in that view.
    UpdateViewOffsets();
    // An arbitrary point off every axis, with its remaining fields zero. Only its screen position
    // before and after the key is compared.
    PointRec probe = {3.0, -4.0, 5.0, 0, 0, 0, 0};
    ProjectPoint(&probe);
    const int x0 = probe.screenX, y0 = probe.screenY;
    key(c.key);
    EXPECT_TRUE(redrawPosted());
    ProjectPoint(&probe);
    // For example, VK_RIGHT in the front view moves the view centre 10 units right, so the probe
    // appears 10 pixels further left: dx = -10.
    EXPECT_EQ(probe.screenX - x0, c.dx) << c.view;
    // A row is AspectRatio times as tall as a column is wide; both ends are
    // truncated.
    EXPECT_NEAR(probe.screenY - y0, c.dy / AspectRatio, 1.5) << c.view;
}

// Covers four arrow keys in each of the front, top and side views, twelve cases in all. In every
// view Right and Up move the picture by -10 and +10 respectively.
INSTANTIATE_TEST_SUITE_P(
    Views, PanTest,
    ::testing::Values(PanCase{"front", SetFrontView, VK_RIGHT, -10, 0}, PanCase{"front", SetFrontView, VK_LEFT, 10, 0},
                      PanCase{"front", SetFrontView, VK_UP, 0, 10}, PanCase{"front", SetFrontView, VK_DOWN, 0, -10},
                      PanCase{"top", SetTopView, VK_RIGHT, -10, 0}, PanCase{"top", SetTopView, VK_LEFT, 10, 0},
                      PanCase{"top", SetTopView, VK_UP, 0, 10}, PanCase{"top", SetTopView, VK_DOWN, 0, -10},
                      PanCase{"side", SetSideView, VK_RIGHT, -10, 0}, PanCase{"side", SetSideView, VK_LEFT, 10, 0},
                      PanCase{"side", SetSideView, VK_UP, 0, 10}, PanCase{"side", SetSideView, VK_DOWN, 0, -10}));

TEST_F(KeyTest, ClearPutsTheViewCentreBack)
{
    key(VK_RIGHT);
    key(VK_UP);
    // The redraws from the two arrow presses are thrown away, so the check that follows proves
    // that Clear posts its own.
    discardRedraws();
    key(VK_CLEAR);
    // VK_CLEAR resets all three components of ViewCenter to exactly zero, whatever the arrows had
    // done.
    EXPECT_EQ(ViewCenter[0], 0.0);
    EXPECT_EQ(ViewCenter[1], 0.0);
    EXPECT_EQ(ViewCenter[2], 0.0);
    EXPECT_TRUE(redrawPosted());
}

// 'C' brings the 3D cursor to the middle of the window in every view.
TEST_F(KeyTest, CapitalCCentresTheCursor)
{
    for (void (*setView)() : {SetFrontView, SetTopView, SetSideView}) {
        // The centre is reset before each view, so no earlier pass's 'C' affects this one.
        ResetViewCenter();
        setView();
        // The cursor starts away from the centre on all three axes, so 'C' has to move it in every
        // view.
        SetPoint(PT_CURSOR, 12.0, -7.0, 30.0);
        character('C');
        ProjectPoint(CursorPoint);
        // Integer halves of the client size. With an odd width, for example 801, the expected
        // column is 400.
        EXPECT_EQ(CursorPoint->screenX, ClientWidth / 2);
        EXPECT_EQ(CursorPoint->screenY, ClientHeight / 2);
    }
}

// ---- View keys --------------------------------------------------------------

TEST_F(KeyTest, FunctionKeysSwitchTheOrthographicViews)
{
    // Each view key sets its own flag and posts a redraw.
    key(VK_F9);
    EXPECT_EQ(TopView, 1);
    EXPECT_TRUE(redrawPosted());
    key(VK_F8);
    EXPECT_EQ(FrontView, 1);
    // F10 reaches the window as WM_SYSKEYDOWN. With bit 29 of lParam clear (Alt not held) the
    // window handles it, returns 0 and switches to the side view.
    EXPECT_EQ(SendMessageA(window(), WM_SYSKEYDOWN, VK_F10, 0), 0);
    EXPECT_EQ(SideView, 1);
    EXPECT_TRUE(redrawPosted());
}

TEST_F(KeyTest, AltF10IsLeftToTheSystem)
{
    // Bit 29 of lParam marks the key as pressed with Alt. The window then leaves the key alone:
    // the view stays front and no redraw is posted.
    SendMessageA(window(), WM_SYSKEYDOWN, VK_F10, 1 << 29);
    EXPECT_EQ(FrontView, 1);
    EXPECT_EQ(SideView, 0);
    EXPECT_FALSE(redrawPosted());
}

TEST_F(KeyTest, TabEntersAndLeavesTheCameraView)
{
    // The camera view is built from the camera and target, so both are placed first.
    PlaceCamera();
    // Tab arrives as the character '\t', and each press toggles CameraSpace and PerspectiveView
    // together.
    character('\t');
    EXPECT_EQ(CameraSpace, 1);
    EXPECT_EQ(PerspectiveView, 1);
    EXPECT_TRUE(redrawPosted());
    character('\t');
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(PerspectiveView, 0);
}

TEST_F(KeyTest, F8LeavesTheCameraViewAndEndsAPointDrag)
{
    PlaceCamera();
    // Added before entering the camera view, so (1,2,3) are its scene coordinates.
    const int32_t p = AddPoint(1.0, 2.0, 3.0);
    character('\t');
    ASSERT_EQ(CameraSpace, 1);
    // A drag holds the point in camera coordinates.
    const int sx = PointTable[p]->screenX, sy = PointTable[p]->screenY;
    // The move precedes the button press, so the press finds the point under the mouse and arms
    // DragPointTool.
    SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(sx, sy));
    SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(sx, sy));
    ASSERT_EQ(DragPointTool, 1);
    // A 20-pixel move drags the point while the table holds camera coordinates.
    SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(sx + 20, sy));
    // F8 ends the drag and leaves the camera view in one step. Afterwards the point reads (1,2,3)
    // again in scene coordinates, so the unfinished move is not kept.
    key(VK_F8);
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_NEAR(PointTable[p]->x, 1.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->y, 2.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->z, 3.0, 1e-9);
}

TEST_F(KeyTest, OtherKeysChangeNothing)
{
    const double scale = ViewScale;
    // Only uppercase 'X' deletes, as the deletion tests show. Lowercase 'x', 'q', 'Q' and F7 are
    // all ignored: no scale change, no redraw, no busy flag and no box.
    key('Q');
    key(VK_F7);
    character('q');
    character('x');
    EXPECT_EQ(ViewScale, scale);
    EXPECT_FALSE(redrawPosted());
    EXPECT_EQ(CommandBusy, 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---- Pick box size ----------------------------------------------------------

TEST_F(KeyTest, PlusAndMinusNeedThePickBox)
{
    // With neither pick-box tool armed, '+' and '-' leave the size at its default.
    character('+');
    character('-');
    EXPECT_EQ(ActivatorSize, DEFAULT_ACTIVATOR_SIZE);
}

TEST_F(KeyTest, PlusAndMinusResizeThePickBoxWithinItsLimits)
{
    // Both the activator and the deactivator share the same size keys and limits, so the same
    // checks run for each.
    for (unsigned tool : {CMD_TOOLS_ACTIVATOR, CMD_TOOLS_DEACTIVATOR}) {
        SCOPED_TRACE(tool);
        // Each pass starts from the default size, so the second tool's first '+' is measured from
        // the same start as the first's.
        ResetTools();
        MoveMouseTo(window(), 200, 150);
        command(tool);
        ASSERT_EQ(CommandBusy, 1);
        character('+');
        // One '+' adds 4 to the half-width, from 22 (the first size in the File New test) to 26.
        // The box is twice that, 52 pixels, on each side.
        EXPECT_EQ(ActivatorSize, 26.0);
        EXPECT_EQ(ActivatorHalf, 26);
        // Corner 1 is to the right of corner 0 and above it, since screen y grows downward, which
        // is why the two differences are taken in opposite orders.
        EXPECT_EQ(BoxCorners[1].x - BoxCorners[0].x, 52);
        EXPECT_EQ(BoxCorners[0].y - BoxCorners[1].y, 52);
        EXPECT_EQ((BoxCorners[1].x + BoxCorners[0].x) / 2, 200) << "around the mouse";
        EXPECT_EQ((BoxCorners[1].y + BoxCorners[0].y) / 2, 150);
        // Thirty presses go well past either limit, so the size is seen to stop at MAX and then at
        // MIN rather than wrapping.
        for (int i = 0; i < 30; ++i)
            character('+');
        EXPECT_EQ(ActivatorSize, MAX_ACTIVATOR_SIZE);
        for (int i = 0; i < 30; ++i)
            character('-');
        EXPECT_EQ(ActivatorSize, MIN_ACTIVATOR_SIZE);
        EXPECT_EQ(ActivatorHalf, 4);
    }
}

// File New starts the pick box again at its first size, 44 pixels wide.
TEST_F(KeyTest, NewStartsThePickBoxAtItsFirstSize)
{
    // The box is placed around the real cursor, so the cursor is moved into the client area before
    // arming.
    MoveMouseTo(window(), 200, 150);
    command(CMD_TOOLS_ACTIVATOR);
    for (int i = 0; i < 3; ++i)
        character('+');
    // Three '+' presses give 22 + 3 × 4 = 34.
    ASSERT_EQ(ActivatorHalf, 34);
    // The answer 1 accepts whatever dialog File New raises, so the scene is cleared and the armed
    // tool ends.
    dialogs.setAnswer(1);
    command(CMD_FILE_NEW);
    ASSERT_EQ(CommandBusy, 0);

    // Re-arming after New starts from half-width 22 again, not from the 34 left before.
    command(CMD_TOOLS_ACTIVATOR);
    EXPECT_EQ(ActivatorHalf, 22);
    EXPECT_EQ(BoxCorners[1].x - BoxCorners[0].x, 44);
    EXPECT_EQ(BoxCorners[0].y - BoxCorners[1].y, 44);
}

// ---- Deletion ---------------------------------------------------------------

TEST_F(KeyTest, XInObjectModeDeletesOnlyTheMarkedObjects)
{
    // Points at x = 0, 1, 2, 3, with point i at index i.
    for (int i = 0; i < 4; ++i)
        AddPoint(i, 0, 0);
    AddFace(OBJ_POLYGON, 0, 1, 2)->header.active = 1;
    AddFace(OBJ_POLYGON, 1, 2, 3);
    // In Object Mode a marked point does not count: only object 0, which is active, goes, and all
    // four points stay.
    PointTable[0]->active = 1;
    PointMode = 0;
    character('X');
    EXPECT_EQ(LastPoint, 3) << "active points stay";
    ASSERT_EQ(LastObject, 0);
    // The face (1,2,3) moves down to index 0 with its point numbers unchanged.
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 1);
    EXPECT_TRUE(redrawPosted());
}

TEST_F(KeyTest, XInPointModeDeletesTheActivePointsAndTheirObjects)
{
    for (int i = 0; i < 4; ++i)
        AddPoint(i, 0, 0);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    AddFace(OBJ_POLYGON, 1, 2, 3)->header.active = 1;
    // In Point Mode, the fixture's starting mode, only point flags count. Point 0 goes and takes
    // face (0,1,2) with it; the active face (1,2,3) is kept.
    PointTable[0]->active = 1;
    character('X');
    EXPECT_EQ(LastPoint, 2);
    ASSERT_EQ(LastObject, 0);
    // Point numbers above the deleted one drop by one, so (1,2,3) becomes (0,1,2), and point 0 is
    // now the old x = 1 point.
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 0) << "renumbered";
    EXPECT_EQ(PointTable[0]->x, 1.0);
}

// ---- Camera placement refusals ----------------------------------------------

struct PlacementCase {
    const char* name;
    // true sends 'v' or 'V'; false sends the Environment menu command.
    bool byKey;
    // true places the target ('V' or the target menu item); false places the camera.
    bool target;
    // Flags set by hand before the request. The cases are built so each refusal is reached only
    // when every earlier one no longer applies.
    uint8_t cameraSpace, iconsHidden, busy;
    const char* text;  // null: armed
    // Expected icon and system-modal bits of the box; zero when the tool is armed.
    UINT style;
};

// Runs the placement check once for each PlacementCase, with the KeyTest set-up and teardown.
class PlacementTest : public KeyTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(PlacementTest, RefusesInOrder)
{
    const PlacementCase& c = GetParam();
    PlaceCamera();
    CameraSpace = c.cameraSpace;  // only the flag is read before arming
    IconsHidden = c.iconsHidden;
    CommandBusy = c.busy;
    if (c.byKey)
        character(c.target ? 'V' : 'v');
    else
        command(c.target ? CMD_ENVIRONMENT_CAMERA_TARGET : CMD_ENVIRONMENT_CAMERA_POSITION);
    // The flag was set by hand without entering the camera view, so it is cleared before the
    // checks and before the teardown.
    CameraSpace = 0;
    if (!c.text) {
        EXPECT_TRUE(boxes.boxes().empty());
        EXPECT_EQ(c.target ? SetTargetTool : SetViewerTool, 1);
        EXPECT_EQ(CommandBusy, 1);
        return;
    }
    // Every refusal gives exactly one box, owned by the main window, and arms neither placement
    // tool.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, "Info");
    EXPECT_EQ(boxes.boxes()[0].owner, window());
    EXPECT_EQ(boxes.boxes()[0].style & (MB_ICONMASK | MB_SYSTEMMODAL), c.style);
    EXPECT_EQ(SetTargetTool, 0);
    EXPECT_EQ(SetViewerTool, 0);
}

const char* const cameraText = "You can't set camera while in Camera view";
const char* const targetText = "You can't set target while in Camera view";
const char* const unhideText = "You Must first unhide icons";
const char* const busyText = "You Must first Complete command before another can be selected";
// The camera-view refusal uses a plain information box; the hidden-icons and busy refusals add
// MB_SYSTEMMODAL.
constexpr UINT info = MB_ICONINFORMATION;
constexpr UINT infoSystem = MB_ICONINFORMATION | MB_SYSTEMMODAL;

// Two ways of asking times two targets times four states gives 16 cases. The states run from all
// three flags set down to none, so the first refusal that applies wins: camera view, then hidden
// icons, then a busy command.
std::vector<PlacementCase> placementCases()
{
    std::vector<PlacementCase> cases;
    for (bool byKey : {true, false})
        for (bool target : {false, true}) {
            const char* camera = target ? targetText : cameraText;
            cases.push_back({"cameraView", byKey, target, 1, 1, 1, camera, info});
            cases.push_back({"iconsHidden", byKey, target, 0, 1, 1, unhideText, infoSystem});
            cases.push_back({"busy", byKey, target, 0, 0, 1, busyText, infoSystem});
            cases.push_back({"armed", byKey, target, 0, 0, 0, nullptr, 0});
        }
    return cases;
}

// The test names combine the route, the target and the state, for example key_target_busy or
// menu_camera_armed.
INSTANTIATE_TEST_SUITE_P(Cases, PlacementTest, ::testing::ValuesIn(placementCases()),
                         [](const ::testing::TestParamInfo<PlacementCase>& info) {
                             return std::string(info.param.byKey ? "key_" : "menu_") +
                                    (info.param.target ? "target_" : "camera_") + info.param.name;
                         });

TEST_F(KeyTest, LowerCIsRefusedWhileACommandToolIsArmed)
{
    // With a command marked busy, 'c' gives the same busy refusal as the placement keys.
    CommandBusy = 1;
    character('c');
    EXPECT_EQ(SetCursorTool, 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, busyText);
    CommandBusy = 0;
    // Once no command is busy, 'c' arms the cursor tool and itself marks a command busy.
    character('c');
    EXPECT_EQ(SetCursorTool, 1);
    EXPECT_EQ(CommandBusy, 1);
}

// ---- Typed click ------------------------------------------------------------

TEST_F(KeyTest, TypedClickCancelledSendsNoClick)
{
    character('c');
    ASSERT_EQ(SetCursorTool, 1);
    SetPoint(PT_CURSOR, 1.0, 1.0, 1.0);
    // The flag is set by hand to show that a cancelled coordinate dialog clears it even though no
    // click follows.
    TypedClick = 1;
    // Answer 0 cancels IDD_CORD, the dialog that 'n' opens.
    dialogs.setAnswer(0);
    character('n');
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back(), "IDD_CORD");
    EXPECT_EQ(TypedClick, 0);
    // The cursor tool stays armed and the cursor stays at (1,1,1), because no click reached the
    // tool.
    EXPECT_EQ(SetCursorTool, 1) << "no click placed the cursor";
    EXPECT_EQ(CursorPoint->x, 1.0);
}

TEST_F(KeyTest, TypedClickPlacesTheCursorAtTheTypedPosition)
{
    character('c');
    ASSERT_EQ(SetCursorTool, 1);
    // The fake dialog edits nothing, so the coordinates it would return are written straight into
    // TypedCoords before it is accepted.
    TypedCoords[0] = 5.0;
    TypedCoords[1] = 6.0;
    TypedCoords[2] = 7.0;
    // CursorCopy is seeded with values the click could not produce, so any write by the click
    // would be caught.
    CursorCopy[0] = -1.0;
    CursorCopy[1] = -2.0;
    CursorCopy[2] = -3.0;
    dialogs.setAnswer(1);
    character('n');
    // The typed click goes through the armed cursor tool: the cursor lands at (5,6,7) and the tool
    // is disarmed.
    EXPECT_EQ(SetCursorTool, 0);
    EXPECT_EQ(CursorPoint->x, 5.0);
    EXPECT_EQ(CursorPoint->y, 6.0);
    EXPECT_EQ(CursorPoint->z, 7.0);
    EXPECT_EQ(TypedClick, 0) << "cleared by the click";
    EXPECT_EQ(CursorCopy[0], -1.0) << "the click's own position is not kept";
    EXPECT_EQ(CursorCopy[2], -3.0);
}

// ---- Quick save -------------------------------------------------------------

class QuickSaveTest : public KeyTest {
protected:
    void SetUp() override
    {
        KeyTest::SetUp();
        // Runs after the base set-up, so the library hook is added on a window the fixture has
        // already built.
        qntest::RouteLibraryBoxes();
    }
    // Holds the quick-save file. Its path is written into QuickSaveFileName below.
    qntest::ScratchDir dir;
};

// Ctrl+S from the camera view writes scene coordinates through the native
// library and comes back to the same camera view; loading the file gives
// the scene back.
TEST_F(QuickSaveTest, CtrlSSavesSceneCoordinatesFromTheCameraView)
{
    PlaceCamera();
    AddPoint(1.0, 2.0, 3.0);
    AddPoint(-4.5, 0.25, 8.0);
    AddPoint(0.0, -6.0, 1.5);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    // Scene coordinates taken before entering the camera view, used to check the reloaded file.
    const auto before = qntest::ScenePoints();
    character('\t');
    ASSERT_EQ(CameraSpace, 1);
    // A scale other than the default, so the check after saving shows the save put the view back
    // exactly.
    ViewScale = 0.37;
    discardRedraws();
    // In the camera view the point table holds camera coordinates, so this is the value the view
    // must still show after the save.
    const double inCamera = PointTable[0]->x;
    snprintf(QuickSaveFileName, sizeof QuickSaveFileName, "%s\\quick.qnd", dir.path().c_str());

    // Ctrl+S reaches the window as WM_CHAR with code 19, the control character for S.
    character(19);
    EXPECT_EQ(CameraSpace, 1);
    EXPECT_EQ(ViewScale, 0.37);
    EXPECT_NEAR(PointTable[0]->x, inCamera, 1e-9);
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    // The save returns to the same camera view, and the checks show no redraw and no box.
    EXPECT_FALSE(redrawPosted());

    // Leaving the camera view first puts the table back in scene coordinates before the scene is
    // cleared.
    character('\t');
    dialogs.setAnswer(1);
    command(CMD_FILE_NEW);
    // File New, accepted with answer 1, empties the point table; -1 means no points.
    ASSERT_EQ(LastPoint, -1);
    const PluginEntries& native = PluginTable[LIB_QNQN3D];
    // The file is loaded straight through the native library's init and load entries. Matching the
    // points saved earlier within 1e-9 shows the file holds scene coordinates, not camera ones.
    RunPluginCall(window(), native.init, native.load, QuickSaveFileName, false);
    const auto after = qntest::ScenePoints();
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(after[i][axis], before[i][axis], 1e-9) << "point " << i << " axis " << axis;
    ASSERT_EQ(LastObject, 0);
    // The face comes back too, with its third point still 2.
    EXPECT_EQ(ObjectTable[0]->polygon.pointC, 2);
}

// ---- Edit and Tools commands ------------------------------------------------

struct SelectCase {
    // 1 for Point Mode, 0 for Object Mode.
    uint8_t pointMode;
    bool select;
};

// Runs the select and deselect check for each mode and action.
class SelectAllTest : public KeyTest, public ::testing::WithParamInterface<SelectCase> {};

TEST_P(SelectAllTest, ChangesOnlyTheRecordsOfTheMode)
{
    const SelectCase& c = GetParam();
    // Every record starts opposite to the result, so both the records that change and those that
    // do not can be seen.
    const uint8_t other = c.select ? 0 : 1;
    for (int i = 0; i < 3; ++i) {
        PointTable[AddPoint(i, 0, 0)]->active = other;
    }
    AddFace(OBJ_POLYGON, 0, 1, 2)->header.active = other;
    AddSphere(0, 1.0)->header.active = other;
    PointMode = c.pointMode;
    command(c.select ? CMD_TOOLS_SELECT_ALL : CMD_TOOLS_DESELECT_ALL);
    const uint8_t wanted = c.select ? 1 : 0;
    for (int32_t i = 0; i <= LastPoint; ++i)
        EXPECT_EQ(PointTable[i]->active, c.pointMode ? wanted : other) << "point " << i;
    for (int32_t i = 0; i <= LastObject; ++i)
        EXPECT_EQ(ObjectTable[i]->header.active, c.pointMode ? other : wanted) << "object " << i;
    EXPECT_TRUE(redrawPosted());
}

// Covers both actions in both modes.
INSTANTIATE_TEST_SUITE_P(Modes, SelectAllTest,
                         ::testing::Values(SelectCase{1, true}, SelectCase{1, false}, SelectCase{0, true},
                                           SelectCase{0, false}));

TEST_F(KeyTest, DeleteCurrentPointAndFaceNeedOne)
{
    for (int i = 0; i < 4; ++i)
        AddPoint(i, 0, 0);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    AddFace(OBJ_POLYGON, 1, 2, 3);
    // -1 means there is no current point or face, so both commands do nothing: four points and two
    // faces stay.
    CurrentPoint = -1;
    command(CMD_DELETE_CURRENT_POINT);
    CurrentObject = -1;
    command(CMD_DELETE_CURRENT_FACE);
    EXPECT_EQ(LastPoint, 3);
    EXPECT_EQ(LastObject, 1);

    CurrentObject = 0;
    // Deleting face 0 leaves (1,2,3) at index 0.
    command(CMD_DELETE_CURRENT_FACE);
    ASSERT_EQ(LastObject, 0);
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 1);
    CurrentPoint = 3;
    // Point 3 belongs to the remaining face, so that face goes with it and the object table ends
    // empty.
    command(CMD_DELETE_CURRENT_POINT);
    EXPECT_EQ(LastPoint, 2);
    EXPECT_EQ(LastObject, -1) << "the face on the point goes with it";
}

// A left click on a point makes it the current, active point and starts its
// drag; deleting then takes that point, wherever the drag had moved it.
struct DeletePickedCase {
    const char* name;
    // The delete key stands in for the menu command, so command is not read when this is true.
    bool key;  // X, else the menu command
    unsigned command;
    // Whether the point is dragged 25 pixels before the delete.
    bool moved;
};

// Runs the picked-point delete check for each DeletePickedCase.
class DeletePickedTest : public KeyTest, public ::testing::WithParamInterface<DeletePickedCase> {};

TEST_P(DeletePickedTest, DeletesThePointJustClicked)
{
    const DeletePickedCase& c = GetParam();
    // The three points form one face. Only the middle one is clicked.
    const int32_t kept = AddPoint(-40.0, 20.0, 0.0);
    const int32_t picked = AddPoint(30.0, -10.0, 0.0);
    const int32_t other = AddPoint(60.0, 40.0, 0.0);
    AddFace(OBJ_POLYGON, kept, picked, other);
    const LPARAM on = MAKELPARAM(PointTable[picked]->screenX, PointTable[picked]->screenY);
    SendMessageA(window(), WM_MOUSEMOVE, 0, on);
    SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, on);
    ASSERT_EQ(DragPointTool, 1);
    // The point's screen position changes as it is dragged, so its projected coordinates are read
    // again when the move is sent.
    if (c.moved)
        SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(PointTable[picked]->screenX + 25, PointTable[picked]->screenY));

    if (c.key)
        character('X');
    else
        command(c.command);

    // The delete ends the drag and clears the add-busy flag before taking the point.
    EXPECT_EQ(DragPointTool, 0);
    EXPECT_EQ(AddBusy, 0);
    // Of the three points, the first (x = -40) and the last (x = 60) remain, at indices 0 and 1.
    ASSERT_EQ(LastPoint, 1);
    EXPECT_EQ(PointTable[0]->x, -40.0);
    EXPECT_EQ(PointTable[1]->x, 60.0);
    EXPECT_EQ(LastObject, -1) << "the face on the point goes with it";
}

// Five cases: the current-point and activated-points commands, each with and without a move, and
// the X key without a move.
INSTANTIATE_TEST_SUITE_P(
    Deletes, DeletePickedTest,
    ::testing::Values(DeletePickedCase{"currentPoint", false, CMD_DELETE_CURRENT_POINT, false},
                      DeletePickedCase{"currentPointAfterAMove", false, CMD_DELETE_CURRENT_POINT, true},
                      DeletePickedCase{"activatedPoints", false, CMD_DELETE_ACTIVATED_POINTS, false},
                      DeletePickedCase{"activatedPointsAfterAMove", false, CMD_DELETE_ACTIVATED_POINTS, true},
                      DeletePickedCase{"keyX", true, 0, false}),
    [](const ::testing::TestParamInfo<DeletePickedCase>& info) { return std::string(info.param.name); });

// A delete of the active points over an outline: a Polygon is built as the
// right button builds it (its faces touch no flag); a Spin or an Extrude,
// whose surface would become the selection the delete takes, ends unbuilt
// with a word. The outline points stay either way.
struct DeleteOverOutlineCase {
    const char* name;
    // Menu command that arms the Polygon, Spin or Extrude tool.
    unsigned arm;
    bool key;  // X, else Delete > Activated Points
    // Faces expected after the delete: 1 when the Polygon is built, 0 when a Spin or Extrude is
    // abandoned.
    int32_t faces;
    // Text of the single INFO box, or null when none is expected.
    const char* box;
};

// Runs the outline delete check for each DeleteOverOutlineCase.
class DeleteOverOutlineTest : public KeyTest, public ::testing::WithParamInterface<DeleteOverOutlineCase> {};

TEST_P(DeleteOverOutlineTest, TheOutlineIsNotLost)
{
    const DeleteOverOutlineCase& c = GetParam();
    const int32_t selected = AddPoint(-70.0, -70.0, 0.0);
    // Selected before the tool is armed, so it is the point the delete should take.
    PointTable[selected]->active = 1;
    command(c.arm);
    // Three spots of empty space around the client centre. Each click adds one outline point.
    const int clicks[3][2] = {{CenterX - 60, CenterY - 40}, {CenterX + 50, CenterY - 30}, {CenterX, CenterY + 60}};
    for (const auto& xy : clicks) {
        SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(xy[0], xy[1]));
        SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(xy[0], xy[1]));
    }
    ASSERT_EQ(LastPoint, selected + 3);
    // Any dialog raised while arming or clicking is forgotten, so the later check covers only the
    // delete.
    dialogs.clear();

    if (c.key)
        character('X');
    else
        command(CMD_DELETE_ACTIVATED_POINTS);

    // Every add tool is off afterwards, whichever of them was armed.
    EXPECT_EQ(AddPolygonTool + AddSpinTool + AddExtrudeTool, 0);
    EXPECT_EQ(AddBusy, 0);
    // The selected point at index 0 goes and the three outline points move down to indices 0 to 2,
    // so LastPoint is 2.
    EXPECT_EQ(LastPoint, 2) << "the selected point went, the outline's three stay";
    EXPECT_EQ(LastObject, c.faces - 1);
    EXPECT_TRUE(dialogs.shown().empty());
    if (!c.box) {
        EXPECT_TRUE(boxes.boxes().empty());
        return;
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.box);
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
}

// Three cases: Polygon by key is built with no box, while Spin by key and Extrude by menu end
// unbuilt with one INFO box each.
INSTANTIATE_TEST_SUITE_P(
    Outlines, DeleteOverOutlineTest,
    ::testing::Values(DeleteOverOutlineCase{"polygonByKey", CMD_OBJECTS_POLYGON, true, 1, nullptr},
                      DeleteOverOutlineCase{"spinByKey", CMD_OBJECTS_SPIN, true, 0,
                                            "The Spin was not built; its outline points stay"},
                      DeleteOverOutlineCase{"extrudeByMenu", CMD_OBJECTS_EXTRUDE, false, 0,
                                            "The Extrude was not built; its outline points stay"}),
    [](const ::testing::TestParamInfo<DeleteOverOutlineCase>& info) { return std::string(info.param.name); });

// A delete of points over an unfinished Parallelogram, Spin or Extrude ends
// it with a box that says what becomes of the points its clicks made: they
// stay, all but those the delete goes on to take. A new corner is the
// current point and, in Point Mode, active; a new outline point is neither,
// but a point picked by the outline's last click is the current point.
enum class PointDelete { CurrentPoint, ActivatedPoints, KeyX };

// A shape's tool with points clicked: the delete `how` removes the unfinished
// shape, builds nothing, leaves `pointsLeft` points and says `box` in the one
// "INFO" box, with no dialog.
class DeleteOverUnfinishedTest : public KeyTest {
protected:
    // Shared end of the unfinished-shape tests: it runs the chosen delete, then checks that every
    // add tool is off, nothing is built and pointsLeft points remain, with exactly one INFO box
    // holding the text `box` and no dialog.
    void deleteOverShape(PointDelete how, int32_t pointsLeft, const std::string& box)
    {
        // Output from arming and clicking is dropped first, so the single box counted is the
        // delete's.
        boxes.clear();
        dialogs.clear();

        if (how == PointDelete::KeyX)
            character('X');
        else
            command(how == PointDelete::CurrentPoint ? CMD_DELETE_CURRENT_POINT : CMD_DELETE_ACTIVATED_POINTS);

        EXPECT_EQ(AddParallelogramTool + AddSpinTool + AddExtrudeTool, 0);
        EXPECT_EQ(AddBusy, 0);
        EXPECT_EQ(LastObject, -1) << "nothing was built";
        // LastPoint is the highest index, so pointsLeft = 2 means LastPoint 1.
        EXPECT_EQ(LastPoint, pointsLeft - 1);
        EXPECT_TRUE(dialogs.shown().empty());
        ASSERT_EQ(boxes.boxes().size(), 1u) << qntest::BoxTexts(boxes);
        EXPECT_EQ(boxes.boxes()[0].text, box);
        EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    }
};

struct DeleteOverShapeCase {
    const char* name;
    unsigned arm;
    uint8_t pointMode;
    // Clicks on empty space, at most two, each making a new point.
    int clicks;          // on empty space
    // Adds a click on the point made before the tool was armed, making it the current point.
    bool lastOnTheOther;  // one more click, on a point made before
    PointDelete how;
    const char* box;
    // Points expected after the delete, counting the one made before the tool was armed.
    int32_t pointsLeft;
};

// Runs the unfinished-shape check for each DeleteOverShapeCase, using the shared helper.
class DeleteOverShapeTest : public DeleteOverUnfinishedTest, public ::testing::WithParamInterface<DeleteOverShapeCase> {};

TEST_P(DeleteOverShapeTest, TheBoxSaysWhichClickedPointsGo)
{
    const DeleteOverShapeCase& c = GetParam();
    // A point that exists before the tool is armed. Its fate depends on the case.
    const int32_t other = AddPoint(-70.0, -70.0, 0.0);
    // The fixture starts in Point Mode, so one toggle is enough to reach Object Mode.
    if (!c.pointMode)
        command(CMD_EDIT_MODE_TOGGLE);
    ASSERT_EQ(PointMode, c.pointMode);
    command(c.arm);
    const int clicks[2][2] = {{CenterX - 60, CenterY - 40}, {CenterX + 50, CenterY - 30}};
    for (int i = 0; i < c.clicks; ++i) {
        SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(clicks[i][0], clicks[i][1]));
        SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(clicks[i][0], clicks[i][1]));
    }
    if (c.lastOnTheOther) {
        const LPARAM on = MAKELPARAM(PointTable[other]->screenX, PointTable[other]->screenY);
        SendMessageA(window(), WM_MOUSEMOVE, 0, on);
        SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, on);
        // Clicking an existing point during the outline makes it the current point, which is what
        // the CurrentPoint delete then takes.
        ASSERT_EQ(CurrentPoint, other);
    }
    ASSERT_NO_FATAL_FAILURE(deleteOverShape(c.how, c.pointsLeft, c.box));
}

// For example, two Parallelogram corners deleted by Current Point remove only the last corner, so
// the earlier point and one corner are left (2 points) and the box says 1 of 2. In Object Mode, X
// takes no points, so both points stay.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DeleteOverShapeTest,
    ::testing::Values(
        DeleteOverShapeCase{"parallelogramCornerByCurrentPoint", CMD_OBJECTS_PARALLELOGRAM, 1, 1, false,
                            PointDelete::CurrentPoint,
                            "The unfinished Parallelogram was removed; its corner point is deleted as you asked", 1},
        DeleteOverShapeCase{"parallelogramCornerByKey", CMD_OBJECTS_PARALLELOGRAM, 1, 1, false, PointDelete::KeyX,
                            "The unfinished Parallelogram was removed; its corner point is deleted as you asked", 1},
        DeleteOverShapeCase{"parallelogramTwoCornersByCurrentPoint", CMD_OBJECTS_PARALLELOGRAM, 1, 2, false,
                            PointDelete::CurrentPoint,
                            "The unfinished Parallelogram was removed; 1 of its 2 corner points is deleted as you "
                            "asked, the other stays",
                            2},
        DeleteOverShapeCase{"parallelogramTwoCornersByMenu", CMD_OBJECTS_PARALLELOGRAM, 1, 2, false,
                            PointDelete::ActivatedPoints,
                            "The unfinished Parallelogram was removed; its corner points are deleted as you asked", 1},
        DeleteOverShapeCase{"parallelogramInObjectModeByKey", CMD_OBJECTS_PARALLELOGRAM, 0, 1, false,
                            PointDelete::KeyX, "The unfinished Parallelogram was removed; its corner point stays", 2},
        DeleteOverShapeCase{"spinOfOnePointByKey", CMD_OBJECTS_SPIN, 1, 1, false, PointDelete::KeyX,
                            "The Spin was not built; its outline point stays", 2},
        DeleteOverShapeCase{"extrudeOfOnePointByMenu", CMD_OBJECTS_EXTRUDE, 1, 1, false, PointDelete::ActivatedPoints,
                            "The Extrude was not built; its outline point stays", 2},
        DeleteOverShapeCase{"spinEndingOnAPointByCurrentPoint", CMD_OBJECTS_SPIN, 1, 2, true,
                            PointDelete::CurrentPoint,
                            "The Spin was not built; 1 of its 3 outline points is deleted as you asked, the other 2 "
                            "stay",
                            2}),
    [](const ::testing::TestParamInfo<DeleteOverShapeCase>& info) { return std::string(info.param.name); });

// The box counts the points the clicks took, each once however often it was
// clicked, and says how many of them the delete takes. Clicks: 'A' and 'B'
// are two selected points made before, 'a' and 'b' two spots of empty space
// (the first click there makes a point, the next takes it again).
struct DeleteOverClickedCase {
    const char* name;
    unsigned arm;
    // The click sequence, one letter per click. 'A' and 'B' are the existing points; any other
    // letter is a spot of empty space.
    const char* clicks;
    PointDelete how;
    const char* box;
    int32_t pointsLeft;
};

// Runs the repeated-click check for each DeleteOverClickedCase.
class DeleteOverClickedTest : public DeleteOverUnfinishedTest, public ::testing::WithParamInterface<DeleteOverClickedCase> {};

TEST_P(DeleteOverClickedTest, EachPointCountsOnce)
{
    const DeleteOverClickedCase& c = GetParam();
    const int32_t a = AddPoint(-70.0, -70.0, 0.0);
    const int32_t b = AddPoint(-40.0, -70.0, 0.0);
    // Both existing points are active, so the X key and the activated-points command take them
    // whether or not they were clicked.
    PointTable[a]->active = PointTable[b]->active = 1;
    command(c.arm);
    for (const char* k = c.clicks; *k; ++k) {
        int x = 0, y = 0;
        switch (*k) {
        case 'A':
        case 'B':
            x = PointTable[*k == 'A' ? a : b]->screenX;
            y = PointTable[*k == 'A' ? a : b]->screenY;
            break;
        default:
            // The two spots share a row and lie 30 pixels apart, right of the centre, clear of A
            // and B, which are drawn at the lower left.
            x = CenterX + (*k == 'a' ? 60 : 90);
            y = CenterY - 30;
        }
        SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
        SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    }
    ASSERT_NO_FATAL_FAILURE(deleteOverShape(c.how, c.pointsLeft, c.box));
}

// For example, "aAa" makes one new point, clicks A, then clicks the new point again, giving 2
// distinct outline points. The delete takes A and also B, which was active but not clicked, so
// only the new point is left.
INSTANTIATE_TEST_SUITE_P(
    Shapes, DeleteOverClickedTest,
    ::testing::Values(
        DeleteOverClickedCase{"spinTwoOfThreeByMenu", CMD_OBJECTS_SPIN, "ABa", PointDelete::ActivatedPoints,
                              "The Spin was not built; 2 of its 3 outline points are deleted as you asked, the "
                              "other stays",
                              1},
        DeleteOverClickedCase{"extrudeTwoOfFourByKey", CMD_OBJECTS_EXTRUDE, "AbBa", PointDelete::KeyX,
                              "The Extrude was not built; 2 of its 4 outline points are deleted as you asked, the "
                              "other 2 stay",
                              2},
        DeleteOverClickedCase{"spinOfOnePointClickedTwiceByKey", CMD_OBJECTS_SPIN, "aa", PointDelete::KeyX,
                              "The Spin was not built; its outline point stays", 1},
        DeleteOverClickedCase{"extrudeWithAPointClickedTwiceByMenu", CMD_OBJECTS_EXTRUDE, "aAa",
                              PointDelete::ActivatedPoints,
                              "The Extrude was not built; 1 of its 2 outline points is deleted as you asked, the "
                              "other stays",
                              1},
        DeleteOverClickedCase{"parallelogramCornerClickedTwiceByCurrentPoint", CMD_OBJECTS_PARALLELOGRAM, "AA",
                              PointDelete::CurrentPoint,
                              "The unfinished Parallelogram was removed; its corner point is deleted as you asked",
                              1}),
    [](const ::testing::TestParamInfo<DeleteOverClickedCase>& info) { return std::string(info.param.name); });

// Deleting faces ends an armed Add tool as a command does: an outline is
// built (the faces it makes are not the ones the delete takes), and an
// unfinished Parallelogram goes with a word; nothing the user clicked
// vanishes unsaid.
struct DeleteFaceOverToolCase {
    const char* name;
    unsigned arm;
    int clicks;
    // Delete command applied while the tool is armed: the current face or the activated faces.
    unsigned remove;
    const char* box;  // null: none
    // New faces expected on the clicked points, numbered from point 3 upward.
    int32_t built;    // faces over the clicked points
};

// Runs the face delete check for each DeleteFaceOverToolCase.
class DeleteFaceOverToolTest : public KeyTest, public ::testing::WithParamInterface<DeleteFaceOverToolCase> {};

TEST_P(DeleteFaceOverToolTest, TheToolEndsAsACommandEndsIt)
{
    const DeleteFaceOverToolCase& c = GetParam();
    for (int i = 0; i < 3; ++i)
        AddPoint(-90.0 + 10 * i, -90.0, 0.0);
    // The one face that exists beforehand is both active and current, so either delete command
    // targets it.
    AddFace(OBJ_POLYGON, 0, 1, 2)->header.active = 1;
    CurrentObject = 0;
    command(c.arm);
    const int clicks[3][2] = {{CenterX - 60, CenterY - 40}, {CenterX + 50, CenterY - 30}, {CenterX, CenterY + 60}};
    for (int i = 0; i < c.clicks; ++i) {
        SendMessageA(window(), WM_MOUSEMOVE, 0, MAKELPARAM(clicks[i][0], clicks[i][1]));
        SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(clicks[i][0], clicks[i][1]));
    }
    // Boxes raised while arming and clicking are dropped, so only the box from the delete is
    // counted.
    boxes.clear();

    command(c.remove);

    EXPECT_EQ(AddPolygonTool + AddParallelogramTool, 0);
    EXPECT_EQ(AddBusy, 0);
    // The three original points plus one per click all remain; deleting faces takes no points.
    EXPECT_EQ(LastPoint, 2 + c.clicks) << "the clicked points stay";
    ASSERT_EQ(LastObject, c.built - 1) << "the old face went";
    for (int32_t i = 0; i < c.built; ++i) {
        EXPECT_EQ(ObjectTable[i]->header.kind, OBJ_POLYGON);
        // Each built face starts at point 3, the first clicked point, showing it was made from the
        // clicks and not left over from the old face.
        EXPECT_EQ(ObjectTable[i]->polygon.pointA, 3);
    }
    if (!c.box) {
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        return;
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.box);
}

// Two Polygon cases build one face with no box. The Parallelogram case with one corner builds
// nothing and shows one box.
INSTANTIATE_TEST_SUITE_P(
    Tools, DeleteFaceOverToolTest,
    ::testing::Values(DeleteFaceOverToolCase{"polygonByCurrentFace", CMD_OBJECTS_POLYGON, 3, CMD_DELETE_CURRENT_FACE,
                                             nullptr, 1},
                      DeleteFaceOverToolCase{"polygonByActivatedFaces", CMD_OBJECTS_POLYGON, 3,
                                             CMD_DELETE_ACTIVATED_FACES, nullptr, 1},
                      DeleteFaceOverToolCase{"parallelogramByCurrentFace", CMD_OBJECTS_PARALLELOGRAM, 1,
                                             CMD_DELETE_CURRENT_FACE,
                                             "The unfinished Parallelogram was removed; its corner point stays", 0}),
    [](const ::testing::TestParamInfo<DeleteFaceOverToolCase>& info) { return std::string(info.param.name); });

TEST_F(KeyTest, DeleteActivatedEndsTheMoverFirst)
{
    for (int i = 0; i < 3; ++i)
        AddPoint(i, 0, 0);
    // Only the middle point is active, so the Mover works on it alone.
    PointTable[1]->active = 1;
    command(CMD_TOOLS_MOVER);
    ASSERT_EQ(MoverTool, 1);
    // The Mover ends and the busy flag clears before the delete, which then removes the active
    // point and leaves two.
    command(CMD_DELETE_ACTIVATED_POINTS);
    EXPECT_EQ(MoverTool, 0);
    EXPECT_EQ(CommandBusy, 0);
    EXPECT_EQ(LastPoint, 1);
}

TEST_F(KeyTest, ChangeRadiusSaysItIsNotThere)
{
    command(CMD_EDIT_CHANGE_RADIUS);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Not Implemented Yet");
    EXPECT_EQ(boxes.boxes()[0].caption, "Info");
}

TEST_F(KeyTest, AddBackFacesRepaints)
{
    for (int i = 0; i < 3; ++i)
        AddPoint(i, 0, 0);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    // The reverse copy lands at index 1; its second point is 2, where the original's is 1.
    command(CMD_FACES_ADD_BACK);
    ASSERT_EQ(LastObject, 1);
    EXPECT_EQ(ObjectTable[1]->polygon.pointB, 2);
    EXPECT_TRUE(redrawPosted());
}

// While Clean Database pumps messages, a command that arrives is held back.
TEST_F(KeyTest, CleanDatabaseHoldsInput)
{
    AddPoint(1, 1, 1);
    AddPoint(2, 2, 2);
    AddPoint(1, 1, 1);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    // Posted rather than sent, so Select All waits in the queue and is only reached while Clean
    // Database pumps messages.
    PostMessageA(window(), WM_COMMAND, CMD_TOOLS_SELECT_ALL, 0);
    command(CMD_EDIT_CLEAN_DATABASE);
    qntest::PumpUntilIdle();
    // Points 0 and 2 are at the same place, so the copy at index 2 is merged into point 0 and the
    // face (0,1,2) becomes (0,1,0).
    EXPECT_EQ(LastPoint, 1) << "the copy was merged";
    EXPECT_EQ(ObjectTable[0]->polygon.pointC, ObjectTable[0]->polygon.pointA);
    // Even after the queue is drained, no point is active, so the held Select All was dropped
    // rather than run later.
    for (int32_t i = 0; i <= LastPoint; ++i)
        EXPECT_EQ(PointTable[i]->active, 0) << "Select All did not run";
    EXPECT_EQ(StatusPopup, nullptr) << "the popup is closed";
}

TEST_F(KeyTest, CleanDatabaseWaitsForAnOpenPopup)
{
    AddPoint(1, 1, 1);
    AddPoint(1, 1, 1);
    // The popup is opened first, so Clean Database finds one already showing.
    ASSERT_NE(OpenStatusPopup(), nullptr);
    command(CMD_EDIT_CLEAN_DATABASE);
    // With a popup already open, both copies remain.
    EXPECT_EQ(LastPoint, 1);
    // Closed here so the teardown does not find an open popup.
    CloseStatusPopup();
}

TEST_F(KeyTest, CenterCursorIsRefusedWhileMoving)
{
    AddPoint(10, 20, 30);
    AddPoint(30, 40, 50);
    PointTable[0]->active = PointTable[1]->active = 1;
    SetPoint(PT_CURSOR, 0, 0, 0);
    command(CMD_TOOLS_MOVER);
    ASSERT_EQ(MoverTool, 1);
    // While the Mover is armed, Center Cursor gives the busy refusal and the cursor stays at the
    // origin.
    command(CMD_TOOLS_CENTER_CURSOR);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, busyText);
    EXPECT_EQ(boxes.boxes()[0].style & (MB_ICONMASK | MB_SYSTEMMODAL), infoSystem);
    EXPECT_EQ(CursorPoint->x, 0.0);
    // A right button press ends the Mover.
    SendMessageA(window(), WM_RBUTTONDOWN, MK_RBUTTON, 0);
    ASSERT_EQ(MoverTool, 0);
    command(CMD_TOOLS_CENTER_CURSOR);
    // The cursor goes to the middle of the two active points: ((10+30)/2, (20+40)/2, (30+50)/2) =
    // (20, 30, 40).
    EXPECT_EQ(CursorPoint->x, 20.0);
    EXPECT_EQ(CursorPoint->y, 30.0);
    EXPECT_EQ(CursorPoint->z, 40.0);
}

// Rotator from the camera view turns the points in scene coordinates and
// comes back to the camera view with the same scale.
TEST_F(KeyTest, RotatorWorksInSceneCoordinates)
{
    PlaceCamera();
    // Off to the side, so the camera's axes are not the scene's.
    SetPoint(PT_CAMERA, 60.0, 30.0, -100.0);
    GlobalSettings->fromX = 60.0;
    GlobalSettings->fromY = 30.0;
    const int32_t p = AddPoint(10.0, 0.0, 0.0);
    PointTable[p]->active = 1;
    character('\t');
    ASSERT_EQ(CameraSpace, 1);
    ViewScale = 0.37;
    // The angles and pivot are set up front because the scripted dialog only accepts what is
    // already stored: 90 degrees about z, and AboutCursor 0.
    RotatorAngles[0] = RotatorAngles[1] = 0.0;
    RotatorAngles[2] = 90.0;
    AboutCursor = 0;
    dialogs.setAnswer(1);
    command(CMD_TOOLS_ROTATOR);
    EXPECT_EQ(dialogs.shown().back(), "IDD_ROTATOR");
    EXPECT_EQ(CameraSpace, 1);
    EXPECT_EQ(ViewScale, 0.37);
    EXPECT_TRUE(redrawPosted());
    // Leaving the camera view converts the table back, so the coordinates checked are scene
    // coordinates: (10,0,0) has turned to (0,10,0).
    character('\t');
    EXPECT_NEAR(PointTable[p]->x, 0.0, 1e-6);
    EXPECT_NEAR(PointTable[p]->y, 10.0, 1e-6);
    EXPECT_NEAR(PointTable[p]->z, 0.0, 1e-6);
}

TEST_F(KeyTest, ScalerCancelledChangesNothing)
{
    const int32_t p = AddPoint(10.0, 0.0, 0.0);
    PointTable[p]->active = 1;
    // A factor of 2 on every axis about the cursor at the origin would double x from 10 to 20.
    ScalerFactors[0] = ScalerFactors[1] = ScalerFactors[2] = 2.0;
    AboutCursor = 1;
    SetPoint(PT_CURSOR, 0, 0, 0);
    // With the dialog cancelled, neither the point nor the redraw queue changes.
    dialogs.setAnswer(0);
    command(CMD_TOOLS_SCALER);
    EXPECT_EQ(PointTable[p]->x, 10.0);
    EXPECT_FALSE(redrawPosted());
    dialogs.setAnswer(1);
    command(CMD_TOOLS_SCALER);
    EXPECT_EQ(PointTable[p]->x, 20.0);
}

TEST_F(KeyTest, TwistMarksTheObjectsOfTheActivePointsEvenWhenCancelled)
{
    for (int i = 0; i < 5; ++i)
        AddPoint(i, 0, 0);
    // Face 0 contains the active point 1. Face 1 is active but contains no active point, and
    // neither does the sphere on point 4.
    AddFace(OBJ_POLYGON, 0, 1, 2);
    AddFace(OBJ_POLYGON, 2, 3, 4)->header.active = 1;
    AddSphere(4, 1.0);
    PointTable[1]->active = 1;
    // Even when the axis dialog is cancelled, Twist sets each object's flag from its points: face
    // 0 becomes active and face 1 is cleared.
    dialogs.setAnswer(0);
    command(CMD_TOOLS_TWIST);
    EXPECT_EQ(dialogs.shown().back(), "IDD_ROT_AXIS");
    EXPECT_EQ(TwistTool, 0);
    EXPECT_EQ(CommandBusy, 0);
    EXPECT_EQ(ObjectTable[0]->header.active, 1);
    EXPECT_EQ(ObjectTable[1]->header.active, 0);
    EXPECT_EQ(ObjectTable[2]->header.active, 0);

    // Face 1 is marked again by hand, to show the accepted run clears it too.
    ObjectTable[1]->header.active = 1;
    dialogs.setAnswer(1);
    command(CMD_TOOLS_TWIST);
    EXPECT_EQ(ObjectTable[0]->header.active, 1);
    EXPECT_EQ(ObjectTable[1]->header.active, 0);
    // Once accepted, the tool is armed about the cursor and the last mouse position is taken as
    // the client centre, in integer halves.
    EXPECT_EQ(TwistTool, 1);
    EXPECT_EQ(CommandBusy, 1);
    EXPECT_EQ(AboutCursor, 1);
    EXPECT_EQ(LastMouseX, ClientWidth / 2);
    EXPECT_EQ(LastMouseY, ClientHeight / 2);
}

// ---- Small keys -------------------------------------------------------------

// 'h' hides the camera-target line and both icons and shows them again; both
// pictures come back exactly.
TEST_F(KeyTest, HTogglesTheCameraIconsInBothPictures)
{
    PlaceCamera();
    // The icons are moved apart on the screen so the camera icon, the target icon and the midpoint
    // of the line between them are three distinct pixels.
    SetPoint(PT_CAMERA, -100.0, 50.0, 0.0);
    SetPoint(PT_TARGET, 80.0, -40.0, 0.0);
    for (int32_t p : {PT_CAMERA, PT_TARGET})
        ProjectPoint(PointTable[p]);
    // The redraw is sent and then pumped, so the off-screen picture is complete before any pixel
    // is read.
    SendMessageA(window(), PM_REDRAW, 0, 0);
    qntest::PumpUntilIdle();
    HDC memory = MainDrawContext.memoryDC;
    ASSERT_NE(memory, nullptr);
    const PointRec& camera = *PointTable[PT_CAMERA];
    const PointRec& target = *PointTable[PT_TARGET];
    // The middle of the line between the two, and the icon centres.
    const POINT probes[] = {{camera.screenX, camera.screenY},
                            {target.screenX, target.screenY},
                            {(camera.screenX + target.screenX) / 2, (camera.screenY + target.screenY) / 2}};
    std::vector<COLORREF> shown;
    for (const POINT& p : probes)
        shown.push_back(GetPixel(memory, p.x, p.y));

    // The hide takes effect without posting a redraw, so the changed pixels come from 'h'
    // redrawing the picture directly.
    character('h');
    EXPECT_EQ(IconsHidden, 1);
    EXPECT_FALSE(redrawPosted());
    int changed = 0;
    for (size_t i = 0; i < shown.size(); ++i)
        changed += GetPixel(memory, probes[i].x, probes[i].y) != shown[i];
    EXPECT_GT(changed, 0) << "the line or an icon went";

    // The second 'h' must restore every probe to its original colour exactly, not merely change it
    // again.
    character('h');
    EXPECT_EQ(IconsHidden, 0);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(GetPixel(memory, probes[i].x, probes[i].y), shown[i]) << "probe " << i;
}

TEST_F(KeyTest, SpaceRepaintsAndZArmsZoomWindow)
{
    character(' ');
    EXPECT_TRUE(redrawPosted());
    character('z');
    // 'z' arms zoom-window with no corner clicked yet.
    EXPECT_EQ(ZoomTool, 1);
    EXPECT_EQ(ZoomClicks, 0);
}

TEST_F(KeyTest, F5TogglesTheMode)
{
    // The fixture starts in Point Mode, so the first F5 gives 0 and the second gives 1.
    key(VK_F5);
    EXPECT_EQ(PointMode, 0);
    key(VK_F5);
    EXPECT_EQ(PointMode, 1);
}

}  // namespace

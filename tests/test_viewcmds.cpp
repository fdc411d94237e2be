// The View menu on the real main window: the view switches, the camera
// toggle, the preview, the display toggles, and the ending of an armed
// tool when the view crosses camera space.
#include <string>

#include "resources/ids.h"
#include "tests/support/viewfixture.h"
#include "view/addtools.h"

using qntest::ViewTest;

namespace {

// Packs a point into a mouse message's lParam: each coordinate is cut to a signed 16-bit value
// first, so -1 becomes 0xFFFF in its word rather than spilling into the other.
LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y))); }

class ViewCommandTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The start-up's own boxes are not the commands'.
        boxes.clear();
        // Each test starts with no tool armed and no command busy, whatever the start-up or an
        // earlier test left.
        AddBusy = CommandBusy = 0;
        AddParallelogramTool = AddPolygonTool = 0;
    }
    // Disarms the tools, frees the point list and zeroes its count before the base tear-down, so
    // the next test inherits none of them.
    void TearDown() override
    {
        AddParallelogramTool = AddPolygonTool = AddBusy = 0;
        FreePointList();
        PointListCount = 0;
        ViewTest::TearDown();
    }
    // SendMessageA returns only after the window has handled the message, so a check on the next
    // line sees the command's effect.
    void command(unsigned id) { SendMessageA(window(), WM_COMMAND, id, 0); }
    void leftClick(int x, int y) { SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }

    // Sets the camera and target points and the matching settings together, 100 apart along z, so
    // that the camera view can be entered.
    static void PlaceCamera()
    {
        SetPoint(PT_CAMERA, 0.0, 0.0, -100.0);
        SetPoint(PT_TARGET, 0.0, 0.0, 0.0);
        GlobalSettings->fromX = GlobalSettings->fromY = 0.0;
        GlobalSettings->fromZ = -100.0;
        GlobalSettings->atX = GlobalSettings->atY = GlobalSettings->atZ = 0.0;
    }

    std::string title() const
    {
        // The title is cut to 255 characters; the checks only look for short parts such as " -
        // TOP".
        char text[256] = "";
        GetWindowTextA(window(), text, sizeof text);
        return text;
    }
};

struct OrthoCase {
    const char* name;
    unsigned command;
    // Points at the global view flag that the command should set to 1.
    uint8_t* flag;
    const char* titlePart;
};

class OrthoViewTest : public ViewCommandTest, public ::testing::WithParamInterface<OrthoCase> {};

TEST_P(OrthoViewTest, LeavesTheCameraViewAndShowsTheView)
{
    const OrthoCase& c = GetParam();
    // The camera view is entered first, so each case crosses out of camera space; the point must
    // come back at (3, 4, 5) within 1e-9.
    PlaceCamera();
    const int32_t p = AddPoint(3.0, 4.0, 5.0);
    command(CMD_VIEW_CAMERA);
    ASSERT_EQ(CameraSpace, 1);
    command(c.command);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(PerspectiveView, 0);
    EXPECT_EQ(*c.flag, 1);
    // Exactly one of the three orthogonal flags may be set.
    EXPECT_EQ(FrontView + TopView + SideView, 1);
    EXPECT_NE(title().find(c.titlePart), std::string::npos) << title();
    EXPECT_NEAR(PointTable[p]->x, 3.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->y, 4.0, 1e-9);
    EXPECT_NEAR(PointTable[p]->z, 5.0, 1e-9);
}

// Each instance is named after its case, for example
// Views/OrthoViewTest.LeavesTheCameraViewAndShowsTheView/front.
INSTANTIATE_TEST_SUITE_P(Views, OrthoViewTest,
                         ::testing::Values(OrthoCase{"front", CMD_VIEW_FRONT, &FrontView, " - FRONT"},
                                           OrthoCase{"top", CMD_VIEW_TOP, &TopView, " - TOP"},
                                           OrthoCase{"side", CMD_VIEW_SIDE, &SideView, " - SIDE"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ViewCommandTest, CameraTwiceReturnsToTheViewAndScaleShownBefore)
{
    PlaceCamera();
    SetTopView();
    ViewScale = 0.5;
    // The tables are rebuilt for scale 0.5, so the second camera command must restore both the top
    // view and that scale.
    BuildViewTables(nullptr);
    command(CMD_VIEW_CAMERA);
    ASSERT_EQ(PerspectiveView, 1);
    command(CMD_VIEW_CAMERA);
    EXPECT_EQ(PerspectiveView, 0);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(TopView, 1);
    EXPECT_EQ(ViewScale, 0.5);
    EXPECT_NE(title().find(" - TOP"), std::string::npos);
}

TEST_F(ViewCommandTest, FrontFromCameraViewEndsAnArmedParallelogram)
{
    PlaceCamera();
    command(CMD_VIEW_CAMERA);
    ASSERT_EQ(CameraSpace, 1);
    const int32_t points = LastPoint, objects = LastObject;
    // Arming the tool adds one object at once; leaving camera space must take it away again.
    command(CMD_OBJECTS_PARALLELOGRAM);
    ASSERT_EQ(AddParallelogramTool, 1);
    ASSERT_EQ(LastObject, objects + 1);
    command(CMD_VIEW_FRONT);
    EXPECT_EQ(AddParallelogramTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    // The mouse goes on without touching a record.
    leftClick(CenterX, CenterY);
    EXPECT_EQ(LastPoint, points);
}

TEST_F(ViewCommandTest, FrontInAnOrthogonalViewKeepsTheArmedTool)
{
    SetTopView();
    // Here the view never enters or leaves camera space, so the armed tool stays.
    command(CMD_OBJECTS_POLYGON);
    ASSERT_EQ(AddPolygonTool, 1);
    command(CMD_VIEW_FRONT);
    EXPECT_EQ(AddPolygonTool, 1);
    EXPECT_EQ(FrontView, 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ViewCommandTest, PreviewSetsItsModeOnlyWhenTheCameraViewWasEntered)
{
    // Camera and target on one spot: the camera view cannot be entered.
    SetPoint(PT_CAMERA, 0.0, 0.0, 0.0);
    SetPoint(PT_TARGET, 0.0, 0.0, 0.0);
    // The failed entry shows one box and leaves preview mode off.
    command(CMD_VIEW_PREVIEW);
    EXPECT_EQ(PreviewMode, 0);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(boxes.boxes().size(), 1u);

    PlaceCamera();
    command(CMD_VIEW_PREVIEW);
    EXPECT_EQ(PreviewMode, 1);
    EXPECT_EQ(CameraSpace, 1);
    EXPECT_NE(title().find(" - PERSPECTIVE"), std::string::npos) << title();
}

TEST_F(ViewCommandTest, PointCloudTogglesItsCheckMark)
{
    HMENU menu = GetMenu(window());
    ASSERT_NE(menu, nullptr);
    for (int round = 1; round <= 3; ++round) {
        command(CMD_VIEW_POINT_CLOUD);
        // Rounds 1 and 3 turn it on and round 2 turns it off; the menu's check mark must follow
        // each time.
        const bool on = round % 2 == 1;
        EXPECT_EQ(PointCloud, on ? 1 : 0);
        EXPECT_EQ((GetMenuState(menu, CMD_VIEW_POINT_CLOUD, MF_BYCOMMAND) & MF_CHECKED) != 0, on) << round;
    }
}

TEST_F(ViewCommandTest, AxesToggleAndTheDimensionsAreNotImplemented)
{
    command(CMD_VIEW_AXES);
    EXPECT_EQ(AxesShown, 1);
    command(CMD_VIEW_AXES);
    EXPECT_EQ(AxesShown, 0);
    // Each of the two dimension commands shows its own information box.
    command(CMD_DIMENSION_2D);
    command(CMD_DIMENSION_3D);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const auto& box : boxes.boxes()) {
        EXPECT_EQ(box.text, "Not Implemented Yet");
        EXPECT_EQ(box.caption, "Info");
        EXPECT_EQ(box.style & MB_ICONINFORMATION, static_cast<UINT>(MB_ICONINFORMATION));
    }
}

}  // namespace

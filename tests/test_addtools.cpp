// The creation tools on the real main window: the primitives picked with
// the rubber circle, the parallelogram, the outline tools and what each does
// when the tables are full.
#include <math.h>

#include <string.h>

#include <memory>
#include <string>
#include <vector>

#include "dialogs/idd_extr.h"
#include "dialogs/idd_liss.h"
#include "dialogs/idd_spin.h"
#include "resources/ids.h"
#include "tests/support/viewfixture.h"
#include "view/addtools.h"
#include "view/selection.h"

using qntest::DialogDriver;
using qntest::PressButton;
using qntest::ViewTest;

namespace {

// Packs x and y into the mouse-message LPARAM as signed 16-bit words, so a negative offset such as
// at(-10, 5) arrives as the same negative pixel once the window procedure reads the words back as
// signed values.
LPARAM at(int x, int y) { return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y))); }

// Fixture for every Add-tool test: each test starts with no tool armed, no point list, the cursor
// at the world origin and empty box and dialog logs, so later expectations count only what the
// tool under test produced.
class AddToolTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The tool flags are globals that outlive a test, so a tool left armed by an earlier test
        // would make the next arming be refused with the "Complete Add command" box.
        ResetTools();
        // The start-up's own boxes and dialogs are not the tools'.
        boxes.clear();
        dialogs.clear();
        // The cursor is put back at the origin and reprojected so its screen position matches;
        // Spin turns points about the vertical line through the cursor, so a cursor left elsewhere
        // would change where copies land.
        CursorPoint->x = CursorPoint->y = CursorPoint->z = 0.0;
        ProjectPoint(CursorPoint);
    }
    void TearDown() override
    {
        // Disarm before the base teardown so no flag, step counter or point list leaks into the
        // next test.
        ResetTools();
        ViewTest::TearDown();
    }

    // Clears every Add flag, the busy flags and the three step counters, then frees the point list
    // and zeroes its count so a list tool's next arming starts from an empty list.
    static void ResetTools()
    {
        AddPointTool = AddSphereTool = AddLampTool = AddAnnulusTool = AddSuperQuadricTool = 0;
        AddParallelogramTool = AddWaveSourceTool = AddPolygonTool = AddSpinTool = AddExtrudeTool = 0;
        TypedClick = CommandBusy = AddBusy = 0;
        SphereStep = RingStep = WaveStep = 0;
        FreePointList();
        PointListCount = 0;
    }

    // Each helper goes through SendMessageA, which returns only after the window procedure has
    // handled the message, so the globals can be checked straight after the call.
    void move(int x, int y) { SendMessageA(window(), WM_MOUSEMOVE, 0, at(x, y)); }
    void leftClick(int x, int y) { SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }
    void rightClick(int x, int y) { SendMessageA(window(), WM_RBUTTONDOWN, MK_RBUTTON, at(x, y)); }
    void command(unsigned id) { SendMessageA(window(), WM_COMMAND, id, 0); }
    // Moves before pressing, as a real mouse would, so the tool sees the rubber band and cursor
    // already at the click position.
    void moveAndClick(int x, int y)
    {
        move(x, y);
        leftClick(x, y);
    }

    // Simulates a click whose position was typed: the tool is expected to take TypedCoords rather
    // than the pixel, as the annulus test shows with (3, 4, 0) giving a radius of exactly 5. Only
    // a button-down is sent, with no move first.
    void typedClick(double x, double y, double z)
    {
        TypedCoords[0] = x;
        TypedCoords[1] = y;
        TypedCoords[2] = z;
        // Only x, y and z are given; the zeroed fields are filled by ProjectPoint with the pixel
        // the click is sent to.
        PointRec scratch = {x, y, z, 0, 0, 0, 0};
        ProjectPoint(&scratch);
        TypedClick = 1;
        leftClick(scratch.screenX, scratch.screenY);
    }

    // Makes a fresh attribute and checks it is a real one (above 0), so tests can require that
    // each new object carries the newest attribute.
    static int16_t UseNewAttribute()
    {
        const int16_t attribute = NewAttribute();
        EXPECT_GT(attribute, 0);
        return attribute;
    }

    // Fills the point table; answers how many points it made.
    static int FillPoints()
    {
        // NewPoint answers a negative index once the table has no room; after this loop, any tool
        // step that needs a new point must take its full-table path.
        int made = 0;
        while (NewPoint(nullptr) >= 0)
            ++made;
        return made;
    }
    // Same idea for objects: loops with an empty body until NewObject fails, leaving the object
    // table full.
    static void FillObjects()
    {
        while (NewObject(OBJ_POLYGON) >= 0) {
        }
    }

    // Message-box texts in the order they were shown, so a test can compare the whole list and
    // catch an extra box as well as a wrong one.
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes())
            texts.push_back(box.text);
        return texts;
    }

    // Tools add a suffix such as " - Add Sphere" to the window caption while armed; tests read the
    // caption to see whether a tool is armed.
    std::string title() const
    {
        char text[256] = "";
        GetWindowTextA(window(), text, sizeof text);
        return text;
    }
};

// ---- radii picked with the rubber circle ---------------------------------------------

struct RadiusCase {
    // Pixel offset of the radius click from the centre's screen position, and the radius that
    // offset must give.
    int dx, dy;
    double expected;
};

class SphereRadiusTest : public AddToolTest, public ::testing::WithParamInterface<RadiusCase> {};

// At scale 0.8 the radius is the pixel distance times the scale: 50 pixels across gives 40, and
// -30 gives 24, since only the distance counts. The 100-pixel vertical case carries a further
// factor on its pixels before the scale.
TEST_P(SphereRadiusTest, RadiusIsThePixelDistanceTimesTheScale)
{
    const RadiusCase& c = GetParam();
    ViewScale = 0.8;
    // Rebuilds the projection for the new scale so the clicks and the centre's screen position use
    // it.
    BuildViewTables(nullptr);
    const int16_t attribute = UseNewAttribute();
    command(CMD_OBJECTS_SPHERE);
    ASSERT_EQ(AddSphereTool, 1);
    moveAndClick(CenterX, CenterY);
    ASSERT_EQ(SphereStep, 1);
    // The first click makes the centre point; the offsets are taken from where that point
    // projects, not from CenterX, so a rounding of its position does not enter the expected
    // radius.
    const int32_t centre = LastPoint;
    const PointRec& p = *PointTable[centre];
    move(p.screenX + c.dx, p.screenY + c.dy);
    leftClick(p.screenX + c.dx, p.screenY + c.dy);

    ASSERT_EQ(LastObject, 0);
    const SphereRec& s = ObjectTable[0]->sphere;
    EXPECT_DOUBLE_EQ(s.radius, c.expected);
    EXPECT_EQ(s.kind, OBJ_SPHERE);
    EXPECT_EQ(s.center, centre);
    EXPECT_EQ(s.attribute, attribute);
    // The new sphere is left unselected, the tool disarms and its step counter returns to 0 for
    // the next arming.
    EXPECT_EQ(s.active, 0);
    EXPECT_EQ(AddSphereTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(SphereStep, 0);
}

INSTANTIATE_TEST_SUITE_P(Offsets, SphereRadiusTest,
                         ::testing::Values(RadiusCase{50, 0, 40.0}, RadiusCase{0, 100, 100 * 1.2062726176115803 * 0.8},
                                           RadiusCase{-30, 0, 24.0}));

// A zoom between the centre click and the radius click moves the centre on
// the screen: the radius is measured from where the picture now shows it,
// whether the mouse moves after the zoom or not.
struct ZoomBetweenCase {
    // The name only labels the case; arm is the command that starts the tool, radius picks the
    // field the second click sets, and moveAfterZoom says whether a mouse move follows the zoom.
    const char* name;
    unsigned arm;
    double (*radius)(const ObjectRec&);
    bool moveAfterZoom;
};

class ZoomBetweenClicksTest : public AddToolTest, public ::testing::WithParamInterface<ZoomBetweenCase> {};

// Traced: the centre is clicked 85 pixels right at the start scale, so it sits 85 units out; Page
// Down sets the scale to 0.85, so 85 / 0.85 puts it at 100 pixels. A click at 150 is then 50
// pixels away, giving 50 × 0.85 = 42.5, allowed one pixel's worth of error.
TEST_P(ZoomBetweenClicksTest, TheRadiusFollowsTheNewScale)
{
    const ZoomBetweenCase& c = GetParam();
    // Answering 0 cancels any dialog the tool opens, which Light Source and Wave Source do only
    // after a later click, so the test needs no dialog driver.
    dialogs.setAnswer(0);
    command(c.arm);
    moveAndClick(CenterX + 85, CenterY);  // the centre at x = 85
    move(CenterX + 125, CenterY);         // 40 pixels out
    SendMessageA(window(), WM_KEYDOWN, VK_NEXT, 0);
    // Lets anything the key press queued run before the scale and the centre's position are
    // checked.
    qntest::PumpUntilIdle();
    ASSERT_NEAR(ViewScale, 0.85, 1e-12);
    ASSERT_NEAR(PointTable[LastPoint]->screenX, CenterX + 100, 1) << "the picture shows the centre here now";

    // 50 pixels from the centre as now shown.
    if (c.moveAfterZoom)
        move(CenterX + 150, CenterY);
    leftClick(CenterX + 150, CenterY);
    ASSERT_EQ(LastObject, 0);
    EXPECT_NEAR(c.radius(*ObjectTable[0]), 50 * 0.85, 0.85);
    // A zoom between the clicks must not produce a message box.
    EXPECT_TRUE(boxes.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Tools, ZoomBetweenClicksTest,
    ::testing::Values(
        ZoomBetweenCase{"sphereAfterAMove", CMD_OBJECTS_SPHERE, [](const ObjectRec& o) { return o.sphere.radius; }, true},
        ZoomBetweenCase{"sphereWithoutAMove", CMD_OBJECTS_SPHERE, [](const ObjectRec& o) { return o.sphere.radius; }, false},
        ZoomBetweenCase{"annulusAfterAMove", CMD_OBJECTS_ANNULUS, [](const ObjectRec& o) { return o.annulus.radius1; }, true},
        ZoomBetweenCase{"annulusWithoutAMove", CMD_OBJECTS_ANNULUS, [](const ObjectRec& o) { return o.annulus.radius1; }, false},
        ZoomBetweenCase{"lampAfterAMove", CMD_OBJECTS_LIGHT_SOURCE, [](const ObjectRec& o) { return o.light.fallOff; }, true},
        ZoomBetweenCase{"waveWithoutAMove", CMD_OBJECTS_WAVE_SOURCE,
                        [](const ObjectRec& o) { return o.wave.crestDistance; }, false}),
    [](const ::testing::TestParamInfo<ZoomBetweenCase>& info) { return std::string(info.param.name); });

// A right click after the centre ends the tool but keeps both the centre point and the sphere,
// whose radius stays 0.
TEST_F(AddToolTest, SphereRightClickAfterTheCentreKeepsPointAndSphere)
{
    command(CMD_OBJECTS_SPHERE);
    moveAndClick(CenterX, CenterY);
    rightClick(CenterX + 5, CenterY);
    EXPECT_EQ(AddSphereTool, 0);
    EXPECT_EQ(AddBusy, 0);
    ASSERT_EQ(LastObject, 0);
    EXPECT_EQ(LastPoint, 0);
    EXPECT_EQ(ObjectTable[0]->sphere.radius, 0.0);
}

// ---- the tool's own record ----------------------------------------------------------

// Commands that run between a tool's clicks without ending it and leave
// another object current: Lissajous its last sphere; Duplicate over the
// tool's own centre a copy of its lamp as the light source the Lamp dialog
// fills.
enum class Between { Lissajous, Duplicate };

struct OwnRecordCase {
    // The name only labels the case; arm starts the Add tool, and between picks the command run
    // after its first click.
    const char* name;
    unsigned arm;
    Between between;
};

class OwnRecordTest : public AddToolTest, public ::testing::WithParamInterface<OwnRecordCase> {
protected:
    // Lissajous writes its parameters when its dialog is accepted (this test types a count of 2),
    // so they are reset before and after; passing dialogs through lets the DialogDriver callbacks
    // fill and press the real dialogs.
    void SetUp() override
    {
        AddToolTest::SetUp();
        LissaParameters = LISSA_DEFAULTS;
        dialogs.passThrough(true);
    }
    void TearDown() override
    {
        LissaParameters = LISSA_DEFAULTS;
        AddToolTest::TearDown();
    }
};

// The first click makes the tool's own object; another command then makes more objects and changes
// the current one. The later clicks must still fill the object the first click made, and leave the
// others as that command made them.
TEST_P(OwnRecordTest, TheLaterClicksFillTheRecordTheFirstMade)
{
    const OwnRecordCase& c = GetParam();
    command(c.arm);
    moveAndClick(CenterX, CenterY);
    const int32_t own = LastObject;
    const int cx = PointTable[LastPoint]->screenX, cy = PointTable[LastPoint]->screenY;

    int32_t others = 0;
    if (c.between == Between::Lissajous) {
        // The driver catches the next dialog: two Lissajous spheres are asked for, and the current
        // object ends as the second of them.
        DialogDriver lissajous([](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_LISSA_COUNT, "2");
            PressButton(dialog, IDOK);
            return true;
        });
        command(CMD_OBJECTS_LISSAJOUS);
        others = 2;
        ASSERT_EQ(CurrentObject, own + 2);
    } else {
        // Select All then Duplicate copies the selection, which here includes the lamp, and starts
        // the Mover without ending the lamp tool.
        command(CMD_TOOLS_SELECT_ALL);
        command(CMD_OBJECTS_DUPLICATE);
        ASSERT_EQ(MoverTool, 1);
        others = 1;
    }
    ASSERT_EQ(LastObject, own + others);

    // A sphere needs only the radius click at 50; the other tools first take a 30-pixel click and
    // then the 50-pixel one.
    const bool sphere = c.arm == CMD_OBJECTS_SPHERE;
    if (!sphere)
        moveAndClick(cx + 30, cy);
    // Light Source and Wave Source open their dialog after the last click.
    const bool lamp = c.arm == CMD_OBJECTS_LIGHT_SOURCE;
    // The driver is made only just before the last click, when Light Source and Wave Source open
    // their dialog, and is reset after it so it cannot catch a later dialog.
    std::unique_ptr<DialogDriver> fill;
    if (lamp || c.arm == CMD_OBJECTS_WAVE_SOURCE)
        fill = std::make_unique<DialogDriver>([lamp](HWND dialog) {
            SetDlgItemTextA(dialog, lamp ? IDC_LAMP_RED : IDC_WAVE_AMPLITUDE, lamp ? "255" : "0.25");
            PressButton(dialog, IDOK);
            return true;
        });
    moveAndClick(cx + 50, cy);
    fill.reset();
    EXPECT_EQ(AddBusy, 0);

    const ObjectRec& o = *ObjectTable[own];
    // At the fixture's scale the pixel offsets 30 and 50 come out as those lengths; the typed red
    // of 255 is expected as a colour of 1.0.
    switch (c.arm) {
    case CMD_OBJECTS_SPHERE:
        EXPECT_EQ(o.sphere.radius, 50.0);
        break;
    case CMD_OBJECTS_ANNULUS:
        EXPECT_EQ(o.annulus.radius1, 30.0);
        EXPECT_EQ(o.annulus.radius2, 50.0);
        break;
    case CMD_OBJECTS_LIGHT_SOURCE:
        EXPECT_EQ(o.light.fallOff, 30.0);
        EXPECT_EQ(o.light.radius, 50.0);
        EXPECT_EQ(o.light.color[0], 1.0);
        break;
    case CMD_OBJECTS_WAVE_SOURCE:
        EXPECT_EQ(o.wave.crestDistance, 30.0);
        EXPECT_EQ(o.wave.propagation, 50.0);
        EXPECT_EQ(o.wave.amplitude, 0.25);
        break;
    }
    // The other command's records keep what it gave them.
    for (int32_t i = own + 1; i <= own + others; ++i) {
        const ObjectRec& other = *ObjectTable[i];
        if (c.between == Between::Lissajous) {
            EXPECT_EQ(other.sphere.radius, 8.0) << "Lissajous sphere " << i;
        } else {
            EXPECT_EQ(other.light.fallOff, 0.0) << "the copy";
            EXPECT_EQ(other.light.radius, 0.0) << "the copy";
            EXPECT_EQ(other.light.color[0], 0.0) << "the copy";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, OwnRecordTest,
    ::testing::Values(OwnRecordCase{"sphereAroundLissajous", CMD_OBJECTS_SPHERE, Between::Lissajous},
                      OwnRecordCase{"annulusAroundLissajous", CMD_OBJECTS_ANNULUS, Between::Lissajous},
                      OwnRecordCase{"lampAroundLissajous", CMD_OBJECTS_LIGHT_SOURCE, Between::Lissajous},
                      OwnRecordCase{"waveAroundLissajous", CMD_OBJECTS_WAVE_SOURCE, Between::Lissajous},
                      OwnRecordCase{"lampAroundItsDuplicate", CMD_OBJECTS_LIGHT_SOURCE, Between::Duplicate}),
    [](const ::testing::TestParamInfo<OwnRecordCase>& info) { return std::string(info.param.name); });

struct AnnulusViewCase {
    // The name only labels the case; setView chooses the view, camera says whether to enter camera
    // view on top of it, and rotX and rotY are the rotations expected.
    const char* name;
    void (*setView)();
    bool camera;
    double rotX, rotY;
};

class AnnulusViewTest : public AddToolTest, public ::testing::WithParamInterface<AnnulusViewCase> {};

// The annulus takes its rotation from the view at the first click: front gives none, top a quarter
// turn (1.57079635) about x, side one about y. Camera view gives none even though the top view was
// set first.
TEST_P(AnnulusViewTest, RotationFollowsTheViewOfTheFirstClick)
{
    const AnnulusViewCase& c = GetParam();
    const int16_t attribute = UseNewAttribute();
    c.setView();
    if (c.camera) {
        // The camera sits 100 units in front of the origin looking at it; fromZ is set to match
        // before camera view is entered.
        SetPoint(PT_CAMERA, 0.0, 0.0, -100.0);
        SetPoint(PT_TARGET, 0.0, 0.0, 0.0);
        GlobalSettings->fromZ = -100.0;
        EnterCameraView();
        ASSERT_EQ(CameraSpace, 1);
    }
    command(CMD_OBJECTS_ANNULUS);
    moveAndClick(CenterX, CenterY);
    moveAndClick(CenterX + 20, CenterY);
    moveAndClick(CenterX + 40, CenterY);
    ASSERT_EQ(LastObject, 0);
    const AnnulusRec& a = ObjectTable[0]->annulus;
    EXPECT_EQ(a.kind, OBJ_ANNULUS);
    EXPECT_EQ(a.rotX, c.rotX);
    EXPECT_EQ(a.rotY, c.rotY);
    EXPECT_EQ(a.rotZ, 0.0);
    EXPECT_EQ(a.attribute, attribute);
    EXPECT_EQ(AddAnnulusTool, 0);
    EXPECT_EQ(AddBusy, 0);
    // The second click is 20 pixels out and the third 40, so the inner radius must come out
    // smaller than the outer.
    EXPECT_LT(a.radius1, a.radius2);
}

INSTANTIATE_TEST_SUITE_P(Views, AnnulusViewTest,
                         ::testing::Values(AnnulusViewCase{"front", SetFrontView, false, 0.0, 0.0},
                                           AnnulusViewCase{"top", SetTopView, false, 1.57079635, 0.0},
                                           AnnulusViewCase{"side", SetSideView, false, 0.0, 1.57079635},
                                           AnnulusViewCase{"camera", SetTopView, true, 0.0, 0.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// A typed position gives its length from the origin, not a screen distance: (3, 4, 0) gives 5 and
// (0, 0, 12) gives 12 in both views, even where z is the depth axis. The rubber and marker circles
// show 5 in pixels, 5 / 0.8 = 6.25.
TEST_F(AddToolTest, AnnulusTypedRadiiAreTheLengthOfTheTypedPosition)
{
    // Each pass arms the tool again and makes a new annulus, read through LastObject.
    for (void (*view)() : {SetFrontView, SetTopView}) {
        view();
        ViewScale = 0.8;
        BuildViewTables(nullptr);
        command(CMD_OBJECTS_ANNULUS);
        moveAndClick(CenterX, CenterY);
        typedClick(3.0, 4.0, 0.0);
        EXPECT_DOUBLE_EQ(RubberRadius, 5.0 / 0.8);  // shown in pixels
        EXPECT_DOUBLE_EQ(MarkerRadius, 5.0 / 0.8);
        typedClick(0.0, 0.0, 12.0);
        const AnnulusRec& a = ObjectTable[LastObject]->annulus;
        EXPECT_DOUBLE_EQ(a.radius1, 5.0);
        EXPECT_DOUBLE_EQ(a.radius2, 12.0);
        EXPECT_EQ(AddAnnulusTool, 0);
    }
}

// The right button neither ends the annulus nor makes its object; the tool stays at its first
// step.
TEST_F(AddToolTest, AnnulusIgnoresTheRightButton)
{
    command(CMD_OBJECTS_ANNULUS);
    moveAndClick(CenterX, CenterY);
    rightClick(CenterX + 10, CenterY);
    EXPECT_EQ(AddAnnulusTool, 1);
    EXPECT_EQ(AddBusy, 1);
    EXPECT_EQ(RingStep, 1);
    EXPECT_EQ(LastObject, 0);
}

// ---- dialogs of Super Quadric, Light Source and Wave Source ------------------------

TEST_F(AddToolTest, SuperQuadricCancelLeavesTheSceneAsBefore)
{
    // Cancelling the Super Quadric dialog must undo the click entirely, point, object and memory
    // count alike; accepting it adds one point and one object and leaves NewPointIndex and
    // NewObjectIndex on them.
    AddPoint(1.0, 2.0, 3.0);
    const int32_t points = LastPoint, objects = LastObject, memory = MemoryUsed;
    dialogs.setAnswer(0);
    command(CMD_OBJECTS_SUPER_QUADRIC);
    moveAndClick(CenterX, CenterY);
    EXPECT_EQ(dialogs.shown(), std::vector<std::string>{"IDD_SUPERQ"});
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    EXPECT_EQ(MemoryUsed, memory);
    EXPECT_EQ(AddSuperQuadricTool, 0);
    EXPECT_EQ(AddBusy, 0);

    dialogs.setAnswer(1);
    command(CMD_OBJECTS_SUPER_QUADRIC);
    moveAndClick(CenterX, CenterY);
    EXPECT_EQ(LastPoint, points + 1);
    ASSERT_EQ(LastObject, objects + 1);
    EXPECT_EQ(ObjectTable[LastObject]->header.kind, OBJ_SUPERQUADRIC);
    EXPECT_EQ(NewObjectIndex, LastObject);
    EXPECT_EQ(NewPointIndex, LastPoint);
}

// With the dialogs cancelled the click values stay: at scale 0.5 the lamp's 40 and 60 pixels give
// 20 and 30, and the wave's 10 and 16 give 5 and 8. The colour, amplitude and damping stay 0.
TEST_F(AddToolTest, LampAndWaveKeepTheToolsValuesAfterCancel)
{
    ViewScale = 0.5;
    BuildViewTables(nullptr);
    dialogs.setAnswer(0);
    command(CMD_OBJECTS_LIGHT_SOURCE);
    moveAndClick(CenterX, CenterY);
    const PointRec& lampCentre = *PointTable[LastPoint];
    moveAndClick(lampCentre.screenX + 40, lampCentre.screenY);
    moveAndClick(lampCentre.screenX + 60, lampCentre.screenY);
    ASSERT_EQ(LastObject, 0);
    const LightSourceRec& lamp = ObjectTable[0]->light;
    EXPECT_EQ(lamp.kind, OBJ_LIGHTSOURCE);
    EXPECT_EQ(lamp.color[0], 0.0);
    EXPECT_EQ(lamp.color[1], 0.0);
    EXPECT_EQ(lamp.color[2], 0.0);
    EXPECT_EQ(lamp.spherical, 1);
    EXPECT_DOUBLE_EQ(lamp.fallOff, 20.0);
    EXPECT_DOUBLE_EQ(lamp.radius, 30.0);
    EXPECT_EQ(AddLampTool, 0);

    command(CMD_OBJECTS_WAVE_SOURCE);
    moveAndClick(CenterX + 100, CenterY);
    const PointRec& waveCentre = *PointTable[LastPoint];
    moveAndClick(waveCentre.screenX + 10, waveCentre.screenY);
    moveAndClick(waveCentre.screenX + 16, waveCentre.screenY);
    ASSERT_EQ(LastObject, 1);
    const WaveSourceRec& wave = ObjectTable[1]->wave;
    EXPECT_EQ(wave.kind, OBJ_WAVESOURCE);
    EXPECT_DOUBLE_EQ(wave.crestDistance, 5.0);
    EXPECT_DOUBLE_EQ(wave.propagation, 8.0);
    EXPECT_EQ(wave.amplitude, 0.0);
    EXPECT_EQ(wave.damping, 0.0);
    EXPECT_EQ(AddWaveSourceTool, 0);
    EXPECT_EQ(dialogs.shown(), (std::vector<std::string>{"IDD_LAMP", "IDD_WAVE"}));
}

// The typed point lies 30 units right of the centre; the expected radius is its projected pixel
// distance from the centre, with vertical pixels weighted by AspectRatio, times the scale. Being
// above 20 shows the radius did not come from the centre pixel. The last click on the centre
// finishes the tool before the next pass.
TEST_F(AddToolTest, LampAndWaveTakeATypedRadiusAtTheTypedPosition)
{
    for (unsigned id : {CMD_OBJECTS_LIGHT_SOURCE, CMD_OBJECTS_WAVE_SOURCE}) {
        command(id);
        moveAndClick(CenterX, CenterY);
        const int16_t cx = PointTable[LastPoint]->screenX, cy = PointTable[LastPoint]->screenY;
        // The mouse stays on the centre: only the typed position gives a radius.
        typedClick(PointTable[LastPoint]->x + 30.0, PointTable[LastPoint]->y, PointTable[LastPoint]->z);
        PointRec typed = {TypedCoords[0], TypedCoords[1], TypedCoords[2], 0, 0, 0, 0};
        ProjectPoint(&typed);
        const double expected = hypot(typed.screenX - cx, (typed.screenY - cy) * AspectRatio) * ViewScale;
        ASSERT_GT(expected, 20.0);
        const ObjectRec* o = ObjectTable[LastObject];
        EXPECT_DOUBLE_EQ(id == CMD_OBJECTS_LIGHT_SOURCE ? o->light.fallOff : o->wave.crestDistance, expected);
        moveAndClick(cx, cy);
    }
}

// ---- Parallelogram ------------------------------------------------------------------------

TEST_F(AddToolTest, ParallelogramArmingMakesTheObjectOnOneNewPoint)
{
    const int16_t attribute = UseNewAttribute();
    command(CMD_OBJECTS_PARALLELOGRAM);
    ASSERT_EQ(AddParallelogramTool, 1);
    ASSERT_EQ(LastPoint, 0);
    ASSERT_EQ(LastObject, 0);
    const ParallelogramRec& g = ObjectTable[0]->parallelogram;
    EXPECT_EQ(g.kind, OBJ_PARALLELOGRAM);
    EXPECT_EQ(g.attribute, attribute);
    EXPECT_EQ(g.pointA, 0);
    EXPECT_EQ(g.pointB, 0);
    EXPECT_EQ(g.pointC, 0);
    EXPECT_EQ(PointTable[0]->active, 0);
    EXPECT_NE(title().find(" - Add Parallelogram"), std::string::npos);
}

// Clicks 50 pixels right and then 40 up: the corners become points 0, 1 and 2, point 2 lying 40 ×
// AspectRatio above point 0 in y, and all three end selected.
TEST_F(AddToolTest, ParallelogramThreeClicksOnEmptySpaceMakeThreeCorners)
{
    command(CMD_OBJECTS_PARALLELOGRAM);
    moveAndClick(CenterX, CenterY);
    moveAndClick(CenterX + 50, CenterY);
    // The right button changes nothing.
    const ParallelogramRec before = ObjectTable[0]->parallelogram;
    const int32_t pointsBefore = LastPoint;
    rightClick(CenterX + 70, CenterY - 20);
    EXPECT_EQ(AddParallelogramTool, 1);
    EXPECT_EQ(AddBusy, 1);
    EXPECT_EQ(PointListCount, 2);
    EXPECT_EQ(LastPoint, pointsBefore);
    EXPECT_EQ(ObjectTable[0]->parallelogram.pointB, before.pointB);
    EXPECT_EQ(ObjectTable[0]->parallelogram.pointC, before.pointC);

    moveAndClick(CenterX, CenterY - 40);
    EXPECT_EQ(AddParallelogramTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastPoint, 2);  // the spare moving point is gone
    EXPECT_EQ(LastObject, 0);
    const ParallelogramRec& g = ObjectTable[0]->parallelogram;
    EXPECT_EQ(g.pointA, 0);
    EXPECT_EQ(g.pointB, 1);
    EXPECT_EQ(g.pointC, 2);
    EXPECT_EQ(PointTable[1]->x - PointTable[0]->x, 50.0);
    EXPECT_DOUBLE_EQ(PointTable[2]->y - PointTable[0]->y, 40.0 * AspectRatio);
    for (int32_t i = 0; i <= 2; ++i)
        EXPECT_EQ(PointTable[i]->active, 1) << i;  // Point Mode
}

// A first click on an existing point makes that point corner A; the two later corners are new
// points, two past it.
TEST_F(AddToolTest, ParallelogramReusesAPointUnderTheFirstClick)
{
    const int32_t existing = AddPoint(-30.0, 10.0, 0.0);
    const PointRec& e = *PointTable[existing];
    command(CMD_OBJECTS_PARALLELOGRAM);
    moveAndClick(e.screenX, e.screenY);
    moveAndClick(CenterX + 50, CenterY);
    moveAndClick(CenterX, CenterY - 40);
    const ParallelogramRec& g = ObjectTable[0]->parallelogram;
    EXPECT_EQ(g.pointA, existing);
    EXPECT_EQ(LastPoint, existing + 2);
    EXPECT_NE(g.pointB, existing);
    EXPECT_NE(g.pointC, g.pointB);
    EXPECT_LE(g.pointB, LastPoint);
    EXPECT_LE(g.pointC, LastPoint);
}

// Point 0 exists, arming makes the moving point 1, the first click keeps it as corner A, and the
// second click keeps point 2 as corner B and makes a new moving point 3. Another point then lands
// at 4. The last click falls on point 0, so 3 is spare and the table closes up: the later point
// moves to 3 and no slot is left empty.
TEST_F(AddToolTest, ParallelogramSpareIsRemovedWithoutAGapWhenNotTheNewest)
{
    const int32_t existing = AddPoint(-30.0, 10.0, 0.0);
    const PointRec& e = *PointTable[existing];
    command(CMD_OBJECTS_PARALLELOGRAM);
    moveAndClick(CenterX, CenterY);
    moveAndClick(CenterX + 50, CenterY);
    const int32_t later = AddPoint(7.0, 7.0, 7.0);  // made by someone else meanwhile
    // The last corner is the existing point, so the moving point is spare
    // and lies below the later point.
    moveAndClick(e.screenX, e.screenY);
    EXPECT_EQ(LastPoint, later - 1);
    for (int32_t i = 0; i <= LastPoint; ++i)
        ASSERT_NE(PointTable[i], nullptr) << i;
    EXPECT_EQ(PointTable[LastPoint]->x, 7.0);
    const ParallelogramRec& g = ObjectTable[0]->parallelogram;
    EXPECT_EQ(g.pointA, existing + 1);
    EXPECT_EQ(g.pointB, existing + 2);
    EXPECT_EQ(g.pointC, existing);
    EXPECT_EQ(AddParallelogramTool, 0);
}

// With the object table full, arming fails with the allocation box and the caption, points and
// objects stay as they were.
TEST_F(AddToolTest, FailedParallelogramArmingChangesNothing)
{
    const std::string before = title();
    FillObjects();
    const int32_t points = LastPoint, objects = LastObject;
    command(CMD_OBJECTS_PARALLELOGRAM);
    EXPECT_EQ(AddParallelogramTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    EXPECT_EQ(title(), before);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to Allocate memory wmcommnd 2403");
}

// ---- full tables -------------------------------------------------------------------------

struct FullCase {
    const char* name;
    // The command that arms the tool, and the address of that tool's flag, so one test can check
    // any tool.
    unsigned command;
    uint8_t* flag;
};

class FullTableTest : public AddToolTest, public ::testing::WithParamInterface<FullCase> {};

// The click needs a point the full table cannot give: one "Maximum Points Reached!" box, the tool
// ends and the counts stay. Comparing the camera marker's header and its next four bytes shows the
// failed click wrote nothing into that record.
TEST_P(FullTableTest, FullPointTableEndsTheToolWithoutWriting)
{
    const FullCase& c = GetParam();
    command(c.command);
    ASSERT_EQ(*c.flag, 1);
    FillPoints();
    const int32_t points = LastPoint, objects = LastObject;
    const ObjectRec marker = *ObjectTable[CAMERA_MARKER];
    moveAndClick(CenterX + 13, CenterY + 7);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Maximum Points Reached!"});
    EXPECT_EQ(*c.flag, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    EXPECT_EQ(memcmp(&marker, ObjectTable[CAMERA_MARKER], sizeof(ObjectHeader) + 4), 0);
}

// Point and Polygon make no object on a click, so only the other tools are run. The click's point
// must be taken back, leaving the point count and the camera point as they were.
TEST_P(FullTableTest, FullObjectTableTakesThePointBackAndEnds)
{
    const FullCase& c = GetParam();
    if (c.flag == &AddPointTool || c.flag == &AddPolygonTool)
        GTEST_SKIP() << "makes no object per click";
    command(c.command);
    FillObjects();
    const int32_t points = LastPoint, objects = LastObject;
    const ObjectRec marker = *ObjectTable[CAMERA_MARKER];
    const PointRec camera = *PointTable[PT_CAMERA];
    moveAndClick(CenterX + 13, CenterY + 7);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(*c.flag, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    EXPECT_EQ(memcmp(&marker, ObjectTable[CAMERA_MARKER], sizeof(ObjectHeader) + 4), 0);
    EXPECT_EQ(memcmp(&camera, PointTable[PT_CAMERA], sizeof(PointRec)), 0);
}

INSTANTIATE_TEST_SUITE_P(Tools, FullTableTest,
                         ::testing::Values(FullCase{"point", CMD_OBJECTS_POINT, &AddPointTool},
                                           FullCase{"sphere", CMD_OBJECTS_SPHERE, &AddSphereTool},
                                           FullCase{"lamp", CMD_OBJECTS_LIGHT_SOURCE, &AddLampTool},
                                           FullCase{"annulus", CMD_OBJECTS_ANNULUS, &AddAnnulusTool},
                                           FullCase{"superq", CMD_OBJECTS_SUPER_QUADRIC, &AddSuperQuadricTool},
                                           FullCase{"wave", CMD_OBJECTS_WAVE_SOURCE, &AddWaveSourceTool},
                                           FullCase{"polygon", CMD_OBJECTS_POLYGON, &AddPolygonTool}),
                         [](const auto& info) { return std::string(info.param.name); });

// The table fills up before the click that needs a new moving point. Short
// of its last corner the parallelogram would stand on one point twice: it
// goes, and the corners clicked so far stay where they were clicked; after
// its last corner it is whole and stays.
struct ParallelogramFullCase {
    const char* name;
    // 0, 1 or 2: how many corners were clicked before the point table was filled.
    int clicksBefore;  // corners clicked while there was room
};

class ParallelogramFullTest : public AddToolTest, public ::testing::WithParamInterface<ParallelogramFullCase> {};

// Arming makes point 0 and each corner click keeps the moving point and makes the next, so after k
// clicks the moving point is point k. Each clicked corner is saved as it was right after its
// click.
TEST_P(ParallelogramFullTest, NothingHalfMadeStays)
{
    const ParallelogramFullCase& c = GetParam();
    const int clicks[3][2] = {{CenterX + 20, CenterY}, {CenterX + 70, CenterY}, {CenterX + 20, CenterY - 50}};
    command(CMD_OBJECTS_PARALLELOGRAM);
    std::vector<PointRec> corners;
    for (int k = 0; k < c.clicksBefore; ++k) {
        moveAndClick(clicks[k][0], clicks[k][1]);
        const ParallelogramRec& g = ObjectTable[0]->parallelogram;
        corners.push_back(*PointTable[k == 0 ? g.pointA : g.pointB]);
    }
    const int32_t cornersMade = LastPoint;  // the moving point is the newest
    FillPoints();
    const int32_t points = LastPoint;
    boxes.clear();

    moveAndClick(clicks[c.clicksBefore][0], clicks[c.clicksBefore][1]);

    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Maximum Points Reached!"});
    EXPECT_EQ(AddParallelogramTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastPoint, points) << "no point is taken back or made";
    // After two corners the table-full click completes the parallelogram: the moving point becomes
    // corner C, 50 pixels up times AspectRatio.
    if (c.clicksBefore == 2) {
        ASSERT_EQ(LastObject, 0);
        const ParallelogramRec& g = ObjectTable[0]->parallelogram;
        EXPECT_EQ(g.pointA, 0);
        EXPECT_EQ(g.pointB, 1);
        EXPECT_EQ(g.pointC, 2);
        EXPECT_DOUBLE_EQ(PointTable[2]->y - PointTable[0]->y, 50.0 * AspectRatio);
        return;
    }
    // Short of the last corner the object is removed, every point up to the moving one stays
    // selected, and the moving point ends at the final click's x, its pixel offset from CenterX.
    EXPECT_EQ(LastObject, -1) << "no parallelogram on one point twice";
    // Every corner clicked, the last one on the point that was moving.
    ASSERT_EQ(cornersMade, c.clicksBefore);
    for (int32_t k = 0; k <= c.clicksBefore; ++k)
        EXPECT_EQ(PointTable[k]->active, 1) << k;
    EXPECT_EQ(PointTable[c.clicksBefore]->x, clicks[c.clicksBefore][0] - CenterX);
    for (int32_t k = 0; k < c.clicksBefore; ++k)
        EXPECT_EQ(PointTable[k]->x, corners[k].x) << k;
}

INSTANTIATE_TEST_SUITE_P(Clicks, ParallelogramFullTest,
                         ::testing::Values(ParallelogramFullCase{"firstCorner", 0},
                                           ParallelogramFullCase{"secondCorner", 1},
                                           ParallelogramFullCase{"lastCorner", 2}),
                         [](const auto& info) { return std::string(info.param.name); });

// No room for the moving point: the arming is refused in the words every
// Add tool uses for a full table, and a running Mover goes on.
TEST_F(AddToolTest, ParallelogramArmedAtAFullTableSaysSoAndLeavesTheMover)
{
    const int32_t selected = AddPoint(10.0, 10.0, 0.0);
    PointTable[selected]->active = 1;
    command(CMD_TOOLS_MOVER);
    ASSERT_EQ(MoverTool, 1);
    FillPoints();
    const int32_t points = LastPoint, objects = LastObject;
    const std::string before = title();
    boxes.clear();

    command(CMD_OBJECTS_PARALLELOGRAM);

    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Maximum Points Reached!"});
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    EXPECT_EQ(AddParallelogramTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, objects);
    EXPECT_EQ(MoverTool, 1);
    EXPECT_EQ(CommandBusy, 1);
    EXPECT_EQ(title(), before);
    move(CursorPoint->screenX + 30, CursorPoint->screenY);
    EXPECT_EQ(PointTable[selected]->x, 40.0) << "the move goes on";
    rightClick(0, 0);
    EXPECT_EQ(MoverTool, 0);
}

// ---- outline tools ------------------------------------------------------------------------

TEST_F(AddToolTest, PolygonOfFivePointsMakesAFanInClickOrder)
{
    const int16_t attribute = UseNewAttribute();
    command(CMD_OBJECTS_POLYGON);
    const int offsets[5][2] = {{0, 0}, {40, 0}, {60, 30}, {30, 60}, {-10, 40}};
    for (const auto& o : offsets)
        moveAndClick(CenterX + o[0], CenterY + o[1]);
    ASSERT_EQ(PointListCount, 5);
    rightClick(CenterX, CenterY);
    EXPECT_EQ(AddPolygonTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(PointList, nullptr);
    ASSERT_EQ(LastObject, 2);
    const int32_t expected[3][3] = {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}};
    for (int f = 0; f < 3; ++f) {
        const PolygonRec& p = ObjectTable[f]->polygon;
        EXPECT_EQ(p.kind, OBJ_POLYGON);
        EXPECT_EQ(p.pointA, expected[f][0]) << f;
        EXPECT_EQ(p.pointB, expected[f][1]) << f;
        EXPECT_EQ(p.pointC, expected[f][2]) << f;
        EXPECT_EQ(p.attribute, attribute);
        EXPECT_EQ(p.active, 0);
    }
    for (int32_t i = 0; i <= 4; ++i)
        EXPECT_EQ(PointTable[i]->active, 0);
}

// Two points are too few: the box is shown, no object is made, and both points stay while the tool
// ends.
TEST_F(AddToolTest, PolygonOfTwoPointsShowsTheMessageAndKeepsThePoints)
{
    command(CMD_OBJECTS_POLYGON);
    moveAndClick(CenterX, CenterY);
    moveAndClick(CenterX + 30, CenterY);
    rightClick(CenterX, CenterY);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"INVALID NEED AT LEAST 3 POINTS FOR A POLYGON"});
    EXPECT_EQ(LastObject, -1);
    EXPECT_EQ(LastPoint, 1);
    EXPECT_EQ(AddPolygonTool, 0);
    EXPECT_EQ(PointList, nullptr);
}

// A click on an existing point lists that point, but a typed click always makes a new point, even
// on the same spot.
TEST_F(AddToolTest, OutlineTakesAClickedPointAndATypedPointAnew)
{
    const int32_t existing = AddPoint(20.0, 0.0, 0.0);
    const PointRec& e = *PointTable[existing];
    command(CMD_OBJECTS_POLYGON);
    moveAndClick(e.screenX, e.screenY);
    typedClick(20.0, 0.0, 0.0);  // on the same spot, yet a new point
    ASSERT_EQ(PointListCount, 2);
    EXPECT_EQ(PointList[0], existing);
    EXPECT_EQ(PointList[1], existing + 1);
    EXPECT_EQ(LastPoint, existing + 1);
}

// The same point may be listed each time; 1000 clicks fill the list's capacity without a box. The
// 1001st gets one box, adds no point and leaves the tool armed.
TEST_F(AddToolTest, TheThousandAndFirstOutlineClickIsRefusedAndTheToolStays)
{
    command(CMD_OBJECTS_POLYGON);
    for (int i = 0; i < 1000; ++i)
        leftClick(CenterX + 10, CenterY + 10);  // the same point each time
    ASSERT_EQ(PointListCount, 1000);
    ASSERT_TRUE(boxes.boxes().empty());
    const int32_t points = LastPoint;
    leftClick(CenterX + 50, CenterY + 50);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(PointListCount, 1000);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(AddPolygonTool, 1);
    EXPECT_EQ(AddBusy, 1);
}


struct SpinCountCase {
    // Sections and profile points given to Spin, and the new points and triangles expected from
    // them.
    int sections, points;
    int newPoints, triangles;
};

class SpinCountTest : public AddToolTest, public ::testing::WithParamInterface<SpinCountCase> {};

// The expected counts are consistent with the inner profile points being copied once per further
// section and the ends capped by fans. For 5 sections and 5 points, three inner points times four
// more rings give 12 points; two caps of 5 and two bands of 5 quads give 30 triangles. Zero or
// negative sections build nothing.
TEST_P(SpinCountTest, SectionsAndPointsGiveTheCounts)
{
    const SpinCountCase& c = GetParam();
    command(CMD_OBJECTS_SPIN);
    for (int i = 0; i < c.points; ++i) {
        TypedCoords[0] = 10.0 + i;
        TypedCoords[1] = 20.0 - 10.0 * i;
        TypedCoords[2] = 0.0;
        PointRec scratch = {TypedCoords[0], TypedCoords[1], TypedCoords[2], 0, 0, 0, 0};
        ProjectPoint(&scratch);
        TypedClick = 1;
        leftClick(scratch.screenX, scratch.screenY);
    }
    const int32_t points = LastPoint;
    SpinSections = static_cast<int16_t>(c.sections);
    rightClick(CenterX, CenterY);
    EXPECT_EQ(LastPoint - points, c.newPoints);
    EXPECT_EQ(LastObject + 1, c.triangles);
    EXPECT_EQ(AddSpinTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(PointList, nullptr);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const PolygonRec& f = ObjectTable[i]->polygon;
        for (int32_t corner : {f.pointA, f.pointB, f.pointC}) {
            EXPECT_GE(corner, 0);
            EXPECT_LE(corner, LastPoint);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Counts, SpinCountTest,
                         ::testing::Values(SpinCountCase{4, 3, 3, 8}, SpinCountCase{3, 2, 4, 6},
                                           SpinCountCase{2, 4, 2, 8}, SpinCountCase{5, 5, 12, 30},
                                           SpinCountCase{1, 3, 0, 2}, SpinCountCase{0, 3, 0, 0},
                                           SpinCountCase{-3, 3, 0, 0}));

// The axis is the vertical line x = 5, z = 2, and both end points lie on it, so only P1 at (15, 0,
// 2), 10 units out, is copied. With 4 sections the copies sit at 90, 180 and 270 degrees and
// SpinSections is left at 3. The faces are two fans, from point 0 and from point 2, round the ring
// 1, 3, 4, 5 and back to 1.
TEST_F(AddToolTest, SpinTurnsTheInnerPointAboutTheVerticalLineThroughTheCursor)
{
    CursorPoint->x = 5.0;
    CursorPoint->z = 2.0;
    ProjectPoint(CursorPoint);
    command(CMD_OBJECTS_SPIN);
    typedClick(5.0, 10.0, 2.0);
    typedClick(15.0, 0.0, 2.0);
    typedClick(5.0, -10.0, 2.0);
    SpinSections = 4;
    rightClick(CenterX, CenterY);
    EXPECT_EQ(SpinSections, 3);
    ASSERT_EQ(LastPoint, 5);
    // Copies of P1 at 90, 180 and 270 degrees in the (x, z) plane.
    const double turned[3][3] = {{5.0, 0.0, 12.0}, {-5.0, 0.0, 2.0}, {5.0, 0.0, -8.0}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(PointTable[3 + k]->x, turned[k][0], 1e-5) << k;
        EXPECT_EQ(PointTable[3 + k]->y, turned[k][1]) << k;
        EXPECT_NEAR(PointTable[3 + k]->z, turned[k][2], 1e-5) << k;
    }
    EXPECT_EQ(PointTable[1]->x, 15.0);
    EXPECT_EQ(PointTable[1]->z, 2.0);
    ASSERT_EQ(LastObject, 7);
    const int32_t faces[8][3] = {{0, 1, 3}, {0, 3, 4}, {0, 4, 5}, {0, 5, 1},
                                 {2, 1, 3}, {2, 3, 4}, {2, 4, 5}, {2, 5, 1}};
    for (int f = 0; f < 8; ++f) {
        const PolygonRec& p = ObjectTable[f]->polygon;
        EXPECT_EQ(p.pointA, faces[f][0]) << f;
        EXPECT_EQ(p.pointB, faces[f][1]) << f;
        EXPECT_EQ(p.pointC, faces[f][2]) << f;
    }
    for (int32_t i = 0; i <= 5; ++i)
        EXPECT_EQ(PointTable[i]->active, 1) << i;
}

// One point cannot be spun: a box is shown, no dialog opens, the tool ends and nothing is built.
TEST_F(AddToolTest, SpinOfOnePointShowsAMessageAndEnds)
{
    command(CMD_OBJECTS_SPIN);
    moveAndClick(CenterX, CenterY);
    SpinSections = 4;
    rightClick(CenterX, CenterY);
    EXPECT_EQ(boxes.boxes().size(), 1u);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(AddSpinTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(LastObject, -1);
}

// The four profile points have two inner points. The table is left with room for one section's two
// copies but not the next, so Spin stops with the full-table box and every face uses only profile
// points or the copies it did make.
TEST_F(AddToolTest, SpinOutOfPointsJoinsOnlyTheSectionsMade)
{
    command(CMD_OBJECTS_SPIN);
    typedClick(0.0, 10.0, 0.0);
    typedClick(10.0, 0.0, 0.0);
    typedClick(20.0, 0.0, 0.0);
    typedClick(0.0, -10.0, 0.0);
    // Room for three more points: one section of two copies, not the next.
    while (LastPoint < MaxPoints - 4 - 3)
        NewPoint(nullptr);
    const int32_t before = LastPoint;
    SpinSections = 4;
    rightClick(CenterX, CenterY);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Maximum Points Reached!"});
    EXPECT_EQ(LastPoint, before + 2);
    EXPECT_GT(LastObject, -1);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const PolygonRec& f = ObjectTable[i]->polygon;
        for (int32_t corner : {f.pointA, f.pointB, f.pointC})
            EXPECT_TRUE(corner <= 3 || (corner > before && corner <= LastPoint)) << i << ": " << corner;
    }
    // Ring 0 to ring 1 only: a cap triangle each end and one band quad.
    EXPECT_EQ(LastObject, 3);
    EXPECT_EQ(AddSpinTool, 0);
}

// Failing allocations while the right click builds the spin gives one box starting "Unable to
// Allocate memory" and adds neither points nor objects.
TEST_F(AddToolTest, SpinWithoutRingsShowsTheAllocationBoxAndBuildsNothing)
{
    command(CMD_OBJECTS_SPIN);
    typedClick(0.0, 10.0, 0.0);
    typedClick(10.0, 0.0, 0.0);
    typedClick(0.0, -10.0, 0.0);
    const int32_t points = LastPoint;
    SpinSections = 4;
    {
        qntest::AllocFailure fail(0, -1);
        rightClick(CenterX, CenterY);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Unable to Allocate memory", 0), 0u);
    EXPECT_EQ(LastPoint, points);
    EXPECT_EQ(LastObject, -1);
    EXPECT_EQ(AddSpinTool, 0);
    EXPECT_EQ(AddBusy, 0);
}

struct ExtrudeCase {
    // The name only labels the case; setView chooses the view, axis is the coordinate index the
    // depth goes along (0 x, 1 y, 2 z), and depth may be negative.
    const char* name;
    void (*setView)();
    int axis;
    double depth;
};

class ExtrudeTest : public AddToolTest, public ::testing::WithParamInterface<ExtrudeCase> {};

// Each profile point is copied with only the view's depth axis shifted by ExtrudeDepth.
// Consecutive profile points are joined by a quad of two triangles; the band is open, with no face
// from the last point back to the first and no caps.
TEST_P(ExtrudeTest, CopiesAlongTheDepthAxisAndMakesAnOpenBand)
{
    const ExtrudeCase& c = GetParam();
    c.setView();
    BuildViewTables(nullptr);
    command(CMD_OBJECTS_EXTRUDE);
    typedClick(1.0, 2.0, 3.0);
    typedClick(11.0, 2.0, 3.0);
    typedClick(11.0, 12.0, 13.0);
    ExtrudeDepth = c.depth;
    rightClick(CenterX, CenterY);
    ASSERT_EQ(LastPoint, 5);
    for (int i = 0; i < 3; ++i) {
        for (int a = 0; a < 3; ++a) {
            const double expected = PointAxis(*PointTable[i], a) + (a == c.axis ? c.depth : 0.0);
            EXPECT_EQ(PointAxis(*PointTable[3 + i], a), expected) << i << " axis " << a;
        }
    }
    ASSERT_EQ(LastObject, 3);
    const int32_t faces[4][3] = {{0, 1, 4}, {0, 4, 3}, {1, 2, 5}, {1, 5, 4}};
    for (int f = 0; f < 4; ++f) {
        const PolygonRec& p = ObjectTable[f]->polygon;
        EXPECT_EQ(p.pointA, faces[f][0]) << f;
        EXPECT_EQ(p.pointB, faces[f][1]) << f;
        EXPECT_EQ(p.pointC, faces[f][2]) << f;
    }
    EXPECT_EQ(AddExtrudeTool, 0);
    EXPECT_EQ(AddBusy, 0);
}

INSTANTIATE_TEST_SUITE_P(Views, ExtrudeTest,
                         ::testing::Values(ExtrudeCase{"top", SetTopView, 1, 10.0},
                                           ExtrudeCase{"front_negative", SetFrontView, 2, -4.5},
                                           ExtrudeCase{"side", SetSideView, 0, 2.0}),
                         [](const auto& info) { return std::string(info.param.name); });

// With room for only two copies, just the first two profile points are copied, so only the quad
// between them, which has both copies, is built: two triangles.
TEST_F(AddToolTest, ExtrudeOutOfPointsBuildsOnlyQuadsWithBothCopies)
{
    command(CMD_OBJECTS_EXTRUDE);
    typedClick(0.0, 0.0, 0.0);
    typedClick(10.0, 0.0, 0.0);
    typedClick(10.0, 10.0, 0.0);
    typedClick(0.0, 10.0, 0.0);
    while (LastPoint < MaxPoints - 4 - 2)
        NewPoint(nullptr);
    const int32_t before = LastPoint;
    ExtrudeDepth = 5.0;
    rightClick(CenterX, CenterY);
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Maximum Points Reached!"});
    EXPECT_EQ(LastPoint, before + 2);
    ASSERT_EQ(LastObject, 1);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const PolygonRec& f = ObjectTable[i]->polygon;
        for (int32_t corner : {f.pointA, f.pointB, f.pointC})
            EXPECT_TRUE(corner <= 3 || corner > before) << corner;
    }
}

// ---- arming ----------------------------------------------------------------------------------

struct ArmCase {
    // The name only labels the case; flag is the tool's armed flag, step the counter arming must
    // zero or null, resetsNewPoint says whether NewPointIndex goes to -1, list whether a point
    // list is made, and titlePart the caption suffix.
    const char* name;
    unsigned command;
    uint8_t* flag;
    int16_t* step;
    bool resetsNewPoint;
    bool list;
    const char* titlePart;
};

class ArmingTest : public AddToolTest, public ::testing::WithParamInterface<ArmCase> {};

// Leftover values are planted first so the test shows what arming resets: list tools get a fresh
// list of 1000 zeroed entries with a count of 0, and tools that make their object on a click reset
// NewPointIndex.
TEST_P(ArmingTest, SetsTheFlagsCountersAndList)
{
    const ArmCase& c = GetParam();
    SphereStep = RingStep = WaveStep = 2;
    NewPointIndex = 7;
    PointListCount = 5;
    command(c.command);
    EXPECT_EQ(*c.flag, 1);
    EXPECT_EQ(AddBusy, 1);
    if (c.step) {
        EXPECT_EQ(*c.step, 0);
    }
    EXPECT_EQ(NewPointIndex, c.resetsNewPoint ? -1 : 7);
    if (c.list) {
        ASSERT_NE(PointList, nullptr);
        EXPECT_EQ(PointListCount, 0);
        EXPECT_EQ(PointListCapacity, 1000);
        for (int i = 0; i < 1000; ++i)
            ASSERT_EQ(PointList[i], 0) << i;
    } else {
        EXPECT_EQ(PointList, nullptr);
    }
    EXPECT_NE(title().find(c.titlePart), std::string::npos) << title();

    // A second Add tool is refused while this one runs.
    command(c.command == CMD_OBJECTS_SPHERE ? CMD_OBJECTS_POINT : CMD_OBJECTS_SPHERE);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "You Must first Complete Add command before another can be selected");
}

INSTANTIATE_TEST_SUITE_P(
    Commands, ArmingTest,
    ::testing::Values(ArmCase{"point", CMD_OBJECTS_POINT, &AddPointTool, nullptr, false, false, " - Add Point"},
                      ArmCase{"sphere", CMD_OBJECTS_SPHERE, &AddSphereTool, &SphereStep, true, false, " - Add Sphere"},
                      ArmCase{"polygon", CMD_OBJECTS_POLYGON, &AddPolygonTool, nullptr, false, true, " - Add Polygon"},
                      ArmCase{"annulus", CMD_OBJECTS_ANNULUS, &AddAnnulusTool, &RingStep, true, false, " - Add Anulous"},
                      ArmCase{"superq", CMD_OBJECTS_SUPER_QUADRIC, &AddSuperQuadricTool, nullptr, true, false,
                              " - Add SuperQuadric"},
                      ArmCase{"wave", CMD_OBJECTS_WAVE_SOURCE, &AddWaveSourceTool, &WaveStep, true, false,
                              " - Add WaveSource"},
                      ArmCase{"lamp", CMD_OBJECTS_LIGHT_SOURCE, &AddLampTool, &RingStep, true, false, " - Add Lamp"},
                      ArmCase{"spin", CMD_OBJECTS_SPIN, &AddSpinTool, nullptr, false, true, " - Add Spin"},
                      ArmCase{"extrude", CMD_OBJECTS_EXTRUDE, &AddExtrudeTool, nullptr, false, true, " - Add Extrude"}),
    [](const auto& info) { return std::string(info.param.name); });

// If the point list cannot be allocated the Polygon tool is not armed and the caption stays as it
// was.
TEST_F(AddToolTest, FailedListAllocationDoesNotArm)
{
    const std::string before = title();
    {
        qntest::AllocFailure fail(0, -1);
        command(CMD_OBJECTS_POLYGON);
    }
    EXPECT_EQ(AddPolygonTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(title(), before);
}

// Mouse and typed clicks each add one unselected point, the typed one at exactly the typed
// coordinates; only the right button ends the tool and removes its caption suffix.
TEST_F(AddToolTest, PointToolAddsInactivePointsUntilTheRightButton)
{
    command(CMD_OBJECTS_POINT);
    moveAndClick(CenterX + 10, CenterY);
    typedClick(1.5, -2.5, 3.5);
    ASSERT_EQ(LastPoint, 1);
    EXPECT_EQ(PointTable[1]->x, 1.5);
    EXPECT_EQ(PointTable[1]->y, -2.5);
    EXPECT_EQ(PointTable[1]->z, 3.5);
    EXPECT_EQ(PointTable[0]->active, 0);
    EXPECT_EQ(AddPointTool, 1);
    rightClick(CenterX, CenterY);
    EXPECT_EQ(AddPointTool, 0);
    EXPECT_EQ(AddBusy, 0);
    EXPECT_EQ(title().find(" - Add Point"), std::string::npos);
}

}  // namespace

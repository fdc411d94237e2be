// The modelling dialogs driven through their controls on the real main
// window: what each shows when it opens, what its buttons store, and the
// commands that open them.
#include <float.h>
#include <math.h>
#include <string.h>

#include <functional>
#include <string>
#include <vector>

#include "dialogs/idd_attr.h"
#include "dialogs/idd_axis.h"
#include "dialogs/idd_cord.h"
#include "dialogs/idd_extr.h"
#include "dialogs/idd_glob.h"
#include "dialogs/idd_lamp.h"
#include "dialogs/idd_liss.h"
#include "dialogs/idd_rotr.h"
#include "dialogs/idd_scal.h"
#include "dialogs/idd_spin.h"
#include "dialogs/idd_supq.h"
#include "dialogs/idd_text.h"
#include "dialogs/idd_wave.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "tests/support/viewfixture.h"
#include "view/selection.h"
#include "view/transform.h"

using qntest::ControlText;
using qntest::DialogDriver;
using qntest::PressButton;

namespace {

// Compares against BST_CHECKED alone, so a button in the indeterminate state reads as unchecked,
// the same as a cleared one.
bool checked(HWND dialog, int id) { return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED; }
// BM_SETCHECK changes only the one button and sends no click notification, so a radio partner is
// not cleared automatically. That is why the tests set both buttons of a pair themselves.
void check(HWND dialog, int id, bool on)
{
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, on ? BST_CHECKED : BST_UNCHECKED, 0);
}
// Reads the thumb position of a scroll bar control (SB_CTL) through its window handle, so the
// result is what the dialog last set on the bar.
int barPosition(HWND dialog, int id) { return GetScrollPos(GetDlgItem(dialog, id), SB_CTL); }
// Sends the dialog the WM_HSCROLL a horizontal bar would send. The thumb position matters only for
// codes such as SB_THUMBPOSITION.
void scroll(HWND dialog, int bar, int code, int thumb = 0)
{
    // The low word carries the scroll code and the high word the thumb position. lParam is the
    // bar's handle, which is how a dialog with several bars tells which one moved.
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(GetDlgItem(dialog, bar)));
}
// Imitates the title-bar close box: the dialog gets SC_CLOSE through the system command path
// instead of a button press. The tests expect this path to store nothing.
void close(HWND dialog) { SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0); }
// Used right after pressing OK: if the window still exists and is visible, the press was refused
// and the dialog is still waiting.
bool open(HWND dialog) { return IsWindow(dialog) && IsWindowVisible(dialog); }

// The colour in the middle of a rectangle given in dialog units.
COLORREF swatchColour(HWND dialog, RECT units)
{
    // Converts the rectangle in place from dialog units to client pixels, so the midpoint below is
    // a pixel inside the swatch whatever the font.
    MapDialogRect(dialog, &units);
    // GetDC on the dialog gives a client-area DC, matching the client coordinates MapDialogRect
    // produced.
    HDC dc = GetDC(dialog);
    const COLORREF colour = GetPixel(dc, (units.left + units.right) / 2, (units.top + units.bottom) / 2);
    // Each GetDC is paired with a ReleaseDC before returning, so repeated probes do not leak
    // device contexts.
    ReleaseDC(dialog, dc);
    return colour;
}

// Drains every PM_REDRAW queued for the window and reports whether there was at least one. Because
// it removes them, a second call returns false until something posts another, which lets tests
// clear the queue and then check.
bool redrawPosted(HWND window)
{
    MSG msg;
    bool posted = false;
    // Setting the filter's minimum and maximum to PM_REDRAW makes PeekMessageA take only that
    // message and leave all others queued.
    while (PeekMessageA(&msg, window, PM_REDRAW, PM_REDRAW, PM_REMOVE))
        posted = true;
    return posted;
}

class ModellingDialogTest : public qntest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        dialogs.passThrough(true);
        // Clears redraw requests left by the fixture's own setup, so later checks see only what
        // the dialog under test posted.
        redrawPosted(window());
    }

    // Opens the dialog with `opener` and runs `step` on it once it shows.
    int run(const std::function<int()>& opener, const std::function<void(HWND)>& step)
    {
        // The driver is created before the opener runs and lives until run returns, so it outlasts
        // the modal dialog. It captures `step` by reference, which stays valid for that whole
        // span.
        DialogDriver driver([&](HWND dialog) {
            step(dialog);
            return true;
        });
        return opener();
    }
};

// GLOBAL

class GlobalDialogTest : public ModellingDialogTest {
protected:
    int runGlobal(const std::function<void(HWND)>& step)
    {
        // The main window is the owner, as when the dialog is opened from the menu.
        return run([&] { return ShowGlobalDialog(window()); }, step);
    }
};

// Each entry shows its own format, traced: columns 640.9 shows "640" with the fraction dropped;
// fromY -12.34567 shows "-12.346", rounded to three decimals; tilt 30 shows "30.000". Colour
// entries are whole numbers capped at 255: hazeG 128 shows "128" with its bar at 128, while
// diffuseB 300 and backgroundR 1e300 both show "255".
TEST_F(GlobalDialogTest, OpensWithEveryEntryInItsFormat)
{
    GlobalSettings->columns = 640.9;
    GlobalSettings->fromY = -12.34567;
    GlobalSettings->tilt = 30;
    GlobalSettings->hazeG = 128;
    GlobalSettings->diffuseB = 300;
    GlobalSettings->backgroundR = 1e300;
    std::vector<std::string> shown;
    int hazeBar = -1, diffuseBar = -1;
    EXPECT_EQ(runGlobal([&](HWND dialog) {
                  for (int id : {IDC_GLOBAL_COLUMNS, IDC_GLOBAL_FROM_Y, IDC_GLOBAL_TILT, IDC_GLOBAL_HAZE_G,
                                 IDC_GLOBAL_DIFFUSE_B, IDC_GLOBAL_BACKGROUND_R})
                      shown.push_back(ControlText(dialog, id));
                  hazeBar = barPosition(dialog, IDC_GLOBAL_HAZE_G_BAR);
                  diffuseBar = barPosition(dialog, IDC_GLOBAL_DIFFUSE_B_BAR);
                  PressButton(dialog, IDC_GLOBAL_CANCEL);
              }),
              0);
    const std::vector<std::string> expected = {"640", "-12.346", "30.000", "128", "255", "255"};
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(hazeBar, 128);
    EXPECT_EQ(diffuseBar, 255);
    // The fixture records the resource name of every dialog shown; the last one must be the global
    // dialog.
    EXPECT_EQ(dialogs.shown().back(), "IDD_GLOBAL");
}

TEST_F(GlobalDialogTest, OkStoresTheFieldsAndMovesTheCameraAndTarget)
{
    // Untouched, it keeps the three decimals it was shown with.
    GlobalSettings->antiAliasThreshold = 0.12345;
    std::string typed300, typedMinus5, paged;
    int bar300 = -1, pagedBar = -1;
    EXPECT_EQ(runGlobal([&](HWND dialog) {
                  // The 70000 typed here is expected back as 4464 in g.columns after OK.
                  SetDlgItemTextA(dialog, IDC_GLOBAL_COLUMNS, "70000");
                  SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_X, "50.5");
                  SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_Y, "20");
                  SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_Z, "-300");
                  SetDlgItemTextA(dialog, IDC_GLOBAL_AT_X, "1");
                  SetDlgItemTextA(dialog, IDC_GLOBAL_AT_Y, "2");
                  SetDlgItemTextA(dialog, IDC_GLOBAL_AT_Z, "3");
                  // Typing 300 is corrected at once, before OK: the box reads "255" and the bar
                  // sits at 255. Below, -5 typed into another colour is left as "-5" and later
                  // stored as -5, so only the upper end is corrected while typing.
                  SetDlgItemTextA(dialog, IDC_GLOBAL_HAZE_R, "300");
                  typed300 = ControlText(dialog, IDC_GLOBAL_HAZE_R);
                  bar300 = barPosition(dialog, IDC_GLOBAL_HAZE_R_BAR);
                  SetDlgItemTextA(dialog, IDC_GLOBAL_DIFFUSE_G, "-5");
                  typedMinus5 = ControlText(dialog, IDC_GLOBAL_DIFFUSE_G);
                  SetDlgItemTextA(dialog, IDC_GLOBAL_BACKGROUND_B, "250");
                  // From 250, a page down can go no higher than 255: both the box and the bar are
                  // expected at 255.
                  scroll(dialog, IDC_GLOBAL_BACKGROUND_B_BAR, SB_PAGEDOWN);
                  paged = ControlText(dialog, IDC_GLOBAL_BACKGROUND_B);
                  pagedBar = barPosition(dialog, IDC_GLOBAL_BACKGROUND_B_BAR);
                  PressButton(dialog, IDC_GLOBAL_OK);
              }),
              1);
    EXPECT_EQ(typed300, "255");
    EXPECT_EQ(bar300, 255);
    EXPECT_EQ(typedMinus5, "-5");
    EXPECT_EQ(paged, "255");
    EXPECT_EQ(pagedBar, 255);

    const GlobalRec& g = *GlobalSettings;
    EXPECT_EQ(g.columns, 4464);
    // Never typed into, yet stored as 0.123: OK reads back the "0.123" the dialog showed for
    // 0.12345, not the original double.
    EXPECT_EQ(g.antiAliasThreshold, 0.123);
    EXPECT_EQ(g.hazeR, 255);
    EXPECT_EQ(g.diffuseG, -5);
    EXPECT_EQ(g.backgroundB, 255);
    EXPECT_EQ(g.fromX, 50.5);
    // OK also moves the camera point to the From fields and the target point to the At fields.
    EXPECT_EQ(PointTable[PT_CAMERA]->x, 50.5);
    EXPECT_EQ(PointTable[PT_CAMERA]->y, 20);
    EXPECT_EQ(PointTable[PT_CAMERA]->z, -300);
    EXPECT_EQ(PointTable[PT_TARGET]->x, 1);
    EXPECT_EQ(PointTable[PT_TARGET]->y, 2);
    EXPECT_EQ(PointTable[PT_TARGET]->z, 3);
    // An accepted OK that changed the camera queues a repaint of the main window.
    EXPECT_TRUE(redrawPosted(window()));
}

TEST_F(GlobalDialogTest, AChangedFromOrAtRepaintsAndAnUnchangedOneDoesNot)
{
    // Each case types "77" into one control, or nothing when the control is 0. Only a change to a
    // From or At value is expected to post a repaint; a changed tilt alone is not.
    const struct {
        int control;  // 0: nothing changed
        bool repaint;
    } cases[] = {{0, false}, {IDC_GLOBAL_TILT, false}, {IDC_GLOBAL_FROM_Y, true}, {IDC_GLOBAL_AT_Z, true}};
    for (const auto& c : cases) {
        // Resetting the three values each round makes "77" a real change in every case, whatever
        // the previous case stored.
        GlobalSettings->fromY = 10;
        GlobalSettings->atZ = 10;
        GlobalSettings->tilt = 0;
        // Drains the repaint the previous case may have posted, so the check below sees only this
        // round's.
        redrawPosted(window());
        EXPECT_EQ(runGlobal([&](HWND dialog) {
                      if (c.control)
                          SetDlgItemTextA(dialog, c.control, "77");
                      PressButton(dialog, IDC_GLOBAL_OK);
                  }),
                  1);
        EXPECT_EQ(redrawPosted(window()), c.repaint) << c.control;
    }
}

TEST_F(GlobalDialogTest, CancelAndCloseStoreNothing)
{
    // This value would be rounded to 0.123 by any OK, so an unchanged record proves Cancel and
    // close wrote nothing, not even the rounded fields.
    GlobalSettings->antiAliasThreshold = 0.12345;
    const GlobalRec before = *GlobalSettings;
    const PointRec camera = *PointTable[PT_CAMERA];
    const PointRec target = *PointTable[PT_TARGET];
    for (bool viaClose : {false, true}) {
        EXPECT_EQ(runGlobal([&](HWND dialog) {
                      SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_X, "999");
                      SetDlgItemTextA(dialog, IDC_GLOBAL_AT_Y, "-999");
                      SetDlgItemTextA(dialog, IDC_GLOBAL_HAZE_B, "12");
                      if (viaClose)
                          close(dialog);
                      else
                          PressButton(dialog, IDC_GLOBAL_CANCEL);
                  }),
                  0);
        // memcmp compares the whole record byte for byte, so any field written, even with an equal
        // value of another bit pattern, fails the check.
        EXPECT_EQ(memcmp(&before, GlobalSettings, sizeof before), 0) << viaClose;
        EXPECT_EQ(memcmp(&camera, PointTable[PT_CAMERA], sizeof camera), 0) << viaClose;
        EXPECT_EQ(memcmp(&target, PointTable[PT_TARGET], sizeof target), 0) << viaClose;
        // The round's own repaint check: Cancel and close must queue nothing, so the queue is
        // still empty.
        EXPECT_FALSE(redrawPosted(window()));
    }
}

TEST_F(GlobalDialogTest, TheSwatchesShowTheTypedColours)
{
    COLORREF haze = 0, diffuse = 0;
    runGlobal([&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_GLOBAL_HAZE_R, "200");
        SetDlgItemTextA(dialog, IDC_GLOBAL_HAZE_G, "100");
        SetDlgItemTextA(dialog, IDC_GLOBAL_HAZE_B, "50");
        SetDlgItemTextA(dialog, IDC_GLOBAL_DIFFUSE_R, "10");
        SetDlgItemTextA(dialog, IDC_GLOBAL_DIFFUSE_G, "20");
        SetDlgItemTextA(dialog, IDC_GLOBAL_DIFFUSE_B, "300");
        // Rectangles are in dialog units, mapped to pixels inside swatchColour. The swatch follows
        // the typed text before any OK.
        haze = swatchColour(dialog, {34, 164, 67, 177});
        diffuse = swatchColour(dialog, {228, 164, 261, 177});
        PressButton(dialog, IDC_GLOBAL_CANCEL);
    });
    EXPECT_EQ(haze, RGB(200, 100, 50));
    // The 300 typed for diffuse blue shows as 255 in the swatch, matching the cap seen in the edit
    // box.
    EXPECT_EQ(diffuse, RGB(10, 20, 255));
}

// In the camera view the dialog works on scene coordinates: leaving the view
// afterwards returns every point where it was.
class GlobalCameraTest : public GlobalDialogTest {
protected:
    void SetUp() override
    {
        GlobalDialogTest::SetUp();
        // The camera point, the target point and the settings are made to agree before entering
        // the camera view, so the dialog starts from a consistent camera.
        SetPoint(PT_CAMERA, 30, 40, -200);
        SetPoint(PT_TARGET, 0, 0, 0);
        GlobalSettings->fromX = 30, GlobalSettings->fromY = 40, GlobalSettings->fromZ = -200;
        GlobalSettings->atX = GlobalSettings->atY = GlobalSettings->atZ = 0;
        GlobalSettings->tilt = 0;
        // Three user points; expectUserPointsBack reads them back at indices 0 to 2.
        for (const double* p : {a, b, c})
            AddPoint(p[0], p[1], p[2]);
        EnterCameraView();
        // ASSERT stops the test if the camera view was not entered, since every check below
        // assumes scene coordinates in camera space.
        ASSERT_EQ(CameraSpace, 1);
        // Set after entering the view, so a test can tell whether the dialog left the scale alone,
        // which it is expected to do while the view stays a camera view.
        ViewScale = 0.8;
        UpdateTitle(window());
    }
    void expectUserPointsBack()
    {
        const double* expected[3] = {a, b, c};
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(PointTable[i]->x, expected[i][0], 1e-9) << i;
            EXPECT_NEAR(PointTable[i]->y, expected[i][1], 1e-9) << i;
            EXPECT_NEAR(PointTable[i]->z, expected[i][2], 1e-9) << i;
        }
    }
    // Members are initialised when the fixture is constructed, before SetUp runs, so SetUp can
    // already add these points.
    const double a[3] = {10, 20, 30}, b[3] = {-50, 5, 80}, c[3] = {0, -70, -15};
};

TEST_F(GlobalCameraTest, ANewTiltOrFromLeavesThePointsWhereTheyWere)
{
    const struct {
        int control;
        const char* text;
    } cases[] = {{IDC_GLOBAL_TILT, "30"}, {IDC_GLOBAL_FROM_X, "-80"}, {IDC_GLOBAL_AT_Y, "25"}};
    for (const auto& c : cases) {
        // Cases run on the same fixture one after another, so each OK builds on the values the
        // earlier cases stored.
        EXPECT_EQ(runGlobal([&](HWND dialog) {
                      SetDlgItemTextA(dialog, c.control, c.text);
                      PressButton(dialog, IDC_GLOBAL_OK);
                  }),
                  1);
        EXPECT_EQ(CameraSpace, 1) << c.text;
        EXPECT_EQ(ViewScale, 0.8) << c.text;
        // Each accepted change keeps the camera view and its 0.8 scale but still posts a repaint.
        EXPECT_TRUE(redrawPosted(window())) << c.text;
        // Leaving the view converts back to user coordinates. There the points must be where they
        // started, and the camera and target must match the stored From and At.
        LeaveCameraView();
        expectUserPointsBack();
        EXPECT_NEAR(PointTable[PT_CAMERA]->x, GlobalSettings->fromX, 1e-9);
        EXPECT_NEAR(PointTable[PT_TARGET]->y, GlobalSettings->atY, 1e-9);
        // Re-enters the camera view and restores the scale that leaving reset, so the next case
        // starts like the first.
        EnterCameraView();
        ViewScale = 0.8;
    }
    // Both earlier changes survive the later cases: the tilt from the first case and From X from
    // the second.
    EXPECT_EQ(GlobalSettings->tilt, 30);
    EXPECT_EQ(GlobalSettings->fromX, -80);
}

TEST_F(GlobalCameraTest, ACameraOnTheTargetStaysOrthographic)
{
    // Installed directly because the dialog is opened by a menu command, not through run.
    DialogDriver driver([](HWND dialog) {
        // A From of 0,0,0 puts the camera on the target, which SetUp placed at the origin.
        SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_X, "0");
        SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_Y, "0");
        SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_Z, "0");
        PressButton(dialog, IDC_GLOBAL_OK);
        return true;
    });
    SendMessageA(window(), WM_COMMAND, CMD_ENVIRONMENT_SET_GLOBAL, 0);
    // Expected outcome: the camera view is left, with perspective off and scale back to 1.0.
    // Exactly one message box is shown, and the title loses "PERSPECTIVE" and shows the front
    // view.
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(PerspectiveView, 0);
    EXPECT_EQ(ViewScale, 1.0);
    expectUserPointsBack();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "The Camara and Target are at the same location!");
    char title[256] = "";
    GetWindowTextA(window(), title, sizeof title);
    EXPECT_EQ(strstr(title, "PERSPECTIVE"), nullptr) << title;
    EXPECT_NE(strstr(title, " - FRONT"), nullptr) << title;
    EXPECT_TRUE(redrawPosted(window()));
}

TEST_F(GlobalDialogTest, TheEnvironmentCommandOpensIt)
{
    DialogDriver driver([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_GLOBAL_FROM_Z, "-123");
        PressButton(dialog, IDC_GLOBAL_OK);
        return true;
    });
    // The menu command is the way a user opens it; the camera z typed in the dialog must reach the
    // camera point.
    SendMessageA(window(), WM_COMMAND, CMD_ENVIRONMENT_SET_GLOBAL, 0);
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown().back(), "IDD_GLOBAL");
    EXPECT_EQ(PointTable[PT_CAMERA]->z, -123);
}

// SuperQ, Wave Source, Lamp, Spin, Extrude

class ParameterDialogTest : public ModellingDialogTest {
protected:
    void SetUp() override
    {
        ModellingDialogTest::SetUp();
        // Kept in NewPointIndex so the test can check that the object the dialog fills is centred
        // on this point.
        NewPointIndex = AddPoint(5, 6, 7);
        CurrentAttribute = 0;
    }
};

TEST_F(ParameterDialogTest, SuperQRefusesNegativeExponentsThenFillsTheNewObject)
{
    // A fresh superquadric, whose eps0 still reads 0.0 before the dialog writes anything.
    NewObjectIndex = NewObject(OBJ_SUPERQUADRIC);
    ASSERT_GE(NewObjectIndex, 0);
    std::vector<std::string> shown;
    bool openAfterRefusal = false;
    double eps0AfterRefusal = -1;
    EXPECT_EQ(run([&] { return ShowSuperQDialog(window()); },
                  [&](HWND dialog) {
                      // Relies on the control ids from EPS0 to ROT_Z being consecutive; the eight
                      // texts read are compared with the defaults below.
                      for (int id = IDC_SUPERQ_EPS0; id <= IDC_SUPERQ_ROT_Z; ++id)
                          shown.push_back(ControlText(dialog, id));
                      // A negative exponent is refused on OK: one INFO box, the dialog stays open
                      // and the object is untouched. Zero is then accepted, so only values below
                      // zero are refused.
                      SetDlgItemTextA(dialog, IDC_SUPERQ_EPS0, "-0.001");
                      PressButton(dialog, IDOK);
                      openAfterRefusal = open(dialog);
                      eps0AfterRefusal = ObjectTable[NewObjectIndex]->superq.eps0;
                      SetDlgItemTextA(dialog, IDC_SUPERQ_EPS0, "0");
                      SetDlgItemTextA(dialog, IDC_SUPERQ_EPS1, "0");
                      SetDlgItemTextA(dialog, IDC_SUPERQ_SCALE_Y, "12.5");
                      SetDlgItemTextA(dialog, IDC_SUPERQ_ROT_Y, "180");
                      PressButton(dialog, IDOK);
                  }),
              1);
    const std::vector<std::string> defaults = {"1.000",  "1.000", "40.000", "40.000",
                                               "40.000", "0.000", "0.000",  "0.000"};
    EXPECT_EQ(shown, defaults);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(eps0AfterRefusal, 0.0) << "nothing is written on a refusal";
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Negative EPS values not allowed!");
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    EXPECT_TRUE(boxes.boxes()[0].style & MB_ICONINFORMATION);

    const SuperQuadricRec& q = ObjectTable[NewObjectIndex]->superq;
    EXPECT_EQ(q.kind, OBJ_SUPERQUADRIC);
    EXPECT_EQ(q.center, NewPointIndex);
    EXPECT_EQ(q.eps0, 0.0);
    EXPECT_EQ(q.eps1, 0.0);
    EXPECT_EQ(q.scaleX, 40.0);
    EXPECT_EQ(q.scaleY, 12.5);
    EXPECT_EQ(q.rotX, 0.0);
    // Degrees typed in the dialog are stored multiplied by this factor; 180 typed gives 180 times
    // it.
    EXPECT_EQ(q.rotY, 180 * 0.01745329277777778);
}

TEST_F(ParameterDialogTest, SuperQAndWaveWriteOnlyIntoALiveObjectOfTheirKind)
{
    const int32_t sphere = NewObject(OBJ_SPHERE);
    // Three targets with no live superquadric or wave source: no object (-1), a sphere of the
    // wrong kind, and an index past the objects made.
    for (int32_t index : {-1, sphere, sphere + 5}) {
        NewObjectIndex = index;
        boxes.clear();
        EXPECT_EQ(run([&] { return ShowSuperQDialog(window()); }, [](HWND d) { PressButton(d, IDOK); }), 0) << index;
        EXPECT_EQ(run([&] { return ShowWaveDialog(window()); }, [](HWND d) { PressButton(d, IDOK); }), 0) << index;
        // Boxes are cleared each round, so two means each dialog showed one message for the same
        // index.
        EXPECT_EQ(boxes.boxes().size(), 2u) << index;
        // The sphere's record keeps its kind and zero radius, so neither dialog wrote into an
        // object of another kind.
        EXPECT_EQ(ObjectTable[sphere]->sphere.radius, 0.0);
        EXPECT_EQ(ObjectTable[sphere]->sphere.kind, OBJ_SPHERE);
    }
}

TEST_F(ParameterDialogTest, WaveSourceBoundsAndItsTwoBoxesInOrder)
{
    NewObjectIndex = NewObject(OBJ_WAVESOURCE);
    // Both amplitude bounds, 0.1 and 0.5, are accepted, as are damping 0 and 1.0. Just outside
    // either amplitude bound is refused. With both out of range, the amplitude box comes first,
    // then the damping box.
    const struct {
        const char* amplitude;
        const char* damping;
        std::vector<std::string> boxes;
    } cases[] = {
        {"0.1", "0", {}},
        {"0.5", "1.0", {}},
        {"0.0999", "0.5", {"Range of AMPLITUDE 0.1 - 0.5!"}},
        {"0.5001", "0.5", {"Range of AMPLITUDE 0.1 - 0.5!"}},
        {"0.05", "2", {"Range of AMPLITUDE 0.1 - 0.5!", "Range of DAMPING 0.0 - 1.0!"}},
    };
    for (const auto& c : cases) {
        WaveSourceRec& wave = ObjectTable[NewObjectIndex]->wave;
        // -7 lies outside both ranges, so any write by the dialog would show.
        wave.amplitude = wave.damping = -7;
        boxes.clear();
        std::string shownAmplitude, shownDamping;
        bool stillOpen = false;
        const int result = run([&] { return ShowWaveDialog(window()); },
                               [&](HWND dialog) {
                                   shownAmplitude = ControlText(dialog, IDC_WAVE_AMPLITUDE);
                                   shownDamping = ControlText(dialog, IDC_WAVE_DAMPING);
                                   SetDlgItemTextA(dialog, IDC_WAVE_AMPLITUDE, c.amplitude);
                                   SetDlgItemTextA(dialog, IDC_WAVE_DAMPING, c.damping);
                                   PressButton(dialog, IDOK);
                                   stillOpen = open(dialog);
                                   // A refused OK leaves the dialog open; Cancel ends it so the
                                   // opener returns.
                                   if (stillOpen)
                                       PressButton(dialog, IDCANCEL);
                               });
        // The dialog opens showing 0.500 and 1.000 even though the record holds -7 each round.
        EXPECT_EQ(shownAmplitude, "0.500");
        EXPECT_EQ(shownDamping, "1.000");
        std::vector<std::string> texts;
        for (const auto& box : boxes.boxes()) {
            texts.push_back(box.text);
            EXPECT_EQ(box.caption, "INFO");
        }
        EXPECT_EQ(texts, c.boxes) << c.amplitude;
        if (c.boxes.empty()) {
            EXPECT_EQ(result, 1);
            // atof of the typed text gives exactly the double the dialog is expected to store.
            EXPECT_EQ(wave.amplitude, atof(c.amplitude));
            EXPECT_EQ(wave.damping, atof(c.damping));
        } else {
            EXPECT_TRUE(stillOpen);
            EXPECT_EQ(result, 0);
            EXPECT_EQ(wave.amplitude, -7) << "nothing is written on a refusal";
        }
    }
}

TEST_F(ParameterDialogTest, LampColourBoxesBarsAndSwatch)
{
    const int32_t lamp = NewObject(OBJ_LIGHTSOURCE);
    CurrentLightSource = &ObjectTable[lamp]->light;
    // Colour parts from 0 to 1 are shown as 0 to 255 with the fraction dropped: 0.5 gives 127.5,
    // shown as "127".
    CurrentLightSource->color[0] = 0.5;
    CurrentLightSource->color[1] = 1.0;
    CurrentLightSource->color[2] = 0.0;
    // A spherical flag of 0 must open with Directional checked and Spherical clear.
    CurrentLightSource->spherical = 0;
    std::vector<std::string> shown;
    bool directional = false;
    std::string typed300, pagedRight, pagedLeft;
    int bar300 = -1, barRight = -1;
    COLORREF swatch = 0;
    EXPECT_EQ(run([&] { return ShowLampDialog(window()); },
                  [&](HWND dialog) {
                      for (int id : {IDC_LAMP_RED, IDC_LAMP_GREEN, IDC_LAMP_BLUE})
                          shown.push_back(ControlText(dialog, id));
                      directional = checked(dialog, IDC_LAMP_DIRECTIONAL) && !checked(dialog, IDC_LAMP_SPHERICAL);
                      SetDlgItemTextA(dialog, IDC_LAMP_RED, "300");
                      typed300 = ControlText(dialog, IDC_LAMP_RED);
                      bar300 = barPosition(dialog, IDC_LAMP_RED_BAR);
                      SetDlgItemTextA(dialog, IDC_LAMP_GREEN, "250");
                      // From 250, a page right stops at 255 in both box and bar. From 10, a page
                      // left stops at 0.
                      scroll(dialog, IDC_LAMP_GREEN_BAR, SB_PAGERIGHT);
                      pagedRight = ControlText(dialog, IDC_LAMP_GREEN);
                      barRight = barPosition(dialog, IDC_LAMP_GREEN_BAR);
                      SetDlgItemTextA(dialog, IDC_LAMP_BLUE, "10");
                      scroll(dialog, IDC_LAMP_BLUE_BAR, SB_PAGELEFT);
                      pagedLeft = ControlText(dialog, IDC_LAMP_BLUE);
                      SetDlgItemTextA(dialog, IDC_LAMP_GREEN, "90");
                      SetDlgItemTextA(dialog, IDC_LAMP_BLUE, "30");
                      // Red is 255 after the earlier 300 was corrected, so the swatch reads
                      // RGB(255, 90, 30).
                      swatch = swatchColour(dialog, {21, 61, 41, 81});
                      // -5 is not corrected while typing and is stored as -5/255, a negative
                      // colour part.
                      SetDlgItemTextA(dialog, IDC_LAMP_BLUE, "-5");
                      check(dialog, IDC_LAMP_DIRECTIONAL, false);
                      check(dialog, IDC_LAMP_SPHERICAL, true);
                      PressButton(dialog, IDOK);
                  }),
              1);
    const std::vector<std::string> expected = {"127", "255", "0"};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(directional);
    EXPECT_EQ(typed300, "255");
    EXPECT_EQ(bar300, 255);
    EXPECT_EQ(pagedRight, "255");
    EXPECT_EQ(barRight, 255);
    EXPECT_EQ(pagedLeft, "0");
    EXPECT_EQ(swatch, RGB(255, 90, 30));
    // Stored parts are the shown values divided by 255: "255" gives 1.0 and "90" gives 90/255.
    EXPECT_EQ(CurrentLightSource->color[0], 1.0);
    EXPECT_EQ(CurrentLightSource->color[1], 90 / 255.0);
    EXPECT_EQ(CurrentLightSource->color[2], -5 / 255.0);
    EXPECT_EQ(CurrentLightSource->spherical, 1);

    // Cancel keeps the record.
    EXPECT_EQ(run([&] { return ShowLampDialog(window()); },
                  [&](HWND dialog) {
                      SetDlgItemTextA(dialog, IDC_LAMP_RED, "0");
                      check(dialog, IDC_LAMP_SPHERICAL, false);
                      PressButton(dialog, IDCANCEL);
                  }),
              0);
    EXPECT_EQ(CurrentLightSource->color[0], 1.0);
    EXPECT_EQ(CurrentLightSource->spherical, 1);
}

// The swatch shows the light's colour as soon as the dialog shows, black
// included.
TEST_F(ParameterDialogTest, LampSwatchShowsTheColourItOpensWith)
{
    // The all-zero colour is among the cases, so the swatch must paint black and not be left
    // blank.
    const struct {
        double red, green, blue;
        COLORREF shown;
    } cases[] = {{0, 0, 0, RGB(0, 0, 0)}, {0.5, 1, 0, RGB(127, 255, 0)}, {1, 1, 1, RGB(255, 255, 255)}};
    const int32_t lamp = NewObject(OBJ_LIGHTSOURCE);
    CurrentLightSource = &ObjectTable[lamp]->light;
    for (const auto& c : cases) {
        CurrentLightSource->color[0] = c.red;
        CurrentLightSource->color[1] = c.green;
        CurrentLightSource->color[2] = c.blue;
        COLORREF swatch = 1, afterRepaint = 1;
        // Returning false while the dialog is still hidden defers the probe until it shows.
        // UpdateWindow then flushes the pending paint, so the pixel read is what was painted.
        DialogDriver driver([&](HWND dialog) {
            // What the user sees: the dialog shown and painted.
            if (!IsWindowVisible(dialog))
                return false;
            UpdateWindow(dialog);
            swatch = swatchColour(dialog, {21, 61, 41, 81});
            // Invalidating the whole client area and painting again checks that a later repaint
            // draws the same colour.
            InvalidateRect(dialog, nullptr, TRUE);
            UpdateWindow(dialog);
            afterRepaint = swatchColour(dialog, {21, 61, 41, 81});
            PressButton(dialog, IDCANCEL);
            return true;
        });
        EXPECT_EQ(ShowLampDialog(window()), 0);
        EXPECT_EQ(swatch, c.shown) << c.red << ' ' << c.green << ' ' << c.blue;
        EXPECT_EQ(afterRepaint, c.shown) << c.red << ' ' << c.green << ' ' << c.blue;
    }
}

TEST_F(ParameterDialogTest, SpinAndExtrudeLeaveTheirNumber)
{
    const struct {
        const char* text;
        int button;  // IDOK, IDCANCEL or SC_CLOSE
        int result;
        int16_t sections;
    } spins[] = {{"12", IDOK, 1, 12}, {"", IDOK, 1, 0}, {"7", IDCANCEL, 0, 0}, {"9", SC_CLOSE, 0, 5}};
    for (const auto& c : spins) {
        SpinSections = 5;
        std::string shown = "unset";
        EXPECT_EQ(run([&] { return ShowSpinDialog(window()); },
                      [&](HWND dialog) {
                          shown = ControlText(dialog, IDC_SPIN_SECTIONS);
                          SetDlgItemTextA(dialog, IDC_SPIN_SECTIONS, c.text);
                          if (c.button == SC_CLOSE)
                              close(dialog);
                          else
                              PressButton(dialog, c.button);
                      }),
                  c.result)
            << c.text;
        // Whatever SpinSections holds, the box opens empty.
        EXPECT_EQ(shown, "");
        EXPECT_EQ(SpinSections, c.sections) << c.text;
    }

    // A negative count is refused and the dialog stays open.
    SpinSections = 5;
    bool stillOpen = false;
    EXPECT_EQ(run([&] { return ShowSpinDialog(window()); },
                  [&](HWND dialog) {
                      SetDlgItemTextA(dialog, IDC_SPIN_SECTIONS, "-3");
                      PressButton(dialog, IDOK);
                      stillOpen = open(dialog);
                      SetDlgItemTextA(dialog, IDC_SPIN_SECTIONS, "4");
                      PressButton(dialog, IDOK);
                  }),
              1);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(SpinSections, 4);
    // boxes were not cleared after the loop, so one box means the loop showed none and the -3
    // showed exactly one.
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");

    const struct {
        const char* text;
        int button;
        int result;
        double depth;
    } extrudes[] = {{"-12.5", IDOK, 1, -12.5}, {"abc", IDOK, 1, 0.0}, {"4", IDCANCEL, 0, 0.0}, {"4", SC_CLOSE, 0, 3.0}};
    for (const auto& c : extrudes) {
        ExtrudeDepth = 3.0;
        EXPECT_EQ(run([&] { return ShowExtrudeDialog(window()); },
                      [&](HWND dialog) {
                          SetDlgItemTextA(dialog, IDC_EXTRUDE_DEPTH, c.text);
                          if (c.button == SC_CLOSE)
                              close(dialog);
                          else
                              PressButton(dialog, c.button);
                      }),
                  c.result)
            << c.text;
        EXPECT_EQ(ExtrudeDepth, c.depth) << c.text;
    }
}

// Rotation Axis, Rotator, Scaler, Coordinates

TEST_F(ModellingDialogTest, RotationAxisShowsAndTakesTheCheckedAxis)
{
    const struct {
        int16_t before;
        bool shown[3];
        int press;  // 0: uncheck all
        int16_t after;
    } cases[] = {
        {2, {false, false, true}, 0, 1},
        {1, {false, true, false}, IDC_AXIS_X, 0},
        {0, {true, false, false}, IDC_AXIS_Z, 2},
        {7, {false, false, false}, IDC_AXIS_Y, 1},
    };
    for (const auto& c : cases) {
        RotationAxis = c.before;
        bool shown[3] = {};
        EXPECT_EQ(run([&] { return ShowRotAxisDialog(window()); },
                      [&](HWND dialog) {
                          for (int k = 0; k < 3; ++k) {
                              shown[k] = checked(dialog, IDC_AXIS_X + k);
                              // Sets each of the three boxes so that only the one named by `press`
                              // is checked, or none at all.
                              check(dialog, IDC_AXIS_X + k, IDC_AXIS_X + k == c.press);
                          }
                          PressButton(dialog, IDOK);
                      }),
                  1);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(shown[k], c.shown[k]) << c.before << ' ' << k;
        EXPECT_EQ(RotationAxis, c.after) << c.before;
    }
    // With Z unchecked and X checked, Cancel keeps axis 2.
    RotationAxis = 2;
    EXPECT_EQ(run([&] { return ShowRotAxisDialog(window()); },
                  [](HWND dialog) {
                      check(dialog, IDC_AXIS_Z, false);
                      check(dialog, IDC_AXIS_X, true);
                      PressButton(dialog, IDCANCEL);
                  }),
              0);
    EXPECT_EQ(RotationAxis, 2);
}

TEST_F(ModellingDialogTest, RotatorAndScalerTakeTheirNumbersAndPivot)
{
    // Angles are shown with three decimals, and AboutCursor 1 shows the Cursor pivot checked and
    // Center clear.
    RotatorAngles[0] = 15, RotatorAngles[1] = -30, RotatorAngles[2] = 0.5;
    AboutCursor = 1;
    std::vector<std::string> shown;
    bool cursorShown = false;
    EXPECT_EQ(run([&] { return ShowRotatorDialog(window()); },
                  [&](HWND dialog) {
                      for (int id : {IDC_PIVOT_X, IDC_PIVOT_Y, IDC_PIVOT_Z})
                          shown.push_back(ControlText(dialog, id));
                      cursorShown = checked(dialog, IDC_PIVOT_CURSOR) && !checked(dialog, IDC_PIVOT_CENTER);
                      SetDlgItemTextA(dialog, IDC_PIVOT_X, "-400");
                      SetDlgItemTextA(dialog, IDC_PIVOT_Y, "720");
                      // Text that is not a number is stored as 0, while -400 and 720 are stored as
                      // typed with no wrapping.
                      SetDlgItemTextA(dialog, IDC_PIVOT_Z, "abc");
                      check(dialog, IDC_PIVOT_CURSOR, false);
                      check(dialog, IDC_PIVOT_CENTER, true);
                      PressButton(dialog, IDOK);
                  }),
              1);
    const std::vector<std::string> expected = {"15.000", "-30.000", "0.500"};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(cursorShown);
    EXPECT_EQ(RotatorAngles[0], -400);
    EXPECT_EQ(RotatorAngles[1], 720);
    EXPECT_EQ(RotatorAngles[2], 0);
    // Checking Center makes OK store AboutCursor 0.
    EXPECT_EQ(AboutCursor, 0);

    ScalerFactors[0] = ScalerFactors[1] = ScalerFactors[2] = 3;
    bool centerShown = false;
    EXPECT_EQ(run([&] { return ShowScalerDialog(window()); },
                  [&](HWND dialog) {
                      // The scaler opens on Center because the rotator's OK just stored
                      // AboutCursor 0; the two dialogs share that flag.
                      centerShown = checked(dialog, IDC_PIVOT_CENTER) && !checked(dialog, IDC_PIVOT_CURSOR);
                      SetDlgItemTextA(dialog, IDC_PIVOT_X, "-2");
                      SetDlgItemTextA(dialog, IDC_PIVOT_Y, "0");
                      SetDlgItemTextA(dialog, IDC_PIVOT_Z, "0.5");
                      check(dialog, IDC_PIVOT_CURSOR, true);
                      check(dialog, IDC_PIVOT_CENTER, false);
                      PressButton(dialog, IDOK);
                  }),
              1);
    EXPECT_TRUE(centerShown);
    // Expected factors: "-2" gives 2.0, "0" gives 1.0 and "0.5" gives 0.5.
    EXPECT_EQ(ScalerFactors[0], 2.0);
    EXPECT_EQ(ScalerFactors[1], 1.0);
    EXPECT_EQ(ScalerFactors[2], 0.5);
    EXPECT_EQ(AboutCursor, 1);

    EXPECT_EQ(run([&] { return ShowScalerDialog(window()); },
                  [](HWND dialog) {
                      SetDlgItemTextA(dialog, IDC_PIVOT_X, "abc");
                      check(dialog, IDC_PIVOT_CURSOR, false);
                      // Closing by the close box stores neither the factor nor the pivot choice.
                      close(dialog);
                  }),
              0);
    EXPECT_EQ(ScalerFactors[0], 2.0);
    EXPECT_EQ(AboutCursor, 1);
}

TEST_F(ModellingDialogTest, CoordinatesStartAbsoluteAndAddWhenRelative)
{
    // The dialog opens showing the cursor copy 1, 2, 3 with Absolute checked.
    CursorCopy[0] = 1, CursorCopy[1] = 2, CursorCopy[2] = 3;
    TypedCoords[0] = TypedCoords[1] = TypedCoords[2] = 0;
    AboutCursor = 1;
    std::vector<std::string> shown;
    bool absolute = false;
    EXPECT_EQ(run([&] { return ShowCordDialog(window()); },
                  [&](HWND dialog) {
                      for (int id : {IDC_CORD_X, IDC_CORD_Y, IDC_CORD_Z})
                          shown.push_back(ControlText(dialog, id));
                      absolute = checked(dialog, IDC_CORD_ABSOLUTE) && !checked(dialog, IDC_CORD_RELATIVE);
                      check(dialog, IDC_CORD_ABSOLUTE, false);
                      check(dialog, IDC_CORD_RELATIVE, true);
                      SetDlgItemTextA(dialog, IDC_CORD_X, "10");
                      SetDlgItemTextA(dialog, IDC_CORD_Y, "0");
                      SetDlgItemTextA(dialog, IDC_CORD_Z, "-5");
                      PressButton(dialog, IDOK);
                  }),
              1);
    const std::vector<std::string> expected = {"1.000", "2.000", "3.000"};
    EXPECT_EQ(shown, expected);
    EXPECT_TRUE(absolute);
    // Relative adds the typed values to the shown cursor: 1+10, 2+0, 3-5 gives 11, 2, -2. The sum
    // goes into both the cursor copy and the typed coordinates.
    const double sum[3] = {11, 2, -2};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(CursorCopy[k], sum[k]);
        EXPECT_EQ(TypedCoords[k], sum[k]);
    }
    // A relative OK is expected to leave AboutCursor at 0.
    EXPECT_EQ(AboutCursor, 0);

    // The next opening is Absolute again; Cancel changes nothing.
    bool absoluteAgain = false;
    EXPECT_EQ(run([&] { return ShowCordDialog(window()); },
                  [&](HWND dialog) {
                      absoluteAgain = checked(dialog, IDC_CORD_ABSOLUTE) && !checked(dialog, IDC_CORD_RELATIVE);
                      SetDlgItemTextA(dialog, IDC_CORD_X, "99");
                      PressButton(dialog, IDCANCEL);
                  }),
              0);
    // The relative choice from the last OK is not kept: the dialog opens on Absolute again.
    EXPECT_TRUE(absoluteAgain);
    EXPECT_EQ(CursorCopy[0], 11);
    EXPECT_EQ(TypedCoords[0], 11);
    EXPECT_EQ(AboutCursor, 0);

    // An absolute OK with only X changed stores -7 for X and keeps the shown 2 for Y. It also sets
    // AboutCursor back to 1.
    EXPECT_EQ(run([&] { return ShowCordDialog(window()); },
                  [&](HWND dialog) {
                      SetDlgItemTextA(dialog, IDC_CORD_X, "-7");
                      PressButton(dialog, IDOK);
                  }),
              1);
    EXPECT_EQ(CursorCopy[0], -7);
    EXPECT_EQ(TypedCoords[0], -7);
    EXPECT_EQ(TypedCoords[1], 2);
    EXPECT_EQ(AboutCursor, 1);
}

// Lissajous

class LissajousDialogTest : public ModellingDialogTest {
protected:
    void SetUp() override
    {
        ModellingDialogTest::SetUp();
        // LissaParameters outlives a dialog, so it is reset before and after each test; an OK in
        // one test would otherwise change what the next one opens with.
        LissaParameters = LISSA_DEFAULTS;
    }
    void TearDown() override
    {
        LissaParameters = LISSA_DEFAULTS;
        ModellingDialogTest::TearDown();
    }
    int runLissa(const std::function<void(HWND)>& step)
    {
        return run([&] { return ShowLissaDialog(window()); }, step);
    }
    // Reads the fields R to METHOD by consecutive ids, then turns the two check boxes into words,
    // or an empty string when clear. One vector compare then covers texts and boxes.
    static std::vector<std::string> fields(HWND dialog)
    {
        std::vector<std::string> all;
        for (int id = IDC_LISSA_R; id <= IDC_LISSA_METHOD; ++id)
            all.push_back(ControlText(dialog, id));
        all.push_back(checked(dialog, IDC_LISSA_SPHERE) ? "spheres" : "");
        all.push_back(checked(dialog, IDC_LISSA_TRIANGLE) ? "tube" : "");
        return all;
    }
};

TEST_F(LissajousDialogTest, TheObjectsCommandMakesTheDefaultCurveAndRepaints)
{
    std::vector<std::string> shown;
    DialogDriver driver([&](HWND dialog) {
        shown = fields(dialog);
        PressButton(dialog, IDOK);
        return true;
    });
    // The default count shown is "500", and the OK makes points and objects 0 to 499, hence
    // LastPoint 499.
    SendMessageA(window(), WM_COMMAND, CMD_OBJECTS_LISSAJOUS, 0);
    const std::vector<std::string> defaults = {"100", "0.100", "0.250", "1", "1", "1",
                                               "8",   "500",   "Z",     "1", "spheres", ""};
    EXPECT_EQ(shown, defaults);
    EXPECT_EQ(dialogs.shown().back(), "IDD_LISSA");
    EXPECT_EQ(LastPoint, 499);
    EXPECT_EQ(LastObject, 499);
    EXPECT_EQ(ObjectTable[0]->sphere.radius, 8.0);
    EXPECT_EQ(PointTable[0]->z, 100);
    EXPECT_TRUE(redrawPosted(window()));

    // Cancel makes nothing and asks for no repaint.
    DialogDriver cancel([](HWND dialog) {
        PressButton(dialog, IDCANCEL);
        return true;
    });
    SendMessageA(window(), WM_COMMAND, CMD_OBJECTS_LISSAJOUS, 0);
    EXPECT_EQ(LastPoint, 499);
    EXPECT_FALSE(redrawPosted(window()));
}

TEST_F(LissajousDialogTest, ParametersAreKeptFromTheLastOk)
{
    EXPECT_EQ(runLissa([](HWND dialog) {
                  SetDlgItemTextA(dialog, IDC_LISSA_A, "0.12345");
                  SetDlgItemTextA(dialog, IDC_LISSA_COUNT, "3");
                  // A lower-case "y" is accepted as the Y view and is shown again as "Y".
                  SetDlgItemTextA(dialog, IDC_LISSA_VIEW, "y");
                  SetDlgItemTextA(dialog, IDC_LISSA_R, "-40");
                  check(dialog, IDC_LISSA_SPHERE, false);
                  check(dialog, IDC_LISSA_TRIANGLE, true);
                  PressButton(dialog, IDOK);
              }),
              1);
    EXPECT_EQ(LissaParameters.a, 0.12345);
    EXPECT_EQ(LissaParameters.view, LISSA_VIEW_Y);
    EXPECT_FALSE(LissaParameters.spheres);
    // With a count of 3, the test expects LastPoint 11 and LastObject 15.
    EXPECT_EQ(LastPoint, 11);
    EXPECT_EQ(LastObject, 15);

    std::vector<std::string> shown;
    EXPECT_EQ(runLissa([&](HWND dialog) {
                  shown = fields(dialog);
                  SetDlgItemTextA(dialog, IDC_LISSA_R, "55");
                  SetDlgItemTextA(dialog, IDC_LISSA_VIEW, "W");
                  PressButton(dialog, IDCANCEL);
              }),
              0);
    // The values of the last OK come back shown, with a stored 0.12345 shown as "0.123". The
    // Cancel that follows keeps r at -40.
    const std::vector<std::string> kept = {"-40", "0.123", "0.250", "1", "1", "1", "8", "3", "Y", "1", "", "tube"};
    EXPECT_EQ(shown, kept);
    EXPECT_EQ(LissaParameters.r, -40);

    // An OK without a change stores what was shown; W keeps the view.
    EXPECT_EQ(runLissa([](HWND dialog) {
                  SetDlgItemTextA(dialog, IDC_LISSA_VIEW, "W");
                  PressButton(dialog, IDOK);
              }),
              1);
    EXPECT_EQ(LissaParameters.a, 0.123);
    EXPECT_EQ(LissaParameters.view, LISSA_VIEW_Y);
}

TEST_F(LissajousDialogTest, AMethodOutsideOneToFiveIsRefused)
{
    // Both sides of the 1 to 5 range are refused, and so is text that is not a number. Each
    // refusal shows one box, leaves the dialog open, makes nothing and keeps method 1.
    for (const char* method : {"0", "6", "abc"}) {
        boxes.clear();
        bool stillOpen = false;
        EXPECT_EQ(runLissa([&](HWND dialog) {
                      SetDlgItemTextA(dialog, IDC_LISSA_METHOD, method);
                      PressButton(dialog, IDOK);
                      stillOpen = open(dialog);
                      // Cancel ends the dialog left open by the refusal, so runLissa returns 0.
                      PressButton(dialog, IDCANCEL);
                  }),
                  0);
        EXPECT_TRUE(stillOpen) << method;
        EXPECT_EQ(LastPoint, -1) << method;
        ASSERT_EQ(boxes.boxes().size(), 1u) << method;
        EXPECT_EQ(boxes.boxes()[0].text, "Range of METHOD 1 - 5!");
        EXPECT_EQ(LissaParameters.method, 1) << "a refused OK keeps the parameters";
    }
    // A count of no samples is taken as it is and makes nothing.
    boxes.clear();
    // A count of 0 passes the checks: OK stores it, returns 1, shows no box and makes no point.
    EXPECT_EQ(runLissa([&](HWND dialog) {
                  SetDlgItemTextA(dialog, IDC_LISSA_COUNT, "0");
                  PressButton(dialog, IDOK);
              }),
              1);
    EXPECT_EQ(LissaParameters.count, 0);
    EXPECT_EQ(LastPoint, -1);
    EXPECT_TRUE(boxes.boxes().empty());
}

// ---- numbers of every size through the dialogs ---------------------------------------

// The dialogs that show numbers from the scene or from earlier uses: how
// each is opened, brought to its fields and closed with OK, the numbers it
// shows and one field to type into.
struct NumberDialog {
    const char* name;
    std::function<int(HWND owner)> open;
    std::function<void(HWND dialog)> reach;  // brings the fields into view
    int ok, cancel;
    // Each entry returns a reference to the stored number, looked up when called. So one function
    // both sets and reads the value through GlobalSettings, the tables or the globals as they are
    // at that moment.
    std::vector<std::function<double&()>> values;
    int typedField;  // shows the second value
};

// For dialogs that need no step to show their fields.
void stay(HWND) {}
// Moves the texture dialog's code bar straight to `code` with a thumb message; the rows use 6 for
// the image map and 63 for a fractal.
void textureCode(HWND dialog, int code) { scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_THUMBPOSITION, code); }

// Built anew on each call, so the lambdas and the Show functions are bound fresh for every test.
std::vector<NumberDialog> numberDialogs()
{
    return {
        {"GLOBAL", ShowGlobalDialog, stay, IDC_GLOBAL_OK, IDC_GLOBAL_CANCEL,
         {[]() -> double& { return GlobalSettings->fromX; }, []() -> double& { return GlobalSettings->focusDistance; },
          []() -> double& { return GlobalSettings->atZ; }, []() -> double& { return GlobalSettings->tilt; },
          []() -> double& { return GlobalSettings->focusAperture; },
          []() -> double& { return GlobalSettings->focusRefraction; },
          []() -> double& { return GlobalSettings->antiAliasThreshold; }},
         IDC_GLOBAL_DISTANCE},
        {"Edit Attributes", ShowAttributeEditDialog, stay, IDC_ATTR_OK, IDC_ATTR_CANCEL,
         {[]() -> double& { return AttributeTable[0]->mirror; }, []() -> double& { return AttributeTable[0]->fuzz; },
          []() -> double& { return AttributeTable[0]->refraction; }},
         IDC_ATTR_FUZZ},
        {"Edit Textures, image map", ShowTextureEditDialog, [](HWND dialog) { textureCode(dialog, 6); }, IDOK, IDCANCEL,
         {[]() -> double& { return ImageMap.sizeX; }, []() -> double& { return ImageMap.sizeZ; },
          []() -> double& { return ImageMap.edgeX; }, []() -> double& { return ImageMap.edgeZ; }},
         IDC_TEXTURE_VALUE2},
        {"Edit Textures, fractal", ShowTextureEditDialog, [](HWND dialog) { textureCode(dialog, 63); }, IDOK, IDCANCEL,
         {[]() -> double& { return FractalTable[3].scaleY; }, []() -> double& { return FractalTable[3].finalAtt; }},
         IDC_TEXTURE_VALUE5},
        {"Lissajous", ShowLissaDialog, stay, IDOK, IDCANCEL,
         {[]() -> double& { return LissaParameters.a; }, []() -> double& { return LissaParameters.b; }}, IDC_LISSA_B},
        {"Rotator", ShowRotatorDialog, stay, IDOK, IDCANCEL,
         {[]() -> double& { return RotatorAngles[0]; }, []() -> double& { return RotatorAngles[1]; },
          []() -> double& { return RotatorAngles[2]; }},
         IDC_PIVOT_Y},
    };
}

class DialogNumberTest : public ModellingDialogTest {
protected:
    void SetUp() override
    {
        ModellingDialogTest::SetUp();
        LissaParameters = LISSA_DEFAULTS;
        // A count of one keeps each Lissajous OK in these tests down to a single sample.
        LissaParameters.count = 1;
    }
    void TearDown() override
    {
        LissaParameters = LISSA_DEFAULTS;
        ModellingDialogTest::TearDown();
    }
};

// A number shown in a dialog comes back unchanged from an OK without typing,
// however many digits it has: the largest numbers were shown cut to the
// first 127 characters and came back about 1e127.
TEST_F(DialogNumberTest, ANumberShownComesBackFromOkUnchanged)
{
    // From the largest finite doubles down to zero. The huge values need far more digits than
    // three decimals leave short, and they are what the shown-text limit of 127 characters must
    // survive.
    const double values[] = {1e200, -1e200, 1e15, -1e15, DBL_MAX, -DBL_MAX, 1e124, 12.5, -0.25, 0.0};
    for (const NumberDialog& d : numberDialogs())
        for (double value : values) {
            // Names the dialog and value in any failure, since one loop covers every pair.
            SCOPED_TRACE(std::string(d.name) + " " + std::to_string(value));
            // Every shown number of the dialog is set to the same value, so a field read back
            // wrong shows up whichever it is.
            for (const auto& field : d.values)
                field() = value;
            EXPECT_EQ(run([&] { return d.open(window()); },
                          [&](HWND dialog) {
                              d.reach(dialog);
                              PressButton(dialog, d.ok);
                          }),
                      1);
            // Exact equality: the text shown and read back must give the same double, not a near
            // one.
            for (const auto& field : d.values)
                EXPECT_EQ(field(), value);
            EXPECT_TRUE(boxes.boxes().empty());
        }
}

// A typed number too long to be read whole is not stored as its first 127
// characters: OK says so and the dialog stays open with nothing stored. One
// character more than the longest that is read whole is already too long.
TEST_F(DialogNumberTest, ATypedNumberTooLongToReadSaysSo)
{
    // A 3 followed by 126 zeros is 127 characters, the longest text expected to be read whole,
    // giving 3e126.
    const std::string longest = "3" + std::string(126, '0');
    for (const NumberDialog& d : numberDialogs())
        for (const std::string& tooLong : {longest + "0", "2" + std::string(140, '0')}) {
            SCOPED_TRACE(std::string(d.name) + " " + std::to_string(tooLong.size()));
            for (const auto& field : d.values)
                field() = 5.0;
            boxes.clear();
            bool stillOpen = false;
            EXPECT_EQ(run([&] { return d.open(window()); },
                          [&](HWND dialog) {
                              d.reach(dialog);
                              SetDlgItemTextA(dialog, d.typedField, tooLong.c_str());
                              PressButton(dialog, d.ok);
                              stillOpen = open(dialog);
                              // Cancel closes the dialog that the refused OK left open.
                              PressButton(dialog, d.cancel);
                          }),
                      0);
            EXPECT_TRUE(stillOpen);
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, "A number may have at most 127 characters!");
            EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
            // Every field keeps 5.0: the refusal stores none of them, not only the typed one.
            for (const auto& field : d.values)
                EXPECT_EQ(field(), 5.0);

            // 127 characters are read whole.
            boxes.clear();
            EXPECT_EQ(run([&] { return d.open(window()); },
                          [&](HWND dialog) {
                              d.reach(dialog);
                              SetDlgItemTextA(dialog, d.typedField, longest.c_str());
                              PressButton(dialog, d.ok);
                          }),
                      1);
            EXPECT_TRUE(boxes.boxes().empty());
        }
    // Checked after all loops: the last OK of each dialog stored 3e126 in its typed field, the
    // second entry of its value list.
    EXPECT_EQ(GlobalSettings->focusDistance, 3e126);
    EXPECT_EQ(AttributeTable[0]->fuzz, 3e126);
    EXPECT_EQ(ImageMap.sizeZ, 3e126);
    EXPECT_EQ(FractalTable[3].finalAtt, 3e126);
    EXPECT_EQ(LissaParameters.b, 3e126);
    EXPECT_EQ(RotatorAngles[1], 3e126);
}

// Edit Attributes and Edit Textures also store a shown record when another
// one is chosen: a number too long to be read keeps the record shown.
TEST_F(DialogNumberTest, ChoosingAnotherRecordWithANumberTooLongSaysSoAndStays)
{
    // Makes a second attribute, so a line right on the number bar has attribute 1 to move to.
    ASSERT_EQ(NewAttribute(), 1);
    CurrentAttribute = 0;
    AttributeTable[0]->fuzz = 5.0;
    const std::string tooLong = "2" + std::string(140, '0');
    int attributeShown = -1;
    std::string numberShown;
    EXPECT_EQ(run([&] { return ShowAttributeEditDialog(window()); },
                  [&](HWND dialog) {
                      SetDlgItemTextA(dialog, IDC_ATTR_FUZZ, tooLong.c_str());
                      // Moving to attribute 1 would store the shown record first. The too-long
                      // fuzz refuses that, so the bar and the number stay on attribute 0.
                      scroll(dialog, IDC_ATTR_NUMBER_BAR, SB_LINERIGHT);
                      attributeShown = barPosition(dialog, IDC_ATTR_NUMBER_BAR);
                      numberShown = ControlText(dialog, IDC_ATTR_NUMBER);
                      // Add is refused for the same reason: a second identical box, and
                      // LastAttribute stays 1.
                      PressButton(dialog, IDC_ATTR_ADD);
                      PressButton(dialog, IDC_ATTR_CANCEL);
                  }),
              0);
    EXPECT_EQ(attributeShown, 0);
    EXPECT_EQ(numberShown, "0");
    // Neither refused action changed the current attribute or wrote the fuzz, so both keep their
    // values from before the dialog opened.
    EXPECT_EQ(CurrentAttribute, 0);
    EXPECT_EQ(LastAttribute, 1) << "Add made no attribute";
    EXPECT_EQ(AttributeTable[0]->fuzz, 5.0);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "A number may have at most 127 characters!");
    EXPECT_EQ(boxes.boxes()[1].text, "A number may have at most 127 characters!");

    boxes.clear();
    ImageMap.sizeX = 5.0;
    int codeShown = -1;
    EXPECT_EQ(run([&] { return ShowTextureEditDialog(window()); },
                  [&](HWND dialog) {
                      // Chooses the image map code, types a number too long into its first value,
                      // then tries to move to code 7.
                      textureCode(dialog, 6);
                      SetDlgItemTextA(dialog, IDC_TEXTURE_VALUE1, tooLong.c_str());
                      textureCode(dialog, 7);
                      codeShown = barPosition(dialog, IDC_TEXTURE_CODE_BAR);
                      PressButton(dialog, IDCANCEL);
                  }),
              0);
    // The move is refused, so the bar stays on 6 and TextureEditCode stays 6. After Cancel, sizeX
    // keeps 5.0 and only one box was shown.
    EXPECT_EQ(codeShown, 6);
    EXPECT_EQ(TextureEditCode, 6);
    EXPECT_EQ(ImageMap.sizeX, 5.0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "A number may have at most 127 characters!");
}

}  // namespace

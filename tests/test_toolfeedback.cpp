// What the tools and keys leave for the user to see, on the real main window
// shown on the headless display: the prompt line at every step, the window
// picture and the backing store after each tool step, and the few values a
// step hands on (the camera triples, the current point, the click position).
#include <math.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/idd_extr.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "shell/title.h"
#include "tests/support/viewfixture.h"
#include "view/addtools.h"
#include "view/painter.h"
#include "view/selection.h"
#include "view/statusbar.h"
#include "view/surfaces.h"
#include "view/toolbar.h"
#include "view/toolstate.h"

using qntest::DibSurface;
using qntest::ViewTest;

namespace {

LPARAM at(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(static_cast<int16_t>(x)), static_cast<WORD>(static_cast<int16_t>(y)));
}

// Scene units per pixel upwards in the orthographic views at scale 1.
constexpr double kAspect = 1.2062726176115803;

class ToolFeedbackTest : public ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        // The status bar would cover the bottom of the window's picture,
        // which the backing store does not hold.
        statusBarShown = StatusBar != nullptr;
        if (statusBarShown)
            ToggleStatusBar();
        SetWindowPos(window(), nullptr, 0, 0, 760, 560, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        ShowWindow(window(), SW_SHOWNOACTIVATE);
        qntest::PumpUntilIdle();
        GetClientRect(window(), &client);
        ResetView(static_cast<int16_t>(client.right), static_cast<int16_t>(client.bottom));
        ResetTools();
        SetPoint(PT_CURSOR, 0.0, 0.0, 0.0);
        ProjectPoint(CursorPoint);
        boxes.clear();
        dialogs.clear();
    }
    void TearDown() override
    {
        ResetTools();
        PointMode = 1;
        if (statusBarShown && !StatusBar)
            ToggleStatusBar();
        ViewTest::TearDown();
    }

    static void ResetTools()
    {
        for (const ToolRow& tool : ToolRows) {
            *tool.flag = 0;
            if (tool.busy)
                *tool.busy = 0;
        }
        ActivateSense = TypedClick = 0;
        SphereStep = RingStep = WaveStep = 0;
        FreePointList();
        PointListCount = 0;
        SavedPoint = -1;
        IconsHidden = 0;
    }

    void move(int x, int y) { SendMessageA(window(), WM_MOUSEMOVE, 0, at(x, y)); }
    void leftClick(int x, int y) { SendMessageA(window(), WM_LBUTTONDOWN, MK_LBUTTON, at(x, y)); }
    void rightClick(int x, int y) { SendMessageA(window(), WM_RBUTTONDOWN, MK_RBUTTON, at(x, y)); }
    void command(unsigned id) { SendMessageA(window(), WM_COMMAND, id, 0); }
    void character(WPARAM c) { SendMessageA(window(), WM_CHAR, c, 0); }
    void repaint()
    {
        SendMessageA(window(), PM_REDRAW, 0, 0);
        qntest::PumpUntilIdle();
    }

    // A click at the window position of a scene position, taken as typed.
    void typedClick(double x, double y, double z)
    {
        TypedCoords[0] = x;
        TypedCoords[1] = y;
        TypedCoords[2] = z;
        const POINT p = pixelOf(x, y, z);
        TypedClick = 1;
        leftClick(p.x, p.y);
    }

    static POINT pixelOf(double x, double y, double z)
    {
        PointRec p = {};
        p.x = x, p.y = y, p.z = z;
        ProjectPoint(&p);
        return {p.screenX, p.screenY};
    }

    // Everything a device context shows over the client area.
    std::vector<COLORREF> picture(HDC from) const
    {
        DibSurface copy(client.right, client.bottom);
        BitBlt(copy.dc(), 0, 0, client.right, client.bottom, from, 0, 0, SRCCOPY);
        std::vector<COLORREF> pixels;
        pixels.reserve(size_t(client.right) * client.bottom);
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x)
                pixels.push_back(copy.pixel(x, y));
        return pixels;
    }
    static int differing(const std::vector<COLORREF>& a, const std::vector<COLORREF>& b)
    {
        int n = 0;
        for (size_t i = 0; i < a.size() && i < b.size(); ++i)
            n += a[i] != b[i];
        return n;
    }
    COLORREF pixelIn(const std::vector<COLORREF>& pixels, int x, int y) const
    {
        return pixels[size_t(y) * client.right + x];
    }
    // Pixels of `colour` in the square of half side `half` about (x, y).
    int countAround(const std::vector<COLORREF>& pixels, POINT c, int half, COLORREF colour) const
    {
        int n = 0;
        for (int y = c.y - half; y <= c.y + half; ++y)
            for (int x = c.x - half; x <= c.x + half; ++x)
                if (x >= 0 && y >= 0 && x < client.right && y < client.bottom)
                    n += pixelIn(pixels, x, y) == colour;
        return n;
    }

    HDC windowDC() const { return MainDrawContext.windowDC; }
    HDC memoryDC() const { return MainDrawContext.memoryDC; }

    RECT client = {};
    bool statusBarShown = false;
};

// ---- The prompt line ------------------------------------------------------------------

// The top strip of the window that holds the prompt line.
std::vector<COLORREF> promptStrip(HWND hwnd, int width)
{
    constexpr int kHeight = 30;
    DibSurface copy(width, kHeight);
    HDC dc = GetDC(hwnd);
    BitBlt(copy.dc(), 0, 0, width, kHeight, dc, 0, 0, SRCCOPY);
    ReleaseDC(hwnd, dc);
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < width; ++x)
            pixels.push_back(copy.pixel(x, y));
    return pixels;
}

struct PromptStep {
    enum Action { Command, Click, Pick } action;
    int arg;      // the command, or the x offset of the click from the window's middle
    const char* shown;  // the prompt line afterwards
};

struct PromptCase {
    const char* name;
    std::vector<PromptStep> steps;
};

// Each tool's prompts, step by step, as the user reads them. A step whose
// tool shows no new prompt leaves the line as it was ("Earlier words" is on
// it before every case). Clicks lie 100 pixels below the middle, the radii
// 60 pixels to the right, all far below the prompt line.
const PromptCase kPrompts[] = {
    {"pointmerge",
     {{PromptStep::Command, CMD_TOOLS_POINTMERGE, "Select Point to merge"},
      {PromptStep::Pick, -100, "Select Point to Merge to"},
      {PromptStep::Pick, 100, ""}}},
    {"point", {{PromptStep::Command, CMD_OBJECTS_POINT, "Press Left Mouse Button to Add or Right Button to Exit Command"}}},
    {"sphere",
     {{PromptStep::Command, CMD_OBJECTS_SPHERE, "Select Center Point of Sphere"},
      {PromptStep::Click, 0, "Select Radius of Sphere"},
      {PromptStep::Click, 60, ""}}},
    {"polygon",
     {{PromptStep::Command, CMD_OBJECTS_POLYGON,
       "Press Left Mouse Button to Add Points or Right Button to Exit Command"}}},
    {"annulus",
     {{PromptStep::Command, CMD_OBJECTS_ANNULUS, "Select Center Point of ANNULUS"},
      {PromptStep::Click, 0, "Select Radius 1"},
      {PromptStep::Click, 30, "Select Radius 2"},
      {PromptStep::Click, 60, ""}}},
    {"superquadric", {{PromptStep::Command, CMD_OBJECTS_SUPER_QUADRIC, "Select Center Point of SuperQ"}}},
    {"parallelogram", {{PromptStep::Command, CMD_OBJECTS_PARALLELOGRAM, "Select Starting Point of Parallelogram"}}},
    {"wave source",
     {{PromptStep::Command, CMD_OBJECTS_WAVE_SOURCE, "Select Center Point of Wave"},
      {PromptStep::Click, 0, "Set Crest to Crest distance"},
      {PromptStep::Click, 30, "Set Propagation"},
      {PromptStep::Click, 60, "Set Propagation"}}},
    {"light source",
     {{PromptStep::Command, CMD_OBJECTS_LIGHT_SOURCE, "Select Center Point of Light Source"},
      {PromptStep::Click, 0, "Select Fall Off Point"},
      {PromptStep::Click, 30, "Select Radius of Light Source"},
      {PromptStep::Click, 60, "Select Radius of Light Source"}}},
    {"spin", {{PromptStep::Command, CMD_OBJECTS_SPIN, "Earlier words"}}},
    {"extrude", {{PromptStep::Command, CMD_OBJECTS_EXTRUDE, "Earlier words"}}},
};

// The line after each step must look exactly as the line that shows the
// expected words.
TEST_F(ToolFeedbackTest, EveryToolPromptsWithItsOwnWords)
{
    for (const PromptCase& c : kPrompts) {
        SCOPED_TRACE(c.name);
        ResetTools();
        ShowPrompt(window(), "Earlier words");
        const int middleX = CenterX, belowY = CenterY + 100;
        for (size_t k = 0; k < c.steps.size(); ++k) {
            const PromptStep& step = c.steps[k];
            SCOPED_TRACE("step " + std::to_string(k));
            if (step.action == PromptStep::Command) {
                command(step.arg);
            } else {
                const int x = middleX + step.arg;
                if (step.action == PromptStep::Pick) {
                    const int32_t p = AddPoint(0, 0, 0);
                    PointTable[p]->screenX = static_cast<int16_t>(x);
                    PointTable[p]->screenY = static_cast<int16_t>(belowY);
                }
                move(x, belowY);
                leftClick(x, belowY);
            }
            const std::vector<COLORREF> shown = promptStrip(window(), client.right);
            ShowPrompt(window(), step.shown);
            EXPECT_EQ(differing(shown, promptStrip(window(), client.right)), 0) << "expected \"" << step.shown << '"';
        }
        rightClick(middleX, belowY);
        ResetTools();
    }
}

// ---- The window picture and the backing store -------------------------------------------

class PictureTest : public ToolFeedbackTest {
protected:
    // A triangle with all three corners selected, painted.
    void SelectedTriangle()
    {
        const int32_t a = AddPoint(-100, -60, 0), b = AddPoint(100, -60, 0), c = AddPoint(0, 100, 0);
        AddFace(OBJ_POLYGON, a, b, c);
        for (int32_t p : {a, b, c})
            PointTable[p]->active = 1;
        repaint();
    }
};

// Twist shows the selection highlighted while the axis is asked for. Cancel
// puts the window back from the backing store; OK keeps the highlighted
// picture in the backing store, which each twist step starts from.
TEST_F(PictureTest, TwistCancelPutsThePictureBackAndOkKeepsTheHighlight)
{
    for (INT_PTR answer : {0, 1}) {
        SCOPED_TRACE(answer);
        ResetTools();
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        SelectedTriangle();
        const std::vector<COLORREF> before = picture(windowDC());
        ASSERT_EQ(differing(before, picture(memoryDC())), 0);
        dialogs.setAnswer(answer);
        command(CMD_TOOLS_TWIST);
        const std::vector<COLORREF> shown = picture(windowDC()), stored = picture(memoryDC());
        if (answer == 0) {
            EXPECT_EQ(TwistTool, 0);
            EXPECT_EQ(differing(shown, before), 0) << "the highlight is taken off";
            EXPECT_EQ(differing(stored, before), 0);
        } else {
            EXPECT_EQ(TwistTool, 1);
            EXPECT_GT(differing(shown, before), 0) << "the selection is highlighted";
            EXPECT_EQ(differing(stored, shown), 0) << "the backing store holds the highlight";
            rightClick(CenterX, CenterY);
        }
    }
}

// The Mover takes the selection off the picture, for it follows the mouse;
// the copies made by Duplicate move away from sources that stay drawn.
TEST_F(PictureTest, TheMoverErasesTheSelectionAndDuplicateLeavesTheSources)
{
    const struct {
        unsigned command;
        bool erased;
    } cases[] = {{CMD_TOOLS_MOVER, true}, {CMD_OBJECTS_DUPLICATE, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ResetTools();
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        SelectedTriangle();
        const std::vector<COLORREF> before = picture(windowDC());
        command(c.command);
        ASSERT_EQ(MoverTool, 1);
        const std::vector<COLORREF> after = picture(windowDC());
        const COLORREF background = ColorTable[BACKGROUNDCOLOR];
        int wentBlank = 0;
        for (size_t i = 0; i < before.size(); ++i)
            wentBlank += before[i] != background && after[i] == background;
        if (c.erased)
            EXPECT_GT(wentBlank, 200) << "the triangle's edges and markers";
        else
            EXPECT_EQ(wentBlank, 0);
        rightClick(CenterX, CenterY);
    }
}

// Center Cursor takes the old cross away in the window and in the backing
// store, and draws the new one in both.
TEST_F(PictureTest, CenterCursorMovesTheCrossInBothPictures)
{
    SetPoint(PT_CURSOR, -100, -100, 0);
    ProjectPoint(CursorPoint);
    const int32_t a = AddPoint(100, 60, 0), b = AddPoint(140, 100, 0);
    repaint();
    PointTable[a]->active = PointTable[b]->active = 1;
    const POINT oldCross = pixelOf(-100, -100, 0), newCross = pixelOf(120, 80, 0);
    const COLORREF cursor = ColorTable[CURSORCOLOR];
    ASSERT_GT(countAround(picture(memoryDC()), oldCross, 8, cursor), 5);

    command(CMD_TOOLS_CENTER_CURSOR);
    EXPECT_EQ(CursorPoint->x, 120.0);
    EXPECT_EQ(CursorPoint->y, 80.0);
    for (HDC hdc : {windowDC(), memoryDC()}) {
        SCOPED_TRACE(hdc == windowDC() ? "window" : "backing store");
        const std::vector<COLORREF> pixels = picture(hdc);
        EXPECT_EQ(countAround(pixels, oldCross, 8, cursor), 0) << "the old cross is gone";
        EXPECT_GT(countAround(pixels, newCross, 8, cursor), 5) << "the new cross is drawn";
    }
}

// The middle click of Annulus leaves its radius-1 marker circle in both
// pictures; Light Source and Wave Source mark their first radius in the
// window only.
TEST_F(PictureTest, OnlyTheAnnulusMarksItsFirstRadiusInTheBackingStore)
{
    const struct {
        unsigned command;
        bool stored;
    } cases[] = {{CMD_OBJECTS_ANNULUS, true}, {CMD_OBJECTS_LIGHT_SOURCE, false}, {CMD_OBJECTS_WAVE_SOURCE, false}};
    const COLORREF marker = ColorTable[1];
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        ResetTools();
        repaint();
        command(c.command);
        const int x = CenterX, y = CenterY + 60;
        move(x, y);
        leftClick(x, y);
        move(x + 60, y);
        const std::vector<COLORREF> storedBefore = picture(memoryDC());
        leftClick(x + 60, y);
        const std::vector<COLORREF> shown = picture(windowDC()), stored = picture(memoryDC());
        int shownMarker = 0, storedMarker = 0;
        for (size_t i = 0; i < shown.size(); ++i) {
            shownMarker += shown[i] == marker;
            storedMarker += stored[i] == marker && storedBefore[i] != marker;
        }
        EXPECT_GT(shownMarker, 100);
        if (c.stored)
            EXPECT_GT(storedMarker, 100);
        else
            EXPECT_EQ(differing(stored, storedBefore), 0);
        // Finish the tool: the last radius, then whatever dialog follows.
        move(x + 90, y);
        leftClick(x + 90, y);
    }
}

// Between two outline clicks the rubber line runs from the last point to
// the mouse: each move takes the line of the move before away.
TEST_F(PictureTest, ThePolygonsRubberLineFollowsTheMouse)
{
    repaint();
    const std::vector<COLORREF> before = picture(windowDC());
    command(CMD_OBJECTS_POLYGON);
    const int ax = CenterX - 100, y = CenterY + 60;
    move(ax, y);
    leftClick(ax, y);
    move(CenterX + 100, y);  // a level line
    const std::vector<COLORREF> level = picture(windowDC());
    move(CenterX + 100, y + 100);  // a slanting one
    const std::vector<COLORREF> slanting = picture(windowDC());
    int levelDrawn = 0, levelLeft = 0;
    for (int x = ax + 10; x < CenterX + 100; ++x) {
        levelDrawn += pixelIn(level, x, y) != pixelIn(before, x, y);
        levelLeft += pixelIn(slanting, x, y) != pixelIn(before, x, y);
    }
    EXPECT_GT(levelDrawn, 150) << "the first line was drawn";
    EXPECT_EQ(levelLeft, 0) << "and taken away by the next move";
    EXPECT_GT(differing(slanting, level), 150) << "the second line is there";
    rightClick(CenterX, CenterY);
}

// 'h' hides and shows the camera icons and their line; in the camera view
// they are not drawn, so the key only changes the flag there.
TEST_F(PictureTest, HDrawsNothingInTheCameraView)
{
    SetPoint(PT_CAMERA, -100.0, 50.0, -200.0);
    SetPoint(PT_TARGET, 80.0, -40.0, 0.0);
    GlobalSettings->fromX = -100.0, GlobalSettings->fromY = 50.0, GlobalSettings->fromZ = -200.0;
    GlobalSettings->atX = 80.0, GlobalSettings->atY = -40.0, GlobalSettings->atZ = 0.0;
    for (int32_t p : {PT_CAMERA, PT_TARGET})
        ProjectPoint(PointTable[p]);
    for (bool camera : {false, true}) {
        SCOPED_TRACE(camera ? "camera view" : "front view");
        if (camera)
            command(CMD_VIEW_CAMERA);
        ASSERT_EQ(CameraSpace != 0, camera);
        repaint();
        const std::vector<COLORREF> shown = picture(windowDC()), stored = picture(memoryDC());
        IconsHidden = 0;
        character('h');
        EXPECT_EQ(IconsHidden, 1);
        if (camera) {
            EXPECT_EQ(differing(picture(windowDC()), shown), 0);
            EXPECT_EQ(differing(picture(memoryDC()), stored), 0);
        } else {
            EXPECT_GT(differing(picture(windowDC()), shown), 0);
            EXPECT_GT(differing(picture(memoryDC()), stored), 0);
            character('h');
        }
    }
    command(CMD_VIEW_CAMERA);
    IconsHidden = 0;
}

// ---- Values a step hands on ----------------------------------------------------------

// A typed click places the camera or the target exactly, and the settings'
// from or at triple follows it axis by axis.
TEST_F(ToolFeedbackTest, CameraAndTargetTakeATypedPositionIntoTheSettings)
{
    const struct {
        unsigned command;
        int32_t point;
        double typed[3];
    } cases[] = {{CMD_ENVIRONMENT_CAMERA_POSITION, PT_CAMERA, {11, 22, -33}},
                 {CMD_ENVIRONMENT_CAMERA_TARGET, PT_TARGET, {4, 5, 6}}};
    SetPoint(PT_CAMERA, 0, 0, -100);
    SetPoint(PT_TARGET, 0, 0, 0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        command(c.command);
        ASSERT_EQ(CommandBusy, 1);
        typedClick(c.typed[0], c.typed[1], c.typed[2]);
        EXPECT_EQ(CommandBusy, 0);
        const PointRec& p = *PointTable[c.point];
        EXPECT_EQ(p.x, c.typed[0]);
        EXPECT_EQ(p.y, c.typed[1]);
        EXPECT_EQ(p.z, c.typed[2]);
        const GlobalRec& g = *GlobalSettings;
        const double triple[3] = {c.point == PT_CAMERA ? g.fromX : g.atX, c.point == PT_CAMERA ? g.fromY : g.atY,
                                  c.point == PT_CAMERA ? g.fromZ : g.atZ};
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_EQ(triple[axis], c.typed[axis]) << "axis " << axis;
    }
}

// The Mover moves with the cursor as its handle; ended by either button it
// gives the current point back.
TEST_F(ToolFeedbackTest, TheMoverGivesTheCurrentPointBackAtItsEnd)
{
    for (bool right : {false, true}) {
        SCOPED_TRACE(right ? "right button" : "left button");
        ResetTools();
        const int32_t a = AddPoint(10, 10, 0), b = AddPoint(30, 10, 0);
        PointTable[a]->active = PointTable[b]->active = 1;
        CurrentPoint = b;
        command(CMD_TOOLS_MOVER);
        ASSERT_EQ(MoverTool, 1);
        EXPECT_EQ(CurrentPoint, PT_CURSOR);
        if (right)
            rightClick(CenterX + 50, CenterY);
        else
            leftClick(CenterX + 50, CenterY);
        EXPECT_EQ(MoverTool, 0);
        EXPECT_EQ(CommandBusy, 0);
        EXPECT_EQ(CurrentPoint, b);
    }
}

// A click keeps its scene position, in the cursor's depth plane, for the
// Coordinates dialog; the click sent by key n is not kept.
TEST_F(ToolFeedbackTest, AClickKeepsItsScenePositionButATypedClickDoesNot)
{
    SetPoint(PT_CURSOR, 3, 5, 7);
    // 40 pixels right and 20 up of the middle: 40 across and 20 * 1.2062726 up.
    const double up = 20 * kAspect;
    const struct {
        const char* name;
        void (*setView)();
        bool typed;
        double expected[3];
    } cases[] = {
        {"front", SetFrontView, false, {40, up, 7}},
        {"top", SetTopView, false, {40, 5, up}},
        {"side", SetSideView, false, {3, up, 40}},
        {"typed", SetFrontView, true, {-1, -2, -3}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        c.setView();
        BuildViewTables(nullptr);
        ProjectPoint(CursorPoint);
        CursorCopy[0] = -1, CursorCopy[1] = -2, CursorCopy[2] = -3;
        if (c.typed) {
            TypedCoords[0] = 40, TypedCoords[1] = 50, TypedCoords[2] = 60;
            dialogs.setAnswer(1);
            character('n');
            ASSERT_FALSE(dialogs.shown().empty());
        } else {
            leftClick(CenterX + 40, CenterY - 20);
        }
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(CursorCopy[axis], c.expected[axis], 1e-9) << "axis " << axis;
    }
    SetFrontView();
    BuildViewTables(nullptr);
}

// Extrude's copies come out active in either mode; the outline points are
// active only in Point Mode, the faces only in Object Mode.
TEST_F(ToolFeedbackTest, ExtrudesCopiesAreActiveInEitherMode)
{
    for (uint8_t mode : {1, 0}) {
        SCOPED_TRACE(mode ? "Point Mode" : "Object Mode");
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        ResetTools();
        PointMode = mode;
        command(CMD_OBJECTS_EXTRUDE);
        typedClick(0, 0, 0);
        typedClick(20, 0, 0);
        typedClick(20, 20, 0);
        ExtrudeDepth = 5;
        dialogs.setAnswer(1);
        rightClick(CenterX, CenterY);
        ASSERT_EQ(LastPoint, 5);
        ASSERT_EQ(LastObject, 3);
        for (int32_t p = 0; p <= 2; ++p)
            EXPECT_EQ(PointTable[p]->active, mode) << "outline point " << p;
        for (int32_t p = 3; p <= 5; ++p)
            EXPECT_EQ(PointTable[p]->active, 1) << "copy " << p;
        for (int32_t o = 0; o <= 3; ++o)
            EXPECT_EQ(ObjectTable[o]->header.active, mode ? 0 : 1) << "face " << o;
    }
}

// ---- Keys and the toolbar ------------------------------------------------------------

// Page Up steps 0.15 up to 200.0; only a step past 200.0 is cut back and
// said. 199.85 + 0.15 is exactly 200.0.
TEST_F(ToolFeedbackTest, PageUpSaysSoOnlyPastTheLimit)
{
    ASSERT_EQ(199.85 + 0.15, 200.0);
    const struct {
        double from;
        bool said;
    } cases[] = {{199.85, false}, {199.9, true}, {200.0, true}, {150.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        boxes.clear();
        ViewScale = c.from;
        SendMessageA(window(), WM_KEYDOWN, VK_PRIOR, 0);
        EXPECT_EQ(ViewScale, std::min(c.from + 0.15, 200.0));
        if (c.said) {
            ASSERT_EQ(boxes.boxes().size(), 1u);
            EXPECT_EQ(boxes.boxes()[0].text, "Maximum Zoom Out Reached!");
        } else {
            EXPECT_TRUE(boxes.boxes().empty());
        }
    }
    ViewScale = 1.0;
}

// The View Toolbox's first row, left to right: front, side, top. Each button
// shows its own picture and a click shows its view.
TEST_F(ToolFeedbackTest, TheViewToolboxRowIsFrontSideTop)
{
    command(CMD_VIEW_TOOLBOX);
    ASSERT_NE(ViewToolbox, nullptr);
    std::vector<std::pair<int, HWND>> row;
    for (HWND b = GetWindow(ViewToolbox, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) {
        RECT r;
        GetWindowRect(b, &r);
        POINT place = {r.left, r.top};
        ScreenToClient(ViewToolbox, &place);
        if (place.y == 2)
            row.push_back({place.x, b});
    }
    std::sort(row.begin(), row.end());
    ASSERT_GE(row.size(), 3u);
    const struct {
        const char* picture;
        uint8_t *shown, *other;
        void (*setOther)();
    } cases[] = {
        {"BM_UP_FRONT", &FrontView, &TopView, SetTopView},
        {"BM_UP_SIDE", &SideView, &TopView, SetTopView},
        {"BM_UP_TOP", &TopView, &SideView, SetSideView},
    };
    for (int k = 0; k < 3; ++k) {
        SCOPED_TRACE(cases[k].picture);
        HWND button = row[k].second;
        // The picture: the button against the bitmap itself.
        HBITMAP bitmap = LoadBitmapA(AppInstance, cases[k].picture);
        ASSERT_NE(bitmap, nullptr);
        DibSurface expected(32, 32), shown(32, 32);
        HDC source = CreateCompatibleDC(expected.dc());
        HGDIOBJ kept = SelectObject(source, bitmap);
        BitBlt(expected.dc(), 0, 0, 32, 32, source, 0, 0, SRCCOPY);
        SelectObject(source, kept);
        DeleteDC(source);
        DeleteObject(bitmap);
        InvalidateRect(button, nullptr, FALSE);
        UpdateWindow(button);
        HDC dc = GetDC(button);
        BitBlt(shown.dc(), 0, 0, 32, 32, dc, 0, 0, SRCCOPY);
        ReleaseDC(button, dc);
        int different = 0;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                different += expected.pixel(x, y) != shown.pixel(x, y);
        EXPECT_EQ(different, 0);

        // The click.
        cases[k].setOther();
        ASSERT_EQ(*cases[k].other, 1);
        PostMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        EXPECT_EQ(*cases[k].shown, 1);
        EXPECT_EQ(*cases[k].other, 0);
    }
    command(CMD_VIEW_TOOLBOX);
    SetFrontView();
}

}  // namespace

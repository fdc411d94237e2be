// The main window procedure, the command dispatcher, the help hook and the
// small boxes, on the real main window.
#include <stdio.h>
#include <string.h>

#include <cstdlib>

#include <string>
#include <vector>

#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/boxes.h"
#include "shell/commands.h"
#include "shell/helphook.h"
#include "shell/mainwnd.h"
#include "shell/startup.h"
#include "shell/title.h"
#include "tests/support/testsupport.h"
#include "view/projection.h"
#include "view/statusbar.h"
#include "view/surfaces.h"
#include "view/toolbar.h"
#include "view/toolstate.h"

using qntest::DialogDriver;
using qntest::MainWindowTest;
using qntest::PressButton;
using qntest::PumpUntilIdle;

namespace {

// A stand-in toolbar window: it counts what the main window tells it.
struct FakeToolbar {
    // The popup window this object owns; the destructor destroys it unless it is already gone.
    HWND hwnd = nullptr;
    // The wParam of each PM_REFLECTCOMMAND the window receives, in arrival order, so a test can
    // compare it with the ids it sent.
    std::vector<UINT> reflected;
    // The object is found through GWLP_USERDATA, which is set only after CreateWindowA returns.
    // Messages sent during creation therefore find null and are just passed on. Every message,
    // counted or not, still goes to DefWindowProcA.
    static LRESULT CALLBACK proc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
    {
        auto* self = reinterpret_cast<FakeToolbar*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (self && msg == PM_REFLECTCOMMAND)
            self->reflected.push_back(static_cast<UINT>(wParam));
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
    explicit FakeToolbar(HWND owner)
    {
        // The class is registered on the first construction in the process. If RegisterClassA
        // fails, the flag stays false, so the next construction tries again.
        static bool registered = false;
        if (!registered) {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = proc;
            wc.lpszClassName = "qn3dFakeToolbar";
            registered = RegisterClassA(&wc) != 0;
        }
        // Owned by the main window, so Windows destroys the strip with its owner when a test
        // closes the main window.
        hwnd = CreateWindowA("qn3dFakeToolbar", "", WS_POPUP, 0, 0, 200, 36, owner, nullptr, nullptr, nullptr);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }
    ~FakeToolbar()
    {
        // The IsWindow check covers a window already destroyed along with its owner, for example
        // after an Exit or Quit command in the same test.
        if (IsWindow(hwnd))
            DestroyWindow(hwnd);
    }
};

// The help file beside this test program, while it lives.
class InstalledHelpFile {
public:
    // Writes a four-byte file at the path beside the test program. EXPECT_NE is not fatal, so the
    // test goes on and the failure is reported with the path.
    InstalledHelpFile() : path_(besideProgram())
    {
        FILE* file = fopen(path_.c_str(), "wb");
        EXPECT_NE(file, nullptr) << path_;
        if (file) {
            fputs("help", file);
            fclose(file);
        }
    }
    // Removing the file on scope exit lets HelpWithoutItsFileSaysItIsNotInstalled assert that no
    // file is there.
    ~InstalledHelpFile() { DeleteFileA(path_.c_str()); }
    // Copying is deleted so that only one object ever deletes the file.
    InstalledHelpFile(const InstalledHelpFile&) = delete;
    InstalledHelpFile& operator=(const InstalledHelpFile&) = delete;

    // Takes the module path, keeps everything up to and including the last slash or backslash, and
    // appends the help file name. For example, "C:\t\tests.exe" has its last separator at index 4,
    // so substr(0, 5) gives "C:\t\" and the result is "C:\t\qn3d.hlp". With no separator, npos + 1
    // wraps to 0 and only the bare name is returned.
    static std::string besideProgram()
    {
        char name[MAX_PATH] = "";
        GetModuleFileNameA(nullptr, name, sizeof name);
        const std::string program = name;
        return program.substr(0, program.find_last_of("\\/") + 1) + "qn3d.hlp";
    }
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Fixture on the real main window; tests change the program's globals directly and TearDown puts
// the busy flags and toolbar handles back.
class ShellTest : public MainWindowTest {
protected:
    void TearDown() override
    {
        // Tests set these flags directly, and a flag left at 1 would gate input in every later
        // test.
        HiddenLineBusy = QuickRenderBusy = OperationBusy = InputHeld = AbortRequested = 0;
        AddBusy = CommandBusy = 0;
        // The fake toolbars are destroyed at the end of each test, so the handles must be cleared
        // before the next test uses them.
        FixedToolbar = FloatToolbar = ToolsToolbox = ObjectsToolbox = ViewToolbox = nullptr;
        MainWindowTest::TearDown();
    }
    // Sent synchronously, so any refusal box or dialog has been recorded by the time this returns.
    // A zero lParam makes it a menu command; a control handle makes it a notification (see
    // ControlNotificationsAndUnknownIdsChangeNothing).
    LRESULT command(WPARAM id, LPARAM lParam = 0) { return SendMessageA(window(), WM_COMMAND, id, lParam); }
    std::string title() const
    {
        // Room for 299 characters plus the terminator; a longer title would be cut off when read.
        char text[300] = "";
        GetWindowTextA(window(), text, sizeof text);
        return text;
    }
};

TEST_F(ShellTest, StartShowsTheIntroBoxAndTheTitle)
{
    // The intro box must be the first dialog the start opens, before any test action.
    ASSERT_FALSE(dialogs.shown().empty());
    EXPECT_EQ(dialogs.shown()[0], "IDD_INTRO");
    EXPECT_EQ(title(), "Quarnel Render 3D - FRONT - Point Mode");
}

struct GateCase {
    // Used only to name the generated test.
    const char* name;
    // Points at the global busy flag this case raises.
    uint8_t* flag;
    // Whether an Escape character sets AbortRequested while this flag is up.
    bool escAborts;
};

class BusyGateTest : public ShellTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(BusyGateTest, HoldsInputButAnswersTheScene)
{
    // With the flag up, the menu selection is not recorded, help is not shown, and File > Info
    // opens nothing. Only Escape acts, and only for the three render or operation flags.
    const GateCase& c = GetParam();
    dialogs.clear();
    LastMenuItem = 0;
    *c.flag = 1;

    SendMessageA(window(), WM_MENUSELECT, MAKEWPARAM(CMD_EDIT_CLEAN_DATABASE, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(window())));
    EXPECT_EQ(LastMenuItem, 0);
    // Set by hand so that PM_SHOWHELP has an item to look up; no help request then shows the gate
    // held it back, not a missing item.
    LastMenuItem = CMD_EDIT_CLEAN_DATABASE;
    // A wParam of 2 is what the message hook posts for F1 in a menu, as
    // F1OnAMenuItemAsksForItsKeyword checks.
    SendMessageA(window(), PM_SHOWHELP, 2, 0);
    EXPECT_TRUE(help.requests().empty());
    command(CMD_FILE_INFO);
    EXPECT_TRUE(dialogs.shown().empty());
    // These two only have to pass through the gated window without effect; nothing is asserted on
    // them.
    SendMessageA(window(), WM_KEYDOWN, VK_F1, 0);
    SendMessageA(window(), WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10));

    // 27 is the Escape character code.
    SendMessageA(window(), WM_CHAR, 27, 0);
    EXPECT_EQ(AbortRequested, c.escAborts ? 1 : 0);

    // The scene's own messages still get through.
    EXPECT_EQ(SendMessageA(window(), PM_NEWPOINT, 0, 0), 0);
    // A red background followed by a redraw must reach the memory DC. Pixel (5, 5) turning red
    // proves PM_REDRAW was not gated.
    BACKGROUNDCOLOR = RED;
    SendMessageA(window(), PM_REDRAW, 0, 0);
    EXPECT_EQ(GetPixel(MainDrawContext.memoryDC, 5, 5), RGB(255, 0, 0));

    *c.flag = 0;
    // With the flag back at 0, the same command now opens the Info box, so the gate was the only
    // thing stopping it.
    command(CMD_FILE_INFO);
    ASSERT_EQ(dialogs.shown().size(), 1u);
    EXPECT_EQ(dialogs.shown()[0], "IDD_INFO");
}

// OperationBusy is the flag named "backFaces" here. Only InputHeld leaves Escape without effect.
INSTANTIATE_TEST_SUITE_P(Flags, BusyGateTest,
                         ::testing::Values(GateCase{"hiddenLine", &HiddenLineBusy, true},
                                           GateCase{"quickRender", &QuickRenderBusy, true},
                                           GateCase{"backFaces", &OperationBusy, true},
                                           GateCase{"heldInput", &InputHeld, false}),
                         [](const ::testing::TestParamInfo<GateCase>& info) { return std::string(info.param.name); });

struct TitleCase {
    const char* name;
    // The view flags and the mode as set before UpdateTitle; pointMode 0 means Object Mode.
    uint8_t front, side, top, perspective, pointMode;
    // A tool flag raised only for the UpdateTitle call; null means no tool.
    uint8_t* tool;
    const char* title;
    // The expected texts of the three status bar fields: message, view and mode.
    const char* message;
    const char* view;
    const char* mode;
};

class TitleTest : public ShellTest, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, NamesViewModeAndTool)
{
    const TitleCase& c = GetParam();
    // The status bar must exist, or the field texts could not be checked.
    ASSERT_NE(StatusBar, nullptr) << "the start opens the status bar";
    // Stale field texts, so that each field must be written.
    SetStatusMessage(StatusBar, "stale");
    // Writing "stale" first means a field left untouched by UpdateTitle fails its check.
    SetStatusView(StatusBar, "stale");
    SetStatusMode(StatusBar, "stale");
    FrontView = c.front;
    SideView = c.side;
    TopView = c.top;
    PerspectiveView = c.perspective;
    PointMode = c.pointMode;
    if (c.tool)
        *c.tool = 1;
    // The tool flag is raised only around this call, so the global is already back at 0 when the
    // checks run or an assertion stops the test.
    UpdateTitle(window());
    if (c.tool)
        *c.tool = 0;
    // TearDown does not reset the view flags, so the perspective flag is cleared here before any
    // assertion can end the test.
    PerspectiveView = 0;
    EXPECT_EQ(title(), c.title);
    EXPECT_STREQ(StatusMessageText, c.message);
    EXPECT_STREQ(StatusViewText, c.view);
    EXPECT_STREQ(StatusModeText, c.mode);
}

// In the camera case, front plus perspective gives "PERSPECTIVE" in the title but "CAMERA" in the
// status view field. The set-cursor case adds two parts to the title.
INSTANTIATE_TEST_SUITE_P(
    Flags, TitleTest,
    ::testing::Values(
        TitleCase{"front", 1, 0, 0, 0, 1, nullptr, "Quarnel Render 3D - FRONT - Point Mode", "Ready", "FRONT",
                  "Point"},
        TitleCase{"camera", 1, 0, 0, 1, 1, nullptr, "Quarnel Render 3D - PERSPECTIVE - Point Mode", "Ready",
                  "CAMERA", "Point"},
        TitleCase{"side", 0, 1, 0, 0, 0, nullptr, "Quarnel Render 3D - SIDE - Object Mode", "Ready", "SIDE",
                  "Object"},
        TitleCase{"addPoint", 1, 0, 0, 0, 1, &AddPointTool, "Quarnel Render 3D - FRONT - Point Mode - Add Point",
                  "Add Point", "FRONT", "Point"},
        TitleCase{"activateObjects", 0, 0, 1, 0, 0, &ActivateTool,
                  "Quarnel Render 3D - TOP - Object Mode - Activate Objects", "Activate Objects", "TOP", "Object"},
        TitleCase{"deactivatePoints", 1, 0, 0, 0, 1, &DeactivateTool,
                  "Quarnel Render 3D - FRONT - Point Mode - DeActivate Point", "DeActivate Point", "FRONT", "Point"},
        TitleCase{"annulus", 1, 0, 0, 0, 1, &AddAnnulusTool, "Quarnel Render 3D - FRONT - Point Mode - Add Anulous",
                  "Add Anulous", "FRONT", "Point"},
        TitleCase{"setCursor", 1, 0, 0, 0, 1, &SetCursorTool,
                  "Quarnel Render 3D - FRONT - Point Mode - Set Cursor Position - Set Cursor Pos", "Set Cursor Pos",
                  "FRONT", "Point"},
        TitleCase{"pointMerge", 1, 0, 0, 0, 1, &PointMergeTool,
                  "Quarnel Render 3D - FRONT - Point Mode - Point Merge", "Point Merge", "FRONT", "Point"}),
    [](const ::testing::TestParamInfo<TitleCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, TitleWithEveryToolStaysInItsBuffer)
{
    // Every tool flag at once, so the title grows longer than TitleBuffer can hold.
    uint8_t* const tools[] = {&ZoomTool,       &SetViewerTool,       &SetTargetTool,        &SetCursorTool,
                              &AddPointTool,   &AddSphereTool,       &AddLampTool,          &ActivateTool,
                              &DeactivateTool, &MoverTool,           &TwistTool,            &AddPolygonTool,
                              &AddAnnulusTool, &AddSuperQuadricTool, &AddParallelogramTool, &AddWaveSourceTool,
                              &AddSpinTool,    &AddExtrudeTool,      &PointMergeTool};
    // Three rounds show that repeated calls neither overrun the buffer nor append to the previous
    // title.
    for (int round = 0; round < 3; ++round) {
        for (uint8_t* tool : tools)
            *tool = 1;
        FrontView = SideView = TopView = 1;
        UpdateTitle(window());
        for (uint8_t* tool : tools)
            *tool = 0;
    }
    // Only FrontView is left set, which matches the start state that later tests expect.
    SideView = TopView = 0;
    // strnlen is bounded by TEXT_BUFFER_SIZE, so an unterminated buffer would give
    // TEXT_BUFFER_SIZE and fail. A length of TEXT_BUFFER_SIZE - 1 means the text was cut to fill
    // the buffer and then terminated.
    EXPECT_EQ(strnlen(TitleBuffer, TEXT_BUFFER_SIZE), size_t(TEXT_BUFFER_SIZE - 1));
    EXPECT_EQ(title().substr(0, 48), "Quarnel Render 3D - FRONT - SIDE - TOP - Point M");
}

TEST_F(ShellTest, FixedStripLowersTheClientAreaByItsHeight)
{
    // The program's own strip goes first; a stand-in takes its place.
    if (FixedToolbar)
        SendMessageA(window(), WM_COMMAND, CMD_TOOLS_FIXED_TOOLBAR, 0);
    // The program's own strip, if it was open, has been closed by its toggle command; the fake
    // strip must be the only one.
    ASSERT_EQ(FixedToolbar, nullptr);
    RECT before;
    GetClientRect(window(), &before);
    POINT originBefore = {0, 0};
    ClientToScreen(window(), &originBefore);

    FakeToolbar strip(window());
    FixedToolbar = strip.hwnd;
    // The strip's height is given as a "TALL" window property of 36 pixels; the checks below
    // expect the client area to change by exactly that amount.
    SetPropA(strip.hwnd, "TALL", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(36)));
    // SWP_FRAMECHANGED makes Windows send WM_NCCALCSIZE without moving or sizing the window, so
    // the client area is recomputed with the strip in place.
    SetWindowPos(window(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
    RECT with;
    GetClientRect(window(), &with);
    POINT origin = {0, 0};
    ClientToScreen(window(), &origin);
    // For example, a client bottom of 400 before the strip becomes 364 with it, and the client
    // origin on screen moves 36 pixels down.
    EXPECT_EQ(with.bottom, before.bottom - 36);
    EXPECT_EQ(origin.y, originBefore.y + 36);

    // Moving the window takes the strip along, just above the client area.
    SetWindowPos(window(), nullptr, 40, 60, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The client origin after moving the window to 40, 60 is where the strip must now sit.
    POINT moved = {0, 0};
    ClientToScreen(window(), &moved);
    RECT stripRect;
    GetWindowRect(strip.hwnd, &stripRect);
    EXPECT_EQ(stripRect.left, moved.x);
    // The strip's top edge lies exactly one strip height above the client origin.
    EXPECT_EQ(stripRect.top, moved.y - 36);

    // Minimised, nothing is reserved.
    ShowWindow(window(), SW_MINIMIZE);
    // With wParam FALSE, WM_NCCALCSIZE takes one RECT holding the window rectangle and returns the
    // client rectangle in it. Equal tops with and without the strip mean a minimised window
    // reserves no strip height.
    RECT withStrip = {0, 0, 500, 400};
    SendMessageA(window(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&withStrip));
    // Cleared before the second calculation so that it runs without a strip.
    FixedToolbar = nullptr;
    RECT withoutStrip = {0, 0, 500, 400};
    SendMessageA(window(), WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&withoutStrip));
    ShowWindow(window(), SW_RESTORE);
    EXPECT_EQ(withStrip.top, withoutStrip.top);
}

TEST_F(ShellTest, ToolbarsAreCheckedInTheMenuAndForgottenWhenClosed)
{
    // Two fake windows, set as the fixed toolbar and the tools toolbox.
    FakeToolbar fixed(window()), tools(window());
    FixedToolbar = fixed.hwnd;
    ToolsToolbox = tools.hwnd;
    HMENU menu = GetMenu(window());
    // Menu checks are set on WM_INITMENU, so it is sent before each reading.
    SendMessageA(window(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    // Ids 313 and 301 are expected checked while both handles are set, and id 314 is expected
    // unchecked.
    EXPECT_EQ(GetMenuState(menu, 313, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 301, MF_BYCOMMAND) & MF_CHECKED, UINT(MF_CHECKED));
    EXPECT_EQ(GetMenuState(menu, 314, MF_BYCOMMAND) & MF_CHECKED, 0u);

    // The closed window's handle is passed in wParam. Only the global holding that handle is
    // cleared; the fixed toolbar is kept.
    EXPECT_EQ(SendMessageA(window(), PM_TOOLBARCLOSED, reinterpret_cast<WPARAM>(tools.hwnd), 0), 0);
    EXPECT_EQ(ToolsToolbox, nullptr);
    EXPECT_EQ(FixedToolbar, fixed.hwnd);
    SendMessageA(window(), WM_INITMENU, reinterpret_cast<WPARAM>(menu), 0);
    EXPECT_EQ(GetMenuState(menu, 301, MF_BYCOMMAND) & MF_CHECKED, 0u);
}

TEST_F(ShellTest, MenuGreysWhatCannotBeChosen)
{
    HMENU menu = GetMenu(window());
    // Read from the menu as the start leaves it: the first list is greyed, the second is neither
    // greyed nor checked.
    for (UINT id : {417u, 404u, 405u, 406u, 713u, 714u, 903u, 904u})
        EXPECT_EQ(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED, UINT(MF_GRAYED)) << id;
    for (UINT id : {290u, 201u, 124u, 411u, 505u, 613u, 716u, 905u, 1002u})
        EXPECT_EQ(GetMenuState(menu, id, MF_BYCOMMAND) & (MF_GRAYED | MF_CHECKED), 0u) << id;
    char text[64];
    // Item 411 keeps its label with the mnemonic ampersand.
    GetMenuStringA(menu, 411, text, sizeof text, MF_BYCOMMAND);
    EXPECT_STREQ(text, "C&lean Database");
}

TEST_F(ShellTest, F1OnAMenuItemAsksForItsKeyword)
{
    InstalledHelpFile installed;
    // The hook sees F1 in a menu and asks the window for help.
    MSG f1 = {window(), WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    // The hook is called directly as Windows would call it during menu mode. It posts PM_SHOWHELP
    // with wParam 2, and PM_NOREMOVE leaves that message queued.
    MESSAGEHOOK(MSGF_MENU, 0, reinterpret_cast<LPARAM>(&f1));
    MSG queued;
    ASSERT_TRUE(PeekMessageA(&queued, window(), PM_SHOWHELP, PM_SHOWHELP, PM_NOREMOVE));
    EXPECT_EQ(queued.wParam, 2u);

    // The selection must set LastMenuItem before the pump dispatches the queued PM_SHOWHELP; in
    // the other order there would be no item to look up.
    SendMessageA(window(), WM_MENUSELECT, MAKEWPARAM(CMD_EDIT_CLEAN_DATABASE, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(window())));
    PumpUntilIdle();
    ASSERT_EQ(help.requests().size(), 1u);
    // The request names the help file beside the program, asks by key and gives the item's
    // keyword.
    EXPECT_EQ(help.requests()[0].file, installed.path());
    EXPECT_EQ(help.requests()[0].command, UINT(HELP_KEY));
    EXPECT_EQ(help.requests()[0].keyword, "CleanDatabase");

    // "Status &Bar" has no keyword; a popup or a closed menu names no item.
    SendMessageA(window(), WM_MENUSELECT, MAKEWPARAM(CMD_TOOLS_STATUS_BAR, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(window())));
    // This asks for help on the Status Bar item, which has no keyword, so no request is added.
    SendMessageA(window(), PM_SHOWHELP, 2, 0);
    // A selection carrying MF_POPUP names a submenu, not an item, so LastMenuItem is reset to 0.
    SendMessageA(window(), WM_MENUSELECT, MAKEWPARAM(3, MF_HILITE | MF_POPUP), reinterpret_cast<LPARAM>(GetMenu(window())));
    EXPECT_EQ(LastMenuItem, 0);
    // Flags 0xFFFF with a null menu mean the menu has closed, so nothing stays selected.
    SendMessageA(window(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
    EXPECT_EQ(LastMenuItem, 0);
    // Only the Clean Database request was made in this whole sequence.
    EXPECT_EQ(help.requests().size(), 1u);
}

TEST_F(ShellTest, F1InADialogGoesToTheDialog)
{
    // Any child of the main window serves as the control that had focus when F1 was pressed.
    HWND button = CreateWindowA("BUTTON", "", WS_CHILD, 0, 0, 10, 10, window(), nullptr, nullptr, nullptr);
    MSG f1 = {button, WM_KEYDOWN, VK_F1, 0, 0, {0, 0}};
    MESSAGEHOOK(MSGF_DIALOGBOX, 0, reinterpret_cast<LPARAM>(&f1));
    MSG queued;
    // In a dialog, the hook posts wParam 0 and the focused window in lParam. PM_REMOVE takes the
    // message out of the queue so it is never dispatched.
    ASSERT_TRUE(PeekMessageA(&queued, window(), PM_SHOWHELP, PM_SHOWHELP, PM_REMOVE));
    EXPECT_EQ(queued.wParam, 0u);
    EXPECT_EQ(queued.lParam, reinterpret_cast<LPARAM>(button));
    DestroyWindow(button);
}

TEST_F(ShellTest, HelpIndexAsksForTheMainTopic)
{
    InstalledHelpFile installed;
    // Asking for the index sends the main topic keyword with the same help file.
    command(CMD_HELP_INDEX);
    ASSERT_EQ(help.requests().size(), 1u);
    EXPECT_EQ(help.requests()[0].keyword, "QN3DMain");
    EXPECT_EQ(help.requests()[0].file, installed.path());
}

// Without the help file beside the program, F1 on a menu item and Help >
// Index each say so in a box, and the help engine is never started, not
// even to be let go at Exit.
TEST_F(ShellTest, HelpWithoutItsFileSaysItIsNotInstalled)
{
    // The help file must not be present, which relies on each earlier InstalledHelpFile having
    // deleted it.
    const std::string path = InstalledHelpFile::besideProgram();
    ASSERT_EQ(GetFileAttributesA(path.c_str()), INVALID_FILE_ATTRIBUTES) << path;
    SendMessageA(window(), WM_MENUSELECT, MAKEWPARAM(411, MF_HILITE), reinterpret_cast<LPARAM>(GetMenu(window())));
    // One box comes from the F1 path on item 411 and one from command 1001.
    SendMessageA(window(), PM_SHOWHELP, 2, 0);
    command(1001);
    ASSERT_EQ(boxes.boxes().size(), 2u);
    for (const qntest::RecordedBox& box : boxes.boxes()) {
        EXPECT_EQ(box.text, "Help is not available: the help file " + path + " is not installed.");
        EXPECT_EQ(box.caption, "Info");
        EXPECT_EQ(box.owner, window());
        EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONINFORMATION));
    }
    // Quitting sends nothing to the help engine, because it was never started.
    command(CMD_QUIT);
    EXPECT_FALSE(IsWindow(window()));
    EXPECT_TRUE(help.requests().empty());
}

// Help asked for is let go when the main window closes, so that no help
// viewer outlives the program; without a request nothing is sent.
TEST_F(ShellTest, ClosingLetsTheHelpEngineGo)
{
    // Quitting without any help request sends nothing.
    InstalledHelpFile installed;
    command(CMD_QUIT);
    EXPECT_TRUE(help.requests().empty());

    // Reopens the main window with default limits for the second half.
    Restart(qntest::Limits{});
    command(1001);
    dialogs.setAnswer(1);
    command(292);  // Exit, answered Yes
    EXPECT_FALSE(IsWindow(window()));
    // The first request comes from command 1001. The second is HELP_QUIT for the same file, sent
    // as the window closes.
    ASSERT_EQ(help.requests().size(), 2u);
    EXPECT_EQ(help.requests()[1].command, UINT(HELP_QUIT));
    EXPECT_EQ(help.requests()[1].file, installed.path());
}

TEST(HelpKeywordTest, EveryMenuItemWithHelpHasItsKeyword)
{
    // A null keyword means HelpKeyword must return null for that id.
    const struct {
        int id;
        const char* keyword;
    } cases[] = {{290, "MenuErase"}, {292, "MenuQuit"}, {607, "Paralellogram"}, {716, "Axis"},
                 {904, "Gouraud"},   {201, nullptr},    {309, nullptr},         {1001, nullptr}};
    for (const auto& c : cases) {
        const char* keyword = HelpKeyword(c.id);
        if (c.keyword)
            EXPECT_STREQ(keyword, c.keyword) << c.id;
        else
            EXPECT_EQ(keyword, nullptr) << c.id;
    }
}

struct ThinkCase {
    const char* name;
    // The value ShowThinkDialog must return for this answer.
    int16_t expected;
    // Acts on the open box: presses a button, sends a key or closes it.
    std::function<void(HWND)> answer;
};

class ThinkBoxTest : public ShellTest, public ::testing::WithParamInterface<ThinkCase> {};

TEST_P(ThinkBoxTest, AnswersYesOnlyForYes)
{
    // With pass-through on, the box is really created so the driver can act on it instead of only
    // recording it.
    dialogs.passThrough(true);
    const ThinkCase& c = GetParam();
    DialogDriver driver([&](HWND dialog) {
        char caption[32] = "";
        GetWindowTextA(dialog, caption, sizeof caption);
        // Other windows are let pass; the callback returns true only once it has answered the box
        // captioned THINK.
        if (strcmp(caption, "THINK") != 0)
            return false;
        c.answer(dialog);
        return true;
    });
    // Only Yes gives 1; No, Escape and the close command each give 0.
    EXPECT_EQ(ShowThinkDialog(window()), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, ThinkBoxTest,
    ::testing::Values(ThinkCase{"yes", 1, [](HWND d) { PressButton(d, IDYES); }},
                      ThinkCase{"no", 0, [](HWND d) { PressButton(d, IDNO); }},
                      ThinkCase{"escape", 0,
                                [](HWND d) { PostMessageA(GetDlgItem(d, IDYES), WM_KEYDOWN, VK_ESCAPE, 0); }},
                      ThinkCase{"close", 0, [](HWND d) { SendMessageA(d, WM_SYSCOMMAND, SC_CLOSE, 0); }}),
    [](const ::testing::TestParamInfo<ThinkCase>& info) { return std::string(info.param.name); });

// Opens the Info box for real and reads its three values.
std::vector<std::string> infoValues(HWND owner, qntest::DialogRecorder& dialogs)
{
    // The driver needs the real box, so pass-through is on until the values are read. It is turned
    // off again so later dialogs are only recorded.
    dialogs.passThrough(true);
    std::vector<std::string> values;
    DialogDriver driver([&](HWND dialog) {
        // The box can be seen before its initialisation fills the fields. Waiting until field 101
        // has text avoids reading empty values.
        if (qntest::ControlText(dialog, 101).empty())
            return false;  // not filled in yet
        for (int id : {101, 102, 103})
            values.push_back(qntest::ControlText(dialog, id));
        PressButton(dialog, IDOK);
        return true;
    });
    // Pressing OK makes the box return 1.
    EXPECT_EQ(ShowInfoDialog(owner), 1);
    dialogs.passThrough(false);
    return values;
}

TEST_F(ShellTest, InfoShowsMemoryPointsAndObjects)
{
    // A point added before New shows that the Yes answer really cleared the scene.
    SendMessageA(window(), PM_NEWPOINT, 0, 0);
    dialogs.setAnswer(1);
    command(CMD_FILE_NEW);  // answered Yes
    // Memory, points and objects after a fresh scene.
    EXPECT_EQ(infoValues(window(), dialogs), (std::vector<std::string>{"228", "0", "0"}));

    SendMessageA(window(), PM_NEWPOINT, 0, 0);
    SendMessageA(window(), PM_NEWPOINT, 0, 0);
    SendMessageA(window(), PM_NEWOBJECT, OBJ_POLYGON, 0);
    // Two points and one polygon raise the memory figure from 228 to 306, a difference of 78.
    EXPECT_EQ(infoValues(window(), dialogs), (std::vector<std::string>{"306", "2", "1"}));
}

TEST_F(ShellTest, NewAsksFirstAndKeepsTheSceneOnNo)
{
    // One point gives LastPoint 0, so an index of 0 after the No answer shows the scene was kept.
    SendMessageA(window(), PM_NEWPOINT, 0, 0);
    dialogs.clear();
    dialogs.setAnswer(0);
    command(CMD_FILE_NEW);
    ASSERT_EQ(dialogs.shown(), std::vector<std::string>{"IDD_THINK"});
    EXPECT_EQ(LastPoint, 0);

    // A non-default view, so the reset to the front view after Yes can be seen.
    TopView = 1;
    FrontView = 0;
    dialogs.setAnswer(1);
    command(CMD_FILE_NEW);
    // -1 is LastPoint for an empty scene.
    EXPECT_EQ(LastPoint, -1);
    EXPECT_EQ(FrontView, 1);
    EXPECT_EQ(TopView, 0);
    EXPECT_EQ(title(), "Quarnel Render 3D - FRONT - Point Mode");
}

TEST_F(ShellTest, NewWithoutMemoryForAttributeZeroEndsAsAtStartUp)
{
    SendMessageA(window(), PM_NEWPOINT, 0, 0);
    dialogs.setAnswer(1);
    boxes.clear();
    {
        // Allocations fail while this guard lives. New then shows the out-of-memory box, and the
        // program ends once the queued messages are pumped.
        qntest::AllocFailure failure(0, -1);
        command(290);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // The box names the source file and line of the failed allocation.
    EXPECT_EQ(boxes.boxes()[0].text, "Out of memory! File: util Line: 272");
    EXPECT_EQ(boxes.boxes()[0].caption, "ERROR");
    EXPECT_EQ(boxes.boxes()[0].owner, window());
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    PumpUntilIdle();
    EXPECT_FALSE(IsWindow(window())) << "the program ends";
}

struct RefusalCase {
    const char* name;
    unsigned id;
    // PointMode, AddBusy and CommandBusy as set before the command.
    uint8_t pointMode, addBusy, commandBusy;
    const char* text;  // null: no refusal
    const char* caption;
    // Compared after masking with MB_ICONMASK | MB_SYSTEMMODAL, so other style bits are ignored.
    UINT style;
};

class RefusalTest : public ShellTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(RefusalTest, RefusesOnlyWhatItMust)
{
    const RefusalCase& c = GetParam();
    // A floating toolbar must exist to see the reflected command.
    FakeToolbar toolbar(window());
    FloatToolbar = toolbar.hwnd;
    PointMode = c.pointMode;
    AddBusy = c.addBusy;
    CommandBusy = c.commandBusy;
    boxes.clear();
    command(c.id);
    // The toolbars hear of every command, refused or not.
    EXPECT_EQ(toolbar.reflected, std::vector<UINT>{c.id});
    if (!c.text) {
        EXPECT_TRUE(boxes.boxes().empty());
        return;
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, c.text);
    EXPECT_EQ(boxes.boxes()[0].caption, c.caption);
    EXPECT_EQ(boxes.boxes()[0].owner, window());
    // Busy refusals are system-modal; mode refusals carry only the information icon.
    EXPECT_EQ(boxes.boxes()[0].style & (MB_ICONMASK | MB_SYSTEMMODAL), c.style);
}

// Shown when AddBusy refuses a command.
const char* const addText = "You Must first Complete Add command before another can be selected";
// Shown when CommandBusy refuses a command.
const char* const commandText = "You Must first Complete command before another can be selected";
constexpr UINT busyStyle = MB_ICONINFORMATION | MB_SYSTEMMODAL;

// AddBusy refuses Sphere and Point Merge but not Mover. CommandBusy alone does not refuse Sphere.
// Rotator in object mode gets the point-mode answer even while busy, so the mode check comes
// before the busy check there. Current Face in object mode, and Select All, are never refused.
INSTANTIATE_TEST_SUITE_P(
    Commands, RefusalTest,
    ::testing::Values(
        RefusalCase{"sphereWhileAdding", CMD_OBJECTS_SPHERE, 1, 1, 0, addText, "Info", busyStyle},
        RefusalCase{"pointmergeWhileAdding", CMD_TOOLS_POINTMERGE, 1, 1, 0, addText, "Info", busyStyle},
        RefusalCase{"sphereWhileMoving", CMD_OBJECTS_SPHERE, 1, 0, 1, nullptr, nullptr, 0},
        // Not refused: the Mover itself answers that nothing is selected.
        RefusalCase{"moverWhileAdding", CMD_TOOLS_MOVER, 1, 1, 0, "You must select at least one POINT.", "INFO",
                    MB_ICONINFORMATION},
        RefusalCase{"moverWhileMoving", CMD_TOOLS_MOVER, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"twistWhileMoving", CMD_TOOLS_TWIST, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"rotatorWhileMoving", CMD_TOOLS_ROTATOR, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"scalerWhileMoving", CMD_TOOLS_SCALER, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"activatorWhileMoving", CMD_TOOLS_ACTIVATOR, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"deactivatorWhileMoving", CMD_TOOLS_DEACTIVATOR, 0, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"positionCursorWhileMoving", CMD_TOOLS_POSITION_CURSOR, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"cameraWhileBusy", CMD_ENVIRONMENT_CAMERA_POSITION, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"duplicateWhileBusy", CMD_OBJECTS_DUPLICATE, 1, 0, 1, commandText, "Info", busyStyle},
        RefusalCase{"rotatorInObjectMode", CMD_TOOLS_ROTATOR, 0, 0, 1, "You must be in POINT mode.", "INFO", MB_ICONINFORMATION},
        RefusalCase{"centerCursorInObjectMode", CMD_TOOLS_CENTER_CURSOR, 0, 0, 0, "You must be in POINT mode.", "INFO",
                    MB_ICONINFORMATION},
        RefusalCase{"attributesInPointMode", CMD_ATTRIBUTES_CURRENT_FACE, 1, 0, 0, "You must be in OBJECT mode to do this", "Info",
                    MB_ICONINFORMATION},
        RefusalCase{"attributesInObjectMode", CMD_ATTRIBUTES_CURRENT_FACE, 0, 1, 1, nullptr, nullptr, 0},
        RefusalCase{"selectAllWhileBusy", CMD_TOOLS_SELECT_ALL, 1, 1, 1, nullptr, nullptr, 0}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) { return std::string(info.param.name); });

TEST_F(ShellTest, ControlNotificationsAndUnknownIdsChangeNothing)
{
    FakeToolbar toolbar(window());
    FloatToolbar = toolbar.hwnd;
    dialogs.clear();
    // A control handle in lParam makes these notifications, with a high word of 0 and then 1
    // (0x10000). They neither open Info nor reach the toolbar.
    command(CMD_FILE_INFO, reinterpret_cast<LPARAM>(toolbar.hwnd));
    command(0x10000 | CMD_FILE_INFO, reinterpret_cast<LPARAM>(toolbar.hwnd));
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(toolbar.reflected.empty());
    // An unknown menu id opens nothing and shows no box, but it is still reflected to the toolbar.
    command(4242);
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_EQ(toolbar.reflected, std::vector<UINT>{4242});
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ShellTest, ExitAsksAndQuitDoesNot)
{
    dialogs.clear();
    // Both Exit and WM_CLOSE ask with the THINK box; answered No, the window stays.
    dialogs.setAnswer(0);
    command(CMD_EXIT);
    EXPECT_TRUE(IsWindow(window()));
    SendMessageA(window(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(IsWindow(window()));
    EXPECT_EQ(dialogs.shown(), (std::vector<std::string>{"IDD_THINK", "IDD_THINK"}));

    dialogs.setAnswer(1);
    // Answered Yes, the window is destroyed.
    command(CMD_EXIT);
    EXPECT_FALSE(IsWindow(window()));
    EXPECT_TRUE(PumpUntilIdle());  // the quit message

    // Quit closes without asking, so no dialog is recorded.
    Restart(qntest::Limits{});
    dialogs.clear();
    command(CMD_QUIT);
    EXPECT_FALSE(IsWindow(window()));
    EXPECT_TRUE(dialogs.shown().empty());
}

TEST_F(ShellTest, CloseWaitsForTheRunningOperation)
{
    dialogs.clear();
    dialogs.setAnswer(1);
    // While an operation runs, WM_CLOSE neither asks nor closes.
    OperationBusy = 1;
    SendMessageA(window(), WM_CLOSE, 0, 0);
    // After 150 ms of waiting and pumping, still no box and the window is still there.
    Sleep(150);
    PumpUntilIdle();
    EXPECT_TRUE(dialogs.shown().empty());
    EXPECT_TRUE(IsWindow(window()));

    OperationBusy = 0;
    // Once the flag drops, the close goes ahead: up to 20 × 30 ms = 600 ms are allowed for the
    // window to go.
    for (int i = 0; i < 20 && IsWindow(window()); ++i) {
        Sleep(30);
        PumpUntilIdle();
    }
    // It asks exactly once, and only after the operation ends.
    EXPECT_EQ(dialogs.shown(), std::vector<std::string>{"IDD_THINK"});
    EXPECT_FALSE(IsWindow(window()));
}

TEST_F(ShellTest, PumpingKeepsTheQuitMessageForTheLoop)
{
    Sleep(20);
    // PumpMessages must leave WM_QUIT in the queue with its exit code, here 7, so the main loop
    // can still see it.
    PostQuitMessage(7);
    PumpMessages();
    MSG msg;
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(msg.wParam, 7u);
}

TEST_F(ShellTest, IntroShowsThePictureButton)
{
    dialogs.passThrough(true);
    SIZE picture = {0, 0};
    DialogDriver driver([&](HWND dialog) {
        // The driver waits for the box that holds the picture button.
        HWND button = GetDlgItem(dialog, IDC_INTRO_PICTURE);
        if (!button)
            return false;
        RECT area;
        GetClientRect(button, &area);
        picture = {area.right, area.bottom};
        PressButton(dialog, IDOK);
        return true;
    });
    EXPECT_EQ(ShowIntroDialog(window()), 1);
    // The picture button's client area must be 371 by 157 pixels.
    EXPECT_EQ(picture.cx, 371);
    EXPECT_EQ(picture.cy, 157);
}

// Runs a box from its own template with the dialog font's point size changed
// to `introFontPoints` (0 keeps the template's), so the intro box can be
// opened as it would be laid out with another dialog font.
int introFontPoints = 0;

INT_PTR runWithFontPoints(HINSTANCE instance, const char* resource, HWND owner, DLGPROC procedure, LPARAM param)
{
    // Returns -1 when the template is missing, which is also what DialogBoxIndirectParamA returns
    // on failure.
    HRSRC found = FindResourceA(instance, resource, reinterpret_cast<LPCSTR>(RT_DIALOG));
    if (!found)
        return -1;
    const BYTE* source = static_cast<const BYTE*>(LockResource(LoadResource(instance, found)));
    // One extra word covers an odd byte count, and the vector starts zero-filled, so the walk
    // stops inside the copy.
    std::vector<WORD> words(SizeofResource(instance, found) / sizeof(WORD) + 1);
    memcpy(words.data(), source, SizeofResource(instance, found));
    // After the fixed header: the menu and the class (each none, an ordinal or
    // a text), the caption, then the font's point size.
    size_t at = sizeof(DLGTEMPLATE) / sizeof(WORD);
    // Starts after the fixed DLGTEMPLATE header. Each of menu and class is either 0xFFFF followed
    // by an ordinal word (2 words), or a zero-terminated UTF-16 string; an empty one is just its
    // zero word.
    for (int field = 0; field < 2; ++field) {
        if (words[at] == 0xFFFF)
            at += 2;
        else
            while (words[at++] != 0) {
            }
    }
    // Skips the caption string. The next word is the point size, which a template carries only
    // when it has DS_SETFONT.
    while (words[at++] != 0) {
    }
    if (introFontPoints != 0)
        words[at] = WORD(introFontPoints);
    return DialogBoxIndirectParamA(instance, reinterpret_cast<const DLGTEMPLATE*>(words.data()), owner, procedure,
                                   param);
}

// The picture fills its panel whatever the dialog font: the panel keeps the
// template's margin round it (the panel at 6, 6 and the picture at 9, 9
// dialog units), as many pixels as that margin is in this dialog's own
// units, which differ across and down; the box holds the panel with the same
// margin on the left and the right, OK centred under it.
TEST_F(ShellTest, IntroPictureFillsItsPanelWithAnyDialogFont)
{
    // Point size 0 keeps the template's own font.
    for (const int points : {0, 6, 12, 20}) {
        introFontPoints = points;
        // The handler is restored before any ASSERT below, so a failing size does not leave later
        // boxes using the swapped handler.
        const DialogBoxHandler previous = SetDialogBoxHandler(runWithFontPoints);
        RECT picture = {}, panel = {}, ok = {}, client = {};
        // Panel at 6 and picture at 9 dialog units. After MapDialogRect, right - left and bottom -
        // top are the 3-unit margin in pixels across and down. For example, at 2 pixels per
        // horizontal unit, 6 and 9 become 12 and 18, giving a 6-pixel margin across.
        RECT margin = {6, 6, 9, 9};
        DialogDriver driver([&](HWND dialog) {
            HWND button = GetDlgItem(dialog, IDC_INTRO_PICTURE);
            if (!button)
                return false;
            // Converts a control's screen rectangle into the dialog's client coordinates.
            const auto inDialog = [dialog](HWND control) {
                RECT area;
                GetWindowRect(control, &area);
                MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&area), 2);
                return area;
            };
            picture = inDialog(button);
            panel = inDialog(GetDlgItem(dialog, IDC_INTRO_PANEL));
            ok = inDialog(GetDlgItem(dialog, IDOK));
            GetClientRect(dialog, &client);
            // Mapped with this dialog's font, so the margin follows the point size under test.
            MapDialogRect(dialog, &margin);
            PressButton(dialog, IDOK);
            return true;
        });
        const int16_t result = ShowIntroDialog(window());
        SetDialogBoxHandler(previous);
        SCOPED_TRACE(points);
        EXPECT_EQ(result, 1);
        // The picture keeps its pixel size whatever the font, so only the panel and box grow
        // around it.
        ASSERT_EQ(picture.right - picture.left, 371);
        ASSERT_EQ(picture.bottom - picture.top, 157);

        const int across = margin.right - margin.left, down = margin.bottom - margin.top;
        EXPECT_GT(across, 0);
        EXPECT_GT(down, 0);
        EXPECT_EQ(picture.left - panel.left, across);
        EXPECT_EQ(panel.right - picture.right, across);
        EXPECT_EQ(picture.top - panel.top, down);
        EXPECT_EQ(panel.bottom - picture.bottom, down);

        // The panel's right margin in the box equals its left one.
        EXPECT_EQ(client.right - panel.right, panel.left);
        EXPECT_GT(ok.top, panel.bottom);
        EXPECT_LE(ok.bottom, client.bottom);
        // Doubled centres are compared: (left + right) for OK against client.right. This allows 1
        // pixel for odd widths.
        EXPECT_LE(std::abs((ok.left + ok.right) - client.right), 1);
    }
    introFontPoints = 0;
}

TEST_F(ShellTest, BoxesNeedTheCustomControls)
{
    dialogs.passThrough(true);
    // Without the custom controls the About box cannot be created. It returns 0 and shows a
    // system-modal stop box with no owner.
    FreeCustomControls();
    EXPECT_EQ(ShowAboutDialog(window()), 0);
    // Reloaded before the next assertions, so a failure here does not leave later tests without
    // the controls.
    LoadCustomControls();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to display dialog");
    EXPECT_EQ(boxes.boxes()[0].caption, "System Error");
    EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
    EXPECT_EQ(boxes.boxes()[0].style & (MB_ICONMASK | MB_SYSTEMMODAL), UINT(MB_ICONSTOP | MB_SYSTEMMODAL));

    DialogDriver driver([](HWND dialog) {
        PressButton(dialog, IDOK);
        return true;
    });
    // With the controls back, the same box opens and OK returns 1.
    EXPECT_EQ(ShowAboutDialog(window()), 1);
}

// Each class that cannot be registered is named; the classes before it
// were registered.
TEST(ClassRegistrationTest, EachRefusalNamesItsClass)
{
    // For each class in turn, a class of that name is registered first. RegisterWindowClasses then
    // stops there and returns the text naming it, while the classes listed before it were already
    // registered.
    HINSTANCE instance = GetModuleHandleA(nullptr);
    const struct {
        const char* name;
        const char* text;
    } classes[] = {
        {"quarnel3d", "Failure to Register Main Window class"},
        {"CoordinatesWindowClass", "Failure to Register Coordinates class"},
        {"StatusWindowClass", "Failure to Register Status class"},
        {"StatBar", "Failure to Register StatusBar class"},
    };
    auto unregisterAll = [&] {
        for (const auto& c : classes)
            UnregisterClassA(c.name, instance);
    };
    for (size_t k = 0; k < 4; ++k) {
        SCOPED_TRACE(classes[k].name);
        unregisterAll();
        // A class of that name is there already, so its registration fails.
        WNDCLASSA taken = {};
        taken.lpfnWndProc = DefWindowProcA;
        taken.hInstance = instance;
        taken.lpszClassName = classes[k].name;
        ASSERT_TRUE(RegisterClassA(&taken));
        EXPECT_STREQ(RegisterWindowClasses(instance), classes[k].text);
        WNDCLASSA registered;
        for (size_t before = 0; before < k; ++before)
            EXPECT_TRUE(GetClassInfoA(instance, classes[before].name, &registered)) << classes[before].name;
    }
    // The tests that follow find the classes registered.
    unregisterAll();
    // With nothing registered, every registration succeeds and null is returned, leaving the
    // classes in place for the tests that follow.
    EXPECT_EQ(RegisterWindowClasses(instance), nullptr);
}

TEST(ExitCleanupTest, IsSafeAfterAFailedStartAndTwice)
{
    // Freeing the database first, then calling ExitCleanup twice, must leave both tables null
    // without the second call failing.
    FreeDatabase();
    ExitCleanup();
    ExitCleanup();
    EXPECT_EQ(PointTable, nullptr);
    EXPECT_EQ(BrushTable, nullptr);
}

}  // namespace

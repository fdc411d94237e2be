// The Full Render dialog and the start of the external renderer.
#include <string.h>

#include <string>
#include <vector>

#include "platform/seams.h"
#include "render/idd_rend.h"
#include "resources/ids.h"
#include "shell/mainwnd.h"
#include "tests/support/testsupport.h"

using qntest::ControlText;
using qntest::DialogDriver;
using qntest::MainWindowTest;
using qntest::PressButton;

namespace {

// One call to the launch hook as recordLaunch received it: the command line and the show flag
// passed by the program.
struct Launch {
    std::string line;
    int show;
};
// Every recorded launch in call order; SetUp clears it, so each test sees only its own launches.
std::vector<Launch> launches;
// The value recordLaunch hands back to the program. 33 lies above 0..31, the range the
// missing-program test expects in its error box, and the OK test expects no box with it.
UINT launchAnswer = 33;

UINT recordLaunch(const char* line, int show)
{
    // A null line is stored as an empty string so the vector never holds a null pointer.
    launches.push_back({line ? line : "", show});
    return launchAnswer;
}

class FullRenderTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        dialogs.passThrough(true);
        // RenderCommandLine is global and outlives a test; emptying it makes the first opening
        // show "", as the first test checks.
        RenderCommandLine[0] = '\0';
        launches.clear();
        // Reset because a test may change this global answer.
        launchAnswer = 33;
        // The old handler is kept so TearDown can put it back; without that, later tests would
        // still record instead of launching.
        previousLauncher = SetLaunchHandler(recordLaunch);
    }
    void TearDown() override
    {
        SetLaunchHandler(previousLauncher);
        MainWindowTest::TearDown();
    }

    // Opens the dialog; at its first look types `typed` (unless null) and
    // presses `button`. Returns the opener's result; `shown` gets what the
    // line showed when the dialog opened.
    int run(const char* typed, int button, std::string* shown = nullptr)
    {
        // The callback reads the line before typing, so `shown` holds what an earlier opening left
        // behind.
        DialogDriver driver([&](HWND dialog) {
            if (shown)
                *shown = ControlText(dialog, IDC_RENDER_COMMAND_LINE);
            if (typed)
                SetDlgItemTextA(dialog, IDC_RENDER_COMMAND_LINE, typed);
            // SC_CLOSE is not a control id, so it is sent as the window-menu close rather than
            // pressed.
            if (button == SC_CLOSE)
                SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            else
                PressButton(dialog, button);
            return true;
        });
        return ShowFullRenderDialog(window());
    }

    LaunchHandler previousLauncher = nullptr;
};

// Each opening shows the last accepted line; Cancel and Close return 0 and keep it; Help leaves
// the dialog up.
TEST_F(FullRenderTest, TheLineIsKeptAcrossOpeningsAndCancelKeepsTheOldOne)
{
    std::string shown = "unset";
    EXPECT_EQ(run("render scene.pov", IDOK, &shown), 1);
    EXPECT_EQ(shown, "");
    EXPECT_STREQ(RenderCommandLine, "render scene.pov");

    EXPECT_EQ(run("something else", IDCANCEL, &shown), 0);
    EXPECT_EQ(shown, "render scene.pov");
    EXPECT_STREQ(RenderCommandLine, "render scene.pov");

    EXPECT_EQ(run("third", SC_CLOSE, &shown), 0);
    EXPECT_STREQ(RenderCommandLine, "render scene.pov");

    bool openAfterHelp = false;
    DialogDriver driver([&](HWND dialog) {
        PressButton(dialog, IDC_RENDER_HELP);
        // Checked straight after Help, while the dialog should still be visible.
        openAfterHelp = IsWindow(dialog) && IsWindowVisible(dialog);
        PressButton(dialog, IDCANCEL);
        return true;
    });
    EXPECT_EQ(ShowFullRenderDialog(window()), 0);
    EXPECT_TRUE(openAfterHelp) << "Help leaves the dialog open";
    // The last dialog recorded is still the render dialog, so Help opened no dialog of its own
    // after it.
    EXPECT_EQ(dialogs.shown().back(), "IDD_FULL_RENDER");
}

TEST_F(FullRenderTest, ALineLongerThan254CharactersIsRefused)
{
    struct Case {
        size_t length;
        bool accepted;
    } cases[] = {{254, true}, {255, false}, {400, false}};
    for (const Case& c : cases) {
        // A known old line lets a refusal be seen to leave it untouched.
        strcpy(RenderCommandLine, "old line");
        boxes.clear();
        const std::string line(c.length, 'x');
        bool stillOpen = false;
        DialogDriver driver([&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_RENDER_COMMAND_LINE, line.c_str());
            PressButton(dialog, IDOK);
            // A refused line leaves the dialog open, so it is cancelled here to let
            // ShowFullRenderDialog return.
            stillOpen = IsWindow(dialog) && IsWindowVisible(dialog);
            if (stillOpen)
                PressButton(dialog, IDCANCEL);
            return true;
        });
        const int result = ShowFullRenderDialog(window());
        if (c.accepted) {
            EXPECT_EQ(result, 1);
            EXPECT_EQ(std::string(RenderCommandLine), line);
            EXPECT_TRUE(boxes.boxes().empty());
        } else {
            EXPECT_EQ(result, 0) << c.length;
            EXPECT_TRUE(stillOpen) << c.length;
            EXPECT_STREQ(RenderCommandLine, "old line") << c.length;
            ASSERT_EQ(boxes.boxes().size(), 1u) << c.length;
            EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        }
    }
}

TEST_F(FullRenderTest, OkStartsTheLineAndCancelStartsNothing)
{
    // Cancel through FullRenderCommand must never reach the launch hook.
    DialogDriver cancel([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_RENDER_COMMAND_LINE, "renderer a.pov");
        PressButton(dialog, IDCANCEL);
        return true;
    });
    FullRenderCommand(window());
    EXPECT_TRUE(launches.empty());

    DialogDriver ok([](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_RENDER_COMMAND_LINE, "renderer b.pov");
        PressButton(dialog, IDOK);
        return true;
    });
    // Render > Render... from the menu.
    SendMessageA(window(), WM_COMMAND, CMD_RENDER_FULL, 0);
    ASSERT_EQ(launches.size(), 1u);
    EXPECT_EQ(launches[0].line, "renderer b.pov");
    EXPECT_EQ(launches[0].show, SW_SHOWNORMAL);
    EXPECT_TRUE(boxes.boxes().empty());
}

// The real start, through the launcher the program uses.
class RealLaunchTest : public FullRenderTest {
protected:
    void SetUp() override
    {
        FullRenderTest::SetUp();
        // Null drops the recording hook set by FullRenderTest::SetUp; TearDown still restores the
        // handler saved there.
        SetLaunchHandler(nullptr);
    }
    void runCommand(const std::string& line)
    {
        DialogDriver driver([&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_RENDER_COMMAND_LINE, line.c_str());
            PressButton(dialog, IDOK);
            return true;
        });
        FullRenderCommand(window());
    }
};

TEST_F(RealLaunchTest, AMissingProgramIsReportedWithAnOldErrorCode)
{
    // A missing folder, a missing program and an empty line must each give exactly one error box.
    for (const char* line : {"Z:\\no\\such\\folder\\renderer.exe scene.pov", "no_such_renderer_here.exe", ""}) {
        boxes.clear();
        runCommand(line);
        ASSERT_EQ(boxes.boxes().size(), 1u) << line;
        const auto& box = boxes.boxes()[0];
        const std::string prefix = "WinExec Failed;error code = ";
        ASSERT_EQ(box.text.compare(0, prefix.size(), prefix), 0) << box.text;
        // atoi reads the number after the prefix; the test accepts only 0 to 31.
        const int code = atoi(box.text.c_str() + prefix.size());
        EXPECT_GE(code, 0) << line;
        EXPECT_LT(code, 32) << line;
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.owner, window());
        EXPECT_TRUE(box.style & MB_ICONSTOP);
    }
}

TEST_F(RealLaunchTest, TheTypedProgramIsStartedWithoutWaiting)
{
    qntest::ScratchDir scratch;
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    std::string folder(self);
    // Keeps the trailing backslash, giving the test executable's folder, where launchprobe.exe is
    // expected.
    folder.erase(folder.find_last_of('\\') + 1);
    const std::string marker = scratch.path() + "\\started.txt";
    // The program waits 1.5 s before it writes: the command must be back first.
    runCommand("\"" + folder + "launchprobe.exe\" \"" + marker + "\" 1500");
    EXPECT_TRUE(boxes.boxes().empty());
    // Checked at once: the probe waits 1500 ms before writing, so the marker must not exist yet.
    EXPECT_EQ(GetFileAttributesA(marker.c_str()), INVALID_FILE_ATTRIBUTES) << "the command waited for the program";
    bool started = false;
    // Polls up to 300 times at 50 ms, about 15 s, for the probe's marker.
    for (int i = 0; i < 300 && !started; ++i) {
        Sleep(50);
        started = GetFileAttributesA(marker.c_str()) != INVALID_FILE_ATTRIBUTES;
    }
    EXPECT_TRUE(started);
    Sleep(100);  // let the program close its file before the folder goes
}

}  // namespace

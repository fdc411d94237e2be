// The real program, started as a user starts it, in the headless display.
#include <string.h>

#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/support/testsupport.h"

namespace {

// Takes the folder of the running test executable, keeping its trailing separator, and appends
// qn3d.exe; if the path had no separator, find_last_of gives npos, the +1 wraps to 0, and the
// result is just "qn3d.exe".
std::string programPath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "qn3d.exe";
}

// Filled by findMainWindow: processId is the process to match, and found must start as nullptr so
// the callers can tell when a window has turned up.
struct WindowSearch {
    DWORD processId;
    HWND found;
};

// EnumWindows callback over top-level windows; returning FALSE stops the enumeration at the first
// window of the process whose class is "quarnel3d".
BOOL CALLBACK findMainWindow(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<WindowSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char name[64];
    if (owner == search->processId && GetClassNameA(hwnd, name, sizeof name) && std::string(name) == "quarnel3d") {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

TEST(ProgramTest, StartsWithItsTitleAndQuitsOnCommand)
{
    qntest::ScratchDir dir;
    // The ini goes in the scratch folder because that folder is passed as the child's current
    // directory below.
    dir.write("qn3d.ini", "MAX_POINTS\n1000\nBACKGROUNDCOLOR\nDARKGRAY\n");
    // Quoted so a path with blanks stays one argument; CreateProcessA may write into the command
    // buffer, hence &command[0] rather than c_str().
    std::string command = "\"" + programPath() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(),
                               &startup, &process))
        << command;

    WindowSearch search = {process.dwProcessId, nullptr};
    // Polls up to 200 times at 50 ms, about ten seconds, for the main window to be created.
    for (int tries = 0; tries < 200 && !search.found; ++tries) {
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(50);
    }
    ASSERT_NE(search.found, nullptr) << "no main window";
    std::string title;
    // The title is polled separately because the window can exist before its final title is set.
    for (int tries = 0; tries < 100 && title != "Quarnel Render 3D - FRONT - Point Mode"; ++tries) {
        char text[256] = "";
        GetWindowTextA(search.found, text, sizeof text);
        title = text;
        Sleep(50);
    }
    EXPECT_EQ(title, "Quarnel Render 3D - FRONT - Point Mode");

    PostMessageA(search.found, WM_COMMAND, CMD_QUIT, 0);
    // If the program does not exit within 20 seconds it is killed, so a hung child is not left
    // running after the test.
    const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    // Preset to 1 so that a failed GetExitCodeProcess cannot pass the zero check.
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

std::string programFolder()
{
    const std::string program = programPath();
    return program.substr(0, program.find_last_of("\\/") + 1);
}

struct ShownBox {
    std::string caption;
    std::string text;
};

// shown points at the caller's vector, and each box found is appended to it in the order seen.
struct BoxSearch {
    DWORD processId;
    std::vector<ShownBox>* shown;
};

// Reads and closes every message box the process shows.
BOOL CALLBACK answerBox(HWND hwnd, LPARAM lParam)
{
    auto* search = reinterpret_cast<BoxSearch*>(lParam);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char name[64] = "";
    // "#32770" is the dialog class that message boxes use; hidden dialogs and other processes'
    // windows are passed over.
    if (owner != search->processId || !GetClassNameA(hwnd, name, sizeof name) || std::string(name) != "#32770" ||
        !IsWindowVisible(hwnd))
        return TRUE;
    char caption[128] = "";
    char text[256] = "";
    GetWindowTextA(hwnd, caption, sizeof caption);
    GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);  // a message box's text
    search->shown->push_back({caption, text});
    // Posting IDOK closes the box, so a box that would otherwise wait for a user does not hold up
    // the program.
    PostMessageA(hwnd, WM_COMMAND, IDOK, 0);
    return TRUE;
}

// Without the custom-control library beside it the program says so and
// starts all the same.
TEST(ProgramTest, StartsWithoutTheCustomControlsAndSaysSo)
{
    qntest::ScratchDir dir;
    dir.write("qn3d.ini", "MAX_POINTS\n1000\n");
    const std::string from = programFolder();
    WIN32_FIND_DATAA found;
    // Every DLL beside the program except bwcc.dll, matched without regard to case, is copied with
    // the program into the scratch folder, so the copy starts without that library beside it.
    HANDLE search = FindFirstFileA((from + "*.dll").c_str(), &found);
    ASSERT_NE(search, INVALID_HANDLE_VALUE);
    do {
        const std::string name = found.cFileName;
        if (_stricmp(name.c_str(), "bwcc.dll") != 0) {
            ASSERT_TRUE(CopyFileA((from + name).c_str(), (dir.path() + "\\" + name).c_str(), FALSE)) << name;
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
    const std::string program = dir.path() + "\\qn3d.exe";
    ASSERT_TRUE(CopyFileA(programPath().c_str(), program.c_str(), FALSE));

    std::string command = "\"" + program + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(),
                               &startup, &process))
        << command;

    std::vector<ShownBox> shown;
    BoxSearch boxes = {process.dwProcessId, &shown};
    WindowSearch main = {process.dwProcessId, nullptr};
    std::string title;
    // Boxes are answered on every pass, before the main window is looked for, so a box shown
    // during start-up cannot hold the start; 400 passes at 50 ms bound the wait.
    for (int tries = 0; tries < 400 && title != "Quarnel Render 3D - FRONT - Point Mode"; ++tries) {
        EnumWindows(answerBox, reinterpret_cast<LPARAM>(&boxes));
        if (!main.found)
            EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&main));
        if (main.found) {
            char text[256] = "";
            GetWindowTextA(main.found, text, sizeof text);
            title = text;
        }
        Sleep(50);
    }
    EXPECT_EQ(title, "Quarnel Render 3D - FRONT - Point Mode") << "the start goes on";
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown[0].text, "Unable to load Borland Controls");
    EXPECT_EQ(shown[0].caption, "System Error");

    // main.found stays nullptr if no window ever appeared, so quit is only posted when there is a
    // window to take it.
    if (main.found)
        PostMessageA(main.found, WM_COMMAND, CMD_QUIT, 0);
    DWORD waited = WAIT_TIMEOUT;
    // While waiting for the exit, any box shown during shutdown is still answered so it cannot
    // block the exit.
    for (int tries = 0; tries < 400 && waited != WAIT_OBJECT_0; ++tries) {
        EnumWindows(answerBox, reinterpret_cast<LPARAM>(&boxes));
        waited = WaitForSingleObject(process.hProcess, 50);
    }
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

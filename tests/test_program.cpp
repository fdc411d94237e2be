// The real program, started as a user starts it, in the headless display.
#include <string>

#include "resources/ids.h"
#include "tests/support/testsupport.h"

namespace {

std::string programPath()
{
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of("\\/") + 1) + "qn3d.exe";
}

struct WindowSearch {
    DWORD processId;
    HWND found;
};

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
    dir.write("qn3d.ini", "MAX_POINTS\n1000\nBACKGROUNDCOLOR\nDARKGRAY\n");
    std::string command = "\"" + programPath() + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, dir.path().c_str(),
                               &startup, &process))
        << command;

    WindowSearch search = {process.dwProcessId, nullptr};
    for (int tries = 0; tries < 200 && !search.found; ++tries) {
        EnumWindows(findMainWindow, reinterpret_cast<LPARAM>(&search));
        if (!search.found)
            Sleep(50);
    }
    ASSERT_NE(search.found, nullptr) << "no main window";
    std::string title;
    for (int tries = 0; tries < 100 && title != "Quarnel Render 3D - FRONT - Point Mode"; ++tries) {
        char text[256] = "";
        GetWindowTextA(search.found, text, sizeof text);
        title = text;
        Sleep(50);
    }
    EXPECT_EQ(title, "Quarnel Render 3D - FRONT - Point Mode");

    PostMessageA(search.found, WM_COMMAND, CMD_QUIT, 0);
    const DWORD waited = WaitForSingleObject(process.hProcess, 20000);
    if (waited != WAIT_OBJECT_0)
        TerminateProcess(process.hProcess, 1);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    DWORD code = 1;
    GetExitCodeProcess(process.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

}  // namespace

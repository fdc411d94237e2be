#include <windows.h>

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/inifile.h"
#include "shell/mainwnd.h"
#include "shell/palette.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState)
{
    AppInstance = instance;
    ReadIniFile();
    BuildColorTables();

    if (const char* failure = RegisterWindowClasses(instance)) {
        AppMessageBox(nullptr, failure, "System Error", MB_OK | MB_ICONSTOP);
        return 0;
    }
    HWND hwnd = CreateMainWindow(instance);
    if (!hwnd) {
        AppMessageBox(nullptr, "Can't open main window", "System Error", MB_OK | MB_ICONSTOP);
        return 0;
    }
    ShowWindow(hwnd, showState);
    UpdateWindow(hwnd);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    FreeColorTables();
    FreeDatabase();
    return static_cast<int>(msg.wParam);
}

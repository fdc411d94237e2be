/*
 * Starts the program: it loads settings and colours, registers the window classes, and opens and
 * shows the main window. It then pumps messages until WM_QUIT or an error.
 */
#include <stdlib.h>
#include <windows.h>

#include "platform/seams.h"
#include "shell/helphook.h"
#include "shell/inifile.h"
#include "shell/mainwnd.h"
#include "shell/startup.h"
#include "view/palette.h"
#include "view/statusbar.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showState)
{
    // Registered first, so ExitCleanup also runs after the early returns below.
    atexit(ExitCleanup);
    LoadCustomControls();
    AppInstance = instance;
    ReadIniFile();
    BuildColorTables();

    // Win32 has no earlier instance to share classes with: register always.
    if (const char* failure = RegisterWindowClasses(instance)) {
        AppMessageBox(nullptr, failure, "System Error", MB_OK | MB_ICONSTOP);
        return 0;
    }
    if (!CreateMainWindow(instance)) {
        AppMessageBox(nullptr, "Can't open main window", "System Error", MB_OK | MB_ICONSTOP);
        return 0;
    }
    InstallHelpHook(instance);
    ShowWindow(MainWindow, showState);
    UpdateWindow(MainWindow);
    InitStatusBarMetrics();

    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on error; either ends the loop.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    FreeCustomControls();
    FreeColorTables();
    return static_cast<int>(msg.wParam);
}

// The QNDBW20 library: the DBW V2.0 entry points the program binds. This
// library reads and writes no DBW V2.0 scene; it says so instead of quietly
// doing nothing.
#include <stdio.h>

#include "plugins/support/winhost.h"

namespace {
PluginState State;

void tellUser(HWND mainWindow, const char* format, const char* path)
{
    char text[SAFE_PATH_SIZE + 96];
    snprintf(text, sizeof text, format, path ? path : "");
    const PluginHost host = WindowHost(mainWindow);
    host.message(host.context, true, text, "Info", BOX_OK | BOX_ICONINFORMATION);
}
}  // namespace

extern "C" {

int WEP(int) { return 1; }

void DBW20Init(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadDBW20(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    FILE* file = OpenSceneFile(&host, path, "r", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    fclose(file);
    tellUser(mainWindow, "DBW V2.0 input is not available: nothing was read from %s", path);
}

void SaveDBW20(HWND mainWindow, const char* path)
{
    tellUser(mainWindow, "DBW V2.0 output is not available: nothing was written to %s", path);
}

}  // extern "C"

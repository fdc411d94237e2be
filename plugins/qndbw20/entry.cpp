// The QNDBW20 library: the DBW V2.0 entry points the program binds. This
// library reads and writes no DBW V2.0 scene; it says so instead of quietly
// doing nothing.
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void DBW20Init(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadDBW20(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "DBW V2.0", path, "r", OPEN_FAILURE_STANDARD);
}

void SaveDBW20(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "DBW V2.0", path); }

}  // extern "C"

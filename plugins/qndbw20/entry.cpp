// The QNDBW20 library: DBW V2.0 scenes (".inp"), which it writes and reads
// back.
#include "plugins/qndbw20/qndbw20.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}  // namespace

extern "C" {

int WEP(int) { return 1; }

void DBW20Init(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadDBW20(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadDBW20Scene(&host, &State, path);
}

void SaveDBW20(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveDBW20Scene(&host, &State, path);
}

}  // extern "C"

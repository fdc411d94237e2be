// The QNRAW library: RAW triangle files (".raw").
#include "plugins/qnraw/qnraw.h"
#include "plugins/support/winhost.h"

namespace {
// The state that loading and saving share; RAWInit fills it from the block it is handed.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void RAWInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadRAW(HWND mainWindow, const char* path)
{
    // Each call builds its host from the window it is given.
    const PluginHost host = WindowHost(mainWindow);
    LoadRAWScene(&host, &State, path);
}

void SaveRAW(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveRAWScene(&host, &State, path);
}

}  // extern "C"

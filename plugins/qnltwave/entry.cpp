// The QNLTWAVE library: LightWave objects (".lw").
#include "plugins/qnltwave/qnltwave.h"
#include "plugins/support/winhost.h"

namespace {
// The plugin block that LIGHTWAVEInit takes in; both the load and the save entry pass it on, and
// do nothing while it holds no block.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void LIGHTWAVEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadLIGHTWAVE(HWND mainWindow, const char* path)
{
    // Each call wraps the caller's window as the host that error boxes and progress text go
    // through.
    const PluginHost host = WindowHost(mainWindow);
    LoadLightWaveObject(&host, &State, path);
}

void SaveLIGHTWAVE(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveLightWaveObject(&host, &State, path);
}

}  // extern "C"

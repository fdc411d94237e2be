// The QNNFF library: NFF scenes (".nff").
#include "plugins/qnnff/qnnff.h"
#include "plugins/support/winhost.h"

namespace {
// Filled by NFFInit; until then LoadNFFScene and SaveNFFScene find no plug-in block and return
// without reading or writing.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void NFFInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadNFF(HWND mainWindow, const char* path)
{
    // Built from the calling window for this call only.
    const PluginHost host = WindowHost(mainWindow);
    LoadNFFScene(&host, &State, path);
}

void SaveNFF(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveNFFScene(&host, &State, path);
}

}  // extern "C"

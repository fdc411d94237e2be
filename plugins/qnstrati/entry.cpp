// The QNSTRATI library: Strata scenes.
#include "plugins/qnstrati/qnstrati.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void STRATAIBMInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// Only checks that the file can be opened: nothing of it is added.
void LoadSTRATAIBM(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "rb", OPEN_FAILURE_STANDARD);
}

void SaveSTRATAIBM(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveSTRATAScene(&host, &State, path);
}

}  // extern "C"

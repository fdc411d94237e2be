// The QNPOV10 library: POV 1.0 scenes (".pov").
#include "plugins/qnpov10/qnpov10.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void POV10Init(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// Only checks that the file can be opened: nothing of it is added.
void LoadPOV10(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "r", OPEN_FAILURE_STANDARD);
}

void SavePOV10(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SavePOV10Scene(&host, &State, path);
}

}  // extern "C"

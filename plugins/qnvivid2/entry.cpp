// The QNVIVID2 library: Vivid 2.0 scenes (".v").
#include "plugins/qnvivid2/qnvivid2.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void VIVID20Init(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// Only checks that the file can be opened: nothing of it is added.
void LoadVIVID20(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "r", OPEN_FAILURE_STANDARD);
}

void SaveVIVID20(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveVIVID20Scene(&host, &State, path);
}

}  // extern "C"

// The QN3DWS library: 3D WorkShop scenes (".3dw").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void Init3DWS(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: the file is only checked for being readable.
void Load3DWS(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "rb", OPEN_FAILURE_INFO);
}

// The writer is not built yet: nothing is written.
void Save3DWS(HWND, const char*) {}

}  // extern "C"

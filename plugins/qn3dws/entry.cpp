// The QN3DWS library: 3D WorkShop scenes (".3dw").
#include "plugins/qn3dws/qn3dws.h"
#include "plugins/support/winhost.h"

namespace {
// The one state that Init3DWS fills and that each load and save reads; until it is filled, both
// return without opening the file.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void Init3DWS(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void Load3DWS(HWND mainWindow, const char* path)
{
    // Each call wraps its window in a new host, through which the load shows its boxes.
    const PluginHost host = WindowHost(mainWindow);
    Load3DWSScene(&host, &State, path);
}

void Save3DWS(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    Save3DWSScene(&host, &State, path);
}

}  // extern "C"

// The QN3DS library: 3D Studio scenes (".3ds").
#include "plugins/qn3ds/qn3ds.h"
#include "plugins/support/winhost.h"

namespace {
// The block the host hands to Init3DS, kept for every later load and save.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

// Must come before any load or save; without a block they return at once.
void Init3DS(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// Builds a host over the main window for this one call.
void Load3DSTUDIO(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    Load3DSScene(&host, &State, path);
}

void Save3DSTUDIO(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    Save3DSScene(&host, &State, path);
}

}  // extern "C"

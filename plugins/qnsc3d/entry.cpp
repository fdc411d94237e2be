// The QNSC3D library: Sculpt 3D/4D scenes (".sce").
#include "plugins/qnsc3d/qnsc3d.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void SC3DInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadSC3D(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadSC3DScene(&host, &State, path);
}

void SaveSC3D(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveSC3DScene(&host, &State, path);
}

}  // extern "C"

// The QNVS3D library: VideoScape objects (".geo").
#include "plugins/qnvs3d/qnvs3d.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void VS3DInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_COPY_ONLY); }

void LoadVS3D(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadVS3DScene(&host, &State, path);
}

void SaveVS3D(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveVS3DScene(&host, &State, path);
}

}  // extern "C"

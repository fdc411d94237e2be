// The QNVS3D library: VideoScape objects (".geo").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void VS3DInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_COPY_ONLY); }

// The reader is not built yet: the file is only checked for being readable.
void LoadVS3D(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "r", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: nothing is written.
void SaveVS3D(HWND, const char*) {}

}  // extern "C"

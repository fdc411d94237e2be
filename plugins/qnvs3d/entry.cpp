// The QNVS3D library: VideoScape objects (".geo").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void VS3DInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_COPY_ONLY); }

// The reader is not built yet: it says that nothing was read.
void LoadVS3D(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "VideoScape", path, "r", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveVS3D(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "VideoScape", path); }

}  // extern "C"

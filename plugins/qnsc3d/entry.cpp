// The QNSC3D library: Sculpt 3D/4D scenes (".sce").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void SC3DInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadSC3D(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "Sculpt 3D/4D", path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveSC3D(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "Sculpt 3D/4D", path); }

}  // extern "C"

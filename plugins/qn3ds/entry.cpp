// The QN3DS library: 3D Studio scenes (".3ds").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void Init3DS(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void Load3DSTUDIO(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "3D Studio", path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void Save3DSTUDIO(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "3D Studio", path); }

}  // extern "C"

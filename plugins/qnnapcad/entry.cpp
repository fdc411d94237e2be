// The QNNAPCAD library: NAPCAD/3D MDL models (".mdl").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void NAPCADInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadMDL(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "NAPCAD/3D MDL", path, "rb", OPEN_FAILURE_INFO);
}

// The writer is not built yet: it says that nothing was written.
void SaveMDL(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "NAPCAD/3D MDL", path); }

}  // extern "C"

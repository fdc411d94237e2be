// The QNNAPCAD library: NAPCAD/3D MDL models (".mdl").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void NAPCADInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: the file is only checked for being readable.
void LoadMDL(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "rb", OPEN_FAILURE_INFO);
}

// The writer is not built yet: nothing is written.
void SaveMDL(HWND, const char*) {}

}  // extern "C"

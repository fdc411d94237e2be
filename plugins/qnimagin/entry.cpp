// The QNIMAGIN library: Imagine objects (".iob", ".obj").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void IMAGINEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: the file is only checked for being readable.
void LoadIMAGINE(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: nothing is written.
void SaveIMAGINE(HWND, const char*) {}

}  // extern "C"

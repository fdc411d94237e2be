// The QNENVI library: Envisage scenes (".sce").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void ENVISAGEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: the file is only checked for being readable.
void LoadENVISAGE(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: nothing is written.
void SaveENVISAGE(HWND, const char*) {}

}  // extern "C"

// The QNENVI library: Envisage scenes (".sce").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void ENVISAGEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadENVISAGE(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "Envisage", path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveENVISAGE(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "Envisage", path); }

}  // extern "C"

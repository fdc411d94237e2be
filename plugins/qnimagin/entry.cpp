// The QNIMAGIN library: Imagine objects (".iob", ".obj").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void IMAGINEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadIMAGINE(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "Imagine", path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveIMAGINE(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "Imagine", path); }

}  // extern "C"

// The QNSCLPTU library: Sculptura scenes (".scn", ".3do").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void SCULPTURAInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadSCULPTURA(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "Sculptura", path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveSCULPTURA(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "Sculptura", path); }

}  // extern "C"

// The QNLTWAVE library: LightWave objects (".lw").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void LIGHTWAVEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadLIGHTWAVE(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "LightWave", path, "rb", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveLIGHTWAVE(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "LightWave", path); }

}  // extern "C"

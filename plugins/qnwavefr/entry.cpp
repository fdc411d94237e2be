// The QNWAVEFR library: Wavefront objects (".obj").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void WAVEFRONTInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadWaveFront(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "Wavefront", path, "r", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveWaveFront(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "Wavefront", path); }

}  // extern "C"

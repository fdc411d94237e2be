// The QNDXF library: DXF drawings (".dxf").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void DXFInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: it says that nothing was read.
void LoadDXF(HWND mainWindow, const char* path)
{
    LoadNotBuilt(mainWindow, "DXF", path, "r", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: it says that nothing was written.
void SaveDXF(HWND mainWindow, const char* path) { SaveNotBuilt(mainWindow, "DXF", path); }

}  // extern "C"

// The QNDXF library: DXF drawings (".dxf").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void DXFInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

// The reader is not built yet: the file is only checked for being readable.
void LoadDXF(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "r", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: nothing is written.
void SaveDXF(HWND, const char*) {}

}  // extern "C"

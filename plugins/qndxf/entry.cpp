// The QNDXF library: DXF drawings (".dxf").
#include "plugins/qndxf/qndxf.h"
#include "plugins/support/winhost.h"

namespace {
// Set by DXFInit; before that call, LoadDXF and SaveDXF find no plugin block and return without
// reading or writing.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void DXFInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadDXF(HWND mainWindow, const char* path)
{
    // The host is built anew from the given window on each call; State keeps none of it.
    const PluginHost host = WindowHost(mainWindow);
    LoadDXFScene(&host, &State, path);
}

void SaveDXF(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveDXFScene(&host, &State, path);
}

}  // extern "C"

// The QNIMAGIN library: Imagine objects (".iob", ".obj").
#include "plugins/qnimagin/qnimagin.h"
#include "plugins/support/winhost.h"

namespace {
// The block given by IMAGINEInit, which every later load and save uses.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void IMAGINEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadIMAGINE(HWND mainWindow, const char* path)
{
    // Each call wraps the main window in a host for the shared Imagine reader.
    const PluginHost host = WindowHost(mainWindow);
    LoadImagineObject(&host, &State, path);
}

void SaveIMAGINE(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveImagineObject(&host, &State, path);
}

}  // extern "C"

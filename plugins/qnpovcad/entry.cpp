// The QNPOVCAD library: POVCAD scenes (".cad").
#include "plugins/qnpovcad/qnpovcad.h"
#include "plugins/support/winhost.h"

namespace {
// Exported entry points: the block given at start-up is kept in State, and each load or save wraps
// the caller's window as the host.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

// Loads and saves before this return at once, since both check for the block.
void POVCADInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_COPY_ONLY); }

void LoadPOVCAD(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadPOVCADScene(&host, &State, path);
}

void SavePOVCAD(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SavePOVCADScene(&host, &State, path);
}

}  // extern "C"

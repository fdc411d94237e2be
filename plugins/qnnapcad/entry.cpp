// The QNNAPCAD library: NAPCAD/3D MDL models (".mdl").
#include "plugins/qnnapcad/qnnapcad.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void NAPCADInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadMDL(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadMDLScene(&host, &State, path);
}

// The program offers no Save in this format; the entry point writes what
// the reader takes back all the same.
void SaveMDL(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveMDLScene(&host, &State, path);
}

}  // extern "C"

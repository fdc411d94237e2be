// The QNPOVCAD library: POVCAD scenes (".cad").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void POVCADInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_COPY_ONLY); }

// The reader is not built yet: the file is only checked for being readable.
void LoadPOVCAD(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "r", OPEN_FAILURE_LOWERCASE);
}

// The writer is not built yet: nothing is written.
void SavePOVCAD(HWND, const char*) {}

}  // extern "C"

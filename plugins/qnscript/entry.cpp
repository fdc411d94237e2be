// The QNSCRIPT library: line-command script scenes (".scr").
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void SCRIPTInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_COPY_ONLY); }

// The reader is not built yet: the file is only checked for being readable.
void LoadSCRIPT(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    ProbeSceneFile(&host, path, "r", OPEN_FAILURE_STANDARD);
}

// The writer is not built yet: nothing is written.
void SaveSCRIPT(HWND, const char*) {}

}  // extern "C"

// The QNSCRIPT library: line-command script scenes (".scr").
#include "plugins/qnscript/qnscript.h"
#include "plugins/support/winhost.h"

namespace {
// The block handed over by SCRIPTInit, used by every later load and save.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

// LoadSCRIPT and SaveSCRIPT pass this state on; until it is taken, HasPluginBlock stops them.
void SCRIPTInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_COPY_ONLY); }

void LoadSCRIPT(HWND mainWindow, const char* path)
{
    // A host value is built for this call from the window.
    const PluginHost host = WindowHost(mainWindow);
    LoadScriptScene(&host, &State, path);
}

void SaveSCRIPT(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveScriptScene(&host, &State, path);
}

}  // extern "C"

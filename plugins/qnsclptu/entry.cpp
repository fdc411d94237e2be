// The QNSCLPTU library: Sculptura scenes (".scn", ".3do").
#include "plugins/qnsclptu/qnsclptu.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void SCULPTURAInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadSCULPTURA(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadSCULPTURAScene(&host, &State, path);
}

void SaveSCULPTURA(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveSCULPTURAScene(&host, &State, path);
}

}  // extern "C"

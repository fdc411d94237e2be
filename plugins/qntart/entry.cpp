// The QNTART library: TART scenes (".inp").
#include "plugins/qntart/qntart.h"
#include "plugins/support/winhost.h"

namespace {
// Filled by TARTInit and read by LoadTART and SaveTART, so both work on the block that TARTInit
// handed over last.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void TARTInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadTART(HWND mainWindow, const char* path)
{
    // A host is built from the window on each call.
    const PluginHost host = WindowHost(mainWindow);
    LoadTARTScene(&host, &State, path);
}

void SaveTART(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveTARTScene(&host, &State, path);
}

}  // extern "C"

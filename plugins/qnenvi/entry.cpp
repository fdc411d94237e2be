// The QNENVI library: Envisage scenes (".sce").
#include "plugins/qnenvi/qnenvi.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void ENVISAGEInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadENVISAGE(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadENVISAGEScene(&host, &State, path);
}

void SaveENVISAGE(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveENVISAGEScene(&host, &State, path);
}

}  // extern "C"

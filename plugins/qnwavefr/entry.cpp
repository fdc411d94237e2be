// The QNWAVEFR library: Wavefront objects (".obj").
#include "plugins/qnwavefr/qnwavefr.h"
#include "plugins/support/winhost.h"

namespace {
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

void WAVEFRONTInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadWaveFront(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadWavefrontScene(&host, &State, path);
}

void SaveWaveFront(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveWavefrontScene(&host, &State, path);
}

}  // extern "C"

// The QNQN3D library: the native scene format (".qnd").
#include "plugins/qnqn3d/qnqn3d.h"
#include "plugins/support/winhost.h"

namespace {
// Exported entry points for the native format: the block given at start-up is kept in State, and
// each load or save wraps the caller's window as the host.
PluginState State;
}

extern "C" {

int WEP(int) { return 1; }

// Loads and saves before this return at once, since both check for the block.
void QN3DInit(PluginBlock block) { TakePluginBlock(&State, &block, PLUGIN_CACHES); }

void LoadQN3D(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    LoadQN3DScene(&host, &State, path);
}

void SaveQN3D(HWND mainWindow, const char* path)
{
    const PluginHost host = WindowHost(mainWindow);
    SaveQN3DScene(&host, &State, path);
}

}  // extern "C"

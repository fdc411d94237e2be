// The host interface of a library running inside the program: records are
// made by messages sent to the main window, progress goes to the "Status"
// popup, boxes are message boxes.
#pragma once

#include <windows.h>

#include "plugins/support/plugsup.h"

// A host that talks to `mainWindow`; valid while the window lives.
PluginHost WindowHost(HWND mainWindow);

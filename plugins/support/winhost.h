// The host interface of a library running inside the program: records are
// made by messages sent to the main window, progress goes to the "Status"
// popup, boxes are message boxes.
#pragma once

#include <windows.h>

#include "plugins/support/plugsup.h"

// A host that talks to `mainWindow`; valid while the window lives.
PluginHost WindowHost(HWND mainWindow);

// The entry points of a format whose reader or writer is not built yet: each
// tells the user that nothing was read or written (see ShowFormatNotBuilt).
void LoadNotBuilt(HWND mainWindow, const char* format, const char* path, const char* mode,
                  OpenFailureWording wording);
void SaveNotBuilt(HWND mainWindow, const char* format, const char* path);

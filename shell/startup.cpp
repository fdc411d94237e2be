/*
 * Holds the custom-control library's handle between load and free, and at exit tears down the
 * toolbars, toolboxes, status bar, database, help hook and color tables.
 */
#include "shell/startup.h"

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/helphook.h"
#include "view/toolbar.h"
#include "view/palette.h"
#include "view/statusbar.h"

namespace {
HMODULE customControls = nullptr;
}

void LoadCustomControls()
{
    // A second load keeps the handle it already has.
    if (customControls)
        return;
    customControls = LoadLibraryA("bwcc.dll");
    if (!customControls)
        AppMessageBox(nullptr, "Unable to load Borland Controls", "System Error", MB_OK | MB_ICONSTOP);
}

void FreeCustomControls()
{
    if (customControls)
        FreeLibrary(customControls);
    customControls = nullptr;
}

void ExitCleanup()
{
    HWND* const windows[] = {&ViewToolbox, &ToolsToolbox, &ObjectsToolbox, &FloatToolbar, &FixedToolbar, &StatusBar};
    for (HWND* window : windows) {
        // IsWindow skips handles whose window is already gone; clearing every handle makes a
        // repeated call harmless.
        if (*window && IsWindow(*window))
            DestroyWindow(*window);
        *window = nullptr;
    }
    FreeDatabase();
    RemoveHelpHook();
    FreeColorTables();
}

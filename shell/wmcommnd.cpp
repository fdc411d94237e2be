#include "shell/wmcommnd.h"

#include "platform/seams.h"
#include "shell/commands.h"
#include "shell/filemenu.h"
#include "shell/toolbars.h"
#include "view/addtools.h"
#include "view/mousetool.h"
#include "view/toolstate.h"

bool RefuseCommand(HWND hwnd, unsigned id)
{
    const Command* command = FindCommand(id);
    const unsigned guards = command ? command->guards : NO_GUARD;
    if ((guards & POINT_MODE_ONLY) && !PointMode) {
        AppMessageBox(hwnd, "You must be in POINT mode.", "INFO", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if ((guards & OBJECT_MODE_ONLY) && PointMode) {
        AppMessageBox(hwnd, "You must be in OBJECT mode to do this", "Info", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    // An unfinished shape's points lie where the user clicked them: a
    // transform would carry the active ones off, and the Add tool takes
    // every click before the Mover could end on one.
    if (((guards & ADD_BUSY_GUARD) && AddBusy) || ((guards & SHAPE_BUSY_GUARD) && OutlineToolArmed())) {
        AppMessageBox(hwnd, "You Must first Complete Add command before another can be selected", "Info",
                      MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return true;
    }
    if ((guards & COMMAND_BUSY_GUARD) && CommandBusy) {
        AppMessageBox(hwnd, "You Must first Complete command before another can be selected", "Info",
                      MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return true;
    }
    return false;
}

LRESULT OnCommand(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A child control's notification carries its handle in lParam.
    if (lParam != 0)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    const unsigned id = LOWORD(wParam);
    TellToolbars(id);
    if (RunFileCommand(hwnd, id))
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    const Command* command = FindCommand(id);
    if (!command)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    if (command->answersZero) {
        if (command->run)
            command->run(hwnd, id);
        return 0;
    }
    if (!RefuseCommand(hwnd, id) && command->run)
        command->run(hwnd, id);
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

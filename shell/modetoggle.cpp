/*
 * Keeps the menu in step with the point/object mode. ShowModeInMenu reads PointMode and sets one
 * group of items enabled and the other greyed, and ToggleMode runs the whole switch in a fixed
 * order: it ends the armed tool, flips the mode, refreshes the menu, drops the current indices,
 * queues a repaint and rebuilds the title.
 */
#include "shell/modetoggle.h"

#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/title.h"
#include "view/mousetool.h"
#include "view/selection.h"
#include "view/toolstate.h"

namespace {

// Items that act on points; the face items are their opposites.
const UINT kPointItems[] = {
    CMD_DELETE_CURRENT_POINT, CMD_DELETE_ACTIVATED_POINTS, CMD_TOOLS_ROTATOR, CMD_TOOLS_SCALER,
    CMD_TOOLS_MOVER,          CMD_TOOLS_TWIST,             CMD_TOOLS_CENTER_CURSOR, CMD_OBJECTS_DUPLICATE,
};
const UINT kFaceItems[] = {CMD_DELETE_CURRENT_FACE, CMD_DELETE_ACTIVATED_FACES};

void SetItems(HMENU menu, const UINT* ids, size_t count, UINT state)
{
    for (size_t i = 0; i < count; ++i)
        EnableMenuItem(menu, ids[i], MF_BYCOMMAND | state);
}

}  // namespace

void ShowModeInMenu(HWND hwnd)
{
    const HMENU menu = GetMenu(hwnd);
    const UINT pointState = PointMode ? MF_ENABLED : MF_GRAYED;
    const UINT faceState = PointMode ? MF_GRAYED : MF_ENABLED;
    // A window without a menu is left as it is; no item is touched.
    if (menu) {
        SetItems(menu, kPointItems, sizeof(kPointItems) / sizeof(kPointItems[0]), pointState);
        SetItems(menu, kFaceItems, sizeof(kFaceItems) / sizeof(kFaceItems[0]), faceState);
    }
}

void ToggleMode(HWND hwnd)
{
    // The armed tool ends before the mode flips, so no tool stays armed across the switch.
    EndArmedTool(hwnd);
    SwitchPointMode(hwnd);
    ShowModeInMenu(hwnd);
    CurrentPoint = -1;
    CurrentObject = -1;
    // The repaint is posted, not sent, so it runs from the message loop after the title below is
    // rebuilt.
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
    UpdateTitle(hwnd);
}

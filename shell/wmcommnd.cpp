#include "shell/wmcommnd.h"

#include "platform/seams.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/boxes.h"
#include "shell/filecmds.h"
#include "shell/helphook.h"
#include "shell/mainwnd.h"
#include "view/camera.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/projection.h"
#include "view/statusbar.h"
#include "view/toolbar.h"

namespace {

bool inRange(unsigned id, unsigned low, unsigned high) { return id >= low && id <= high; }

// Every command id of the menu, of the toolbars and of the program itself.
bool isCommand(unsigned id)
{
    static const unsigned single[] = {CMD_NONE, 101, 102, 103, 104, 105, 106, 108, 109, 110, 114, 115, 117,
                                      118, 119, 120, 121, 123, 124, 201, 202, 203, 204, 205, 206, 208, 209,
                                      210, 212, 217, 218, 221, 223, 224, 290, 291, 292, CMD_QUIT, 1001, 1002};
    for (unsigned known : single)
        if (id == known)
            return true;
    return inRange(id, 301, 315) || inRange(id, 401, 408) || inRange(id, 411, 417) || inRange(id, 501, 506) ||
           inRange(id, 601, 613) || inRange(id, 701, 707) || inRange(id, 711, 716) || inRange(id, 901, 905);
}

bool needsPointMode(unsigned id) { return inRange(id, 303, 306) || id == 312 || id == 613; }
bool needsObjectMode(unsigned id) { return id == 407 || id == 408; }
bool guardedByAddBusy(unsigned id)
{
    return id == 302 || inRange(id, 602, 607) || inRange(id, 609, 612);
}
bool guardedByCommandBusy(unsigned id) { return inRange(id, 303, 308) || inRange(id, 501, 503) || id == 613; }

struct Toolbar {
    unsigned command;
    HWND* handle;
    const char* caption;
    DWORD style;
    ToolButton* buttons;
    int count;
};
const Toolbar toolbars[] = {
    {301, &ToolsToolbox, "Tools Toolbox", WS_POPUP | WS_CAPTION | WS_SYSMENU, ToolsButtons, TOOLS_BUTTON_COUNT},
    {601, &ObjectsToolbox, "Objects Toolbox", WS_POPUP | WS_CAPTION | WS_SYSMENU, ObjectsButtons,
     OBJECTS_BUTTON_COUNT},
    {701, &ViewToolbox, "View Toolbox", WS_POPUP | WS_CAPTION | WS_SYSMENU, ViewButtons, VIEW_BUTTON_COUNT},
    {314, &FloatToolbar, "Tools", WS_POPUP | WS_CAPTION | WS_SYSMENU, FloatButtons, FLOAT_BUTTON_COUNT},
    {313, &FixedToolbar, "Tools", WS_POPUP, FixedButtons, FIXED_BUTTON_COUNT},
};
constexpr int FIXED_STRIP_HEIGHT = 36;

const Toolbar* findToolbar(unsigned id)
{
    for (const Toolbar& bar : toolbars)
        if (bar.command == id)
            return &bar;
    return nullptr;
}

void toggleToolbar(HWND hwnd, const Toolbar& bar)
{
    const bool fixed = bar.handle == &FixedToolbar;
    if (*bar.handle) {
        DestroyWindow(*bar.handle);  // its PM_TOOLBARCLOSED clears the handle
        if (fixed)
            DrawMenuBar(hwnd);
        return;
    }
    HWND toolbar = CreateToolbarWindow(hwnd, bar.style, bar.caption);
    if (!toolbar)
        return;
    *bar.handle = toolbar;
    SetPropA(toolbar, "NOTIFY", reinterpret_cast<HANDLE>(hwnd));
    if (fixed)
        SetPropA(toolbar, "TALL", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(FIXED_STRIP_HEIGHT)));
    SendMessageA(toolbar, PM_SETBUTTONS, bar.count, reinterpret_cast<LPARAM>(bar.buttons));
    if (fixed)
        DrawMenuBar(hwnd);
    ShowWindow(toolbar, SW_SHOW);
}

void newScene(HWND hwnd)
{
    if (ShowThinkDialog(hwnd) != 1)
        return;
    if (PerspectiveView)
        LeaveCameraView();
    SetFrontView();
    ClearDatabase();
    InitDatabase(hwnd);
    SendMessageA(hwnd, PM_REDRAW, 0, 0);
    UpdateTitle(hwnd);
}

void tellToolbars(unsigned id)
{
    HWND* const bars[] = {&FixedToolbar, &FloatToolbar, &ToolsToolbox, &ObjectsToolbox, &ViewToolbox};
    for (HWND* bar : bars)
        if (*bar)
            SendMessageA(*bar, PM_REFLECTCOMMAND, id, 0);
}

}  // namespace

bool RefuseCommand(HWND hwnd, unsigned id)
{
    if (needsPointMode(id) && !PointMode) {
        AppMessageBox(hwnd, "You must be in POINT mode.", "INFO", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (needsObjectMode(id) && PointMode) {
        AppMessageBox(hwnd, "You must be in OBJECT mode to do this", "Info", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (guardedByAddBusy(id) && AddBusy) {
        AppMessageBox(hwnd, "You Must first Complete Add command before another can be selected", "Info",
                      MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return true;
    }
    if (guardedByCommandBusy(id) && CommandBusy) {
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
    tellToolbars(id);
    if (!isCommand(id))
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    if (id == CMD_NONE)
        return 0;
    if (const Toolbar* bar = findToolbar(id)) {
        toggleToolbar(hwnd, *bar);
        return 0;
    }

    if (!RunFileCommand(hwnd, id) && !RefuseCommand(hwnd, id)) {
        switch (id) {
        case 290:
            newScene(hwnd);
            break;
        case 291:
            ShowInfoDialog(hwnd);
            break;
        case CMD_EXIT:
            if (ShowThinkDialog(hwnd) == 1)
                DestroyWindow(hwnd);
            break;
        case CMD_QUIT:
            DestroyWindow(hwnd);
            break;
        case 315:
            ToggleStatusBar();
            break;
        case 715:
            ToggleCoordinatesWindow();
            break;
        case 1001:
            AppWinHelp(hwnd, HELP_FILE, HELP_KEY, reinterpret_cast<ULONG_PTR>("QN3DMain"));
            break;
        case 1002:
            ShowAboutDialog(hwnd);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

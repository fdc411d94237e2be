#include "shell/helphook.h"

#include <stdio.h>

#include "platform/seams.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"

namespace {

HHOOK helpHook = nullptr;
// The help engine has been asked for a topic and not yet let go.
bool helpStarted = false;

struct HelpTopic {
    int id;
    const char* keyword;
};
const HelpTopic helpTopics[] = {
    {CMD_FILE_NEW,                     "MenuErase"},
    {CMD_FILE_INFO,                    "MenuInfo"},
    {CMD_EXIT,                         "MenuQuit"},
    {CMD_TOOLS_POINTMERGE,             "Pointmerge"},
    {CMD_TOOLS_ROTATOR,                "Rotator"},
    {CMD_TOOLS_SCALER,                 "Scaler"},
    {CMD_TOOLS_MOVER,                  "Mover"},
    {CMD_TOOLS_TWIST,                  "Twist"},
    {CMD_TOOLS_ACTIVATOR,              "Activator"},
    {CMD_TOOLS_DEACTIVATOR,            "Deactivator"},
    {CMD_TOOLS_CENTER_CURSOR,          "CenterCursor"},
    {CMD_EDIT_MODE_TOGGLE,             "ModeToggle"},
    {CMD_EDIT_CHANGE_RADIUS,           "ChangeRadius"},
    {CMD_EDIT_CLEAN_DATABASE,          "CleanDatabase"},
    {CMD_TOOLS_POSITION_CURSOR,        "CursorPosition"},
    {CMD_ENVIRONMENT_CAMERA_POSITION,  "ViewerPosition"},
    {CMD_ENVIRONMENT_CAMERA_TARGET,    "ViewerTarget"},
    {CMD_ENVIRONMENT_SET_GLOBAL,       "SetGlobal"},
    {CMD_ENVIRONMENT_EDIT_ATTRIBUTE,   "EditAttribute"},
    {CMD_ENVIRONMENT_EDIT_TEXTURES,    "EditTextures"},
    {CMD_OBJECTS_POINT,                "Point"},
    {CMD_OBJECTS_SPHERE,               "Sphere"},
    {CMD_OBJECTS_POLYGON,              "Polygon"},
    {CMD_OBJECTS_ANNULUS,              "Annulus"},
    {CMD_OBJECTS_SUPER_QUADRIC,        "SuperQuadric"},
    {CMD_OBJECTS_PARALLELOGRAM,        "Paralellogram"},
    {CMD_OBJECTS_LISSAJOUS,            "Lissajous"},
    {CMD_OBJECTS_WAVE_SOURCE,          "WaveSource"},
    {CMD_OBJECTS_LIGHT_SOURCE,         "LightSource"},
    {CMD_OBJECTS_SPIN,                 "Spin"},
    {CMD_OBJECTS_EXTRUDE,              "Extrude"},
    {CMD_OBJECTS_DUPLICATE,            "Duplicate"},
    {CMD_VIEW_REDRAW,                  "Redraw"},
    {CMD_VIEW_FRONT,                   "Front"},
    {CMD_VIEW_TOP,                     "Top"},
    {CMD_VIEW_SIDE,                    "Side"},
    {CMD_VIEW_CAMERA,                  "Camera"},
    {CMD_VIEW_ZOOM_WINDOW,             "ZoomWindow"},
    {CMD_VIEW_PREVIEW,                 "Preview"},
    {CMD_VIEW_COORDINATES,             "Coordinates"},
    {CMD_VIEW_AXES,                    "Axis"},
    {CMD_RENDER_HIDDEN_LINE,           "HiddenLine"},
    {CMD_RENDER_QUICK,                 "Quick"},
    {CMD_RENDER_PHONG,                 "Phong"},
    {CMD_RENDER_GOURAUD,               "Gouraud"},
};

}  // namespace

LRESULT CALLBACK MESSAGEHOOK(int code, WPARAM wParam, LPARAM lParam)
{
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    if (code >= 0 && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_F1) {
        if (code == MSGF_DIALOGBOX)
            PostMessageA(GetParent(msg->hwnd), PM_SHOWHELP, 0, reinterpret_cast<LPARAM>(msg->hwnd));
        else if (code == MSGF_MENU)
            PostMessageA(msg->hwnd, PM_SHOWHELP, 2, 0);
    }
    return CallNextHookEx(helpHook, code, wParam, lParam);
}

int16_t InstallHelpHook(HINSTANCE)
{
    if (!helpHook)
        helpHook = SetWindowsHookExA(WH_MSGFILTER, MESSAGEHOOK, nullptr, GetCurrentThreadId());
    return helpHook ? 1 : 0;
}

void RemoveHelpHook()
{
    if (helpHook)
        UnhookWindowsHookEx(helpHook);
    helpHook = nullptr;
}

const char* HelpKeyword(int id)
{
    for (const HelpTopic& topic : helpTopics)
        if (topic.id == id)
            return topic.keyword;
    return nullptr;
}

void ShowMenuHelp(HWND hwnd, int16_t id)
{
    if (const char* keyword = HelpKeyword(id))
        ShowHelpTopic(hwnd, keyword);
}

bool HelpFilePath(char* path, size_t size)
{
    char program[MAX_PATH];
    const DWORD length = GetModuleFileNameA(nullptr, program, sizeof program);
    if (length == 0 || length >= sizeof program)
        return false;
    size_t folder = length;
    while (folder > 0 && program[folder - 1] != '\\' && program[folder - 1] != '/')
        --folder;
    const int written = snprintf(path, size, "%.*s%s", int(folder), program, HELP_FILE);
    return written > 0 && size_t(written) < size;
}

void ShowHelpTopic(HWND hwnd, const char* keyword)
{
    char path[MAX_PATH];
    if (!HelpFilePath(path, sizeof path)) {
        snprintf(path, sizeof path, "%s", HELP_FILE);
    } else {
        const DWORD attributes = GetFileAttributesA(path);
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) {
            AppWinHelp(hwnd, path, HELP_KEY, reinterpret_cast<ULONG_PTR>(keyword));
            helpStarted = true;
            return;
        }
    }
    char text[MAX_PATH + 96];
    snprintf(text, sizeof text, "Help is not available: the help file %s is not installed.", path);
    AppMessageBox(hwnd, text, "Info", MB_OK | MB_ICONINFORMATION);
}

void CloseHelp(HWND hwnd)
{
    if (!helpStarted)
        return;
    helpStarted = false;
    char path[MAX_PATH];
    if (HelpFilePath(path, sizeof path))
        AppWinHelp(hwnd, path, HELP_QUIT, 0);
}

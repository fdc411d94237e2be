#include "shell/helphook.h"

#include "platform/seams.h"
#include "plugins/qnmsgs.h"

namespace {

HHOOK helpHook = nullptr;

struct HelpTopic {
    int id;
    const char* keyword;
};
const HelpTopic helpTopics[] = {
    {290, "MenuErase"},    {291, "MenuInfo"},       {292, "MenuQuit"},       {302, "Pointmerge"},
    {303, "Rotator"},      {304, "Scaler"},         {305, "Mover"},          {306, "Twist"},
    {307, "Activator"},    {308, "Deactivator"},    {312, "CenterCursor"},   {401, "ModeToggle"},
    {406, "ChangeRadius"}, {411, "CleanDatabase"},  {501, "CursorPosition"}, {502, "ViewerPosition"},
    {503, "ViewerTarget"}, {504, "SetGlobal"},      {505, "EditAttribute"},  {506, "EditTextures"},
    {602, "Point"},        {603, "Sphere"},         {604, "Polygon"},        {605, "Annulus"},
    {606, "SuperQuadric"}, {607, "Paralellogram"},  {608, "Lissajous"},      {609, "WaveSource"},
    {610, "LightSource"},  {611, "Spin"},           {612, "Extrude"},        {613, "Duplicate"},
    {702, "Redraw"},       {703, "Front"},          {704, "Top"},            {705, "Side"},
    {706, "Camera"},       {707, "ZoomWindow"},     {711, "Preview"},        {715, "Coordinates"},
    {716, "Axis"},         {901, "HiddenLine"},     {902, "Quick"},          {903, "Phong"},
    {904, "Gouraud"},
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
        AppWinHelp(hwnd, HELP_FILE, HELP_KEY, reinterpret_cast<ULONG_PTR>(keyword));
}

#include "shell/mainwnd.h"

#include "scene/util.h"
#include "shell/inifile.h"
#include "shell/messages.h"
#include "view/painter.h"
#include "view/statusbar.h"

HWND MainWindow = nullptr;
HINSTANCE AppInstance = nullptr;
int16_t LastMenuItem = 0;
uint8_t HiddenLineBusy = 0, QuickRenderBusy = 0, OperationBusy = 0;
uint8_t InputHeld = 0;
uint8_t AbortRequested = 0;
HWND FixedToolbar = nullptr, FloatToolbar = nullptr, ToolsToolbox = nullptr, ObjectsToolbox = nullptr,
     ViewToolbox = nullptr;

namespace {

// The plug-ins' record requests: results travel as sign-extended LRESULTs.
bool answerRecordMessage(UINT msg, WPARAM wParam, LRESULT& result)
{
    switch (msg) {
    case PM_NEWPOINT:
        result = NewPoint(MainWindow);
        return true;
    case PM_NEWOBJECT:
        // The whole wParam is checked: its low 16 bits alone could pass.
        result = wParam >= OBJ_KIND_MIN && wParam <= OBJ_KIND_MAX ? NewObject(static_cast<int32_t>(wParam)) : -1;
        return true;
    case PM_NEWATTRIBUTE:
        result = NewAttribute();
        return true;
    default:
        return false;
    }
}

}  // namespace

LRESULT CALLBACK MAINWNDPROC(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    LRESULT result = 0;
    if (answerRecordMessage(msg, wParam, result))
        return result;

    switch (msg) {
    case WM_CREATE:
        OnCreate(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_DESTROY:
        OnDestroy(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_SIZE:
        OnSize(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_PAINT:
        OnPaint(&MainDrawContext, hwnd, msg, wParam, lParam);
        break;
    case WM_COMMAND:
        if (lParam == 0 && (LOWORD(wParam) == CMD_QUIT || LOWORD(wParam) == CMD_EXIT)) {
            DestroyWindow(hwnd);
            return 0;
        }
        break;
    case PM_FIXATTRIBUTENAMES:
        NormalizeAttributeNames();
        break;
    default:
        break;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

namespace {

bool registerMainClass(HINSTANCE instance)
{
    WNDCLASSA wc = {};
    wc.style = CS_OWNDC | CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = MAINWNDPROC;
    wc.hInstance = instance;
    wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_CROSS));
    wc.hbrBackground = CreateSolidBrush(ColorTable ? ColorTable[BACKGROUNDCOLOR] : RGB(0, 0, 0));
    wc.lpszClassName = MAIN_CLASS_NAME;
    return RegisterClassA(&wc) != 0;
}

bool registerChildClass(HINSTANCE instance, const char* name, WNDPROC procedure)
{
    WNDCLASSA wc = {};
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.hbrBackground = CreateSolidBrush(GetSysColor(COLOR_WINDOW));
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

}  // namespace

const char* RegisterWindowClasses(HINSTANCE instance)
{
    if (!registerMainClass(instance))
        return "Failure to Register Main Window class";
    if (!registerChildClass(instance, "CoordinatesWindowClass", COORDINATESWNDPROC))
        return "Failure to Register Coordinates class";
    if (!registerChildClass(instance, "StatusWindowClass", STATUSWNDPROC))
        return "Failure to Register Status class";
    if (!RegisterStatusBarClass(instance))
        return "Failure to Register StatusBar class";
    return nullptr;
}

HWND CreateMainWindow(HINSTANCE instance)
{
    MainWindow = CreateWindowA(MAIN_CLASS_NAME, TitleBuffer ? TitleBuffer : "",
                               WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                               CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
    return MainWindow;
}

#include "plugins/support/winhost.h"

namespace {

HWND windowOf(void* context) { return static_cast<HWND>(context); }

// Answers travel as sign-extended LRESULTs: -1 in the low 32 bits is a refusal.
int32_t sendNew(void* context, UINT message, WPARAM wParam)
{
    const LRESULT result = SendMessageA(windowOf(context), message, wParam, 0);
    return static_cast<int32_t>(result);
}

int32_t newPoint(void* context) { return sendNew(context, PM_NEWPOINT, 0); }
int32_t newObject(void* context, int32_t kind) { return sendNew(context, PM_NEWOBJECT, WPARAM(kind)); }
int32_t newAttribute(void* context) { return sendNew(context, PM_NEWATTRIBUTE, 0); }

void progress(void*, void* popup, unsigned line, const char* text)
{
    SendMessageA(static_cast<HWND>(popup), WM_COMMAND, line, reinterpret_cast<LPARAM>(text));
}

void message(void* context, bool owned, const char* text, const char* caption, unsigned style)
{
    MessageBoxA(owned ? windowOf(context) : nullptr, text, caption, style);
}

void decompose(void* context, int16_t code, DecompRequest* request)
{
    SendMessageA(windowOf(context), PM_DECOMPOSE, WPARAM(code), reinterpret_cast<LPARAM>(request));
}

void freeDecomposition(void* context, DecompRequest* request)
{
    SendMessageA(windowOf(context), PM_FREEDECOMPOSITION, 0, reinterpret_cast<LPARAM>(request));
}

}  // namespace

PluginHost WindowHost(HWND mainWindow)
{
    PluginHost host;
    host.context = mainWindow;
    host.newPoint = newPoint;
    host.newObject = newObject;
    host.newAttribute = newAttribute;
    host.progress = progress;
    host.message = message;
    host.decompose = decompose;
    host.freeDecomposition = freeDecomposition;
    return host;
}

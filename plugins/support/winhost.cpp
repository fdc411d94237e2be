#include "plugins/support/winhost.h"

#include <stddef.h>
#include <string.h>

namespace {

HWND windowOf(void* context) { return static_cast<HWND>(context); }

// The main window's record answers as a call, when it offers them, looked up
// once per load or save; kept per library.
const RecordAnswers* shortcut;
HWND shortcutWindow;
DWORD shortcutThread;

void findShortcut(HWND window)
{
    shortcut = nullptr;
    DWORD process = 0;
    const DWORD thread = GetWindowThreadProcessId(window, &process);
    // The property holds an address: meaningful only inside this process.
    if (thread == 0 || process != GetCurrentProcessId())
        return;
    const auto* offered = static_cast<const RecordAnswers*>(GetPropA(window, RECORD_ANSWERS_PROPERTY));
    if (!offered || offered->size < offsetof(RecordAnswers, answer) + sizeof offered->answer || !offered->answer)
        return;
    shortcut = offered;
    shortcutWindow = window;
    shortcutThread = thread;
}

// Answers travel as sign-extended LRESULTs: -1 in the low 32 bits is a refusal.
// A sent message reaches another thread's window through its queue; only on
// the window's own thread is the call the same as the message.
int32_t sendNew(void* context, UINT message, WPARAM wParam)
{
    const HWND window = windowOf(context);
    if (shortcut && window == shortcutWindow && GetCurrentThreadId() == shortcutThread)
        return static_cast<int32_t>(shortcut->answer(message, wParam, 0));
    const LRESULT result = SendMessageA(window, message, wParam, 0);
    return static_cast<int32_t>(result);
}

int32_t newPoint(void* context) { return sendNew(context, PM_NEWPOINT, 0); }
int32_t newObject(void* context, int32_t kind) { return sendNew(context, PM_NEWOBJECT, WPARAM(kind)); }
int32_t newAttribute(void* context) { return sendNew(context, PM_NEWATTRIBUTE, 0); }

// The program's "Status" popup paints at most every 15 ms: a text sent
// sooner after the last one would be replaced before anyone saw it. Any other
// window given as the popup is sent every text. Kept per library.
constexpr const char* PROGRAM_POPUP_CLASS = "StatusWindowClass";
constexpr LONGLONG PROGRESS_INTERVAL_MS = 15;
// Reading the clock costs as much as a short record: it is read on every
// CLOCK_STRIDE-th question only, which is soon enough for records that take
// less than a millisecond each.
constexpr unsigned CLOCK_STRIDE = 8;
LONGLONG progressInterval;  // in performance-counter ticks; 0 until first needed
LONGLONG lastDelivered;     // counter at the last text sent
unsigned questions;         // since the clock was last read
HWND classifiedPopup;       // the popup whose class was looked up last
bool programPopup;

LONGLONG counterNow()
{
    LARGE_INTEGER now;
    QueryPerformanceCounter(&now);
    return now.QuadPart;
}

bool progressDue(void*, void* popup)
{
    HWND window = static_cast<HWND>(popup);
    if (window != classifiedPopup) {
        char name[32] = {};
        programPopup = GetClassNameA(window, name, sizeof name) > 0 && strcmp(name, PROGRAM_POPUP_CLASS) == 0;
        classifiedPopup = window;
    }
    if (!programPopup)
        return true;
    if (progressInterval == 0) {
        LARGE_INTEGER frequency;
        QueryPerformanceFrequency(&frequency);
        progressInterval = frequency.QuadPart * PROGRESS_INTERVAL_MS / 1000;
    }
    if (++questions < CLOCK_STRIDE)
        return false;
    questions = 0;
    return counterNow() - lastDelivered >= progressInterval;
}

void progress(void*, void* popup, unsigned line, const char* text)
{
    SendMessageA(static_cast<HWND>(popup), WM_COMMAND, line, reinterpret_cast<LPARAM>(text));
    lastDelivered = counterNow();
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
    host.progressDue = progressDue;
    classifiedPopup = nullptr;  // looked up again for each call
    findShortcut(mainWindow);
    return host;
}

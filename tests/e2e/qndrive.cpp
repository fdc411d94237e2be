// Drives the real program the way a person does and checks only what a
// person sees or gets. Started beside qn3d.exe (same folder):
//   qndrive SCENARIO WORKDIR [SHOTDIR]
// WORKDIR holds the settings file and the input files of the scenario and
// receives the files the program writes; it is the program's working
// directory. With SHOTDIR, a picture of the whole screen is saved there
// after every step and while its dialogs are filled
// (scenarioN-NN-step[-moment].bmp).
//
// The program is worked only through its windows: commands posted to the
// main window as a menu pick posts them, characters and keys, mouse
// buttons at client positions, the file dialogs and the dialogs through
// their own controls. Every wait has a limit and says what it waited for.
#include <stdarg.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>
// Before psapi.h: GetProcessMemoryInfo from kernel32, no import library.
#define PSAPI_VERSION 2
#include <psapi.h>

#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/tools/screencap.h"

namespace {

// The Explorer-style file dialogs: the file-name box (a ComboBoxEx32 that
// holds an Edit), or the plain edit of older templates.
constexpr int FILE_NAME_COMBO = 0x47C;
constexpr int FILE_NAME_EDIT = 0x480;
constexpr DWORD ANSWER_MS = 20000;
constexpr DWORD WINDOW_MS = 20000;
// How long an effect of input (a box, the title) may take to show.
constexpr DWORD EFFECT_MS = 3000;
// How often a command is picked again while the program is busy.
constexpr int PICKS = 20;

std::string Scenario;
std::vector<std::string> Extra;  // the arguments after WORKDIR of the timing run
LARGE_INTEGER OkPressedAt = {};  // when fileDialog last pressed OK
std::string WorkDir;  // with a trailing backslash
std::string ShotDir;  // empty: no pictures
int StepNumber = 0;
std::string StepName;
PROCESS_INFORMATION Program = {};
HWND Main = nullptr;

// Waits, taking the messages sent to the driver meanwhile: the timing run
// follows the program's windows through events that the program hands over
// and waits for.
void pause(DWORD ms)
{
    const ULONGLONG end = GetTickCount64() + ms;
    for (;;) {
        MSG message;
        while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&message);
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(end - now), QS_ALLINPUT);
    }
}

std::string format(const char* fmt, va_list args)
{
    char text[1024];
    vsnprintf(text, sizeof text, fmt, args);
    return text;
}

// A picture of the whole screen at the end of the step, or with `moment`
// in its name, while a box of the step is open.
void saveShot(const char* moment = nullptr)
{
    if (ShotDir.empty() || StepNumber == 0)
        return;
    // The windows finish painting what the step changed.
    pause(400);
    std::string slug;
    for (char c : StepName) {
        if (isalnum(static_cast<unsigned char>(c)))
            slug += static_cast<char>(tolower(static_cast<unsigned char>(c)));
        else if (!slug.empty() && slug.back() != '-')
            slug += '-';
        if (slug.size() >= 40)
            break;
    }
    while (!slug.empty() && slug.back() == '-')
        slug.pop_back();
    char name[64];
    snprintf(name, sizeof name, "scenario%s-%02d-", Scenario.c_str(), StepNumber);
    const std::string path = ShotDir + name + slug + (moment ? std::string("-") + moment : "") + ".bmp";
    if (!SaveScreenBmp(path.c_str(), 0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)))
        printf("    (could not save the picture %s)\n", path.c_str());
}

std::string describeWindow(HWND window);
std::string describeBoxes();

// Ends the run: says which step failed and why, shows what was open, and
// ends the program.
[[noreturn]] void fail(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    const std::string why = format(fmt, args);
    va_end(args);
    printf("FAIL in scenario %s, step %d (%s): %s\n", Scenario.c_str(), StepNumber, StepName.c_str(),
           why.c_str());
    if (Program.hProcess) {
        pause(500);
        printf("    half a second later:%s\n", describeBoxes().c_str());
    }
    saveShot();
    if (Program.hProcess) {
        DWORD code = 0;
        if (GetExitCodeProcess(Program.hProcess, &code) && code != STILL_ACTIVE)
            printf("    the program has ended with exit code 0x%lx\n", code);
        TerminateProcess(Program.hProcess, 1);
        WaitForSingleObject(Program.hProcess, 5000);
    }
    fflush(stdout);
    exit(1);
}

void step(const char* fmt, ...)
{
    saveShot();
    va_list args;
    va_start(args, fmt);
    StepName = format(fmt, args);
    va_end(args);
    ++StepNumber;
    printf("[%s] step %d: %s\n", Scenario.c_str(), StepNumber, StepName.c_str());
    fflush(stdout);
}

void note(const char* fmt, ...)
{
    va_list args;
    va_start(args, fmt);
    printf("    %s\n", format(fmt, args).c_str());
    va_end(args);
    fflush(stdout);
}

bool programAlive()
{
    DWORD code = 0;
    return GetExitCodeProcess(Program.hProcess, &code) && code == STILL_ACTIVE;
}

// ---------------------------------------------------------------------------
// Windows of the program

std::string className(HWND window)
{
    char name[64] = "";
    GetClassNameA(window, name, sizeof name);
    return name;
}

std::string textOf(HWND window)
{
    char text[512] = "";
    DWORD_PTR copied = 0;
    if (window && SendMessageTimeoutA(window, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text),
                                      SMTO_ABORTIFHUNG, ANSWER_MS, &copied))
        text[sizeof text - 1] = '\0';
    else
        text[0] = '\0';
    return text;
}

std::string controlText(HWND dialog, int id) { return textOf(GetDlgItem(dialog, id)); }

BOOL CALLBACK collectChild(HWND child, LPARAM param)
{
    auto* texts = reinterpret_cast<std::string*>(param);
    if (!IsWindowVisible(child))
        return TRUE;
    const std::string cls = className(child);
    if (cls == "Button" || cls == "BorBtn")
        return TRUE;
    const std::string text = textOf(child);
    if (!text.empty())
        *texts += (texts->empty() ? "\"" : " \"") + text + "\"";
    return TRUE;
}

// A window's caption and the texts of its controls, for the log.
std::string describeWindow(HWND window)
{
    char caption[256] = "";
    GetWindowTextA(window, caption, sizeof caption);
    std::string texts;
    EnumChildWindows(window, collectChild, reinterpret_cast<LPARAM>(&texts));
    return std::string("\"") + caption + "\" (" + className(window) + ")" + (texts.empty() ? "" : ": ") +
           texts;
}

struct TopSearch {
    std::vector<HWND> windows;
};

BOOL CALLBACK collectTop(HWND window, LPARAM param)
{
    DWORD pid = 0;
    GetWindowThreadProcessId(window, &pid);
    if (pid == Program.dwProcessId && window != Main && IsWindowVisible(window) &&
        className(window) != "ToolBarClass")
        reinterpret_cast<TopSearch*>(param)->windows.push_back(window);
    return TRUE;
}

// The program's visible top-level windows other than the main window and
// its toolbars: its dialogs and message boxes.
std::vector<HWND> openBoxes()
{
    TopSearch search;
    EnumWindows(collectTop, reinterpret_cast<LPARAM>(&search));
    return search.windows;
}

std::string describeBoxes()
{
    std::string all;
    for (HWND box : openBoxes())
        all += "\n    open: " + describeWindow(box);
    return all.empty() ? "\n    no box is open" : all;
}

// Answers when the main window's thread takes messages again; posted
// input before it has then been handled (one answer per posted message).
void settle(int posted = 1)
{
    for (int i = 0; i <= posted; ++i) {
        DWORD_PTR result = 0;
        if (!SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_NORMAL, ANSWER_MS, &result)) {
            if (!programAlive())
                fail("the program has ended");
            fail("the main window did not answer within %lu ms%s", ANSWER_MS, describeBoxes().c_str());
        }
    }
}

HWND findBox(const char* caption, int needControl)
{
    for (HWND box : openBoxes()) {
        char text[256] = "";
        GetWindowTextA(box, text, sizeof text);
        if (strcmp(text, caption) == 0 && (!needControl || GetDlgItem(box, needControl)))
            return box;
    }
    return nullptr;
}

// Waits for a box with this caption (and, when given, a control of that id).
HWND waitBox(const char* caption, int needControl = 0, DWORD ms = WINDOW_MS)
{
    for (DWORD waited = 0;; waited += 50) {
        if (HWND box = findBox(caption, needControl))
            return box;
        if (!programAlive())
            fail("the program ended while a box \"%s\" was awaited", caption);
        if (waited >= ms)
            fail("no box \"%s\" appeared within %lu ms%s", caption, ms, describeBoxes().c_str());
        pause(50);
    }
}

void waitGone(HWND box, const char* what)
{
    for (DWORD waited = 0; IsWindow(box) && IsWindowVisible(box); waited += 50) {
        if (waited >= WINDOW_MS)
            fail("%s did not close within %lu ms%s", what, WINDOW_MS, describeBoxes().c_str());
        pause(50);
    }
}

// Presses a dialog's button as a click on it does.
void press(HWND dialog, int id)
{
    HWND button = GetDlgItem(dialog, id);
    if (!button)
        fail("the dialog %s has no button %d", describeWindow(dialog).c_str(), id);
    PostMessageA(button, BM_CLICK, 0, 0);
}

void setText(HWND dialog, int id, const char* text)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        fail("the dialog %s has no control %d", describeWindow(dialog).c_str(), id);
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(control, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text), SMTO_NORMAL, ANSWER_MS,
                             &result))
        fail("control %d did not take the text \"%s\"", id, text);
}

// Waits until a dialog has filled one of its controls (dialogs fill
// themselves after they open).
void waitFilled(HWND dialog, int id, const char* what)
{
    for (DWORD waited = 0; controlText(dialog, id).empty(); waited += 50) {
        if (waited >= WINDOW_MS)
            fail("%s stayed empty for %lu ms", what, WINDOW_MS);
        pause(50);
    }
}

// ---------------------------------------------------------------------------
// Input as a person gives it

void menu(int id)
{
    PostMessageA(Main, WM_COMMAND, MAKEWPARAM(id, 0), 0);
    settle();
}

std::string title()
{
    char text[256] = "";
    GetWindowTextA(Main, text, sizeof text);
    return text;
}

// While the program renders, loads, saves or cleans, it holds input back
// and a menu pick does nothing (the menu does not even open for a person);
// a person picks it again once the work is over. So does the driver, for
// commands whose effect it can see: a box that opens, or the title. It
// picks again only after a few seconds without the effect, so that a
// command taken late does not run twice.

HWND menuBox(int id, const char* caption, int needControl = 0)
{
    for (int picks = 1;; ++picks) {
        menu(id);
        for (DWORD waited = 0; waited < EFFECT_MS; waited += 50) {
            if (HWND box = findBox(caption, needControl))
                return box;
            if (!openBoxes().empty()) {
                pause(500);
                if (HWND box = findBox(caption, needControl))
                    return box;
                fail("command %d opened no box \"%s\"%s", id, caption, describeBoxes().c_str());
            }
            pause(50);
        }
        if (picks == PICKS)
            fail("command %d opened no box \"%s\" in %d picks%s", id, caption, picks, describeBoxes().c_str());
        note("no box \"%s\" yet: the program is busy; picking the command again", caption);
    }
}

void menuTitle(int id, const char* part)
{
    for (int picks = 1;; ++picks) {
        menu(id);
        for (DWORD waited = 0; waited < EFFECT_MS; waited += 50) {
            if (title().find(part) != std::string::npos)
                return;
            if (!openBoxes().empty()) {
                pause(500);
                fail("after command %d the title \"%s\" lacks \"%s\"%s", id, title().c_str(), part,
                     describeBoxes().c_str());
            }
            pause(50);
        }
        if (picks == PICKS)
            fail("after %d picks of command %d the title \"%s\" lacks \"%s\"", picks, id, title().c_str(), part);
        note("the title lacks \"%s\" yet: the program is busy; picking the command again", part);
    }
}

void typeChar(char c)
{
    PostMessageA(Main, WM_CHAR, static_cast<unsigned char>(c), 1);
    settle();
}

// The mouse is given as the messages it sends to the main window, with the
// position in them: moving the session's one pointer would reach the
// windows of every other program that runs beside the driver.
void mouseMove(int x, int y)
{
    PostMessageA(Main, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    settle();
}

void click(int x, int y, bool right = false)
{
    PostMessageA(Main, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    PostMessageA(Main, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
                 MAKELPARAM(x, y));
    PostMessageA(Main, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, MAKELPARAM(x, y));
    settle(3);
}

// The title follows the input once the program has handled it: waits a
// little for it.
void expectTitle(const char* part, bool present = true)
{
    std::string seen = title();
    for (DWORD waited = 0; (seen.find(part) != std::string::npos) != present && waited < EFFECT_MS; waited += 50) {
        pause(50);
        seen = title();
    }
    if ((seen.find(part) != std::string::npos) != present)
        fail("the title \"%s\" %s \"%s\"%s", seen.c_str(), present ? "lacks" : "still holds", part,
             describeBoxes().c_str());
    note("title \"%s\"", seen.c_str());
}

RECT clientRect()
{
    RECT r = {};
    GetClientRect(Main, &r);
    return r;
}

// ---------------------------------------------------------------------------
// What a person does often

std::string workPath(const char* name) { return WorkDir + name; }

// Fills the file dialog titled `caption` with the path and presses its OK
// button; answers the dialog's own questions (create, replace) with Yes.
void fileDialog(int command, const char* caption, const std::string& path)
{
    HWND dialog = menuBox(command, caption);
    HWND edit = nullptr;
    if (HWND combo = GetDlgItem(dialog, FILE_NAME_COMBO)) {
        edit = FindWindowExA(combo, nullptr, "Edit", nullptr);
        for (HWND inner = FindWindowExA(combo, nullptr, nullptr, nullptr); !edit && inner;
             inner = FindWindowExA(combo, inner, nullptr, nullptr))
            edit = FindWindowExA(inner, nullptr, "Edit", nullptr);
        if (!edit)
            edit = combo;
    } else {
        edit = GetDlgItem(dialog, FILE_NAME_EDIT);
    }
    if (!edit)
        fail("the file dialog %s has no file name box", describeWindow(dialog).c_str());
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()), SMTO_NORMAL, ANSWER_MS,
                             &result))
        fail("the file name box did not take the path");
    note("\"%s\": %s", caption, path.c_str());
    saveShot("dialog");
    QueryPerformanceCounter(&OkPressedAt);
    press(dialog, IDOK);
    for (DWORD waited = 0; IsWindow(dialog) && IsWindowVisible(dialog); waited += 50) {
        for (HWND box : openBoxes()) {
            if (box != dialog && GetWindow(box, GW_OWNER) == dialog && GetDlgItem(box, IDYES)) {
                note("the file dialog asks: %s; Yes", describeWindow(box).c_str());
                PostMessageA(box, WM_COMMAND, IDYES, 0);
                waitGone(box, "the file dialog's question");
            }
        }
        if (waited >= WINDOW_MS)
            fail("the file dialog \"%s\" did not close within %lu ms%s", caption, WINDOW_MS,
                 describeBoxes().c_str());
        pause(50);
    }
    settle();
}

struct InfoCounts {
    long memory, points, objects;
};

// The three numbers of an open Info box, which is then closed (and any box
// that a pick taken late opens after it: it only shows numbers).
InfoCounts readInfo(HWND box)
{
    std::string points;
    for (DWORD waited = 0; (points = controlText(box, IDC_INFO_POINTS)).empty(); waited += 50) {
        if (waited >= WINDOW_MS)
            fail("the Info box shows no point count within %lu ms", WINDOW_MS);
        pause(50);
    }
    InfoCounts counts = {atol(controlText(box, IDC_INFO_MEMORY).c_str()), atol(points.c_str()),
                         atol(controlText(box, IDC_INFO_OBJECTS).c_str())};
    note("Info: memory %ld, points %ld, objects %ld", counts.memory, counts.points, counts.objects);
    saveShot("info");
    press(box, IDOK);
    waitGone(box, "the Info box");
    settle();
    pause(200);
    while (HWND again = findBox("INFO", IDC_INFO_POINTS)) {
        PostMessageA(again, WM_COMMAND, IDOK, 0);
        waitGone(again, "the Info box");
        settle();
        pause(100);
    }
    return counts;
}

// File > Info: the three numbers of the box.
InfoCounts info() { return readInfo(menuBox(CMD_FILE_INFO, "INFO", IDC_INFO_POINTS)); }

// Opens a file through the Open menu's dialog; the Info box then says
// what the scene holds (and that the load is over: the box opens only
// once the program takes commands again).
InfoCounts openFile(int command, const char* caption, const std::string& path)
{
    fileDialog(command, caption, path);
    for (HWND box : openBoxes())
        fail("after loading %s a box is open: %s", path.c_str(), describeWindow(box).c_str());
    return info();
}

std::vector<uint8_t> readFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return bytes;
    uint8_t buffer[65536];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.insert(bytes.end(), buffer, buffer + got);
    fclose(file);
    return bytes;
}

// A save writes a temporary file and gives it its name only once it is
// complete.
void waitForFile(const std::string& path, const char* what)
{
    for (DWORD waited = 0; GetFileAttributesA(path.c_str()) == INVALID_FILE_ATTRIBUTES; waited += 50) {
        if (!openBoxes().empty() || waited >= WINDOW_MS) {
            pause(500);
            fail("no file %s after %s%s", path.c_str(), what, describeBoxes().c_str());
        }
        pause(50);
    }
    settle();
}

// Saves through the Save menu's dialog and checks that a file came out.
std::vector<uint8_t> saveFile(int command, const char* caption, const std::string& path)
{
    DeleteFileA(path.c_str());
    fileDialog(command, caption, path);
    waitForFile(path, "the save");
    for (HWND box : openBoxes())
        fail("after saving %s a box is open: %s", path.c_str(), describeWindow(box).c_str());
    std::vector<uint8_t> bytes = readFile(path);
    if (bytes.empty())
        fail("the save wrote nothing to %s", path.c_str());
    note("%s: %zu bytes", path.c_str(), bytes.size());
    return bytes;
}

InfoCounts expectCounts(const InfoCounts& counts, long points, long objects)
{
    if (counts.points != points || counts.objects != objects)
        fail("Info shows %ld points and %ld objects, expected %ld and %ld", counts.points, counts.objects, points,
             objects);
    return counts;
}

InfoCounts expectInfo(long points, long objects) { return expectCounts(info(), points, objects); }

void newScene()
{
    HWND think = menuBox(CMD_FILE_NEW, "THINK", IDYES);
    saveShot("question");
    press(think, IDYES);
    waitGone(think, "\"Are You Sure?\"");
    settle(2);
}

// The "Status" popup that renders and Clean Database show while they work.
bool statusPopupOpen() { return FindWindowExA(Main, nullptr, "StatusWindowClass", nullptr) != nullptr; }

// Waits until the work that shows the "Status" popup is over and the
// program takes messages again.
void waitStatusGone(const char* what)
{
    for (DWORD waited = 0; statusPopupOpen(); waited += 50) {
        if (!programAlive())
            fail("the program ended during %s", what);
        if (waited >= 60000)
            fail("%s still shows its \"Status\" popup after 60 s", what);
        pause(50);
    }
    settle(2);
}

void checkResponds()
{
    if (!programAlive())
        fail("the program has ended");
    DWORD_PTR result = 0;
    if (!SendMessageTimeoutA(Main, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &result))
        fail("the main window does not answer%s", describeBoxes().c_str());
    note("the program is up and its main window answers");
}

// ---------------------------------------------------------------------------
// Start and end

void start()
{
    step("start the program and close the intro box");
    char self[MAX_PATH];
    GetModuleFileNameA(nullptr, self, sizeof self);
    if (char* slash = strrchr(self, '\\'))
        slash[1] = '\0';
    std::string exe = std::string(self) + "qn3d.exe";
    std::string commandLine = "\"" + exe + "\"";
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back('\0');
    if (!CreateProcessA(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, WorkDir.c_str(), &startup,
                        &Program))
        fail("cannot start %s (error %lu)", exe.c_str(), GetLastError());
    WaitForInputIdle(Program.hProcess, 10000);
    for (DWORD waited = 0; !Main; waited += 50) {
        HWND found = nullptr;
        while ((found = FindWindowExA(nullptr, found, "quarnel3d", nullptr))) {
            DWORD pid = 0;
            GetWindowThreadProcessId(found, &pid);
            if (pid == Program.dwProcessId)
                Main = found;
        }
        if (!programAlive())
            fail("the program ended before its main window appeared");
        if (waited >= WINDOW_MS)
            fail("no main window (class \"quarnel3d\") within %lu ms", WINDOW_MS);
        pause(50);
    }
    HWND intro = waitBox("Quarnel Render 3D");
    press(intro, IDOK);
    waitGone(intro, "the intro box");
    settle(2);
    expectTitle("Quarnel Render 3D - FRONT - Point Mode");
    const RECT client = clientRect();
    note("client area %ld x %ld", client.right, client.bottom);
}

void finish()
{
    step("leave the program with File > Exit");
    HWND think = menuBox(CMD_EXIT, "THINK", IDYES);
    press(think, IDYES);
    if (WaitForSingleObject(Program.hProcess, WINDOW_MS) != WAIT_OBJECT_0)
        fail("the program did not end within %lu ms after Exit", WINDOW_MS);
    StepNumber = 0;
    CloseHandle(Program.hThread);
    CloseHandle(Program.hProcess);
    printf("[%s] passed\n", Scenario.c_str());
}

// ---------------------------------------------------------------------------
// The native file, as far as the scenarios read it

uint32_t le32(const std::vector<uint8_t>& b, size_t at)
{
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) | (static_cast<uint32_t>(b[at + 3]) << 24);
}

double f64(const std::vector<uint8_t>& b, size_t at)
{
    double value;
    memcpy(&value, &b[at], sizeof value);
    return value;
}

// The body of the chunk with this id, or an empty span.
bool findChunk(const std::vector<uint8_t>& file, const char* id, size_t* body, size_t* size)
{
    if (file.size() < 12 || memcmp(file.data(), "FORM", 4) != 0)
        fail("the saved file does not start with FORM");
    for (size_t at = 12; at + 8 <= file.size();) {
        const uint32_t length = le32(file, at + 4);
        if (length > file.size() - at - 8)
            fail("chunk at %zu runs past the end of the file", at);
        if (memcmp(&file[at], id, 4) == 0) {
            *body = at + 8;
            *size = length;
            return true;
        }
        at += 8 + length;
    }
    return false;
}

// ---------------------------------------------------------------------------
// The scenarios

// A new scene has its camera on its target: Environment > Set Global puts
// the camera 400 units in front of the origin, looking at it.
void placeCamera()
{
    HWND global = menuBox(CMD_ENVIRONMENT_SET_GLOBAL, "GLOBAL", IDC_GLOBAL_FROM_Z);
    const struct {
        int id;
        const char* value;
    } camera[] = {{IDC_GLOBAL_FROM_X, "0"}, {IDC_GLOBAL_FROM_Y, "0"}, {IDC_GLOBAL_FROM_Z, "-400"},
                  {IDC_GLOBAL_AT_X, "0"},   {IDC_GLOBAL_AT_Y, "0"},   {IDC_GLOBAL_AT_Z, "0"}};
    for (const auto& field : camera)
        setText(global, field.id, field.value);
    saveShot("dialog");
    press(global, IDC_GLOBAL_OK);
    waitGone(global, "GLOBAL");
    settle(2);
}

// Create, Info, save, New, open, Info, quick save.
void scenario1()
{
    start();
    const std::string first = workPath("scene1.qnd");
    const std::string quick = workPath("quick.qnd");

    step("Objects > Point, one click, right click to end");
    menuTitle(CMD_OBJECTS_POINT, " - Add Point");
    expectTitle(" - Add Point");
    click(120, 100);
    click(120, 100, true);
    expectTitle(" - Add Point", false);

    step("Objects > Sphere, a click for the centre and one for the radius");
    menuTitle(CMD_OBJECTS_SPHERE, " - Add Sphere");
    expectTitle(" - Add Sphere");
    click(320, 160);
    mouseMove(340, 170);
    mouseMove(360, 160);
    click(360, 160);
    expectTitle(" - Add Sphere", false);

    step("Objects > Polygon, four clicks and a right click");
    menuTitle(CMD_OBJECTS_POLYGON, " - Add Polygon");
    expectTitle(" - Add Polygon");
    const POINT corners[] = {{150, 250}, {260, 250}, {260, 330}, {150, 330}};
    for (const POINT& corner : corners)
        click(corner.x, corner.y);
    click(150, 330, true);
    expectTitle(" - Add Polygon", false);

    step("File > Info: one point, the sphere's centre and four corners; a sphere and two triangles");
    const InfoCounts made = expectInfo(6, 3);

    step("File > Save > Quarnel Render 3D as scene1.qnd");
    const std::vector<uint8_t> saved = saveFile(CMD_SAVE_QUARNEL, "Save Quarnel File", first);

    step("File > New, answered Yes");
    newScene();
    expectInfo(0, 0);

    step("File > Open > Quarnel Render 3D: scene1.qnd");
    const InfoCounts loaded = openFile(CMD_OPEN_QUARNEL, "Load Quarnel File", first);
    if (loaded.points != made.points || loaded.objects != made.objects)
        fail("Info shows %ld points and %ld objects after the load, %ld and %ld before the save", loaded.points,
             loaded.objects, made.points, made.objects);
    if (loaded.memory != made.memory)
        fail("Info shows %ld bytes used after the load, %ld before the save", loaded.memory, made.memory);

    step("Ctrl+S: quick save to the settings' QUICKSAVEFILENAME");
    DeleteFileA(quick.c_str());
    typeChar(19);
    waitForFile(quick, "Ctrl+S");
    const std::vector<uint8_t> quickBytes = readFile(quick);
    if (quickBytes.empty())
        fail("Ctrl+S wrote nothing to %s", quick.c_str());
    if (quickBytes != saved) {
        size_t at = 0;
        while (at < quickBytes.size() && at < saved.size() && quickBytes[at] == saved[at])
            ++at;
        fail("the quick save (%zu bytes) differs from the first save (%zu bytes) from byte %zu", quickBytes.size(),
             saved.size(), at);
    }
    note("the quick save equals the first save byte for byte (%zu bytes)", saved.size());
    finish();
}

struct Bmp {
    long width = 0, height = 0;
    int bits = 0;
    std::vector<uint32_t> pixels;  // 0xRRGGBB, top row first
};

Bmp readBmp(const std::string& path)
{
    const std::vector<uint8_t> b = readFile(path);
    Bmp bmp;
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        fail("%s is not a BMP file (%zu bytes)", path.c_str(), b.size());
    const uint32_t offset = le32(b, 10);
    bmp.width = static_cast<int32_t>(le32(b, 18));
    bmp.height = static_cast<int32_t>(le32(b, 22));
    bmp.bits = b[28] | (b[29] << 8);
    if (bmp.bits != 24 || le32(b, 30) != 0)
        fail("%s holds %d bits per pixel (compression %u); a 24-bit picture was expected", path.c_str(), bmp.bits,
             le32(b, 30));
    if (bmp.width <= 0 || bmp.height <= 0 || bmp.width > 8192 || bmp.height > 8192)
        fail("%s is %ld x %ld pixels", path.c_str(), bmp.width, bmp.height);
    const size_t row = (static_cast<size_t>(bmp.width) * 3 + 3) & ~size_t(3);
    if (offset > b.size() || row * bmp.height > b.size() - offset)
        fail("%s is shorter than its %ld rows", path.c_str(), bmp.height);
    bmp.pixels.resize(static_cast<size_t>(bmp.width) * bmp.height);
    for (long y = 0; y < bmp.height; ++y) {
        const uint8_t* line = &b[offset + row * (bmp.height - 1 - y)];
        for (long x = 0; x < bmp.width; ++x)
            bmp.pixels[y * bmp.width + x] = line[3 * x] | (line[3 * x + 1] << 8) | (line[3 * x + 2] << 16);
    }
    return bmp;
}

// A DXF drawing made by another program, camera view, Quick render, Copy To.
void scenario2()
{
    start();
    step("File > Open > DXF: a drawing made by another program");
    const InfoCounts counts = openFile(CMD_OPEN_DXF, "Load DXF File", workPath("drawing.dxf"));
    if (counts.points < 3 || counts.objects < 1)
        fail("Info shows %ld points and %ld objects after the DXF load", counts.points, counts.objects);

    // The drawing is a few units across: at the camera view's scale that is
    // a few pixels, so it is made larger first.
    step("Tools > Select All, Tools > Scaler by 30 on every axis");
    menu(CMD_TOOLS_SELECT_ALL);
    HWND scaler = menuBox(CMD_TOOLS_SCALER, "Scaler", IDC_PIVOT_X);
    waitFilled(scaler, IDC_PIVOT_X, "the Scaler's X factor");
    for (int id : {IDC_PIVOT_X, IDC_PIVOT_Y, IDC_PIVOT_Z})
        setText(scaler, id, "30");
    saveShot("dialog");
    press(scaler, IDOK);
    waitGone(scaler, "the Scaler");
    settle(2);

    step("Environment > Set Global: the camera in front of the drawing, looking at its middle");
    placeCamera();

    step("View > Camera");
    menuTitle(CMD_VIEW_CAMERA, " - PERSPECTIVE");
    expectTitle(" - PERSPECTIVE");

    step("Render > Quick");
    menu(CMD_RENDER_QUICK);
    waitStatusGone("the Quick render");

    step("Edit > Copy To: render.bmp");
    const std::string path = workPath("render.bmp");
    DeleteFileA(path.c_str());
    fileDialog(CMD_EDIT_COPY_TO, "Save BMP File", path);
    for (HWND box : openBoxes())
        fail("after Copy To a box is open: %s", describeWindow(box).c_str());

    step("the BMP is the client area and shows shaded faces");
    const Bmp bmp = readBmp(path);
    const RECT client = clientRect();
    note("render.bmp: %ld x %ld, %d bits; client area %ld x %ld", bmp.width, bmp.height, bmp.bits, client.right,
         client.bottom);
    if (bmp.width != client.right || bmp.height != client.bottom)
        fail("the BMP is %ld x %ld, the client area %ld x %ld", bmp.width, bmp.height, client.right,
             client.bottom);
    // The background is the colour of the corners; shaded faces are many
    // other colours over a fair part of the picture.
    const uint32_t background = bmp.pixels[0];
    std::vector<uint32_t> colours;
    size_t covered = 0;
    for (uint32_t pixel : bmp.pixels) {
        if (pixel == background)
            continue;
        ++covered;
        bool known = false;
        for (uint32_t c : colours)
            known = known || c == pixel;
        if (!known && colours.size() < 1000)
            colours.push_back(pixel);
    }
    const double share = static_cast<double>(covered) / bmp.pixels.size();
    note("background 0x%06x; %zu pixels (%.1f%%) in %zu other colours", background, covered, 100.0 * share,
         colours.size());
    if (share < 0.02 || colours.size() < 8)
        fail("the picture shows %.1f%% non-background pixels in %zu colours: no shaded faces", 100.0 * share,
             colours.size());
    finish();
}

// A Wavefront file saved as 3D Studio, LightWave and DXF; the script has
// another reader read them.
void scenario3()
{
    start();
    step("File > Open > Wavefront: a file made by another program");
    const InfoCounts counts = openFile(CMD_OPEN_WAVEFRONT, "Load WaveFront File", workPath("model.obj"));
    if (counts.points < 3 || counts.objects < 1)
        fail("Info shows %ld points and %ld objects after the Wavefront load", counts.points, counts.objects);
    FILE* out = fopen(workPath("info.txt").c_str(), "w");
    if (!out || fprintf(out, "%ld %ld\n", counts.points, counts.objects) < 0 || fclose(out) != 0)
        fail("cannot write info.txt");

    step("File > Save > 3D Studio: model.3ds");
    saveFile(CMD_SAVE_3DSTUDIO, "Save 3D Studio File", workPath("model.3ds"));
    step("File > Save > LightWave: model.lw");
    saveFile(CMD_SAVE_LIGHTWAVE, "Save LightWave File", workPath("model.lw"));
    step("File > Save > DXF: model.dxf");
    saveFile(CMD_SAVE_DXF, "Save DXF File", workPath("model.dxf"));
    finish();
}

// Arms the Mover over every point and moves the mouse a little.
void startMove()
{
    menu(CMD_TOOLS_SELECT_ALL);
    menuTitle(CMD_TOOLS_MOVER, " - Mover");
    expectTitle(" - Mover");
    mouseMove(300, 200);
    mouseMove(320, 214);
    mouseMove(340, 226);
}

// Commands that free, renumber or move records in the middle of a move.
void scenario4()
{
    start();
    const std::string scene = workPath("model.obj");
    step("open the Wavefront scene twice");
    const InfoCounts once = openFile(CMD_OPEN_WAVEFRONT, "Load WaveFront File", scene);
    if (once.points < 3 || once.objects < 1)
        fail("Info shows %ld points and %ld objects after the load", once.points, once.objects);
    expectCounts(openFile(CMD_OPEN_WAVEFRONT, "Load WaveFront File", scene), 2 * once.points, 2 * once.objects);

    step("Select All, arm the Mover, move the mouse, File > New in the middle of the move");
    startMove();
    newScene();
    checkResponds();
    expectTitle(" - Mover", false);
    expectInfo(0, 0);

    step("open it twice again, place the camera; Mover moving, Tab to the camera view");
    openFile(CMD_OPEN_WAVEFRONT, "Load WaveFront File", scene);
    expectCounts(openFile(CMD_OPEN_WAVEFRONT, "Load WaveFront File", scene), 2 * once.points, 2 * once.objects);
    placeCamera();
    startMove();
    typeChar('\t');
    settle(2);
    checkResponds();
    expectTitle(" - PERSPECTIVE");
    expectTitle(" - Mover", false);
    expectInfo(2 * once.points, 2 * once.objects);

    step("Mover moving, Edit > Clean Database merges the doubled points");
    startMove();
    menu(CMD_EDIT_CLEAN_DATABASE);
    waitStatusGone("Clean Database");
    checkResponds();
    expectTitle(" - Mover", false);
    const InfoCounts cleaned = expectInfo(once.points, 2 * once.objects);

    step("save, New, open: the same counts");
    const std::string path = workPath("cleaned.qnd");
    saveFile(CMD_SAVE_QUARNEL, "Save Quarnel File", path);
    newScene();
    expectCounts(openFile(CMD_OPEN_QUARNEL, "Load Quarnel File", path), cleaned.points, cleaned.objects);

    step("Mover moving, Edit > Delete > Activated Points");
    startMove();
    menu(CMD_DELETE_ACTIVATED_POINTS);
    settle(2);
    checkResponds();
    expectTitle(" - Mover", false);
    expectInfo(0, 0);
    finish();
}

// Where the first attribute record and the global settings lie in a
// native file.
struct SavedScene {
    size_t attribute, global;
    char name[21];
};

SavedScene savedScene(const std::vector<uint8_t>& file, const char* what)
{
    SavedScene scene = {};
    size_t atts, attsSize, glbl, glblSize;
    if (!findChunk(file, "ATTS", &atts, &attsSize) || attsSize < 4 + 120 || le32(file, atts) < 1)
        fail("%s has no attribute record", what);
    if (!findChunk(file, "GLBL", &glbl, &glblSize) || glblSize != 232)
        fail("%s has no 232-byte GLBL chunk", what);
    scene.attribute = atts + 4;
    scene.global = glbl;
    memcpy(scene.name, &file[scene.attribute], 20);
    return scene;
}

// Edit Attributes and GLOBAL change what the next native save writes.
void scenario5()
{
    start();
    const std::string before = workPath("before.qnd");
    const std::string after = workPath("after.qnd");

    step("a sphere, saved as before.qnd");
    menuTitle(CMD_OBJECTS_SPHERE, " - Add Sphere");
    click(300, 200);
    mouseMove(340, 200);
    click(340, 200);
    expectInfo(1, 1);
    const std::vector<uint8_t> first = saveFile(CMD_SAVE_QUARNEL, "Save Quarnel File", before);

    step("Environment > Edit Attribute: name, diffuse colour, mirror; Ok");
    HWND attributes = menuBox(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, "Edit Attributes", IDC_ATTR_NAME);
    waitFilled(attributes, IDC_ATTR_NUMBER, "the Edit Attributes box's attribute number");
    setText(attributes, IDC_ATTR_NAME, "Brass");
    setText(attributes, IDC_ATTR_DIFFUSE_RED, "204");
    setText(attributes, IDC_ATTR_DIFFUSE_GREEN, "153");
    setText(attributes, IDC_ATTR_DIFFUSE_BLUE, "51");
    setText(attributes, IDC_ATTR_MIRROR, "0.25");
    saveShot("dialog");
    press(attributes, IDC_ATTR_OK);
    waitGone(attributes, "Edit Attributes");
    settle();

    step("Environment > Set Global: rows, columns, From X, background; OK");
    HWND global = menuBox(CMD_ENVIRONMENT_SET_GLOBAL, "GLOBAL", IDC_GLOBAL_ROWS);
    setText(global, IDC_GLOBAL_ROWS, "300");
    setText(global, IDC_GLOBAL_COLUMNS, "400");
    setText(global, IDC_GLOBAL_FROM_X, "12.5");
    setText(global, IDC_GLOBAL_BACKGROUND_G, "200");
    saveShot("dialog");
    press(global, IDC_GLOBAL_OK);
    waitGone(global, "GLOBAL");
    settle(2);

    step("File > Save > Quarnel Render 3D as after.qnd; compare with before.qnd");
    const std::vector<uint8_t> second = saveFile(CMD_SAVE_QUARNEL, "Save Quarnel File", after);
    const SavedScene old = savedScene(first, "before.qnd");
    const SavedScene now = savedScene(second, "after.qnd");
    if (strcmp(now.name, "Brass") != 0)
        fail("the attribute is named \"%s\" in after.qnd, \"Brass\" was typed", now.name);
    if (strcmp(old.name, "Brass") == 0)
        fail("before.qnd already names its attribute \"Brass\"");
    // Offsets of the fields in the first attribute record and in the global
    // settings; a field typed must change, one not typed must stay.
    const struct {
        const char* what;
        bool global;
        size_t offset;
        bool typed;
        double value;
    } fields[] = {
        {"diffuse red", false, 21, true, 204.0 / 255},
        {"diffuse green", false, 29, true, 153.0 / 255},
        {"diffuse blue", false, 37, true, 51.0 / 255},
        {"mirror", false, 101, true, 0.25},
        {"fuzz", false, 93, false, 0},
        {"rows", true, 2 * 8, true, 300},
        {"columns", true, 3 * 8, true, 400},
        {"From X", true, 11 * 8, true, 12.5},
        {"background green", true, 19 * 8, true, 200},
        {"image to", true, 1 * 8, false, 0},
        {"bits per pixel", true, 5 * 8, false, 0},
    };
    for (const auto& field : fields) {
        const double before = f64(first, (field.global ? old.global : old.attribute) + field.offset);
        const double seen = f64(second, (field.global ? now.global : now.attribute) + field.offset);
        note("%s: %g before, %g after", field.what, before, seen);
        if (field.typed && seen != field.value)
            fail("%s is %.17g in after.qnd, %.17g was typed", field.what, seen, field.value);
        if (field.typed && before == field.value)
            fail("%s was already %.17g in before.qnd", field.what, before);
        if (!field.typed && seen != before)
            fail("%s, not typed, went from %.17g to %.17g", field.what, before, seen);
    }
    finish();
}

// ---------------------------------------------------------------------------
// The user's path, timed (bench/userpath.sh): not a test. Opens one file
// through the Open menu's dialog, from its OK until the program is idle
// again, then redraws each view and runs both renders, each timed the same
// way, and gives the program's peak memory. Besides the open, it times the
// load alone (from the OK until the load's "Status" popup is gone, before
// the repaint of the new scene) and gives the peak memory right after the
// open. Prints
//   TIME open S points N objects N, TIME load S, PEAK open KiB,
//   TIME front|top|side|redraw|quick|hidden S, PEAK KiB
//   qndrive time WORKDIR FORMAT FILE
// The end of a step is the moment an Info box opens: a posted command is
// taken only after what the step posted before it (the redraw), and only
// once the program no longer holds input back.

double secondsSince(const LARGE_INTEGER& start)
{
    LARGE_INTEGER now, frequency;
    QueryPerformanceCounter(&now);
    QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The "Status" popups the program made, as the window events of its
// process tell: a popup may come and go between two looks. (Wine tells of
// windows made, not of windows destroyed; a destroyed window's handle
// stays invalid.)
HWND PopupMade = nullptr;
int PopupsMade = 0;

void CALLBACK windowEvent(HWINEVENTHOOK, DWORD event, HWND window, LONG object, LONG, DWORD, DWORD)
{
    if (event == EVENT_OBJECT_CREATE && object == OBJID_WINDOW && window &&
        className(window) == "StatusWindowClass") {
        PopupMade = window;
        ++PopupsMade;
    }
}

// Waits until the work that shows the "Status" popup has shown it (the
// count of popups made passes `before`) and taken it away.
void waitPopupGone(int before, const char* what)
{
    const ULONGLONG begun = GetTickCount64();
    while (PopupsMade <= before || IsWindow(PopupMade)) {
        if (!programAlive())
            fail("the program ended during %s", what);
        if (GetTickCount64() - begun >= 120000)
            fail("%s showed and took away no \"Status\" popup within 120 s%s", what, describeBoxes().c_str());
        pause(1);
    }
}

// Once the step has posted all it posts (the answer to a sent message
// comes only after the handler that posted returned), asks for the Info
// box until it opens, and returns the seconds from `start` to the box, and
// closes it (and any box a command taken late opened after it).
// The box opens only once the program is idle. The pick must be repeated:
// an operation that pumps messages (a load, a render) drops the commands
// it takes meanwhile, so one pick made during it never opens a box. But a
// repaint does not pump: it only looks for keys, answering sent messages
// as it does, and leaves posted commands queued, each of which opens a box
// of its own once the repaint is over, each to be closed (about 150 ms
// apiece). So the pick is repeated after a wait that doubles from 5 ms to
// 40 ms: a pick left queued still opens the box the moment the program is
// idle, a dropped one is followed by the next within 40 ms, and a long
// repaint leaves about half as many boxes behind as picks every 5 ms did.
double untilIdle(const LARGE_INTEGER& start, long* points = nullptr, long* objects = nullptr)
{
    constexpr DWORD FIRST_WAIT_MS = 5, LONGEST_WAIT_MS = 40;
    HWND box = nullptr;
    const ULONGLONG begun = GetTickCount64();
    for (DWORD wait = FIRST_WAIT_MS; !box; wait = wait * 2 < LONGEST_WAIT_MS ? wait * 2 : LONGEST_WAIT_MS) {
        settle();
        PostMessageA(Main, WM_COMMAND, MAKEWPARAM(CMD_FILE_INFO, 0), 0);
        const ULONGLONG posted = GetTickCount64();
        while (!(box = findBox("INFO", IDC_INFO_POINTS)) && GetTickCount64() - posted < wait)
            pause(1);
        if (!programAlive())
            fail("the program has ended");
        if (!box && GetTickCount64() - begun >= 120000)
            fail("no Info box within 120 s%s", describeBoxes().c_str());
    }
    const double seconds = secondsSince(start);
    const InfoCounts counts = readInfo(box);
    if (points)
        *points = counts.points;
    if (objects)
        *objects = counts.objects;
    return seconds;
}

// The program's peak working set so far, in KiB, after `label`.
void printPeak(const char* label)
{
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(Program.hProcess, &memory, sizeof memory))
        printf("%s %llu\n", label, static_cast<unsigned long long>(memory.PeakWorkingSetSize / 1024));
}

void timing()
{
    if (Extra.size() != 2)
        fail("usage: qndrive time WORKDIR FORMAT FILE");
    struct OpenCommand {
        const char* format;
        int command;
        const char* caption;
    };
    static const OpenCommand opens[] = {
        {"raw", CMD_OPEN_RAW, "Load RAW File"},
        {"nff", CMD_OPEN_NFF, "Load NFF File"},
        {"dxf", CMD_OPEN_DXF, "Load DXF File"},
        {"3ds", CMD_OPEN_3DSTUDIO, "Load 3D Studio File"},
        {"obj", CMD_OPEN_WAVEFRONT, "Load WaveFront File"},
    };
    const OpenCommand* open = nullptr;
    for (const OpenCommand& candidate : opens)
        if (Extra[0] == candidate.format)
            open = &candidate;
    if (!open)
        fail("no format %s to time", Extra[0].c_str());
    start();
    if (!SetWinEventHook(EVENT_OBJECT_CREATE, EVENT_OBJECT_CREATE, nullptr, windowEvent, Program.dwProcessId, 0,
                         WINEVENT_OUTOFCONTEXT))
        fail("cannot follow the program's windows (error %lu)", GetLastError());

    step("File > Open: %s", Extra[1].c_str());
    const int popups = PopupsMade;
    fileDialog(open->command, open->caption, Extra[1]);
    waitPopupGone(popups, "the load");
    // The load alone: the repaint of the new scene follows the popup.
    const double loaded = secondsSince(OkPressedAt);
    long points = 0, objects = 0;
    const double opened = untilIdle(OkPressedAt, &points, &objects);
    printf("TIME open %.4f points %ld objects %ld\n", opened, points, objects);
    printf("TIME load %.4f\n", loaded);
    printPeak("PEAK open");

    static const struct {
        const char* what;
        int command;
        bool popup;
    } steps[] = {
        {"front", CMD_VIEW_FRONT, false},        {"top", CMD_VIEW_TOP, false},
        {"side", CMD_VIEW_SIDE, false},          {"redraw", CMD_VIEW_REDRAW, false},
        {"quick", CMD_RENDER_QUICK, true},       {"hidden", CMD_RENDER_HIDDEN_LINE, true},
    };
    for (const auto& timed : steps) {
        step("%s", timed.what);
        LARGE_INTEGER begun;
        QueryPerformanceCounter(&begun);
        const int popups = PopupsMade;
        PostMessageA(Main, WM_COMMAND, MAKEWPARAM(timed.command, 0), 0);
        if (timed.popup)
            waitPopupGone(popups, timed.what);
        printf("TIME %s %.4f\n", timed.what, untilIdle(begun));
        // A render's picture stays until the next redraw.
        if (timed.popup) {
            PostMessageA(Main, WM_COMMAND, MAKEWPARAM(CMD_VIEW_REDRAW, 0), 0);
            settle(2);
        }
    }

    printPeak("PEAK");
    TerminateProcess(Program.hProcess, 0);
    WaitForSingleObject(Program.hProcess, WINDOW_MS);
    StepNumber = 0;
}

}  // namespace

int main(int argc, char** argv)
{
    setvbuf(stdout, nullptr, _IONBF, 0);
    if (argc < 3) {
        fprintf(stderr, "usage: qndrive SCENARIO WORKDIR [SHOTDIR]\n");
        return 2;
    }
    Scenario = argv[1];
    WorkDir = argv[2];
    if (!WorkDir.empty() && WorkDir.back() != '\\')
        WorkDir += '\\';
    if (Scenario == "time") {
        Extra.assign(argv + 3, argv + argc);
        timing();
        return 0;
    }
    if (argc > 3) {
        ShotDir = argv[3];
        if (!ShotDir.empty() && ShotDir.back() != '\\')
            ShotDir += '\\';
    }
    struct {
        const char* name;
        void (*run)();
    } const scenarios[] = {
        {"1", scenario1}, {"2", scenario2}, {"3", scenario3}, {"4", scenario4}, {"5", scenario5},
    };
    for (const auto& s : scenarios)
        if (Scenario == s.name) {
            s.run();
            return 0;
        }
    fprintf(stderr, "qndrive: no scenario %s\n", argv[1]);
    return 2;
}

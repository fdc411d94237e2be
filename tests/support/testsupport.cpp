/*
 * Installs test doubles for message boxes, modal dialogs, help and file dialogs through the
 * platform seams. Each recorder points a file-scope pointer at itself so that its static handler
 * can reach it, and the message-box and dialog recorders nest by keeping the previous one. A
 * global environment set up before any test makes stray boxes and file dialogs fail the test and
 * turns crashes into an immediate exit. The rest are fixtures: a timer-driven dialog driver, a
 * message pump, a pixel-readable DIB surface, a scratch working directory, a snapshot of settings
 * globals, and the main-window fixture whose start and stop bracket each test.
 */
#include "tests/support/testsupport.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "shell/startup.h"
#include "view/palette.h"

namespace qntest {

namespace {

// The instances the static handlers reach, since the handler signatures carry no context pointer;
// only one of each kind is current at a time.
MessageBoxRecorder* activeRecorder = nullptr;
DialogRecorder* activeDialogs = nullptr;
HelpRecorder* activeHelp = nullptr;
DialogDriver* activeDriver = nullptr;

// The dialog this thread shows last: a visible top-level dialog window.
BOOL CALLBACK findDialog(HWND hwnd, LPARAM lParam)
{
    char name[32] = "";
    GetClassNameA(hwnd, name, sizeof name);
    // Enumeration goes on after a match, so the last visible dialog in enumeration order wins.
    if (IsWindowVisible(hwnd) && (strcmp(name, "#32770") == 0 || strcmp(name, "BorDlg") == 0))
        *reinterpret_cast<HWND*>(lParam) = hwnd;
    return TRUE;
}

// Fails the running test but still answers IDOK, so the code under test carries on instead of
// blocking.
int unexpectedBox(HWND, const char* text, const char* caption, UINT)
{
    ADD_FAILURE() << "unexpected message box \"" << text << "\" (" << caption << ")";
    return IDOK;
}

// The thirteen colour globals, in the order SettingsSnapshot saves and restores them; the count
// must match colors_[13] and both loops.
ColorIndex* const colorSettings[13] = {
    &ACTIVATORCOLOR,      &SELECTEDPOINTCOLOR,    &DEACTIVATORCOLOR, &DESELECTEDPOINTCOLOR,
    &SELECTEDOBJECTCOLOR, &DESELECTEDOBJECTCOLOR, &BACKGROUNDCOLOR,  &TEXTCOLOR,
    &VIEWERCOLOR,         &TARGETCOLOR,           &CURSORCOLOR,      &ORIGINCOLOR,
    &AXISCOLOR,
};

// Returns FALSE with error 0, which the Win32 file dialogs report for a cancel.
BOOL unexpectedFileDialog(OPENFILENAMEA* dialog, bool, DWORD* error)
{
    ADD_FAILURE() << "unexpected file dialog \"" << (dialog->lpstrTitle ? dialog->lpstrTitle : "") << "\"";
    *error = 0;
    return FALSE;
}

// A crash ends the test program at once with a failure, instead of waiting
// in a debugger until the time limit.
LONG WINAPI reportCrash(EXCEPTION_POINTERS* info)
{
    fprintf(stderr, "crash: exception 0x%08lx at %p\n", info->ExceptionRecord->ExceptionCode,
            info->ExceptionRecord->ExceptionAddress);
    fflush(stderr);
    // Exit code 3; ExitProcess does not return.
    ExitProcess(3);
}

// Guards the whole run against unanswered message boxes and crashes.
class GuardEnvironment : public ::testing::Environment {
public:
    void SetUp() override
    {
        SetMessageBoxHandler(unexpectedBox);
        SetFileDialogHandler(unexpectedFileDialog);
        SetUnhandledExceptionFilter(reportCrash);
    }
};
// Runs during static initialisation so the guards hold for every test; gtest owns the environment.
const ::testing::Environment* const guard = ::testing::AddGlobalTestEnvironment(new GuardEnvironment);

}  // namespace

std::string SourcePath(const std::string& relative) { return std::string(QN_SOURCE_DIR "/") + relative; }

MessageBoxRecorder::MessageBoxRecorder(int answer) : answer_(answer), previous_(activeRecorder)
{
    activeRecorder = this;
    SetMessageBoxHandler(handle);
}

MessageBoxRecorder::~MessageBoxRecorder()
{
    activeRecorder = previous_;
    // When the outermost recorder goes, stray boxes fall back to failing the test rather than
    // being answered silently.
    SetMessageBoxHandler(previous_ ? handle : unexpectedBox);
}

int MessageBoxRecorder::handle(HWND owner, const char* text, const char* caption, UINT style)
{
    // Null text or caption is stored as an empty string.
    activeRecorder->boxes_.push_back({owner, text ? text : "", caption ? caption : "", style});
    return activeRecorder->answer_;
}

DialogRecorder::DialogRecorder(INT_PTR answer) : answer_(answer), previous_(activeDialogs)
{
    activeDialogs = this;
    SetDialogBoxHandler(handle);
}

DialogRecorder::~DialogRecorder()
{
    activeDialogs = previous_;
    SetDialogBoxHandler(previous_ ? handle : nullptr);
}

INT_PTR DialogRecorder::handle(HINSTANCE instance, const char* resource, HWND owner, DLGPROC procedure, LPARAM param)
{
    DialogRecorder* self = activeDialogs;
    // Integer template IDs are recorded as "#" and the number, e.g. 101 becomes "#101"; string
    // names are recorded as given.
    self->shown_.push_back(IS_INTRESOURCE(resource) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(resource))
                                                    : std::string(resource));
    // With passThrough the dialog is still recorded, then runs for real and returns its own
    // result.
    if (self->real_)
        return DialogBoxParamA(instance, resource, owner, procedure, param);
    return self->answer_;
}

HelpRecorder::HelpRecorder()
{
    // Does not nest: the destructor clears the pointer and the handler outright.
    activeHelp = this;
    SetHelpHandler(handle);
}

HelpRecorder::~HelpRecorder()
{
    activeHelp = nullptr;
    SetHelpHandler(nullptr);
}

BOOL HelpRecorder::handle(HWND, const char* file, UINT command, ULONG_PTR data)
{
    if (!activeHelp) {
        ADD_FAILURE() << "help requested without a recorder";
        return FALSE;
    }
    activeHelp->requests_.push_back(
        {file ? file : "", command, command == HELP_KEY && data ? reinterpret_cast<const char*>(data) : ""});
    return TRUE;
}

DialogDriver::DialogDriver(Step step, DWORD limitMs)
    : step_(std::move(step)), limit_(limitMs), start_(GetTickCount())
{
    activeDriver = this;
    // A thread timer with no window, every 20 ms; its tick runs only while this thread dispatches
    // messages, as a modal dialog's loop does.
    timer_ = SetTimer(nullptr, 0, 20, tick);
}

DialogDriver::~DialogDriver()
{
    KillTimer(nullptr, timer_);
    activeDriver = nullptr;
    // Fails if destruction comes before the step succeeded or the limit ran out.
    EXPECT_TRUE(done_) << "the dialog driver never finished its step";
}

void CALLBACK DialogDriver::tick(HWND, UINT, UINT_PTR, DWORD)
{
    DialogDriver* self = activeDriver;
    if (!self || self->done_)
        return;
    HWND dialog = nullptr;
    EnumThreadWindows(GetCurrentThreadId(), findDialog, reinterpret_cast<LPARAM>(&dialog));
    // The step is tried only while a dialog is visible; returning true ends the driving.
    if (dialog && self->step_(dialog)) {
        self->done_ = true;
        return;
    }
    // Unsigned subtraction stays correct across a GetTickCount wrap. With the default 5000 ms, the
    // first tick past five seconds fails the test and ends the dialog, so its DialogBox call
    // returns -2.
    if (GetTickCount() - self->start_ > self->limit_) {
        self->done_ = true;
        ADD_FAILURE() << "dialog driver gave up";
        if (dialog)
            EndDialog(dialog, -2);
    }
}

void PressButton(HWND dialog, int id)
{
    // Sends the control's handle as lParam, as a real BN_CLICKED notification does.
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
}

std::string ControlText(HWND dialog, int id)
{
    char text[256] = "";
    // Text longer than 255 characters is cut.
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

// Clears the fault injection that the constructor set up.
AllocFailure::~AllocFailure() { ClearAllocFailure(); }

bool PumpUntilIdle()
{
    bool quit = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // WM_QUIT is not dispatched; the loop still drains the rest of the queue before reporting
        // it.
        if (msg.message == WM_QUIT) {
            quit = true;
            continue;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return quit;
}

DibSurface::DibSurface(int width, int height) : bits_(nullptr), width_(width), height_(height)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    // A negative height makes the DIB top-down, so row 0 is the top row, which the indexing in
    // pixel() relies on.
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
    // The previous bitmap is kept so that it can be selected back before the DIB is deleted.
    old_ = SelectObject(dc_, bitmap_);
}

DibSurface::~DibSurface()
{
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
}

COLORREF DibSurface::pixel(int x, int y) const
{
    // Flushes batched GDI drawing so that the bits reflect it before they are read.
    GdiFlush();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    const uint32_t bgr = bits_[y * width_ + x];
    // A 32-bit BI_RGB pixel holds 0x00RRGGBB, while COLORREF is 0x00BBGGRR. For example,
    // 0x00FF8000 becomes RGB(255, 128, 0).
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

ScratchDir::ScratchDir()
{
    char base[MAX_PATH];
    char previous[MAX_PATH];
    GetTempPathA(sizeof base, base);
    GetCurrentDirectoryA(sizeof previous, previous);
    previous_ = previous;
    // The counter persists across instances, and the loop tries the next number whenever creation
    // fails, e.g. when a leftover folder of that name exists.
    static unsigned counter = 0;
    for (;;) {
        char name[MAX_PATH];
        snprintf(name, sizeof name, "%sqn3dtest-%lu-%u", base, GetCurrentProcessId(), ++counter);
        if (CreateDirectoryA(name, nullptr)) {
            path_ = name;
            break;
        }
    }
    SetCurrentDirectoryA(path_.c_str());
}

ScratchDir::~ScratchDir()
{
    // Leaves the folder first, because the current directory cannot be removed.
    SetCurrentDirectoryA(previous_.c_str());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            // Only files are deleted, and RemoveDirectoryA succeeds only on an empty folder.
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
                const std::string file = path_ + "\\" + found.cFileName;
                SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);  // read-only ones too
                DeleteFileA(file.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
}

std::vector<std::string> ScratchDir::files() const { return FilesIn(path_); }

std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                names.push_back(found.cFileName);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    // Sorted so that results do not depend on the order FindNextFileA returns.
    std::sort(names.begin(), names.end());
    return names;
}

void ScratchDir::write(const std::string& name, const std::string& contents) const
{
    FILE* file = fopen((path_ + "\\" + name).c_str(), "wb");
    // On failure the ASSERT returns from this function, so the null file is never written or
    // closed.
    ASSERT_NE(file, nullptr) << name;
    fwrite(contents.data(), 1, contents.size(), file);
    fclose(file);
}

SettingsSnapshot::SettingsSnapshot()
{
    for (int i = 0; i < 13; ++i)
        colors_[i] = *colorSettings[i];
    memcpy(quickSave_, QuickSaveFileName, sizeof quickSave_);
    segments_[0] = RingSegments;
    segments_[1] = SphereSegments;
    segments_[2] = SuperQSegments;
    maxPoints_ = MaxPoints;
    maxObjects_ = MaxObjects;
    maxAttributes_ = MaxAttributes;
    memcpy(floatButtons_, FloatButtons, sizeof floatButtons_);
    memcpy(fixedButtons_, FixedButtons, sizeof fixedButtons_);
}

SettingsSnapshot::~SettingsSnapshot()
{
    for (int i = 0; i < 13; ++i)
        *colorSettings[i] = colors_[i];
    memcpy(QuickSaveFileName, quickSave_, sizeof quickSave_);
    RingSegments = segments_[0];
    SphereSegments = segments_[1];
    SuperQSegments = segments_[2];
    MaxPoints = maxPoints_;
    MaxObjects = maxObjects_;
    MaxAttributes = maxAttributes_;
    memcpy(FloatButtons, floatButtons_, sizeof floatButtons_);
    memcpy(FixedButtons, fixedButtons_, sizeof fixedButtons_);
}

void MainWindowTest::SetUp() { start(Limits{}); }

void MainWindowTest::TearDown() { stop(); }

void MainWindowTest::Restart(const Limits& limits)
{
    stop();
    start(limits);
}

void MainWindowTest::start(const Limits& limits)
{
    static bool registered = false;
    // Frees the old database before setting limits, so the one built by the window's WM_CREATE
    // uses the new capacities.
    FreeDatabase();
    MaxPoints = limits.points;
    MaxObjects = limits.objects;
    MaxAttributes = limits.attributes;
    if (!BrushTable)
        BuildColorTables();
    LoadCustomControls();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // Registered once per process, since the static survives across tests; a null result counts as
    // success.
    if (!registered)
        registered = RegisterWindowClasses(instance) == nullptr;
    // A failed ASSERT returns from start, and TearDown's stop still runs.
    ASSERT_TRUE(registered);
    AppInstance = instance;
    window_ = CreateMainWindow(instance);
    ASSERT_NE(window_, nullptr);
    ShowWindow(window_, SW_SHOWNORMAL);
    // Lets creation, show and paint messages finish before the test body runs.
    PumpUntilIdle();
}

void MainWindowTest::stop()
{
    // The test may already have destroyed the window.
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    PumpUntilIdle();
    window_ = nullptr;
    // Clears the program's own main-window handle, which would otherwise refer to the destroyed
    // window.
    MainWindow = nullptr;
    FreeDatabase();
}

}  // namespace qntest

#include "tests/support/testsupport.h"

#include <stdio.h>
#include <string.h>

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "shell/palette.h"

namespace qntest {

namespace {

MessageBoxRecorder* activeRecorder = nullptr;

int unexpectedBox(HWND, const char* text, const char* caption, UINT)
{
    ADD_FAILURE() << "unexpected message box \"" << text << "\" (" << caption << ")";
    return IDOK;
}

ColorIndex* const colorSettings[13] = {
    &ACTIVATORCOLOR,      &SELECTEDPOINTCOLOR,    &DEACTIVATORCOLOR, &DESELECTEDPOINTCOLOR,
    &SELECTEDOBJECTCOLOR, &DESELECTEDOBJECTCOLOR, &BACKGROUNDCOLOR,  &TEXTCOLOR,
    &VIEWERCOLOR,         &TARGETCOLOR,           &CURSORCOLOR,      &ORIGINCOLOR,
    &AXISCOLOR,
};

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
    SetMessageBoxHandler(previous_ ? handle : unexpectedBox);
}

int MessageBoxRecorder::handle(HWND owner, const char* text, const char* caption, UINT style)
{
    activeRecorder->boxes_.push_back({owner, text ? text : "", caption ? caption : "", style});
    return activeRecorder->answer_;
}

AllocFailure::~AllocFailure() { ClearAllocFailure(); }

bool PumpUntilIdle()
{
    bool quit = false;
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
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
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    dc_ = CreateCompatibleDC(nullptr);
    bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bits_ = static_cast<uint32_t*>(bits);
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
    GdiFlush();
    if (x < 0 || y < 0 || x >= width_ || y >= height_)
        return CLR_INVALID;
    const uint32_t bgr = bits_[y * width_ + x];
    return RGB((bgr >> 16) & 0xFF, (bgr >> 8) & 0xFF, bgr & 0xFF);
}

ScratchDir::ScratchDir()
{
    char base[MAX_PATH];
    char previous[MAX_PATH];
    GetTempPathA(sizeof base, base);
    GetCurrentDirectoryA(sizeof previous, previous);
    previous_ = previous;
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
    SetCurrentDirectoryA(previous_.c_str());
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path_ + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
                DeleteFileA((path_ + "\\" + found.cFileName).c_str());
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(path_.c_str());
}

void ScratchDir::write(const std::string& name, const std::string& contents) const
{
    FILE* file = fopen((path_ + "\\" + name).c_str(), "wb");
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
    FreeDatabase();
    MaxPoints = limits.points;
    MaxObjects = limits.objects;
    MaxAttributes = limits.attributes;
    if (!BrushTable)
        BuildColorTables();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    if (!registered)
        registered = RegisterWindowClasses(instance) == nullptr;
    ASSERT_TRUE(registered);
    AppInstance = instance;
    window_ = CreateMainWindow(instance);
    ASSERT_NE(window_, nullptr);
    PumpUntilIdle();
}

void MainWindowTest::stop()
{
    if (window_ && IsWindow(window_))
        DestroyWindow(window_);
    PumpUntilIdle();
    window_ = nullptr;
    MainWindow = nullptr;
    FreeDatabase();
}

}  // namespace qntest

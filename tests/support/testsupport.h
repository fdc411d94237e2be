// Helpers shared by the tests: the message-box recorder, the allocation
// fault injector, message pumping, pixel surfaces, scratch directories and
// the headless main window.
#pragma once

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/seams.h"
#include "shell/inifile.h"
#include "view/toolbar.h"

namespace qntest {

// Where the project's files are, as a Windows path.
std::string SourcePath(const std::string& relative);

struct RecordedBox {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

// Captures every message box shown while it lives and answers each with
// `answer`. Without one, a box fails the running test (and answers IDOK), so
// no box can block a test.
class MessageBoxRecorder {
public:
    explicit MessageBoxRecorder(int answer = IDOK);
    ~MessageBoxRecorder();
    MessageBoxRecorder(const MessageBoxRecorder&) = delete;
    MessageBoxRecorder& operator=(const MessageBoxRecorder&) = delete;

    const std::vector<RecordedBox>& boxes() const { return boxes_; }
    void clear() { boxes_.clear(); }
    void setAnswer(int answer) { answer_ = answer; }

private:
    static int handle(HWND owner, const char* text, const char* caption, UINT style);
    std::vector<RecordedBox> boxes_;
    int answer_;
    MessageBoxRecorder* previous_;
};

// Answers every modal dialog without showing it: records the template name
// and returns `answer`. With passThrough(true) dialogs run for real (drive
// them with a DialogDriver).
class DialogRecorder {
public:
    explicit DialogRecorder(INT_PTR answer = 1);
    ~DialogRecorder();
    DialogRecorder(const DialogRecorder&) = delete;
    DialogRecorder& operator=(const DialogRecorder&) = delete;

    const std::vector<std::string>& shown() const { return shown_; }
    void clear() { shown_.clear(); }
    void setAnswer(INT_PTR answer) { answer_ = answer; }
    void passThrough(bool real) { real_ = real; }

private:
    static INT_PTR handle(HINSTANCE instance, const char* resource, HWND owner, DLGPROC procedure, LPARAM param);
    std::vector<std::string> shown_;
    INT_PTR answer_;
    bool real_ = false;
    DialogRecorder* previous_;
};

// Records requests to the help engine instead of starting it.
class HelpRecorder {
public:
    HelpRecorder();
    ~HelpRecorder();
    HelpRecorder(const HelpRecorder&) = delete;
    HelpRecorder& operator=(const HelpRecorder&) = delete;

    struct Request {
        std::string file;
        UINT command;
        std::string keyword;  // for HELP_KEY
    };
    const std::vector<Request>& requests() const { return requests_; }

private:
    static BOOL handle(HWND owner, const char* file, UINT command, ULONG_PTR data);
    std::vector<Request> requests_;
};

// Drives real modal dialogs from a thread timer: `step` is called with the
// dialog that is open (the last one shown) until it returns true for one;
// after `limitMs` the dialog is ended and the test fails instead of hanging.
class DialogDriver {
public:
    using Step = std::function<bool(HWND dialog)>;
    explicit DialogDriver(Step step, DWORD limitMs = 5000);
    ~DialogDriver();
    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    bool done() const { return done_; }

private:
    static void CALLBACK tick(HWND, UINT, UINT_PTR, DWORD);
    Step step_;
    DWORD limit_;
    DWORD start_;
    UINT_PTR timer_;
    bool done_ = false;
};

// Presses a dialog button the way a click does.
void PressButton(HWND dialog, int id);
// The text of a dialog control.
std::string ControlText(HWND dialog, int id);

// Lets `succeed` scene allocations through, then refuses `fail` of them
// (fail < 0: all); restores normal allocation when it goes.
class AllocFailure {
public:
    AllocFailure(long succeed, long fail) { InjectAllocFailure(succeed, fail); }
    ~AllocFailure();
    AllocFailure(const AllocFailure&) = delete;
    AllocFailure& operator=(const AllocFailure&) = delete;
};

// Dispatches this thread's messages until the queue is empty. A WM_QUIT is
// taken off the queue and reported.
bool PumpUntilIdle();

// A 32-bit top-down DIB section selected into a memory DC.
class DibSurface {
public:
    DibSurface(int width, int height);
    ~DibSurface();
    DibSurface(const DibSurface&) = delete;
    DibSurface& operator=(const DibSurface&) = delete;

    HDC dc() const { return dc_; }
    COLORREF pixel(int x, int y) const;  // as RGB()

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
    uint32_t* bits_;
    int width_;
    int height_;
};

// The names of the files (not folders) in a folder, sorted.
std::vector<std::string> FilesIn(const std::string& folder);

// A fresh directory that becomes the working directory while it lives.
class ScratchDir {
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::string& path() const { return path_; }
    void write(const std::string& name, const std::string& contents) const;
    // The names of the files in the folder, sorted.
    std::vector<std::string> files() const;

private:
    std::string path_;
    std::string previous_;
};

// Keeps every setting of the settings file and puts it back on destruction.
class SettingsSnapshot {
public:
    SettingsSnapshot();
    ~SettingsSnapshot();
    SettingsSnapshot(const SettingsSnapshot&) = delete;
    SettingsSnapshot& operator=(const SettingsSnapshot&) = delete;

private:
    ColorIndex colors_[13];
    char quickSave_[QUICKSAVE_NAME_SIZE];
    int16_t segments_[3];
    int32_t maxPoints_, maxObjects_;
    int16_t maxAttributes_;
    ToolButton floatButtons_[FLOAT_BUTTON_COUNT];
    ToolButton fixedButtons_[FIXED_BUTTON_COUNT];
};

// Record-table capacities for a fresh database.
struct Limits {
    int32_t points = 80000;
    int32_t objects = 128000;
    int16_t attributes = 100;
};

// The real main window under the headless display, with a fresh database
// built by its WM_CREATE. Every message box goes to `boxes`.
class MainWindowTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Ends the current window and database and starts again with new limits.
    void Restart(const Limits& limits);
    HWND window() const { return window_; }

    MessageBoxRecorder boxes;
    DialogRecorder dialogs;
    HelpRecorder help;

private:
    void start(const Limits& limits);
    void stop();
    HWND window_ = nullptr;
    SettingsSnapshot settings_;
};

}  // namespace qntest

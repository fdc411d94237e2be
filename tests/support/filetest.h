// Helpers of the file-command and scene-format tests: the libraries' message
// boxes routed to the recorder, a stand-in for the common file dialogs, the
// scene-format tests' fixture, byte builders for scene files, and small file
// utilities.
#pragma once

#include <stdint.h>
#include <windows.h>

#include <array>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "platform/seams.h"
#include "shell/plugbind.h"
#include "tests/support/testsupport.h"

namespace qntest {

// A window standing in for the "Status" popup: it keeps every line drawn
// into it (the WM_COMMAND id and the text).
class ProgressRecorder {
public:
    ProgressRecorder();
    ~ProgressRecorder();
    ProgressRecorder(const ProgressRecorder&) = delete;
    ProgressRecorder& operator=(const ProgressRecorder&) = delete;

    HWND window() const { return window_; }
    std::vector<std::pair<WPARAM, std::string>> lines;

private:
    static LRESULT CALLBACK procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
    HWND window_;
};

// Every object of the scene refers to points and an attribute that exist.
void ExpectReferencesValid();

// A new point at x, y, z; its number.
int32_t AddPoint(HWND window, double x, double y, double z);
// A new triangle on points a, b, c with `attribute`; its number.
int32_t AddTriangle(int32_t a, int32_t b, int32_t c, int16_t attribute);

// Every point 0..LastPoint of the scene as x, y, z.
std::vector<std::array<double, 3>> ScenePoints();

// The boxes shown, one "caption: text" line each, for failure messages.
std::string BoxTexts(const MessageBoxRecorder& boxes);
// Exactly these boxes were shown, in this order: each its caption and a part
// of its text.
void ExpectBoxes(const MessageBoxRecorder& boxes, const std::vector<std::pair<const char*, const char*>>& expected);
// No box when `text` is empty; otherwise exactly one "Warning" box (OK, the
// exclamation icon) of that text, owned by `owner` unless it is null.
void ExpectWarningOrNone(const MessageBoxRecorder& boxes, const std::string& text, HWND owner = nullptr);

// The one box a writer shows for the records it could not write, kind by
// kind (points: those that no written object uses), and a reader for
// `count` records it left out for values that are not finite.
std::string UnwritableText(long objects, long points = 0, long attributes = 0, long textures = 0, long settings = 0);
// The same counts as one value, for tables of cases.
struct LeftOutCounts {
    long objects = 0, points = 0, attributes = 0, textures = 0, settings = 0;
    long total() const { return objects + points + attributes + textures + settings; }
};
inline std::string UnwritableText(const LeftOutCounts& c)
{
    return UnwritableText(c.objects, c.points, c.attributes, c.textures, c.settings);
}
std::string NotFiniteText(long count);
// ... for a number that is missing or is no number, and for one longer than
// `longest` characters.
std::string NotNumberText(long count);
std::string TooLongText(long count, long longest);

// Fills every texture slot of the seven tables with distinct values, each
// `step` above the one before.
void FillTextureTables(double step);

// The scene-format libraries, in the order of PluginLibrary.
extern const char* const LibraryNames[21];

// Makes every scene-format library show its message boxes through
// AppMessageBox, where MessageBoxRecorder sees them. Loads the libraries that
// are not loaded yet. Done once for the test program at start.
void RouteLibraryBoxes();

// Answers the common file dialogs while it lives: chooses `path`, or cancels
// (empty path and error 0), or fails with `error`. Records what each dialog
// was asked.
class FileDialogStub {
public:
    FileDialogStub();
    ~FileDialogStub();
    FileDialogStub(const FileDialogStub&) = delete;
    FileDialogStub& operator=(const FileDialogStub&) = delete;

    void choose(const std::string& path) { path_ = path, error_ = 0; }
    void cancel() { path_.clear(), error_ = 0; }
    void fail(DWORD error) { path_.clear(), error_ = error; }

    struct Call {
        bool save;
        HWND owner;
        std::string title;
        std::string filter;    // every text with its NUL, up to the empty one
        std::string proposed;  // the file-name field when the dialog opened
        DWORD flags;
        DWORD filterIndex;
        DWORD maxFile;
        std::string defaultExtension;
        bool fileBufferIsFileNameBuffer;
    };
    const std::vector<Call>& calls() const { return calls_; }

private:
    static BOOL handle(OPENFILENAMEA* dialog, bool save, DWORD* error);
    std::string path_;
    DWORD error_ = 0;
    std::vector<Call> calls_;
    FileDialogHandler previous_;
};

// One scene-format library driven on the real main window: files in a scratch
// folder loaded and saved through the library's bound entry points, the way
// the program calls them. `extension` names the scratch file of loadText and
// loadBytes.
class FormatTest : public MainWindowTest {
protected:
    FormatTest(PluginLibrary library, const char* extension);

    std::string path(const char* name) const { return dir.path() + "\\" + name; }
    // Loads through the library, then checks the whole scene.
    void load(const std::string& file);
    void save(const std::string& file);
    // Writes `contents` to the scratch file and loads it.
    void loadText(const std::string& contents);
    void loadBytes(const std::string& contents) { loadText(contents); }
    // What File New does to the database.
    void fileNew();
    // The library's export at `ordinal`, found the way a program without a
    // bound import finds it: the program binds neither every Load nor every
    // Save.
    void* entry(int ordinal) const;

    const PluginLibrary library;
    ScratchDir dir;

    // How a load reaches the library: its bound entry point, unless a test
    // finds another.
    virtual void loadWithLibrary(const std::string& file);

private:
    void keepAsSeed(const std::string& file) const;
    std::string caseName_;
};

// A triangle of the scene with its attribute, as the format tests compare it.
struct Triangle {
    int32_t a, b, c;
    int16_t attribute;
    bool operator==(const Triangle& o) const
    {
        return a == o.a && b == o.b && c == o.c && attribute == o.attribute;
    }
};
std::ostream& operator<<(std::ostream& out, const Triangle& t);

// Little-endian and big-endian byte builders.
std::string LE16(int16_t value);
std::string BE16(int value);
std::string LE32(uint32_t value);
std::string BE32(uint32_t value);
std::string F64(double value);
// id + little-endian size + body; `size` overrides the body's length.
std::string Chunk(const char* id, const std::string& body);
std::string ChunkSized(const char* id, uint32_t size, const std::string& body);
// "FORM" + big-endian length + "QN3D" + chunks.
std::string Form(const std::string& chunks);

std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);

}  // namespace qntest

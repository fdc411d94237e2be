/*
 * Test helpers for the file-format libraries. ProgressRecorder is a hidden window that records
 * each WM_COMMAND it gets as a progress line. At start-up a gtest global environment points each
 * library's MessageBoxA import at AppMessageBox. FileDialogStub stands in for the file dialog
 * while it lives: it records each call and answers with a set path or error. FormatTest runs a
 * library's init before each load or save, keeps loaded files as fuzz seeds, and sits beside
 * builders for expected warning texts and binary records.
 */
#include "tests/support/filetest.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <gtest/gtest.h>

#include "platform/seams.h"
#include "scene/util.h"
#include "tests/support/integrity.h"
#include "view/mousetool.h"
#include "view/toolstate.h"

namespace qntest {

// The window class is registered once per process; if registration fails the flag stays false and
// the next recorder tries again.
ProgressRecorder::ProgressRecorder()
{
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = procedure;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "QnProgressRecorder";
        registered = RegisterClassA(&wc) != 0;
    }
    window_ = CreateWindowA("QnProgressRecorder", "", 0, 0, 0, 10, 10, nullptr, nullptr, GetModuleHandleA(nullptr),
                            nullptr);
    // Messages sent during CreateWindowA arrive before this pointer is stored, so procedure sees
    // null user data and passes them to DefWindowProcA.
    SetWindowLongPtrA(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

ProgressRecorder::~ProgressRecorder()
{
    if (IsWindow(window_))
        DestroyWindow(window_);
}

// Each WM_COMMAND becomes one entry of wParam and the text at lParam; a null lParam gives an empty
// text.
LRESULT CALLBACK ProgressRecorder::procedure(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    auto* self = reinterpret_cast<ProgressRecorder*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
    if (self && msg == WM_COMMAND) {
        self->lines.emplace_back(wParam, lParam ? reinterpret_cast<const char*>(lParam) : "");
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// Checks every object from 0 to LastObject: its three point references must lie in 0..LastPoint,
// and for kinds OBJ_SPHERE through OBJ_PARALLELOGRAM its attribute must lie in 0..LastAttribute.
void ExpectReferencesValid()
{
    for (int32_t i = 0; i <= LastObject; ++i) {
        // If the references cannot be loaded, ObjectPointRefs would not belong to this object, so
        // the check stops here.
        ASSERT_TRUE(LoadObjectPointRefs(i)) << i;
        for (int k = 0; k < 3; ++k)
            EXPECT_TRUE(*ObjectPointRefs[k] >= 0 && *ObjectPointRefs[k] <= LastPoint) << i;
        const int16_t kind = ObjectTable[i]->header.kind;
        if (kind >= OBJ_SPHERE && kind <= OBJ_PARALLELOGRAM) {
            const int16_t a = ObjectTable[i]->polygon.attribute;
            EXPECT_TRUE(a >= 0 && a <= LastAttribute) << i;
        }
    }
}

// Fills every double of the seven texture tables with rising values that continue from one table
// to the next. With step 0.5, MarbleTable starts 0.5, 1.0, …, and WoodTable picks up where it
// ended.
void FillTextureTables(double step)
{
    double value = 0.0;
    auto fill = [&value, step](void* table, size_t bytes) {
        double* entries = static_cast<double*>(table);
        for (size_t i = 0; i < bytes / sizeof(double); ++i)
            entries[i] = (value += step);
    };
    fill(MarbleTable, sizeof(MarbleRec) * TEXTURE_SLOTS);
    fill(WoodTable, sizeof(WoodRec) * TEXTURE_SLOTS);
    fill(CheckeredTable, sizeof(CheckeredRec) * TEXTURE_SLOTS);
    fill(SmoothBlendTable, sizeof(SmoothBlendRec) * TEXTURE_SLOTS);
    fill(SnowTable, sizeof(SnowRec) * TEXTURE_SLOTS);
    fill(PebbleTable, sizeof(PebbleRec) * TEXTURE_SLOTS);
    fill(FractalTable, sizeof(FractalRec) * TEXTURE_SLOTS);
}


// Indexed by PluginLibrary value, so the order must follow that enum. The names go to
// GetModuleHandleA and LoadLibraryA.
const char* const LibraryNames[21] = {
    "QNQN3D",   "QNSCRIPT", "QNNFF",    "QN3DWS",   "QNTART",   "QNPOVCAD", "QNRAW",
    "QNDXF",    "QN3DS",    "QNLTWAVE", "QNIMAGIN", "QNSC3D",   "QNENVI",   "QNWAVEFR",
    "QNVS3D",   "QNNAPCAD", "QNSCLPTU", "QNPOV10",  "QNVIVID2", "QNSTRATI", "QNDBW20",
};

namespace {

// Has MessageBoxA's signature and calling convention, so it can sit in that import slot.
int WINAPI routedBox(HWND owner, LPCSTR text, LPCSTR caption, UINT style)
{
    return AppMessageBox(owner, text, caption, style);
}

// Points the module's import of user32!MessageBoxA at routedBox.
void patchMessageBox(HMODULE module)
{
    // Walks the PE headers from the DOS header to the import directory; a module with no imports
    // is left alone.
    auto* base = reinterpret_cast<uint8_t*>(module);
    auto* dos = reinterpret_cast<IMAGE_DOS_HEADER*>(base);
    auto* nt = reinterpret_cast<IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& dir = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (!dir.VirtualAddress)
        return;
    // The descriptor array ends with an entry whose Name is zero.
    for (auto* desc = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + dir.VirtualAddress); desc->Name; ++desc) {
        if (_stricmp(reinterpret_cast<const char*>(base + desc->Name), "user32.dll") != 0)
            continue;
        // OriginalFirstThunk lists the import names and FirstThunk the bound addresses, in the
        // same order, so both are stepped together.
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->OriginalFirstThunk);
        auto* slots = reinterpret_cast<IMAGE_THUNK_DATA*>(base + desc->FirstThunk);
        for (; names->u1.AddressOfData; ++names, ++slots) {
            // Imports by ordinal carry no name to match, so they are skipped.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            auto* byName = reinterpret_cast<IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (strcmp(reinterpret_cast<const char*>(byName->Name), "MessageBoxA") != 0)
                continue;
            DWORD old;
            // The import slot may be read-only: it is made writable for the write, then the old
            // protection is put back.
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, PAGE_READWRITE, &old);
            slots->u1.Function = reinterpret_cast<ULONG_PTR>(routedBox);
            VirtualProtect(&slots->u1.Function, sizeof slots->u1.Function, old, &old);
        }
    }
}

class RoutingEnvironment : public ::testing::Environment {
public:
    void SetUp() override { RouteLibraryBoxes(); }
};
// Registered during static initialisation, so SetUp routes the boxes before any test runs.
const ::testing::Environment* const routing = ::testing::AddGlobalTestEnvironment(new RoutingEnvironment);

// The stub that handle answers through: set by the constructor, cleared by the destructor.
FileDialogStub* activeStub = nullptr;

}  // namespace

// A library not yet loaded is loaded here and never freed, so the patched import stays in place; a
// library that fails to load is skipped.
void RouteLibraryBoxes()
{
    for (const char* name : LibraryNames) {
        HMODULE module = GetModuleHandleA(name);
        if (!module)
            module = LoadLibraryA(name);
        if (module)
            patchMessageBox(module);
    }
}

FileDialogStub::FileDialogStub()
{
    // The handler in place before is kept so the destructor can put it back.
    previous_ = SetFileDialogHandler(handle);
    activeStub = this;
}

FileDialogStub::~FileDialogStub()
{
    activeStub = nullptr;
    SetFileDialogHandler(previous_);
}

// Expects a live stub. Copies each inner string of the double-NUL-terminated filter together with
// its NUL: "Scenes\0*.qnd\0\0" gives 13 characters.
BOOL FileDialogStub::handle(OPENFILENAMEA* dialog, bool save, DWORD* error)
{
    FileDialogStub& stub = *activeStub;
    Call call;
    call.save = save;
    call.owner = dialog->hwndOwner;
    call.title = dialog->lpstrTitle ? dialog->lpstrTitle : "";
    for (const char* p = dialog->lpstrFilter; p && *p; p += strlen(p) + 1)
        call.filter.append(p, strlen(p) + 1);
    call.proposed = dialog->lpstrFile ? dialog->lpstrFile : "";
    call.flags = dialog->Flags;
    call.filterIndex = dialog->nFilterIndex;
    call.maxFile = dialog->nMaxFile;
    call.defaultExtension = dialog->lpstrDefExt ? dialog->lpstrDefExt : "";
    call.fileBufferIsFileNameBuffer = dialog->lpstrFile == FileNameBuffer;
    stub.calls_.push_back(call);
    // With no path set, the call fails with the preset error.
    if (stub.path_.empty()) {
        *error = stub.error_;
        if (stub.error_ && dialog->lpstrFile && dialog->nMaxFile >= 2) {
            // What a dialog does when the buffer is too small: it writes the
            // size it needs into the buffer.
            dialog->lpstrFile[0] = char(0x40);
            dialog->lpstrFile[1] = char(0x01);
        }
        return FALSE;
    }
    // The path is cut to fit nMaxFile.
    snprintf(dialog->lpstrFile, dialog->nMaxFile, "%s", stub.path_.c_str());
    return TRUE;
}

FormatTest::FormatTest(PluginLibrary library, const char* extension)
    : library(library), caseName_(std::string("case.") + extension)
{
}

// The file is kept as a seed before loading, so it is saved even when the load fails its checks.
void FormatTest::load(const std::string& file)
{
    keepAsSeed(file);
    loadWithLibrary(file);
    EXPECT_EQ(SceneIntegrityFault(), "") << "after loading " << file;
}

void FormatTest::loadWithLibrary(const std::string& file)
{
    // Init runs with HostBlock before every load.
    PluginTable[library].init(HostBlock);
    PluginTable[library].load(window(), file.c_str());
}

// Does nothing when QN_SEED_DIR is unset or empty, or when the file is empty or unreadable.
void FormatTest::keepAsSeed(const std::string& file) const
{
    // scripts/fuzz.sh --harvest collects every file the tests load as seed
    // inputs of the fuzz targets, one folder per library.
    const char* folder = getenv("QN_SEED_DIR");
    if (!folder || !*folder)
        return;
    const std::string contents = ReadWholeFile(file);
    if (contents.empty())
        return;
    // Naming each seed by the hash of its contents means equal files land on the same name and
    // overwrite each other instead of piling up.
    uint64_t hash = 1469598103934665603ull;  // FNV-1a names equal files alike
    for (unsigned char c : contents)
        hash = (hash ^ c) * 1099511628211ull;
    const std::string libraryFolder = std::string(folder) + "\\" + LibraryNames[library];
    // The results are ignored: a folder that already exists is fine.
    CreateDirectoryA(folder, nullptr);
    CreateDirectoryA(libraryFolder.c_str(), nullptr);
    // A backslash, 16 hex digits and the NUL take 18 of the 32 characters.
    char name[32];
    snprintf(name, sizeof name, "\\%016llx", static_cast<unsigned long long>(hash));
    if (FILE* seed = fopen((libraryFolder + name).c_str(), "wb")) {
        fwrite(contents.data(), 1, contents.size(), seed);
        fclose(seed);
    }
}

void FormatTest::save(const std::string& file)
{
    PluginTable[library].init(HostBlock);
    PluginTable[library].save(window(), file.c_str());
}

// Writes the text to the case file in the test folder, then loads it like any other file.
void FormatTest::loadText(const std::string& contents)
{
    dir.write(caseName_, contents);
    load(path(caseName_.c_str()));
}

// Looks the export up by ordinal: an integer cast to LPCSTR is the ordinal form GetProcAddress
// accepts. Null when the library or the ordinal is missing.
void* FormatTest::entry(int ordinal) const
{
    HMODULE module = GetModuleHandleA(LibraryNames[library]);
    if (!module)
        module = LoadLibraryA(LibraryNames[library]);
    return module ? reinterpret_cast<void*>(
                        GetProcAddress(module, reinterpret_cast<LPCSTR>(static_cast<ULONG_PTR>(ordinal))))
                  : nullptr;
}

void FormatTest::fileNew()
{
    // The database is cleared before it is set up again, then the view is reset for the window.
    ClearDatabase();
    InitDatabase(window());
    ResetViewState(window());
}

int32_t AddPoint(HWND window, double x, double y, double z)
{
    const int32_t i = NewPoint(window);
    PointTable[i]->x = x, PointTable[i]->y = y, PointTable[i]->z = z;
    return i;
}

int32_t AddTriangle(int32_t a, int32_t b, int32_t c, int16_t attribute)
{
    const int32_t i = NewObject(OBJ_POLYGON);
    PolygonRec& t = ObjectTable[i]->polygon;
    t.pointA = a, t.pointB = b, t.pointC = c, t.attribute = attribute;
    return i;
}

std::vector<std::array<double, 3>> ScenePoints()
{
    std::vector<std::array<double, 3>> list;
    for (int32_t i = 0; i <= LastPoint; ++i)
        list.push_back({PointTable[i]->x, PointTable[i]->y, PointTable[i]->z});
    return list;
}

// One "caption: text" line per box, for failure messages.
std::string BoxTexts(const MessageBoxRecorder& boxes)
{
    std::string all;
    for (const RecordedBox& box : boxes.boxes())
        all += box.caption + ": " + box.text + "\n";
    return all;
}

// Kinds with a count of zero or less are left out. For objects 2 and points 1 the result is "2
// objects and 1 point that no written object uses were left out of the file: this format cannot
// carry them."; the verb is singular only when the counts total 1.
std::string UnwritableText(long objects, long points, long attributes, long textures, long settings)
{
    const std::pair<long, std::string> kinds[] = {{objects, "object"},
                                                  {points, "point"},
                                                  {attributes, "attribute"},
                                                  {textures, "texture"},
                                                  {settings, "global setting"}};
    std::vector<std::string> parts;
    long total = 0;
    for (const auto& [count, word] : kinds) {
        if (count <= 0)
            continue;
        total += count;
        std::string part = std::to_string(count) + " " + word + (count == 1 ? "" : "s");
        if (word == "point")
            part += " that no written object uses";
        parts.push_back(part);
    }
    std::string text;
    for (size_t i = 0; i < parts.size(); ++i)
        text += (i == 0 ? "" : i + 1 == parts.size() ? " and " : ", ") + parts[i];
    if (total == 1)
        return text + " was left out of the file: this format cannot carry it.";
    return text + " were left out of the file: this format cannot carry them.";
}

// The wording is singular only when count is 1.
std::string NotFiniteText(long count)
{
    if (count == 1)
        return "1 record of the file was left out: it holds values that are not finite numbers.";
    return std::to_string(count) + " records of the file were left out: they hold values that are not finite numbers.";
}

std::string NotNumberText(long count)
{
    if (count == 1)
        return "1 record of the file was left out: a number is missing from it or is not a number.";
    return std::to_string(count) +
           " records of the file were left out: a number is missing from each or is not a number.";
}

std::string TooLongText(long count, long longest)
{
    const std::string length = std::to_string(longest);
    if (count == 1)
        return "1 record of the file was left out: it holds a number longer than " + length + " characters.";
    return std::to_string(count) + " records of the file were left out: they hold numbers longer than " + length +
           " characters.";
}

// The number of boxes and each caption must match exactly; the expected text only has to appear
// somewhere in the box's text.
void ExpectBoxes(const MessageBoxRecorder& boxes, const std::vector<std::pair<const char*, const char*>>& expected)
{
    ASSERT_EQ(boxes.boxes().size(), expected.size()) << BoxTexts(boxes);
    for (size_t b = 0; b < expected.size(); ++b) {
        EXPECT_EQ(boxes.boxes()[b].caption, expected[b].first);
        EXPECT_NE(boxes.boxes()[b].text.find(expected[b].second), std::string::npos) << boxes.boxes()[b].text;
    }
}

// An empty text means no box at all. Otherwise exactly one "Warning" box with MB_OK and
// MB_ICONEXCLAMATION is expected; the owner is checked only when one is given.
void ExpectWarningOrNone(const MessageBoxRecorder& boxes, const std::string& text, HWND owner)
{
    if (text.empty()) {
        EXPECT_TRUE(boxes.boxes().empty()) << BoxTexts(boxes);
        return;
    }
    ASSERT_EQ(boxes.boxes().size(), 1u) << BoxTexts(boxes);
    const RecordedBox& box = boxes.boxes()[0];
    EXPECT_EQ(box.text, text);
    EXPECT_EQ(box.caption, "Warning");
    if (owner) {
        EXPECT_EQ(box.owner, owner);
    }
    EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONEXCLAMATION));
}

// Low byte first, two's complement: -2 gives the bytes FE FF.
std::string LE16(int16_t value)
{
    const uint16_t v = uint16_t(value);
    return std::string{char(v & 0xFF), char(v >> 8)};
}

// Low byte first: 0x01020304 gives 04 03 02 01.
std::string LE32(uint32_t value)
{
    std::string s;
    for (int i = 0; i < 4; ++i)
        s += char((value >> (8 * i)) & 0xFF);
    return s;
}

std::ostream& operator<<(std::ostream& out, const Triangle& t)
{
    return out << "(" << t.a << " " << t.b << " " << t.c << " @" << t.attribute << ")";
}

// High byte first: 0x1234 gives 12 34.
std::string BE16(int value)
{
    const uint16_t v = uint16_t(value);
    return std::string{char(v >> 8), char(v & 0xFF)};
}

std::string BE32(uint32_t value)
{
    std::string s;
    for (int i = 3; i >= 0; --i)
        s += char((value >> (8 * i)) & 0xFF);
    return s;
}

// Copies the double's bytes as they lie in memory, so the byte order is the host's.
std::string F64(double value)
{
    std::string s(8, '\0');
    memcpy(&s[0], &value, 8);
    return s;
}

std::string Chunk(const char* id, const std::string& body) { return ChunkSized(id, uint32_t(body.size()), body); }

// A four-character id, then a little-endian size, then the body. The size need not match the body,
// so records with wrong sizes can be built; id must hold at least four characters.
std::string ChunkSized(const char* id, uint32_t size, const std::string& body)
{
    return std::string(id, 4) + LE32(size) + body;
}

// The big-endian length counts "QN3D" plus the chunks: 12 bytes of chunks give 16.
std::string Form(const std::string& chunks) { return "FORM" + BE32(uint32_t(chunks.size() + 4)) + "QN3D" + chunks; }

// An unopenable file reads as an empty string, the same as an empty file.
std::string ReadWholeFile(const std::string& path)
{
    std::string contents;
    FILE* file = fopen(path.c_str(), "rb");
    if (!file)
        return contents;
    char buffer[4096];
    size_t got;
    while ((got = fread(buffer, 1, sizeof buffer, file)) > 0)
        contents.append(buffer, got);
    fclose(file);
    return contents;
}

// Directories count as existing too.
bool FileExists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

}  // namespace qntest

// Saves that keep what the user had: every path that writes a file (Copy To,
// the quick save through the native library, a library that builds its file
// in memory) replaces the old file only through a new one beside it, keeps
// the old file's permissions and the link that led to it, clears what its
// own interrupted saves left, and says why it failed where the system says.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "plugins/support/safefile.h"
#include "scene/util.h"
#include "shell/filemenu.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"
#include "view/bmpwrite.h"

using qntest::MainWindowTest;
using qntest::ScratchDir;

namespace {

// Wine's own calls, found at run time; missing on Windows.
using UnixNameProc = char*(CDECL*)(LPCWSTR);
using DosNameProc = WCHAR*(CDECL*)(LPCSTR);
template <typename Proc>
Proc wineCall(const char* name)
{
    return reinterpret_cast<Proc>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), name)));
}

bool underWine() { return wineCall<UnixNameProc>("wine_get_unix_file_name") != nullptr; }

std::wstring widen(const std::string& text, UINT codePage)
{
    std::wstring wide(text.size() + 1, L'\0');
    const int length = MultiByteToWideChar(codePage, 0, text.c_str(), -1, &wide[0], int(wide.size()));
    wide.resize(length > 0 ? size_t(length - 1) : 0);
    return wide;
}

// The Unix name of a Windows path, quoted for the shell.
std::string unixPath(const std::string& path)
{
    char* name = wineCall<UnixNameProc>("wine_get_unix_file_name")(widen(path, CP_ACP).c_str());
    std::string quoted = "'";
    for (const char* at = name; at && *at; ++at)
        quoted += *at == '\'' ? std::string("'\\''") : std::string(1, *at);
    HeapFree(GetProcessHeap(), 0, name);
    return quoted + "'";
}

// Runs `script` in the Unix shell beside Wine and answers what it printed.
// Wine starts a Unix program without a handle to wait on, so the script ends
// by making a file that is awaited.
std::string unixShell(const std::string& script)
{
    ScratchDir scratch;
    const std::string output = scratch.path() + "\\output";
    const std::string done = scratch.path() + "\\done";
    const std::string whole = "(" + script + ") >" + unixPath(output) + " 2>&1; echo >" + unixPath(done);
    WCHAR* shell = wineCall<DosNameProc>("wine_get_dos_file_name")("/bin/sh");
    // Quoted as the command line's parser expects: backslashes are doubled
    // only before a quote.
    std::wstring line = L"sh -c \"";
    size_t slashes = 0;
    for (wchar_t c : widen(whole, CP_ACP)) {
        if (c == L'"')
            line.append(slashes + 1, L'\\');
        slashes = c == L'\\' ? slashes + 1 : 0;
        line += c;
    }
    line.append(slashes, L'\\');
    line += L'"';
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    PROCESS_INFORMATION process = {};
    const bool started =
        CreateProcessW(shell, &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr, nullptr, &start, &process);
    HeapFree(GetProcessHeap(), 0, shell);
    EXPECT_TRUE(started);
    if (process.hThread)
        CloseHandle(process.hThread);
    if (process.hProcess)
        CloseHandle(process.hProcess);
    for (DWORD begun = GetTickCount(); started && !qntest::FileExists(done) && GetTickCount() - begun < 10000;)
        Sleep(2);
    EXPECT_TRUE(qntest::FileExists(done)) << script;
    std::string text = qntest::ReadWholeFile(output);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    DeleteFileA(output.c_str());
    DeleteFileA(done.c_str());
    return text;
}

std::string modeOf(const std::string& path) { return unixShell("stat -c %a " + unixPath(path)); }

// One path that writes a file, as the program takes it.
struct Writer {
    const char* name;
    std::function<void(HWND window, const std::string& path)> save;
    // The box of a file that could not be made, and of one that could not
    // take the old file's place, before the cause.
    std::function<std::string(const std::string& path, const std::string& cause)> cantCreate, cantReplace;
};

const Writer kWriters[] = {
    {"Copy To", [](HWND window, const std::string& path) { SaveWindowBmp(window, path.c_str()); },
     [](const std::string&, const std::string& cause) { return "Can't open file\n" + cause; },
     [](const std::string&, const std::string& cause) { return "Can't write file\n" + cause; }},
    {"quick save", [](HWND window, const std::string& path) { SaveNativeScene(window, path.c_str()); },
     [](const std::string& path, const std::string& cause) { return "Can't create file: " + path + "\n" + cause; },
     [](const std::string& path, const std::string& cause) {
         return "Error writing file: " + path + "\n" + cause + "\nThe file was not changed.";
     }},
    {"Sculptura", [](HWND window, const std::string& path) {
         PluginTable[LIB_QNSCLPTU].init(HostBlock);
         PluginTable[LIB_QNSCLPTU].save(window, path.c_str());
     },
     [](const std::string& path, const std::string& cause) { return "Can't create file: " + path + "\n" + cause; },
     [](const std::string& path, const std::string& cause) {
         return "Error writing file: " + path + "\n" + cause + "\nThe file was not changed.";
     }},
};

class SafeSave : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // One triangle, which every format carries.
        const int32_t first = LastPoint + 1;
        for (int i = 0; i < 3; ++i) {
            PointRec* point = PointTable[NewPoint(window())];
            point->x = i == 1 ? 1.0 : 0.0;
            point->y = i == 2 ? 1.0 : 0.0;
        }
        PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        face.kind = OBJ_POLYGON, face.pointA = first, face.pointB = first + 1, face.pointC = first + 2;
    }
    std::string path(const std::string& name) const { return dir.path() + "\\" + name; }
    void expectNoBoxes()
    {
        for (const qntest::RecordedBox& box : boxes.boxes())
            ADD_FAILURE() << box.caption << ": " << box.text;
        boxes.clear();
    }
    // Leaves what a save stopped half-way leaves: its temporary file.
    std::string interruptedSave(const std::string& target)
    {
        SafeFile safe;
        EXPECT_TRUE(OpenSafeFile(&safe, target.c_str()));
        if (safe.file) {
            fputs("half a file", safe.file);
            fclose(safe.file);
        }
        return safe.temp;
    }

    ScratchDir dir;
};

// The saved file has the old file's mode, whatever mode a new file would
// get.
TEST_F(SafeSave, EveryWriterKeepsTheOldFilesPermissions)
{
    if (!underWine())
        GTEST_SKIP() << "Unix modes are Wine's";
    for (const Writer& writer : kWriters) {
        for (const char* mode : {"600", "640", "755", "604"}) {
            SCOPED_TRACE(std::string(writer.name) + " over mode " + mode);
            dir.write("old.file", "old contents");
            ASSERT_EQ(unixShell(std::string("chmod ") + mode + " " + unixPath(path("old.file")) + " && echo ok"), "ok");
            writer.save(window(), path("old.file"));
            expectNoBoxes();
            EXPECT_NE(qntest::ReadWholeFile(path("old.file")), "old contents");
            EXPECT_EQ(modeOf(path("old.file")), mode);
            EXPECT_EQ(dir.files(), std::vector<std::string>{"old.file"});
        }
    }
}

// A save through a symbolic link writes the file the link leads to, in that
// file's folder, and the link stays a link.
TEST_F(SafeSave, EveryWriterWritesTheFileALinkLeadsTo)
{
    if (!underWine())
        GTEST_SKIP() << "the links are made by Wine's Unix side";
    ScratchDir elsewhere;
    const std::string real = elsewhere.path() + "\\real.file";
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        elsewhere.write("real.file", "old contents");
        // Wine's DeleteFile would remove the file that a link leads to.
        ASSERT_EQ(unixShell("rm -f " + unixPath(path("link.file")) + " && chmod 600 " + unixPath(real) + " && ln -s " +
                            unixPath(real) + " " + unixPath(path("link.file")) + " && echo ok"),
                  "ok");
        writer.save(window(), path("link.file"));
        expectNoBoxes();
        EXPECT_EQ(unixShell("test -L " + unixPath(path("link.file")) + " && readlink " + unixPath(path("link.file"))),
                  unixPath(real).substr(1, unixPath(real).size() - 2));
        const std::string written = qntest::ReadWholeFile(real);
        EXPECT_FALSE(written.empty());
        EXPECT_NE(written, "old contents");
        EXPECT_EQ(modeOf(real), "600");
        EXPECT_EQ(dir.files(), std::vector<std::string>{"link.file"});
        EXPECT_EQ(elsewhere.files(), std::vector<std::string>{"real.file"});
    }
    unixShell("rm -f " + unixPath(path("link.file")));
}

// The saved file keeps the old file's owner and group as well, whoever they
// are: here the superuser saves over files of other users and groups.
TEST_F(SafeSave, EveryWriterKeepsTheOldFilesOwnerAndGroup)
{
    if (!underWine() || unixShell("id -u") != "0")
        GTEST_SKIP() << "only the superuser may give a file to another user";
    for (const Writer& writer : kWriters) {
        for (const char* owner : {"4242:4343", "0:4343", "4242:0"}) {
            SCOPED_TRACE(std::string(writer.name) + " over a file of " + owner);
            dir.write("old.file", "old contents");
            ASSERT_EQ(unixShell(std::string("chown ") + owner + " " + unixPath(path("old.file")) + " && chmod 2750 " +
                                unixPath(path("old.file")) + " && echo ok"),
                      "ok");
            writer.save(window(), path("old.file"));
            expectNoBoxes();
            EXPECT_NE(qntest::ReadWholeFile(path("old.file")), "old contents");
            EXPECT_EQ(unixShell("stat -c %u:%g:%a " + unixPath(path("old.file"))), std::string(owner) + ":2750");
            EXPECT_EQ(dir.files(), std::vector<std::string>{"old.file"});
        }
    }
}

// A save through a link that leads to no file makes the file it points to,
// as a save through a live link writes it, and the link stays a link; where
// that file cannot be made, the box says why, nothing is made and the link
// stays.
TEST_F(SafeSave, EveryWriterMakesTheFileALinkThatLeadsNowherePointsTo)
{
    if (!underWine())
        GTEST_SKIP() << "the links are made by Wine's Unix side";
    ScratchDir elsewhere;
    const std::string link = path("link.file");
    std::string nowhere = unixPath(elsewhere.path());
    nowhere.insert(nowhere.size() - 1, "/missing/real.file");
    const struct {
        const char* name;
        std::string pointsTo;  // a Unix path, or a name beside the link
        std::string made;      // the file the save makes, or "" when it says why
        const char* cause;
    } cases[] = {
        {"a file in another folder", unixPath(elsewhere.path() + "\\real.file"), elsewhere.path() + "\\real.file",
         nullptr},
        {"a name beside the link", "'made.file'", path("made.file"), nullptr},
        {"a file in a folder that is not there", nowhere, "", "The folder does not exist."},
        {"round in a loop", "'loop.file'", "", "The name is a link, and where it leads could not be found."},
    };
    for (const Writer& writer : kWriters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + " through a link to " + c.name);
            // Wine's DeleteFile would remove the file that a link leads to.
            ASSERT_EQ(unixShell("cd " + unixPath(dir.path()) + " && rm -f link.file loop.file && ln -s " + c.pointsTo +
                                " link.file && ln -s link.file loop.file && echo ok"),
                      "ok");
            writer.save(window(), link);
            EXPECT_EQ(unixShell("readlink " + unixPath(link)), c.pointsTo.substr(1, c.pointsTo.size() - 2));
            // Listed by the Unix side: Wine lists no link that leads nowhere.
            const std::string here = unixShell("ls -A " + unixPath(dir.path()) + " | tr '\\n' ' '");
            const std::string there = unixShell("ls -A " + unixPath(elsewhere.path()) + " | tr '\\n' ' '");
            if (c.cause) {
                ASSERT_EQ(boxes.boxes().size(), 1u);
                EXPECT_EQ(boxes.boxes()[0].text, writer.cantCreate(link, c.cause));
                boxes.clear();
                EXPECT_EQ(here, "link.file loop.file ");
                EXPECT_EQ(there, "");
            } else {
                expectNoBoxes();
                EXPECT_FALSE(qntest::ReadWholeFile(c.made).empty());
                const bool beside = c.made.compare(0, dir.path().size() + 1, dir.path() + "\\") == 0;
                EXPECT_EQ(here, beside ? "link.file loop.file made.file " : "link.file loop.file ");
                EXPECT_EQ(there, beside ? "" : "real.file ");
                DeleteFileA(c.made.c_str());
            }
        }
    }
    unixShell("rm -f " + unixPath(link) + " " + unixPath(path("loop.file")));
}

// A temporary file is named after its target and lies beside it; the next
// save of that target that succeeds removes what interrupted saves of the
// same target left, and nothing else: not the files of other targets, even
// one whose long name starts the same way, nor files that only look alike.
TEST_F(SafeSave, ASaveClearsWhatInterruptedSavesOfItsTargetLeft)
{
    // Names that fit a path but leave no room for the temporary file's mark.
    const std::string longName(MAX_PATH - 1 - (dir.path().size() + 1) - 8, 'n');
    const struct {
        std::string target;
        std::string neighbour;  // another target whose temporary file stays
    } cases[] = {
        {"scene.qnd", "scene.qnd.bak"},
        {"$$$.qnd", "$$.qnd"},
        {"a[1].bmp", "a1.bmp"},
        {longName + ".qnd", longName + ".qne"},
        {longName + "a.qnd", longName + "b.qnd"},
    };
    for (const Writer& writer : kWriters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + " to " + c.target.substr(0, 20) + "... of length " +
                         std::to_string(c.target.size()));
            const std::string left = interruptedSave(path(c.target));
            const std::string alsoLeft = interruptedSave(path(c.target));
            const std::string other = interruptedSave(path(c.neighbour));
            if (c.target.size() < 200) {
                // Recognisably this target's: its name, then the mark.
                EXPECT_EQ(left.compare(0, path(c.target).size() + 4, path(c.target) + ".~qn"), 0) << left;
                EXPECT_EQ(left.substr(left.size() - 4), ".tmp");
            }
            // Files that only look alike (no room for them beside a long name).
            std::vector<std::string> lookalikes;
            if (c.target.size() < 200)
                lookalikes = {c.target + ".~qn0123ABCD.tmp", c.target + ".~qn0123abc.tmp",
                              c.target + ".~qn0123abcd.tmp.bak", c.target + ".~qn0123abcd.tm",
                              "x" + c.target + ".~qn0123abcd.tmp"};
            for (const std::string& name : lookalikes)
                dir.write(name, "the user's own file");
            writer.save(window(), path(c.target));
            expectNoBoxes();
            EXPECT_FALSE(qntest::FileExists(left)) << left;
            EXPECT_FALSE(qntest::FileExists(alsoLeft)) << alsoLeft;
            EXPECT_TRUE(qntest::FileExists(other)) << other;
            for (const std::string& name : lookalikes)
                EXPECT_EQ(qntest::ReadWholeFile(path(name)), "the user's own file") << name;
            std::vector<std::string> expected = lookalikes;
            expected.push_back(c.target);
            expected.push_back(other.substr(dir.path().size() + 1));
            std::sort(expected.begin(), expected.end());
            EXPECT_EQ(dir.files(), expected);
            for (const std::string& name : dir.files())
                DeleteFileA(path(name).c_str());
        }
    }
}

// A replace stopped between its two steps leaves the old file under its
// backup name, the only whole copy of the old contents: no later save may
// take it for a leftover of its own, in either form of the temporary names.
TEST_F(SafeSave, NoSaveRemovesTheOldFileAStoppedReplaceLeft)
{
    const std::string deep = dir.path() + "\\" + std::string(MAX_PATH - 13 - dir.path().size() - 1, 'd');
    ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep.size();
    const struct {
        const char* form;
        std::string target;
    } cases[] = {
        {"named after the target", path("scene.qnd")},
        {"short", deep + "\\" + std::string(259 - deep.size() - 1 - 4, 's') + ".qnd"},
    };
    for (const Writer& writer : kWriters) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(writer.name) + ", " + c.form + " temporary names");
            const std::string left = interruptedSave(c.target);
            ASSERT_FALSE(left.empty());
            std::vector<char> backup(left.begin(), left.end());
            backup.push_back('\0');
            BackupNameOf(backup.data());
            const std::string old(backup.data());
            ASSERT_NE(old, left);
            FILE* file = fopen(old.c_str(), "wb");
            ASSERT_NE(file, nullptr) << old;
            fputs("the old contents", file);
            fclose(file);
            writer.save(window(), c.target);
            expectNoBoxes();
            EXPECT_FALSE(qntest::FileExists(left)) << left;
            EXPECT_EQ(qntest::ReadWholeFile(old), "the old contents") << old;
            DeleteFileA(old.c_str());
            DeleteFileA(c.target.c_str());
        }
    }
    EXPECT_TRUE(RemoveDirectoryA(deep.c_str()));
}

// A target in a folder so deep that a temporary name carrying the target's
// name leaves the path limit is saved through a shorter temporary name beside
// it, which the next save clears like any other; files that only look alike
// and another target's leftover stay.
TEST_F(SafeSave, ATargetInADeepFolderIsSavedThroughAShorterTemporaryName)
{
    const struct {
        size_t folder;  // the folder's path length
        std::vector<size_t> targets;
    } cases[] = {
        {239, {247, 250, 253, 257, 259}},
        {MAX_PATH - 13, {253, 259}},  // the deepest folder that can be made
    };
    for (const auto& c : cases) {
        const std::string deep = dir.path() + "\\" + std::string(c.folder - dir.path().size() - 1, 'd');
        ASSERT_TRUE(CreateDirectoryA(deep.c_str(), nullptr)) << deep.size();
        const auto inDeep = [&deep]() { return qntest::FilesIn(deep); };
        for (const Writer& writer : kWriters) {
            for (size_t length : c.targets) {
                SCOPED_TRACE(std::string(writer.name) + " to a path of " + std::to_string(length) + " in a folder of " +
                             std::to_string(c.folder));
                const std::string name = std::string(length - deep.size() - 1 - 4, 's') + ".qnd";
                const std::string target = deep + "\\" + name;
                const std::string left = interruptedSave(target);
                ASSERT_FALSE(left.empty());
                EXPECT_LT(left.size(), size_t(MAX_PATH));
                EXPECT_EQ(left.compare(0, deep.size() + 1, deep + "\\"), 0) << left;
                const std::string other = interruptedSave(deep + "\\" + "t" + name.substr(1));
                const std::string leftName = left.substr(deep.size() + 1);
                const std::string stem = leftName.substr(0, leftName.size() - 4);
                // Upper-case digits (other than the left file's: Wine's names
                // ignore case), one digit too few, one too many.
                std::vector<std::string> lookalikes = {
                    stem + (_stricmp(leftName.c_str(), (stem + "abcd").c_str()) == 0 ? "BCDE" : "ABCD"),
                    leftName.substr(0, leftName.size() - 1), leftName + "0"};
                for (const std::string& lookalike : lookalikes) {
                    FILE* file = fopen((deep + "\\" + lookalike).c_str(), "wb");
                    ASSERT_NE(file, nullptr) << lookalike;
                    fputs("the user's own file", file);
                    fclose(file);
                }
                writer.save(window(), target);
                expectNoBoxes();
                EXPECT_FALSE(qntest::ReadWholeFile(target).empty());
                std::vector<std::string> expected = lookalikes;
                expected.push_back(name);
                expected.push_back(other.substr(deep.size() + 1));
                std::sort(expected.begin(), expected.end());
                EXPECT_EQ(inDeep(), expected);
                for (const std::string& file : inDeep())
                    DeleteFileA((deep + "\\" + file).c_str());
            }
        }
        EXPECT_TRUE(RemoveDirectoryA(deep.c_str()));
    }
}

// A save that fails says why: another program holds the file, the file is
// read-only, or the name holds a character that no file name may hold (what
// a name the code page cannot hold becomes). The old file stays and nothing
// is left beside it.
TEST_F(SafeSave, AFailedSaveSaysWhy)
{
    const std::string held = path("held.file");
    for (const Writer& writer : kWriters) {
        SCOPED_TRACE(writer.name);
        dir.write("held.file", "old contents");
        HANDLE other = CreateFileA(held.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(other, INVALID_HANDLE_VALUE);
        writer.save(window(), held);
        CloseHandle(other);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, writer.cantReplace(held, "Another program is using the file."));
        EXPECT_EQ(qntest::ReadWholeFile(held), "old contents");
        EXPECT_EQ(dir.files(), std::vector<std::string>{"held.file"});

        boxes.clear();
        ASSERT_TRUE(SetFileAttributesA(held.c_str(), FILE_ATTRIBUTE_READONLY));
        writer.save(window(), held);
        ASSERT_TRUE(SetFileAttributesA(held.c_str(), FILE_ATTRIBUTE_NORMAL));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, writer.cantCreate(held, "The file is read-only."));
        EXPECT_EQ(qntest::ReadWholeFile(held), "old contents");
        EXPECT_EQ(dir.files(), std::vector<std::string>{"held.file"});

        boxes.clear();
        const std::string unnamed = path("caf?.file");
        writer.save(window(), unnamed);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text,
                  writer.cantCreate(unnamed, "The name is not a valid file name; it may hold characters that the "
                                             "code page cannot hold."));
        EXPECT_EQ(dir.files(), std::vector<std::string>{"held.file"});
        boxes.clear();
    }
}

// Copy To puts the new picture in place of the old one without touching the
// old file: a program that has the old picture open (letting others rename
// it) goes on reading the old picture.
TEST_F(SafeSave, CopyToLeavesTheOldPictureToWhoeverHasItOpen)
{
    const std::string picture = path("picture.bmp");
    dir.write("picture.bmp", "old picture");
    HANDLE viewer = CreateFileA(picture.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(viewer, INVALID_HANDLE_VALUE);
    EXPECT_EQ(SaveWindowBmp(window(), picture.c_str()), 1);
    char seen[32] = {};
    DWORD read = 0;
    ReadFile(viewer, seen, sizeof seen - 1, &read, nullptr);
    CloseHandle(viewer);
    expectNoBoxes();
    EXPECT_STREQ(seen, "old picture");
    EXPECT_EQ(qntest::ReadWholeFile(picture).substr(0, 2), "BM");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"picture.bmp"});
}

}  // namespace

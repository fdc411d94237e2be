// Converts a scene file from one format to another through the program's own
// libraries, as File > Open and File > Save run them: the libraries bound by
// the program, the host sequence around each call, a hidden main window with
// a fresh scene. Message boxes are written to stderr instead of shown.
//   qnconvert FROMLIB INPUT TOLIB OUTPUT      (library names: QNRAW, QNNFF, ...)
// Exit status: 0 done without a box, 1 done but a library showed a box,
// 2 wrong arguments, 3 the program could not start.
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/filecmds.h"
#include "shell/mainwnd.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "view/palette.h"

namespace {

// Large enough for the real files of the tests and the benchmarks.
constexpr int32_t CONVERT_MAX_POINTS = 1000000 + RESERVED_POINTS;
constexpr int32_t CONVERT_MAX_OBJECTS = 1000000 + RESERVED_OBJECTS;

int boxesShown = 0;

int boxToStderr(HWND, const char* text, const char* caption, UINT)
{
    ++boxesShown;
    fprintf(stderr, "qnconvert: [%s] %s\n", caption ? caption : "", text ? text : "");
    return IDOK;
}

const PluginEntries* findLibrary(const char* name)
{
    for (const PluginEntries& entries : PluginTable)
        if (entries.library && _stricmp(entries.library, name) == 0)
            return &entries;
    return nullptr;
}

// Whether the program opens the "Status" popup around this library's call.
bool popupFor(const PluginEntries* entries, bool save)
{
    for (const FileCommand& command : FileCommands)
        if (&PluginTable[command.library] == entries && command.save == save)
            return command.popup;
    return false;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 5) {
        fprintf(stderr, "usage: qnconvert FROMLIB INPUT TOLIB OUTPUT\n");
        return 2;
    }
    const PluginEntries* from = findLibrary(argv[1]);
    const PluginEntries* to = findLibrary(argv[3]);
    if (!from || !from->init || !from->load) {
        fprintf(stderr, "qnconvert: %s is no library that the program loads files through\n", argv[1]);
        return 2;
    }
    if (!to || !to->init || !to->save) {
        fprintf(stderr, "qnconvert: %s is no library that the program saves files through\n", argv[3]);
        return 2;
    }

    SetMessageBoxHandler(boxToStderr);
    qntest::RouteLibraryBoxes();
    MaxPoints = CONVERT_MAX_POINTS;
    MaxObjects = CONVERT_MAX_OBJECTS;
    BuildColorTables();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    AppInstance = instance;
    if (RegisterWindowClasses(instance) || !CreateMainWindow(instance)) {
        fprintf(stderr, "qnconvert: the main window cannot be made\n");
        return 3;
    }
    HWND window = MainWindow;  // never shown

    RunPluginCall(window, from->init, from->load, argv[2], popupFor(from, false));
    fprintf(stderr, "qnconvert: %s read %ld points, %ld objects, %d attributes\n", from->library,
            long(LastPoint + 1), long(LastObject + 1), int(LastAttribute + 1));
    RunPluginCall(window, to->init, to->save, argv[4], popupFor(to, true));
    DestroyWindow(window);
    return boxesShown ? 1 : 0;
}

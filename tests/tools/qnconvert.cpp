// Converts a scene file from one format to another through the program's own
// libraries, as File > Open and File > Save run them: the libraries bound by
// the program, the host sequence around each call, a hidden main window with
// a fresh scene. Message boxes are written to stderr instead of shown.
//   qnconvert [LIMITS] FROMLIB INPUT TOLIB OUTPUT   (library names: QNRAW, QNNFF, ...)
// LIMITS size the scene's tables as the keys of qn3d.ini do, reserved records
// included: --max-points N, --max-objects N, --max-attributes N.
// Exit status: 0 done without a box, 1 done but a library showed a box,
// 2 wrong arguments, 3 the program could not start.
#include <errno.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "platform/seams.h"
#include "scene/util.h"
#include "shell/filemenu.h"
#include "shell/mainwnd.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "view/palette.h"

namespace {

// Large enough for the real files of the tests and the benchmarks; a larger
// file needs larger limits on the command line.
constexpr int32_t CONVERT_MAX_POINTS = 1000000 + RESERVED_POINTS;
constexpr int32_t CONVERT_MAX_OBJECTS = 1000000 + RESERVED_OBJECTS;

const char USAGE[] =
    "usage: qnconvert [--max-points N] [--max-objects N] [--max-attributes N] FROMLIB INPUT TOLIB OUTPUT\n";

struct Limit {
    const char* option;
    long minimum, maximum;
    long value;
};

// A whole decimal number within [minimum, maximum], or false.
bool parseLimit(const char* text, Limit& limit)
{
    if (!text || !*text)
        return false;
    char* end = nullptr;
    errno = 0;
    const long long n = strtoll(text, &end, 10);
    if (errno || *end || n < limit.minimum || n > limit.maximum)
        return false;
    limit.value = static_cast<long>(n);
    return true;
}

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
    Limit limits[] = {
        {"--max-points", RESERVED_POINTS, INT32_MAX, CONVERT_MAX_POINTS},
        {"--max-objects", RESERVED_OBJECTS, INT32_MAX, CONVERT_MAX_OBJECTS},
        {"--max-attributes", RESERVED_ATTRIBUTES, INT16_MAX, DEFAULT_MAX_ATTRIBUTES},
    };
    int arg = 1;
    while (arg < argc && strncmp(argv[arg], "--", 2) == 0) {
        Limit* limit = nullptr;
        for (Limit& candidate : limits)
            if (strcmp(argv[arg], candidate.option) == 0)
                limit = &candidate;
        if (!limit) {
            fprintf(stderr, "qnconvert: unknown option %s\n%s", argv[arg], USAGE);
            return 2;
        }
        if (!parseLimit(arg + 1 < argc ? argv[arg + 1] : nullptr, *limit)) {
            fprintf(stderr, "qnconvert: %s takes a whole number from %ld to %ld\n", limit->option, limit->minimum,
                    limit->maximum);
            return 2;
        }
        arg += 2;
    }
    if (argc - arg != 4) {
        fputs(USAGE, stderr);
        return 2;
    }
    const char* const fromName = argv[arg];
    const char* const input = argv[arg + 1];
    const char* const toName = argv[arg + 2];
    const char* const output = argv[arg + 3];
    const PluginEntries* from = findLibrary(fromName);
    const PluginEntries* to = findLibrary(toName);
    if (!from || !from->init || !from->load) {
        fprintf(stderr, "qnconvert: %s is no library that the program loads files through\n", fromName);
        return 2;
    }
    if (!to || !to->init || !to->save) {
        fprintf(stderr, "qnconvert: %s is no library that the program saves files through\n", toName);
        return 2;
    }

    SetMessageBoxHandler(boxToStderr);
    qntest::RouteLibraryBoxes();
    MaxPoints = static_cast<int32_t>(limits[0].value);
    MaxObjects = static_cast<int32_t>(limits[1].value);
    MaxAttributes = static_cast<int16_t>(limits[2].value);
    BuildColorTables();
    HINSTANCE instance = GetModuleHandleA(nullptr);
    AppInstance = instance;
    if (RegisterWindowClasses(instance) || !CreateMainWindow(instance)) {
        fprintf(stderr, "qnconvert: the main window cannot be made\n");
        return 3;
    }
    HWND window = MainWindow;  // never shown

    RunPluginCall(window, from->init, from->load, input, popupFor(from, false));
    fprintf(stderr, "qnconvert: %s read %ld points, %ld objects, %d attributes\n", from->library,
            long(LastPoint + 1), long(LastObject + 1), int(LastAttribute + 1));
    RunPluginCall(window, to->init, to->save, output, popupFor(to, true));
    DestroyWindow(window);
    return boxesShown ? 1 : 0;
}

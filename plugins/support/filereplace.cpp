// The steps of a safe save that need the operating system: making the
// temporary file beside the target, asking whether the target may change,
// and putting the finished file in its place.
#include "plugins/support/plugsup.h"

namespace {

// How much of `path` names its folder (up to and with the last separator).
size_t folderLength(const char* path)
{
    size_t cut = strlen(path);
    while (cut > 0 && !strchr("\\/:", path[cut - 1]))
        --cut;
    return cut;
}

}  // namespace

#ifdef _WIN32
#include <windows.h>

bool ReplaceFileWith(const char* temp, const char* target)
{
    return MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

bool IsReadOnlyFile(const char* path)
{
    const DWORD attributes = GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY) &&
           (attributes & FILE_ATTRIBUTE_READONLY);
}

FILE* CreateTempBeside(const char* target, char* temp, size_t size)
{
    char folder[MAX_PATH];
    const size_t cut = folderLength(target);
    // "C:name" lies in the current folder of drive C:, "name" in ours.
    const int length = snprintf(folder, sizeof folder, "%.*s%s", int(cut), target,
                                cut == 0 || target[cut - 1] == ':' ? "." : "");
    if (length < 0 || size_t(length) >= sizeof folder)
        return nullptr;
    // Makes the file under a name that no file had, so nothing of the
    // user's is opened or overwritten.
    char name[MAX_PATH];
    if (GetTempFileNameA(folder, "qn", 0, name) == 0)
        return nullptr;
    const int nameLength = snprintf(temp, size, "%s", name);
    FILE* file = nameLength >= 0 && size_t(nameLength) < size ? fopen(temp, "wb") : nullptr;
    if (!file)
        DeleteFileA(name);
    return file;
}
#else
#include <sys/stat.h>
#include <unistd.h>

bool ReplaceFileWith(const char* temp, const char* target) { return rename(temp, target) == 0; }

bool IsReadOnlyFile(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode) && access(path, W_OK) != 0;
}

FILE* CreateTempBeside(const char* target, char* temp, size_t size)
{
    const size_t cut = folderLength(target);
    const int length = snprintf(temp, size, "%.*s.qnXXXXXX", int(cut), target);
    if (length < 0 || size_t(length) >= size)
        return nullptr;
    const int descriptor = mkstemp(temp);
    if (descriptor < 0)
        return nullptr;
    FILE* file = fdopen(descriptor, "wb");
    if (!file) {
        close(descriptor);
        remove(temp);
    }
    return file;
}
#endif

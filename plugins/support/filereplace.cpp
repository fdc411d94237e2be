// The steps of a safe save that need the operating system: asking whether
// the target may change, and putting the finished file in its place.
#include "plugins/support/plugsup.h"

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
#else
#include <sys/stat.h>
#include <unistd.h>

bool ReplaceFileWith(const char* temp, const char* target) { return rename(temp, target) == 0; }

bool IsReadOnlyFile(const char* path)
{
    struct stat status;
    return stat(path, &status) == 0 && S_ISREG(status.st_mode) && access(path, W_OK) != 0;
}
#endif

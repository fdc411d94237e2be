// The one step of a safe save that needs the operating system: putting the
// finished temporary file in place of the target.
#include "plugins/support/plugsup.h"

#ifdef _WIN32
#include <windows.h>

bool ReplaceFileWith(const char* temp, const char* target)
{
    return MoveFileExA(temp, target, MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}
#else
bool ReplaceFileWith(const char* temp, const char* target) { return rename(temp, target) == 0; }
#endif

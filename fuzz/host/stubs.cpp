// What the record store takes from the rest of the program, in the native
// build: allocation and the out-of-memory boxes (counted, never shown).
#include <stdlib.h>

#include "fuzz/host/nativehost.h"
#include "platform/seams.h"
#include "platform/services.h"

void* AllocZeroed(size_t size) { return calloc(1, size); }
bool AllocRefused() { return false; }

int AppMessageBox(HWND, const char* text, const char* caption, UINT)
{
    NativeHostBoxShown(caption, text);
    return 1;
}

void ShowAllocError(const char*, int) { NativeHostBoxShown("Error", "Unable to Allocate memory"); }

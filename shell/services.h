// Small services every part of the program calls.
#pragma once

#include <windows.h>

// "Unable to Allocate memory <module> <line>", caption "Error"; the program
// goes on.
void ShowAllocError(const char* module, int line);

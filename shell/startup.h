// Start and end of the program around the message loop.
#pragma once

#include <windows.h>

// Loads the custom-control library the dialog templates need; says so and
// goes on without it when it is missing.
void LoadCustomControls();
void FreeCustomControls();

// Frees everything the program holds; safe after a failed start and when
// called twice.
void ExitCleanup();

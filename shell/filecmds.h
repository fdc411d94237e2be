// File > Open and File > Save: the file dialogs and the sequence that runs a
// scene-format library's Load or Save.
#pragma once

#include <windows.h>

// Runs the file command `id` when it is one; false when the id is no file
// command.
bool RunFileCommand(HWND hwnd, unsigned id);

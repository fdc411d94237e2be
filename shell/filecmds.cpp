// Placeholder until the scene-format libraries are bound: no file command
// exists yet.
#include "shell/filecmds.h"

bool RunFileCommand(HWND, unsigned) { return false; }

// The Objects menu: the Add tools, Lissajous and Duplicate.
#pragma once

#include <windows.h>

// Arms the Add tool of an Objects command (Point to Extrude but Lissajous)
// after the busy refusal has passed. False for any other id.
bool ArmAddTool(HWND hwnd, unsigned id);
// Lissajous: the dialog, and a repaint when it made the tube.
void LissajousCommand(HWND hwnd);
// Duplicate: copies the selection, which the Mover then moves.
void ArmDuplicate(HWND hwnd);

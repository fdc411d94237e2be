// The selection box: the bounds of the active points and of the round
// primitives on them, drawn while the selection moves.
#pragma once

#include <windows.h>

// Draws the box with the SELECTEDOBJECTCOLOR pen in the caller's raster mode.
void DrawSelectionBox(HDC hdc);

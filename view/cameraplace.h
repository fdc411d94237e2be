// The end of the Camera Position and Camera Target tools. Apart from the
// mouse handlers because entering the camera view ends them too: the camera
// and target are placed in scene coordinates only.
#pragma once

#include <windows.h>

struct DrawContext;

// Ends Camera Position and Camera Target as the right button does, redrawing
// the camera marker or the target into the surfaces of ctx. Does nothing
// while neither is armed.
void EndCameraPlacement(DrawContext* ctx, HWND hwnd);

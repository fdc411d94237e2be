// The point under the mouse: what the Pointmerge, drag and Add tools pick.
#pragma once

#include <stdint.h>
#include <windows.h>

// CurrentPoint := the first point, by index, whose window position lies
// within 2 pixels of (MouseX, MouseY) on both axes, or -1. The cursor,
// target and camera are never picked.
void PickPoint();
// The point under (x, y), or a new inactive point at the mouse in the
// cursor's depth plane; -1, with nothing changed, when the table is full.
int32_t PickOrCreatePoint(HWND hwnd, int16_t x, int16_t y);

// The Objects menu's Add tools and the View menu's view switches and
// display toggles.
#pragma once

#include <windows.h>

// Arms the Add tool of an Objects command (Point to Extrude but Lissajous)
// after the busy refusal has passed. False for any other id.
bool ArmAddTool(HWND hwnd, unsigned id);
// Redraw, Front, Top, Side, Camera, Point Cloud, 2D, 3D and Axes. False for
// any other id.
bool RunViewCommand(HWND hwnd, unsigned id);
// The camera view on or off, the armed tool ended first.
void ToggleCameraView(HWND hwnd);

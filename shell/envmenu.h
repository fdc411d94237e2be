// The Environment menu: placing the camera and its target, and the global
// settings.
#pragma once

#include <windows.h>

// Camera Position (target false) or Camera Target; refused in the camera
// view, then while the icons are hidden, then while a command tool is armed.
void ArmCameraPlacement(HWND hwnd, bool target);
// Set Global: the dialog, after the tools that hold positions in the
// camera's space have ended.
void SetGlobalCommand(HWND hwnd);

// The menu commands that arm a mouse tool: each sets up the state and the
// first feedback its tool starts from.
#pragma once

#include <windows.h>

// Pointmerge: a fresh two-entry list of picked points.
void ArmPointMerge(HWND hwnd);
// Mover: the cursor becomes the handle of the active points; refused with a
// box when no point is active.
void ArmMover(HWND hwnd);
// Activator (activate true) or Deactivator: the pick box around the mouse.
void ArmPickBox(HWND hwnd, bool activate);
// Position Cursor: the cursor cross is painted out until the click.
void ArmPositionCursor(HWND hwnd);
// Camera Position (target false) or Camera Target; refused in the camera
// view, then while the icons are hidden, then while a command tool is armed.
void ArmCameraPlacement(HWND hwnd, bool target);
// Duplicate: copies the selection, which the Mover then moves.
void ArmDuplicate(HWND hwnd);
// Preview: the camera view without point markers until the right button.
void ArmPreview(HWND hwnd);
// Zoom Window: the first box, sized by the mouse.
void ArmZoomWindow(HWND hwnd);

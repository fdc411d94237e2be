// The Tools menu: the tools that work on the selection (Pointmerge, Rotator,
// Scaler, Mover, Twist), the pick boxes, selecting all or by attribute, and
// the cursor.
#pragma once

#include <windows.h>

// Pointmerge: a fresh two-entry list of picked points.
void ArmPointMerge(HWND hwnd);
// Rotator (rotate true) or Scaler: the dialog, then the transform of the
// active points in scene coordinates.
void TransformActiveCommand(HWND hwnd, bool rotate);
// Mover: the cursor becomes the handle of the active points; refused with a
// box when no point is active.
void ArmMover(HWND hwnd);
// Arms the Mover on the active points; `erase` first takes their highlight
// off the picture (a fresh duplicate has none).
void StartMover(HWND hwnd, bool erase);
// Marks the objects that use an active point, asks for the axis and arms
// Twist about it; Cancel takes the highlighting away again.
void ArmTwist(HWND hwnd);
// Activator (activate true) or Deactivator: the pick box around the mouse.
void ArmPickBox(HWND hwnd, bool activate);
// Sets (select true) or clears the active flag of every point in Point Mode,
// of every object in Object Mode.
void SelectAllCommand(HWND hwnd, bool select);
// Select by Attribute: the dialog, and a repaint when it changed the
// selection.
void SelectByAttributeCommand(HWND hwnd);
// Position Cursor: the cursor cross is painted out until the click.
void ArmPositionCursor(HWND hwnd);
// The cursor to the middle of the selection; refused while the Mover is
// armed, which measures its moves from the cursor.
void CenterCursorCommand(HWND hwnd);

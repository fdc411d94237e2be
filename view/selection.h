// Services on the selection: Duplicate, the selection box drawn while the
// selection moves, Center Cursor and the switch between Point and Object
// Mode.
#pragma once

#include <stdint.h>
#include <windows.h>

// The active points with the smallest x, largest x, smallest y, largest y,
// smallest z, largest z (-1 while no point is active), and the margin added
// on each of those six sides.
enum { BOX_MIN_X, BOX_MAX_X, BOX_MIN_Y, BOX_MAX_Y, BOX_MIN_Z, BOX_MAX_Z, BOX_SIDES };
extern int32_t BoxExtremePoints[BOX_SIDES];
extern int16_t BoxMargins[BOX_SIDES];

// A position typed or computed for the transform dialogs; Center Cursor
// leaves the new cursor position here.
extern double TypedCoords[3];

// Copies the active points and every object all of whose points are among
// them; the copies become the selection. 0 after copying, -1 when there is
// no point, no active point, the copy map cannot be allocated, or the point
// table has no room for even one copy (nothing is copied then and the
// selection stays). Copying stops at the first point or object the store
// refuses, after one box.
int16_t DuplicateActive(HWND hwnd);

// Fills BoxExtremePoints and BoxMargins from the active points and from the
// spheres, annuli and superquadrics whose centre point is active.
void ComputeSelectionBox();
// Draws the box with the SELECTEDOBJECTCOLOR pen in the caller's raster mode.
void DrawSelectionBox(HDC hdc);

// Moves the 3D cursor to the centre of the active points' bounding box and
// redraws its cross in both device contexts (either may be null).
void CenterCursor(HWND hwnd, HDC hdcWindow, HDC hdcMemory);

// Inverts PointMode, clears every point's and object's active flag and
// forgets the current point.
void SwitchPointMode(HWND hwnd);

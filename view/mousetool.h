// Mouse handlers of the main window and the ends of the armed tool that
// commands call. The tools' state lives in view/toolstate.h.
#pragma once

#include <windows.h>

#include "view/addtools.h"

struct DrawContext;

// Mouse handlers of the main window. Positions are signed client pixels.
LRESULT OnMouseMove(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnLeftButtonDown(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnRightButtonDown(DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// Ends a point drag as the right button does: the point goes back to where
// the drag began. Does nothing while no drag runs. Arming any command tool
// calls it first, so no tool starts over a drag.
void CancelPointDrag(DrawContext* ctx, HWND hwnd);

// Ends whatever tool is armed the way its right button would (a drag goes
// back to its start, an outline is built), and cancels a tool whose right
// button does nothing, removing its unfinished records with a box that says
// so. Every command that frees, renumbers or moves records, or crosses
// between camera and orthographic space, calls this first so no tool
// outlives the records it holds. Zoom Window and the camera preview hold no
// records and stay.
void EndArmedTool(HWND hwnd);
// The same, but an outline tool (Polygon, Spin, Extrude) stays armed: for a
// save from the camera view, which leaves every record as it was.
void EndArmedToolKeepingOutline(HWND hwnd);
// EndArmedTool for the delete commands: a point picked by the click that
// started a drag goes back where it was and stays the current, active point,
// so the delete takes the point the user has just picked; and a Spin or
// Extrude outline ends unbuilt with a box, as building would make its
// surface the selection the delete takes. `after` names the points the
// delete takes, so the box of a shape ended unfinished says which of its
// points go.
void EndArmedToolKeepingPick(HWND hwnd, DeleteTakes after);
// Ends the two tools that hold positions in the view's space, as the right
// button does: the point drag (the point back where it began) and the Mover
// (the move kept). For commands that move the camera under them.
void EndToolsHoldingPositions(HWND hwnd);
// Ends the Mover and Twist as their right buttons do (the move or the turn
// so far is kept). They carry every active point with the mouse, and the
// points a load or a generator makes are active: a command that makes
// records calls this first, so its records land where it makes them.
void EndActiveTransform(HWND hwnd);
// Ends every armed tool without building anything, for File New, whose
// question has already told the user that the scene goes.
void DiscardArmedTool(HWND hwnd);

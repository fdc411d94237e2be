// The Add tools' parts of the mouse handlers. The mouse tool frame calls
// these while one of the Add tool flags is set: the tools that make one
// point or one primitive per use, and the outline tools (Polygon, Spin,
// Extrude) that build faces when the right button ends them.
#pragma once

#include <stdint.h>
#include <windows.h>

struct DrawContext;

// Window position of the rubber circle's centre, the radius shown (pixels),
// and the radius of the marker circle a middle click leaves.
extern int16_t RubberCenterX, RubberCenterY;
extern double RubberRadius;
extern double MarkerRadius;
// The parallelogram being made and its moving corner point.
extern int32_t ParallelogramObject;
extern int32_t ParallelogramPoint;

// The parameter dialogs the tools open; the main window sets them (the
// dialogs sit above the views). A missing one counts as a dialog that could
// not be shown.
struct AddToolDialogs {
    int16_t (*superQ)(HWND owner);
    int16_t (*lamp)(HWND owner);
    int16_t (*wave)(HWND owner);
    int16_t (*spin)(HWND owner);
    int16_t (*extrude)(HWND owner);
    int16_t* spinSections;
    double* extrudeDepth;
};
extern AddToolDialogs AddDialogs;

// Whether an Add tool is at a step that drags a rubber circle, and that
// circle's move to (x, y); answers the radius in scene units.
bool AddToolTracksCircle();
double TrackRubberCircle(HDC hdc, int16_t x, int16_t y);
// Whether an outline tool (Polygon, Parallelogram, Spin, Extrude) is armed,
// and its rubber feedback for a mouse move to (x, y).
bool OutlineToolArmed();
void OutlineToolMouseMove(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y);
// Whether any Add tool is armed, and its step for a left click at (x, y).
bool AddToolArmed();
void AddToolLeftClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y);
// The right button during an Add tool: every one but Annulus and
// Parallelogram ends; the outline tools build their faces.
void AddToolRightClick(DrawContext* ctx, HWND hwnd);
// Cancels whichever Add tool is armed without building anything, Annulus
// and Parallelogram included, and removes the records they have not
// finished.
void CancelAddTool(DrawContext* ctx, HWND hwnd);
// The points a delete that ends the armed tool goes on to take, so that the
// box of a shape it ends unfinished says what becomes of the shape's points.
enum class DeleteTakes { Nothing, CurrentPoint, ActivePoints };
// A command ends the armed Add tool: the way the right button does, and
// Annulus and Parallelogram, which the right button does not end, are
// cancelled with a box naming what was removed.
void EndAddToolByCommand(DrawContext* ctx, HWND hwnd, DeleteTakes after = DeleteTakes::Nothing);
// The words of the box for a shape a command ended unfinished: `what`
// became of the shape, and the points its clicks made (`noun` names them)
// stay, all but those the delete that follows takes.
void DescribeUnfinishedShape(char* text, size_t size, const char* what, const char* noun, const int32_t* points,
                             int32_t count, DeleteTakes after);

// Makes the parallelogram at once, all three corners on one new point at the
// mouse's scene position. False, after its box ("Maximum Points Reached!"
// for a full point table, the allocation box for the object) and with
// nothing left behind, when the point or the object cannot be made.
bool StartParallelogram(HWND hwnd);

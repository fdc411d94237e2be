// State of the mouse tools: the armed tool, the picked records and the
// editing mode.
#pragma once

#include <stdint.h>
#include <windows.h>

extern uint8_t PointMode;      // 1 Point Mode, 0 Object Mode
extern double ActivatorSize;   // half size of the Activator's pick box
// CurrentPoint and CurrentObject, the picked records, live with the store.
extern int32_t SavedPoint;
extern int32_t HighlightObject;

// Tool and display flags the painter reads (0 or 1).
extern uint8_t MoverTool;    // the selection is being moved
extern uint8_t PreviewMode;  // camera preview without point markers
extern uint8_t PointCloud;   // points and wireframes as single pixels
extern uint8_t AxesShown;    // the axis indicator is drawn
extern uint8_t IconsHidden;  // the camera and target icons are not drawn

constexpr double DEFAULT_ACTIVATOR_SIZE = 22.0;

// A new scene's view: Point Mode, the front view at the default scale, no
// saved point or highlight, and the view tables built for the window. Called
// after every InitDatabase that succeeded.
void ResetViewState(HWND hwnd);

// Tool flags, 1 while the tool is armed.
extern uint8_t ZoomTool, ActivateTool, DeactivateTool, ActivateSense;
extern uint8_t SetViewerTool, SetTargetTool, SetCursorTool;
extern uint8_t TwistTool, PointMergeTool, DragPointTool;
extern uint8_t AddPointTool, AddSphereTool, AddLampTool, AddAnnulusTool, AddSuperQuadricTool,
    AddParallelogramTool, AddWaveSourceTool, AddPolygonTool, AddSpinTool, AddExtrudeTool;
extern uint8_t TypedClick;
// The centre point and the object the last creating tool made (-1 none);
// the parameter dialogs fill that object.
extern int32_t NewPointIndex;
extern int32_t NewObjectIndex;
// The scene position the armed placing tool starts from, which the
// Coordinates dialog shows and moves: the last left click's, also set by the
// Mover and the camera tools.
extern double CursorCopy[3];
// A command tool is armed: arming another command tool is refused.
extern uint8_t CommandBusy;
// An Add tool, Pointmerge or a point drag runs: arming an Add tool is refused.
extern uint8_t AddBusy;

// Click steps of Sphere, of Annulus and Light Source, and of Wave Source.
extern int16_t SphereStep, RingStep, WaveStep;
// Clicks Zoom Window has taken (0 or 1), the centre column's distance from
// each, the mouse x it last saw, the x of the box shown and its half height.
extern int16_t ZoomClicks;
extern int16_t ZoomDist[2];
extern int16_t ZoomMouseX, ZoomBoxX;
extern long ZoomHalf;
// Half size of the activator box as last drawn, in whole pixels.
extern int16_t ActivatorHalf;

// Points picked by a list tool: POINT_MERGE_LIST_SIZE entries for
// Pointmerge, OUTLINE_LIST_SIZE for the outline tools; null while no list
// tool runs. PointListCount entries are used (the Parallelogram tool counts
// its corners in it without a list); PointListCapacity is what was allocated.
constexpr int32_t POINT_MERGE_LIST_SIZE = 2;
constexpr int32_t OUTLINE_LIST_SIZE = 1000;
extern int32_t* PointList;
extern int32_t PointListCount;
extern int32_t PointListCapacity;
// Frees the point list of a list tool and sets it to null.
void FreePointList();

// The mouse at the last move (the Pointmerge click and PickOrCreatePoint
// store theirs here first), at the move before, and the last outline point.
extern int16_t MouseX, MouseY;
extern int16_t LastMouseX, LastMouseY;
extern int16_t AnchorX, AnchorY;
// The displacement of the move handle handed to TranslateActivePoints.
extern double MoveDelta[3];
// The axis Twist turns about: 0 x, 1 y, 2 z.
extern int16_t RotationAxis;
// The point being dragged, -1 while no drag runs. Kept apart from
// CurrentPoint, which other commands change.
extern int32_t DragPoint;

// Called whenever a tool starts or ends, so the title and the status bar
// name the armed tool. The main window sets it.
extern int (*ToolTitleRefresh)(HWND hwnd);

// Mouse handlers of the main window. Positions are signed client pixels.
LRESULT OnMouseMove(struct DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnLeftButtonDown(struct DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnRightButtonDown(struct DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

// CurrentPoint := the first point, by index, whose window position lies
// within 2 pixels of (MouseX, MouseY) on both axes, or -1. The cursor,
// target and camera are never picked.
void PickPoint();
// The point under (x, y), or a new inactive point at the mouse in the
// cursor's depth plane; -1, with nothing changed, when the table is full.
int32_t PickOrCreatePoint(HWND hwnd, int16_t x, int16_t y);

// Ends a point drag as the right button does: the point goes back to where
// the drag began. Does nothing while no drag runs. Arming any command tool
// calls it first, so no tool starts over a drag.
void CancelPointDrag(struct DrawContext* ctx, HWND hwnd);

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
// surface the selection the delete takes.
void EndArmedToolKeepingPick(HWND hwnd);
// Ends the two tools that hold positions in the view's space, as the right
// button does: the point drag (the point back where it began) and the Mover
// (the move kept). For commands that move the camera under them.
void EndToolsHoldingPositions(HWND hwnd);
// Ends every armed tool without building anything, for File New, whose
// question has already told the user that the scene goes.
void DiscardArmedTool(HWND hwnd);
// Ends Camera Position and Camera Target as the right button does: the
// camera and target cannot be placed from camera space.
void EndCameraPlacement(HWND hwnd);

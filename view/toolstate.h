// State of the mouse tools: the armed tool, the picked records and the
// editing mode, and the display flags the painter reads. Nothing here
// draws or handles a message, so every part of the view can read it.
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
// Calls ToolTitleRefresh when the main window has set it.
void RefreshToolTitle(HWND hwnd);

// State of the mouse tools: the armed tool, the picked records and the
// editing mode.
#pragma once

#include <stdint.h>
#include <windows.h>

extern uint8_t PointMode;      // 1 Point Mode, 0 Object Mode
extern double ActivatorSize;   // half size of the Activator's pick box
extern int32_t CurrentPoint;   // picked point, -1 none
extern int32_t CurrentObject;  // picked object, -1 none
extern int32_t SavedPoint;
extern int32_t HighlightObject;

// Tool and display flags the painter reads (0 or 1).
extern uint8_t MoverTool;    // the selection is being moved
extern uint8_t PreviewMode;  // camera preview without point markers
extern uint8_t PointCloud;   // points and wireframes as single pixels
extern uint8_t AxesShown;    // the axis indicator is drawn
extern uint8_t IconsHidden;  // the camera and target icons are not drawn

constexpr double DEFAULT_ACTIVATOR_SIZE = 22.0;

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
// Coordinates dialog shows and moves.
extern double CursorCopy[3];
// A command tool is armed: arming another command tool is refused.
extern uint8_t CommandBusy;
// An Add tool, Pointmerge or a point drag runs: arming an Add tool is refused.
extern uint8_t AddBusy;

// Mouse handlers of the main window.
LRESULT OnMouseMove(struct DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnLeftButtonDown(struct DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);
LRESULT OnRightButtonDown(struct DrawContext* ctx, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam);

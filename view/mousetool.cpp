#include "view/mousetool.h"

uint8_t PointMode = 1;
double ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
int32_t CurrentPoint = -1;
int32_t CurrentObject = -1;
int32_t SavedPoint = -1;
int32_t HighlightObject = -1;

uint8_t ZoomTool, ActivateTool, DeactivateTool, ActivateSense;
uint8_t SetViewerTool, SetTargetTool, SetCursorTool;
uint8_t MoverTool, TwistTool, PointMergeTool, DragPointTool;
uint8_t AddPointTool, AddSphereTool, AddLampTool, AddAnnulusTool, AddSuperQuadricTool, AddParallelogramTool,
    AddWaveSourceTool, AddPolygonTool, AddSpinTool, AddExtrudeTool;
uint8_t TypedClick;
int32_t NewPointIndex = -1;
int32_t NewObjectIndex = -1;
double CursorCopy[3];
uint8_t PreviewMode;
uint8_t PointCloud;
uint8_t AxesShown;
uint8_t IconsHidden;
uint8_t CommandBusy;
uint8_t AddBusy;

// The tools themselves come with the editing tools; until then the mouse
// only moves over the picture.
LRESULT OnMouseMove(DrawContext*, HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT OnLeftButtonDown(DrawContext*, HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT OnRightButtonDown(DrawContext*, HWND, UINT, WPARAM, LPARAM) { return 0; }

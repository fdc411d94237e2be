/*
 * Holds the global state of the view's tools: one flag per armed tool, the zoom, drag and
 * point-list working values, the mouse positions and a hook that retitles the window.
 * ResetViewState puts the view back to its starting axes, scale and perspective, and rebuilds the
 * view tables from them.
 */
#include "view/toolstate.h"

#include <stdlib.h>

#include "view/projection.h"

uint8_t PointMode = 1;
double ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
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

int16_t SphereStep, RingStep, WaveStep;
int16_t ZoomClicks;
int16_t ZoomDist[2];
int16_t ZoomMouseX, ZoomBoxX;
long ZoomHalf;
int16_t ActivatorHalf;
int32_t* PointList;
int32_t PointListCount;
int32_t PointListCapacity;
int16_t MouseX, MouseY;
int16_t LastMouseX, LastMouseY;
int16_t AnchorX, AnchorY;
double MoveDelta[3];
int16_t RotationAxis;
int32_t DragPoint = -1;
int (*ToolTitleRefresh)(HWND hwnd);

void FreePointList()
{
    free(PointList);
    PointList = nullptr;
    // A capacity of 0 makes the next growth of the list start from a fresh block.
    PointListCapacity = 0;
}

void RefreshToolTitle(HWND hwnd)
{
    // The hook is null until something sets it; its result is ignored.
    if (ToolTitleRefresh)
        ToolTitleRefresh(hwnd);
}

void ResetViewState(HWND hwnd)
{
    // These four match the starting values the globals are defined with above.
    PointMode = 1;
    ActivatorSize = DEFAULT_ACTIVATOR_SIZE;
    // The three axis indices are set to the distinct values 0, 1 and 2.
    HorizontalAxis = 0;
    VerticalAxis = 1;
    DepthAxis = 2;
    ViewScale = DEFAULT_VIEW_SCALE;
    PerspectiveDistance = DEFAULT_PERSPECTIVE_DISTANCE;
    FrontView = 1;
    SavedPoint = -1;
    HighlightObject = -1;
    // Comes last because the tables are built from the values set above.
    BuildViewTables(hwnd);
}

// View state: which view is shown, how scene coordinates map to window
// pixels, and the circle tables the wireframes are drawn from.
#pragma once

#include <stdint.h>
#include <windows.h>

extern uint8_t FrontView, TopView, SideView;  // exactly one is 1
extern uint8_t PerspectiveView;               // 1 while the camera view is shown
extern int16_t HorizontalAxis, VerticalAxis, DepthAxis;  // 0 x, 1 y, 2 z
extern double ViewScale;            // scene units per pixel
extern double PerspectiveDistance;  // eye distance of the camera view
extern double AspectRatio;
extern int16_t ClientWidth, ClientHeight;
extern int16_t CenterX, CenterY;
extern double ViewCenter[3];
extern double ViewOffsetH, ViewOffsetV, ViewOffsetD;
extern double MouseScenePos[3];  // depth, vertical, horizontal

constexpr double DEFAULT_ASPECT_RATIO = 1.2062726176115803;
constexpr double DEFAULT_VIEW_SCALE = 0.8;
constexpr double DEFAULT_PERSPECTIVE_DISTANCE = 650.0;
constexpr double CircleStep = 0.3926990875;  // close to, not exactly, pi/8

extern double UnitCircle[16][3];
extern double AspectCircle[16][3];
extern double SphereMeridians[8][17][3];

// Fills the circle tables and the window centre from the client size.
void BuildViewTables(HWND hwnd);

// View setters: exactly one view flag, its axes and offsets.
void SetFrontView();

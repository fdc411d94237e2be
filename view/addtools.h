// The Add tools' parts of the mouse handlers. The mouse tool frame calls
// these while one of the Add tool flags is set; the tools that make
// primitives and outlines fill them in.
#pragma once

#include <stdint.h>
#include <windows.h>

struct DrawContext;

// Whether an Add tool is at a step that drags a rubber circle, and that
// circle's move to (x, y).
bool AddToolTracksCircle();
void TrackRubberCircle(HDC hdc, int16_t x, int16_t y);
// Whether an outline tool (Polygon, Parallelogram, Spin, Extrude) is armed,
// and its rubber feedback for a mouse move to (x, y).
bool OutlineToolArmed();
void OutlineToolMouseMove(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y);
// Whether any Add tool is armed, and its step for a left click at (x, y).
bool AddToolArmed();
void AddToolLeftClick(DrawContext* ctx, HWND hwnd, int16_t x, int16_t y);
// The right button during an Add tool: every one but Annulus and
// Parallelogram ends, keeping what it built.
void AddToolRightClick(DrawContext* ctx, HWND hwnd);
// Cancels whichever Add tool is armed, Annulus and Parallelogram included,
// and removes the records it has not finished.
void CancelAddTool(DrawContext* ctx, HWND hwnd);

// Wireframes of every object kind, the point markers and the 3D cursor,
// drawn from the window positions cached by ProjectPoint.
#pragma once

#include <stdint.h>
#include <windows.h>

struct PointRec;
union ObjectRec;

// The point indices of the object last drawn by DrawObject: the three
// corners of a triangle or parallelogram, else the centre three times.
extern int32_t DrawnVertices[3];

// Selects the one-pixel pen of a palette colour (clamped to 0..15) and
// returns the pen it replaced.
HGDIOBJ SelectColorPen(HDC hdc, int16_t colour);

// Draws nothing for a null object, a kind outside 1..7 or an object whose
// point references lie outside the scene.
void DrawObject(HDC hdc, const ObjectRec* o, int16_t colour);
void DrawPointMarker(HDC hdc, const PointRec* p, int16_t colour);
void DrawCursorCross(HDC hdc, int16_t colour);
void DrawObjectWithVertices(HDC hdc, const ObjectRec* o, int16_t objectColour, int16_t pointColour);
void DrawObjectSelected(HDC hdc, const ObjectRec* o);
void DrawMarkedObjects(HDC hdc, int16_t colour);
void DrawActivePoints(HDC hdc, int16_t colour);

void DrawCircle2D(HDC hdc, double cx, double cy, double r, int16_t colour);
void DrawSphere3D(HDC hdc, const ObjectRec* sphere, int16_t colour);
void DrawAnnulus(HDC hdc, const ObjectRec* annulus, int16_t colour);
void DrawSuperquadric(HDC hdc, const ObjectRec* sq, int16_t colour);
void DrawWaveGlyph(HDC hdc, double x, double y, double a, double b, int16_t colour);
void DrawLampGlyph(HDC hdc, double x, double y, double a, double b, int16_t colour);

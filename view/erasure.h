// The drawing of deletions and of the point merge. Every incremental change
// is drawn twice, into the window and into the backing store, so that the
// next WM_PAINT shows the same picture. A null device context is skipped.
#pragma once

#include <windows.h>

#include "scene/records.h"
#include "view/palette.h"

// The object's wireframe in the background colour.
void EraseObject(HDC windowDC, HDC memoryDC, const ObjectRec* object);
// The point's marker in the background colour.
void ErasePointMarker(HDC windowDC, HDC memoryDC, const PointRec* point);
// The object and its vertex markers in the background colour.
void EraseObjectWithVertices(HDC windowDC, HDC memoryDC, const ObjectRec* object);
// The object and its vertices in their selection colours.
void RedrawObjectSelected(HDC windowDC, HDC memoryDC, const ObjectRec* object);
// The point's marker in the given colour.
void RedrawPointMarker(HDC windowDC, HDC memoryDC, const PointRec* point, ColorIndex colour);

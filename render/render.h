// The hidden-line and quick renders: every triangle of the scene and of the
// decomposed primitives, sorted back to front along the view's depth axis
// and painted over one another into the main window only, so the next
// repaint brings the wireframe back.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "scene/util.h"

struct DrawContext;

#pragma pack(push, 1)
// One triangle of the render list.
struct RenderFaceRec {
    int32_t object;    // the kind-2 object it draws
    float normal[3];   // unit normal
    float center[3];   // centre of its three corners
    int16_t shade;     // grey level 0..230 (quick render)
    uint8_t spare[2];
};
#pragma pack(pop)
static_assert(sizeof(RenderFaceRec) == 32, "RenderFaceRec");

// Exist only while a render runs: null and 0 otherwise.
extern RenderFaceRec* RenderList;
extern int32_t RenderListCount;

// Each draws the current view into ctx->windowDC; every failure is told in
// a box. The scene is left exactly as it was, selection included, on every
// way out, and the progress popup is closed.
void RenderHiddenLine(DrawContext* ctx, HWND hwnd);
void RenderQuick(DrawContext* ctx, HWND hwnd);

// Render > Hidden Line and Render > Quick as the menu runs them: open the
// progress popup (or reuse the open one), then render the main window.
void HiddenLineCommand(HWND hwnd);
void QuickRenderCommand(HWND hwnd);

// The main window's PM_REDRAW asks this first: true while a render runs,
// and the render then repaints once it has ended.
bool DeferRedrawDuringRender();

// The stages, usable on a list the caller made.
// Triangles 0..LastObject plus the triangles of `entries` entries of `table`.
int32_t CountPolygons(int32_t entries, const DecompEntry* table);
// Fills the list, in object order, with every triangle whose corners lie in
// the scene: object and normal. Returns how many entries it filled (at most
// RenderListCount).
int32_t ComputeNormals();
void ComputeCenters();
// Clears AbortRequested and sorts the list back to front; Esc stops it.
void SortRenderList();
// Back to front: the larger depth key first, entries without a valid object
// last.
int CompareRenderFaces(const void* a, const void* b);
// The grey of each face: 230 seen head-on, 0 edge-on, by the light from the
// camera through the face's centre.
void ComputeShading();
// (x, y, z) scaled to length 1; a zero vector stays (0, 0, 0).
void NormalizeVector(float v[3]);

// The 256-grey palette (entry i = red, green and blue i) made and realised
// in hdc; 0 when it could not be made. Restore puts the kept one back.
HPALETTE SelectGreyPalette(HDC hdc, HPALETTE* previous);
void RestoreGreyPalette(HDC hdc, HPALETTE grey, HPALETTE previous);

// Frees every point from firstPoint and every object from firstObject to
// the end of their tables: the temporaries a render made behind the user's
// records.
void RemoveRenderTemporaries(int32_t firstPoint, int32_t firstObject);

// The stage texts of the progress popup; each 27 characters, since the
// popup does not erase.
extern const char* const STAGE_NORMALS;
extern const char* const STAGE_CENTERS;
extern const char* const STAGE_SORTING;
extern const char* const STAGE_SHADING;

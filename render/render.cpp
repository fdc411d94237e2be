#include "render/render.h"

#include <math.h>
#include <stdlib.h>

#include <algorithm>
#include <vector>

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "render/decompos.h"
#include "resources/ids.h"
#include "scene/objectmo.h"
#include "view/camera.h"
#include "view/coverage.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"
#include "view/wireframe.h"

RenderFaceRec* RenderList = nullptr;
int32_t RenderListCount = 0;

const char* const STAGE_NORMALS = "Calculating Normals        ";
const char* const STAGE_CENTERS = "Calculating Centers        ";
const char* const STAGE_SORTING = "Sorting Polygons           ";
const char* const STAGE_SHADING = "Calculating Shading        ";

namespace {

constexpr int GREY_LEVELS = 256;
// The grey of a face seen head-on; the palette's top greys stay unused.
constexpr float FULL_SHADE = 230.0f;
// The size of the grey palette's record as the system defines it.
constexpr size_t GREY_PALETTE_RECORD = 1032;
constexpr int32_t PUMP_EVERY = 10;

// Set by the render itself, not by the busy flags, which other code may
// raise too.
bool renderRuns = false;
bool redrawDeferred = false;

void pumpAt(int32_t index)
{
    if (index % PUMP_EVERY == 0)
        PumpMessages();
}

bool validObject(int32_t object) { return ObjectTable && object >= 0 && object <= LastObject && ObjectTable[object]; }

// The three corners of a triangle, or false when one lies outside the scene.
bool faceCorners(const ObjectRec* o, const PointRec* corners[3])
{
    if (!o || o->header.kind != OBJ_POLYGON)
        return false;
    corners[0] = PointInRange(o->polygon.pointA, PT_CURSOR);
    corners[1] = PointInRange(o->polygon.pointB, PT_CURSOR);
    corners[2] = PointInRange(o->polygon.pointC, PT_CURSOR);
    return corners[0] && corners[1] && corners[2];
}

void closePopup()
{
    if (StatusPopup)
        SendMessageA(StatusPopup, WM_COMMAND, CMD_EXIT, 0);
}

void renderFailure(const char* text) { AppMessageBox(nullptr, text, "Error", MB_OK | MB_ICONSTOP); }

// One point per vertex and one triangle per decomposed triangle, behind the
// user's records. False after the failure box; what was made stays for the
// caller to remove.
bool makeTemporaries(HWND hwnd, const DecompRequest& request)
{
    for (int32_t e = 0; e < request.count; ++e) {
        const DecompEntry& entry = request.table[e];
        const int32_t base = LastPoint + 1;
        for (int32_t t = 0; t < entry.triangleCount; ++t) {
            const int32_t index = NewObject(OBJ_POLYGON);
            if (index < 0) {
                renderFailure("Failure during Alloc of object for render increase INI requirement");
                return false;
            }
            const DecompTriangle& triangle = entry.triangles[t];
            PolygonRec& face = ObjectTable[index]->polygon;
            face.kind = OBJ_POLYGON;
            face.pointA = base + triangle.vertexA;
            face.pointB = base + triangle.vertexB;
            face.pointC = base + triangle.vertexC;
        }
        for (int32_t v = 0; v < entry.vertexCount; ++v) {
            const int32_t index = NewPoint(hwnd);
            if (index < 0) {
                renderFailure("Failure during Alloc of POINT for render increase INI requirement");
                return false;
            }
            PointRec* point = PointTable[index];
            point->active = 1;
            point->x = entry.vertices[v].x;
            point->y = entry.vertices[v].y;
            point->z = entry.vertices[v].z;
            ProjectPoint(point);
        }
    }
    return true;
}

float depthKey(const RenderFaceRec& face)
{
    switch (DepthAxis) {
    case 0:
        return -face.center[0];
    case 1:
        return -face.center[1];
    default:
        return face.center[2];
    }
}

// What the sort knows of a face: its depth key and whether its object
// exists (face is ~index when not). Sorted by the very steps of SortHuge
// with CompareRenderFaces, these give the faces exactly SortHuge's order,
// ties included, without moving whole faces or calling through a pointer.
struct SortKey {
    float depth;
    int32_t face;
};

size_t sourceOf(const SortKey& key) { return size_t(key.face >= 0 ? key.face : ~key.face); }

// Comparisons between looks at the message queue; each look reads the
// clock, which costs far more than a comparison, and a few dozen
// comparisons take well under a microsecond.
constexpr uint32_t COMPARISONS_PER_PUMP = 64;
uint32_t keyComparisons = 0;

// CompareRenderFaces on keys.
inline int compareKeys(const SortKey& a, const SortKey& b)
{
    if (keyComparisons++ % COMPARISONS_PER_PUMP == 0)
        PumpMessages();
    if (a.face < 0)
        return 1;
    if (b.face < 0)
        return -1;
    if (a.depth < b.depth)
        return 1;
    if (a.depth > b.depth)
        return -1;
    return 0;
}

inline void swapKeys(SortKey* a, SortKey* b)
{
    const SortKey t = *a;
    *a = *b;
    *b = t;
}

// SortHuge's quicksort step for step: the same comparisons, swaps and
// abort checks.
void sortKeys(SortKey* base, size_t count)
{
    for (;;) {
        if (AbortRequested)
            return;
        if (count <= 2) {
            if (count == 2 && compareKeys(base[0], base[1]) > 0)
                swapKeys(base, base + 1);
            return;
        }

        SortKey* const first = base;
        SortKey* const end = base + count;
        SortKey* mid = base + count / 2;
        SortKey* last = end - 1;
        if (compareKeys(*mid, *last) > 0)
            swapKeys(mid, last);
        if (compareKeys(*mid, *first) > 0)
            swapKeys(mid, first);
        else if (compareKeys(*first, *last) > 0)
            swapKeys(first, last);
        if (count == 3) {
            swapKeys(first, mid);
            return;
        }

        SortKey* const pivot = first;
        SortKey* left = first + 1;
        SortKey* pivotEnd = left;
        SortKey* right = last;
        bool done = false;
        while (!done && left < right) {
            if (AbortRequested)
                return;
            for (;;) {
                const int order = compareKeys(*left, *pivot);
                if (order > 0)
                    break;
                if (order == 0) {
                    swapKeys(left, pivotEnd);
                    ++pivotEnd;
                }
                if (left < right) {
                    ++left;
                } else {
                    done = true;
                    break;
                }
            }
            while (!done && left < right) {
                const int order = compareKeys(*pivot, *right);
                if (order < 0) {
                    --right;
                    continue;
                }
                swapKeys(left, right);
                if (order != 0) {
                    ++left;
                    --right;
                }
                break;
            }
        }
        if (compareKeys(*left, *pivot) <= 0)
            ++left;

        SortKey* front = first;
        SortKey* back = left - 1;
        while (front < pivotEnd && back >= pivotEnd) {
            swapKeys(front, back);
            ++front;
            --back;
        }

        if (AbortRequested)
            return;
        const size_t lowerCount = static_cast<size_t>(left - pivotEnd);
        const size_t upperCount = static_cast<size_t>(end - left);
        if (lowerCount < upperCount) {
            sortKeys(first, lowerCount);
            base = left;
            count = upperCount;
        } else {
            sortKeys(left, upperCount);
            base = first;
            count = lowerCount;
        }
    }
}

// Where a face lies in the window, for the cover pass: its integer corners
// when the whole face lies inside the clip area (its polygon is then those
// corners, uncut), else `whole` is false and the pass reads the face again.
struct FaceCorners {
    int16_t x[3], y[3];
    bool whole;
};

// Read in object order, where the objects and their points lie one after
// the other in memory; the cover pass, in depth order, then reads one small
// record a face instead of an object and three points. (No command runs
// while a render does, so the scene stays as read.)
std::vector<FaceCorners> faceCornersByObject()
{
    std::vector<FaceCorners> corners(size_t(LastObject) + 1, FaceCorners{{0, 0, 0}, {0, 0, 0}, false});
    for (int32_t i = 0; i <= LastObject; ++i) {
        pumpAt(i);
        const ObjectRec* o = ObjectTable[i];
        if (!o || o->header.kind != OBJ_POLYGON)
            continue;
        WindowPos outline[5];
        if (FaceOutline(o, outline) != 3 || !InsideClipArea(outline, 3))
            continue;
        FaceCorners& face = corners[size_t(i)];
        for (int k = 0; k < 3; ++k) {
            face.x[k] = static_cast<int16_t>(WindowCoord(outline[k].x));
            face.y[k] = static_cast<int16_t>(WindowCoord(outline[k].y));
        }
        face.whole = true;
    }
    return corners;
}

// What a face can paint (its reach) and its polygon, as FillWindowPolygon
// hands it to Polygon; false when it paints nothing that can be known.
bool faceFootprint(int32_t object, const FaceCorners& known, RECT* reach, POINT polygon[MAX_FILLED_CORNERS + 4],
                   int* corners)
{
    if (known.whole) {
        for (int k = 0; k < 3; ++k)
            polygon[k] = POINT{known.x[k], known.y[k]};
        *corners = 3;
        return CornersReach(polygon, 3, reach);
    }
    WindowPos outline[5];
    const int count = validObject(object) ? FaceOutline(ObjectTable[object], outline) : 0;
    if (!count || !OutlineReach(outline, count + 1, reach))
        return false;
    *corners = WindowPolygonCorners(outline, count, polygon);
    return true;
}

// How the draw pass takes each face, by its place in the render list:
// whole, left out (nearer faces paint over all it would paint), or cut to the
// part that no nearer face paints over (the rest is painted over anyway).
enum FaceStep : uint8_t { DRAW_WHOLE, LEAVE_OUT, DRAW_CUT };

struct FacePlan {
    std::vector<uint8_t> steps;  // empty: every face whole
    std::vector<RECT> cuts;      // one per DRAW_CUT, the last face's first
};

// The context's own clip, and a cut selected over it for a face at a time.
class FaceCutter {
public:
    explicit FaceCutter(HDC hdc)
        : hdc_(hdc), own_(CreateRectRgn(0, 0, 0, 0)), cut_(CreateRectRgn(0, 0, 0, 0)), hasOwn_(-1), cutting_(false)
    {
        POINT viewport = {1, 1}, window = {1, 1};
        // A cut is in device pixels: only where they are the drawing's own.
        if (own_ && cut_ && GetViewportOrgEx(hdc, &viewport) && GetWindowOrgEx(hdc, &window) && viewport.x == 0 &&
            viewport.y == 0 && window.x == 0 && window.y == 0)
            hasOwn_ = GetClipRgn(hdc, own_);
    }
    ~FaceCutter()
    {
        uncut();
        if (own_)
            DeleteObject(own_);
        if (cut_)
            DeleteObject(cut_);
    }
    FaceCutter(const FaceCutter&) = delete;
    FaceCutter& operator=(const FaceCutter&) = delete;

    bool usable() const { return hasOwn_ >= 0; }
    void cut(const RECT& part)
    {
        SetRectRgn(cut_, part.left, part.top, part.right + 1, part.bottom + 1);
        if (hasOwn_ == 1)
            CombineRgn(cut_, cut_, own_, RGN_AND);
        SelectClipRgn(hdc_, cut_);
        cutting_ = true;
    }
    void uncut()
    {
        if (cutting_)
            SelectClipRgn(hdc_, hasOwn_ == 1 ? own_ : nullptr);
        cutting_ = false;
    }

private:
    HDC hdc_;
    HRGN own_, cut_;
    int hasOwn_;  // GetClipRgn's answer: 1 a clip of its own, 0 none, -1 no cutting
    bool cutting_;
};

// A cut costs two clip selections a face: worth it only when it spares
// most of what the face would paint.
bool worthCutting(const RECT& reach, const RECT& open)
{
    const int64_t whole = int64_t(reach.right - reach.left + 1) * (reach.bottom - reach.top + 1);
    const int64_t part = int64_t(open.right - open.left + 1) * (open.bottom - open.top + 1);
    return part * 2 <= whole;
}

// How many times over the faces would paint the window, at the least,
// before a plan pays for itself: below it most faces are drawn anyway.
constexpr double PLAN_PAYS_AT_OVERDRAW = 4.0;

// Whether the faces, by a sample of a few thousand, paint the window over
// that many times.
bool deepOverdraw()
{
    const int32_t step = RenderListCount / 4096 + 1;
    double reached = 0.0;
    int32_t sampled = 0;
    for (int32_t i = 0; i < RenderListCount; i += step) {
        const int32_t object = RenderList[i].object;
        WindowPos outline[5];
        const int corners = validObject(object) ? FaceOutline(ObjectTable[object], outline) : 0;
        RECT reach;
        ++sampled;
        if (!corners || !OutlineReach(outline, corners + 1, &reach))
            continue;
        // A triangle covers about half its box, in the window.
        const double width = double(std::min<LONG>(reach.right, ClientWidth) - std::max<LONG>(reach.left, 0));
        const double height = double(std::min<LONG>(reach.bottom, ClientHeight) - std::max<LONG>(reach.top, 0));
        if (width > 0.0 && height > 0.0)
            reached += width * height / 2.0;
    }
    return sampled && reached / sampled * RenderListCount >= PLAN_PAYS_AT_OVERDRAW * ClientWidth * ClientHeight;
}

// Found nearest face first. Only the inside of a polygon well clear of its
// edges counts as surely painted.
FacePlan planFaces(HDC hdc, bool cutsAllowed)
{
    FacePlan plan;
    CoveredItemsLeftOut = 0;
    if (!CoveredDrawingSkipped || UnbatchedDrawing || !PenTable || !BrushTable || GetROP2(hdc) != R2_COPYPEN ||
        GetGraphicsMode(hdc) != GM_COMPATIBLE || GetMapMode(hdc) != MM_TEXT || !deepOverdraw())
        return plan;
    const std::vector<FaceCorners> known = faceCornersByObject();
    CoverMask mask(ClientWidth, ClientHeight);
    plan.steps.assign(size_t(RenderListCount), DRAW_WHOLE);
    // The faces' records lie in depth order, scattered over memory: ask for
    // a record well before it is read.
    constexpr int32_t READ_AHEAD = 16;
    for (int32_t i = RenderListCount - 1; i >= 0; --i) {
        pumpAt(i);
        if (i >= READ_AHEAD) {
            const int32_t ahead = RenderList[i - READ_AHEAD].object;
            if (ahead >= 0 && ahead <= LastObject)
                __builtin_prefetch(&known[size_t(ahead)]);
        }
        const int32_t object = RenderList[i].object;
        if (object < 0 || object > LastObject)
            continue;
        RECT reach;
        POINT polygon[MAX_FILLED_CORNERS + 4];
        int corners = 0;
        if (!faceFootprint(object, known[size_t(object)], &reach, polygon, &corners))
            continue;
        if (mask.Covers(reach.left, reach.top, reach.right, reach.bottom)) {
            plan.steps[size_t(i)] = LEAVE_OUT;
            ++CoveredItemsLeftOut;
            continue;
        }
        RECT open;
        if (cutsAllowed && reach.left >= 0 && reach.top >= 0 && reach.right < ClientWidth &&
            reach.bottom < ClientHeight && mask.OpenBounds(reach, &open) && worthCutting(reach, open)) {
            plan.steps[size_t(i)] = DRAW_CUT;
            plan.cuts.push_back(open);
        }
        if (corners)
            mask.CoverConvexPolygon(polygon, corners);
    }
    return plan;
}

void drawList(HDC hdc, bool quick)
{
    FaceCutter cutter(hdc);
    FacePlan plan = planFaces(hdc, cutter.usable());
    FaceFillSession faces(hdc);
    for (int32_t i = 0; i < RenderListCount; ++i) {
        // A repaint taken while pumping draws whole.
        if (i % PUMP_EVERY == 0)
            cutter.uncut();
        pumpAt(i);
        const uint8_t step = plan.steps.empty() ? uint8_t(DRAW_WHOLE) : plan.steps[size_t(i)];
        if (step == LEAVE_OUT)
            continue;
        if (step == DRAW_CUT) {
            cutter.cut(plan.cuts.back());
            plan.cuts.pop_back();
        } else {
            cutter.uncut();
        }
        const int32_t object = RenderList[i].object;
        if (!validObject(object))
            continue;
        DrawObject(hdc, ObjectTable[object], quick ? RenderList[i].shade : DESELECTEDOBJECTCOLOR);
    }
}

void render(DrawContext* ctx, HWND hwnd, bool quick)
{
    const int32_t firstPoint = LastPoint + 1;
    const int32_t firstObject = LastObject + 1;
    AbortRequested = 0;
    uint8_t& busy = quick ? QuickRenderBusy : HiddenLineBusy;
    busy = 1;
    renderRuns = true;

    DecompRequest request = {0, nullptr};
    DecomposePrimitives(DECOMPOSE_ALL, &request.count, &request.table);

    RenderListCount = CountPolygons(request.count, request.table);
    RenderList = static_cast<RenderFaceRec*>(AllocZeroed(size_t(RenderListCount) * sizeof(RenderFaceRec)));
    bool drawn = false;
    if (!RenderList) {
        RenderListCount = 0;
        renderFailure("Failure during Alloc of polys for render increase swapfile or getmore memory requirement");
    } else if (makeTemporaries(hwnd, request)) {
        ShowProgressLine(STAGE_NORMALS);
        RenderListCount = ComputeNormals();
        ShowProgressLine(STAGE_CENTERS);
        ComputeCenters();
        ShowProgressLine(STAGE_SORTING);
        SortRenderList();
        if (quick) {
            ShowProgressLine(STAGE_SHADING);
            ComputeShading();
        }
        closePopup();

        HDC hdc = ctx->windowDC;
        ValidateRect(hwnd, nullptr);
        RECT client;
        GetClientRect(hwnd, &client);
        HGDIOBJ oldPen = PenTable ? SelectObject(hdc, PenTable[BLACK]) : nullptr;
        if (BrushTable) {
            HGDIOBJ oldBrush = SelectObject(hdc, BrushTable[BACKGROUNDCOLOR]);
            FillRect(hdc, &client, BrushTable[BACKGROUNDCOLOR]);
            SelectObject(hdc, oldBrush);
        }
        HPALETTE previousPalette = nullptr;
        HPALETTE grey = quick ? SelectGreyPalette(hdc, &previousPalette) : nullptr;
        drawList(hdc, quick);
        if (quick)
            RestoreGreyPalette(hdc, grey, previousPalette);
        if (oldPen)
            SelectObject(hdc, oldPen);
        drawn = true;
    }
    busy = 0;
    renderRuns = false;

    // Every way out leaves the scene as it was: the temporaries are the
    // tail of both tables.
    free(RenderList);
    RenderList = nullptr;
    RenderListCount = 0;
    RemoveRenderTemporaries(firstPoint, firstObject);
    FreeDecomposition(request.count, &request.table);
    if (!drawn)
        closePopup();
    if (redrawDeferred) {
        redrawDeferred = false;
        if (hwnd)
            PostMessageA(hwnd, PM_REDRAW, 0, 0);
    }
}

}  // namespace

void RenderHiddenLine(DrawContext* ctx, HWND hwnd) { render(ctx, hwnd, false); }

void RenderQuick(DrawContext* ctx, HWND hwnd) { render(ctx, hwnd, true); }

void HiddenLineCommand(HWND hwnd)
{
    OpenStatusPopup();
    RenderHiddenLine(&MainDrawContext, hwnd);
}

void QuickRenderCommand(HWND hwnd)
{
    OpenStatusPopup();
    RenderQuick(&MainDrawContext, hwnd);
}

bool DeferRedrawDuringRender()
{
    if (!renderRuns)
        return false;
    redrawDeferred = true;
    return true;
}

int32_t CountPolygons(int32_t entries, const DecompEntry* table)
{
    int64_t count = 0;
    for (int32_t i = 0; i <= LastObject; ++i) {
        pumpAt(i);
        if (ObjectTable[i] && ObjectTable[i]->header.kind == OBJ_POLYGON)
            ++count;
    }
    for (int32_t e = 0; table && e < entries; ++e)
        count += table[e].triangleCount;
    // No more triangles can ever exist than the object table holds; a larger
    // sum fails when its temporaries are made.
    return count > MaxObjects ? MaxObjects : static_cast<int32_t>(count);
}

void NormalizeVector(float v[3])
{
    const float length = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!(length > 0.0f) || !isfinite(length)) {
        v[0] = v[1] = v[2] = 0.0f;
        return;
    }
    v[0] /= length;
    v[1] /= length;
    v[2] /= length;
}

int32_t ComputeNormals()
{
    int32_t filled = 0;
    for (int32_t i = 0; i <= LastObject && filled < RenderListCount; ++i) {
        pumpAt(i);
        const PointRec* p[3];
        if (!faceCorners(ObjectTable[i], p))
            continue;
        float u[3] = {float(p[1]->x - p[0]->x), float(p[1]->y - p[0]->y), float(p[1]->z - p[0]->z)};
        float v[3] = {float(p[2]->x - p[0]->x), float(p[2]->y - p[0]->y), float(p[2]->z - p[0]->z)};
        NormalizeVector(u);
        NormalizeVector(v);
        float n[3] = {-(u[1] * v[2] - v[1] * u[2]), -(u[2] * v[0] - v[2] * u[0]), -(u[0] * v[1] - v[0] * u[1])};
        NormalizeVector(n);
        RenderFaceRec& face = RenderList[filled++];
        face.object = i;
        face.normal[0] = n[0];
        face.normal[1] = n[1];
        face.normal[2] = n[2];
    }
    return filled;
}

// The true centre of the corners, in the frame the points are in; the
// shading takes the camera in the same frame.
void ComputeCenters()
{
    for (int32_t i = 0; i < RenderListCount; ++i) {
        pumpAt(i);
        RenderFaceRec& face = RenderList[i];
        const PointRec* p[3];
        if (!validObject(face.object) || !faceCorners(ObjectTable[face.object], p))
            continue;
        const float sx = float(p[0]->x) + float(p[1]->x) + float(p[2]->x);
        const float sy = float(p[0]->y) + float(p[1]->y) + float(p[2]->y);
        const float sz = float(p[0]->z) + float(p[1]->z) + float(p[2]->z);
        face.center[0] = float(sx / 3.0);
        face.center[1] = float(sy / 3.0);
        face.center[2] = float(sz / 3.0);
    }
}

void SortRenderList()
{
    AbortRequested = 0;
    if (!RenderList)
        return;
    const size_t count = size_t(RenderListCount);
    SortKey* keys = static_cast<SortKey*>(malloc(count * sizeof(SortKey)));
    if (!keys) {
        // Slower, but the same order.
        SortHuge(RenderList, count, sizeof(RenderFaceRec), CompareRenderFaces);
        return;
    }
    for (size_t i = 0; i < count; ++i) {
        const bool valid = validObject(RenderList[i].object);
        keys[i].depth = valid ? depthKey(RenderList[i]) : 0.0f;
        keys[i].face = valid ? int32_t(i) : ~int32_t(i);
    }
    keyComparisons = 0;
    sortKeys(keys, count);
    // The faces follow their keys, one cycle of the permutation at a time;
    // a key placed is marked by pointing at its own place. An aborted sort
    // leaves the faces as partly sorted as the keys.
    for (size_t i = 0; i < count; ++i) {
        if (sourceOf(keys[i]) == i)
            continue;
        const RenderFaceRec held = RenderList[i];
        size_t to = i;
        for (;;) {
            const size_t from = sourceOf(keys[to]);
            keys[to].face = int32_t(to);
            if (from == i) {
                RenderList[to] = held;
                break;
            }
            RenderList[to] = RenderList[from];
            to = from;
        }
    }
    free(keys);
}

int CompareRenderFaces(const void* a, const void* b)
{
    PumpMessages();
    const RenderFaceRec& first = *static_cast<const RenderFaceRec*>(a);
    const RenderFaceRec& second = *static_cast<const RenderFaceRec*>(b);
    if (!validObject(first.object))
        return 1;
    if (!validObject(second.object))
        return -1;
    const float keyFirst = depthKey(first);
    const float keySecond = depthKey(second);
    if (keyFirst < keySecond)
        return 1;
    if (keyFirst > keySecond)
        return -1;
    return 0;
}

void ComputeShading()
{
    // The camera in the frame of the points: in camera space it stands at
    // the origin of the turned space, and the user's points were moved back
    // by the target's depth.
    float camera[3];
    if (CameraSpace) {
        camera[0] = 0.0f;
        camera[1] = 0.0f;
        camera[2] = float(-CameraTargetDepth);
    } else {
        const PointRec* eye = PointTable[PT_CAMERA];
        camera[0] = float(eye->x);
        camera[1] = float(eye->y);
        camera[2] = float(eye->z);
    }
    for (int32_t i = 0; i < RenderListCount; ++i) {
        pumpAt(i);
        RenderFaceRec& face = RenderList[i];
        if (!validObject(face.object))
            continue;
        float light[3] = {face.center[0] - camera[0], face.center[1] - camera[1], face.center[2] - camera[2]};
        NormalizeVector(light);
        const float intensity =
            fabsf(face.normal[0] * light[0] + face.normal[1] * light[1] + face.normal[2] * light[2]);
        const float shade = intensity * FULL_SHADE;
        // Rounding can carry a head-on face a hair past full.
        face.shade = shade >= 0.0f && shade <= FULL_SHADE ? static_cast<int16_t>(shade)
                     : shade > FULL_SHADE                 ? static_cast<int16_t>(FULL_SHADE)
                                                          : 0;
    }
}

HPALETTE SelectGreyPalette(HDC hdc, HPALETTE* previous)
{
    *previous = nullptr;
    LOGPALETTE* record = static_cast<LOGPALETTE*>(AllocZeroed(GREY_PALETTE_RECORD));
    if (!record)
        return nullptr;
    record->palVersion = 0x300;
    record->palNumEntries = GREY_LEVELS;
    PALETTEENTRY* entries = record->palPalEntry;
    for (int i = 0; i < GREY_LEVELS; ++i) {
        entries[i].peRed = entries[i].peGreen = entries[i].peBlue = static_cast<BYTE>(i);
        entries[i].peFlags = PC_RESERVED;
    }
    HPALETTE grey = CreatePalette(record);
    free(record);
    if (!grey)
        return nullptr;
    *previous = SelectPalette(hdc, grey, FALSE);
    RealizePalette(hdc);
    return grey;
}

void RestoreGreyPalette(HDC hdc, HPALETTE grey, HPALETTE previous)
{
    if (!grey)
        return;
    if (previous)
        SelectPalette(hdc, previous, FALSE);
    DeleteObject(grey);
}

void RemoveRenderTemporaries(int32_t firstPoint, int32_t firstObject)
{
    if (firstObject < 0)
        firstObject = 0;
    if (firstPoint < 0)
        firstPoint = 0;
    // Freeing lowers the Last counter; an empty slot is stepped over the same
    // way so the loops always end.
    while (LastObject >= firstObject) {
        if (ObjectTable[LastObject])
            FreeObject(LastObject);
        else
            --LastObject;
    }
    while (LastPoint >= firstPoint) {
        if (PointTable[LastPoint])
            FreePoint(LastPoint);
        else
            --LastPoint;
    }
}

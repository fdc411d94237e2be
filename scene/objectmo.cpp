#include "scene/objectmo.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unordered_map>
#include <vector>

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "scene/util.h"
#include "view/erasure.h"
#include "view/palette.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"
#include "view/toolstate.h"

namespace {

// The line Clean Database names when its two work arrays cannot be made.
constexpr int LINE_CLEAN_DATABASE_ARRAYS = 1181;

bool validRange(int32_t first, int32_t last, int32_t lastIndex)
{
    return first >= 0 && last >= 0 && first <= lastIndex && last <= lastIndex && first <= last;
}

// How many of the three ObjectPointRefs are fields of their own: a one-point
// object's centre appears three times and must be renumbered once.
int distinctReferences(const ObjectRec* object)
{
    const int16_t kind = object->header.kind;
    return kind == OBJ_POLYGON || kind == OBJ_PARALLELOGRAM ? 3 : 1;
}

// Moves the entries after the freed range down over it, keeping their order,
// and empties the slots past the new end so that no record is listed twice.
template <typename Record>
void closeGap(Record** table, int32_t first, int32_t last, int32_t lastBefore)
{
    const int32_t count = last - first + 1;
    const int32_t tail = lastBefore - last;
    if (tail > 0)
        memmove(&table[first], &table[last + 1], static_cast<size_t>(tail) * sizeof *table);
    for (int32_t i = lastBefore - count + 1; i <= lastBefore; ++i)
        table[i] = nullptr;
}

// A picked record either went with the range or moved down with the rest.
void followRangeDeletion(int32_t& current, int32_t first, int32_t last)
{
    if (current >= first && current <= last)
        current = -1;
    else if (current > last)
        current -= last - first + 1;
}

// Marks (active := 1) every object that uses a point of first..last and
// clears the mark of all others, whose later references move down by the
// size of the range.
void renumberObjectsForPointRange(int32_t first, int32_t last)
{
    const int32_t count = last - first + 1;
    for (int32_t o = 0; o <= LastObject; ++o) {
        if (!LoadObjectPointRefs(o))
            continue;
        ObjectRec* object = ObjectTable[o];
        const int refs = distinctReferences(object);
        bool uses = false;
        for (int k = 0; k < refs; ++k) {
            const int32_t point = *ObjectPointRefs[k];
            if (point >= first && point <= last)
                uses = true;
        }
        object->header.active = uses ? 1 : 0;
        if (uses)
            continue;
        for (int k = 0; k < refs; ++k)
            if (*ObjectPointRefs[k] > last)
                *ObjectPointRefs[k] -= count;
    }
}

void freePointRange(HDC windowDC, HDC memoryDC, int32_t first, int32_t last)
{
    const int32_t lastBefore = LastPoint;
    for (int32_t i = first; i <= last; ++i) {
        ErasePointMarker(windowDC, memoryDC, PointTable[i]);
        FreePoint(i);
    }
    closeGap(PointTable, first, last, lastBefore);
    followRangeDeletion(CurrentPoint, first, last);
}

bool usesPoint(int32_t object, int32_t point)
{
    if (!LoadObjectPointRefs(object))
        return false;
    return *ObjectPointRefs[0] == point || *ObjectPointRefs[1] == point || *ObjectPointRefs[2] == point;
}

void statusLine(const char* text)
{
    if (StatusPopup)
        SendMessageA(StatusPopup, WM_COMMAND, STATUS_LINE_1, reinterpret_cast<LPARAM>(text));
}

// Restores a busy flag however the operation ends.
class FlagScope {
public:
    explicit FlagScope(uint8_t& flag) : flag_(flag), before_(flag) { flag_ = 1; }
    ~FlagScope() { flag_ = before_; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    uint8_t& flag_;
    uint8_t before_;
};

// Frees, each after its erasure, the objects of 0..LastObject that `doomed`
// names, and moves the others down over the gaps in one pass, keeping their
// order. The picked object follows its record, or becomes -1 with it.
template <typename Doomed>
void compactObjects(HDC windowDC, HDC memoryDC, Doomed doomed)
{
    const int32_t lastBefore = LastObject;
    int32_t kept = 0;
    int32_t current = CurrentObject;
    for (int32_t o = 0; o <= lastBefore; ++o) {
        ObjectRec* object = ObjectTable[o];
        if (doomed(o)) {
            if (CurrentObject == o)
                current = -1;
            EraseObject(windowDC, memoryDC, object);
            FreeObject(o);
            continue;
        }
        if (CurrentObject == o)
            current = kept;
        ObjectTable[o] = nullptr;
        ObjectTable[kept++] = object;
    }
    if (CurrentObject > lastBefore)
        current = CurrentObject - (lastBefore + 1 - kept);
    CurrentObject = current;
}

}  // namespace

void DeleteObjectRange(HDC windowDC, HDC memoryDC, int32_t first, int32_t last)
{
    if (!ObjectTable || !validRange(first, last, LastObject))
        return;
    const int32_t lastBefore = LastObject;
    for (int32_t i = first; i <= last; ++i) {
        EraseObject(windowDC, memoryDC, ObjectTable[i]);
        FreeObject(i);
    }
    closeGap(ObjectTable, first, last, lastBefore);
    followRangeDeletion(CurrentObject, first, last);
}

void DeletePointRange(HDC windowDC, HDC memoryDC, int32_t first, int32_t last)
{
    if (!PointTable || !validRange(first, last, LastPoint))
        return;
    renumberObjectsForPointRange(first, last);
    DeleteMarkedObjects(windowDC, memoryDC);
    freePointRange(windowDC, memoryDC, first, last);
}

void RemovePointRange(int32_t first, int32_t last)
{
    if (!PointTable || !validRange(first, last, LastPoint))
        return;
    renumberObjectsForPointRange(first, last);
    freePointRange(nullptr, nullptr, first, last);
}

namespace {

// One DeletePointRange per run of active points: slow on a large scene, but
// it needs no memory, so DeleteActivePoints falls back on it when its
// renumbering table cannot be made. The points before a run are inactive
// and stay so, so the search for the next run goes on where the last one
// began.
void deleteActivePointsRunByRun(HDC windowDC, HDC memoryDC)
{
    int32_t start = 0;
    while (start <= LastPoint) {
        if (!PointTable[start]->active) {
            ++start;
            continue;
        }
        int32_t end = start;
        while (end < LastPoint && PointTable[end + 1]->active)
            ++end;
        DeletePointRange(windowDC, memoryDC, start, end);
    }
}

}  // namespace

// Deleting run by run renumbers every object and moves the table tail once
// per run: minutes on a large scene with scattered active points. One pass
// gives the same numbering: a point's new index is its index less the
// deleted points before it, and a reference past the table (never made by
// this program) moves down by all of them, as it did run by run.
void DeleteActivePoints(HDC windowDC, HDC memoryDC)
{
    if (!PointTable || LastPoint < 0)
        return;
    const int32_t lastBefore = LastPoint;
    const size_t count = static_cast<size_t>(lastBefore) + 1;
    int32_t* newIndex = static_cast<int32_t*>(AllocZeroed(count * sizeof(int32_t)));
    if (!newIndex) {
        deleteActivePointsRunByRun(windowDC, memoryDC);
        return;
    }
    int32_t removed = 0;
    for (int32_t p = 0; p <= lastBefore; ++p) {
        if (PointTable[p]->active) {
            newIndex[p] = -1;
            ++removed;
        } else {
            newIndex[p] = p - removed;
        }
    }
    if (removed == 0) {
        free(newIndex);
        return;
    }

    // An object that uses a deleted point is marked for deletion; every other
    // one ends unmarked with its references renumbered.
    for (int32_t o = 0; o <= LastObject; ++o) {
        if (!LoadObjectPointRefs(o))
            continue;
        ObjectRec* object = ObjectTable[o];
        const int refs = distinctReferences(object);
        bool uses = false;
        for (int k = 0; k < refs; ++k) {
            const int32_t point = *ObjectPointRefs[k];
            if (point >= 0 && point <= lastBefore && newIndex[point] < 0)
                uses = true;
        }
        object->header.active = uses ? 1 : 0;
        if (uses)
            continue;
        for (int k = 0; k < refs; ++k) {
            const int32_t point = *ObjectPointRefs[k];
            if (point > lastBefore)
                *ObjectPointRefs[k] = point - removed;
            else if (point >= 0)
                *ObjectPointRefs[k] = newIndex[point];
        }
    }
    DeleteMarkedObjects(windowDC, memoryDC);

    int32_t kept = 0;
    for (int32_t p = 0; p <= lastBefore; ++p) {
        PointRec* point = PointTable[p];
        if (newIndex[p] < 0) {
            ErasePointMarker(windowDC, memoryDC, point);
            FreePoint(p);
            continue;
        }
        PointTable[p] = nullptr;
        PointTable[kept++] = point;
    }
    if (CurrentPoint > lastBefore)
        CurrentPoint -= removed;
    else if (CurrentPoint >= 0)
        CurrentPoint = newIndex[CurrentPoint];
    free(newIndex);
}

// One pass, as DeleteActivePoints.
void DeleteMarkedObjects(HDC windowDC, HDC memoryDC)
{
    if (!ObjectTable)
        return;
    compactObjects(windowDC, memoryDC, [](int32_t o) { return ObjectTable[o]->header.active != 0; });
}

void MergePoints(DrawContext* ctx, int32_t from, int32_t to)
{
    if (from < 0 || to < 0) {
        AppMessageBox(nullptr, "One Number to Small", "Error", MB_OK | MB_ICONINFORMATION);
        return;
    }
    // A number picked before the points were renumbered may name no point
    // any more; stored into a face it would refer to nothing.
    if (from > LastPoint || to > LastPoint) {
        AppMessageBox(nullptr, "One Number too Large", "Error", MB_OK | MB_ICONINFORMATION);
        return;
    }
    HDC windowDC = ctx ? ctx->windowDC : nullptr;
    HDC memoryDC = ctx ? ctx->memoryDC : nullptr;
    for (int32_t o = 0; o <= LastObject; ++o) {
        if (!usesPoint(o, from))
            continue;
        EraseObjectWithVertices(windowDC, memoryDC, ObjectTable[o]);
        LoadObjectPointRefs(o);
        for (PackedI32* ref : ObjectPointRefs)
            if (*ref == from)
                *ref = to;
        RedrawObjectSelected(windowDC, memoryDC, ObjectTable[o]);
    }
    RedrawPointMarker(windowDC, memoryDC, PointTable[from], SELECTEDPOINTCOLOR);
}

int ComparePointCopies(const void* a, const void* b)
{
    const PointCopy* p = static_cast<const PointCopy*>(a);
    const PointCopy* q = static_cast<const PointCopy*>(b);
    const double left[3] = {p->x, p->y, p->z};
    const double right[3] = {q->x, q->y, q->z};
    for (int k = 0; k < 3; ++k) {
        if (left[k] > right[k])
            return -1;
        if (!(left[k] == right[k]))
            return 1;
    }
    return 0;
}

void CleanDatabase(HWND)
{
    if (!PointTable || LastPoint < 0)
        return;
    const size_t count = static_cast<size_t>(LastPoint) + 1;
    PointCopy* copies = static_cast<PointCopy*>(AllocZeroed(count * sizeof(PointCopy)));
    int32_t* remap = static_cast<int32_t*>(AllocZeroed(count * sizeof(int32_t)));
    if (!copies || !remap) {
        free(copies);
        free(remap);
        ShowAllocError("objectmo", LINE_CLEAN_DATABASE_ARRAYS);
        return;
    }
    // The copies and the remap table hold the numbering of the start: no
    // input may reach a command while the messages are pumped.
    FlagScope hold(InputHeld);

    for (size_t i = 0; i < count; ++i) {
        const PointRec* point = PointTable[i];
        copies[i].x = point->x;
        copies[i].y = point->y;
        copies[i].z = point->z;
        copies[i].index = static_cast<int32_t>(i);
    }

    PumpMessages();
    statusLine("Sorting Points          ");
    AbortRequested = 0;
    SortHuge(copies, count, sizeof(PointCopy), ComparePointCopies);

    PumpMessages();
    for (size_t i = 0; i < count; ++i) {
        PointTable[i]->mark = 0;
        remap[i] = static_cast<int32_t>(i);
    }

    PumpMessages();
    statusLine("Reassigning Connections ");
    int32_t keep = copies[0].index;
    for (size_t s = 1; s < count; ++s) {
        const PointCopy& here = copies[s];
        const PointCopy& before = copies[s - 1];
        if (here.x == before.x && here.y == before.y && here.z == before.z) {
            PointTable[here.index]->mark = 1;
            remap[here.index] = keep;
        } else {
            keep = here.index;
        }
    }

    statusLine("Reassigning Points      ");
    const int32_t lastPoint = static_cast<int32_t>(count) - 1;
    for (int32_t o = 0; o <= LastObject; ++o) {
        PumpMessages();
        if (!LoadObjectPointRefs(o))
            continue;
        const int refs = distinctReferences(ObjectTable[o]);
        for (int k = 0; k < refs; ++k) {
            const int32_t point = *ObjectPointRefs[k];
            // A reference that names no point of the scene is not ours to move.
            if (point >= 0 && point <= lastPoint)
                *ObjectPointRefs[k] = remap[point];
        }
    }

    // Removing the marked points run by run would move the table tail once
    // per run; one pass gives the same numbering. remap becomes the new
    // index of every kept point.
    int32_t removed = 0;
    for (int32_t s = 0; s <= lastPoint; ++s) {
        PumpMessages();
        if (!PointTable[s]->mark) {
            remap[s] = s - removed;
            continue;
        }
        if (s == 0 || !PointTable[s - 1]->mark) {
            char text[64];
            snprintf(text, sizeof text, "Deleting Point %ld                   ", static_cast<long>(s - removed));
            statusLine(text);
        }
        ++removed;
    }
    if (removed > 0) {
        for (int32_t o = 0; o <= LastObject; ++o) {
            if (!LoadObjectPointRefs(o))
                continue;
            ObjectRec* object = ObjectTable[o];
            object->header.active = 0;
            const int refs = distinctReferences(object);
            for (int k = 0; k < refs; ++k) {
                const int32_t point = *ObjectPointRefs[k];
                if (point >= 0 && point <= lastPoint)
                    *ObjectPointRefs[k] = remap[point];
            }
        }
        if (CurrentPoint >= 0 && CurrentPoint <= lastPoint)
            CurrentPoint = PointTable[CurrentPoint]->mark ? -1 : remap[CurrentPoint];

        int32_t kept = 0;
        for (int32_t s = 0; s <= lastPoint; ++s) {
            PointRec* point = PointTable[s];
            if (point->mark) {
                FreePoint(s);
                continue;
            }
            PointTable[s] = nullptr;
            PointTable[kept++] = point;
        }
    }
    free(copies);
    free(remap);
}

void AddBackFaces(HWND)
{
    const int32_t last = LastObject;
    AbortRequested = 0;
    OperationBusy = 1;
    for (int32_t i = 0; i <= last && !AbortRequested; ++i) {
        PumpMessages();
        const int16_t kind = ObjectTable[i]->header.kind;
        if (kind != OBJ_POLYGON && kind != OBJ_PARALLELOGRAM)
            continue;
        const int32_t copy = NewObject(kind);
        if (copy == -1) {
            ShowAllocError("objectmo",
                           kind == OBJ_POLYGON ? OBJECTMO_LINE_TRIANGLE_COPY : OBJECTMO_LINE_PARALLELOGRAM_COPY);
            AbortRequested = 1;
            continue;
        }
        // Triangles and parallelograms share one layout.
        const PolygonRec& face = ObjectTable[i]->polygon;
        PolygonRec& twin = ObjectTable[copy]->polygon;
        twin.kind = face.kind;
        twin.active = face.active;
        twin.attribute = face.attribute;
        twin.pointA = face.pointA;
        twin.pointB = face.pointC;
        twin.pointC = face.pointB;
    }
    OperationBusy = 0;
}

namespace {

// A triangle and its twins: same attribute, same first point, the other two
// in either order.
struct FaceKey {
    int16_t attribute;
    int32_t a, low, high;
    bool operator==(const FaceKey& other) const
    {
        return attribute == other.attribute && a == other.a && low == other.low && high == other.high;
    }
};

struct FaceKeyHash {
    size_t operator()(const FaceKey& key) const
    {
        uint64_t h = static_cast<uint16_t>(key.attribute);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.a);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.low);
        h = h * 0x9E3779B97F4A7C15ull ^ static_cast<uint32_t>(key.high);
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

FaceKey keyOf(const PolygonRec& face)
{
    const int32_t b = face.pointB;
    const int32_t c = face.pointC;
    return FaceKey{face.attribute, face.pointA, b < c ? b : c, b < c ? c : b};
}

}  // namespace

// Comparing every pair of triangles takes hours on a large scene. Instead
// every triangle is chained to the next one with the same key; reaching a
// triangle that no earlier one removed, the walk dooms the rest of its chain,
// which is what the pairwise search deletes. The doomed records are freed in
// one pass at the end.
void RemoveBackFaces(DrawContext* ctx, HWND hwnd)
{
    AbortRequested = 0;
    OperationBusy = 1;
    HCURSOR previousCursor = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    OpenStatusPopup();

    const int32_t lastBefore = LastObject;
    const size_t count = lastBefore >= 0 ? static_cast<size_t>(lastBefore) + 1 : 0;
    std::vector<int32_t> nextTwin(count, -1);
    std::vector<uint8_t> doomed(count, 0);
    {
        std::unordered_map<FaceKey, int32_t, FaceKeyHash> chainTail;
        chainTail.reserve(count);
        for (int32_t o = 0; o <= lastBefore; ++o) {
            const ObjectRec* object = ObjectTable[o];
            if (object->header.kind != OBJ_POLYGON)
                continue;
            auto found = chainTail.emplace(keyOf(object->polygon), o);
            if (!found.second) {
                nextTwin[found.first->second] = o;
                found.first->second = o;
            }
        }
    }

    int32_t doomedTotal = 0;
    int32_t doomedPassed = 0;
    for (int32_t o = 0; o <= lastBefore; ++o) {
        if (doomed[o]) {
            ++doomedPassed;
            continue;
        }
        if (AbortRequested)
            break;
        char text[64];
        snprintf(text, sizeof text, "%ld out of %ld", static_cast<long>(o - doomedPassed),
                 static_cast<long>(lastBefore - doomedTotal));
        statusLine(text);
        PumpMessages();
        if (ObjectTable[o]->header.kind != OBJ_POLYGON)
            continue;
        for (int32_t twin = nextTwin[o]; twin != -1; twin = nextTwin[twin]) {
            doomed[twin] = 1;
            ++doomedTotal;
        }
    }

    if (doomedTotal > 0)
        compactObjects(ctx ? ctx->windowDC : nullptr, ctx ? ctx->memoryDC : nullptr,
                       [&doomed](int32_t o) { return doomed[o] != 0; });

    CloseStatusPopup();
    SetCursor(previousCursor);
    OperationBusy = 0;
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

namespace {

void swapElements(unsigned char* a, unsigned char* b, size_t width)
{
    if (a == b)
        return;
    unsigned char buffer[64];
    while (width > 0) {
        const size_t n = width < sizeof buffer ? width : sizeof buffer;
        memcpy(buffer, a, n);
        memcpy(a, b, n);
        memcpy(b, buffer, n);
        a += n;
        b += n;
        width -= n;
    }
}

void sortRange(unsigned char* base, size_t count, size_t width, SortCompare compare)
{
    for (;;) {
        if (AbortRequested)
            return;
        if (count <= 2) {
            if (count == 2 && compare(base, base + width) > 0)
                swapElements(base, base + width, width);
            return;
        }

        // Median of three into the first element, which becomes the pivot.
        unsigned char* const first = base;
        unsigned char* const end = base + count * width;
        unsigned char* mid = base + (count / 2) * width;
        unsigned char* last = end - width;
        if (compare(mid, last) > 0)
            swapElements(mid, last, width);
        if (compare(mid, first) > 0)
            swapElements(mid, first, width);
        else if (compare(first, last) > 0)
            swapElements(first, last, width);
        if (count == 3) {
            swapElements(first, mid, width);
            return;
        }

        // Elements equal to the pivot gather right behind it, in
        // first .. pivotEnd; smaller ones follow up to left, larger ones lie
        // after right.
        unsigned char* const pivot = first;
        unsigned char* left = first + width;
        unsigned char* pivotEnd = left;
        unsigned char* right = last;
        bool done = false;
        while (!done && left < right) {
            if (AbortRequested)
                return;
            for (;;) {
                const int order = compare(left, pivot);
                if (order > 0)
                    break;
                if (order == 0) {
                    swapElements(left, pivotEnd, width);
                    pivotEnd += width;
                }
                if (left < right) {
                    left += width;
                } else {
                    done = true;
                    break;
                }
            }
            while (!done && left < right) {
                const int order = compare(pivot, right);
                if (order < 0) {
                    right -= width;
                    continue;
                }
                swapElements(left, right, width);
                if (order != 0) {
                    left += width;
                    right -= width;
                }
                break;
            }
        }
        if (compare(left, pivot) <= 0)
            left += width;

        // The equal block moves to the end of the smaller ones.
        unsigned char* front = first;
        unsigned char* back = left - width;
        while (front < pivotEnd && back >= pivotEnd) {
            swapElements(front, back, width);
            front += width;
            back -= width;
        }

        if (AbortRequested)
            return;
        const size_t lowerCount = static_cast<size_t>(left - pivotEnd) / width;
        const size_t upperCount = static_cast<size_t>(end - left) / width;
        // The smaller part by recursion, the larger one in this call, so the
        // depth stays logarithmic.
        if (lowerCount < upperCount) {
            sortRange(first, lowerCount, width, compare);
            base = left;
            count = upperCount;
        } else {
            sortRange(left, upperCount, width, compare);
            base = first;
            count = lowerCount;
        }
    }
}

}  // namespace

int SortHuge(void* base, size_t count, size_t width, SortCompare compare)
{
    if (base && width > 0 && compare)
        sortRange(static_cast<unsigned char*>(base), count, width, compare);
    return 0;
}

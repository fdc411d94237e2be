// Scene maintenance: deleting and renumbering records, merging points,
// Clean Database, back faces, and the sort and the progress line they share
// with the renders.
#pragma once

#include <stddef.h>
#include <stdint.h>
#include <windows.h>

#include "scene/records.h"

// What the picture is told while records change under it. Each call comes
// just before a record is freed or re-pointed, or just after it was
// re-pointed. This one does nothing; the view supplies one that draws.
class RecordWatcher {
public:
    virtual ~RecordWatcher() = default;
    virtual void pointRemoving(const PointRec*) const {}
    virtual void objectRemoving(const ObjectRec*) const {}
    virtual void objectRepointing(const ObjectRec*) const {}
    virtual void objectRepointed(const ObjectRec*) const {}
};

// Deletions. A range with a negative bound, a bound past the last record or
// first > last changes nothing. The watcher hears of every deleted record.
// CurrentPoint and CurrentObject become -1 when their record goes and follow
// their record when it moves down.
void DeleteObjectRange(const RecordWatcher& watcher, int32_t first, int32_t last);
// Also deletes every object that uses one of the points; afterwards every
// remaining object is inactive.
void DeletePointRange(const RecordWatcher& watcher, int32_t first, int32_t last);
// Every active point, and every object that uses one, in one pass; the
// numbering is that of deleting one run of active points at a time.
void DeleteActivePoints(const RecordWatcher& watcher);
// Every object whose active flag is set, in one pass.
void DeleteMarkedObjects(const RecordWatcher& watcher);
// DeletePointRange without a watcher; objects that used a removed point keep
// their stale references and are left active for the caller to delete.
void RemovePointRange(int32_t first, int32_t last);

// Re-points every object that uses point `from` to point `to` (the two points
// the Pointmerge tool picked, in that order), telling the watcher before and
// after each. A negative number is refused with "One Number to Small", one
// past LastPoint with "One Number too Large"; nothing changes then and the
// result is false.
bool MergePoints(const RecordWatcher& watcher, int32_t from, int32_t to);

// Merges points that lie at exactly the same position: each group keeps the
// point of its first sorted copy, every reference is re-pointed to it, the
// others are removed and the numbering closed. Input is held while it pumps
// messages; Esc does not stop it. Progress goes to the "Status" popup when
// one is open.
void CleanDatabase(HWND hwnd);
// Appends, for every triangle and parallelogram present at the start, a copy
// with its second and third points exchanged. Esc stops it.
void AddBackFaces(HWND hwnd);
// Deletes every later triangle that has the same attribute, the same first
// point and the same other two points in either order as an earlier one.
// Busy while it pumps messages, so Esc stops it; shows its progress in the
// popup when one is open.
void RemoveBackFaces(const RecordWatcher& watcher);

// Shows `text` on the first line of the "Status" popup when one is open.
void ShowProgressLine(const char* text);

// Three-way comparison of two element addresses.
typedef int (*SortCompare)(const void* a, const void* b);
// Quicksort in place, median of three, equal keys gathered beside the pivot.
// Width 0 sorts nothing. Returns at once when AbortRequested is set, leaving
// the array partly sorted. Always 0.
int SortHuge(void* base, size_t count, size_t width, SortCompare compare);

// One entry of Clean Database's sorted copy of the points.
#pragma pack(push, 1)
struct PointCopy {
    double x, y, z;
    int32_t index;
    uint8_t spare[4];
};
#pragma pack(pop)
static_assert(sizeof(PointCopy) == 32, "PointCopy");

// By x, then y, then z, each descending: -1 when a's value is greater, 1 when
// it is smaller or the two do not compare, 0 when all three are equal.
int ComparePointCopies(const void* a, const void* b);

// The allocation-failure lines AddBackFaces names.
constexpr int OBJECTMO_LINE_TRIANGLE_COPY = 402;
constexpr int OBJECTMO_LINE_PARALLELOGRAM_COPY = 426;

// Steps that many format libraries take the same way: a reader making a
// scene point from three numbers of its file, a writer of faces only
// telling which objects it can write, and a writer that carries points only
// as parts of its objects counting the points it loses. Portable: no
// <windows.h>.
#pragma once

#include <stdint.h>

#include <vector>

#include "plugins/support/plugsup.h"

// Makes a scene point at (x, y, z) with `active` stored as given. Numbers
// that are not all finite make no record: `*index` is -1 and one is added
// to `*notFinite` (null where the reader has already left such numbers out
// and counted them). False only when the program refused the record
// (`*index` -1); the reader then shows its box and ends the load.
bool NewScenePoint(const PluginHost* host, PointRec* const* points, double x, double y, double z, uint8_t active,
                   long* notFinite, int32_t* index);

// One corner of a face as a writer writes it: its scene point (-1 for the
// fourth corner of a parallelogram, which no point holds) and its values.
struct FaceCorner {
    int32_t point;
    double x, y, z;
};

// A face that a writer can write: a triangle's three corners A, B, C, or a
// parallelogram's A, B, C and its fourth corner D = B + C - A, opposite A.
struct WritableFace {
    const PolygonRec* face;  // a parallelogram has the same layout
    bool parallelogram;
    int corners;             // 3 or 4
    FaceCorner corner[4];
};

// Whether `object` is a face that a writer of faces only can write: a
// triangle or a parallelogram on points the scene has, every value of
// every corner (the fourth too) one that `fits` accepts. Anything else is
// counted once in `*leftOut`: no record or another kind of object, a face
// on a point the scene does not have, a value that does not fit.
bool TakeWritableFace(const PluginBlock& block, const ObjectRec* object, bool (*fits)(double value),
                      WritableFace* face, long* leftOut);

// For `fits`: any finite number.
inline bool FitsDouble(double value) { return isfinite(value); }

// The points `object` stands on (a face's three corners, a primitive's
// centre) into `refs`, and how many; 0 for a kind that stands on none.
int ObjectPointIndices(const ObjectRec* object, int32_t refs[3]);

// For a format whose points go out only as parts of the objects written (a
// face's corners, a primitive's centre): the points those objects stand on.
// A point that none of them stands on is lost with the save and counted.
struct CarriedPoints {
    std::vector<uint8_t> carried;  // one flag per scene point
};
// Marks the points that `object`, which went into the file, stands on.
void CarryPoints(CarriedPoints* points, const PluginBlock& block, const ObjectRec* object);
// The points of the scene that no written object stands on.
long PointsNotCarried(const CarriedPoints& points, const PluginBlock& block);

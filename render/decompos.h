// The decomposition of spheres, annuli, superquadrics and parallelograms
// into vertices and triangles, for the renders and for PM_DECOMPOSE.
#pragma once

#include <stdint.h>

#include "scene/util.h"

// Selection codes: 21 takes all four kinds; 14 and 17 leave spheres out, 16
// and 18 spheres and annuli.
constexpr int16_t DECOMPOSE_ALL = 21;

// The number of objects 0..LastObject that the code selects.
int32_t CountDecompEntries(int16_t code);
// One entry per selected object, in object order. 0, or -1 when the table
// cannot be made (count 0, table null). An entry whose arrays cannot be made
// is left empty and the rest go on.
int16_t DecomposePrimitives(int16_t code, int32_t* count, DecompEntry** table);
// Frees the arrays of `count` entries and the table, and nulls the table.
void FreeDecomposition(int32_t count, DecompEntry** table);

int16_t DecomposeSphere(DecompEntry* entry, const ObjectRec* object);
int16_t DecomposeAnnulus(DecompEntry* entry, const ObjectRec* object);
int16_t DecomposeSuperquadric(DecompEntry* entry, const ObjectRec* object);
int16_t DecomposeParallelogram(DecompEntry* entry, const ObjectRec* object);

// Source lines that the allocation reports of the scratch arrays name.
constexpr int DECOMPOS_LINE_INNER_RING = 347;
constexpr int DECOMPOS_LINE_OUTER_RING = 355;
constexpr int DECOMPOS_LINE_SUPERQ = 555;

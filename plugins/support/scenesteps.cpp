/*
 * Shared steps for format readers and writers: making a scene point from numbers read, picking the
 * faces a face-only writer can write, and tracking which scene points the written objects stand
 * on. ObjectPointIndices feeds CarryPoints, which marks a flag for each written object as it goes
 * out. PointsNotCarried then counts the unmarked points, so it belongs after the last CarryPoints.
 * The counters passed in are only ever added to.
 */
#include "plugins/support/scenesteps.h"

bool NewScenePoint(const PluginHost* host, PointRec* const* points, double x, double y, double z, uint8_t active,
                   long* notFinite, int32_t* index)
{
    *index = -1;
    // Numbers that are not finite do not stop the load: the answer is true with index -1, so the
    // reader skips only this point.
    if (!AllFinite(x, y, z)) {
        if (notFinite)
            ++*notFinite;
        return true;
    }
    const int32_t made = host->newPoint(host->context);
    // -1 is the program refusing the record; any other answer is taken as a filled slot of
    // `points`.
    if (made == -1)
        return false;
    PointRec* point = points[made];
    point->x = x;
    point->y = y;
    point->z = z;
    point->active = active;
    *index = made;
    return true;
}

bool TakeWritableFace(const PluginBlock& block, const ObjectRec* object, bool (*fits)(double value),
                      WritableFace* face, long* leftOut)
{
    const int16_t kind = object ? object->header.kind : 0;
    if (!object || (kind != OBJ_POLYGON && kind != OBJ_PARALLELOGRAM)) {
        ++*leftOut;  // only faces have a form here
        return false;
    }
    face->face = &object->polygon;
    face->parallelogram = kind == OBJ_PARALLELOGRAM;
    face->corners = face->parallelogram ? 4 : 3;
    const int32_t refs[3] = {object->polygon.pointA, object->polygon.pointB, object->polygon.pointC};
    for (int k = 0; k < 3; ++k) {
        // An index outside 0..lastPoint, or an empty slot, counts as a missing corner.
        const PointRec* p = refs[k] >= 0 && refs[k] <= *block.lastPoint ? block.points[refs[k]] : nullptr;
        if (!p) {
            ++*leftOut;  // refers to nothing: there is no face to write
            return false;
        }
        face->corner[k] = {refs[k], p->x, p->y, p->z};
    }
    if (face->parallelogram) {
        const FaceCorner& a = face->corner[0];
        const FaceCorner& b = face->corner[1];
        const FaceCorner& c = face->corner[2];
        // The corner opposite A: A=(0,0,0), B=(1,0,0), C=(0,1,0) give D=(1,1,0).
        face->corner[3] = {-1, b.x + c.x - a.x, b.y + c.y - a.y, b.z + c.z - a.z};
    }
    // The check comes after D is built, so a D that leaves the range `fits` accepts is refused
    // even when A, B and C fit.
    for (int k = 0; k < face->corners; ++k) {
        const FaceCorner& c = face->corner[k];
        if (!fits(c.x) || !fits(c.y) || !fits(c.z)) {
            ++*leftOut;
            return false;
        }
    }
    return true;
}

int ObjectPointIndices(const ObjectRec* object, int32_t refs[3])
{
    switch (object->header.kind) {
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM:
        refs[0] = object->polygon.pointA, refs[1] = object->polygon.pointB, refs[2] = object->polygon.pointC;
        return 3;
    case OBJ_SPHERE: refs[0] = object->sphere.center; return 1;
    case OBJ_ANNULUS: refs[0] = object->annulus.center; return 1;
    case OBJ_SUPERQUADRIC: refs[0] = object->superq.center; return 1;
    case OBJ_WAVESOURCE: refs[0] = object->wave.center; return 1;
    case OBJ_LIGHTSOURCE: refs[0] = object->light.center; return 1;
    default: return 0;
    }
}

void CarryPoints(CarriedPoints* points, const PluginBlock& block, const ObjectRec* object)
{
    if (!object)
        return;
    int32_t refs[3];
    const int count = ObjectPointIndices(object, refs);
    if (count == 0)
        return;
    const int32_t lastPoint = *block.lastPoint;
    // The flags only grow, up to lastPoint+1 and filled with 0, so flags set by earlier calls
    // stay.
    if (lastPoint >= 0 && points->carried.size() < size_t(lastPoint) + 1)
        points->carried.resize(size_t(lastPoint) + 1, 0);
    for (int k = 0; k < count; ++k)
        if (refs[k] >= 0 && refs[k] <= lastPoint)
            points->carried[size_t(refs[k])] = 1;
}

long PointsNotCarried(const CarriedPoints& points, const PluginBlock& block)
{
    long lost = 0;
    for (int32_t i = 0; i <= *block.lastPoint; ++i)
        if (block.points[i] && (size_t(i) >= points.carried.size() || !points.carried[size_t(i)]))
            ++lost;
    return lost;
}

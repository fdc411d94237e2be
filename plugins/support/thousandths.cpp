/*
 * Turns scene points and faces into big-endian IFF-style chunks whose coordinates are signed
 * 32-bit thousandths, and reads such triples back as scene coordinates. IffBuilder appends to its
 * byte vector: open writes the chunk id and a placeholder size and returns the size field's
 * offset, and close, called after the chunk's contents are written, patches that field.
 * BuildFaceSet fills a FaceSet in two passes over the objects: first it learns which points are
 * used only by light sources, then it emits vertices and triangle corner indices.
 */
#include "plugins/support/thousandths.h"

#include <math.h>

#include <new>

#include "plugins/support/scenesteps.h"

// Bytes outside printable ASCII (0x20 to 0x7E) become '?', so an id taken from a damaged file can
// still be shown as text.
ChunkName NameOfChunk(const char id[4])
{
    ChunkName name;
    for (int i = 0; i < 4; ++i) {
        const unsigned char c = static_cast<unsigned char>(id[i]);
        name.text[i] = c >= 0x20 && c < 0x7F ? char(c) : '?';
    }
    name.text[4] = '\0';
    return name;
}

// The stored order is x, z, y: the second value goes to z and the third to y.
void ThousandthsToScene(const uint8_t* p, double* x, double* y, double* z)
{
    *x = int32_t(GetU32BE(p)) / 1000.0;
    *z = int32_t(GetU32BE(p + 4)) / 1000.0;
    *y = int32_t(GetU32BE(p + 8)) / 1000.0;
}

void IffBuilder::u32(uint32_t value)
{
    uint8_t b[4];
    PutU32BE(b, value);
    bytes.insert(bytes.end(), b, b + 4);
}

// The value is scaled and rounded to the nearest integer, so 1.5 is stored as 1500 and -0.25 as
// -250, in two's complement.
void IffBuilder::thousandths(double value)
{
    // Nothing that does not fit gets here; the test keeps the conversion defined all the same.
    const int32_t stored = FitsThousandths(value) ? int32_t(nearbyint(value * 1000.0)) : 0;
    u32(uint32_t(stored));
}

size_t IffBuilder::open(const char* four)
{
    id(four);
    const size_t at = bytes.size();
    u32(0);
    return at;
}

// The size counts the bytes after the 4-byte size field. If open put that field at offset 12 and
// the vector is now 26 bytes long, the size is 26 - 12 - 4 = 10.
void IffBuilder::close(size_t at)
{
    const uint64_t size = bytes.size() - at - 4;
    PutU32BE(bytes.data() + at, uint32_t(size > UINT32_MAX ? UINT32_MAX : size));
}

namespace {

bool writablePoint(const PointRec* p) { return p && AllFitThousandths(p->x, p->y, p->z); }

}  // namespace

bool BuildFaceSet(const PluginState* state, bool lightOnlyPointsToo, FaceSet* set)
{
    const PluginBlock& block = state->block;
    // A negative last index gives an empty use table, and every loop below then runs zero times.
    const int32_t lastPoint = *block.lastPoint;
    const int32_t lastObject = *block.lastObject;
    try {
        // How each point is used: 1 by a light source only, 2 by anything else.
        std::vector<uint8_t> use(size_t(lastPoint + 1 > 0 ? lastPoint + 1 : 0), 0);
        auto valid = [&](int32_t index) { return index >= 0 && index <= lastPoint && block.points[index]; };
        for (int32_t i = 0; i <= lastObject; ++i) {
            const ObjectRec* object = block.objects[i];
            if (!object)
                continue;
            const int16_t kind = object->header.kind;
            if (kind == OBJ_POLYGON || kind == OBJ_PARALLELOGRAM) {
                const int32_t refs[3] = {object->polygon.pointA, object->polygon.pointB, object->polygon.pointC};
                for (int32_t r : refs)
                    if (valid(r))
                        use[size_t(r)] = 2;
            } else if (kind == OBJ_LIGHTSOURCE) {
                const int32_t c = object->light.center;
                // A light marks its point only when nothing has marked it yet, so a point that a
                // face also uses stays 2 in either object order.
                if (valid(c) && use[size_t(c)] == 0)
                    use[size_t(c)] = 1;
            }
        }
        std::vector<int32_t> vertexOf(use.size(), -1);
        for (int32_t i = 0; i <= lastPoint; ++i) {
            // Light-only points are listed instead of written unless the caller asks for them as
            // vertices.
            if (use[size_t(i)] == 1 && !lightOnlyPointsToo) {
                set->lightOnly.push_back(i);
                continue;
            }
            const PointRec* p = block.points[i];
            if (!writablePoint(p)) {
                // Lost, and the faces on it with it.
                if (p)
                    ++set->leftOut.points;
                continue;
            }
            // Points that are not written keep vertexOf at -1.
            vertexOf[size_t(i)] = int32_t(set->vertices.size());
            set->vertices.push_back({p->x, p->y, p->z});
        }
        for (int32_t i = 0; i <= lastObject; ++i) {
            const ObjectRec* object = block.objects[i];
            if (!object)
                continue;
            const int16_t kind = object->header.kind;
            if (kind != OBJ_POLYGON && kind != OBJ_PARALLELOGRAM)
                continue;
            // A point that a face uses has its vertex when its values fit,
            // so a face that the filter takes has all three.
            WritableFace taken;
            if (!TakeWritableFace(block, object, FitsThousandths, &taken, &set->leftOut.objects))
                continue;
            int32_t v[3];
            for (int k = 0; k < 3; ++k)
                v[k] = vertexOf[size_t(taken.corner[k].point)];
            if (taken.parallelogram) {
                const FaceCorner& d = taken.corner[3];
                const int32_t fourth = int32_t(set->vertices.size());
                set->vertices.push_back({d.x, d.y, d.z});
                // The parallelogram's fourth corner gets its own new vertex, and the face becomes
                // two triangles: (v0, v1, v2) and (v1, fourth, v2).
                set->corners.insert(set->corners.end(), {v[0], v[1], v[2], v[1], fourth, v[2]});
            } else {
                set->corners.insert(set->corners.end(), {v[0], v[1], v[2]});
            }
        }
    } catch (const std::bad_alloc&) {
        // When memory runs out, this returns false and leaves whatever was already appended to the
        // set.
        return false;
    }
    return true;
}

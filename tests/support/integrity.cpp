/*
 * Checks the whole record store in a fixed chain and returns the first fault found as a sentence,
 * or an empty string when all checks pass. SceneIntegrityFault runs the checks in order, and each
 * runs only if the ones before it found nothing. The order matters: the later checks dereference
 * table entries and index ObjectKindSize by kind, which is sound only once the counters, the
 * density of the tables and the object kinds have passed. The checks keep no state of their own;
 * they read only the store's globals.
 */
#include "tests/support/integrity.h"

#include <math.h>
#include <stdio.h>
#include <string.h>

#include "scene/util.h"

namespace qntest {

namespace {

// Formats up to three longs into a 200-byte buffer, so a longer message is cut short by snprintf.
// Every %ld in `format` consumes one argument, and unused arguments are ignored.
std::string fault(const char* format, long a = 0, long b = 0, long c = 0)
{
    char text[200];
    snprintf(text, sizeof text, format, a, b, c);
    return text;
}

// Index of the first value of `values` that is not finite, or -1.
long firstNotFinite(const double* values, size_t count)
{
    // Count 0 returns -1, so an empty list is never a fault.
    for (size_t i = 0; i < count; ++i)
        if (!isfinite(values[i]))
            return long(i);
    return -1;
}

// The doubles of a record laid out as doubles only, read byte-wise so that
// a packed record at any address is fine.
template <typename T>
long firstNotFiniteIn(const T& record)
{
    // Copying into an aligned local array avoids reading misaligned doubles in place. The reported
    // index is the double's position in the record, e.g. 3 for its fourth double.
    static_assert(sizeof(T) % sizeof(double) == 0, "a record of doubles only");
    double values[sizeof(T) / sizeof(double)];
    memcpy(values, &record, sizeof values);
    return firstNotFinite(values, sizeof values / sizeof values[0]);
}

// True when `count` table entries from `entries` on are all empty; compares
// whole blocks, as the tables beyond their last record are long.
template <typename T>
bool allEmpty(T* const* entries, int64_t count)
{
    // A static block of 512 null pointers is compared against each slice. For example, count 1300
    // compares 512, 512, then 276 entries. A count of 0 or less returns true at once.
    static const T* const none[512] = {};
    while (count > 0) {
        const int64_t block = count < 512 ? count : 512;
        if (memcmp(entries, none, size_t(block) * sizeof *entries) != 0)
            return false;
        entries += block;
        count -= block;
    }
    return true;
}

// True when a NUL lies within the field's `size` bytes, so reading it as a C string stays inside
// the field.
bool terminated(const char* field, size_t size) { return memchr(field, '\0', size) != nullptr; }

std::string checkCounters()
{
    // Checked first, because every later check dereferences these tables.
    if (!PointTable || !ObjectTable || !AttributeTable || !GlobalSettings)
        return "the store is not built";
    // -1 means no points; the upper bound keeps LastPoint below the RESERVED_POINTS entries left
    // out at the top of the table.
    if (LastPoint < -1 || LastPoint > MaxPoints - 1 - RESERVED_POINTS)
        return fault("LastPoint %ld outside -1..%ld", LastPoint, MaxPoints - 1 - RESERVED_POINTS);
    if (LastObject < -1 || LastObject > MaxObjects - 1 - RESERVED_OBJECTS)
        return fault("LastObject %ld outside -1..%ld", LastObject, MaxObjects - 1 - RESERVED_OBJECTS);
    // At least one attribute must exist, which gives CurrentAttribute a valid range
    // 0..LastAttribute.
    if (LastAttribute < 0 || LastAttribute > MaxAttributes - 1)
        return fault("LastAttribute %ld outside 0..%ld", LastAttribute, MaxAttributes - 1);
    if (CurrentAttribute < 0 || CurrentAttribute > LastAttribute)
        return fault("CurrentAttribute %ld outside 0..%ld", CurrentAttribute, LastAttribute);
    return "";
}

std::string checkDense()
{
    // Every entry up to LastPoint must be present, and every entry from LastPoint + 1 to the
    // usable end must be null. With LastPoint -1, that is MaxPoints - RESERVED_POINTS empty
    // entries; the count is computed in 64 bits.
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i)
        if (!PointTable[i])
            return fault("point %ld missing", i);
    if (!allEmpty(PointTable + LastPoint + 1, int64_t(MaxPoints) - RESERVED_POINTS - (LastPoint + 1)))
        return fault("a point is present beyond LastPoint %ld", LastPoint);
    for (int32_t i = CAMERA_MARKER; i <= LastObject; ++i)
        if (!ObjectTable[i])
            return fault("object %ld missing", i);
    if (!allEmpty(ObjectTable + LastObject + 1, int64_t(MaxObjects) - RESERVED_OBJECTS - (LastObject + 1)))
        return fault("an object is present beyond LastObject %ld", LastObject);
    for (int32_t i = 0; i <= LastAttribute; ++i)
        if (!AttributeTable[i])
            return fault("attribute %ld missing", i);
    if (!allEmpty(AttributeTable + LastAttribute + 1, int64_t(MaxAttributes) - (LastAttribute + 1)))
        return fault("an attribute is present beyond LastAttribute %ld", LastAttribute);
    return "";
}

std::string checkPoints()
{
    // Dereferences without a null test, relying on checkDense having passed.
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i) {
        const PointRec* p = PointTable[i];
        if (!isfinite(p->x) || !isfinite(p->y) || !isfinite(p->z))
            return fault("point %ld is not finite", i);
    }
    return "";
}

// The kind's point references and numbers, through the member of its kind.
std::string checkObject(int32_t index, const LoadScope* scope)
{
    const ObjectRec* object = ObjectTable[index];
    const int16_t kind = object->header.kind;
    // A bad kind is reported here, before the switch reads any kind-specific member.
    if (kind < OBJ_KIND_MIN || kind > OBJ_KIND_MAX)
        return fault("object %ld has kind %ld", index, kind);

    // refs holds at most three points and values at most ten numbers; the superquadric's eight
    // values are the most any kind takes. Every kind has one reference unless it sets refCount.
    int32_t refs[3];
    int refCount = 1;
    int32_t attribute = -1;
    bool hasAttribute = true;
    double values[10];
    size_t valueCount = 0;
    auto take = [&values, &valueCount](std::initializer_list<double> list) {
        for (double v : list)
            values[valueCount++] = v;
    };
    switch (kind) {
    case OBJ_SPHERE:
        refs[0] = object->sphere.center;
        attribute = object->sphere.attribute;
        take({object->sphere.radius});
        break;
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM:
        // Same layout: kind, active, attribute, three points.
        refs[0] = kind == OBJ_POLYGON ? object->polygon.pointA : object->parallelogram.pointA;
        refs[1] = kind == OBJ_POLYGON ? object->polygon.pointB : object->parallelogram.pointB;
        refs[2] = kind == OBJ_POLYGON ? object->polygon.pointC : object->parallelogram.pointC;
        attribute = kind == OBJ_POLYGON ? object->polygon.attribute : object->parallelogram.attribute;
        refCount = 3;
        break;
    case OBJ_ANNULUS: {
        const AnnulusRec& a = object->annulus;
        refs[0] = a.center;
        attribute = a.attribute;
        take({a.radius1, a.radius2, a.rotX, a.rotY, a.rotZ});
        break;
    }
    case OBJ_SUPERQUADRIC: {
        const SuperQuadricRec& s = object->superq;
        refs[0] = s.center;
        attribute = s.attribute;
        take({s.eps0, s.eps1, s.rotX, s.rotY, s.rotZ, s.scaleX, s.scaleY, s.scaleZ});
        break;
    }
    case OBJ_WAVESOURCE: {
        const WaveSourceRec& w = object->wave;
        refs[0] = w.center;
        hasAttribute = false;
        take({w.crestDistance, w.propagation, w.amplitude, w.damping});
        break;
    }
    case OBJ_LIGHTSOURCE: {
        const LightSourceRec& l = object->light;
        refs[0] = l.center;
        hasAttribute = false;
        double color[3];
        // Copied out as a whole array before its elements are read, like the packed fields
        // elsewhere.
        memcpy(color, l.color, sizeof color);
        take({color[0], color[1], color[2], l.fallOff, l.radius});
        break;
    }
    }

    // The camera marker alone may stand on a reserved point.
    const int32_t lowest = index == CAMERA_MARKER ? PT_CURSOR : scope && index >= scope->firstObject ? scope->firstPoint : 0;
    for (int k = 0; k < refCount; ++k)
        if (refs[k] < lowest || refs[k] > LastPoint)
            return fault("object %ld refers to point %ld", index, refs[k]) +
                   fault(" outside %ld..%ld", lowest, LastPoint);
    // Wave and light sources carry no attribute, so they skip this test.
    if (hasAttribute && (attribute < 0 || attribute > LastAttribute))
        return fault("object %ld refers to attribute %ld of 0..%ld", index, attribute, LastAttribute);
    const long bad = firstNotFinite(values, valueCount);
    if (bad >= 0)
        return fault("object %ld (kind %ld) value %ld is not finite", index, kind, bad);
    return "";
}

std::string checkObjects(const LoadScope* scope)
{
    for (int32_t i = CAMERA_MARKER; i <= LastObject; ++i) {
        std::string found = checkObject(i, scope);
        if (!found.empty())
            return found;
    }
    return "";
}

std::string checkAttributes()
{
    for (int32_t i = 0; i <= LastAttribute; ++i) {
        const AttributeRec* a = AttributeTable[i];
        if (!terminated(a->name, sizeof a->name))
            return fault("attribute %ld name is not terminated", i);
        // Diffuse, ambience and transparency triples come first, then fuzz, mirror and refraction;
        // a reported value 10 therefore means mirror.
        double values[12];
        memcpy(values, a->diffuse, 3 * sizeof(double));
        memcpy(values + 3, a->ambience, 3 * sizeof(double));
        memcpy(values + 6, a->transparency, 3 * sizeof(double));
        values[9] = a->fuzz;
        values[10] = a->mirror;
        values[11] = a->refraction;
        const long bad = firstNotFinite(values, 12);
        if (bad >= 0)
            return fault("attribute %ld value %ld is not finite", i, bad);
    }
    return "";
}

std::string checkSettings()
{
    // Reads the whole settings record as doubles; the static_assert in firstNotFiniteIn requires
    // its size to be a multiple of a double.
    long bad = firstNotFiniteIn(*GlobalSettings);
    if (bad >= 0)
        return fault("global setting %ld is not finite", bad);
    if (!terminated(ImageMap.name, sizeof ImageMap.name))
        return "the image map name is not terminated";
    double imageSizes[4] = {ImageMap.sizeX, ImageMap.sizeZ, ImageMap.edgeX, ImageMap.edgeZ};
    if ((bad = firstNotFinite(imageSizes, 4)) >= 0)
        return fault("image map value %ld is not finite", bad);
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        // The table number in the message follows this order: 0 marble, 1 wood, 2 checkered, 3
        // smooth blend, 4 snow, 5 pebble, 6 fractal.
        const long found[7] = {firstNotFiniteIn(MarbleTable[slot]), firstNotFiniteIn(WoodTable[slot]),
                               firstNotFiniteIn(CheckeredTable[slot]), firstNotFiniteIn(SmoothBlendTable[slot]),
                               firstNotFiniteIn(SnowTable[slot]), firstNotFiniteIn(PebbleTable[slot]),
                               firstNotFiniteIn(FractalTable[slot])};
        for (int table = 0; table < 7; ++table)
            if (found[table] >= 0)
                return fault("texture table %ld slot %ld value %ld is not finite", table, slot, found[table]);
    }
    return "";
}

std::string checkMemory()
{
    // Points are counted from PT_CURSOR, so reserved points below 0 are included. Attributes are
    // counted from 0 and objects from CAMERA_MARKER, each by its kind's nominal size.
    int64_t sum = int64_t(LastPoint - PT_CURSOR + 1) * POINT_RECORD_SIZE +
                  int64_t(LastAttribute + 1) * ATTRIBUTE_RECORD_SIZE;
    for (int32_t i = CAMERA_MARKER; i <= LastObject; ++i)
        sum += ObjectKindSize[ObjectTable[i]->header.kind];
    // The sum is narrowed to long only for the message.
    if (sum != MemoryUsed)
        return fault("MemoryUsed %ld, the records hold %ld", MemoryUsed, long(sum));
    return "";
}

}  // namespace

std::string SceneIntegrityFault(const LoadScope* scope)
{
    // The chain stops at the first non-empty result, so the caller sees one fault even when
    // several exist.
    std::string found = checkCounters();
    if (found.empty())
        found = checkDense();
    if (found.empty())
        found = checkPoints();
    if (found.empty())
        found = checkObjects(scope);
    if (found.empty())
        found = checkAttributes();
    if (found.empty())
        found = checkSettings();
    if (found.empty())
        found = checkMemory();
    return found;
}

}  // namespace qntest

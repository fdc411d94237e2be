/*
 * Reads Sculptura object and scene files into the host scene, and writes the scene back as one
 * Sculptura scene file. Loading first tries the file as a single object, and otherwise as a scene
 * header followed by its objects. Each object is read whole into a FileObject before makeObject
 * creates its points, its attribute and its triangles through the host. Writing groups the
 * triangle and parallelogram faces of each attribute into OutObjects, split where a count would
 * pass SCULPTURA_MAX_COUNT, then builds the header and every object in one buffer that is saved at
 * once. Loader and LeftOut gather what was skipped, and it is reported after the work.
 */
#include "plugins/qnsclptu/qnsclptu.h"

#include <float.h>
#include <math.h>

#include <new>
#include <vector>

#include "plugins/support/scenesteps.h"

namespace {

constexpr const char* MODULE = "qnsclptu";
constexpr const char* OBJECT_MAGIC = "MCG3D1";
constexpr const char* SCENE_MAGIC = "MCGS3D1";
constexpr const char* FIRST_ATTRIBUTE_NAME = "QuarnelAtt0";
// The name field runs from header byte 7 up to byte 42, where the three colour bytes begin.
constexpr size_t NAME_OFFSET = 7, NAME_END = 42;

// memcpy gives the float the same bits as the little-endian word without breaking aliasing rules.
float getF32(const uint8_t* p)
{
    const uint32_t bits = GetU32LE(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

void putF32(std::vector<uint8_t>& out, float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    uint8_t b[4];
    PutU32LE(b, bits);
    out.insert(out.end(), b, b + 4);
}

void putU16(std::vector<uint8_t>& out, uint16_t value)
{
    uint8_t b[2];
    PutU16LE(b, value);
    out.insert(out.end(), b, b + 2);
}

// ---------------------------------------------------------------- reading

// One object as the file holds it, read whole before anything is made, so
// that a scene's next object is found whatever becomes of this one.
struct FileObject {
    uint8_t header[SCULPTURA_OBJECT_HEADER];
    uint16_t points, edges, faces;
    std::vector<uint8_t> arrays;
};

enum class ObjectRead { OK, NOT_AN_OBJECT, SHORT };

// Header counts sit at bytes 47, 49 and 51; the arrays take 12 bytes a point, 4 an edge and 6 a
// face. For example, 10 points, no edges and 4 faces need 120 + 24 = 144 bytes. That size is
// checked against the bytes left before anything is allocated, so a false header cannot ask for
// more memory than the file holds.
ObjectRead readObject(FileReader* reader, FileObject* object)
{
    if (!ReadBytes(reader, object->header, sizeof object->header))
        return ObjectRead::SHORT;
    if (memcmp(object->header, OBJECT_MAGIC, 6) != 0)
        return ObjectRead::NOT_AN_OBJECT;
    object->points = GetU16LE(object->header + 47);
    object->edges = GetU16LE(object->header + 49);
    object->faces = GetU16LE(object->header + 51);
    if (object->points > SCULPTURA_MAX_COUNT || object->edges > SCULPTURA_MAX_COUNT ||
        object->faces > SCULPTURA_MAX_COUNT)
        return ObjectRead::NOT_AN_OBJECT;
    const size_t size = size_t(object->points) * 12 + size_t(object->edges) * 4 + size_t(object->faces) * 6;
    if (size > BytesLeft(reader))
        return ObjectRead::SHORT;
    object->arrays.resize(size);
    // An object with no points, edges or faces is complete without a further read.
    return size == 0 || ReadBytes(reader, object->arrays.data(), size) ? ObjectRead::OK : ObjectRead::SHORT;
}

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    long leftOut;  // points, their faces and settings with values that are not finite numbers
    // Faces whose corner numbers lie outside their own object's points.
    long badFaces;
};

void errorBox(const Loader& load, const char* text)
{
    load.host->message(load.host->context, true, text, "Error load File", BOX_OK | BOX_ICONINFORMATION);
}

// The attribute an object's faces get, named and coloured after the object:
// attribute 0 of a fresh scene (still the only one, under its own name),
// else a new one; when the table is full, the current one (the last one
// made, as a rule), so that a large scene still loads whole.
int16_t objectAttribute(const Loader& load, const FileObject& object)
{
    const PluginBlock& block = load.state->block;
    const AttributeRec* first = load.state->attributes[0];
    const bool fresh = *block.lastObject == -1 && *block.lastAttribute == 0 && first &&
                       strncmp(first->name, FIRST_ATTRIBUTE_NAME, sizeof first->name) == 0;
    int32_t index = 0;
    if (!fresh) {
        index = load.host->newAttribute(load.host->context);
        // A negative index means no attribute could be made; the current one is used, or 0 when
        // the current index is out of range or its slot is empty.
        if (index < 0) {
            index = *block.currentAttribute;
            if (index < 0 || index > *block.lastAttribute || !load.state->attributes[index])
                index = 0;
        }
    }
    AttributeRec* attribute = load.state->attributes[index];
    char name[ATTRIBUTE_NAME_SIZE] = {};
    // Stops at the first NUL or after 19 bytes, whichever comes first, and never reaches the
    // colour bytes.
    for (size_t i = 0; i < SCULPTURA_NAME_LENGTH && NAME_OFFSET + i < NAME_END && object.header[NAME_OFFSET + i]; ++i)
        name[i] = char(object.header[NAME_OFFSET + i]);
    memcpy(attribute->name, name, sizeof attribute->name);
    // Bytes 42 to 44 are scaled to 0..1: 255 gives 1.0 and 128 gives about 0.502.
    const double diffuse[3] = {object.header[42] / 255.0, object.header[43] / 255.0, object.header[44] / 255.0};
    memcpy(attribute->diffuse, diffuse, sizeof diffuse);
    return int16_t(index);
}

void makeObject(Loader& load, const FileObject& object)
{
    const PluginBlock& block = load.state->block;
    const int16_t attribute = objectAttribute(load, object);
    // The arrays follow each other: x, y, z, the edges (skipped), then the first, second and third
    // corner of every face. With p=10, e=2 and f=4, ys starts at 40, zs at 80, firsts at 128,
    // seconds at 136 and thirds at 144.
    const uint16_t p = object.points, e = object.edges, f = object.faces;
    const uint8_t* xs = object.arrays.data();
    const uint8_t* ys = xs + 4 * size_t(p);
    const uint8_t* zs = ys + 4 * size_t(p);
    const uint8_t* firsts = zs + 4 * size_t(p) + 4 * size_t(e);
    const uint8_t* seconds = firsts + 2 * size_t(f);
    const uint8_t* thirds = seconds + 2 * size_t(f);

    std::vector<int32_t> made(p, -1);  // the scene index of each point, -1 when not made
    for (uint16_t i = 0; i < p; ++i) {
        const double x = getF32(xs + 4 * i), y = getF32(ys + 4 * i), z = getF32(zs + 4 * i);
        // A point left out for its values keeps -1 in made. A failed allocation stops this object,
        // but what was already made stays in the scene.
        if (!NewScenePoint(load.host, block.points, x, y, z, 1, &load.leftOut, &made[i])) {
            errorBox(load, "Failed during Allocation of Point!");
            return;
        }
    }
    for (uint16_t j = 0; j < f; ++j) {
        int32_t corners[3];
        const uint8_t* numbers[3] = {firsts + 2 * j, seconds + 2 * j, thirds + 2 * j};
        bool valid = true, onLeftOut = false;
        for (int k = 0; k < 3; ++k) {
            const int16_t n = GetI16LE(numbers[k]);
            // Corner numbers are signed 16-bit; a negative number, or one at or past p, makes the
            // face invalid.
            corners[k] = n >= 0 && n < p ? made[size_t(n)] : -1;
            valid = valid && n >= 0 && n < p;
            // A point of the object that was left out for its values.
            onLeftOut = onLeftOut || (valid && corners[k] < 0);
        }
        // Invalid references are counted in badFaces, and faces on a left-out point are counted in
        // leftOut, so each kind gets its own report.
        if (!valid) {
            ++load.badFaces;
            continue;
        }
        if (onLeftOut) {
            ++load.leftOut;
            continue;
        }
        // On failure the faces made so far remain.
        const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
        if (index < 0) {
            errorBox(load, "Failed during Allocation of Polygon Object!");
            return;
        }
        PolygonRec& face = block.objects[index]->polygon;
        face.kind = OBJ_POLYGON;
        face.attribute = attribute;
        face.pointA = corners[0];
        face.pointB = corners[1];
        face.pointC = corners[2];
    }
}

// The camera or the target: the global settings and the point, when all
// three numbers are finite.
void placeView(Loader& load, const uint8_t* p, double* x, double* y, double* z, PointRec* point)
{
    // The camera's numbers start at byte 8 of the scene header and the target's at byte 20. A
    // triple that is not finite leaves both the setting and the point unchanged and counts once.
    const double v[3] = {getF32(p), getF32(p + 4), getF32(p + 8)};
    if (!AllFinite(v[0], v[1], v[2])) {
        ++load.leftOut;
        return;
    }
    *x = point->x = v[0];
    *y = point->y = v[1];
    *z = point->z = v[2];
}

// False when the file is no scene either.
bool readScene(Loader& load, FileReader* reader, bool* damaged)
{
    uint8_t header[SCULPTURA_SCENE_HEADER];
    if (!ReadBytes(reader, header, sizeof header) || memcmp(header, SCENE_MAGIC, 7) != 0)
        return false;
    GlobalRec* g = load.state->globals;
    placeView(load, header + 8, &g->fromX, &g->fromY, &g->fromZ, load.state->block.points[PT_CAMERA]);
    placeView(load, header + 20, &g->atX, &g->atY, &g->atZ, load.state->block.points[PT_TARGET]);
    // The count is signed, so zero or a negative value reads no objects.
    const int16_t count = GetI16LE(header + 44);
    FileObject object;
    for (int16_t i = 0; i < count; ++i) {
        // An object that is not whole hides where the next one starts.
        if (readObject(reader, &object) != ObjectRead::OK) {
            *damaged = true;
            break;
        }
        makeObject(load, object);
    }
    return true;
}

// True when the file begins with `magic`.
bool startsAs(FILE* file, const char* magic)
{
    // Eight bytes cover the longest magic, the scene's seven. The call moves the file position
    // back to the start, so it is used only once the reader is done with the file.
    char start[8];
    const size_t length = strlen(magic);
    return fseek(file, 0, SEEK_SET) == 0 && fread(start, 1, length, file) == length && memcmp(start, magic, length) == 0;
}

// Order of attempts: an object; an object cut short (it still begins with the object magic); a
// scene read from the start with a fresh reader; a scene cut inside its header. Anything else
// shows only the error box, with no other warnings.
void readFile(Loader& load, FILE* file, const char* path)
{
    FileReader reader;
    FileObject object;
    bool damaged = false;
    ObjectRead read = ObjectRead::SHORT;
    if (!StartReader(&reader, file)) {
        damaged = true;
    } else if ((read = readObject(&reader, &object)) == ObjectRead::OK) {
        makeObject(load, object);
    } else if (read == ObjectRead::SHORT && startsAs(file, OBJECT_MAGIC)) {
        // Its header promises more than the file holds: a cut object, not
        // another kind of file.
        damaged = true;
    } else {
        fseek(file, 0, SEEK_SET);
        if (!StartReader(&reader, file) || !readScene(load, &reader, &damaged)) {
            // A scene cut inside its header is still a scene.
            if (!startsAs(file, SCENE_MAGIC)) {
                errorBox(load, "Not a Sculptura object or scene file: nothing was read.");
                return;
            }
            damaged = true;
        }
    }
    if (damaged) {
        // snprintf cuts the text if the path is longer than the buffer allows.
        char text[SAFE_PATH_SIZE + 120];
        snprintf(text, sizeof text,
                 "Damaged Sculptura file: %s ends inside an object.\nWhat was read before the damage was loaded.",
                 path);
        load.host->message(load.host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    if (load.badFaces > 0) {
        char text[160];
        snprintf(text, sizeof text,
                 "%ld faces refer to points that their object does not have; they were not loaded.", load.badFaces);
        load.host->message(load.host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    ShowNotFiniteLeftOut(load.host, load.leftOut);
}

// ---------------------------------------------------------------- writing


// The diffuse colour of an attribute as the three colour bytes of an
// object; false when a part is not finite or lies beyond 0..255 once
// scaled, which the bytes cannot carry.
bool colourBytes(const AttributeRec* attribute, uint8_t bytes[3])
{
    double diffuse[3];
    memcpy(diffuse, attribute->diffuse, sizeof diffuse);
    for (int k = 0; k < 3; ++k) {
        // Rounds to the nearest byte, so 0.5 × 255 = 127.5 becomes 128. A value of 1.002 gives 256
        // and is refused. NaN fails both comparisons and is refused too.
        const double byte = nearbyint(diffuse[k] * 255.0);
        if (!(byte >= 0 && byte <= 255))
            return false;
        bytes[k] = uint8_t(byte);
    }
    return true;
}

// x, y and z hold one float per local point; corners holds local indices; points lists the scene
// points used, so that points written nowhere can be counted.
struct OutObject {
    int16_t attribute;
    std::vector<float> x, y, z;
    std::vector<uint16_t> corners;  // three per face
    std::vector<int32_t> points;    // the scene points it carries
};

// The edge count at byte 49 stays zero, so no edge array follows. The x, y and z arrays come
// first, then all first corners, all second corners and all third corners, which is the layout
// makeObject reads.
void putObject(std::vector<uint8_t>& out, const OutObject& object, const AttributeRec* attribute)
{
    uint8_t header[SCULPTURA_OBJECT_HEADER] = {};
    memcpy(header, OBJECT_MAGIC, 6);
    if (attribute) {
        const size_t length = strnlen(attribute->name, sizeof attribute->name);
        memcpy(header + NAME_OFFSET, attribute->name, length < SCULPTURA_NAME_LENGTH ? length : SCULPTURA_NAME_LENGTH);
        colourBytes(attribute, header + 42);  // asked before the object was made
    }
    // Both counts fit 16 bits because writeScene flushes an object before it passes
    // SCULPTURA_MAX_COUNT.
    const uint16_t points = uint16_t(object.x.size()), faces = uint16_t(object.corners.size() / 3);
    PutU16LE(header + 47, points);
    PutU16LE(header + 51, faces);
    out.insert(out.end(), header, header + sizeof header);
    for (const std::vector<float>* axis : {&object.x, &object.y, &object.z})
        for (float v : *axis)
            putF32(out, v);
    for (int k = 0; k < 3; ++k)
        for (uint16_t j = 0; j < faces; ++j)
            putU16(out, object.corners[size_t(j) * 3 + size_t(k)]);
}

void writeScene(const PluginHost* host, const PluginState* state, const char* path)
{
    const PluginBlock& block = state->block;
    const int32_t lastAttribute = *block.lastAttribute;
    LeftOut leftOut;
    std::vector<OutObject> objects;

    // The faces of each attribute, in scene order; a face whose attribute is
    // not in the scene goes with attribute 0.
    for (int32_t a = 0; a <= (lastAttribute > 0 ? lastAttribute : 0); ++a) {
        uint8_t colour[3];
        // When there are no attributes the loop still runs once for a = 0, with no attribute and
        // the colour taken as carried.
        const AttributeRec* own = a <= lastAttribute ? state->attributes[a] : nullptr;
        const bool colourCarried = !own || colourBytes(own, colour);
        if (!colourCarried)
            ++leftOut.attributes;  // and its faces with it
        OutObject current;
        current.attribute = int16_t(a);
        // Maps each scene point to its index in the current object, or -1. flush resets only the
        // entries listed in touched, instead of refilling the whole vector.
        std::vector<int32_t> local(size_t(*block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0), -1);
        std::vector<int32_t> touched;
        // An object without faces is dropped. A flushed object takes the touched list as its
        // points.
        auto flush = [&]() {
            if (!current.corners.empty()) {
                current.points = touched;
                objects.push_back(current);
            }
            current.x.clear(), current.y.clear(), current.z.clear(), current.corners.clear();
            for (int32_t t : touched)
                local[size_t(t)] = -1;
            touched.clear();
        };
        for (int32_t i = 0; i <= *block.lastObject; ++i) {
            const ObjectRec* object = block.objects[i];
            if (!object)
                continue;
            const int16_t kind = object->header.kind;
            // Every attribute pass visits all objects, so non-mesh objects are counted only on the
            // pass for attribute 0.
            if (kind != OBJ_POLYGON && kind != OBJ_PARALLELOGRAM) {
                if (a == 0)
                    ++leftOut.objects;  // the format holds meshes only
                continue;
            }
            int16_t owner = object->polygon.attribute;
            if (owner < 0 || owner > lastAttribute)
                owner = 0;
            if (owner != a)
                continue;
            if (!colourCarried) {
                ++leftOut.objects;
                continue;
            }
            WritableFace taken;
            // A face TakeWritableFace refuses is skipped; leftOut.objects is the count it is
            // given.
            if (!TakeWritableFace(block, object, FitsSingle, &taken, &leftOut.objects))
                continue;
            const FaceCorner* corner = taken.corner;
            const int32_t refs[3] = {corner[0].point, corner[1].point, corner[2].point};
            const bool four = taken.parallelogram;
            const size_t newPoints = four ? 4 : 3;
            // The check assumes every corner is new. With 14,998 points, a parallelogram's 4 would
            // make 15,002, so the current object is flushed and a new one begun.
            if (current.x.size() + newPoints > SCULPTURA_MAX_COUNT ||
                current.corners.size() / 3 + (four ? 2 : 1) > SCULPTURA_MAX_COUNT)
                flush();
            // Corners 0 to 2 are scene points shared through local. Corner 3, the parallelogram's
            // fourth corner, has no scene point, so it is always appended and never recorded.
            auto localOf = [&](int k) -> uint16_t {
                if (k < 3 && local[size_t(refs[k])] >= 0)
                    return uint16_t(local[size_t(refs[k])]);
                const uint16_t n = uint16_t(current.x.size());
                current.x.push_back(float(corner[k].x));
                current.y.push_back(float(corner[k].y));
                current.z.push_back(float(corner[k].z));
                if (k < 3) {
                    local[size_t(refs[k])] = n;
                    touched.push_back(refs[k]);
                }
                return n;
            };
            const uint16_t v0 = localOf(0), v1 = localOf(1), v2 = localOf(2);
            current.corners.insert(current.corners.end(), {v0, v1, v2});
            if (four) {
                const uint16_t v3 = localOf(3);
                // The parallelogram becomes the triangles (v0, v1, v2) and (v1, v3, v2).
                current.corners.insert(current.corners.end(), {v1, v3, v2});
            }
        }
        flush();
    }
    // The header's object count cannot go past 32,767; the faces of the objects dropped here are
    // counted.
    if (objects.size() > size_t(INT16_MAX)) {
        for (size_t i = size_t(INT16_MAX); i < objects.size(); ++i)
            leftOut.objects += long(objects[i].corners.size() / 3);
        objects.resize(size_t(INT16_MAX));
    }
    // Only faces carry points here: a point that no written face uses is
    // lost with the save.
    CarriedPoints carried;
    carried.carried.assign(size_t(*block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0), 0);
    for (const OutObject& object : objects)
        for (int32_t point : object.points)
            carried.carried[size_t(point)] = 1;
    leftOut.points = PointsNotCarried(carried, block);

    // The header is 46 bytes: the magic, the camera from byte 8, the target from byte 20 and the
    // object count at byte 44. All other bytes stay zero.
    std::vector<uint8_t> out(SCULPTURA_SCENE_HEADER, 0);
    memcpy(out.data(), SCENE_MAGIC, 7);
    const GlobalRec& g = *state->globals;
    const double view[6] = {g.fromX, g.fromY, g.fromZ, g.atX, g.atY, g.atZ};
    bool viewCarried = true;
    for (double v : view)
        viewCarried = viewCarried && FitsSingle(v);
    // All six view numbers must fit single precision, or none is written; the zeros remain and one
    // setting is counted.
    if (viewCarried) {
        for (int i = 0; i < 6; ++i) {
            float f = float(view[i]);
            uint32_t bits;
            memcpy(&bits, &f, sizeof bits);
            PutU32LE(out.data() + 8 + 4 * i, bits);
        }
    } else {
        ++leftOut.settings;
    }
    PutU16LE(out.data() + 44, uint16_t(objects.size()));
    for (const OutObject& object : objects)
        putObject(out, object, state->attributes[object.attribute]);

    // When the save fails, nothing left out is reported.
    if (!SaveWholeFile(host, path, out.data(), out.size()))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}

}  // namespace

void LoadSCULPTURAScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    // Memory failures from the vectors end the load with what was made so far; the file is closed
    // either way.
    try {
        readFile(load, file, path);
    } catch (const std::bad_alloc&) {
        ShowPluginAllocError(host, MODULE, __LINE__);
    }
    fclose(file);
}

void SaveSCULPTURAScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    // An allocation failure while building the buffer is reported as a failed write.
    try {
        writeScene(host, state, path);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
    }
}

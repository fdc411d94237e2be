#include "plugins/qn3dws/qn3dws.h"

#include <stdlib.h>

#include <new>
#include <unordered_map>
#include <vector>

#include "plugins/support/scenesteps.h"

namespace {

constexpr const char* MODULE = "qn3dws";

constexpr uint16_t MAGIC_PLAIN = 829;
constexpr uint16_t MAGIC_NAMED = 3149;  // object entries carry a name
constexpr uint8_t INTEL_ORDER = 1;
constexpr size_t NAME_BYTES = 9;
constexpr double SCENE_SCALE = 300.0;

enum : int16_t {
    TYPE_PLAIN = 1,
    TYPE_CAMERA = 4,
    TYPE_SUNLIGHT = 8,
    TYPE_SPOTLIGHT = 16,
    TYPE_GROUP = 128,
};

enum : uint16_t {
    CHUNK_VERTICES = 1,
    CHUNK_FACES = 2,
    CHUNK_FRAMES = 3,
    CHUNK_FRAME_COUNT = 4,
    CHUNK_LINKS = 5,
    CHUNK_MATERIALS = 6,
    CHUNK_FP_VERTICES = 7,
    CHUNK_TEXTURED = 8,
};

// The least room each record takes in a file: a fixed-point vertex (also
// the one record of a camera or a light) and a face record. No count may ask
// for more than the file can still hold.
constexpr uint64_t MIN_VERTEX_BYTES = 6;
constexpr uint64_t FACE_BYTES = 8;
constexpr size_t FP_VERTEX_BYTES = 24;
constexpr uint16_t FACE_FLAGS = 0x0700;

struct WsObject {
    int16_t type;
    uint32_t vertexCount;  // every one becomes a point
    int32_t vertexSlots;   // vertices the buffer holds; those beyond stay at the origin
    double* vertices;      // x, y, z per slot, unscaled
    uint32_t faceCount;
    int32_t* faces;        // three vertex numbers per face; plain objects only
    int32_t facesRead;
};

// ---------------------------------------------------------------- reading

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    FileReader reader;
    double divisor;
    WsObject* objects;
    uint16_t objectCount;
    char damage[160];  // why the reading stopped early; empty when it did not
    bool commentShown;
    bool unknownFaceShown;
    long skippedFaces;
    long notFinite;  // points and triangles left out for a value that is not finite
    // Each chunk names itself on the first line and its object's kind on the
    // second; a file may hold any number of chunks.
    TextProgress chunkText;
    TextProgress kindText;
};

void errorBox(const PluginHost* host, const char* text)
{
    host->message(host->context, false, text, "Error", BOX_OK | BOX_ICONSTOP);
}

void warningBox(const PluginHost* host, const char* text)
{
    host->message(host->context, false, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

void requestError(const PluginHost* host, int line, long count)
{
    char text[128];
    snprintf(text, sizeof text, "Unable to Allocate memory %s %d\nRequested %ld", MODULE, line, count);
    errorBox(host, text);
}

// Notes the first reason the reading stopped; the rest of the file is left.
void damaged(Loader& load, const char* reason)
{
    if (!load.damage[0])
        snprintf(load.damage, sizeof load.damage, "%s", reason);
}

bool readU8(Loader& load, uint8_t* value) { return ReadBytes(&load.reader, value, 1); }

bool readU16(Loader& load, uint16_t* value)
{
    uint8_t bytes[2];
    if (!ReadBytes(&load.reader, bytes, sizeof bytes))
        return false;
    *value = GetU16LE(bytes);
    return true;
}

bool readU32(Loader& load, uint32_t* value)
{
    uint8_t bytes[4];
    if (!ReadBytes(&load.reader, bytes, sizeof bytes))
        return false;
    *value = GetU32LE(bytes);
    return true;
}

bool skip(Loader& load, uint64_t count)
{
    if (count > BytesLeft(&load.reader))
        return false;
    return SkipTo(&load.reader, load.reader.position + count);
}

void progress(Loader& load, unsigned line, const char* text)
{
    ReportText(load.host, load.state, line == STATUS_LINE_1 ? &load.chunkText : &load.kindText, text);
}

// Before a box and at the end of the chunks: the popup shows the last chunk's texts.
void settleProgress(Loader& load)
{
    SettleTextProgress(load.host, load.state, &load.chunkText);
    SettleTextProgress(load.host, load.state, &load.kindText);
}

void freeObjects(Loader& load)
{
    for (uint16_t i = 0; i < load.objectCount; ++i) {
        free(load.objects[i].vertices);
        free(load.objects[i].faces);
    }
    free(load.objects);
    load.objects = nullptr;
    load.objectCount = 0;
}

// Reads `count` records of `size` bytes in blocks and hands each to `take`
// with its number; stops at a short read and says how many were whole.
template <typename Take>
int32_t readRecords(Loader& load, size_t size, int32_t count, Take take)
{
    uint8_t block[4096 * 8];
    const int32_t perBlock = int32_t(sizeof block / size);
    int32_t done = 0;
    while (done < count) {
        int32_t n = count - done < perBlock ? count - done : perBlock;
        // In a cut file the records before the cut are still whole.
        if (uint64_t(n) > BytesLeft(&load.reader) / size)
            n = int32_t(BytesLeft(&load.reader) / size);
        if (n == 0 || !ReadBytes(&load.reader, block, size_t(n) * size))
            break;
        for (int32_t i = 0; i < n; ++i)
            take(done + i, block + size_t(i) * size);
        done += n;
    }
    return done;
}

// The bytes that an object's records take at least, for what the reader
// reads of its type: a plain object's vertices and faces, the one record of
// a camera or a light. A group's faces are stepped over by their chunk's own
// size, so nothing is owed for them.
uint64_t recordBytes(int16_t type, uint32_t vertices, uint32_t faces)
{
    switch (type) {
    case TYPE_PLAIN:
        return uint64_t(vertices) * MIN_VERTEX_BYTES + uint64_t(faces) * FACE_BYTES;
    case TYPE_CAMERA:
    case TYPE_SUNLIGHT:
    case TYPE_SPOTLIGHT:
        return MIN_VERTEX_BYTES;
    default:
        return 0;
    }
}

// The object table; false when the load must end (its box shown or its
// damage noted).
bool readObjectTable(Loader& load, bool named)
{
    uint16_t count;
    if (!readU16(load, &count))
        return damaged(load, "the file ends early"), false;
    const uint64_t entryBytes = 2 + (named ? NAME_BYTES : 0) + 1 + 4 + 4 + 2 + 4;
    if (uint64_t(count) * entryBytes > BytesLeft(&load.reader))
        return damaged(load, "the file ends early"), false;
    load.objects = static_cast<WsObject*>(calloc(count ? count : 1, sizeof(WsObject)));
    if (!load.objects) {
        ShowPluginAllocError(load.host, MODULE, WS_LINE_OBJECT_TABLE);
        return false;
    }

    uint64_t needed = 0;  // bytes that the counts so far claim
    for (uint16_t i = 0; i < count; ++i) {
        uint8_t entry[2 + NAME_BYTES + 1 + 4 + 4 + 2 + 4];
        if (!ReadBytes(&load.reader, entry, size_t(entryBytes)))
            return damaged(load, "the file ends early"), false;
        const uint8_t* p = entry + 2 + (named ? NAME_BYTES : 0);
        if (p[0] != 0 && !load.commentShown) {
            load.commentShown = true;
            warningBox(load.host, "Comment is not empty!");
        }
        const uint32_t vertices = GetU32LE(p + 1);
        const uint32_t faces = GetU32LE(p + 5);
        const int16_t type = GetI16LE(p + 9);
        const bool plain = type == TYPE_PLAIN;
        needed += recordBytes(type, vertices, faces);
        if (needed > BytesLeft(&load.reader))
            return damaged(load, "its object counts are larger than the file"), false;

        WsObject& object = load.objects[i];
        object.type = type;
        object.vertexCount = vertices;
        object.faceCount = faces;
        load.objectCount = uint16_t(i + 1);
        // A plain object's vertices were checked against the file above.
        // Those of any other object need not be in the file at all, so its
        // buffer holds no more of them than a double-vertex chunk could
        // still fill; the rest become points at the origin.
        const uint64_t fillable = 1 + BytesLeft(&load.reader) / FP_VERTEX_BYTES;
        uint64_t slots = plain || vertices < fillable ? vertices : fillable;
        if (slots > uint64_t(INT32_MAX))
            slots = INT32_MAX;
        object.vertexSlots = int32_t(slots);
        object.vertices = static_cast<double*>(calloc(slots ? size_t(slots) : 1, 3 * sizeof(double)));
        if (!object.vertices) {
            requestError(load.host, WS_LINE_VERTICES, long(slots));
            return false;
        }
        // Only a plain object's faces are read; a group's are stepped over.
        if (plain) {
            object.faces = static_cast<int32_t*>(calloc(faces ? faces : 1, 3 * sizeof(int32_t)));
            if (!object.faces) {
                requestError(load.host, WS_LINE_FACES, long(faces));
                return false;
            }
        }
    }
    return true;
}

// The object a chunk names, counted from 1; null (damage noted) for a number
// outside the table.
WsObject* chunkObject(Loader& load, uint16_t number)
{
    if (number == 0 || number > load.objectCount) {
        char reason[96];
        snprintf(reason, sizeof reason, "a chunk names object %u, but the file has %u", unsigned(number),
                 unsigned(load.objectCount));
        damaged(load, reason);
        return nullptr;
    }
    return &load.objects[number - 1];
}

// Chunk 1: fixed-point vertices of a plain object, or the one record of a
// camera or a light.
bool readVertexChunk(Loader& load)
{
    progress(load, STATUS_LINE_1, "vertice storage            ");
    uint32_t ignored;
    uint16_t number;
    if (!readU32(load, &ignored) || !readU16(load, &number))
        return damaged(load, "the file ends early"), false;
    WsObject* object = chunkObject(load, number);
    if (!object)
        return false;
    switch (object->type) {
    case TYPE_PLAIN: {
        progress(load, STATUS_LINE_2, "OBJECT");
        const double d = load.divisor;
        double* v = object->vertices;
        const int32_t got = readRecords(load, 6, object->vertexSlots, [v, d](int32_t i, const uint8_t* r) {
            v[3 * i] = double(GetI16LE(r)) / d;
            v[3 * i + 1] = double(GetI16LE(r + 2)) / d;
            v[3 * i + 2] = -(double(GetI16LE(r + 4)) / d);
        });
        if (uint32_t(got) < object->vertexCount)
            return damaged(load, "the file ends early"), false;
        return true;
    }
    case TYPE_CAMERA:
    case TYPE_SUNLIGHT:
    case TYPE_SPOTLIGHT: {
        progress(load, STATUS_LINE_2, object->type == TYPE_CAMERA ? "CAMERA" : "SUNLIT or SPTLIT");
        uint8_t r[6];
        if (!ReadBytes(&load.reader, r, sizeof r))
            return damaged(load, "the file ends early"), false;
        // The record belongs to the object's first vertex; an object
        // without vertices has nowhere to keep it.
        if (object->vertexSlots > 0) {
            object->vertices[0] = double(GetI16LE(r));
            object->vertices[1] = double(GetI16LE(r + 2));
            object->vertices[2] = object->type == TYPE_CAMERA ? double(GetI16LE(r + 4)) : 1.0;
        }
        return true;
    }
    case TYPE_GROUP:
        return true;
    default: {
        // How much such an object stores here is unknown: nothing after it can be found.
        char reason[96];
        snprintf(reason, sizeof reason, "object %u is of unknown type %d", unsigned(number), int(object->type));
        damaged(load, reason);
        return false;
    }
    }
}

// Chunk 7: double vertices of any object.
bool readFpVertexChunk(Loader& load)
{
    progress(load, STATUS_LINE_1, "new fp vertice storage     ");
    uint32_t ignored;
    uint16_t number;
    if (!readU32(load, &ignored) || !readU16(load, &number))
        return damaged(load, "the file ends early"), false;
    WsObject* object = chunkObject(load, number);
    if (!object)
        return false;
    double* v = object->vertices;
    // Slots fall short of the count only where the file cannot hold the rest.
    const int32_t got = readRecords(load, FP_VERTEX_BYTES, object->vertexSlots, [v](int32_t i, const uint8_t* r) {
        v[3 * i] = GetF64LE(r);
        v[3 * i + 1] = -GetF64LE(r + 8);
        v[3 * i + 2] = -GetF64LE(r + 16);
    });
    if (uint32_t(got) < object->vertexCount)
        return damaged(load, "the file ends early"), false;
    return true;
}

bool readFaceChunk(Loader& load)
{
    progress(load, STATUS_LINE_1, "FACE                       ");
    uint32_t size;
    uint16_t number;
    if (!readU32(load, &size) || !readU16(load, &number))
        return damaged(load, "the file ends early"), false;
    WsObject* object = chunkObject(load, number);
    if (!object)
        return false;
    if (object->faceCount == 0)
        return true;
    if (object->type == TYPE_PLAIN) {
        progress(load, STATUS_LINE_2, "OBJECT");
        int32_t* f = object->faces;
        // The object table refused a face count that the file cannot hold.
        const int32_t got = readRecords(load, FACE_BYTES, int32_t(object->faceCount), [f](int32_t i, const uint8_t* r) {
            f[3 * i] = GetU16LE(r);
            f[3 * i + 1] = GetU16LE(r + 2);
            f[3 * i + 2] = GetU16LE(r + 4);
        });
        object->facesRead = got;
        if (uint32_t(got) < object->faceCount)
            return damaged(load, "the file ends early"), false;
        return true;
    }
    if (object->type == TYPE_GROUP) {
        progress(load, STATUS_LINE_2, "GROUP");
    } else if (!load.unknownFaceShown) {
        load.unknownFaceShown = true;
        char text[64];
        snprintf(text, sizeof text, "FACE Unknown #: %d", int(object->type));
        settleProgress(load);
        warningBox(load.host, text);
    }
    if (!skip(load, size))
        return damaged(load, "the file ends early"), false;
    return true;
}

// A chunk that is only stepped over: its size and its body.
bool skipSizedChunk(Loader& load, const char* text)
{
    progress(load, STATUS_LINE_1, text);
    uint32_t size;
    if (!readU32(load, &size) || !skip(load, size))
        return damaged(load, "the file ends early"), false;
    return true;
}

bool readChunk(Loader& load)
{
    uint16_t type;
    if (!readU16(load, &type))
        return damaged(load, "the file ends early"), false;
    switch (type) {
    case CHUNK_VERTICES:
        return readVertexChunk(load);
    case CHUNK_FACES:
        return readFaceChunk(load);
    case CHUNK_FRAMES:
        return skipSizedChunk(load, "FRAMES & TRANFORMS         ");
    case CHUNK_FRAME_COUNT:
        return skipSizedChunk(load, "COUNT OF FRAMES            ");
    case CHUNK_LINKS:
        return skipSizedChunk(load, "HIERARCHICAL LINKS         ");
    case CHUNK_MATERIALS:
        return skipSizedChunk(load, "materials                  ");
    case CHUNK_FP_VERTICES:
        return readFpVertexChunk(load);
    case CHUNK_TEXTURED:
        return skipSizedChunk(load, "textured materials          ");
    default: {
        char reason[64];
        snprintf(reason, sizeof reason, "a chunk is of unknown type %u", unsigned(type));
        damaged(load, reason);
        return false;
    }
    }
}

// Everything between the magic and the chunks; false when the load ends.
bool readHeader(Loader& load, bool named)
{
    uint32_t scale;
    uint16_t count;
    if (!readU32(load, &scale))
        return damaged(load, "the file ends early"), false;
    const int32_t divisor = int16_t(uint16_t(scale & 0xFFFF)) / 2;
    if (divisor == 0) {
        errorBox(load.host, "Scale of 0 in 3D WorkShop file");
        return false;
    }
    load.divisor = double(divisor);
    if (!skip(load, 4) || !readU16(load, &count) || !skip(load, uint64_t(count) * 6 + 12))
        return damaged(load, "the file ends early"), false;
    if (!readObjectTable(load, named))
        return false;
    uint16_t flag;
    if (!skip(load, 2) || !readU16(load, &count) || !skip(load, uint64_t(count) * 16) || !readU16(load, &flag) ||
        (flag == 1 && !skip(load, 20)))
        return damaged(load, "the file ends early"), false;
    return true;
}

// Makes the points and triangles of every object, in table order; false when
// the program refused a record.
bool buildScene(Loader& load)
{
    const PluginHost* host = load.host;
    const PluginBlock& block = load.state->block;
    IndexMap pointOf = {};  // the object's vertex -> scene point, -1: left out
    for (uint16_t o = 0; o < load.objectCount; ++o) {
        const WsObject& object = load.objects[o];
        pointOf.count = 0;
        for (uint32_t v = 0; v < object.vertexCount; ++v) {
            // A vertex beyond the slots stays at the origin, where a new point is.
            double x = 0, y = 0, z = 0;
            if (v < uint32_t(object.vertexSlots)) {
                x = object.vertices[3 * size_t(v)] * SCENE_SCALE;
                y = object.vertices[3 * size_t(v) + 1] * SCENE_SCALE;
                z = object.vertices[3 * size_t(v) + 2] * SCENE_SCALE;
            }
            int32_t index;
            if (!NewScenePoint(host, block.points, x, y, z, 0, &load.notFinite, &index)) {
                ShowPluginAllocError(host, MODULE, WS_LINE_POINT);
                FreeIndexMap(&pointOf);
                return false;
            }
            if (!AppendIndex(&pointOf, index)) {
                ShowPluginAllocError(host, MODULE, WS_LINE_POINT);
                FreeIndexMap(&pointOf);
                return false;
            }
        }
        if (object.type != TYPE_PLAIN)
            continue;
        for (int32_t f = 0; f < object.facesRead; ++f) {
            const int32_t* corners = object.faces + 3 * f;
            if (uint32_t(corners[0]) >= object.vertexCount || uint32_t(corners[1]) >= object.vertexCount ||
                uint32_t(corners[2]) >= object.vertexCount) {
                ++load.skippedFaces;
                continue;
            }
            const int32_t a = pointOf.entries[corners[0]], b = pointOf.entries[corners[1]],
                          c = pointOf.entries[corners[2]];
            if (a < 0 || b < 0 || c < 0) {
                ++load.notFinite;
                continue;
            }
            const int32_t index = host->newObject(host->context, OBJ_POLYGON);
            if (index == -1) {
                ShowPluginAllocError(host, MODULE, WS_LINE_TRIANGLE);
                FreeIndexMap(&pointOf);
                return false;
            }
            PolygonRec& triangle = block.objects[index]->polygon;
            triangle.kind = OBJ_POLYGON;
            triangle.attribute = 0;
            triangle.pointA = a;
            triangle.pointB = b;
            triangle.pointC = c;
        }
    }
    FreeIndexMap(&pointOf);
    return true;
}

// ---------------------------------------------------------------- writing

// One object of the written file: its vertices as file positions (a run of
// consecutive ones, or a list) and its faces.
struct OutObject {
    int32_t firstPoint;             // with pointCount: positions firstPoint.. in order
    int32_t pointCount;
    std::vector<int32_t> points;    // otherwise: these positions
    std::vector<int32_t> triangles; // three positions per face, for a run
    std::vector<uint16_t> corners;  // three vertex numbers per face, for a list
};

int32_t vertexCountOf(const OutObject& o) { return o.points.empty() ? o.pointCount : int32_t(o.points.size()); }
int32_t faceCountOf(const OutObject& o)
{
    return o.points.empty() ? int32_t(o.triangles.size() / 3) : int32_t(o.corners.size() / 3);
}

struct Vertex {
    double x, y, z;
};

// What goes out: every point whose values are finite, in scene order, then
// the fourth corner of each parallelogram; the triangles over them (a
// parallelogram as two). Everything else is counted as left out: points
// that are not finite, the faces on them or on nothing, and every object
// of a kind that has no faces.
struct SavePlan {
    std::vector<Vertex> vertices;   // file position -> coordinates
    std::vector<int32_t> position;  // scene point -> file position, -1: left out
    std::vector<int32_t> triangles; // three file positions per face
    std::vector<OutObject> out;
    LeftOut leftOut;
};

void planFaces(const PluginBlock& block, int32_t scenePoints, int32_t objects, SavePlan& plan)
{
    plan.position.assign(size_t(scenePoints), -1);
    for (int32_t i = 0; i < scenePoints; ++i) {
        const PointRec* p = block.points[i];
        if (p && AllFinite(p->x, p->y, p->z)) {
            plan.position[size_t(i)] = int32_t(plan.vertices.size());
            plan.vertices.push_back({p->x, p->y, p->z});
        } else {
            ++plan.leftOut.points;
        }
    }
    for (int32_t i = 0; i < objects; ++i) {
        const ObjectRec* object = block.objects[i];
        if (!object)
            continue;
        // Every point with finite values has its file position, so a face
        // that the filter takes has all three.
        WritableFace taken;
        if (!TakeWritableFace(block, object, FitsDouble, &taken, &plan.leftOut.objects))
            continue;
        int32_t c[3];
        for (int k = 0; k < 3; ++k)
            c[k] = plan.position[size_t(taken.corner[k].point)];
        if (!taken.parallelogram) {
            plan.triangles.insert(plan.triangles.end(), {c[0], c[1], c[2]});
            continue;
        }
        if (plan.vertices.size() >= size_t(INT32_MAX)) {
            ++plan.leftOut.objects;
            continue;
        }
        // The fourth corner lies opposite A: B + C - A.
        const FaceCorner& d = taken.corner[3];
        const int32_t f = int32_t(plan.vertices.size());
        plan.vertices.push_back({d.x, d.y, d.z});
        // A, B, the fourth corner, C: two triangles turning the same way.
        plan.triangles.insert(plan.triangles.end(), {c[0], c[1], f, c[0], f, c[2]});
    }
}

// Vertices go out in runs of WS_MAX_OBJECT_VERTICES, each a plain object with
// the triangles that lie wholly in it; a triangle that spans two runs goes
// into further objects that carry copies of its vertices.
void planObjects(const PluginBlock& block, int32_t scenePoints, int32_t objects, SavePlan& plan)
{
    planFaces(block, scenePoints, objects, plan);
    const int32_t points = int32_t(plan.vertices.size());
    std::vector<OutObject>& out = plan.out;
    const int32_t runs = points > 0 ? (points - 1) / WS_MAX_OBJECT_VERTICES + 1 : 1;
    out.resize(size_t(runs));
    for (int32_t r = 0; r < runs; ++r) {
        out[size_t(r)].firstPoint = r * WS_MAX_OBJECT_VERTICES;
        const int32_t left = points - out[size_t(r)].firstPoint;
        out[size_t(r)].pointCount = left < WS_MAX_OBJECT_VERTICES ? left : WS_MAX_OBJECT_VERTICES;
    }
    std::unordered_map<int32_t, uint16_t> copies;  // file position -> vertex of the open spill object
    size_t spill = 0;
    for (size_t t = 0; t < plan.triangles.size(); t += 3) {
        const int32_t* corners = &plan.triangles[t];
        const int32_t run = corners[0] / WS_MAX_OBJECT_VERTICES;
        if (corners[1] / WS_MAX_OBJECT_VERTICES == run && corners[2] / WS_MAX_OBJECT_VERTICES == run) {
            out[size_t(run)].triangles.insert(out[size_t(run)].triangles.end(), corners, corners + 3);
            continue;
        }
        if (spill == 0 || out[spill].points.size() + 3 > size_t(WS_MAX_OBJECT_VERTICES)) {
            out.emplace_back();
            spill = out.size() - 1;
            copies.clear();
        }
        OutObject& o = out[spill];
        for (int k = 0; k < 3; ++k) {
            auto found = copies.emplace(corners[k], uint16_t(o.points.size()));
            if (found.second)
                o.points.push_back(corners[k]);
            o.corners.push_back(found.first->second);
        }
    }
}

struct Writer {
    SafeFile file;
    void bytes(const void* data, size_t size) { WriteSafe(&file, data, size); }
    void u8(uint8_t v) { bytes(&v, 1); }
    void u16(uint16_t v)
    {
        uint8_t b[2];
        PutU16LE(b, v);
        bytes(b, 2);
    }
    void u32(uint32_t v)
    {
        uint8_t b[4];
        PutU32LE(b, v);
        bytes(b, 4);
    }
    void f64(double v)
    {
        uint8_t b[8];
        PutF64LE(b, v);
        bytes(b, 8);
    }
};

void writeVertex(Writer& w, const Vertex& point)
{
    // The reader's double-vertex rule negates y and z and scales by 300.
    uint8_t record[FP_VERTEX_BYTES];
    PutF64LE(record, point.x / SCENE_SCALE);
    PutF64LE(record + 8, -(point.y / SCENE_SCALE));
    PutF64LE(record + 16, -(point.z / SCENE_SCALE));
    w.bytes(record, sizeof record);
}

void writeFace(Writer& w, uint16_t a, uint16_t b, uint16_t c)
{
    uint8_t record[FACE_BYTES];
    PutU16LE(record, a);
    PutU16LE(record + 2, b);
    PutU16LE(record + 4, c);
    PutU16LE(record + 6, FACE_FLAGS);
    w.bytes(record, sizeof record);
}

// False when the plan does not fit the format's 16- and 32-bit fields.
bool writeScene(Writer& w, const SavePlan& plan)
{
    const std::vector<OutObject>& out = plan.out;
    if (out.size() > 0xFFFF)
        return false;
    uint32_t chunks = 0;
    for (const OutObject& o : out) {
        if (uint64_t(faceCountOf(o)) * FACE_BYTES > UINT32_MAX)
            return false;
        chunks += (vertexCountOf(o) > 0) + (faceCountOf(o) > 0);
    }

    w.u16(MAGIC_NAMED);
    w.u8(INTEL_ORDER);
    w.u32(200);  // a fixed-point divisor of 100; all vertices are written as doubles
    w.u16(0), w.u16(0);
    w.u16(0);  // no records before the object table
    for (int i = 0; i < 6; ++i)
        w.u16(0);
    w.u16(uint16_t(out.size()));
    for (size_t n = 0; n < out.size(); ++n) {
        char name[NAME_BYTES] = {};
        if (n == 0)
            snprintf(name, sizeof name, "qn3d");
        else
            snprintf(name, sizeof name, "qn3d%u", unsigned(n));
        w.u16(0);
        w.bytes(name, NAME_BYTES);
        w.u8(0);  // no comment
        w.u32(uint32_t(vertexCountOf(out[n])));
        w.u32(uint32_t(faceCountOf(out[n])));
        w.u16(TYPE_PLAIN);
        w.u16(0), w.u16(0);
    }
    w.u16(0);
    w.u16(0);  // no records after the object table
    w.u16(0);  // no extra block
    w.u32(chunks);

    for (size_t n = 0; n < out.size() && !w.file.failed; ++n) {
        const OutObject& o = out[n];
        const uint16_t number = uint16_t(n + 1);
        const int32_t vertices = vertexCountOf(o);
        if (vertices > 0) {
            w.u16(CHUNK_FP_VERTICES);
            w.u32(uint32_t(2 + uint64_t(vertices) * FP_VERTEX_BYTES));
            w.u16(number);
            for (int32_t v = 0; v < vertices && !w.file.failed; ++v)
                writeVertex(w, plan.vertices[size_t(o.points.empty() ? o.firstPoint + v : o.points[size_t(v)])]);
        }
        const int32_t faces = faceCountOf(o);
        if (faces > 0) {
            w.u16(CHUNK_FACES);
            w.u32(uint32_t(uint64_t(faces) * FACE_BYTES));
            w.u16(number);
            for (int32_t f = 0; f < faces && !w.file.failed; ++f) {
                if (o.points.empty()) {
                    const int32_t* t = &o.triangles[3 * size_t(f)];
                    writeFace(w, uint16_t(t[0] - o.firstPoint), uint16_t(t[1] - o.firstPoint),
                              uint16_t(t[2] - o.firstPoint));
                } else {
                    const uint16_t* c = &o.corners[3 * size_t(f)];
                    writeFace(w, c[0], c[1], c[2]);
                }
            }
        }
    }
    return true;
}

}  // namespace

void Load3DWSScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_INFO);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    load.chunkText.line = STATUS_LINE_1;
    load.kindText.line = STATUS_LINE_2;
    if (!StartReader(&load.reader, file)) {
        fclose(file);
        ShowCantOpen(host, OPEN_FAILURE_INFO, path);
        return;
    }

    uint16_t magic = 0;
    if (!readU16(load, &magic) || (magic != MAGIC_PLAIN && magic != MAGIC_NAMED)) {
        errorBox(host, "Not 3D WorkShop format");
        fclose(file);
        return;
    }
    uint8_t order = 0;
    if (!readU8(load, &order) || order != INTEL_ORDER) {
        errorBox(host, "Unable read motorola format");
        fclose(file);
        return;
    }

    bool built = false;
    if (readHeader(load, magic == MAGIC_NAMED)) {
        uint32_t chunks;
        if (!readU32(load, &chunks))
            damaged(load, "the file ends early");
        else
            for (uint32_t c = 0; c < chunks && readChunk(load); ++c) {
            }
        built = true;
    }
    settleProgress(load);
    // Damage before the chunks leaves no vertex read: nothing is built.
    fclose(file);

    if (built && !buildScene(load))
        load.damage[0] = '\0';  // the allocation box said it; one box is enough
    freeObjects(load);

    if (load.damage[0]) {
        char text[256];
        snprintf(text, sizeof text, "Damaged 3D WorkShop file: %s.\nWhat was read before the damage was loaded.",
                 load.damage);
        warningBox(host, text);
    }
    if (load.skippedFaces > 0) {
        char text[160];
        snprintf(text, sizeof text, "%ld faces refer to vertices that their object does not have; they were not loaded.",
                 load.skippedFaces);
        warningBox(host, text);
    }
    ShowNotFiniteLeftOut(host, load.notFinite);
}

void Save3DWSScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    const int32_t points = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;

    SavePlan plan;
    try {
        planObjects(block, points, objects, plan);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
        return;
    }
    Writer w;
    if (!OpenSafeFile(&w.file, path)) {
        ShowCantCreate(host, path);
        return;
    }
    if (!writeScene(w, plan))
        w.file.failed = true;
    if (!CommitSafeFile(&w.file))
        ShowWriteFailed(host, path);
    else
        ShowUnwritableLeftOut(host, plan.leftOut);
}

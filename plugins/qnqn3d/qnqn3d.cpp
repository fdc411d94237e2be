#include "plugins/qnqn3d/qnqn3d.h"

#include <new>
#include <vector>

#include "plugins/support/scenesteps.h"

// Attributes, the global settings, the image map and the texture slots are
// copied byte for byte as they lie in memory, which is the file's byte order.
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are stored as they lie in memory");

namespace {

constexpr const char* MODULE = "qnqn3d";
constexpr const char* FORMAT = "Quarnel3d";  // as the file dialogs name it
constexpr const char* FORM_TYPE = "QN3D";  // the reader accepts any

constexpr uint32_t TEXTURE_CHUNK_SIZE = 3088;
constexpr uint32_t GLOBAL_CHUNK_SIZE = 232;
constexpr uint32_t POINT_FILE_SIZE = 24;
static_assert(sizeof(ImageMapRec) + TEXTURE_SLOTS * (sizeof(MarbleRec) + sizeof(WoodRec) + sizeof(CheckeredRec) +
                                                     sizeof(SmoothBlendRec) + sizeof(SnowRec) + sizeof(PebbleRec) +
                                                     sizeof(FractalRec)) ==
                  TEXTURE_CHUNK_SIZE,
              "TXTR body");
static_assert(sizeof(GlobalRec) == GLOBAL_CHUNK_SIZE, "GLBL body");

// An object in memory is its kind, its active flag and a body; in the file it
// is the kind and the same body, and a light source carries one spare byte.
constexpr uint32_t MEMORY_SIZE[8] = {0,
                                     sizeof(SphereRec),
                                     sizeof(PolygonRec),
                                     sizeof(AnnulusRec),
                                     sizeof(SuperQuadricRec),
                                     sizeof(ParallelogramRec),
                                     sizeof(WaveSourceRec),
                                     sizeof(LightSourceRec)};
constexpr uint32_t HEADER_SIZE = sizeof(ObjectHeader);
constexpr uint32_t KIND_SIZE = 2;
constexpr uint32_t MAX_FILE_BODY = 70;

bool validKind(int32_t kind) { return kind >= OBJ_KIND_MIN && kind <= OBJ_KIND_MAX; }
uint32_t memoryBody(int32_t kind) { return MEMORY_SIZE[kind] - HEADER_SIZE; }
uint32_t fileBody(int32_t kind) { return memoryBody(kind) + (kind == OBJ_LIGHTSOURCE ? 1 : 0); }
uint32_t fileRecord(int32_t kind) { return KIND_SIZE + fileBody(kind); }
bool hasAttribute(int32_t kind) { return kind <= OBJ_PARALLELOGRAM; }

// Where the point references of a kind sit in its body (after the kind in
// the file, after the header in memory); a one-point object has one.
int pointRefOffsets(int32_t kind, uint32_t offsets[3])
{
    switch (kind) {
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM:
        offsets[0] = 2;
        offsets[1] = 6;
        offsets[2] = 10;
        return 3;
    case OBJ_WAVESOURCE:
    case OBJ_LIGHTSOURCE:
        offsets[0] = 0;
        return 1;
    default:
        offsets[0] = 2;
        return 1;
    }
}

template <typename T>
uint8_t* tableBytes(const PluginBlock& block, T** PluginBlock::*entry)
{
    T** table = block.*entry;
    return table && *table ? reinterpret_cast<uint8_t*>(*table) : nullptr;
}

// Calls `visit(bytes, recordSize)` for the ten slots of each table in file
// order; a missing table is visited with null.
template <typename Visit>
bool forEachTextureSlot(const PluginBlock& block, Visit visit)
{
    uint8_t* const tables[7] = {
        tableBytes(block, &PluginBlock::marble),      tableBytes(block, &PluginBlock::wood),
        tableBytes(block, &PluginBlock::checkered),   tableBytes(block, &PluginBlock::smoothBlend),
        tableBytes(block, &PluginBlock::snow),        tableBytes(block, &PluginBlock::pebble),
        tableBytes(block, &PluginBlock::fractal),
    };
    const uint32_t sizes[7] = {sizeof(MarbleRec), sizeof(WoodRec),  sizeof(CheckeredRec), sizeof(SmoothBlendRec),
                               sizeof(SnowRec),   sizeof(PebbleRec), sizeof(FractalRec)};
    for (int t = 0; t < 7; ++t)
        for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
            if (!visit(tables[t] ? tables[t] + size_t(slot) * sizes[t] : nullptr, sizes[t]))
                return false;
    return true;
}

// ---------------------------------------------------------------- reading

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    FileReader reader;
    int32_t pointBase;     // scene index of the file's point 0
    IndexMap points;       // file point number -> scene point (-1: left out)
    IndexMap attributes;   // file attribute number -> scene attribute
    // Objects made before the attribute their number names was read (chunks
    // come in any order): each object's index and its file attribute number,
    // mapped once the whole file is read.
    IndexMap pendingObjects;
    IndexMap pendingAttributes;
    // Objects read before the points they name (chunks come in any order),
    // kind and body as the file holds them, made once the whole file is
    // read; once one waits, every later one waits too, so that objects keep
    // the file's order.
    std::vector<uint8_t> waiting;
    bool replaceFirst;     // the file's first attribute goes over attribute 0
    bool attributesFull;   // the program refused an attribute: make no more
    long orphanObjects;    // objects not made for want of their points
    long notFinite;        // records left out for a value that is not finite
    const char* damage;    // why the reading ended before the end of the file
    bool refused;          // the program refused a point or an object: its box said so
    bool stop;
};

constexpr const char* ENDS_EARLY = "ends early";

// A short read or an impossible value: nothing after it can be trusted, so
// the reading ends and what came before stays.
void damaged(Loader& load, const char* cause)
{
    if (!load.damage)
        load.damage = cause;
    load.stop = true;
}

void progress(Loader& load, const char* text) { ReportProgress(load.host, load.state, STATUS_LINE_1, text); }

// False (the damage noted) when the count is cut off or below zero.
bool readCount(Loader& load, int32_t* count)
{
    uint8_t bytes[4];
    if (!ReadBytes(&load.reader, bytes, sizeof bytes))
        return damaged(load, ENDS_EARLY), false;
    *count = GetI32LE(bytes);
    if (*count < 0)
        return damaged(load, "holds a count below zero"), false;
    return true;
}

void readTextures(Loader& load)
{
    progress(load, "Loading Texture");
    uint8_t record[sizeof(ImageMapRec)];
    if (!ReadBytes(&load.reader, record, sizeof record)) {
        damaged(load, ENDS_EARLY);
        return;
    }
    // A record holding a value that is not finite keeps what it held.
    ImageMapRec* image = load.block->imageMap;
    if (DoublesFinite(record + offsetof(ImageMapRec, sizeX), 4)) {
        memcpy(image, record, sizeof record);
        TerminateField(image->name, sizeof image->name);
    } else {
        ++load.notFinite;
    }

    forEachTextureSlot(*load.block, [&](uint8_t* slot, uint32_t size) {
        if (!ReadBytes(&load.reader, record, size)) {
            damaged(load, ENDS_EARLY);
            return false;
        }
        if (!DoublesFinite(record, size / sizeof(double)))
            ++load.notFinite;
        else if (slot)
            memcpy(slot, record, size);
        return true;
    });
}

void storeAttribute(AttributeRec* attribute, const uint8_t* record)
{
    memcpy(attribute, record, sizeof *attribute);
    TerminateField(attribute->name, sizeof attribute->name);
}

void readAttributes(Loader& load)
{
    progress(load, "Loading Attributes");
    int32_t count;
    if (!readCount(load, &count))
        return;
    AttributeRec** table = load.block->attributes;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[sizeof(AttributeRec)];
        if (!ReadBytes(&load.reader, record, sizeof record)) {
            damaged(load, ENDS_EARLY);
            return;
        }
        int32_t index = -1;
        if (!DoublesFinite(record + offsetof(AttributeRec, diffuse), 12)) {
            ++load.notFinite;  // its objects go on to attribute 0
        } else if (load.replaceFirst) {
            load.replaceFirst = false;
            index = 0;
        } else if (!load.attributesFull) {
            index = load.host->newAttribute(load.host->context);
            if (index == -1) {
                // Faces go on to attribute 0 instead of the ones not made.
                ShowPluginAllocError(load.host, MODULE, QN3D_LINE_ATTRIBUTE);
                load.attributesFull = true;
            }
        }
        if (index >= 0)
            storeAttribute(table[index], record);
        AppendIndex(&load.attributes, index);
    }
}

void readGlobals(Loader& load)
{
    progress(load, "Loading Globals");
    uint8_t record[sizeof(GlobalRec)];
    if (!ReadBytes(&load.reader, record, sizeof record)) {
        damaged(load, ENDS_EARLY);
        return;
    }
    // Each setting that is not finite keeps its value; the target and the
    // camera position are a setting of three numbers each.
    GlobalRec* globals = load.block->globals;
    uint8_t* settings = reinterpret_cast<uint8_t*>(globals);
    const size_t at = offsetof(GlobalRec, atX), from = offsetof(GlobalRec, fromX);
    for (size_t offset = 0; offset < sizeof record;) {
        const size_t size = offset == at || offset == from ? 3 * sizeof(double) : sizeof(double);
        if (DoublesFinite(record + offset, size / sizeof(double)))
            memcpy(settings + offset, record + offset, size);
        else
            ++load.notFinite;
        offset += size;
    }
    PointRec* target = load.block->points[PT_TARGET];
    PointRec* camera = load.block->points[PT_CAMERA];
    target->x = globals->atX;
    target->y = globals->atY;
    target->z = globals->atZ;
    camera->x = globals->fromX;
    camera->y = globals->fromY;
    camera->z = globals->fromZ;
}

void readPoints(Loader& load)
{
    progress(load, "Loading Points       ");
    int32_t count;
    if (!readCount(load, &count))
        return;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t record[POINT_FILE_SIZE];
        if (!ReadBytes(&load.reader, record, sizeof record)) {
            damaged(load, ENDS_EARLY);
            return;
        }
        int32_t index;
        if (!NewScenePoint(load.host, load.block->points, GetF64LE(record), GetF64LE(record + 8),
                           GetF64LE(record + 16), 0, &load.notFinite, &index)) {
            ShowPluginAllocError(load.host, MODULE, QN3D_LINE_POINT);
            load.refused = load.stop = true;
            return;
        }
        // A point left out keeps its number taken, so later ones keep theirs.
        if (!AppendIndex(&load.points, index)) {
            ShowPluginAllocError(load.host, MODULE, QN3D_LINE_POINT);
            load.refused = load.stop = true;
            return;
        }
    }
}

// Makes one object from a whole record read from the file; an object whose
// points this load did not make, or that holds or uses a value that is not
// finite, is left out. False when the program refused the object: the
// load ends there.
bool makeObject(Loader& load, int32_t kind, const uint8_t* body)
{
    uint32_t offsets[3];
    const int refs = pointRefOffsets(kind, offsets);
    int32_t scenePoints[3];
    bool finite = true;
    for (int r = 0; r < refs; ++r) {
        const int64_t filePoint = GetI32LE(body + offsets[r]);
        if (filePoint < 0 || filePoint >= load.points.count) {
            ++load.orphanObjects;
            return true;
        }
        scenePoints[r] = load.points.entries[filePoint];
        finite = finite && scenePoints[r] >= 0;
    }
    uint8_t memory[HEADER_SIZE + MAX_FILE_BODY] = {};
    memcpy(memory + HEADER_SIZE, body, memoryBody(kind));
    if (!finite || !ObjectValuesFinite(memory, kind)) {
        ++load.notFinite;
        return true;
    }
    const int32_t index = load.host->newObject(load.host->context, kind);
    if (index == -1) {
        ShowPluginAllocError(load.host, MODULE, QN3D_LINE_FACE);
        load.refused = load.stop = true;
        return false;
    }
    uint8_t* record = reinterpret_cast<uint8_t*>(load.block->objects[index]);
    PutU16LE(record, uint16_t(kind));
    memcpy(record + HEADER_SIZE, body, memoryBody(kind));
    for (int r = 0; r < refs; ++r)
        PutU32LE(record + HEADER_SIZE + offsets[r], uint32_t(scenePoints[r]));
    if (hasAttribute(kind)) {
        const int16_t fileAttribute = GetI16LE(body);
        PutU16LE(record + HEADER_SIZE, uint16_t(MapIndex(&load.attributes, fileAttribute, 0)));
        if (fileAttribute >= load.attributes.count) {
            // Until then it stays on attribute 0, which always exists.
            if (AppendIndex(&load.pendingObjects, index) && !AppendIndex(&load.pendingAttributes, fileAttribute))
                --load.pendingObjects.count;
        }
    }
    return true;
}

// Gives each object made ahead of its attribute the one its number names,
// now that every attribute of the file has been read.
void mapPendingAttributes(Loader& load)
{
    for (int32_t i = 0; i < load.pendingObjects.count; ++i) {
        uint8_t* record = reinterpret_cast<uint8_t*>(load.block->objects[load.pendingObjects.entries[i]]);
        const int32_t attribute = MapIndex(&load.attributes, load.pendingAttributes.entries[i], 0);
        PutU16LE(record + HEADER_SIZE, uint16_t(attribute));
    }
}

// True when every point the record names lies among the points read so far.
bool pointsRead(const Loader& load, int32_t kind, const uint8_t* body)
{
    uint32_t offsets[3];
    const int refs = pointRefOffsets(kind, offsets);
    for (int r = 0; r < refs; ++r) {
        const int32_t filePoint = GetI32LE(body + offsets[r]);
        if (filePoint < 0 || filePoint >= load.points.count)
            return false;
    }
    return true;
}

// Keeps a record until the whole file is read; false when there is no memory.
bool wait(Loader& load, const uint8_t* kindBytes, const uint8_t* body, uint32_t bodySize)
{
    try {
        load.waiting.insert(load.waiting.end(), kindBytes, kindBytes + KIND_SIZE);
        load.waiting.insert(load.waiting.end(), body, body + bodySize);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// The objects that waited for their points, in file order; an object that
// names a point the file did not hold is left out and counted.
void makeWaitingObjects(Loader& load)
{
    for (size_t at = 0; at < load.waiting.size();) {
        const int32_t kind = GetI16LE(&load.waiting[at]);
        if (!makeObject(load, kind, &load.waiting[at + KIND_SIZE]))
            break;
        at += fileRecord(kind);
    }
    std::vector<uint8_t>().swap(load.waiting);
}

void readFaces(Loader& load)
{
    progress(load, "Loading Faces           ");
    int32_t count;
    if (!readCount(load, &count))
        return;
    for (int32_t i = 0; i < count && !load.stop; ++i) {
        uint8_t kindBytes[KIND_SIZE];
        if (!ReadBytes(&load.reader, kindBytes, sizeof kindBytes)) {
            damaged(load, ENDS_EARLY);
            return;
        }
        const int32_t kind = GetI16LE(kindBytes);
        if (!validKind(kind)) {
            // The program makes no object of an unknown kind, and the rest of
            // the chunk cannot be found without its size.
            ShowPluginAllocError(load.host, MODULE, QN3D_LINE_FACE);
            load.refused = load.stop = true;
            return;
        }
        uint8_t body[MAX_FILE_BODY];
        if (!ReadBytes(&load.reader, body, fileBody(kind))) {
            damaged(load, ENDS_EARLY);
            return;
        }
        if (load.waiting.empty() && pointsRead(load, kind, body)) {
            makeObject(load, kind, body);
        } else if (!wait(load, kindBytes, body, fileBody(kind))) {
            ShowPluginAllocError(load.host, MODULE, QN3D_LINE_FACE);
            load.refused = load.stop = true;
        }
    }
}

// ---------------------------------------------------------------- writing

// Records are gathered and written in large pieces: a library call per
// record would cost more than the record.
struct Pending {
    uint8_t bytes[1 << 15];
    size_t used;
} pending;

void flush(SafeFile& w)
{
    if (pending.used)
        WriteSafe(&w, pending.bytes, pending.used);
    pending.used = 0;
}

void put(SafeFile& w, const void* data, size_t size)
{
    if (size > sizeof pending.bytes - pending.used) {
        flush(w);
        if (size > sizeof pending.bytes) {
            WriteSafe(&w, data, size);
            return;
        }
    }
    memcpy(pending.bytes + pending.used, data, size);
    pending.used += size;
}

void putU32(SafeFile& w, uint32_t value)
{
    uint8_t bytes[4];
    PutU32LE(bytes, value);
    put(w, bytes, sizeof bytes);
}

void putChunkHeader(SafeFile& w, const char* id, uint64_t size)
{
    put(w, id, 4);
    putU32(w, uint32_t(size));
}

const ObjectRec* objectToWrite(const PluginBlock& block, int32_t index)
{
    const ObjectRec* object = block.objects[index];
    return object && validKind(object->header.kind) ? object : nullptr;
}

// What a save leaves out: points and attributes holding a value that is not
// finite, and every object that holds one or uses such a point or
// attribute. The others are numbered anew in scene order.
struct SavePlan {
    IndexMap points;      // scene point -> file number, -1: left out
    IndexMap attributes;  // scene attribute -> file number, -1: left out
    IndexMap objects;     // 1: written
    int32_t pointCount, attributeCount, objectCount;
    uint64_t faceSize;
    LeftOut leftOut;
};

// A reference as the file holds it: points of the scene by their new
// numbers, anything else as it stands. False when it names a left-out record.
bool renumber(const IndexMap& map, int32_t sceneIndex, int32_t* fileIndex)
{
    *fileIndex = sceneIndex;
    if (sceneIndex < 0 || sceneIndex >= map.count)
        return true;
    *fileIndex = map.entries[sceneIndex];
    return *fileIndex >= 0;
}

// Fills the record of `object` as the file holds it; false when it is left out.
bool fileObject(const SavePlan& plan, const ObjectRec* object, uint8_t* record)
{
    const int32_t kind = object->header.kind;
    const uint8_t* memory = reinterpret_cast<const uint8_t*>(object);
    if (!ObjectValuesFinite(memory, kind))
        return false;
    memcpy(record, memory, KIND_SIZE);
    memcpy(record + KIND_SIZE, memory + HEADER_SIZE, memoryBody(kind));
    uint32_t offsets[3];
    const int refs = pointRefOffsets(kind, offsets);
    for (int r = 0; r < refs; ++r) {
        int32_t point;
        if (!renumber(plan.points, GetI32LE(record + KIND_SIZE + offsets[r]), &point))
            return false;
        PutU32LE(record + KIND_SIZE + offsets[r], uint32_t(point));
    }
    if (hasAttribute(kind)) {
        int32_t attribute;
        if (!renumber(plan.attributes, GetI16LE(record + KIND_SIZE), &attribute))
            return false;
        PutU16LE(record + KIND_SIZE, uint16_t(attribute));
    }
    return true;
}

bool makePlan(const PluginBlock& block, SavePlan& plan)
{
    const int32_t attributes = *block.lastAttribute + 1 > 0 ? *block.lastAttribute + 1 : 0;
    const int32_t points = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;
    for (int32_t i = 0; i < points; ++i) {
        const PointRec* p = block.points[i];
        const bool kept = AllFinite(p->x, p->y, p->z);
        plan.leftOut.points += kept ? 0 : 1;
        if (!AppendIndex(&plan.points, kept ? plan.pointCount++ : -1))
            return false;
    }
    for (int32_t i = 0; i < attributes; ++i) {
        const bool kept = AttributeFinite(block.attributes[i]);
        plan.leftOut.attributes += kept ? 0 : 1;
        if (!AppendIndex(&plan.attributes, kept ? plan.attributeCount++ : -1))
            return false;
    }
    plan.faceSize = 4;
    for (int32_t i = 0; i < objects; ++i) {
        const ObjectRec* object = objectToWrite(block, i);
        uint8_t record[KIND_SIZE + MAX_FILE_BODY];
        const bool kept = object && fileObject(plan, object, record);
        if (object && !kept)
            ++plan.leftOut.objects;
        if (kept) {
            ++plan.objectCount;
            plan.faceSize += fileRecord(object->header.kind);
        }
        if (!AppendIndex(&plan.objects, kept ? 1 : 0))
            return false;
    }
    return true;
}

void freePlan(SavePlan& plan)
{
    FreeIndexMap(&plan.points);
    FreeIndexMap(&plan.attributes);
    FreeIndexMap(&plan.objects);
}

}  // namespace

void LoadQN3DScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;

    Loader load = {};
    load.host = host;
    load.state = state;
    load.block = &state->block;
    if (!StartReader(&load.reader, file)) {
        fclose(file);
        ShowCantOpen(host, OPEN_FAILURE_STANDARD, path);
        return;
    }
    uint8_t header[12];
    if (!ReadBytes(&load.reader, header, 4) || memcmp(header, "FORM", 4) != 0) {
        host->message(host->context, true, "Bad FORM", "Error", BOX_OK | BOX_ICONINFORMATION);
        fclose(file);
        return;
    }
    load.pointBase = *load.block->lastPoint + 1;
    const int32_t objectBase = *load.block->lastObject + 1;
    load.replaceFirst = *load.block->lastObject == -1 && *load.block->lastAttribute >= 0;

    // The chunks are read to the end of the file; the form size only tells
    // a file that was cut short between two chunks from one that goes on
    // past its form (padding that file transfers add is no damage).
    uint64_t formEnd = UINT64_MAX;
    if (!ReadBytes(&load.reader, header + 4, 8))
        damaged(load, ENDS_EARLY);
    else
        formEnd = 8 + uint64_t(GetU32BE(header + 4));

    Chunk chunk;
    while (!load.stop && NextChunk(&load.reader, load.reader.size, SIZE_LITTLE_ENDIAN, &chunk)) {
        if (chunk.body - 8 >= formEnd && chunk.end > load.reader.size)
            break;
        // The sizes of the known chunks are not trusted: their bodies are
        // read by their counts and record sizes.
        if (ChunkIs(&chunk, "TXTR"))
            readTextures(load);
        else if (ChunkIs(&chunk, "ATTS"))
            readAttributes(load);
        else if (ChunkIs(&chunk, "GLBL"))
            readGlobals(load);
        else if (ChunkIs(&chunk, "PNTS"))
            readPoints(load);
        else if (ChunkIs(&chunk, "FACE"))
            readFaces(load);
        else if (!SkipChunk(&load.reader, &chunk, load.reader.size))
            damaged(load, "holds a chunk longer than the file");  // nothing after it can be found
    }
    // A few bytes inside the form that are not a whole chunk header, or a
    // file shorter than its header says.
    if (!load.stop && ((BytesLeft(&load.reader) > 0 && load.reader.position < formEnd) ||
                       (formEnd != UINT64_MAX && ShorterThanDeclared(&load.reader, formEnd))))
        damaged(load, ENDS_EARLY);
    fclose(file);
    makeWaitingObjects(load);
    mapPendingAttributes(load);
    FreeIndexMap(&load.attributes);
    FreeIndexMap(&load.pendingObjects);
    FreeIndexMap(&load.pendingAttributes);
    FreeIndexMap(&load.points);

    // One box: a refused record has said why the load ended, and damage
    // explains the objects whose points never came.
    if (load.damage && !load.refused) {
        ShowStoppedEarly(host, FORMAT, path, load.damage, long(*load.block->lastPoint + 1 - load.pointBase),
                         long(*load.block->lastObject + 1 - objectBase));
    } else if (load.orphanObjects > 0) {
        char text[SAFE_PATH_SIZE + 128];
        snprintf(text, sizeof text, "%ld objects in %s refer to points that the file does not hold; they were not loaded.",
                 load.orphanObjects, path);
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    ShowNotFiniteLeftOut(host, load.notFinite);
}

void SaveQN3DScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    SavePlan plan = {};
    if (!makePlan(block, plan)) {
        freePlan(plan);
        ShowWriteFailed(host, path);  // no memory for the tables
        return;
    }
    const uint64_t attributeSize = 4 + uint64_t(plan.attributeCount) * sizeof(AttributeRec);
    const uint64_t pointSize = 4 + uint64_t(plan.pointCount) * POINT_FILE_SIZE;
    const uint64_t formSize = 4 + (8 + TEXTURE_CHUNK_SIZE) + (8 + attributeSize) + (8 + GLOBAL_CHUNK_SIZE) +
                              (8 + pointSize) + (8 + plan.faceSize);
    if (formSize > UINT32_MAX) {
        freePlan(plan);
        ShowWriteFailed(host, path);  // too large for the 32-bit sizes of the format
        return;
    }

    SafeFile w;
    if (!OpenSafeFile(&w, path)) {
        freePlan(plan);
        ShowCantCreate(host, path);
        return;
    }
    pending.used = 0;
    uint8_t bytes[8];
    put(w, "FORM", 4);
    PutU32BE(bytes, uint32_t(formSize));
    put(w, bytes, 4);
    put(w, FORM_TYPE, 4);

    putChunkHeader(w, "TXTR", TEXTURE_CHUNK_SIZE);
    put(w, block.imageMap, sizeof(ImageMapRec));
    const uint8_t none[64] = {};
    forEachTextureSlot(block, [&](uint8_t* slot, uint32_t size) {
        put(w, slot ? slot : none, size);
        return !w.failed;
    });

    putChunkHeader(w, "ATTS", attributeSize);
    putU32(w, uint32_t(plan.attributeCount));
    for (int32_t i = 0; i < plan.attributes.count && !w.failed; ++i)
        if (plan.attributes.entries[i] >= 0)
            put(w, block.attributes[i], sizeof(AttributeRec));

    putChunkHeader(w, "GLBL", GLOBAL_CHUNK_SIZE);
    put(w, block.globals, sizeof(GlobalRec));

    putChunkHeader(w, "PNTS", pointSize);
    putU32(w, uint32_t(plan.pointCount));
    for (int32_t i = 0; i < plan.points.count && !w.failed; ++i) {
        if (plan.points.entries[i] < 0)
            continue;
        const PointRec* point = block.points[i];
        uint8_t record[POINT_FILE_SIZE];
        PutF64LE(record, point->x);
        PutF64LE(record + 8, point->y);
        PutF64LE(record + 16, point->z);
        put(w, record, sizeof record);
    }

    putChunkHeader(w, "FACE", plan.faceSize);
    putU32(w, uint32_t(plan.objectCount));
    for (int32_t i = 0; i < plan.objects.count && !w.failed; ++i) {
        if (!plan.objects.entries[i])
            continue;
        const ObjectRec* object = objectToWrite(block, i);
        uint8_t record[KIND_SIZE + MAX_FILE_BODY] = {};
        fileObject(plan, object, record);
        put(w, record, fileRecord(object->header.kind));  // a light source's spare byte stays 0
    }
    const LeftOut leftOut = plan.leftOut;
    freePlan(plan);

    flush(w);
    if (!CommitSafeFile(&w))
        ShowWriteFailed(host, path);
    else
        ShowUnwritableLeftOut(host, leftOut);
}

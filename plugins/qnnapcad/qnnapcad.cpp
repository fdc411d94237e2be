#include "plugins/qnnapcad/qnnapcad.h"

#include <math.h>
#include <stdlib.h>

#include <new>
#include <vector>

#include "plugins/support/scenesteps.h"

namespace {

constexpr const char* MODULE = "qnnapcad";
constexpr size_t VERTEX_BYTES = 24;

enum : uint8_t {
    TAG_END = 0,
    TAG_SKIPPED = 1,
    TAG_POLYGON = 2,
    TAG_GROUP = 3,
    TAG_GROUP_END = 4,
    TAG_SKIPPED_TOO = 5,
    TAG_BLOCK = 6,
};
constexpr size_t COUNTED_HEADER_BYTES = 5;  // byte 4: the count
constexpr size_t GROUP_HEADER_BYTES = 3;
constexpr size_t BLOCK_HEADER_BYTES = 79;   // bytes 76..77: the length after it

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    FileReader reader;
    bool stopped;   // a record could not be made: the box has been shown
    bool damaged;   // the file ends inside a record
    bool unclosed;  // ... or between two, before its closing tag
    long leftOut;   // polygons with a value that is not a finite number
};

bool startsWith(const uint8_t* header, const char* signature)
{
    return memcmp(header, signature, strlen(signature) + 1) == 0;
}

bool skip(Loader& load, uint64_t count)
{
    if (count > BytesLeft(&load.reader)) {
        load.damaged = true;
        return false;
    }
    return SkipTo(&load.reader, load.reader.position + count);
}

bool read(Loader& load, void* buffer, size_t count)
{
    if (!ReadBytes(&load.reader, buffer, count)) {
        load.damaged = true;
        return false;
    }
    return true;
}

// One polygon of `n` vertices: its own points and the fan from the first.
void readPolygon(Loader& load, uint8_t n)
{
    uint8_t data[255 * VERTEX_BYTES];
    if (!read(load, data, size_t(n) * VERTEX_BYTES))
        return;
    for (size_t i = 0; i < size_t(n) * 3; ++i)
        if (!isfinite(GetF64LE(data + 8 * i))) {
            ++load.leftOut;
            return;
        }
    const PluginBlock& block = load.state->block;
    const int32_t base = *block.lastPoint + 1;
    for (uint8_t i = 0; i < n; ++i) {
        const uint8_t* v = data + size_t(i) * VERTEX_BYTES;
        int32_t index;
        if (!NewScenePoint(load.host, block.points, GetF64LE(v), GetF64LE(v + 8), GetF64LE(v + 16), 0, nullptr,
                           &index)) {
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
            return;
        }
    }
    for (int32_t j = 0; j + 2 < n; ++j) {
        const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
        if (index < 0) {
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
            return;
        }
        PolygonRec& face = block.objects[index]->polygon;
        face.kind = OBJ_POLYGON;
        face.attribute = 0;
        face.pointA = base;
        face.pointB = base + j + 1;
        face.pointC = base + j + 2;
    }
}

// The tagged records, groups within groups counted rather than recursed
// into, so no file can make the reading go deeper than one loop.
void readRecords(Loader& load)
{
    uint64_t depth = 0;
    while (!load.stopped && !load.damaged) {
        uint8_t tag;
        // The records end with their closing tag: a file that ends before it
        // was cut, even where the cut falls between two whole records.
        if (!ReadBytes(&load.reader, &tag, 1)) {
            load.damaged = load.unclosed = true;
            return;
        }
        uint8_t header[BLOCK_HEADER_BYTES];
        switch (tag) {
        case TAG_END:
        case TAG_GROUP_END:
            if (depth == 0)
                return;
            --depth;
            break;
        case TAG_SKIPPED:
        case TAG_SKIPPED_TOO:
            if (read(load, header, COUNTED_HEADER_BYTES))
                skip(load, uint64_t(header[4]) * VERTEX_BYTES);
            break;
        case TAG_POLYGON:
            if (read(load, header, COUNTED_HEADER_BYTES))
                readPolygon(load, header[4]);
            break;
        case TAG_GROUP:
            if (read(load, header, GROUP_HEADER_BYTES))
                ++depth;
            break;
        case TAG_BLOCK:
            if (read(load, header, BLOCK_HEADER_BYTES))
                skip(load, GetU16LE(header + 76));
            break;
        default:
            return;
        }
    }
}

}  // namespace

void LoadMDLScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_INFO);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    uint8_t* header = static_cast<uint8_t*>(malloc(MDL_HEADER_BYTES));
    const bool whole = header && StartReader(&load.reader, file) && ReadBytes(&load.reader, header, MDL_HEADER_BYTES);
    const bool first = whole && startsWith(header, MDL_SIGNATURE);
    const bool second = whole && !first && startsWith(header, MDL_SECOND_SIGNATURE);
    free(header);
    if (!first && !second) {
        fclose(file);
        host->message(host->context, true, "Error loading:\n\nInvalid file format", "INFO",
                      BOX_OK | BOX_ICONINFORMATION);
        return;
    }
    if (!second || skip(load, MDL_SECOND_HEADER_BYTES))
        readRecords(load);
    fclose(file);

    if (load.damaged) {
        char text[SAFE_PATH_SIZE + 120];
        snprintf(text, sizeof text,
                 "Damaged NAPCAD/3D file: %s %s.\nWhat was read before the damage was loaded.", path,
                 load.unclosed ? "ends before its closing tag" : "ends inside a record");
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    ShowNotFiniteLeftOut(host, load.leftOut);
}

namespace {

void writeScene(const PluginHost* host, const PluginState* state, const char* path)
{
    const PluginBlock& block = state->block;
    std::vector<uint8_t> out(MDL_HEADER_BYTES, 0);
    memcpy(out.data(), MDL_SIGNATURE, strlen(MDL_SIGNATURE) + 1);
    LeftOut leftOut;
    // A polygon holds its corners' values, not points: a point that no
    // written face stands on has no place in the file.
    CarriedPoints carried;
    for (int32_t i = 0; i <= *block.lastObject; ++i) {
        const ObjectRec* object = block.objects[i];
        if (!object)
            continue;
        WritableFace taken;
        if (!TakeWritableFace(block, object, FitsDouble, &taken, &leftOut.objects))
            continue;
        CarryPoints(&carried, block, object);
        // A, B, the corner opposite A, C: the fan from A gives the two halves.
        const int order[4] = {0, 1, taken.parallelogram ? 3 : 2, 2};
        const uint8_t n = uint8_t(taken.corners);
        const uint8_t header[1 + COUNTED_HEADER_BYTES] = {TAG_POLYGON, 0, 0, 0, 0, n};
        out.insert(out.end(), header, header + sizeof header);
        for (uint8_t k = 0; k < n; ++k) {
            const FaceCorner& corner = taken.corner[order[k]];
            for (double value : {corner.x, corner.y, corner.z}) {
                uint8_t bytes[8];
                PutF64LE(bytes, value);
                out.insert(out.end(), bytes, bytes + 8);
            }
        }
    }
    out.push_back(TAG_END);
    leftOut.points = PointsNotCarried(carried, block);

    if (!SaveWholeFile(host, path, out.data(), out.size()))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}

}  // namespace

void SaveMDLScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    try {
        writeScene(host, state, path);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
    }
}

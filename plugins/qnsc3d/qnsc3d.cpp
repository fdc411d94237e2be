#include "plugins/qnsc3d/qnsc3d.h"

#include <math.h>
#include <new>

#include "plugins/support/scenesteps.h"
#include "plugins/support/thousandths.h"

namespace {

constexpr const char* MODULE = "qnsc3d";
constexpr size_t VERTEX_BYTES = 12;
constexpr size_t FACE_BYTES = 16;
constexpr size_t LAMP_BYTES = 20;

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    FileReader reader;
    // The scene index of every vertex the vertex chunks made, in file order;
    // -1 for one that could not be made. Faces count through this table, so
    // lamps in between shift nothing.
    IndexMap vertices;
    bool damaged;
    bool stopped;  // no memory for the vertex table
    long badFaces;  // faces whose vertices this load did not make
    TextProgress chunkText;  // a file may hold any number of chunks of each kind
};

void settle(Loader& load) { SettleTextProgress(load.host, load.state, &load.chunkText); }

void infoBox(Loader& load, const char* text)
{
    settle(load);
    load.host->message(load.host->context, true, text, "Error", BOX_OK | BOX_ICONINFORMATION);
}

void progress(Loader& load, const char* text) { ReportText(load.host, load.state, &load.chunkText, text); }

// A point at the record's first twelve bytes; false when the program
// refuses it.
bool newPoint(const Loader& load, const uint8_t* r, int32_t* index)
{
    double x, y, z;
    ThousandthsToScene(r, &x, &y, &z);
    return NewScenePoint(load.host, load.state->block.points, x, y, z, 0, nullptr, index);
}

// Hands each whole record of the chunk to `take`, as far as the file holds
// them.
template <typename Take>
void eachRecord(Loader& load, const Chunk& chunk, size_t size, Take take)
{
    const uint64_t held = chunk.end <= load.reader.size ? chunk.size : load.reader.size - chunk.body;
    const uint64_t count = held / size;
    uint8_t record[LAMP_BYTES];
    for (uint64_t i = 0; i < count && !load.stopped; ++i) {
        if (!ReadBytes(&load.reader, record, size))
            break;
        take(record);
    }
}

void readVertices(Loader& load, const Chunk& chunk)
{
    progress(load, "Loading Vertices     ");
    bool failed = false;  // the rest of the chunk is read and dropped
    eachRecord(load, chunk, VERTEX_BYTES, [&](const uint8_t* r) {
        int32_t index = -1;
        if (!failed && !newPoint(load, r, &index)) {
            failed = true;
            infoBox(load, "PROBLEM CREATING POINT");
        }
        // A dropped vertex keeps its number, so the faces after it still
        // find theirs; the faces that use it are skipped.
        if (!AppendIndex(&load.vertices, index)) {
            settle(load);
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
        }
    });
}

void readFaces(Loader& load, const Chunk& chunk)
{
    progress(load, "Loading Faces     ");
    bool failed = false;
    eachRecord(load, chunk, FACE_BYTES, [&](const uint8_t* r) {
        if (failed)
            return;
        int32_t corners[3];
        for (int k = 0; k < 3; ++k)
            corners[k] = MapIndex(&load.vertices, int32_t(GetU32BE(r + 4 * k)), -1);
        if (corners[0] < 0 || corners[1] < 0 || corners[2] < 0) {
            ++load.badFaces;
            return;
        }
        const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
        if (index < 0) {
            infoBox(load, "PROBLEM CREATING TRIANGLE");
            failed = true;
            return;
        }
        PolygonRec& face = load.state->block.objects[index]->polygon;
        face.kind = OBJ_POLYGON;
        face.attribute = 0;
        face.pointA = corners[0];
        face.pointB = corners[1];
        face.pointC = corners[2];
    });
}

void readLamps(Loader& load, const Chunk& chunk)
{
    progress(load, "Loading Lamps        ");
    bool failed = false;
    eachRecord(load, chunk, LAMP_BYTES, [&](const uint8_t* r) {
        if (failed)
            return;
        int32_t center;
        const int32_t index =
            newPoint(load, r, &center) ? load.host->newObject(load.host->context, OBJ_LIGHTSOURCE) : -1;
        if (index < 0) {
            infoBox(load, "PROBLEM CREATING LAMP OBJECT");
            failed = true;
            return;
        }
        LightSourceRec& lamp = load.state->block.objects[index]->light;
        lamp.kind = OBJ_LIGHTSOURCE;
        lamp.center = center;
        lamp.fallOff = double(int32_t(GetU32BE(r + 12)));
        double color[3];
        for (int k = 0; k < 3; ++k)
            color[k] = r[16 + k] / 255.0;
        memcpy(lamp.color, color, sizeof color);
        lamp.spherical = 0;
        lamp.radius = 0;
    });
}

// The fixed part of a chunk: as much of it as the chunk holds, the rest zero.
bool readFixed(Loader& load, const Chunk& chunk, uint8_t* body, uint32_t fixed)
{
    memset(body, 0, fixed);
    const uint32_t wanted = chunk.size < fixed ? chunk.size : fixed;
    return ReadBytes(&load.reader, body, wanted);
}

void readSettings(Loader& load, const Chunk& chunk)
{
    progress(load, "Loading Settings        ");
    uint8_t body[SC3D_SETTINGS_BYTES];
    if (!readFixed(load, chunk, body, sizeof body)) {
        load.damaged = true;
        return;
    }
    const PluginBlock& block = load.state->block;
    CheckeredRec* checkered = block.checkered ? *block.checkered : nullptr;
    if (checkered) {
        const double size = int32_t(GetU32LE(body + 8)) / 1000.0;
        checkered->sizeX = size;
        checkered->sizeZ = size;
        checkered->sizeY = 0;
        const double color[3] = {body[18] / 255.0, body[19] / 255.0, body[20] / 255.0};
        memcpy(checkered->color, color, sizeof color);
    }
    GlobalRec* g = load.state->globals;
    const double v = body[12];
    g->reserved28 = 2 * v + v / 3.0;
    g->backgroundR = body[21];
    g->backgroundG = body[22];
    g->backgroundB = body[23];
}

void readObserver(Loader& load, const Chunk& chunk)
{
    progress(load, "Loading Observer        ");
    uint8_t body[SC3D_OBSERVER_BYTES];
    if (!readFixed(load, chunk, body, sizeof body)) {
        load.damaged = true;
        return;
    }
    GlobalRec* g = load.state->globals;
    ThousandthsToScene(body + 16, &g->fromX, &g->fromY, &g->fromZ);
    ThousandthsToScene(body + 28, &g->atX, &g->atY, &g->atZ);
    g->tilt = int32_t(GetU32BE(body + 64)) / 1000.0;
    PointRec* camera = load.state->block.points[PT_CAMERA];
    PointRec* target = load.state->block.points[PT_TARGET];
    camera->x = g->fromX, camera->y = g->fromY, camera->z = g->fromZ;
    target->x = g->atX, target->y = g->atY, target->z = g->atZ;
}

}  // namespace

void LoadSC3DScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    load.chunkText.line = STATUS_LINE_1;
    uint8_t header[12];
    if (!StartReader(&load.reader, file) || !ReadBytes(&load.reader, header, 4) || !IdEndsIn(reinterpret_cast<char*>(header), "RM")) {
        infoBox(load, "Bad FORM");
        fclose(file);
        return;
    }
    if (!ReadBytes(&load.reader, header + 4, 8) || !IdEndsIn(reinterpret_cast<char*>(header) + 8, "3D")) {
        infoBox(load, "Not a Sculpt 3D/4D file");
        fclose(file);
        return;
    }

    // Chunks run to the end of the file; what lies past the form's end and
    // is no whole chunk is padding, not damage.
    const uint64_t formEnd = 8 + uint64_t(GetU32BE(header + 4));
    Chunk chunk;
    while (!load.damaged && !load.stopped && NextChunk(&load.reader, UINT64_MAX, SIZE_BIG_ENDIAN, &chunk)) {
        if (chunk.body - 8 >= formEnd && chunk.end > load.reader.size)
            break;
        if (IdEndsIn(chunk.id, "RT"))
            readVertices(load, chunk);
        else if (IdEndsIn(chunk.id, "CE"))
            readFaces(load, chunk);
        else if (IdEndsIn(chunk.id, "GE"))
            progress(load, "Loading Edges     ");
        else if (IdEndsIn(chunk.id, "MP"))
            readLamps(load, chunk);
        else if (IdEndsIn(chunk.id, "LD"))
            readSettings(load, chunk);
        else if (IdEndsIn(chunk.id, "SV"))
            readObserver(load, chunk);
        // Every chunk ends where its size says, whatever of it was read.
        if (!load.damaged && !SkipChunk(&load.reader, &chunk, UINT64_MAX))
            load.damaged = true;
    }
    // A few bytes inside the form after the last whole chunk are no chunk
    // either; and a file that ends before its form does lost the chunks
    // that the form still held, however whole its last chunk is.
    const bool cut = !load.damaged && !load.stopped && ShorterThanDeclared(&load.reader, formEnd);
    if (!load.damaged && !load.stopped && BytesLeft(&load.reader) > 0 && load.reader.position < formEnd)
        load.damaged = true;
    fclose(file);
    FreeIndexMap(&load.vertices);
    settle(load);

    if (load.damaged || cut) {
        char text[SAFE_PATH_SIZE + 120];
        snprintf(text, sizeof text,
                 "Damaged Sculpt 3D/4D file: %s %s.\nWhat was read before the damage was loaded.", path,
                 load.damaged ? "ends inside a chunk" : "ends before its form does");
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    if (load.badFaces > 0) {
        char text[160];
        snprintf(text, sizeof text, "%ld faces refer to vertices that the file does not have; they were not loaded.",
                 load.badFaces);
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
}

namespace {

// The whole save; memory for its tables may run out.
void writeScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    FaceSet set;
    IffBuilder file;
    if (!BuildFaceSet(state, false, &set)) {
        ShowWriteFailed(host, path);
        return;
    }
    const size_t form = file.open("FORM");
    file.id("SC3D");

    size_t at = file.open("VERT");
    for (const FaceSet::Vertex& v : set.vertices) {
        file.thousandths(v.x);
        file.thousandths(v.z);
        file.thousandths(v.y);
    }
    file.close(at);

    at = file.open("FACE");
    for (size_t i = 0; i < set.corners.size(); i += 3) {
        for (int k = 0; k < 3; ++k)
            file.u32(uint32_t(set.corners[i + size_t(k)]));
        file.u32(0);
    }
    file.close(at);

    LeftOut leftOut = set.leftOut;
    CarriedPoints lit;  // the centres of the lamps written
    at = file.open("LAMP");
    for (int32_t i = 0; i <= *block.lastObject; ++i) {
        const ObjectRec* object = block.objects[i];
        if (!object)
            continue;
        const int16_t kind = object->header.kind;
        if (kind == OBJ_POLYGON || kind == OBJ_PARALLELOGRAM)
            continue;
        if (kind != OBJ_LIGHTSOURCE) {
            ++leftOut.objects;  // spheres, rings, superquadrics and wave sources have no place here
            continue;
        }
        const LightSourceRec& lamp = object->light;
        const int32_t c = lamp.center;
        const PointRec* p = c >= 0 && c <= *block.lastPoint ? block.points[c] : nullptr;
        double color[3];
        memcpy(color, lamp.color, sizeof color);
        const double fallOff = lamp.fallOff;
        // The intensity is a 32-bit integer and each colour part a byte.
        bool carried = p && AllFitThousandths(p->x, p->y, p->z) && FitsInt32(fallOff);
        for (double part : color)
            carried = carried && FitsByte(part * 255.0);
        if (!carried) {
            ++leftOut.objects;
            continue;
        }
        file.thousandths(p->x);
        file.thousandths(p->z);
        file.thousandths(p->y);
        file.u32(uint32_t(int32_t(nearbyint(fallOff))));
        for (double part : color)
            file.bytes.push_back(uint8_t(nearbyint(part * 255.0)));
        file.bytes.push_back(0);
        CarryPoints(&lit, block, object);
    }
    file.close(at);
    // A point that only light sources use goes out with a lamp, or is lost.
    for (int32_t point : set.lightOnly)
        leftOut.points += size_t(point) < lit.carried.size() && lit.carried[size_t(point)] ? 0 : 1;

    const GlobalRec& g = *state->globals;
    // The observer and the settings go only when the file holds every value
    // they carry; otherwise they are left out and counted.
    const bool observerFits = AllFitThousandths(g.fromX, g.fromY, g.fromZ) &&
                              AllFitThousandths(g.atX, g.atY, g.atZ) && FitsThousandths(g.tilt);
    if (observerFits) {
        at = file.open("OBSV");
        IffBuilder body;
        body.bytes.assign(16, 0);
        body.thousandths(g.fromX);
        body.thousandths(g.fromZ);
        body.thousandths(g.fromY);
        body.thousandths(g.atX);
        body.thousandths(g.atZ);
        body.thousandths(g.atY);
        body.bytes.resize(64, 0);
        body.thousandths(g.tilt);
        body.bytes.resize(SC3D_OBSERVER_BYTES, 0);
        file.bytes.insert(file.bytes.end(), body.bytes.begin(), body.bytes.end());
        file.close(at);
    } else {
        ++leftOut.settings;
    }

    const CheckeredRec* checkered = block.checkered ? *block.checkered : nullptr;
    double checkeredColor[3] = {0, 0, 0};
    if (checkered)
        memcpy(checkeredColor, checkered->color, sizeof checkeredColor);
    // reserved28 = 2v + v/3 = 7v/3 for the byte v.
    const double v = g.reserved28 * 3.0 / 7.0;
    bool settingsFit = FitsByte(v) && FitsByte(g.backgroundR) && FitsByte(g.backgroundG) && FitsByte(g.backgroundB);
    if (checkered) {
        settingsFit = settingsFit && FitsThousandths(checkered->sizeX);
        for (double part : checkeredColor)
            settingsFit = settingsFit && FitsByte(part * 255.0);
    }
    if (settingsFit) {
        at = file.open("WRLD");
        uint8_t body[SC3D_SETTINGS_BYTES] = {};
        if (checkered) {
            IffBuilder size;
            size.thousandths(checkered->sizeX);
            // This one value is stored least significant byte first.
            PutU32LE(body + 8, GetU32BE(size.bytes.data()));
            for (int k = 0; k < 3; ++k)
                body[18 + k] = uint8_t(nearbyint(checkeredColor[k] * 255.0));
        }
        body[12] = uint8_t(nearbyint(v));
        body[21] = uint8_t(nearbyint(g.backgroundR));
        body[22] = uint8_t(nearbyint(g.backgroundG));
        body[23] = uint8_t(nearbyint(g.backgroundB));
        file.bytes.insert(file.bytes.end(), body, body + sizeof body);
        file.close(at);
    } else {
        ++leftOut.settings;
    }
    file.close(form);

    if (!SaveWholeFile(host, path, file.bytes.data(), file.bytes.size()))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}

}  // namespace

void SaveSC3DScene(const PluginHost* host, const PluginState* state, const char* path)
{
    try {
        writeScene(host, state, path);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
    }
}

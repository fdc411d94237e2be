/*
 * Loads and saves Envisage scenes held in an IFF form whose type ends in "PO". The load walks the
 * form's chunks with one Loader: a chunk ending in "RT" gives 12-byte vertex records that become
 * scene points, and one ending in "CE" gives 20-byte face records that become triangles. Damage,
 * bad faces and the first unknown chunk are each told once. The save builds a face set, writes
 * VERT and FACE chunks into an in-memory builder, and hands the whole file to SaveWholeFile;
 * running out of memory while doing so is caught and told as a failed write.
 */
#include "plugins/qnenvi/qnenvi.h"

#include <new>

#include "plugins/support/scenesteps.h"
#include "plugins/support/thousandths.h"

namespace {

constexpr const char* MODULE = "qnenvi";
constexpr size_t VERTEX_BYTES = 12;
// Three big-endian corner indices and two more words, which the reader ignores and the writer sets
// to zero.
constexpr size_t FACE_BYTES = 20;

// Chunks that are stepped over without a word (a nested form among them).
const char* const KNOWN_ENDINGS[] = {"01", "FS", "GE", "ID", "IS", "IT", "RM", "TL", "XT", "Z1"};

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    FileReader reader;
    IndexGuard vertices;  // the points this load made, from pointBase on
    bool stopped;         // a record could not be made
    bool damaged;         // the file ends before its form does
    bool unknownShown;
    long badFaces;
    RecordProgress count;  // the record number on the second line
    TextProgress chunk;    // the chunk found last, on the first line
};

void count(Loader& load, uint64_t i)
{
    ReportRecord(load.host, load.state, &load.count, "Count: %ld          ", long(i));
}

uint64_t wholeRecords(const Loader& load, const Chunk& chunk, size_t size)
{
    // When the chunk's declared end lies past the file's end, only the bytes the file holds count.
    // For example, a chunk declaring 40 bytes that is cut 30 bytes into its body gives 30 / 12 = 2
    // vertex records.
    const uint64_t held = chunk.end <= load.reader.size ? chunk.size : load.reader.size - chunk.body;
    return held / size;
}

void readVertices(Loader& load, const Chunk& chunk)
{
    const uint64_t n = wholeRecords(load, chunk, VERTEX_BYTES);
    for (uint64_t i = 0; i < n; ++i) {
        uint8_t r[VERTEX_BYTES];
        // A failed read ends this chunk's records without setting stopped.
        if (!ReadBytes(&load.reader, r, sizeof r))
            return;
        count(load, i);
        double x, y, z;
        ThousandthsToScene(r, &x, &y, &z);
        int32_t index;
        if (!NewScenePoint(load.host, load.state->block.points, x, y, z, 1, nullptr, &index)) {
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
            return;
        }
        // Each point made widens the range that GuardIndex checks face corners against.
        ++load.vertices.count;
    }
}

void readFaces(Loader& load, const Chunk& chunk)
{
    const uint64_t n = wholeRecords(load, chunk, FACE_BYTES);
    for (uint64_t i = 0; i < n; ++i) {
        uint8_t r[FACE_BYTES];
        if (!ReadBytes(&load.reader, r, sizeof r))
            return;
        count(load, i);
        int32_t corners[3];
        bool valid = true;
        for (int k = 0; k < 3; ++k)
            valid = GuardIndex(&load.vertices, int32_t(GetU32BE(r + 4 * k)), &corners[k]) && valid;
        if (!valid) {
            ++load.badFaces;
            continue;
        }
        const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
        if (index < 0) {
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
            return;
        }
        PolygonRec& face = load.state->block.objects[index]->polygon;
        face.kind = OBJ_POLYGON;
        // Read for each face, so the face takes whatever attribute is current when it is made.
        face.attribute = *load.state->block.currentAttribute;
        face.pointA = corners[0];
        face.pointB = corners[1];
        face.pointC = corners[2];
    }
}

bool knownOther(const Chunk& chunk)
{
    for (const char* ending : KNOWN_ENDINGS)
        if (IdEndsIn(chunk.id, ending))
            return true;
    return false;
}

void warn(const PluginHost* host, const char* text)
{
    host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

}  // namespace

void LoadENVISAGEScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    // The file's vertex 0 maps to the point after the scene's last one.
    load.vertices.base = *state->block.lastPoint + 1;
    load.count.line = STATUS_LINE_2;
    load.chunk.line = STATUS_LINE_1;

    Chunk form;
    uint8_t type[4];
    // Any failure here gives the same "Not an Envisage file" box, including a reader that cannot
    // start or a form too short to hold its four-byte type.
    if (!StartReader(&load.reader, file) || !NextChunk(&load.reader, UINT64_MAX, SIZE_BIG_ENDIAN, &form) ||
        !IdEndsIn(form.id, "RM") || form.size < 4 || !ReadBytes(&load.reader, type, 4) ||
        !IdEndsIn(reinterpret_cast<char*>(type), "PO")) {
        fclose(file);
        host->message(host->context, true, "Not an Envisage file", "Error", BOX_OK | BOX_ICONINFORMATION);
        return;
    }

    // The chunks run to the end of the form; none may reach past it.
    Chunk chunk;
    bool between = false;  // the file ends where a chunk would start
    // Ends when a record could not be made, when the form is used up, or at the first break for
    // damage.
    while (!load.stopped && load.reader.position < form.end) {
        if (!NextChunk(&load.reader, form.end, SIZE_BIG_ENDIAN, &chunk) || chunk.end > form.end) {
            // Cut where a chunk starts, the file holds no part of one.
            between = BytesLeft(&load.reader) == 0 && ShorterThanDeclared(&load.reader, form.end);
            load.damaged = true;
            break;
        }
        const bool vertices = IdEndsIn(chunk.id, "RT"), faces = IdEndsIn(chunk.id, "CE");
        if (vertices || faces || knownOther(chunk)) {
            char text[48];
            snprintf(text, sizeof text, "Found Chunk: %s          ", NameOfChunk(chunk.id).text);
            ReportText(host, state, &load.chunk, text);
        } else if (!load.unknownShown) {
            // One box per load: a file of many strange chunks cannot bury
            // the user in boxes.
            load.unknownShown = true;
            SettleTextProgress(host, state, &load.chunk);
            char text[48];
            snprintf(text, sizeof text, "Unknown Chunk: %s", NameOfChunk(chunk.id).text);
            host->message(host->context, true, text, "Error load File", BOX_OK | BOX_ICONINFORMATION);
        }
        if (vertices)
            readVertices(load, chunk);
        else if (faces)
            readFaces(load, chunk);
        // Moves to the chunk's end however much of it the record readers used. It is not tried
        // after a refused record, since the load ends then.
        if (!load.stopped && !SkipChunk(&load.reader, &chunk, form.end)) {
            load.damaged = true;
            break;
        }
    }
    SettleTextProgress(host, state, &load.chunk);
    SettleRecordProgress(host, state, &load.count);
    fclose(file);

    if (load.damaged) {
        char text[SAFE_PATH_SIZE + 120];
        // The warning says whether the file was cut between chunks or inside one.
        snprintf(text, sizeof text, "Damaged Envisage file: %s %s.\nWhat was read before the damage was loaded.", path,
                 between ? "ends before its form does" : "ends inside a chunk");
        warn(host, text);
    }
    if (load.badFaces > 0) {
        char text[160];
        snprintf(text, sizeof text, "%ld faces refer to vertices that the file does not have; they were not loaded.",
                 load.badFaces);
        warn(host, text);
    }
}

namespace {

// The whole save; memory for its tables may run out.
void writeScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FaceSet set;
    if (!BuildFaceSet(state, true, &set)) {
        ShowWriteFailed(host, path);
        return;
    }
    LeftOut leftOut = set.leftOut;
    // These objects are counted on top of what BuildFaceSet already left out.
    for (int32_t i = 0; i <= *state->block.lastObject; ++i) {
        const ObjectRec* object = state->block.objects[i];
        if (object && object->header.kind != OBJ_POLYGON && object->header.kind != OBJ_PARALLELOGRAM)
            ++leftOut.objects;  // the format holds triangles only
    }

    IffBuilder file;
    // Each close takes the mark its open returned. FORM is closed last, around VERT and FACE.
    const size_t form = file.open("FORM");
    file.id("TDPO");
    size_t at = file.open("VERT");
    for (const FaceSet::Vertex& v : set.vertices) {
        // Coordinates go out in x, z, y order.
        file.thousandths(v.x);
        file.thousandths(v.z);
        file.thousandths(v.y);
    }
    file.close(at);
    at = file.open("FACE");
    // corners holds three point numbers per triangle.
    for (size_t i = 0; i < set.corners.size(); i += 3) {
        for (int k = 0; k < 3; ++k)
            file.u32(uint32_t(set.corners[i + size_t(k)]));
        // Two zero words fill out the 20-byte face record.
        file.u32(0);
        file.u32(0);
    }
    file.close(at);
    file.close(form);

    if (!SaveWholeFile(host, path, file.bytes.data(), file.bytes.size()))
        return;
    // Reached only after the whole file was saved, so nothing is reported as left out for a save
    // that failed.
    ShowUnwritableLeftOut(host, leftOut);
}

}  // namespace

void SaveENVISAGEScene(const PluginHost* host, const PluginState* state, const char* path)
{
    try {
        // Memory for the face set's tables and the builder's bytes may run out anywhere inside
        // this call.
        writeScene(host, state, path);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
    }
}

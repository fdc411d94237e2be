#include "plugins/qnimagin/qnimagin.h"

#include <stdlib.h>

#include <array>
#include <new>
#include <unordered_map>
#include <vector>

#include "plugins/support/bewriter.h"
#include "plugins/support/scenesteps.h"

namespace {

constexpr const char* MODULE = "qnimagin";
// The name File New gives attribute 0.
constexpr const char* FIRST_ATTRIBUTE_NAME = "QuarnelAtt0";
constexpr size_t NAME_BYTES = 18;
constexpr size_t FRACT_BYTES = 4;

double getFract(const uint8_t* p) { return double(int16_t(GetU16BE(p))) + GetU16BE(p + 2) / 65536.0; }

// ---------------------------------------------------------------- reading

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    FileReader reader;
    int32_t pointBase;
    int32_t firstNameMarker;
    int32_t firstAttribute;     // the first attribute this load may make
    bool attribute0Untouched;   // the scene's attribute 0 is as File New left it
    bool unknownShown;
    long badFaces;
    const char* damage;         // why the load stopped short, or null
    bool stopped;               // the program refused a record: its box is shown
    char owedText[64];          // the last progress text, when it was passed over
    bool owed;
};

// A text goes out only when the popup would show it; the last one passed
// over is sent when the load ends.
void progress(Loader& load, const char* text)
{
    if (ProgressWanted(load.host, load.state, &load.owed))
        ReportProgress(load.host, load.state, STATUS_LINE_1, text);
    else
        snprintf(load.owedText, sizeof load.owedText, "%s", text);
}

void settleProgress(Loader& load)
{
    if (load.owed)
        ReportProgress(load.host, load.state, STATUS_LINE_1, load.owedText);
    load.owed = false;
}

enum Outcome { GO_ON, END_LOAD };

void showUnknown(Loader& load, const Chunk& chunk)
{
    // One box per load: a hostile file may hold any number of them.
    if (load.unknownShown)
        return;
    load.unknownShown = true;
    char id[5] = {chunk.id[0], chunk.id[1], chunk.id[2], chunk.id[3], 0};
    char text[80];
    snprintf(text, sizeof text, "Unknown chunk: %s %ld\n", id, long(chunk.size));
    load.host->message(load.host->context, true, text, "Error load File", BOX_OK | BOX_ICONINFORMATION);
}

// Ends the load for damage, which is told once when the load is over.
Outcome damaged(Loader& load, const char* cause)
{
    if (!load.damage)
        load.damage = cause;
    return END_LOAD;
}

constexpr const char* ENDS_EARLY = "ends early";

// A record the program could not make: its box is the load's last word.
Outcome refused(Loader& load, int line)
{
    ShowPluginAllocError(load.host, MODULE, line);
    load.stopped = true;
    return END_LOAD;
}

// Reads `count` bytes of a chunk body; false when the file ends first.
bool readBody(Loader& load, void* buffer, size_t count)
{
    if (ReadBytes(&load.reader, buffer, count))
        return true;
    damaged(load, ENDS_EARLY);
    return false;
}

// The count word at the start of a PNTS, EDGE or FACE body, bounded by what
// the body holds of records of `record` bytes; -1 when the file ends.
int32_t readCount(Loader& load, const Chunk& chunk, size_t record)
{
    if (chunk.size < 2)
        return 0;
    uint8_t word[2];
    if (!readBody(load, word, 2))
        return -1;
    const uint64_t fits = (chunk.size - 2) / record;
    const uint16_t count = GetU16BE(word);
    return int32_t(count < fits ? count : fits);
}

// The current attribute when this load may change it: one the load made,
// or attribute 0 while it is as File New left it; else null.
AttributeRec* currentAttribute(const Loader& load)
{
    const PluginBlock& block = load.state->block;
    const int16_t current = *block.currentAttribute;
    if (current < 0 || current > *block.lastAttribute)
        return nullptr;
    if (current < load.firstAttribute && !(current == 0 && load.attribute0Untouched))
        return nullptr;
    return block.attributes[current];
}

Outcome readName(Loader& load, const Chunk& chunk)
{
    char name[NAME_BYTES + 1] = {};
    const size_t size = chunk.size < NAME_BYTES ? size_t(chunk.size) : NAME_BYTES;
    if (!readBody(load, name, size))
        return END_LOAD;
    char text[64];
    snprintf(text, sizeof text, "Load Obj: %s                 ", name);
    progress(load, text);
    const PluginBlock& block = load.state->block;
    if (*block.lastAttribute != load.firstNameMarker) {
        if (load.host->newAttribute(load.host->context) == -1)
            return refused(load, IM_LINE_ATTRIBUTE);
    }
    load.firstNameMarker = -1;
    if (AttributeRec* attribute = currentAttribute(load))
        snprintf(attribute->name, sizeof attribute->name, "%s", name);
    return GO_ON;
}

Outcome readPoints(Loader& load, const Chunk& chunk)
{
    const int32_t count = readCount(load, chunk, 3 * FRACT_BYTES);
    if (count < 0)
        return END_LOAD;
    const PluginBlock& block = load.state->block;
    for (int32_t i = 0; i < count; ++i) {
        uint8_t r[3 * FRACT_BYTES];
        if (!readBody(load, r, sizeof r))
            return END_LOAD;
        int32_t index;
        if (!NewScenePoint(load.host, block.points, getFract(r), getFract(r + 2 * FRACT_BYTES),
                           getFract(r + FRACT_BYTES), 1, nullptr, &index))
            return refused(load, IM_LINE_POINT);
    }
    return GO_ON;
}

// The edges of one description: two scene points per edge, -1 for a point
// that the description did not make.
Outcome readEdges(Loader& load, const Chunk& chunk, std::vector<int32_t>& edges)
{
    const int32_t count = readCount(load, chunk, 4);
    if (count < 0)
        return END_LOAD;
    try {
        std::vector<int32_t>().swap(edges);
        edges.resize(size_t(count) * 2);
    } catch (const std::bad_alloc&) {
        return refused(load, IM_LINE_EDGES);
    }
    const PluginBlock& block = load.state->block;
    const IndexGuard made = {load.pointBase, *block.lastPoint + 1 - load.pointBase};
    for (int32_t i = 0; i < count; ++i) {
        uint8_t r[4];
        if (!readBody(load, r, sizeof r))
            return END_LOAD;
        for (int k = 0; k < 2; ++k) {
            int32_t point = -1;
            GuardIndex(&made, GetU16BE(r + 2 * k), &point);
            edges[size_t(i) * 2 + size_t(k)] = point;
        }
    }
    load.pointBase = *block.lastPoint + 1;
    return GO_ON;
}

Outcome readFaces(Loader& load, const Chunk& chunk, const std::vector<int32_t>& edges)
{
    const int32_t count = readCount(load, chunk, 6);
    if (count < 0)
        return END_LOAD;
    const PluginBlock& block = load.state->block;
    const uint32_t edgeCount = uint32_t(edges.size() / 2);
    for (int32_t i = 0; i < count; ++i) {
        uint8_t r[6];
        if (!readBody(load, r, sizeof r))
            return END_LOAD;
        const uint16_t e0 = GetU16BE(r), e2 = GetU16BE(r + 4);
        if (e0 >= edgeCount || e2 >= edgeCount) {
            ++load.badFaces;
            continue;
        }
        const int32_t a = edges[2 * size_t(e0)], b = edges[2 * size_t(e0) + 1];
        int32_t c = edges[2 * size_t(e2)];
        if (c == a || c == b)
            c = edges[2 * size_t(e2) + 1];
        if (a < 0 || b < 0 || c < 0) {
            ++load.badFaces;
            continue;
        }
        const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
        if (index == -1)
            return refused(load, IM_LINE_TRIANGLE);
        PolygonRec& triangle = block.objects[index]->polygon;
        triangle.kind = OBJ_POLYGON;
        const int16_t current = *block.currentAttribute;
        triangle.attribute = current >= 0 && current <= *block.lastAttribute ? current : 0;
        triangle.pointA = a;
        triangle.pointB = b;
        triangle.pointC = c;
    }
    return GO_ON;
}

// A colour chunk: pad, R, G, B.
Outcome readColour(Loader& load, const Chunk& chunk, bool transparency)
{
    if (chunk.size < 4)
        return GO_ON;
    uint8_t r[4];
    if (!readBody(load, r, sizeof r))
        return END_LOAD;
    if (AttributeRec* attribute = currentAttribute(load)) {
        // Copied in whole: the packed record's doubles may sit at any address.
        double colour[3];
        for (int k = 0; k < 3; ++k)
            colour[k] = r[k + 1] / 255.0;
        memcpy(transparency ? attribute->transparency : attribute->diffuse, colour, sizeof colour);
    }
    return GO_ON;
}

bool isOneOf(const Chunk& chunk, const char* const* ids)
{
    for (; *ids; ++ids)
        if (ChunkIs(&chunk, *ids))
            return true;
    return false;
}

const char* const SKIPPED_IN_DESC[] = {"AXIS", "CLST", "EFLG", "INT1", "INTS", "MTTR", "PART",
                                       "POSI", "PRP0", "PRP1", "RLST", "SHAP", "SIZE", "SPC1",
                                       "SPEC", "STRY", "SURF", "TLST", "TPAR", nullptr};

enum Level { TOP, OBJECT, DESCRIPTION };

Outcome readBody(Loader& load, Level level, uint64_t end, int depth);

// Reads one chunk of `level` whose header has been read.
Outcome readChunk(Loader& load, Level level, const Chunk& chunk, std::vector<int32_t>& edges, int depth)
{
    if (level == TOP) {
        if (ChunkIs(&chunk, "OBJ "))
            return readBody(load, OBJECT, chunk.end, depth + 1);
        if (!ChunkIs(&chunk, "INFO"))
            showUnknown(load, chunk);
        return GO_ON;
    }
    if (ChunkIs(&chunk, "DESC"))
        return readBody(load, DESCRIPTION, chunk.end, depth + 1);
    if (ChunkIs(&chunk, "TOBJ"))
        return GO_ON;
    if (level == OBJECT) {
        if (!ChunkIs(&chunk, "EXTR"))
            showUnknown(load, chunk);
        return GO_ON;
    }
    if (ChunkIs(&chunk, "NAME"))
        return readName(load, chunk);
    if (ChunkIs(&chunk, "PNTS"))
        return readPoints(load, chunk);
    if (ChunkIs(&chunk, "EDGE"))
        return readEdges(load, chunk, edges);
    if (ChunkIs(&chunk, "FACE"))
        return readFaces(load, chunk, edges);
    if (ChunkIs(&chunk, "COLR"))
        return readColour(load, chunk, false);
    if (ChunkIs(&chunk, "TRAN"))
        return readColour(load, chunk, true);
    if (!ChunkIs(&chunk, "REFL") && !isOneOf(chunk, SKIPPED_IN_DESC))
        showUnknown(load, chunk);
    return GO_ON;
}

// The chunks of a body that ends at `end`, each followed by its pad byte
// when its size is odd.
Outcome readBody(Loader& load, Level level, uint64_t end, int depth)
{
    if (depth > IM_MAX_DEPTH)
        return damaged(load, "nests its objects too deeply");
    std::vector<int32_t> edges;  // the description's own
    FileReader& reader = load.reader;
    while (reader.position < end) {
        if (end - reader.position < 8)
            return GO_ON;  // a few stray bytes close the body
        Chunk chunk;
        if (BytesLeft(&reader) < 8 || !NextChunk(&reader, reader.size, SIZE_BIG_ENDIAN, &chunk))
            return damaged(load, ENDS_EARLY);
        if (chunk.end > end)
            return damaged(load, "holds a chunk larger than the chunk that holds it");
        if (readChunk(load, level, chunk, edges, depth) == END_LOAD)
            return END_LOAD;
        uint64_t next = chunk.end + (chunk.size & 1);
        if (next > end)
            next = end;
        if (reader.position > next || !SkipTo(&reader, next))
            return damaged(load, ENDS_EARLY);
    }
    return GO_ON;
}

// ---------------------------------------------------------------- writing

// Where the writer's points come from: numbers below the scene's point
// count are scene points, the rest the fourth corners of parallelograms.
struct OutPoints {
    const PluginBlock* block;
    int32_t scene;
    std::vector<std::array<double, 3>> extra;
    std::array<double, 3> at(int32_t key) const
    {
        if (key < scene) {
            const PointRec* p = block->points[key];
            return {p->x, p->y, p->z};
        }
        return extra[size_t(key - scene)];
    }
};

constexpr int32_t CURRENT_ATTRIBUTE = -2;  // a description of points alone
constexpr int32_t NO_ATTRIBUTE = -1;       // faces whose attribute the scene lacks

// One description of the written file: its points (a run of the scene's
// points, or copies for faces that span two runs or have another attribute
// than the run's faces), its faces as three of those points each, and the
// one attribute that its NAME gives all of them.
struct OutDesc {
    int32_t attribute = CURRENT_ATTRIBUTE;
    std::vector<int32_t> points;
    std::vector<std::array<int32_t, 3>> faces;
    std::unordered_map<int32_t, int32_t> local;  // point -> number in this description
};

using Writer = BigEndianWriter;

// A FRACT holds 16.16 fixed point: a coordinate fits when, rounded to the
// nearest 65536th, it lies in -32768 .. 32767 + 65535/65536.
bool fitsFract(double value)
{
    const double scaled = value * 65536.0;
    return isfinite(scaled) && scaled > -2147483648.5 && scaled < 2147483647.5;
}

// As a 32-bit two's complement number of 65536ths, the high word is the
// integer part floor(v) and the low word the fraction the reader adds.
void writeFract(Writer& w, double value)
{
    w.u32(uint32_t(int32_t(nearbyint(value * 65536.0))));
}

// A colour part as the byte the reader divides by 255.
bool fitsColour(double value) { return FitsByte(value * 255.0); }
uint8_t colourByte(double value) { return uint8_t(floor(value * 255.0 + 0.5)); }

// An attribute whose colours the COLR and TRAN bytes hold.
bool writableAttribute(const AttributeRec* a)
{
    for (int k = 0; k < 3; ++k)
        if (!fitsColour(a->diffuse[k]) || !fitsColour(a->transparency[k]))
            return false;
    return true;
}

uint32_t descBytes(const OutDesc& d)
{
    const uint64_t faces = d.faces.size();
    return uint32_t((8 + NAME_BYTES) + (8 + 2 + 12 * d.points.size()) + (8 + 2 + 12 * faces) + (8 + 2 + 6 * faces) +
                    (8 + 4) + (8 + 4));
}

void writeDesc(Writer& w, const PluginBlock& block, const OutPoints& source, const OutDesc& d)
{
    const int32_t attributes = *block.lastAttribute + 1;
    const int32_t attributeIndex = d.attribute == CURRENT_ATTRIBUTE ? *block.currentAttribute : d.attribute;
    const AttributeRec* attribute =
        attributeIndex >= 0 && attributeIndex < attributes ? block.attributes[attributeIndex] : nullptr;
    // A description of points alone carries the current attribute only when it fits.
    if (attribute && !writableAttribute(attribute))
        attribute = nullptr;

    w.id("DESC");
    w.u32(descBytes(d));
    w.id("NAME");
    w.u32(uint32_t(NAME_BYTES));
    char name[NAME_BYTES] = {};
    if (attribute)
        memcpy(name, attribute->name, strnlen(attribute->name, NAME_BYTES));
    w.bytes(name, NAME_BYTES);

    w.id("PNTS");
    w.u32(uint32_t(2 + 12 * d.points.size()));
    w.u16(uint16_t(d.points.size()));
    for (int32_t key : d.points) {
        const std::array<double, 3> point = source.at(key);
        writeFract(w, point[0]);
        writeFract(w, point[2]);
        writeFract(w, point[1]);
    }

    // Three edges per face: (A, B), (B, C), (C, A); the reader takes A and B
    // from the first and C as the first end of the third, or as its second
    // end when the first is A or B, so a degenerate third edge is (C, C).
    const size_t faces = d.faces.size();
    w.id("EDGE");
    w.u32(uint32_t(2 + 12 * faces));
    w.u16(uint16_t(3 * faces));
    for (const std::array<int32_t, 3>& f : d.faces) {
        const uint16_t a = uint16_t(d.local.at(f[0])), b = uint16_t(d.local.at(f[1])), c = uint16_t(d.local.at(f[2]));
        w.u16(a), w.u16(b);
        w.u16(b), w.u16(c);
        if (c == a || c == b)
            w.u16(c), w.u16(c);
        else
            w.u16(c), w.u16(a);
    }
    w.id("FACE");
    w.u32(uint32_t(2 + 6 * faces));
    w.u16(uint16_t(faces));
    for (size_t f = 0; f < faces; ++f) {
        w.u16(uint16_t(3 * f));
        w.u16(uint16_t(3 * f + 1));
        w.u16(uint16_t(3 * f + 2));
    }
    w.id("COLR");
    w.u32(4);
    w.u8(0);
    for (int k = 0; k < 3; ++k)
        w.u8(attribute ? colourByte(attribute->diffuse[k]) : 0);
    w.id("TRAN");
    w.u32(4);
    w.u8(0);
    for (int k = 0; k < 3; ++k)
        w.u8(attribute ? colourByte(attribute->transparency[k]) : 0);
}

bool writablePoint(const PointRec* point) { return fitsFract(point->x) && fitsFract(point->y) && fitsFract(point->z); }

// A face to write: three points and its attribute.
struct OutFace {
    int32_t corners[3];
    int32_t attribute;
};

// The faces of the scene's triangles and parallelograms (a parallelogram
// A, B, C is the triangles A, B, D and A, D, C over its fourth corner D,
// which joins the points); everything that cannot be written is counted.
std::vector<OutFace> planFaces(const PluginBlock& block, int32_t points, int32_t objects, OutPoints& source,
                               LeftOut* leftOut)
{
    const int32_t attributes = *block.lastAttribute + 1;
    std::vector<OutFace> faces;
    for (int32_t i = 0; i < objects; ++i) {
        const ObjectRec* object = block.objects[i];
        if (!object)
            continue;
        WritableFace taken;
        if (!TakeWritableFace(block, object, fitsFract, &taken, &leftOut->objects))
            continue;
        const PolygonRec& face = *taken.face;
        const int32_t corners[3] = {taken.corner[0].point, taken.corner[1].point, taken.corner[2].point};
        const int32_t attribute = face.attribute >= 0 && face.attribute < attributes ? face.attribute : NO_ATTRIBUTE;
        if ((attribute != NO_ATTRIBUTE && !writableAttribute(block.attributes[attribute])) ||
            (taken.parallelogram && source.extra.size() >= size_t(INT32_MAX - points))) {
            ++leftOut->objects;
            continue;
        }
        if (!taken.parallelogram) {
            faces.push_back({{corners[0], corners[1], corners[2]}, attribute});
            continue;
        }
        const FaceCorner& fourth = taken.corner[3];
        const int32_t d = points + int32_t(source.extra.size());
        source.extra.push_back({fourth.x, fourth.y, fourth.z});
        faces.push_back({{corners[0], corners[1], d}, attribute});
        faces.push_back({{corners[0], d, corners[2]}, attribute});
    }
    return faces;
}

// Points go out in runs, each a description with the faces that lie wholly
// in it and share the attribute of its first face; other faces, or those
// that a full run has no room for, go into further descriptions, one per
// attribute at a time, that carry copies of their points. A point that only
// the copies for another attribute than its run's need stays out of its
// run: written there too it would come back as a point of its own, and
// every save of the file read back would carry one more of it.
std::vector<OutDesc> planDescs(const PluginBlock& block, int32_t points, const OutPoints& source,
                               const std::vector<OutFace>& faces, LeftOut* leftOut)
{
    const int32_t keys = points + int32_t(source.extra.size());
    std::vector<OutDesc> out;
    std::vector<int32_t> runOf(size_t(keys), -1);
    for (int32_t i = 0; i < keys; ++i) {
        if (i < points && !writablePoint(block.points[i])) {
            ++leftOut->points;
            continue;
        }
        if (out.empty() || out.back().points.size() == size_t(IM_MAX_DESC_POINTS))
            out.emplace_back();
        OutDesc& d = out.back();
        d.local[i] = int32_t(d.points.size());
        d.points.push_back(i);
        runOf[size_t(i)] = int32_t(out.size() - 1);
    }
    if (out.empty())
        out.emplace_back();
    const size_t runs = out.size();
    // How the faces use a point: from its run, or only through copies for
    // another attribute than its run's, or otherwise.
    enum : uint8_t { IN_RUN = 1, OTHER_ATTRIBUTE = 2, OTHER_USE = 4 };
    std::vector<uint8_t> use(size_t(keys), 0);
    std::unordered_map<int32_t, size_t> spillOf;  // attribute -> its open description of copies
    for (const OutFace& f : faces) {
        const int32_t run = runOf[size_t(f.corners[0])];
        OutDesc& own = out[size_t(run)];
        const bool fits = runOf[size_t(f.corners[1])] == run && runOf[size_t(f.corners[2])] == run &&
                          own.faces.size() < size_t(IM_MAX_DESC_FACES);
        const bool inRun = fits && (own.faces.empty() || own.attribute == f.attribute);
        for (int32_t c : f.corners)
            use[size_t(c)] |= inRun ? IN_RUN : fits ? OTHER_ATTRIBUTE : OTHER_USE;
        if (inRun) {
            own.attribute = f.attribute;
            own.faces.push_back({f.corners[0], f.corners[1], f.corners[2]});
            continue;
        }
        auto open = spillOf.find(f.attribute);
        if (open == spillOf.end() || out[open->second].points.size() + 3 > size_t(IM_MAX_DESC_POINTS) ||
            out[open->second].faces.size() == size_t(IM_MAX_DESC_FACES)) {
            out.emplace_back();
            out.back().attribute = f.attribute;
            open = spillOf.insert_or_assign(f.attribute, out.size() - 1).first;
        }
        OutDesc& d = out[open->second];
        for (int32_t c : f.corners)
            if (d.local.emplace(c, int32_t(d.points.size())).second)
                d.points.push_back(c);
        d.faces.push_back({f.corners[0], f.corners[1], f.corners[2]});
    }
    for (size_t r = 0; r < runs; ++r) {
        OutDesc& d = out[r];
        std::vector<int32_t> kept;
        d.local.clear();
        for (int32_t p : d.points)
            if (use[size_t(p)] != OTHER_ATTRIBUTE) {
                d.local[p] = int32_t(kept.size());
                kept.push_back(p);
            }
        d.points.swap(kept);
    }
    // A run left with nothing to carry would come back as a bare attribute.
    std::vector<OutDesc> written;
    for (size_t i = 0; i < out.size(); ++i)
        if (i >= runs || !out[i].points.empty())
            written.push_back(std::move(out[i]));
    if (written.empty())
        written.emplace_back();
    return written;
}

}  // namespace

void LoadImagineObject(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    if (!StartReader(&load.reader, file)) {
        fclose(file);
        ShowCantOpen(host, OPEN_FAILURE_STANDARD, path);
        return;
    }
    // A file that starts as an Imagine object does but ends within its
    // header was cut short; any other start is another kind of file.
    uint8_t header[12] = {};
    const size_t got = load.reader.size - load.reader.position < sizeof header
                           ? size_t(load.reader.size - load.reader.position)
                           : sizeof header;
    const bool read = ReadBytes(&load.reader, header, got);
    const char* const expected = "FORM\0\0\0\0TDDD";
    bool imagine = read;
    for (size_t i = 0; i < got && imagine; ++i)
        imagine = (i >= 4 && i < 8) || header[i] == uint8_t(expected[i]);
    if (!imagine) {
        fclose(file);
        host->message(host->context, true, "Not an Imagine file", "Error", BOX_OK | BOX_ICONINFORMATION);
        return;
    }
    if (got < sizeof header) {
        fclose(file);
        ShowStoppedEarly(host, "Imagine", path, ENDS_EARLY, 0, 0);
        return;
    }
    const uint32_t formSize = GetU32BE(header + 4);
    if (formSize < 4) {
        fclose(file);
        ShowStoppedEarly(host, "Imagine", path, "holds a form shorter than its own type", 0, 0);
        return;
    }
    const uint64_t end = load.reader.position + (formSize - 4);

    const PluginBlock& block = state->block;
    const int32_t firstPoint = *block.lastPoint + 1, firstObject = *block.lastObject + 1;
    load.pointBase = firstPoint;
    load.firstAttribute = *block.lastAttribute + 1;
    // The first name may name attribute 0 only while it is the scene's one
    // attribute, unused and as File New named it: the user's own stays his.
    const AttributeRec* first = block.attributes[0];
    load.attribute0Untouched = *block.lastObject == -1 && *block.lastAttribute == 0 && first &&
                               strncmp(first->name, FIRST_ATTRIBUTE_NAME, sizeof first->name) == 0;
    load.firstNameMarker = load.attribute0Untouched ? 0 : *block.lastAttribute + 1;
    // A few stray bytes close a body, but not where the file ends before the
    // form does: that file was cut.
    if (readBody(load, TOP, end, 0) == GO_ON && ShorterThanDeclared(&load.reader, end))
        damaged(load, ENDS_EARLY);
    fclose(file);
    settleProgress(load);

    if (load.damage && !load.stopped)
        ShowStoppedEarly(host, "Imagine", path, load.damage, long(*block.lastPoint + 1 - firstPoint),
                         long(*block.lastObject + 1 - firstObject));
    if (load.badFaces > 0) {
        char text[160];
        snprintf(text, sizeof text, "%ld faces refer to edges or points that their object does not have; they were not loaded.",
                 load.badFaces);
        host->message(host->context, false, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
}

void SaveImagineObject(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    const int32_t points = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;

    LeftOut leftOut;
    OutPoints source = {&block, points, {}};
    std::vector<OutDesc> descs;
    try {
        const std::vector<OutFace> faces = planFaces(block, points, objects, source, &leftOut);
        descs = planDescs(block, points, source, faces, &leftOut);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
        return;
    }
    // One whose colours the bytes cannot hold is lost with its faces.
    for (int16_t a = 0; a <= *block.lastAttribute; ++a)
        leftOut.attributes += block.attributes[a] && !writableAttribute(block.attributes[a]) ? 1 : 0;
    uint64_t objBytes = 0;
    for (const OutDesc& d : descs)
        objBytes += 8 + uint64_t(descBytes(d)) + 8;  // each description, then its TOBJ
    const uint64_t formBytes = 4 + 8 + objBytes;
    if (formBytes > UINT32_MAX) {
        ShowWriteFailed(host, path);
        return;
    }
    Writer w;
    if (!OpenSafeFile(&w.file, path)) {
        ShowCantCreate(host, path);
        return;
    }
    w.id("FORM");
    w.u32(uint32_t(formBytes));
    w.id("TDDD");
    w.id("OBJ ");
    w.u32(uint32_t(objBytes));
    for (const OutDesc& d : descs) {
        writeDesc(w, block, source, d);
        w.id("TOBJ");
        w.u32(0);
    }
    w.flush();
    if (!CommitSafeFile(&w.file)) {
        ShowWriteFailed(host, path);
        return;
    }
    ShowUnwritableLeftOut(host, leftOut);
}

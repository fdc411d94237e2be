#include "plugins/qnltwave/qnltwave.h"

#include <float.h>
#include <stdlib.h>

#include <new>
#include <vector>

#include "plugins/support/bewriter.h"
#include "plugins/support/scenesteps.h"

namespace {

constexpr const char* MODULE = "qnltwave";
// The name File New gives attribute 0.
constexpr const char* FIRST_ATTRIBUTE_NAME = "QuarnelAtt0";
constexpr size_t POINT_BYTES = 12;

void errorBox(const PluginHost* host, const char* text)
{
    host->message(host->context, false, text, "Error", BOX_OK | BOX_ICONSTOP);
}

void warningBox(const PluginHost* host, const char* text)
{
    host->message(host->context, false, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

float getF32BE(const uint8_t* p)
{
    const uint32_t bits = GetU32BE(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// ---------------------------------------------------------------- reading

// A progress text, kept as what it says until it is sent.
enum SaidWhat { SAY_FORM, SAY_POINTS, SAY_POLYGONS, SAY_SURFACE, SAY_CHUNK };
struct Said {
    SaidWhat what;
    long number;
    char id[4];
};

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    FileReader reader;
    int32_t attributeBase;
    bool takesOverAttribute0;  // the first surface fills attribute 0
    bool attribute0Taken;
    int32_t surfacesMade;
    IndexMap points;            // file point number -> scene point, -1 when left out
    int32_t firstTriangle;      // the first object this load made
    std::vector<uint16_t> triangleSurfaces;  // |surface| of each triangle made, in order
    long notFinite;
    long badTriangles;
    bool stopped;               // the program refused a record
    uint64_t limit;             // the end of the walk: the form's end, or the file's when sooner
    const char* damage;         // why the walk ended before that end, or null
    Said owedText;              // the last progress text, when it was passed over
    bool owed;
};

void sendText(const Loader& load, const Said& said)
{
    char text[128];
    switch (said.what) {
    case SAY_FORM: snprintf(text, sizeof text, "FORM                 "); break;
    case SAY_POINTS: snprintf(text, sizeof text, "PNTS %ld                    ", said.number); break;
    case SAY_POLYGONS: snprintf(text, sizeof text, "POLS %ld                    ", said.number); break;
    case SAY_SURFACE: snprintf(text, sizeof text, "SURFS                  "); break;
    default:
        snprintf(text, sizeof text, "%c%c%c%c%123s", said.id[0] ? said.id[0] : ' ', said.id[1] ? said.id[1] : ' ',
                 said.id[2] ? said.id[2] : ' ', said.id[3] ? said.id[3] : ' ', "");
        break;
    }
    ReportProgress(load.host, load.state, STATUS_LINE_1, text);
}

// Every chunk names itself, so a file of many small chunks would spend its
// time drawing: a text is made and sent only when the popup would show it,
// and the last one passed over is sent when the load ends.
void progress(Loader& load, const Said& said)
{
    if (ProgressWanted(load.host, load.state, &load.owed))
        sendText(load, said);
    else
        load.owedText = said;
}

void settleProgress(Loader& load)
{
    if (load.owed)
        sendText(load, load.owedText);
    load.owed = false;
}

// The bytes of a chunk's body that lie before the end of the walk.
uint64_t bodyBytes(const Loader& load, const Chunk& chunk)
{
    const uint64_t end = chunk.end < load.limit ? chunk.end : load.limit;
    return end > load.reader.position ? end - load.reader.position : 0;
}

void readPoints(Loader& load, const Chunk& chunk)
{
    progress(load, {SAY_POINTS, long(chunk.size / POINT_BYTES), {}});
    const PluginHost* host = load.host;
    const PluginBlock& block = load.state->block;
    uint64_t left = chunk.size / POINT_BYTES;
    uint8_t buffer[POINT_BYTES * 1024];
    while (left > 0) {
        uint64_t n = left < 1024 ? left : 1024;
        if (n > bodyBytes(load, chunk) / POINT_BYTES)
            n = bodyBytes(load, chunk) / POINT_BYTES;
        if (n == 0 || !ReadBytes(&load.reader, buffer, size_t(n * POINT_BYTES)))
            return;
        for (uint64_t i = 0; i < n; ++i) {
            const uint8_t* r = buffer + i * POINT_BYTES;
            const double x = getF32BE(r), y = getF32BE(r + 4), z = getF32BE(r + 8);
            int32_t index;
            if (!NewScenePoint(host, block.points, x, y, z, 1, &load.notFinite, &index)) {
                ShowPluginAllocError(host, MODULE, LW_LINE_POINT);
                load.stopped = true;
                return;
            }
            if (!AppendIndex(&load.points, index)) {
                ShowPluginAllocError(host, MODULE, LW_LINE_POINT);
                load.stopped = true;
                return;
            }
        }
        left -= n;
    }
}

// The scene point of a polygon's vertex: NO_SUCH_POINT when the file has no
// such point, LEFT_OUT when the point held a value that is not finite.
constexpr int32_t LEFT_OUT = -1, NO_SUCH_POINT = -2;
int32_t vertexPoint(const Loader& load, uint16_t vertex)
{
    if (vertex >= load.points.count)
        return NO_SUCH_POINT;
    return load.points.entries[vertex] < 0 ? LEFT_OUT : load.points.entries[vertex];
}

bool makeTriangle(Loader& load, int32_t a, int32_t b, int32_t c, uint16_t surface)
{
    const PluginHost* host = load.host;
    const int32_t index = host->newObject(host->context, OBJ_POLYGON);
    if (index == -1) {
        ShowPluginAllocError(host, MODULE, LW_LINE_TRIANGLE);
        return false;
    }
    if (load.triangleSurfaces.empty())
        load.firstTriangle = index;
    PolygonRec& triangle = load.state->block.objects[index]->polygon;
    triangle.kind = OBJ_POLYGON;
    triangle.attribute = 0;  // set when every surface is known
    triangle.pointA = a;
    triangle.pointB = b;
    triangle.pointC = c;
    try {
        load.triangleSurfaces.push_back(surface);
    } catch (const std::bad_alloc&) {
        ShowPluginAllocError(host, MODULE, LW_LINE_TRIANGLE);
        return false;
    }
    return true;
}

void readPolygons(Loader& load, const Chunk& chunk)
{
    progress(load, {SAY_POLYGONS, long(chunk.size / 2), {}});
    const size_t count = size_t(bodyBytes(load, chunk) / 2);
    uint8_t* raw = static_cast<uint8_t*>(malloc(count ? count * 2 : 1));
    if (!raw) {
        ShowPluginAllocError(load.host, MODULE, LW_LINE_POLYGONS);
        load.stopped = true;
        return;
    }
    if (!ReadBytes(&load.reader, raw, count * 2)) {
        free(raw);
        return;
    }
    auto word = [raw](size_t i) { return GetU16BE(raw + 2 * i); };
    size_t i = 0;
    while (i < count && !load.stopped) {
        const size_t n = word(i++);
        if (n + 1 > count - i)
            break;  // the polygon runs past the chunk
        const size_t first = i;
        const int16_t signedSurface = int16_t(word(i + n));
        i += n + 1;
        // A negative surface is followed by the count of its detail
        // polygons, which come next as ordinary polygons.
        if (signedSurface < 0 && i < count)
            ++i;
        if (n < 3)
            continue;
        const uint16_t surface = uint16_t(signedSurface < 0 ? -int32_t(signedSurface) : signedSurface);
        const int32_t a = vertexPoint(load, word(first));
        for (size_t k = 0; k + 2 < n; ++k) {
            const int32_t b = vertexPoint(load, word(first + k + 1));
            const int32_t c = vertexPoint(load, word(first + k + 2));
            if (a == NO_SUCH_POINT || b == NO_SUCH_POINT || c == NO_SUCH_POINT) {
                ++load.badTriangles;
                continue;
            }
            if (a < 0 || b < 0 || c < 0) {
                ++load.notFinite;
                continue;
            }
            if (!makeTriangle(load, a, b, c, surface)) {
                load.stopped = true;
                break;
            }
        }
    }
    free(raw);
}

void readSurface(Loader& load, const Chunk& chunk)
{
    // A surface cut short by the end of the file is not made: its name and
    // values would be whatever the cut left.
    if (chunk.end > load.limit)
        return;
    const PluginHost* host = load.host;
    const PluginBlock& block = load.state->block;
    int32_t index;
    if (load.takesOverAttribute0 && !load.attribute0Taken && *block.lastAttribute == 0) {
        load.attribute0Taken = true;
        index = 0;
    } else {
        index = host->newAttribute(host->context);
        if (index == -1) {
            ShowPluginAllocError(host, MODULE, LW_LINE_ATTRIBUTE);
            load.stopped = true;
            return;
        }
    }
    ++load.surfacesMade;
    progress(load, {SAY_SURFACE, 0, {}});

    const size_t size = size_t(bodyBytes(load, chunk));
    uint8_t* body = static_cast<uint8_t*>(malloc(size ? size : 1));
    if (!body) {
        ShowPluginAllocError(host, MODULE, LW_LINE_SURFACE);
        load.stopped = true;
        return;
    }
    if (!ReadBytes(&load.reader, body, size)) {
        free(body);
        return;
    }
    AttributeRec* attribute = block.attributes[index];
    size_t length = 0;
    while (length < size && body[length] != 0)
        ++length;
    const size_t kept = length < ATTRIBUTE_NAME_SIZE - 1 ? length : ATTRIBUTE_NAME_SIZE - 1;
    memcpy(attribute->name, body, kept);
    attribute->name[kept] = '\0';
    size_t at = length;
    while (at < size && body[at] == 0)
        ++at;

    while (size - at >= 6) {
        const uint8_t* sub = body + at;
        const size_t dataSize = GetU16BE(sub + 4);
        const uint8_t* data = sub + 6;
        const size_t room = size - at - 6;
        if (memcmp(sub, "COLR", 4) == 0) {
            // Its colour always takes four bytes, whatever its size says.
            if (room < 4)
                break;
            for (int k = 0; k < 3; ++k)
                attribute->diffuse[k] = data[k] / 255.0;
            at += 6 + 4;
            continue;
        }
        if (dataSize > room)
            break;
        if (memcmp(sub, "REFL", 4) == 0 && dataSize >= 2) {
            attribute->mirror = GetU16BE(data) / 255.0;
        } else if (memcmp(sub, "TRAN", 4) == 0 && dataSize >= 2) {
            const double value = GetU16BE(data) / 255.0;
            for (int k = 0; k < 3; ++k)
                attribute->transparency[k] = value;
        }
        at += 6 + dataSize;
    }
    free(body);
}

// Gives every triangle of this load its attribute now that the surfaces are
// known: surface s is the s-th surface of the file; a triangle whose surface
// the file does not describe goes to the first attribute of the load, or to
// the current one when the load made none.
void assignAttributes(Loader& load)
{
    if (load.triangleSurfaces.empty())
        return;
    const PluginBlock& block = load.state->block;
    int32_t fallback = load.attributeBase;
    if (fallback > *block.lastAttribute)
        fallback = *block.currentAttribute;
    if (fallback < 0 || fallback > *block.lastAttribute)
        fallback = 0;
    for (size_t t = 0; t < load.triangleSurfaces.size(); ++t) {
        const int32_t surface = load.triangleSurfaces[t];
        const int32_t attribute =
            surface >= 1 && surface <= load.surfacesMade ? load.attributeBase + surface - 1 : fallback;
        block.objects[load.firstTriangle + int32_t(t)]->polygon.attribute = int16_t(attribute);
    }
}

// ---------------------------------------------------------------- writing

using Writer = BigEndianWriter;

// A name with its zero byte, padded to an even length.
size_t nameBytes(const AttributeRec* attribute)
{
    const size_t length = strnlen(attribute->name, ATTRIBUTE_NAME_SIZE - 1);
    return (length + 2) & ~size_t(1);
}

void writeName(Writer& w, const AttributeRec* attribute)
{
    const size_t length = strnlen(attribute->name, ATTRIBUTE_NAME_SIZE - 1);
    const size_t total = nameBytes(attribute);
    w.bytes(attribute->name, length);
    for (size_t k = length; k < total; ++k)
        w.bytes("", 1);
}

// COLR holds each colour part as a byte of 255ths; REFL and TRAN a 16-bit
// word of 255ths.
bool fitsColour(double value) { return FitsByte(value * 255.0); }
bool fitsFactor(double value)
{
    const double scaled = value * 255.0;
    return isfinite(scaled) && scaled > -0.5 && scaled < 65535.5;
}
uint8_t colourByte(double value) { return uint8_t(floor(value * 255.0 + 0.5)); }
uint16_t factorWord(double value) { return uint16_t(floor(value * 255.0 + 0.5)); }

double meanTransparency(const AttributeRec* a) { return (a->transparency[0] + a->transparency[1] + a->transparency[2]) / 3.0; }

// An attribute whose values its surface holds; the surface of one that does
// not keeps only its name, and its triangles are left out.
bool writableAttribute(const AttributeRec* a)
{
    return fitsColour(a->diffuse[0]) && fitsColour(a->diffuse[1]) && fitsColour(a->diffuse[2]) &&
           fitsFactor(a->mirror) && fitsFactor(meanTransparency(a));
}

constexpr uint64_t SURFACE_VALUE_BYTES = (6 + 4) + (6 + 2) + (6 + 2);

// A triangle as written: three file vertices and its surface number.
struct Face {
    int32_t vertices[3];
    uint16_t surface;
};
struct Corner {
    double x, y, z;
};

bool carriable(const PointRec* point)
{
    return FitsSingle(point->x) && FitsSingle(point->y) && FitsSingle(point->z);
}

}  // namespace

void LoadLightWaveObject(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    load.firstTriangle = -1;
    if (!StartReader(&load.reader, file)) {
        fclose(file);
        ShowCantOpen(host, OPEN_FAILURE_STANDARD, path);
        return;
    }
    uint8_t header[4];
    if (!ReadBytes(&load.reader, header, 4) || memcmp(header, "FORM", 4) != 0) {
        errorBox(host, "This file is incorrect in format");
        fclose(file);
        return;
    }
    uint8_t size[4];
    const bool sized = ReadBytes(&load.reader, size, 4);
    progress(load, {SAY_FORM, 0, {}});
    if (!sized || !ReadBytes(&load.reader, header, 4) || memcmp(header, "LWOB", 4) != 0) {
        settleProgress(load);
        errorBox(host, "Could not locate LWOB");
        fclose(file);
        return;
    }
    // The chunks end where the form says; a form that says less than its
    // own type holds nothing to go by, and the file's end is taken.
    const uint64_t formSize = GetU32BE(size);
    const uint64_t formEnd = formSize < 4 ? load.reader.size : 8 + formSize;
    const bool cut = ShorterThanDeclared(&load.reader, formEnd);
    load.limit = cut ? load.reader.size : formEnd;

    const PluginBlock& block = state->block;
    const int32_t firstPoint = *block.lastPoint + 1, firstObject = *block.lastObject + 1;
    // Attribute 0 of a fresh scene, as File New left it, is given to the
    // first surface; otherwise surfaces get new attributes from
    // LastAttribute + 1 on, and the user's own attribute 0 stays his.
    const AttributeRec* first = block.attributes[0];
    load.takesOverAttribute0 = *block.lastObject == -1 && *block.lastAttribute == 0 && first &&
                               strncmp(first->name, FIRST_ATTRIBUTE_NAME, sizeof first->name) == 0;
    load.attributeBase = load.takesOverAttribute0 ? 0 : *block.lastAttribute + 1;

    Chunk chunk;
    while (!load.stopped && NextChunk(&load.reader, load.limit, SIZE_BIG_ENDIAN, &chunk)) {
        // A chunk's name is four printable characters; anything else is no
        // chunk (a file of zeros would otherwise be walked 8 bytes at a time).
        bool named = true;
        for (char c : chunk.id)
            named = named && c >= 0x20 && c <= 0x7E;
        if (!named) {
            load.damage = "holds a chunk whose name is not text";
            break;
        }
        if (ChunkIs(&chunk, "PNTS")) {
            readPoints(load, chunk);
        } else if (ChunkIs(&chunk, "POLS")) {
            readPolygons(load, chunk);
        } else if (ChunkIs(&chunk, "SURF") && chunk.size != 0) {
            readSurface(load, chunk);
        } else {
            progress(load, {SAY_CHUNK, 0, {chunk.id[0], chunk.id[1], chunk.id[2], chunk.id[3]}});
        }
        // The next chunk follows the size as given; a size past the end ends the walk.
        if (chunk.end > load.limit) {
            load.damage = chunk.end > load.reader.size ? "holds a chunk longer than the file"
                                                       : "holds a chunk longer than its form";
            break;
        }
        if (load.reader.position < chunk.end && !SkipTo(&load.reader, chunk.end))
            break;
    }
    fclose(file);
    settleProgress(load);

    assignAttributes(load);
    FreeIndexMap(&load.points);
    if (!load.stopped && (cut || load.damage))
        ShowStoppedEarly(host, "LightWave", path, cut ? "ends early" : load.damage,
                         long(*block.lastPoint + 1 - firstPoint), long(*block.lastObject + 1 - firstObject));
    ShowNotFiniteLeftOut(host, load.notFinite);
    if (load.badTriangles > 0) {
        char text[160];
        snprintf(text, sizeof text, "%ld triangles refer to points that the file does not have; they were not loaded.",
                 load.badTriangles);
        warningBox(host, text);
    }
}

void SaveLightWaveObject(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    const int32_t points = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;
    const int32_t attributes = *block.lastAttribute + 1 > 0 ? *block.lastAttribute + 1 : 0;

    std::vector<int32_t> vertexOf;  // scene point -> file vertex, -1 when left out
    std::vector<Face> faces;
    std::vector<Corner> extra;      // the fourth corners of parallelograms, after the points
    LeftOut leftOut;
    try {
        vertexOf.assign(size_t(points), -1);
        int32_t written = 0;
        for (int32_t i = 0; i < points; ++i) {
            if (carriable(block.points[i]))
                vertexOf[size_t(i)] = written++;
            else
                ++leftOut.points;
        }
        if (written > LW_MAX_POINTS) {
            char text[200];
            snprintf(text, sizeof text,
                     "The scene has %ld points; a LightWave object holds at most %ld.\nNothing was written.",
                     long(written), long(LW_MAX_POINTS));
            host->message(host->context, true, text, "Error save File", BOX_OK | BOX_ICONSTOP);
            return;
        }
        for (int32_t i = 0; i < objects; ++i) {
            const ObjectRec* object = block.objects[i];
            if (!object)
                continue;
            // A point that single precision carries has its vertex, so a face
            // that the filter takes has all three.
            WritableFace taken;
            if (!TakeWritableFace(block, object, FitsSingle, &taken, &leftOut.objects))
                continue;
            const PolygonRec& face = *taken.face;
            const bool known = face.attribute >= 0 && face.attribute < attributes;
            if ((known && !writableAttribute(block.attributes[face.attribute])) ||
                (taken.parallelogram && written + int32_t(extra.size()) >= LW_MAX_POINTS)) {
                ++leftOut.objects;
                continue;
            }
            const int32_t attribute = known ? face.attribute : 0;
            const uint16_t surface = uint16_t(attribute + 1);
            const int32_t a = vertexOf[size_t(taken.corner[0].point)], b = vertexOf[size_t(taken.corner[1].point)],
                          c = vertexOf[size_t(taken.corner[2].point)];
            if (!taken.parallelogram) {
                faces.push_back({{a, b, c}, surface});
                continue;
            }
            // The parallelogram A, B, D, C as two triangles turning the same way.
            const int32_t d = written + int32_t(extra.size());
            extra.push_back({taken.corner[3].x, taken.corner[3].y, taken.corner[3].z});
            faces.push_back({{a, b, d}, surface});
            faces.push_back({{a, d, c}, surface});
        }
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
        return;
    }
    uint32_t vertices = uint32_t(extra.size());
    for (int32_t v : vertexOf)
        vertices += v >= 0;
    uint64_t srfsBytes = 0, surfBytes = 0;
    for (int32_t a = 0; a < attributes; ++a) {
        const size_t name = nameBytes(block.attributes[a]);
        const bool values = writableAttribute(block.attributes[a]);
        srfsBytes += name;
        surfBytes += 8 + name + (values ? SURFACE_VALUE_BYTES : 0);
        leftOut.attributes += values ? 0 : 1;  // only its name goes out
    }
    const uint64_t pntsBytes = uint64_t(vertices) * POINT_BYTES;
    const uint64_t polsBytes = uint64_t(faces.size()) * 10;
    const uint64_t formBytes = 4 + (attributes ? 8 + srfsBytes : 0) + 8 + pntsBytes + 8 + polsBytes + surfBytes;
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
    w.id("LWOB");
    if (attributes) {
        w.id("SRFS");
        w.u32(uint32_t(srfsBytes));
        for (int32_t a = 0; a < attributes; ++a)
            writeName(w, block.attributes[a]);
    }
    w.id("PNTS");
    w.u32(uint32_t(pntsBytes));
    for (int32_t i = 0; i < points; ++i) {
        if (vertexOf[size_t(i)] < 0)
            continue;
        const PointRec* point = block.points[i];
        w.f32(float(point->x));
        w.f32(float(point->y));
        w.f32(float(point->z));
    }
    for (const Corner& corner : extra) {
        w.f32(float(corner.x));
        w.f32(float(corner.y));
        w.f32(float(corner.z));
    }
    w.id("POLS");
    w.u32(uint32_t(polsBytes));
    for (const Face& face : faces) {
        w.u16(3);
        for (int32_t vertex : face.vertices)
            w.u16(uint16_t(vertex));
        w.u16(face.surface);
    }
    for (int32_t a = 0; a < attributes; ++a) {
        const AttributeRec* attribute = block.attributes[a];
        const bool values = writableAttribute(attribute);
        w.id("SURF");
        w.u32(uint32_t(nameBytes(attribute) + (values ? SURFACE_VALUE_BYTES : 0)));
        writeName(w, attribute);
        if (!values)
            continue;
        w.id("COLR");
        w.u16(4);
        const uint8_t colour[4] = {colourByte(attribute->diffuse[0]), colourByte(attribute->diffuse[1]),
                                   colourByte(attribute->diffuse[2]), 0};
        w.bytes(colour, 4);
        w.id("REFL");
        w.u16(2);
        w.u16(factorWord(attribute->mirror));
        w.id("TRAN");
        w.u16(2);
        w.u16(factorWord(meanTransparency(attribute)));
    }
    w.flush();
    if (!CommitSafeFile(&w.file)) {
        ShowWriteFailed(host, path);
        return;
    }
    ShowUnwritableLeftOut(host, leftOut);
}

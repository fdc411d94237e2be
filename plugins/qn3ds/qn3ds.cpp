/*
 * Loads 3D Studio chunk files into the plug-in's scene and writes the scene back as one. Loading
 * walks the nested chunks with a Loader: each level takes its sub-chunks through nextChunk and
 * ends each with leaveChunk, which moves the reader to the chunk's end and turns an overrun or a
 * failed skip into a stop that every level sees. Materials become attributes, points and faces
 * become scene points and polygons through the host, and damage, non-finite values and
 * out-of-range faces are gathered for boxes shown after the file is closed. Saving builds the
 * whole file in memory: buildFile splits the faces into meshes within the point and face limits,
 * numbers the materials in order of first use and writes the chunks through Bytes; only then does
 * Save3DSScene open and commit the file.
 */
#include "plugins/qn3ds/qn3ds.h"

#include <float.h>
#include <math.h>
#include <stdlib.h>

#include <new>
#include <set>
#include <string>
#include <vector>

#include "plugins/support/scenesteps.h"

namespace {

// Module name given to allocation-error boxes.
constexpr const char* MODULE = "qn3ds";
// The name a fresh scene's first attribute carries; a first material takes that attribute over
// instead of adding one.
constexpr const char* FIRST_ATTRIBUTE_NAME = "QuarnelAtt0";
constexpr const char* LOAD_ERROR = "3DSFILE Load Error";

enum : uint16_t {
    CHUNK_MAIN = 0x4D4D,
    CHUNK_VERSION = 0x0002,
    CHUNK_MESH_DATA = 0x3D3D,
    CHUNK_MESH_VERSION = 0x3D3E,
    CHUNK_KEYFRAMES = 0xB000,
    CHUNK_OBJECT = 0x4000,
    CHUNK_HIDDEN = 0x4010,
    CHUNK_TRIANGLES = 0x4100,
    CHUNK_POINTS = 0x4110,
    CHUNK_FACES = 0x4120,
    CHUNK_FACE_MATERIAL = 0x4130,
    CHUNK_LIGHT = 0x4600,
    CHUNK_CAMERA = 0x4700,
    CHUNK_MATERIAL = 0xAFFF,
    CHUNK_MATERIAL_NAME = 0xA000,
    CHUNK_AMBIENT = 0xA010,
    CHUNK_DIFFUSE = 0xA020,
    CHUNK_SPECULAR = 0xA030,
    CHUNK_SHININESS = 0xA040,
    CHUNK_TRANSPARENCY = 0xA050,
    CHUNK_COLOR_FLOAT = 0x0010,
    CHUNK_COLOR_BYTES = 0x0011,
    CHUNK_PERCENT_INT = 0x0030,
    CHUNK_PERCENT_FLOAT = 0x0031,
};

// Every chunk starts with a 2-byte id and a 4-byte little-endian length that counts this header
// too.
constexpr uint64_t HEADER_BYTES = 6;
// A point is three 32-bit floats; a face is three 16-bit point numbers and a 16-bit flag word.
constexpr size_t POINT_BYTES = 12;
constexpr size_t FACE_BYTES = 8;

// start is where the header begins and length is what the file says, while end may be cut back to
// the parent's end.
struct StudioChunk {
    uint16_t id;
    uint32_t length;
    uint64_t start;
    uint64_t end;  // absolute, within the parent
};

// ---------------------------------------------------------------- reading

struct Material {
    // Room for the longest kept name and its terminating zero.
    char name[STUDIO_MATERIAL_NAME_LENGTH + 1];
    double diffuse[3], ambient[3];
    double shininess, transparency;
};

// The state of one load, shared by every reading function.
struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    FileReader reader;
    bool stopped;         // the load ends: every level returns
    bool overrun;         // a chunk reached past its parent: the load ends after it
    // Start of the chunk that overran; leaveChunk on that chunk stops the load.
    uint64_t overrunStart;
    char damage[200];     // why, for the one box at the end
    // Set by the first material; from then on objects no longer add an attribute of their own
    // name.
    bool materialSeen;
    // Values that were not finite and so were left out, counted for one box at the end.
    long notFinite;
    long facesOutside;    // faces naming points that their mesh does not have
    IndexMap points;      // this mesh's point numbers -> scene points (-1: left out)
    IndexMap faces;       // this face list's face numbers -> scene triangles
    RecordProgress running;  // the point or face number on the third line
    // The chunk on the first line, a size, count, name or sub-chunk on the
    // second: a file may hold any number of chunks, objects and materials.
    TextProgress chunkText;
    TextProgress detailText;
};

void say(Loader& load, unsigned line, const char* text)
{
    ReportText(load.host, load.state, line == STATUS_LINE_1 ? &load.chunkText : &load.detailText, text);
}

// Before a box and at the end: the popup shows the last texts of each line.
void settleProgress(Loader& load)
{
    SettleTextProgress(load.host, load.state, &load.chunkText);
    SettleTextProgress(load.host, load.state, &load.detailText);
    SettleRecordProgress(load.host, load.state, &load.running);
}

// Only the first damage is kept; later calls return at once. The reason is formatted with the id,
// position and length before it is copied in.
void noteDamage(Loader& load, const char* format, uint16_t id, uint64_t at, uint32_t length)
{
    if (load.damage[0])
        return;
    char reason[120];
    snprintf(reason, sizeof reason, format, unsigned(id), (unsigned long long)at, (unsigned long)length);
    snprintf(load.damage, sizeof load.damage, "%s", reason);
}

// A count of records larger than what is left of its chunk: the records
// that are there are read, and the load ends after them.
bool countFits(Loader& load, const StudioChunk& chunk, uint32_t count, size_t recordBytes)
{
    // Room counts whole records only. Example: chunk end 100, reader at 40 and 12-byte points give
    // room 5, so a count of 7 notes damage and returns false; the caller still reads the 5 and
    // then stops the load.
    const uint64_t room = load.reader.position < chunk.end ? (chunk.end - load.reader.position) / recordBytes : 0;
    if (count <= room)
        return true;
    noteDamage(load, "chunk 0x%04X at byte %llu counts %lu records, more than it holds", chunk.id, chunk.start, count);
    return false;
}

// The progress texts are settled before the box, and the stop makes every level return.
void allocError(Loader& load, int line)
{
    settleProgress(load);
    ShowPluginAllocError(load.host, MODULE, line);
    load.stopped = true;
}

// The next chunk inside [position, parentEnd); false at the end of the
// parent, at a short header, or when the load ends. A length below the
// header ends the load; a length past the parent ends it after this chunk,
// which is read up to the parent's end. From `paddingFrom` on, bytes that
// are no whole chunk end the load without a word: they follow the whole file.
bool nextChunk(Loader& load, uint64_t parentEnd, StudioChunk* chunk, uint64_t paddingFrom = UINT64_MAX)
{
    if (load.stopped)
        return false;
    // A parent that claims more than the file holds is cut at the file's end.
    if (parentEnd > load.reader.size)
        parentEnd = load.reader.size;
    // Fewer than 6 bytes left is a quiet end of the parent, not damage.
    if (load.reader.position >= parentEnd || parentEnd - load.reader.position < HEADER_BYTES)
        return false;
    chunk->start = load.reader.position;
    uint8_t header[HEADER_BYTES];
    if (!ReadBytes(&load.reader, header, sizeof header))
        return false;
    chunk->id = GetU16LE(header);
    chunk->length = GetU32LE(header + 2);
    // In the padding, a bad length stops the whole load with no damage noted.
    const bool padding = chunk->start >= paddingFrom;
    if (padding && (chunk->length < HEADER_BYTES || chunk->start + chunk->length > parentEnd)) {
        load.stopped = true;
        return false;
    }
    if (chunk->length < HEADER_BYTES) {
        noteDamage(load, "chunk 0x%04X at byte %llu has a length of %lu, less than its header", chunk->id,
                   chunk->start, chunk->length);
        load.stopped = true;
        return false;
    }
    chunk->end = chunk->start + chunk->length;
    // The overrunning chunk is still read, cut to the parent's end; leaveChunk stops the load
    // after it.
    if (chunk->end > parentEnd) {
        noteDamage(load, "chunk 0x%04X at byte %llu has a length of %lu, past the end of what holds it", chunk->id,
                   chunk->start, chunk->length);
        load.overrun = true;
        load.overrunStart = chunk->start;
        chunk->end = parentEnd;
    }
    return true;
}

// After a chunk: on to its end, wherever its reading stopped.
void leaveChunk(Loader& load, const StudioChunk& chunk)
{
    // Only the chunk that overran stops the load here, since its sub-chunks start further on.
    if (load.overrun && chunk.start == load.overrunStart)
        load.stopped = true;
    // A skip that fails, as at a file cut short, stops the load too.
    if (!load.stopped && !SkipTo(&load.reader, chunk.end))
        load.stopped = true;
}

bool readIn(Loader& load, const StudioChunk& chunk, void* buffer, size_t count)
{
    // False when fewer than count bytes are left in the chunk; the first test keeps the
    // subtraction from wrapping when the reader is already past the end.
    if (load.reader.position > chunk.end || chunk.end - load.reader.position < count)
        return false;
    return ReadBytes(&load.reader, buffer, count);
}

// Reads a little-endian 16-bit value only when both bytes lie inside the chunk.
bool readU16(Loader& load, const StudioChunk& chunk, uint16_t* value)
{
    uint8_t bytes[2];
    if (!readIn(load, chunk, bytes, sizeof bytes))
        return false;
    *value = GetU16LE(bytes);
    return true;
}

float getF32(const uint8_t* p)
{
    // The four little-endian bytes are copied into a float bit for bit.
    const uint32_t bits = GetU32LE(p);
    float value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

// A name up to its zero byte, never past the chunk; the first `keep`
// characters are kept, always terminated.
void readName(Loader& load, const StudioChunk& chunk, char* name, size_t keep)
{
    // Every byte up to the zero is consumed even when it is not kept, so the reader ends after the
    // name; `name` needs keep + 1 bytes. A chunk with no zero byte gives the characters up to its
    // end.
    size_t length = 0;
    uint8_t c;
    while (readIn(load, chunk, &c, 1) && c != 0)
        if (length < keep)
            name[length++] = char(c);
    name[length] = '\0';
}

// The first sub-chunk of a colour chunk; what follows it inside (a second,
// gamma-corrected colour) is passed over with the chunk.
void readColor(Loader& load, const StudioChunk& chunk, double color[3])
{
    StudioChunk inner;
    if (!nextChunk(load, chunk.end, &inner))
        return;
    // A float colour is stored only when all three parts are finite, otherwise it stays as it was
    // and notFinite counts one. Byte colours are 255ths: 255 gives 1.0, 51 gives 0.2. Any other
    // first sub-chunk leaves the colour unchanged.
    if (inner.id == CHUNK_COLOR_FLOAT) {
        uint8_t bytes[12];
        if (readIn(load, inner, bytes, sizeof bytes)) {
            const double r = getF32(bytes), g = getF32(bytes + 4), b = getF32(bytes + 8);
            if (AllFinite(r, g, b))
                color[0] = r, color[1] = g, color[2] = b;
            else
                ++load.notFinite;
        }
    } else if (inner.id == CHUNK_COLOR_BYTES) {
        uint8_t bytes[3];
        if (readIn(load, inner, bytes, sizeof bytes))
            for (int k = 0; k < 3; ++k)
                color[k] = bytes[k] / 255.0;
    }
    leaveChunk(load, inner);
}

void readPercent(Loader& load, const StudioChunk& chunk, double* value)
{
    StudioChunk inner;
    if (!nextChunk(load, chunk.end, &inner))
        return;
    uint8_t bytes[4];
    // An integer percent is a signed 16-bit count of hundredths, so 50 gives 0.5; a float percent
    // is stored as read, when finite. Any other sub-chunk leaves the value unchanged.
    if (inner.id == CHUNK_PERCENT_INT && readIn(load, inner, bytes, 2)) {
        *value = GetI16LE(bytes) / 100.0;
    } else if (inner.id == CHUNK_PERCENT_FLOAT && readIn(load, inner, bytes, 4)) {
        const double v = getF32(bytes);
        if (isfinite(v))
            *value = v;
        else
            ++load.notFinite;
    }
    leaveChunk(load, inner);
}

// The scene is fresh for a material while it holds only its first
// attribute, unnamed, and no object.
bool freshFirstAttribute(const Loader& load)
{
    // Exactly one attribute (lastAttribute 0), no object (lastObject -1), and attribute 0 present
    // and named QuarnelAtt0.
    const AttributeRec* first = load.block->attributes[0];
    return *load.block->lastAttribute == 0 && *load.block->lastObject == -1 && first &&
           strncmp(first->name, FIRST_ATTRIBUTE_NAME, sizeof first->name) == 0;
}

void readMaterial(Loader& load, const StudioChunk& chunk)
{
    load.materialSeen = true;
    // Zeroed, so a material without a name, colour or percent chunk gets an empty name and 0
    // values.
    Material material = {};
    StudioChunk sub;
    while (nextChunk(load, chunk.end, &sub)) {
        switch (sub.id) {
        case CHUNK_MATERIAL_NAME: {
            say(load, STATUS_LINE_1, " MAT_NAME     ");
            readName(load, sub, material.name, STUDIO_MATERIAL_NAME_LENGTH);
            char text[STUDIO_MATERIAL_NAME_LENGTH + 24];
            snprintf(text, sizeof text, "%s                  ", material.name);
            say(load, STATUS_LINE_2, text);
            break;
        }
        case CHUNK_AMBIENT: readColor(load, sub, material.ambient); break;
        case CHUNK_DIFFUSE: readColor(load, sub, material.diffuse); break;
        case CHUNK_SPECULAR: {
            double unused[3];
            readColor(load, sub, unused);
            break;
        }
        case CHUNK_SHININESS: readPercent(load, sub, &material.shininess); break;
        case CHUNK_TRANSPARENCY: readPercent(load, sub, &material.transparency); break;
        default: break;
        }
        leaveChunk(load, sub);
    }

    // What was read of a damaged material is kept like the rest.
    int32_t index = 0;
    // A fresh scene's first attribute is reused instead of a new one being added.
    if (!freshFirstAttribute(load)) {
        index = load.host->newAttribute(load.host->context);
        if (index == -1)
            return allocError(load, STUDIO_LINE_MATERIAL_ATTRIBUTE);
    }
    // The name is zero-padded; the one transparency goes to all three channels and shininess to
    // the mirror value.
    AttributeRec* attribute = load.block->attributes[index];
    memset(attribute->name, 0, sizeof attribute->name);
    memcpy(attribute->name, material.name, strlen(material.name));
    for (int k = 0; k < 3; ++k) {
        attribute->diffuse[k] = material.diffuse[k];
        attribute->ambience[k] = material.ambient[k];
        attribute->transparency[k] = material.transparency;
    }
    attribute->mirror = material.shininess;
}

// The count comes first; without it nothing is read.
void readPoints(Loader& load, const StudioChunk& chunk)
{
    uint16_t count;
    if (!readU16(load, chunk, &count))
        return;
    char text[48];
    snprintf(text, sizeof text, "Point Count=%u             ", unsigned(count));
    say(load, STATUS_LINE_2, text);
    const bool fits = countFits(load, chunk, count, POINT_BYTES);
    // Points are read up to 1024 at a time, and never more than the whole points the chunk still
    // holds.
    uint8_t block[POINT_BYTES * 1024];
    for (uint32_t done = 0; done < count && !load.stopped;) {
        uint32_t n = count - done < 1024 ? count - done : 1024;
        const uint64_t room = load.reader.position < chunk.end ? (chunk.end - load.reader.position) / POINT_BYTES : 0;
        if (n > room)
            n = uint32_t(room);
        // The points before a short read are whole.
        if (n == 0 || !readIn(load, chunk, block, n * POINT_BYTES))
            break;
        for (uint32_t i = 0; i < n; ++i) {
            ReportRecord(load.host, load.state, &load.running, "Point# = %ld               ", long(done + i));
            const uint8_t* p = block + i * POINT_BYTES;
            const double x = getF32(p), y = getF32(p + 4), z = getF32(p + 8);
            int32_t index;
            if (!NewScenePoint(load.host, load.block->points, x, y, z, 1, &load.notFinite, &index))
                return allocError(load, STUDIO_LINE_POINT);
            // Every point takes a place in the map, left out or not, so the file's point numbers
            // keep their meaning for the faces.
            if (!AppendIndex(&load.points, index))
                return allocError(load, STUDIO_LINE_POINT);
        }
        done += n;
    }
    if (!fits)
        load.stopped = true;
}

// Face numbers of one material: each of those faces takes the last
// attribute of that name.
void readFaceMaterial(Loader& load, const StudioChunk& chunk)
{
    char name[STUDIO_MATERIAL_NAME_LENGTH + 1];
    // The material's name comes first, then a count and that many face numbers of the current face
    // list.
    readName(load, chunk, name, STUDIO_MATERIAL_NAME_LENGTH);
    uint16_t count;
    if (!readU16(load, chunk, &count))
        return;
    int32_t attribute = -1;
    // Searches from the last attribute down, so the last of several with that name wins; with no
    // match the numbers are still read but nothing changes.
    for (int32_t a = *load.block->lastAttribute; a >= 0 && attribute == -1; --a) {
        const AttributeRec* candidate = load.block->attributes[a];
        if (candidate && strncmp(candidate->name, name, sizeof candidate->name) == 0)
            attribute = a;
    }
    for (uint32_t i = 0; i < count; ++i) {
        uint16_t number;
        if (!readU16(load, chunk, &number))
            return;
        // Numbers beyond the list, and faces that were left out (-1), are passed over.
        const int32_t object = MapIndex(&load.faces, number, -1);
        if (attribute != -1 && object != -1)
            load.block->objects[object]->polygon.attribute = int16_t(attribute);
    }
}

void readFaces(Loader& load, const StudioChunk& chunk)
{
    // Face numbers of a face-material chunk refer to this list alone.
    load.faces.count = 0;
    uint16_t count;
    if (!readU16(load, chunk, &count))
        return;
    char text[48];
    snprintf(text, sizeof text, "Face Count=%u                 ", unsigned(count));
    say(load, STATUS_LINE_2, text);
    const bool fits = countFits(load, chunk, count, FACE_BYTES);
    uint8_t block[FACE_BYTES * 1024];
    for (uint32_t done = 0; done < count && !load.stopped;) {
        uint32_t n = count - done < 1024 ? count - done : 1024;
        const uint64_t room = load.reader.position < chunk.end ? (chunk.end - load.reader.position) / FACE_BYTES : 0;
        if (n > room)
            n = uint32_t(room);
        if (n == 0 || !readIn(load, chunk, block, n * FACE_BYTES))
            break;
        for (uint32_t i = 0; i < n && !load.stopped; ++i) {
            ReportRecord(load.host, load.state, &load.running, "Face# = %ld               ", long(done + i));
            const uint8_t* f = block + i * FACE_BYTES;
            // The fourth 16-bit word, the face's flags, is not read.
            const uint16_t numbers[3] = {GetU16LE(f), GetU16LE(f + 2), GetU16LE(f + 4)};
            int32_t corners[3];
            bool outside = false, leftOut = false;
            for (int k = 0; k < 3; ++k) {
                // A number at or beyond the mesh's point count is outside. Example: with 4 points,
                // a face 1, 2, 5 is outside and counts in facesOutside, which wins over a left-out
                // corner.
                outside = outside || numbers[k] >= load.points.count;
                corners[k] = MapIndex(&load.points, numbers[k], -1);
                leftOut = leftOut || corners[k] == -1;
            }
            int32_t index = -1;
            if (outside) {
                ++load.facesOutside;
            } else if (leftOut) {
                ++load.notFinite;  // a corner held a value that is not finite
            } else {
                index = load.host->newObject(load.host->context, OBJ_POLYGON);
                if (index == -1)
                    return allocError(load, STUDIO_LINE_FACE);
                PolygonRec& face = load.block->objects[index]->polygon;
                face.kind = OBJ_POLYGON;
                face.pointA = corners[0];
                face.pointB = corners[1];
                face.pointC = corners[2];
                // A new face takes the scene's current attribute; a face-material chunk later in
                // this list may change it.
                face.attribute = *load.block->currentAttribute;
            }
            // A face that was not made takes -1, so the numbers after it still match the file.
            if (!AppendIndex(&load.faces, index))
                return allocError(load, STUDIO_LINE_FACE);
        }
        done += n;
    }
    if (!fits)
        load.stopped = true;
    // After a stop the face-material sub-chunks are not read; otherwise they follow the face
    // records inside the same chunk.
    if (load.stopped)
        return;
    StudioChunk sub;
    while (nextChunk(load, chunk.end, &sub)) {
        if (sub.id == CHUNK_FACE_MATERIAL)
            readFaceMaterial(load, sub);
        leaveChunk(load, sub);
    }
}

void readTriangles(Loader& load, const StudioChunk& chunk)
{
    // Face numbers count from the first point of this mesh.
    load.points.count = 0;
    load.faces.count = 0;
    StudioChunk sub;
    // Only the point and face lists are read; the other known ids are shown on the second line and
    // passed over.
    while (nextChunk(load, chunk.end, &sub)) {
        const char* text = nullptr;
        switch (sub.id) {
        case CHUNK_POINTS: text = "FOUND POINT_ARRAY        "; break;
        case 0x4111: text = "FOUND POINT_FLAG_ARRAY   "; break;
        case CHUNK_FACES: text = "FOUND FACE_ARRAY"; break;
        case 0x4140: text = "FOUND TEX_VERTS          "; break;
        case 0x4160: text = "FOUND MESH_MATRIX        "; break;
        case 0x4170: text = "FOUND MESH_TEXTURE_INFO  "; break;
        case 0x4181: text = "FOUND PROC_NAME          "; break;
        case 0x4182: text = "FOUND PROC_DATA          "; break;
        default: break;
        }
        if (text)
            say(load, STATUS_LINE_2, text);
        if (sub.id == CHUNK_POINTS)
            readPoints(load, sub);
        else if (sub.id == CHUNK_FACES)
            readFaces(load, sub);
        leaveChunk(load, sub);
    }
}

// The name is read before the sub-chunks, which follow it inside the object chunk.
void readObject(Loader& load, const StudioChunk& chunk)
{
    char name[STUDIO_OBJECT_NAME_LENGTH + 1];
    readName(load, chunk, name, STUDIO_OBJECT_NAME_LENGTH);
    char text[STUDIO_OBJECT_NAME_LENGTH + 32];
    snprintf(text, sizeof text, "OBJ NAME: %s!         ", name);
    say(load, STATUS_LINE_1, text);
    // Until a material has been read, each object adds an attribute carrying the object's name.
    if (!load.materialSeen) {
        const int32_t index = load.host->newAttribute(load.host->context);
        if (index == -1)
            return allocError(load, STUDIO_LINE_OBJECT_ATTRIBUTE);
        AttributeRec* attribute = load.block->attributes[index];
        memset(attribute->name, 0, sizeof attribute->name);
        memcpy(attribute->name, name, strlen(name));
    }
    StudioChunk sub;
    while (nextChunk(load, chunk.end, &sub)) {
        switch (sub.id) {
        case CHUNK_HIDDEN: say(load, STATUS_LINE_2, "Found OBJ_HIDDEN!        "); break;
        case CHUNK_TRIANGLES:
            say(load, STATUS_LINE_2, "Found N_TRI_OBJECT!      ");
            readTriangles(load, sub);
            break;
        case CHUNK_LIGHT: say(load, STATUS_LINE_2, "Found N_DIRECT_LIGHT!    "); break;
        case CHUNK_CAMERA: say(load, STATUS_LINE_2, "Found N_CAMERA!          "); break;
        default: break;
        }
        leaveChunk(load, sub);
    }
}

// First-line text for a sub-chunk of the mesh data; for an id it does not know it returns null and
// the line stays as it was.
const char* meshDataText(uint16_t id)
{
    switch (id) {
    case 0x0100: return "Found MASTER_SCALE       ";
    case 0x1100: return "Found BIT_MAP            ";
    case 0x1200: return "Found SOLID_BGND         ";
    case 0x1201: return "Found USE_SOLID_BGND     ";
    case 0x1300: return "Found V_GRADIENT         ";
    case 0x1301: return "Found USE_V_GRADIENT     ";
    case 0x1400: return "Found LO_SHADOW_BIAS     ";
    case 0x1410: return "Found HI_SHADOW_BIAS     ";
    case 0x1420: return "Found SHADOW_MAP_SIZE    ";
    case 0x1430: return "Found SHADOW_SAMPLES     ";
    case 0x1440: return "Found SHADOW_RANGE       ";
    case 0x1450: return "Found SHADOW_FILTER      ";
    case 0x1500: return "Found O_CONSTS           ";
    case 0x2100: return "Found AMBIENT_LIGHT!     ";
    case 0x2200: return "Found FOG!               ";
    case 0x2300: return "Found DISTANCE_CUE!      ";
    case 0x3000: return "Found DEFAULT_VIEW       ";
    case CHUNK_MESH_VERSION: return "Found MESH_VERSION       ";
    case 0x7001: return "Found VIEWPORT_LAYOUT    ";
    case CHUNK_OBJECT: return "Found NAMED_OBJECT!      ";
    case CHUNK_MATERIAL: return "Found MAT_ENTRY          ";
    default: return nullptr;
    }
}

// Only objects and materials are read; the rest are shown, when known, and passed over.
void readMeshData(Loader& load, const StudioChunk& chunk)
{
    StudioChunk sub;
    while (nextChunk(load, chunk.end, &sub)) {
        if (const char* text = meshDataText(sub.id))
            say(load, STATUS_LINE_1, text);
        if (sub.id == CHUNK_OBJECT)
            readObject(load, sub);
        else if (sub.id == CHUNK_MATERIAL)
            readMaterial(load, sub);
        leaveChunk(load, sub);
    }
}

void sizeLine(Loader& load, const char* format, uint32_t length)
{
    char text[48];
    // The length is passed as long to match %ld.
    snprintf(text, sizeof text, format, long(length));
    say(load, STATUS_LINE_2, text);
}

void readFile(Loader& load)
{
    uint8_t header[HEADER_BYTES];
    // A file shorter than 6 bytes or not starting with the main chunk id gets a box of its own and
    // no damage text.
    if (!ReadBytes(&load.reader, header, sizeof header) || GetU16LE(header) != CHUNK_MAIN) {
        load.host->message(load.host->context, false, "This is an invalid 3dStudio file!", LOAD_ERROR,
                           BOX_OK | BOX_ICONSTOP);
        return;
    }
    // Once per load, before any chunk's text.
    ReportProgress(load.host, load.state, STATUS_LINE_1, "FOUND M3DFILE              ");
    char size[48];
    snprintf(size, sizeof size, "Size = %ld                 ", long(GetU32LE(header + 2)));
    ReportProgress(load.host, load.state, STATUS_LINE_2, size);

    // The main chunk's own length is not trusted to end the walk: its chunks
    // run to the end of the file. It tells where padding may follow the
    // whole file, and that a file shorter than it was cut.
    const uint64_t mainLength = GetU32LE(header + 2);
    // Example: a main length of 1000 in a file of 1010 bytes lets the walk reach byte 1000, where
    // the last 10 bytes end the load without a box unless they form a chunk of a known id. A
    // length under 6 turns this rule off.
    const uint64_t paddingFrom = mainLength >= HEADER_BYTES ? mainLength : UINT64_MAX;
    StudioChunk chunk;
    while (nextChunk(load, load.reader.size, &chunk, paddingFrom)) {
        switch (chunk.id) {
        // The version is passed over and the keyframes are only shown.
        case CHUNK_VERSION: break;
        case CHUNK_MESH_DATA:
            say(load, STATUS_LINE_1, "Found MMAGIC!             ");
            sizeLine(load, "Size = %ld               ", chunk.length);
            readMeshData(load, chunk);
            break;
        case CHUNK_KEYFRAMES:
            say(load, STATUS_LINE_1, "Found KFDATA!            ");
            sizeLine(load, "Size = %ld               ", chunk.length);
            break;
        default: {
            // An unknown id in the padding ends the load quietly; before the padding it ends the
            // load with a box naming the id, the length and STUDIO_LINE_UNKNOWN.
            if (chunk.start >= paddingFrom) {
                load.stopped = true;
                break;
            }
            char text[64];
            snprintf(text, sizeof text, "Unknown chunk:\n0x%x %ld %d", unsigned(chunk.id), long(chunk.length),
                     STUDIO_LINE_UNKNOWN);
            settleProgress(load);
            load.host->message(load.host->context, false, text, LOAD_ERROR, BOX_OK | BOX_ICONSTOP);
            load.stopped = true;
            break;
        }
        }
        leaveChunk(load, chunk);
    }
    // Cut where a chunk starts, every chunk left looks whole: only the main
    // chunk's length tells. A length below its own header gives nothing to
    // go by.
    if (!load.stopped && !load.damage[0] && mainLength >= HEADER_BYTES &&
        ShorterThanDeclared(&load.reader, mainLength))
        snprintf(load.damage, sizeof load.damage, "the file ends at byte %llu, before the %llu bytes its main chunk holds",
                 (unsigned long long)load.reader.size, (unsigned long long)mainLength);
}

// ---------------------------------------------------------------- writing

struct Bytes {
    // The file's bytes; every number goes out little-endian.
    std::string data;
    void u8(uint8_t v) { data += char(v); }
    void u16(uint16_t v)
    {
        data += char(v & 0xFF);
        data += char(v >> 8);
    }
    void u32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data += char((v >> (8 * i)) & 0xFF);
    }
    void f32(float v)
    {
        uint32_t bits;
        memcpy(&bits, &v, sizeof bits);
        u32(bits);
    }
    // Writes the text with its terminating zero.
    void text(const char* s) { data.append(s, strlen(s) + 1); }
    // Opens a chunk; its length is filled in by close().
    size_t open(uint16_t id)
    {
        // Example: opened at offset 10 and holding three colour bytes, the chunk ends at 19 and
        // close writes a length of 9, header included. A parent must be closed after its
        // sub-chunks, since its length is whatever has been written since it was opened.
        const size_t at = data.size();
        u16(id);
        u32(0);
        return at;
    }
    // False when the chunk is too long for its 32-bit length.
    bool close(size_t at)
    {
        const uint64_t length = data.size() - at;
        if (length > UINT32_MAX)
            return false;
        for (int i = 0; i < 4; ++i)
            data[at + 2 + size_t(i)] = char((length >> (8 * i)) & 0xFF);
        return true;
    }
};

struct OutMesh {
    std::vector<float> xyz;       // three per point
    std::vector<uint16_t> faces;  // three point numbers per face
    // Indexes into the used attributes and their names: the material's number in order of first
    // use.
    std::vector<int32_t> material;  // the material of each face, -1 for none
};


// The three transparency channels go out as one value, their mean.
double meanTransparency(const AttributeRec* a) { return (a->transparency[0] + a->transparency[1] + a->transparency[2]) / 3.0; }

// Colours go out as bytes of 255ths, shininess and transparency as 16-bit
// percentages: an attribute whose values these cannot hold is not written,
// nor are the faces that use it.
bool attributeWritable(const AttributeRec* a)
{
    for (int k = 0; k < 3; ++k)
        if (!FitsByte(a->diffuse[k] * 255.0) || !FitsByte(a->ambience[k] * 255.0))
            return false;
    // Shininess comes from the mirror value and transparency from the mean, each checked as
    // hundredths.
    return FitsInt16(a->mirror * 100.0) && FitsInt16(meanTransparency(a) * 100.0);
}

// Rounds halves up: 0.5 gives floor(128.0) = 128.
uint8_t colorByte(double v) { return uint8_t(floor(v * 255.0 + 0.5)); }

// Hundredths, rounded the same way: 0.257 gives floor(26.2) = 26.
int16_t percent(double v) { return int16_t(floor(v * 100.0 + 0.5)); }

// Names of at most 16 characters, no two alike: a name that is taken gets
// "~2", "~3" ... in place of its last characters.
std::vector<std::string> uniqueNames(const PluginBlock& block, const std::vector<int32_t>& used)
{
    std::vector<std::string> names;
    std::set<std::string> taken;
    for (int32_t a : used) {
        const AttributeRec* attribute = block.attributes[a];
        // The name is read only up to its first zero or the field's size, since it may fill the
        // field without one.
        std::string base(attribute->name, strnlen(attribute->name, sizeof attribute->name));
        // An unnamed attribute is named after its index: QuarnelAtt followed by a.
        if (base.empty())
            base = "QuarnelAtt" + std::to_string(a);
        if (base.size() > STUDIO_MATERIAL_NAME_LENGTH)
            base.resize(STUDIO_MATERIAL_NAME_LENGTH);
        std::string name = base;
        // Suffixes are tried from 2 up until one is free: a third "Steel" becomes "Steel~3" once
        // "Steel" and "Steel~2" are taken, and a full-length base loses as many final characters
        // as the suffix is long.
        for (int n = 2; taken.count(name); ++n) {
            const std::string suffix = "~" + std::to_string(n);
            name = base.substr(0, STUDIO_MATERIAL_NAME_LENGTH - suffix.size()) + suffix;
        }
        taken.insert(name);
        names.push_back(name);
    }
    return names;
}

void writeColor(Bytes& out, uint16_t id, const double color[3])
{
    // The colour goes out as a byte-colour sub-chunk inside the chunk `id`; writePercent does the
    // same with an integer percent.
    const size_t chunk = out.open(id);
    const size_t inner = out.open(CHUNK_COLOR_BYTES);
    for (int k = 0; k < 3; ++k)
        out.u8(colorByte(color[k]));
    out.close(inner);
    out.close(chunk);
}

void writePercent(Bytes& out, uint16_t id, double value)
{
    const size_t chunk = out.open(id);
    const size_t inner = out.open(CHUNK_PERCENT_INT);
    out.u16(uint16_t(percent(value)));
    out.close(inner);
    out.close(chunk);
}

void writeMaterial(Bytes& out, const AttributeRec* attribute, const std::string& name)
{
    const size_t chunk = out.open(CHUNK_MATERIAL);
    const size_t named = out.open(CHUNK_MATERIAL_NAME);
    out.text(name.c_str());
    out.close(named);
    // The record is packed: its colours are copied out before they are read
    // as doubles.
    double ambience[3], diffuse[3];
    memcpy(ambience, attribute->ambience, sizeof ambience);
    memcpy(diffuse, attribute->diffuse, sizeof diffuse);
    writeColor(out, CHUNK_AMBIENT, ambience);
    writeColor(out, CHUNK_DIFFUSE, diffuse);
    writePercent(out, CHUNK_SHININESS, attribute->mirror);
    writePercent(out, CHUNK_TRANSPARENCY, meanTransparency(attribute));
    out.close(chunk);
}

bool writeMesh(Bytes& out, const OutMesh& mesh, size_t number, const std::vector<std::string>& names)
{
    const size_t object = out.open(CHUNK_OBJECT);
    char name[STUDIO_OBJECT_NAME_LENGTH + 1];
    // Mesh 0 is named "QN3D", mesh n "QN3D" and n; the number is taken modulo 1000000, so at most
    // six digits follow.
    if (number == 0)
        snprintf(name, sizeof name, "QN3D");
    else
        snprintf(name, sizeof name, "QN3D%u", unsigned(number % 1000000));
    out.text(name);
    const size_t triangles = out.open(CHUNK_TRIANGLES);
    const size_t points = out.open(CHUNK_POINTS);
    // Counts are 16 bits; buildFile keeps each mesh within STUDIO_MAX_OBJECT_POINTS and
    // STUDIO_MAX_OBJECT_FACES.
    out.u16(uint16_t(mesh.xyz.size() / 3));
    for (float v : mesh.xyz)
        out.f32(v);
    out.close(points);
    const size_t faces = out.open(CHUNK_FACES);
    const size_t faceCount = mesh.faces.size() / 3;
    out.u16(uint16_t(faceCount));
    for (size_t f = 0; f < faceCount; ++f) {
        out.u16(mesh.faces[3 * f]);
        out.u16(mesh.faces[3 * f + 1]);
        out.u16(mesh.faces[3 * f + 2]);
        // The face flags are written as 0.
        out.u16(0);
    }
    // One group per material, holding this mesh's face numbers that use it; faces without a
    // material (-1) join none, and empty groups are not written.
    std::vector<std::vector<uint16_t>> groups(names.size());
    for (size_t f = 0; f < faceCount; ++f)
        if (mesh.material[f] >= 0)
            groups[size_t(mesh.material[f])].push_back(uint16_t(f));
    for (size_t m = 0; m < names.size(); ++m) {
        if (groups[m].empty())
            continue;
        const size_t group = out.open(CHUNK_FACE_MATERIAL);
        out.text(names[m].c_str());
        out.u16(uint16_t(groups[m].size()));
        for (uint16_t f : groups[m])
            out.u16(f);
        out.close(group);
    }
    // The face-material groups lie inside the face list, so the face list closes after them, then
    // the triangle and object chunks.
    return out.close(faces) && out.close(triangles) && out.close(object);
}

// Plans the meshes and writes the file's bytes; false when they do not fit.
bool buildFile(const PluginBlock& block, Bytes& out, LeftOut* leftOut)
{
    // Counts from the last indices; a last index of -1 gives 0.
    const int32_t points = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;
    const int32_t attributes = *block.lastAttribute + 1 > 0 ? *block.lastAttribute + 1 : 0;

    // -1 means no written face uses the attribute yet; the first use gives it the next material
    // number.
    std::vector<int32_t> materialOf(size_t(attributes) + 1, -1);  // attribute -> material, -2 unwritable
    std::vector<int32_t> used;
    // One that no material can hold is counted, and so is each face on it;
    // one that the file holds, but no written face uses, is not needed.
    for (int32_t a = 0; a < attributes; ++a)
        if (block.attributes[a] && !attributeWritable(block.attributes[a])) {
            materialOf[size_t(a)] = -2;
            ++leftOut->attributes;
        }

    // Starts with one empty mesh; a new one is opened whenever the next triangle would pass a
    // limit.
    std::vector<OutMesh> meshes(1);
    std::vector<int32_t> slot(size_t(points), -1);   // the point's number in the mesh that holds it
    std::vector<int32_t> owner(size_t(points), -1);  // that mesh
    for (int32_t i = 0; i < objects; ++i) {
        WritableFace taken;
        // An object without a writable face is passed over.
        if (!TakeWritableFace(block, block.objects[i], FitsSingle, &taken, &leftOut->objects))
            continue;
        const PolygonRec& face = *taken.face;
        const FaceCorner* c = taken.corner;
        // A face attribute outside the scene's range falls back to attribute 0; without any
        // attribute the face has no material.
        int32_t attribute = face.attribute >= 0 && face.attribute < attributes ? face.attribute : 0;
        if (attributes == 0)
            attribute = -1;
        const int corners = taken.corners;
        // A face on an unwritable attribute is itself counted as left out.
        if (attribute >= 0 && materialOf[size_t(attribute)] == -2) {
            ++leftOut->objects;
            continue;
        }
        if (attribute >= 0 && materialOf[size_t(attribute)] == -1) {
            materialOf[size_t(attribute)] = int32_t(used.size());
            used.push_back(attribute);
        }
        // A parallelogram A, B, C is the triangles A, B, D and A, D, C,
        // which share D while they are in the same mesh.
        const int order[2][3] = {{0, 1, corners == 4 ? 3 : 2}, {0, 3, 2}};
        int32_t fourthMesh = -1, fourthNumber = -1;
        // A scene corner is in a mesh when its point's owner is that mesh; the fourth corner,
        // which has no scene point (point < 0), is tracked through fourthMesh instead.
        auto holds = [&](const FaceCorner& corner, int32_t mesh) {
            return corner.point >= 0 ? owner[size_t(corner.point)] == mesh : fourthMesh == mesh;
        };
        for (int t = 0; t < corners - 2; ++t) {
            int32_t mesh = int32_t(meshes.size()) - 1;
            int needed = 0;
            for (int k = 0; k < 3; ++k)
                needed += !holds(c[order[t][k]], mesh);
            if (meshes.back().xyz.size() / 3 + size_t(needed) > size_t(STUDIO_MAX_OBJECT_POINTS) ||
                meshes.back().faces.size() / 3 + 1 > size_t(STUDIO_MAX_OBJECT_FACES)) {
                meshes.emplace_back();
                ++mesh;
            }
            OutMesh& m = meshes.back();
            for (int k = 0; k < 3; ++k) {
                const FaceCorner& corner = c[order[t][k]];
                if (holds(corner, mesh)) {
                    // A corner already in the mesh reuses its number there.
                    m.faces.push_back(uint16_t(corner.point >= 0 ? slot[size_t(corner.point)] : fourthNumber));
                    continue;
                }
                // A new corner takes the mesh's next number, and owner and slot point to it from
                // now on.
                const int32_t number = int32_t(m.xyz.size() / 3);
                if (corner.point >= 0) {
                    owner[size_t(corner.point)] = mesh;
                    slot[size_t(corner.point)] = number;
                } else {
                    fourthMesh = mesh;
                    fourthNumber = number;
                }
                m.xyz.push_back(float(corner.x));
                m.xyz.push_back(float(corner.y));
                m.xyz.push_back(float(corner.z));
                m.faces.push_back(uint16_t(number));
            }
            m.material.push_back(attribute >= 0 ? materialOf[size_t(attribute)] : -1);
        }
    }

    // A point that no written face uses has no place in a mesh.
    for (int32_t i = 0; i < points; ++i)
        if (block.points[i] && owner[size_t(i)] == -1)
            ++leftOut->points;

    const std::vector<std::string> names = uniqueNames(block, used);
    const size_t main = out.open(CHUNK_MAIN);
    const size_t version = out.open(CHUNK_VERSION);
    // Both version chunks hold the number 3.
    out.u32(3);
    out.close(version);
    const size_t data = out.open(CHUNK_MESH_DATA);
    const size_t meshVersion = out.open(CHUNK_MESH_VERSION);
    out.u32(3);
    out.close(meshVersion);
    // Materials come before the meshes, in order of first use, with the names from uniqueNames.
    for (size_t m = 0; m < used.size(); ++m)
        writeMaterial(out, block.attributes[used[m]], names[m]);
    bool fits = true;
    // The first mesh is passed over when no face was written; with fits last in the test, every
    // mesh is still written after one does not fit.
    for (size_t n = 0; n < meshes.size(); ++n)
        if (!meshes[n].faces.empty())
            fits = writeMesh(out, meshes[n], n, names) && fits;
    return out.close(data) && out.close(main) && fits;
}

}  // namespace

// Without a block from Init3DS nothing happens.
void Load3DSScene(const PluginHost* host, const PluginState* state, const char* path)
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
    // A reader that cannot start is reported as a file that cannot be opened, after the file is
    // closed.
    if (!StartReader(&load.reader, file)) {
        fclose(file);
        ShowCantOpen(host, OPEN_FAILURE_STANDARD, path);
        return;
    }
    load.running.line = STATUS_LINE_3;
    load.chunkText.line = STATUS_LINE_1;
    load.detailText.line = STATUS_LINE_2;
    readFile(load);
    settleProgress(load);
    fclose(file);
    FreeIndexMap(&load.points);
    FreeIndexMap(&load.faces);

    // The boxes come after the file is closed: damage first, then faces outside their objects,
    // then the count of values that were not finite.
    if (load.damage[0]) {
        char text[320];
        snprintf(text, sizeof text, "Damaged 3dStudio file: %s.\nWhat was read before the damage was kept.",
                 load.damage);
        host->message(host->context, false, text, LOAD_ERROR, BOX_OK | BOX_ICONSTOP);
    }
    if (load.facesOutside > 0) {
        char text[160];
        snprintf(text, sizeof text, "%ld faces refer to points that their object does not have; they were not loaded.",
                 load.facesOutside);
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    ShowNotFiniteLeftOut(host, load.notFinite);
}

// Without a block from Init3DS nothing is written.
void Save3DSScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    Bytes out;
    LeftOut leftOut;
    bool fits;
    // Only running out of memory is caught; a false result otherwise means a chunk too long for
    // its 32-bit length. Either way the write failure is shown before the file is opened.
    try {
        fits = buildFile(state->block, out, &leftOut);
    } catch (const std::bad_alloc&) {
        fits = false;
    }
    if (!fits) {
        ShowWriteFailed(host, path);
        return;
    }
    SafeFile file;
    if (!OpenSafeFile(&file, path)) {
        ShowCantCreate(host, path);
        return;
    }
    // A failed commit is reported as a failed write; the left-out report comes only after a commit
    // that succeeded.
    WriteSafe(&file, out.data.data(), out.data.size());
    if (!CommitSafeFile(&file)) {
        ShowWriteFailed(host, path);
        return;
    }
    ShowUnwritableLeftOut(host, leftOut);
}

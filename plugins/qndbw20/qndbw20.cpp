// The DBW V2.0 text form. Words and numbers are separated by blanks or line
// ends, one record a line, lines ended by CR LF. Numbers are in the "C"
// locale with 17 significant digits, so each reads back as the same double.
// A name is one word: "=" followed by its characters, each character that is
// not a visible ASCII character, and "%" itself, written as "%" and two hex
// digits ("=" alone is the empty name). Records, in this order:
//
//   DBW 2.0
//   globals G0 ... G28                the 29 global settings in record order
//   imagemap =NAME SIZEX SIZEZ EDGEX EDGEZ
//   marble R G B XSCALE TURBULENCE SQUEEZE                 ten of each, slots 0 to 9
//   wood R G B THICKNESS RINGSCALE TURBULENCE SQUEEZE
//   checkered R G B SIZEX SIZEY SIZEZ
//   blend R G B START RANGE
//   snow START RANGE FACTOR THRESHOLD
//   pebble SCALE ZOOM
//   fractal RECURSION SCALEX SCALEY SCALEZ FINALATT
//   attribute =NAME DR DG DB AR AG AB TR TG TB FUZZ MIRROR REFRACTION TEXTURE
//   point X Y Z ACTIVE
//   sphere A C RADIUS
//   triangle A P1 P2 P3
//   annulus A C RADIUS1 RADIUS2 ROTX ROTY ROTZ
//   superquadric A C EPS0 EPS1 ROTX ROTY ROTZ SCALEX SCALEY SCALEZ
//   parallelogram A P1 P2 P3
//   wave C CREST PROPAGATION AMPLITUDE DAMPING
//   light C SPHERICAL R G B FALLOFF RADIUS
//   end
//
// Attributes and points are numbered from 0 in the order of their records;
// A, C and P are such numbers. Angles are radians. A value that is not a
// finite number is never written: the globals, the image map or a texture
// table holding one is left out whole (the scene that reads the file keeps
// its own), and an attribute, point or object holding one is left out with
// every object that refers to it; an object on a point that the scene does
// not have is left out too. The one box after the save counts the objects,
// points, attributes, tables and records left out.
//
// A reader leaves out the records in which a number is not finite once
// read, or an integer field (TEXTURE) passes its 16 bits, and reads on: a
// setting or texture slot keeps its value (the camera and the target
// position are one setting of three numbers each), an object on a point
// left out goes too, and the objects of an attribute left out go on to
// attribute 0; one box at the end counts them.
#include "plugins/qndbw20/qndbw20.h"

#include <stdint.h>
#include <stdlib.h>

#include <array>
#include <new>
#include <vector>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

// The texture tables in the order the file holds them, with their words.
struct TextureTable {
    const char* word;
    void* table;
    size_t size;
};

std::array<TextureTable, 7> textureTables(const PluginBlock& b)
{
    return {{{"marble", *b.marble, sizeof(MarbleRec)},
             {"wood", *b.wood, sizeof(WoodRec)},
             {"checkered", *b.checkered, sizeof(CheckeredRec)},
             {"blend", *b.smoothBlend, sizeof(SmoothBlendRec)},
             {"snow", *b.snow, sizeof(SnowRec)},
             {"pebble", *b.pebble, sizeof(PebbleRec)},
             {"fractal", *b.fractal, sizeof(FractalRec)}}};
}

constexpr const char* MODULE = "qndbw20";
constexpr const char* HEADER_WORD = "DBW";
constexpr const char* VERSION_WORD = "2.0";
// An image name of 255 characters, each written as three.
constexpr size_t TOKEN_SIZE = 3 * IMAGE_NAME_SIZE + 8;
// A number longer than this is taken for damage; a run of hundreds of
// digits still reads as the number it spells.
constexpr size_t NUMBER_SIZE = 1024;

// ---------------------------------------------------------------- names

void putName(TextOut& out, const char* name, size_t size)
{
    char word[3 * IMAGE_NAME_SIZE + 2];
    size_t n = 0;
    word[n++] = '=';
    for (size_t i = 0; i < size && name[i]; ++i) {
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c > ' ' && c < 0x7F && c != '%') {
            word[n++] = char(c);
        } else {
            snprintf(word + n, 4, "%%%02X", c);
            n += 3;
        }
    }
    word[n] = '\0';
    PutText(&out, " %s", word);
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// The name of a word written by putName into `field` (NUL-terminated, cut to
// the field); false when the word is not a name.
bool readName(const char* word, char* field, size_t size)
{
    if (word[0] != '=')
        return false;
    memset(field, 0, size);
    size_t n = 0;
    for (const char* p = word + 1; *p; ++p) {
        char c = *p;
        if (c == '%') {
            const int hi = hexValue(p[1]), lo = hi < 0 ? -1 : hexValue(p[2]);
            if (lo < 0)
                return false;
            c = char(hi * 16 + lo);
            p += 2;
        }
        if (n + 1 < size)
            field[n++] = c;
    }
    return true;
}

// ---------------------------------------------------------------- writing

struct Num {
    char text[40];
    explicit Num(double value) { FormatDouble(text, sizeof text, value); }
};

void putNumbers(TextOut& out, const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        PutText(&out, " %s", Num(values[i]).text);
}

bool finiteAll(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!isfinite(values[i]))
            return false;
    return true;
}

// A texture table's ten slots as lines of `word`; nothing (and false) when
// a value of the table is not finite.
bool putSlots(TextOut& out, const char* word, const void* table, size_t recordSize)
{
    const int count = int(recordSize / sizeof(double));
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        double values[8];
        memcpy(values, static_cast<const char*>(table) + slot * recordSize, recordSize);
        if (!finiteAll(values, count))
            return false;
    }
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        double values[8];
        memcpy(values, static_cast<const char*>(table) + slot * recordSize, recordSize);
        PutText(&out, "%s", word);
        putNumbers(out, values, count);
        PutText(&out, "\r\n");
    }
    return true;
}

void attributeValues(const AttributeRec* a, double* v)
{
    memcpy(v, a->diffuse, 3 * sizeof(double));
    memcpy(v + 3, a->ambience, 3 * sizeof(double));
    memcpy(v + 6, a->transparency, 3 * sizeof(double));
    v[9] = a->fuzz, v[10] = a->mirror, v[11] = a->refraction;
}

// ---------------------------------------------------------------- reading

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    TextScanner scan;
    IndexMap attributes;  // file attribute number -> scene index, -1: left out
    IndexMap points;      // file point number -> scene index, -1: left out
    bool fresh;           // the first attribute goes into attribute 0
    bool stopped;         // a record could not be made: the box has been shown
    long line;            // the record being read, from 1
    long leftOut;         // records left out for a value that is not finite or passes its field
};

// How the numbers of a record were read: all finite, one or more spelled
// right but not finite (each of those is NaN), or damaged.
enum NumbersRead { NUMBERS_FINITE, NUMBERS_NOT_FINITE, NUMBERS_DAMAGED };

bool word(Loader& load, char* token, size_t size)
{
    size_t length;
    return ScanToken(&load.scan, token, size, &length) && length < size;
}

NumbersRead numbers(Loader& load, double* values, int count)
{
    char token[NUMBER_SIZE];
    NumbersRead read = NUMBERS_FINITE;
    for (int i = 0; i < count; ++i) {
        size_t length;
        if (!ScanToken(&load.scan, token, sizeof token, &length) || length >= sizeof token ||
            MatchDecimal(token) != length)
            return NUMBERS_DAMAGED;
        if (!ParseNumber(token, length, &values[i])) {
            // A decimal number all the same, too large for a double.
            values[i] = NAN;
            read = NUMBERS_NOT_FINITE;
        }
    }
    return read;
}

// The numbers of a record that is left out whole when one is not finite:
// false when the record is damaged; `*keep` false (and counted) when it is
// left out.
bool recordNumbers(Loader& load, double* values, int count, bool* keep)
{
    const NumbersRead read = numbers(load, values, count);
    *keep = read == NUMBERS_FINITE;
    if (read == NUMBERS_NOT_FINITE)
        ++load.leftOut;
    return read != NUMBERS_DAMAGED;
}

// A whole number within [low, high].
bool whole(double value, double low, double high) { return value == floor(value) && value >= low && value <= high; }

// The ten lines of a texture table, the first one's word already read.
bool readSlots(Loader& load, const char* slotWord, void* table, size_t recordSize)
{
    double values[8];
    const int count = int(recordSize / sizeof(double));
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        char token[16];
        if (slot > 0 && (!word(load, token, sizeof token) || strcmp(token, slotWord) != 0))
            return false;
        bool keep;
        if (!recordNumbers(load, values, count, &keep))
            return false;
        if (table && keep)
            memcpy(static_cast<char*>(table) + slot * recordSize, values, recordSize);
        ++load.line;
    }
    --load.line;
    return true;
}

bool readAttribute(Loader& load)
{
    char token[TOKEN_SIZE];
    AttributeRec read = {};
    double v[13];
    if (!word(load, token, sizeof token) || !readName(token, read.name, sizeof read.name))
        return false;
    const NumbersRead got = numbers(load, v, 13);
    // A texture code is a whole number; one beyond 16 bits is left out
    // like a value that is not finite.
    if (got == NUMBERS_DAMAGED || (isfinite(v[12]) && v[12] != floor(v[12])))
        return false;
    if (got == NUMBERS_NOT_FINITE || !whole(v[12], INT16_MIN, INT16_MAX)) {
        ++load.leftOut;  // its objects go on to attribute 0
        if (!AppendIndex(&load.attributes, -1)) {
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
        }
        return true;
    }
    memcpy(read.diffuse, v, 3 * sizeof(double));
    memcpy(read.ambience, v + 3, 3 * sizeof(double));
    memcpy(read.transparency, v + 6, 3 * sizeof(double));
    read.fuzz = v[9], read.mirror = v[10], read.refraction = v[11];
    read.texture = int16_t(v[12]);
    int32_t index = 0;
    if (load.fresh) {
        load.fresh = false;
    } else {
        index = load.host->newAttribute(load.host->context);
        if (index == -1) {
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
            return true;
        }
    }
    AttributeRec* a = load.state->attributes[index];
    memcpy(a->name, read.name, sizeof a->name);
    memcpy(a->diffuse, read.diffuse, sizeof a->diffuse);
    memcpy(a->ambience, read.ambience, sizeof a->ambience);
    memcpy(a->transparency, read.transparency, sizeof a->transparency);
    a->fuzz = read.fuzz, a->mirror = read.mirror, a->refraction = read.refraction, a->texture = read.texture;
    if (!AppendIndex(&load.attributes, index)) {
        ShowPluginAllocError(load.host, MODULE, __LINE__);
        load.stopped = true;
    }
    return true;
}

bool readPoint(Loader& load)
{
    double v[4];
    const NumbersRead got = numbers(load, v, 4);
    if (got == NUMBERS_DAMAGED || (isfinite(v[3]) && !whole(v[3], 0, 1)))
        return false;
    if (got == NUMBERS_NOT_FINITE) {
        // Its number stays taken, so that later points keep theirs.
        ++load.leftOut;
        if (!AppendIndex(&load.points, -1)) {
            ShowPluginAllocError(load.host, MODULE, __LINE__);
            load.stopped = true;
        }
        return true;
    }
    int32_t index;
    if (!NewScenePoint(load.host, load.state->points, v[0], v[1], v[2], uint8_t(v[3]), nullptr, &index) ||
        !AppendIndex(&load.points, index)) {
        ShowPluginAllocError(load.host, MODULE, __LINE__);
        load.stopped = true;
    }
    return true;
}

// A point or attribute number of this file: its scene index, -1 for a
// number that names no record of the file, LEFT_OUT for a record that was
// left out.
constexpr int32_t LEFT_OUT = -2;
int32_t mapped(const IndexMap& map, double number)
{
    if (!whole(number, 0, double(map.count) - 1))
        return -1;
    return MapIndex(&map, int64_t(number), LEFT_OUT);
}

// The numbers after an object word; `points` of them, after the attribute
// when `attributed`, are point numbers.
bool readObject(Loader& load, int16_t kind)
{
    static const int counts[8] = {0, 3, 4, 7, 10, 4, 5, 7};
    double v[10];
    const NumbersRead got = numbers(load, v, counts[kind]);
    if (got == NUMBERS_DAMAGED)
        return false;
    if (got == NUMBERS_NOT_FINITE) {
        ++load.leftOut;
        return true;
    }
    const bool attributed = kind <= OBJ_PARALLELOGRAM;
    int32_t attribute = 0;
    if (attributed && (attribute = mapped(load.attributes, v[0])) == -1)
        return false;
    if (attribute == LEFT_OUT)
        attribute = 0;
    const int first = attributed ? 1 : 0;
    const int pointCount = kind == OBJ_POLYGON || kind == OBJ_PARALLELOGRAM ? 3 : 1;
    int32_t refs[3];
    bool onLeftOut = false;
    for (int k = 0; k < pointCount; ++k) {
        if ((refs[k] = mapped(load.points, v[first + k])) == -1)
            return false;
        onLeftOut = onLeftOut || refs[k] == LEFT_OUT;
    }
    const double* rest = v + first + pointCount;
    if (kind == OBJ_LIGHTSOURCE && !whole(rest[0], 0, 1))
        return false;
    if (onLeftOut) {
        ++load.leftOut;
        return true;
    }
    const int32_t index = load.host->newObject(load.host->context, kind);
    if (index == -1) {
        ShowPluginAllocError(load.host, MODULE, __LINE__);
        load.stopped = true;
        return true;
    }
    ObjectRec* o = load.state->objects[index];
    o->header.kind = kind;
    switch (kind) {
    case OBJ_SPHERE:
        o->sphere.attribute = int16_t(attribute), o->sphere.center = refs[0], o->sphere.radius = rest[0];
        break;
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM:
        o->polygon.attribute = int16_t(attribute);
        o->polygon.pointA = refs[0], o->polygon.pointB = refs[1], o->polygon.pointC = refs[2];
        break;
    case OBJ_ANNULUS: {
        AnnulusRec& r = o->annulus;
        r.attribute = int16_t(attribute), r.center = refs[0];
        r.radius1 = rest[0], r.radius2 = rest[1], r.rotX = rest[2], r.rotY = rest[3], r.rotZ = rest[4];
        break;
    }
    case OBJ_SUPERQUADRIC: {
        SuperQuadricRec& q = o->superq;
        q.attribute = int16_t(attribute), q.center = refs[0];
        q.eps0 = rest[0], q.eps1 = rest[1], q.rotX = rest[2], q.rotY = rest[3], q.rotZ = rest[4];
        q.scaleX = rest[5], q.scaleY = rest[6], q.scaleZ = rest[7];
        break;
    }
    case OBJ_WAVESOURCE: {
        WaveSourceRec& w = o->wave;
        w.center = refs[0];
        w.crestDistance = rest[0], w.propagation = rest[1], w.amplitude = rest[2], w.damping = rest[3];
        break;
    }
    case OBJ_LIGHTSOURCE: {
        LightSourceRec& l = o->light;
        l.center = refs[0], l.spherical = uint8_t(rest[0]);
        l.color[0] = rest[1], l.color[1] = rest[2], l.color[2] = rest[3], l.fallOff = rest[4], l.radius = rest[5];
        break;
    }
    }
    return true;
}

const char* const OBJECT_WORDS[8] = {nullptr,        "sphere",        "triangle", "annulus",
                                     "superquadric", "parallelogram", "wave",     "light"};

// One record whose word is `token`; false when it is damaged or unknown.
bool readRecord(Loader& load, const char* token)
{
    const PluginBlock& b = *load.block;
    if (strcmp(token, "globals") == 0) {
        double v[29];
        if (numbers(load, v, 29) == NUMBERS_DAMAGED)
            return false;
        // Each setting that is not finite keeps its value; the target and
        // the camera position are a setting of three numbers each.
        double* settings = reinterpret_cast<double*>(load.state->globals);
        const size_t at = offsetof(GlobalRec, atX) / sizeof(double), from = offsetof(GlobalRec, fromX) / sizeof(double);
        for (size_t i = 0; i < 29;) {
            const size_t size = i == at || i == from ? 3 : 1;
            bool finite = true;
            for (size_t k = i; k < i + size; ++k)
                finite = finite && isfinite(v[k]);
            if (finite)
                memcpy(settings + i, v + i, size * sizeof(double));
            else
                ++load.leftOut;
            i += size;
        }
        // The camera and target points mirror the settings.
        const GlobalRec* g = load.state->globals;
        PointRec* camera = load.state->points[PT_CAMERA];
        PointRec* target = load.state->points[PT_TARGET];
        camera->x = g->fromX, camera->y = g->fromY, camera->z = g->fromZ;
        target->x = g->atX, target->y = g->atY, target->z = g->atZ;
        return true;
    }
    if (strcmp(token, "imagemap") == 0) {
        char name[TOKEN_SIZE];
        char field[IMAGE_NAME_SIZE];
        double v[4];
        bool keep;
        if (!word(load, name, sizeof name) || !readName(name, field, sizeof field) ||
            !recordNumbers(load, v, 4, &keep))
            return false;
        if (!keep)
            return true;
        memcpy(b.imageMap->name, field, sizeof field);
        b.imageMap->sizeX = v[0], b.imageMap->sizeZ = v[1], b.imageMap->edgeX = v[2], b.imageMap->edgeZ = v[3];
        return true;
    }
    for (const TextureTable& t : textureTables(b))
        if (strcmp(token, t.word) == 0)
            return readSlots(load, t.word, t.table, t.size);
    if (strcmp(token, "attribute") == 0)
        return readAttribute(load);
    if (strcmp(token, "point") == 0)
        return readPoint(load);
    for (int16_t kind = OBJ_SPHERE; kind <= OBJ_LIGHTSOURCE; ++kind)
        if (strcmp(token, OBJECT_WORDS[kind]) == 0)
            return readObject(load, kind);
    return false;
}

enum Damage { NOT_DBW, CUT_SHORT, DAMAGED_RECORD };

void tellDamaged(const PluginHost* host, const char* path, long line, Damage damage)
{
    char text[SAFE_PATH_SIZE + 200];
    if (damage == NOT_DBW)
        snprintf(text, sizeof text, "%s is not a DBW V2.0 file: nothing was read.", path);
    else if (damage == CUT_SHORT)
        snprintf(text, sizeof text, "%s ends after record %ld, before its end: the records read were kept.", path,
                 line);
    else
        snprintf(text, sizeof text,
                 "Reading stopped at record %ld of %s: it is damaged or refers to nothing. The records before it "
                 "were kept.",
                 line, path);
    host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

}  // namespace

void LoadDBW20Scene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader* load = new Loader();
    load->host = host;
    load->state = state;
    load->block = &state->block;
    const PluginBlock& b = state->block;
    load->fresh = *b.lastAttribute == 0 && *b.lastObject == -1 && *b.lastPoint == -1;
    StartTextScanner(&load->scan, file);

    char token[TOKEN_SIZE];
    bool damaged = false, ended = false;
    if (!word(*load, token, sizeof token) || strcmp(token, HEADER_WORD) != 0 ||
        !word(*load, token, sizeof token) || strcmp(token, VERSION_WORD) != 0) {
        fclose(file);
        tellDamaged(host, path, 0, NOT_DBW);
        delete load;
        return;
    }
    load->line = 1;
    while (!load->stopped && word(*load, token, sizeof token)) {
        ++load->line;
        if (strcmp(token, "end") == 0) {
            ended = true;
            break;
        }
        if (!readRecord(*load, token)) {
            damaged = true;
            break;
        }
    }
    fclose(file);
    // A file cut short before its "end" is damaged too.
    if (!load->stopped && (damaged || !ended))
        tellDamaged(host, path, load->line, damaged ? DAMAGED_RECORD : CUT_SHORT);
    ShowNotFiniteLeftOut(host, load->leftOut);
    FreeIndexMap(&load->attributes);
    FreeIndexMap(&load->points);
    delete load;
}

namespace {

// The whole save; memory for its tables may run out.
void writeScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& b = state->block;
    const int32_t lastPoint = *b.lastPoint, lastObject = *b.lastObject;
    const int16_t lastAttribute = *b.lastAttribute;
    // File numbers of the attributes and points that can be written; -1 for
    // those that cannot.
    std::vector<int32_t> attributeNumber(size_t(lastAttribute + 1 > 0 ? lastAttribute + 1 : 0), -1);
    std::vector<int32_t> pointNumber(size_t(lastPoint + 1 > 0 ? lastPoint + 1 : 0), -1);
    LeftOut leftOut;

    TextOut* out = BeginTextSave(host, path);
    if (!out)
        return;
    PutText(out, "%s %s\r\n", HEADER_WORD, VERSION_WORD);
    double globals[29];
    memcpy(globals, state->globals, sizeof globals);
    if (finiteAll(globals, 29)) {
        PutText(out, "globals");
        putNumbers(*out, globals, 29);
        PutText(out, "\r\n");
    } else {
        ++leftOut.settings;
    }
    const double sizes[4] = {b.imageMap->sizeX, b.imageMap->sizeZ, b.imageMap->edgeX, b.imageMap->edgeZ};
    if (finiteAll(sizes, 4)) {
        PutText(out, "imagemap");
        putName(*out, b.imageMap->name, IMAGE_NAME_SIZE);
        putNumbers(*out, sizes, 4);
        PutText(out, "\r\n");
    } else {
        ++leftOut.textures;
    }
    for (const TextureTable& t : textureTables(b))
        if (!putSlots(*out, t.word, t.table, t.size))
            ++leftOut.textures;

    int32_t written = 0;
    for (int16_t i = 0; i <= lastAttribute; ++i) {
        const AttributeRec* a = state->attributes[i];
        double v[12];
        if (!a)
            continue;
        attributeValues(a, v);
        if (!finiteAll(v, 12)) {
            ++leftOut.attributes;  // and its objects as they are left out
            continue;
        }
        attributeNumber[size_t(i)] = written++;
        PutText(out, "attribute");
        putName(*out, a->name, ATTRIBUTE_NAME_SIZE);
        putNumbers(*out, v, 12);
        PutText(out, " %d\r\n", int(a->texture));
    }
    written = 0;
    for (int32_t i = 0; i <= lastPoint; ++i) {
        const PointRec* p = state->points[i];
        if (!p)
            continue;
        if (!AllFinite(p->x, p->y, p->z)) {
            ++leftOut.points;  // as attributes
            continue;
        }
        pointNumber[size_t(i)] = written++;
        PutText(out, "point %s %s %s %d\r\n", Num(p->x).text, Num(p->y).text, Num(p->z).text, p->active ? 1 : 0);
    }
    auto pointOf = [&](int32_t index) { return index >= 0 && index <= lastPoint ? pointNumber[size_t(index)] : -1; };
    for (int32_t i = 0; i <= lastObject && !out->file->failed; ++i) {
        const ObjectRec* o = state->objects[i];
        if (!o || o->header.kind < OBJ_SPHERE || o->header.kind > OBJ_LIGHTSOURCE)
            continue;
        const int16_t kind = o->header.kind;
        double v[10];
        int count = 0;
        int32_t attribute = 0;
        if (kind <= OBJ_PARALLELOGRAM) {
            const int16_t a = o->sphere.attribute;  // the same field in kinds 1 to 5
            // An attribute the scene does not have: the first one written.
            attribute = a >= 0 && a <= lastAttribute ? attributeNumber[size_t(a)] : 0;
            v[count++] = attribute;
        }
        int32_t refs[3] = {-1, -1, -1};
        int pointCount = 1;
        if (kind == OBJ_POLYGON || kind == OBJ_PARALLELOGRAM) {
            refs[0] = pointOf(o->polygon.pointA), refs[1] = pointOf(o->polygon.pointB);
            refs[2] = pointOf(o->polygon.pointC), pointCount = 3;
        } else {
            refs[0] = pointOf(kind == OBJ_WAVESOURCE ? o->wave.center
                              : kind == OBJ_LIGHTSOURCE ? o->light.center
                                                        : o->sphere.center);
        }
        bool writable = attribute >= 0;
        for (int k = 0; k < pointCount; ++k) {
            writable = writable && refs[k] >= 0;
            v[count++] = refs[k];
        }
        switch (kind) {
        case OBJ_SPHERE:
            v[count++] = o->sphere.radius;
            break;
        case OBJ_ANNULUS: {
            const AnnulusRec& r = o->annulus;
            for (double x : {r.radius1, r.radius2, r.rotX, r.rotY, r.rotZ})
                v[count++] = x;
            break;
        }
        case OBJ_SUPERQUADRIC: {
            const SuperQuadricRec& q = o->superq;
            for (double x : {q.eps0, q.eps1, q.rotX, q.rotY, q.rotZ, q.scaleX, q.scaleY, q.scaleZ})
                v[count++] = x;
            break;
        }
        case OBJ_WAVESOURCE: {
            const WaveSourceRec& w = o->wave;
            for (double x : {w.crestDistance, w.propagation, w.amplitude, w.damping})
                v[count++] = x;
            break;
        }
        case OBJ_LIGHTSOURCE: {
            const LightSourceRec& l = o->light;
            for (double x : {l.spherical ? 1.0 : 0.0, l.color[0], l.color[1], l.color[2], l.fallOff, l.radius})
                v[count++] = x;
            break;
        }
        }
        if (!writable || !finiteAll(v, count)) {
            // An object on a point or attribute that was left out goes too,
            // and so does one on a point that the scene does not have.
            ++leftOut.objects;
            continue;
        }
        PutText(out, "%s", OBJECT_WORDS[kind]);
        for (int k = 0; k < count; ++k) {
            const bool number = k < (kind <= OBJ_PARALLELOGRAM ? 1 : 0) + pointCount;
            if (number)
                PutText(out, " %d", int(v[k]));
            else
                PutText(out, " %s", Num(v[k]).text);
        }
        PutText(out, "\r\n");
    }
    PutText(out, "end\r\n");
    if (!EndTextSave(host, path, out))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}

}  // namespace

void SaveDBW20Scene(const PluginHost* host, const PluginState* state, const char* path)
{
    try {
        writeScene(host, state, path);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
    }
}

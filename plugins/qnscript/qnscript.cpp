#include "plugins/qnscript/qnscript.h"

#include <stdlib.h>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

constexpr double DEGREES_TO_RADIANS = 0.01745329277777778;
// A line longer than this is still one line; what lies beyond is skipped.
constexpr size_t LINE_KEPT = 1 << 16;
constexpr size_t WORD_SIZE = 64;
constexpr const char* PROBLEM_CAPTION = "PROBLEM IN SCRIPT FILE";

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- reading

// The fields of one line, taken in turn the way formatted input takes them:
// a word is the next run of non-blanks, a number the longest number there.
// Words are cut to their buffer; the rest of a long word is passed over.
struct Fields {
    char* at;

    void skipBlanks()
    {
        while (isBlank(*at))
            ++at;
    }
    bool word(char* out, size_t size)
    {
        skipBlanks();
        if (!*at)
            return false;
        size_t n = 0;
        for (; *at && !isBlank(*at); ++at)
            if (n + 1 < size)
                out[n++] = *at;
        out[n] = '\0';
        return true;
    }
    bool single(float* value)
    {
        skipBlanks();
        const size_t used = ScanSingle(at, value);
        at += used;
        return used > 0;
    }
    bool singles(float* values, int count)
    {
        for (int i = 0; i < count; ++i)
            if (!single(&values[i]))
                return false;
        return true;
    }
    bool real(double* value)
    {
        skipBlanks();
        const size_t used = ScanDouble(at, value);
        at += used;
        return used > 0;
    }
    bool integer(int64_t* value)
    {
        skipBlanks();
        const size_t used = ScanInteger(at, value);
        at += used;
        return used > 0;
    }
};

int16_t toShort(int64_t value) { return int16_t(value < -32768 ? -32768 : value > 32767 ? 32767 : value); }

struct Loader {
    const PluginHost* host;
    const PluginBlock* block;
    FILE* file;
    char line[LINE_KEPT];
    long lineNumber;
    char message[96];
    bool failed;
    float scale;
    IndexMap points;         // the file's points in the order of their lines; -1: left out
    long notFinite;          // records left out for a value that is not finite
    IndexMap attributes;     // the attributes this load made, in the order of their lines
    bool attributeZeroReused;
};

// Reads the next line whole; false at the end of the file. A NUL inside a
// line is taken as a blank. Lines end as TakeLineEnd ends them: LF, CR LF,
// LF CR and a CR alone are each one line end. The texture lines after "X"
// are counted by position, so a line end read as two would shift them.
bool readLine(Loader& load)
{
    int c = getc(load.file);
    if (c == EOF)
        return false;
    size_t n = 0;
    for (; c != EOF && c != '\n' && c != '\r'; c = getc(load.file))
        if (n + 1 < sizeof load.line)
            load.line[n++] = c ? char(c) : ' ';
    if (c != EOF) {
        const int next = getc(load.file);
        if (next != (c == '\n' ? '\r' : '\n') && next != EOF)
            ungetc(next, load.file);
    }
    load.line[n] = '\0';
    ++load.lineNumber;
    return true;
}

void fail(Loader& load, const char* format)
{
    snprintf(load.message, sizeof load.message, format, load.lineNumber);
    load.failed = true;
}

void tooFew(Loader& load) { fail(load, "Too few args line: %ld\n"); }
void noRecord(Loader& load) { fail(load, "Unable to Allocate memory line: %ld\n"); }

// Makes a point at the file's triple: exchanged (x, z, y) for the commands
// that place geometry, as it stands for the camera and its target.
bool makePoint(Loader& load, const float* xyz, int32_t* index)
{
    int32_t made;
    if (!NewScenePoint(load.host, load.block->points, xyz[0] * load.scale, xyz[2] * load.scale, xyz[1] * load.scale, 1,
                       nullptr, &made)) {
        noRecord(load);
        return false;
    }
    AppendIndex(&load.points, made);
    *index = made;
    return true;
}

// The scale is applied in single precision, where a finite coordinate can
// overflow: true when every product of the `count` values is finite.
bool scaledFinite(const Loader& load, const float* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!isfinite(values[i] * load.scale))
            return false;
    return true;
}

// A line whose records would hold a value that is not finite makes none of
// them; its points keep their numbers, so that later faces find theirs.
bool leftOut(Loader& load, int points, int objects)
{
    for (int i = 0; i < points; ++i)
        AppendIndex(&load.points, -1);
    load.notFinite += points + objects;
    return true;
}

ObjectRec* makeObject(Loader& load, int16_t kind)
{
    const int32_t made = load.host->newObject(load.host->context, kind);
    if (made == -1) {
        noRecord(load);
        return nullptr;
    }
    ObjectRec* object = load.block->objects[made];
    object->header.kind = kind;
    return object;
}

bool sameName(const char* field, const char* word) { return strncmp(field, word, ATTRIBUTE_NAME_SIZE) == 0; }

// An attribute reference word: a number counts the attributes this load
// made (or the scene's own when it made none); a name is looked up; what
// cannot be found is attribute 0.
int16_t resolveAttribute(Loader& load, const char* word)
{
    const int16_t last = *load.block->lastAttribute;
    if (isDigit(word[0])) {
        int64_t n = 0;
        ScanInteger(word, &n);
        const int16_t number = toShort(n);
        if (load.attributes.count > 0)
            return int16_t(MapIndex(&load.attributes, number, 0));
        return number <= last ? number : 0;
    }
    for (int16_t i = 0; i <= last; ++i)
        if (sameName(load.block->attributes[i]->name, word))
            return i;
    return 0;
}

// The attribute word of an object line, cut like the names it is compared with.
bool attributeField(Loader& load, Fields& f, int16_t* attribute)
{
    char word[ATTRIBUTE_NAME_SIZE];
    if (!f.word(word, sizeof word))
        return false;
    *attribute = resolveAttribute(load, word);
    return true;
}

double radians(float degrees) { return degrees * DEGREES_TO_RADIANS; }

void scaleCommand(Loader& load, Fields& f)
{
    float scale;
    if (!f.single(&scale))
        return tooFew(load);
    load.scale = scale;
}

void pointCommand(Loader& load, Fields& f)
{
    float xyz[3];
    int32_t index;
    if (!f.singles(xyz, 3))
        return tooFew(load);
    if (!scaledFinite(load, xyz, 3) && leftOut(load, 1, 0))
        return;
    makePoint(load, xyz, &index);
}

bool makeTriangle(Loader& load, int16_t attribute, int32_t a, int32_t b, int32_t c)
{
    ObjectRec* object = makeObject(load, OBJ_POLYGON);
    if (!object)
        return false;
    PolygonRec& polygon = object->polygon;
    polygon.attribute = attribute;
    polygon.pointA = a;
    polygon.pointB = b;
    polygon.pointC = c;
    return true;
}

void wallCommand(Loader& load, Fields& f)
{
    int16_t attribute;
    float v[6];
    if (!attributeField(load, f, &attribute) || !f.singles(v, 6))
        return tooFew(load);
    const float corners[4][3] = {
        {v[0], v[1], v[2]}, {v[0], v[1], v[5]}, {v[3], v[4], v[5]}, {v[3], v[4], v[2]}};
    if (!scaledFinite(load, v, 6) && leftOut(load, 4, 2))
        return;
    int32_t p[4];
    for (int i = 0; i < 4; ++i)
        if (!makePoint(load, corners[i], &p[i]))
            return;
    if (makeTriangle(load, attribute, p[0], p[1], p[2]))
        makeTriangle(load, attribute, p[2], p[3], p[0]);
}

void triangleByNumbers(Loader& load, Fields& f)
{
    int16_t attribute;
    int64_t n[3];
    if (!attributeField(load, f, &attribute) || !f.integer(&n[0]) || !f.integer(&n[1]) || !f.integer(&n[2]))
        return tooFew(load);
    int32_t p[3];
    bool finite = true;
    for (int i = 0; i < 3; ++i) {
        if (n[i] < 0 || n[i] >= load.points.count)
            return fail(load, "Point out of range line: %ld");
        p[i] = load.points.entries[n[i]];
        finite = finite && p[i] >= 0;
    }
    if (!finite && leftOut(load, 0, 1))
        return;
    makeTriangle(load, attribute, p[0], p[1], p[2]);
}

// "t" and "p": three points, then a triangle or a parallelogram on them.
void threePointCommand(Loader& load, Fields& f, int16_t kind)
{
    int16_t attribute;
    float v[9];
    if (!attributeField(load, f, &attribute) || !f.singles(v, 9))
        return tooFew(load);
    if (!scaledFinite(load, v, 9) && leftOut(load, 3, 1))
        return;
    int32_t p[3];
    for (int i = 0; i < 3; ++i)
        if (!makePoint(load, v + 3 * i, &p[i]))
            return;
    if (kind == OBJ_POLYGON) {
        makeTriangle(load, attribute, p[0], p[1], p[2]);
        return;
    }
    ObjectRec* object = makeObject(load, OBJ_PARALLELOGRAM);
    if (!object)
        return;
    ParallelogramRec& g = object->parallelogram;
    g.attribute = attribute;
    g.pointA = p[0];
    g.pointB = p[1];
    g.pointC = p[2];
}

void sphereCommand(Loader& load, Fields& f)
{
    int16_t attribute;
    float v[4];
    if (!attributeField(load, f, &attribute) || !f.singles(v, 4))
        return tooFew(load);
    if (!scaledFinite(load, v, 4) && leftOut(load, 1, 1))
        return;
    int32_t center;
    if (!makePoint(load, v, &center))
        return;
    ObjectRec* object = makeObject(load, OBJ_SPHERE);
    if (!object)
        return;
    object->sphere.attribute = attribute;
    object->sphere.center = center;
    object->sphere.radius = v[3] * load.scale;
}

void annulusCommand(Loader& load, Fields& f)
{
    int16_t attribute;
    float v[8];
    if (!attributeField(load, f, &attribute) || !f.singles(v, 8))
        return tooFew(load);
    if (!scaledFinite(load, v, 3) && leftOut(load, 1, 1))
        return;
    int32_t center;
    if (!makePoint(load, v, &center))
        return;
    ObjectRec* object = makeObject(load, OBJ_ANNULUS);
    if (!object)
        return;
    AnnulusRec& a = object->annulus;
    a.attribute = attribute;
    a.center = center;
    a.radius1 = v[3];
    a.radius2 = v[4];
    a.rotX = radians(v[5]);
    a.rotY = radians(v[6]);
    a.rotZ = radians(v[7]);
}

void superquadricCommand(Loader& load, Fields& f)
{
    int16_t attribute;
    float v[11];
    if (!attributeField(load, f, &attribute) || !f.singles(v, 11))
        return tooFew(load);
    if (v[3] < 0 || v[4] < 0)
        return fail(load, "Negative EPS not allowed line: %ld\n");
    if (!scaledFinite(load, v, 3) && leftOut(load, 1, 1))
        return;
    int32_t center;
    if (!makePoint(load, v, &center))
        return;
    ObjectRec* object = makeObject(load, OBJ_SUPERQUADRIC);
    if (!object)
        return;
    SuperQuadricRec& q = object->superq;
    q.attribute = attribute;
    q.center = center;
    q.eps0 = v[3];
    q.eps1 = v[4];
    q.scaleX = v[5];
    q.scaleY = v[6];
    q.scaleZ = v[7];
    q.rotX = radians(v[8]);
    q.rotY = radians(v[9]);
    q.rotZ = radians(v[10]);
}

void lightCommand(Loader& load, Fields& f, bool spherical)
{
    float v[8] = {};
    if (!f.singles(v, spherical ? 8 : 6))
        return tooFew(load);
    if (!scaledFinite(load, v + 3, 3) && leftOut(load, 1, 1))
        return;
    int32_t center;
    if (!makePoint(load, v + 3, &center))
        return;
    ObjectRec* object = makeObject(load, OBJ_LIGHTSOURCE);
    if (!object)
        return;
    LightSourceRec& l = object->light;
    l.center = center;
    l.spherical = spherical ? 1 : 0;
    for (int i = 0; i < 3; ++i)
        l.color[i] = v[i];
    l.fallOff = v[6];
    l.radius = v[7];
}

// "V" and "v": the target or the camera, without the exchange of axes.
void viewCommand(Loader& load, Fields& f, bool camera)
{
    float v[3];
    if (!f.singles(v, 3))
        return tooFew(load);
    if (!scaledFinite(load, v, 3)) {
        ++load.notFinite;  // the setting keeps its value
        return;
    }
    const double x = v[0] * load.scale, y = v[1] * load.scale, z = v[2] * load.scale;
    GlobalRec* g = load.block->globals;
    PointRec* point = load.block->points[camera ? PT_CAMERA : PT_TARGET];
    point->x = x;
    point->y = y;
    point->z = z;
    if (camera) {
        g->fromX = x, g->fromY = y, g->fromZ = z;
    } else {
        g->atX = x, g->atY = y, g->atZ = z;
    }
}

void attributeCommand(Loader& load, Fields& f)
{
    char name[ATTRIBUTE_NAME_SIZE];
    int64_t texture;
    float v[12];
    if (!f.word(name, sizeof name) || !f.integer(&texture) || !f.singles(v, 12))
        return tooFew(load);
    int32_t index;
    if (*load.block->lastAttribute == 0 && *load.block->lastObject == -1 && !load.attributeZeroReused) {
        index = 0;
        load.attributeZeroReused = true;
    } else {
        index = load.host->newAttribute(load.host->context);
        if (index == -1)
            return noRecord(load);
    }
    AppendIndex(&load.attributes, index);
    AttributeRec* a = load.block->attributes[index];
    // A name led by a digit would read as a number wherever it is referred to.
    if (!isDigit(name[0])) {
        memset(a->name, 0, sizeof a->name);
        memcpy(a->name, name, strlen(name));
    }
    a->texture = toShort(texture);
    a->fuzz = v[0];
    a->mirror = v[1];
    a->refraction = v[2];
    for (int i = 0; i < 3; ++i) {
        a->transparency[i] = v[3 + i];
        a->ambience[i] = v[6 + i];
        a->diffuse[i] = v[9 + i];
    }
}

template <typename T>
T* textureTable(T** PluginBlock::*entry, const PluginBlock& block)
{
    T** table = block.*entry;
    return table ? *table : nullptr;
}

// Reads one texture data line of `count` doubles into `slot` (null: read
// and dropped); a short line is the error of that line.
bool textureLine(Loader& load, double* slot, int count)
{
    if (!readLine(load)) {
        ++load.lineNumber;  // the line that should have followed
        tooFew(load);
        return false;
    }
    Fields f = {load.line};
    double values[7];
    for (int i = 0; i < count; ++i)
        if (!f.real(&values[i])) {
            tooFew(load);
            return false;
        }
    if (slot)
        memcpy(slot, values, sizeof(double) * size_t(count));
    return true;
}

template <typename T>
bool textureBlock(Loader& load, T** PluginBlock::*entry, int count)
{
    static_assert(sizeof(T) % sizeof(double) == 0, "texture records are doubles");
    T* table = textureTable(entry, *load.block);
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot)
        if (!textureLine(load, table ? reinterpret_cast<double*>(&table[slot]) : nullptr, count))
            return false;
    return true;
}

void texturesCommand(Loader& load)
{
    if (!readLine(load)) {
        ++load.lineNumber;
        return tooFew(load);
    }
    Fields f = {load.line};
    char name[IMAGE_NAME_SIZE];
    double v[4];
    if (!f.word(name, sizeof name) || !f.real(&v[0]) || !f.real(&v[1]) || !f.real(&v[2]) || !f.real(&v[3]))
        return tooFew(load);
    ImageMapRec* image = load.block->imageMap;
    if (strcmp(name, "NUL") == 0)
        name[0] = '\0';
    memset(image->name, 0, sizeof image->name);
    memcpy(image->name, name, strlen(name));
    image->sizeX = v[0];
    image->sizeZ = v[1];
    image->edgeX = v[2];
    image->edgeZ = v[3];
    textureBlock(load, &PluginBlock::marble, 6) && textureBlock(load, &PluginBlock::wood, 7) &&
        textureBlock(load, &PluginBlock::checkered, 6) && textureBlock(load, &PluginBlock::smoothBlend, 5) &&
        textureBlock(load, &PluginBlock::snow, 4) && textureBlock(load, &PluginBlock::pebble, 2) &&
        textureBlock(load, &PluginBlock::fractal, 5);
}

void runLine(Loader& load)
{
    Fields f = {load.line};
    char command[WORD_SIZE];
    if (!f.word(command, sizeof command) || command[0] == '/')
        return;
    switch (command[0]) {
    case 'm': return scaleCommand(load, f);
    case 'P': return pointCommand(load, f);
    case 'S': return wallCommand(load, f);
    case 'T': return triangleByNumbers(load, f);
    case 't': return threePointCommand(load, f, OBJ_POLYGON);
    case 'p': return threePointCommand(load, f, OBJ_PARALLELOGRAM);
    case 's': return sphereCommand(load, f);
    case 'r': return annulusCommand(load, f);
    case 'q': return superquadricCommand(load, f);
    case 'L': return lightCommand(load, f, true);
    case 'l': return lightCommand(load, f, false);
    case 'V': return viewCommand(load, f, false);
    case 'v': return viewCommand(load, f, true);
    case 'A': return attributeCommand(load, f);
    case 'X': return texturesCommand(load);
    default: return fail(load, "Unknown Command! line: %ld\n");
    }
}

// ---------------------------------------------------------------- writing

struct Writer {
    const PluginBlock* block;
    TextOut out;
    int16_t* attributeNumber;  // scene attribute -> its A line, -1: left out
};

bool validPoint(const PluginBlock& block, int32_t index) { return index >= 0 && index <= *block.lastPoint; }

// The objects a script can hold, with their points in the scene.
int scriptPoints(const PluginBlock& block, const ObjectRec* object, int32_t points[3])
{
    if (!object)
        return 0;
    switch (object->header.kind) {
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM:
        points[0] = object->polygon.pointA;
        points[1] = object->polygon.pointB;
        points[2] = object->polygon.pointC;
        break;
    case OBJ_SPHERE:
    case OBJ_ANNULUS:
        points[0] = object->sphere.center;
        break;
    case OBJ_SUPERQUADRIC:
        // The reader refuses negative exponents, and with them the rest of the file.
        if (object->superq.eps0 < 0 || object->superq.eps1 < 0)
            return 0;
        points[0] = object->superq.center;
        break;
    case OBJ_LIGHTSOURCE:
        points[0] = object->light.center;
        break;
    default:
        return 0;  // wave sources have no command
    }
    const int count = object->header.kind == OBJ_POLYGON || object->header.kind == OBJ_PARALLELOGRAM ? 3 : 1;
    for (int i = 0; i < count; ++i)
        if (!validPoint(block, points[i]))
            return 0;
    return count;
}

int16_t attributeOf(const PluginBlock& block, const ObjectRec* object)
{
    const int16_t a = object->polygon.attribute;  // at the same place in kinds 1 to 5
    return a >= 0 && a <= *block.lastAttribute ? a : 0;
}

void attributeValues(const AttributeRec* a, double v[12])
{
    const double values[12] = {a->fuzz,           a->mirror,          a->refraction,      a->transparency[0],
                               a->transparency[1], a->transparency[2], a->ambience[0],     a->ambience[1],
                               a->ambience[2],     a->diffuse[0],      a->diffuse[1],      a->diffuse[2]};
    memcpy(v, values, sizeof values);
}

bool pointFits(const PointRec* p)
{
    const double v[3] = {p->x, p->y, p->z};
    return SinglesFit(v, 3);
}

bool degreesFit(double x, double y, double z)
{
    const double v[3] = {x / DEGREES_TO_RADIANS, y / DEGREES_TO_RADIANS, z / DEGREES_TO_RADIANS};
    return SinglesFit(v, 3);
}

// Every number of a script is single precision: what it cannot hold leaves
// its record out of the file. True when the object goes into the file: its points, its attribute and
// its own numbers all fit.
bool objectFits(const Writer& w, const ObjectRec* object, const int32_t* points, int count)
{
    const PluginBlock& b = *w.block;
    for (int i = 0; i < count; ++i)
        if (!pointFits(b.points[points[i]]))
            return false;
    const int16_t kind = object->header.kind;
    if (kind != OBJ_LIGHTSOURCE && w.attributeNumber[attributeOf(b, object)] < 0)
        return false;
    switch (kind) {
    case OBJ_SPHERE:
        return FitsSingle(object->sphere.radius);
    case OBJ_ANNULUS: {
        const AnnulusRec& a = object->annulus;
        const double radii[2] = {a.radius1, a.radius2};
        return SinglesFit(radii, 2) && degreesFit(a.rotX, a.rotY, a.rotZ);
    }
    case OBJ_SUPERQUADRIC: {
        const SuperQuadricRec& q = object->superq;
        const double shape[5] = {q.eps0, q.eps1, q.scaleX, q.scaleY, q.scaleZ};
        return SinglesFit(shape, 5) && degreesFit(q.rotX, q.rotY, q.rotZ);
    }
    case OBJ_LIGHTSOURCE: {
        const LightSourceRec& l = object->light;
        const double values[5] = {l.color[0], l.color[1], l.color[2], l.fallOff, l.radius};
        return SinglesFit(values, l.spherical ? 5 : 3);
    }
    default:
        return true;
    }
}

// A word that reads back as one word: blanks and control characters become
// underlines; an empty name is written as a number, which is not stored.
void nameWord(char* word, const char* name, size_t size)
{
    size_t n = 0;
    for (; n + 1 < size && name[n]; ++n)
        word[n] = (unsigned char)name[n] <= ' ' ? '_' : name[n];
    word[n] = '\0';
    if (n == 0)
        snprintf(word, size, "0");
}

void writeAttributes(Writer& w)
{
    const PluginBlock& b = *w.block;
    for (int16_t i = 0; i <= *b.lastAttribute; ++i) {
        if (w.attributeNumber[i] < 0)
            continue;
        const AttributeRec* a = b.attributes[i];
        char name[ATTRIBUTE_NAME_SIZE];
        nameWord(name, a->name, sizeof name);
        PutText(&w.out, "A %s %d", name, a->texture);
        double v[12];
        attributeValues(a, v);
        PutSingles(&w.out, v, 12);
        PutText(&w.out, "\n");
    }
}

// The file's triple of a scene point: y and z exchanged back.
void putPoint(Writer& w, const PointRec* p)
{
    const double v[3] = {p->x, p->z, p->y};
    PutSingles(&w.out, v, 3);
}

void putDegrees(Writer& w, double x, double y, double z)
{
    const double v[3] = {x / DEGREES_TO_RADIANS, y / DEGREES_TO_RADIANS, z / DEGREES_TO_RADIANS};
    PutSingles(&w.out, v, 3);
}

void writeObject(Writer& w, const ObjectRec* object, const int32_t* fileNumber)
{
    const PluginBlock& b = *w.block;
    int32_t p[3];
    const int count = scriptPoints(b, object, p);
    if (!count || !objectFits(w, object, p, count))
        return;
    const int16_t kind = object->header.kind;
    const int16_t attribute = kind == OBJ_LIGHTSOURCE ? 0 : w.attributeNumber[attributeOf(b, object)];
    switch (kind) {
    case OBJ_POLYGON:
        PutText(&w.out, "T %d %ld %ld %ld\n", attribute, long(fileNumber[p[0]]), long(fileNumber[p[1]]),
                long(fileNumber[p[2]]));
        return;
    case OBJ_PARALLELOGRAM:
        PutText(&w.out, "p %d", attribute);
        for (int i = 0; i < 3; ++i)
            putPoint(w, b.points[p[i]]);
        break;
    case OBJ_SPHERE: {
        PutText(&w.out, "s %d", attribute);
        putPoint(w, b.points[p[0]]);
        const double radius = object->sphere.radius;
        PutSingles(&w.out, &radius, 1);
        break;
    }
    case OBJ_ANNULUS: {
        const AnnulusRec& a = object->annulus;
        PutText(&w.out, "r %d", attribute);
        putPoint(w, b.points[p[0]]);
        const double radii[2] = {a.radius1, a.radius2};
        PutSingles(&w.out, radii, 2);
        putDegrees(w, a.rotX, a.rotY, a.rotZ);
        break;
    }
    case OBJ_SUPERQUADRIC: {
        const SuperQuadricRec& q = object->superq;
        PutText(&w.out, "q %d", attribute);
        putPoint(w, b.points[p[0]]);
        const double shape[5] = {q.eps0, q.eps1, q.scaleX, q.scaleY, q.scaleZ};
        PutSingles(&w.out, shape, 5);
        putDegrees(w, q.rotX, q.rotY, q.rotZ);
        break;
    }
    case OBJ_LIGHTSOURCE: {
        const LightSourceRec& l = object->light;
        const double color[3] = {l.color[0], l.color[1], l.color[2]};
        PutText(&w.out, "%s", l.spherical ? "L" : "l");
        PutSingles(&w.out, color, 3);
        putPoint(w, b.points[p[0]]);
        if (l.spherical) {
            const double rest[2] = {l.fallOff, l.radius};
            PutSingles(&w.out, rest, 2);
        }
        break;
    }
    }
    PutText(&w.out, "\n");
}

template <typename T>
long writeTextureBlock(Writer& w, T** PluginBlock::*entry)
{
    const T* table = textureTable(entry, *w.block);
    const double none[8] = {};
    const int count = int(sizeof(T) / sizeof(double));
    long leftOut = 0;
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        const double* values = table ? reinterpret_cast<const double*>(&table[slot]) : none;
        // The slots stand in their order: one holding a value that is not
        // finite goes out empty, and is counted.
        if (!DoublesFinite(reinterpret_cast<const uint8_t*>(values), size_t(count))) {
            values = none;
            ++leftOut;
        }
        char first[40];
        FormatDouble(first, sizeof first, values[0]);
        PutText(&w.out, "%s", first);
        PutDoubles(&w.out, values + 1, count - 1);
        PutText(&w.out, "\n");
    }
    return leftOut;
}

// Answers how many of the image map and the texture slots went out empty.
long writeTextures(Writer& w)
{
    const ImageMapRec* image = w.block->imageMap;
    char name[IMAGE_NAME_SIZE];
    nameWord(name, image->name, sizeof name);
    PutText(&w.out, "X\n%s", image->name[0] ? name : "NUL");
    double size[4] = {image->sizeX, image->sizeZ, image->edgeX, image->edgeZ};
    long leftOut = 0;
    if (!AllFinite(size[0], size[1], size[2]) || !isfinite(size[3])) {
        size[0] = size[1] = size[2] = size[3] = 0;
        ++leftOut;
    }
    PutDoubles(&w.out, size, 4);
    PutText(&w.out, "\n");
    leftOut += writeTextureBlock(w, &PluginBlock::marble);
    leftOut += writeTextureBlock(w, &PluginBlock::wood);
    leftOut += writeTextureBlock(w, &PluginBlock::checkered);
    leftOut += writeTextureBlock(w, &PluginBlock::smoothBlend);
    leftOut += writeTextureBlock(w, &PluginBlock::snow);
    leftOut += writeTextureBlock(w, &PluginBlock::pebble);
    leftOut += writeTextureBlock(w, &PluginBlock::fractal);
    return leftOut;
}

}  // namespace

void LoadScriptScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "r", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    SkipByteOrderMark(file);
    Loader* load = static_cast<Loader*>(calloc(1, sizeof(Loader)));
    if (!load) {
        fclose(file);
        return;
    }
    load->host = host;
    load->block = &state->block;
    load->file = file;
    load->scale = 1.0f;
    while (!load->failed && readLine(*load))
        runLine(*load);
    fclose(file);
    if (load->failed)
        host->message(host->context, true, load->message, PROBLEM_CAPTION, BOX_OK | BOX_ICONINFORMATION);
    ShowNotFiniteLeftOut(host, load->notFinite);
    FreeIndexMap(&load->attributes);
    FreeIndexMap(&load->points);
    free(load);
}

// Attributes first, so that a fresh scene takes the first into attribute 0
// and object lines can name them by number; then the camera; then the
// points, each on a P line unless it belongs to one primitive alone, whose
// own line makes it; then the objects in order, so that they keep their
// numbers; last the image map and the texture slots.
void SaveScriptScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& b = state->block;
    const int32_t points = *b.lastPoint + 1 > 0 ? *b.lastPoint + 1 : 0;
    const int32_t objects = *b.lastObject + 1 > 0 ? *b.lastObject + 1 : 0;

    const int32_t attributes = *b.lastAttribute + 1 > 0 ? *b.lastAttribute + 1 : 0;

    int32_t* users = static_cast<int32_t*>(calloc(size_t(points) + 1, sizeof(int32_t)));
    int32_t* fileNumber = static_cast<int32_t*>(calloc(size_t(points) + 1, sizeof(int32_t)));
    int16_t* attributeNumber = static_cast<int16_t*>(calloc(size_t(attributes) + 1, sizeof(int16_t)));
    Writer* w = static_cast<Writer*>(calloc(1, sizeof(Writer)));
    SafeFile file;
    if (!users || !fileNumber || !attributeNumber || !w) {
        free(users), free(fileNumber), free(attributeNumber), free(w);
        ShowWriteFailed(host, path);
        return;
    }
    if (!OpenSafeFile(&file, path)) {
        free(users), free(fileNumber), free(attributeNumber), free(w);
        ShowCantCreate(host, path);
        return;
    }
    w->block = &b;
    w->attributeNumber = attributeNumber;
    StartText(&w->out, &file);

    // What the file cannot hold is left out, and everything that uses it.
    LeftOut leftOut;
    int16_t nextAttribute = 0;
    for (int32_t i = 0; i < attributes; ++i) {
        double v[12];
        attributeValues(b.attributes[i], v);
        const bool fits = SinglesFit(v, 12);
        attributeNumber[i] = fits ? nextAttribute++ : -1;
        leftOut.attributes += fits ? 0 : 1;
    }
    if (attributes == 0)
        attributeNumber[0] = 0;  // objects then name attribute 0, as before
    for (int32_t i = 0; i < points; ++i)
        if (!pointFits(b.points[i])) {
            users[i] = -2;
            ++leftOut.points;
        }
    for (int32_t i = 0; i < objects; ++i) {
        int32_t p[3];
        const int count = scriptPoints(b, b.objects[i], p);
        // No line for it (a wave source, a superquadric the reader would
        // refuse, a reference outside the scene), or a value too large.
        if (!count || !objectFits(*w, b.objects[i], p, count)) {
            ++leftOut.objects;
            continue;
        }
        for (int k = 0; k < count; ++k)
            ++users[p[k]];
    }

    writeAttributes(*w);
    const GlobalRec* g = b.globals;
    const double at[3] = {g->atX, g->atY, g->atZ}, from[3] = {g->fromX, g->fromY, g->fromZ};
    if (SinglesFit(at, 3)) {
        PutText(&w->out, "V");
        PutSingles(&w->out, at, 3);
        PutText(&w->out, "\n");
    } else {
        ++leftOut.settings;
    }
    if (SinglesFit(from, 3)) {
        PutText(&w->out, "v");
        PutSingles(&w->out, from, 3);
        PutText(&w->out, "\n");
    } else {
        ++leftOut.settings;
    }

    // A point used by exactly one primitive is made by that primitive's line.
    for (int32_t i = 0; i < objects; ++i) {
        const ObjectRec* object = b.objects[i];
        int32_t p[3];
        const int count = scriptPoints(b, object, p);
        if (count == 0 || object->header.kind == OBJ_POLYGON || !objectFits(*w, object, p, count))
            continue;
        bool alone = true;
        for (int k = 0; k < count; ++k)
            alone = alone && users[p[k]] == 1;
        for (int k = 0; alone && k < count; ++k)
            users[p[k]] = -1;
    }
    int32_t next = 0;
    for (int32_t i = 0; i < points && !file.failed; ++i) {
        if (users[i] < 0)
            continue;
        fileNumber[i] = next++;
        PutText(&w->out, "P");
        putPoint(*w, b.points[i]);
        PutText(&w->out, "\n");
    }
    for (int32_t i = 0; i < objects && !file.failed; ++i)
        writeObject(*w, b.objects[i], fileNumber);
    leftOut.textures = writeTextures(*w);
    FlushText(&w->out);

    free(users), free(fileNumber), free(attributeNumber), free(w);
    if (!CommitSafeFile(&file))
        ShowWriteFailed(host, path);
    else
        ShowUnwritableLeftOut(host, leftOut);
}

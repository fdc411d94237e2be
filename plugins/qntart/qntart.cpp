#include "plugins/qntart/qntart.h"

#include <math.h>
#include <stdlib.h>

#include <initializer_list>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

constexpr const char* MODULE = "qntart";
constexpr double DEG_TO_RAD = 0.01745329277777778;
constexpr double QUARTER_TURN = 1.57079635;
constexpr double EXPONENT_NUMERATOR = 2.0;
constexpr double LAMP_FALL_OFF = 5.0;
constexpr double LAMP_RADIUS = 6.0;
// Longest number kept; a longer run of digits is read whole and the rest
// of it dropped.
constexpr size_t NUMBER_SIZE = 512;

struct Vec {
    double x, y, z;
};

// ------------------------------------------------------- the point index

// Finds the lowest-numbered scene point with exactly the given coordinates,
// as a search from point 0 would, without walking every point. When there
// is no memory for it the search walks the points instead.
struct PointIndex {
    PointRec** points;
    int32_t* slots;  // point indices, -1 for an empty slot
    uint32_t mask;
    uint32_t used;
    bool linear;
};

bool hasNaN(const Vec& v) { return v.x != v.x || v.y != v.y || v.z != v.z; }

uint64_t bitsOf(double value)
{
    if (value == 0.0)
        value = 0.0;  // -0 equals 0 and must land in the same slot
    uint64_t bits;
    memcpy(&bits, &value, sizeof bits);
    return bits;
}

uint32_t hashOf(const Vec& v)
{
    uint64_t h = bitsOf(v.x) * 0x9E3779B97F4A7C15ull;
    h = (h ^ (h >> 29) ^ bitsOf(v.y)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 31) ^ bitsOf(v.z)) * 0x94D049BB133111EBull;
    return uint32_t(h ^ (h >> 32));
}

bool samePoint(const PointRec* p, const Vec& v) { return p->x == v.x && p->y == v.y && p->z == v.z; }

// The slot holding an equal point, or the empty slot where it would go.
uint32_t probe(const PointIndex& index, const Vec& v)
{
    uint32_t slot = hashOf(v) & index.mask;
    while (index.slots[slot] != -1 && !samePoint(index.points[index.slots[slot]], v))
        slot = (slot + 1) & index.mask;
    return slot;
}

bool growIndex(PointIndex& index)
{
    const uint32_t capacity = index.slots ? (index.mask + 1) * 2 : 1024;
    if (capacity == 0 || capacity > (1u << 30))
        return false;
    int32_t* slots = static_cast<int32_t*>(malloc(size_t(capacity) * sizeof(int32_t)));
    if (!slots)
        return false;
    for (uint32_t i = 0; i < capacity; ++i)
        slots[i] = -1;
    int32_t* old = index.slots;
    const uint32_t oldCapacity = old ? index.mask + 1 : 0;
    index.slots = slots;
    index.mask = capacity - 1;
    for (uint32_t i = 0; i < oldCapacity; ++i)
        if (old[i] != -1) {
            const PointRec* p = index.points[old[i]];
            index.slots[probe(index, Vec{p->x, p->y, p->z})] = old[i];
        }
    free(old);
    return true;
}

void dropIndex(PointIndex& index)
{
    free(index.slots);
    index.slots = nullptr;
    index.linear = true;
}

// Adds a point unless an equal one with a lower number is there already.
void addToIndex(PointIndex& index, int32_t point)
{
    if (index.linear)
        return;
    const PointRec* p = index.points[point];
    const Vec v = {p->x, p->y, p->z};
    if (hasNaN(v))
        return;  // equal to nothing, found by nothing
    if ((index.used + 1) * 2 > index.mask + 1 && !growIndex(index)) {
        dropIndex(index);
        return;
    }
    const uint32_t slot = probe(index, v);
    if (index.slots[slot] == -1) {
        index.slots[slot] = point;
        ++index.used;
    }
}

int32_t findPoint(const PointIndex& index, const Vec& v, int32_t lastPoint)
{
    if (hasNaN(v))
        return -1;
    if (index.linear) {
        for (int32_t i = 0; i <= lastPoint; ++i)
            if (index.points[i] && samePoint(index.points[i], v))
                return i;
        return -1;
    }
    if (!index.slots)
        return -1;  // no point yet
    return index.slots[probe(index, v)];
}

// ---------------------------------------------------------------- reading

struct Reader {
    const PluginHost* host;
    const PluginBlock* block;
    FILE* file;
    PointIndex index;
    bool stop;  // the program refused a record
    long notFinite;  // commands left out for a value that is not finite
    bool endedForNumber;  // a number was wanted where the file ended
};

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool isNumberChar(int c) { return (c >= '0' && c <= '9') || c == '.' || c == '+' || c == '-'; }

void skipLine(Reader& r)
{
    int c;
    do
        c = fgetc(r.file);
    while (c != EOF && c != '\r' && c != '\n' && c != '\v');
}

int skipBlanks(Reader& r)
{
    int c;
    do
        c = fgetc(r.file);
    while (isBlank(c));
    return c;
}

// The longest run of digits, points and signs after blanks, in the "C"
// locale's decimal form (the program never changes its locale); an empty
// run is 0 and the character that ends the run is read again as a command.
double number(Reader& r)
{
    char text[NUMBER_SIZE];
    size_t length = 0;
    int c = skipBlanks(r);
    for (; isNumberChar(c); c = fgetc(r.file))
        if (length + 1 < sizeof text)
            text[length++] = char(c);
    if (c != EOF)
        ungetc(c, r.file);
    else if (length == 0)
        r.endedForNumber = true;
    text[length] = '\0';
    return length ? strtod(text, nullptr) : 0.0;
}

// Truncated toward zero, then to 16 bits; a value no integer holds is 0.
int16_t integer(Reader& r)
{
    const double value = number(r);
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return int16_t(uint16_t(uint32_t(int32_t(value)) & 0xFFFF));
}

void numbers(Reader& r, double* values, int count)
{
    for (int i = 0; i < count; ++i)
        values[i] = number(r);
}

// A run of more than 309 digits reads as infinite, and sums and quotients
// of finite numbers can overflow: a command whose record would hold such a
// value makes nothing (a setting keeps its value) and is counted.
bool allFinite(const double* values, int count)
{
    for (int i = 0; i < count; ++i)
        if (!isfinite(values[i]))
            return false;
    return true;
}
bool finiteVec(const Vec& v) { return AllFinite(v.x, v.y, v.z); }
bool keep(Reader& r, bool finite)
{
    if (!finite)
        ++r.notFinite;
    return finite;
}
// One global setting: set only when the number is finite.
void setting(Reader& r, double GlobalRec::*field)
{
    const double value = number(r);
    if (keep(r, isfinite(value)))
        r.block->globals->*field = value;
}

// File coordinates to scene coordinates: z is negated.
Vec point(Reader& r)
{
    Vec v;
    v.x = number(r);
    v.y = number(r);
    v.z = -number(r);
    return v;
}

// Blue first, into an R, G, B triple.
void colour(Reader& r, double* rgb)
{
    rgb[2] = number(r);
    rgb[1] = number(r);
    rgb[0] = number(r);
}

void word(Reader& r, char* field, size_t size)
{
    size_t length = 0;
    int c = skipBlanks(r);
    for (; c >= 33 && c <= 127; c = fgetc(r.file))
        if (length + 1 < size)
            field[length++] = char(c);
    if (c != EOF)
        ungetc(c, r.file);
    field[length] = '\0';
}

// A scene attribute number as the file gives it; one the scene does not
// have is attribute 0.
int16_t attributeNumber(Reader& r)
{
    const int16_t number = integer(r);
    return number >= 0 && number <= *r.block->lastAttribute ? number : 0;
}

void refused(Reader& r, int line)
{
    ShowPluginAllocError(r.host, MODULE, line);
    r.stop = true;
}

// The scene point equal to `v`, or a new one; -1 when none can be made.
int32_t sharedPoint(Reader& r, const Vec& v)
{
    const int32_t found = findPoint(r.index, v, *r.block->lastPoint);
    if (found != -1)
        return found;
    int32_t made;
    if (!NewScenePoint(r.host, r.block->points, v.x, v.y, v.z, 0, nullptr, &made)) {
        refused(r, TART_LINE_POINT);
        return -1;
    }
    addToIndex(r.index, made);
    return made;
}

// Points first, then the object, so that a refusal never leaves an object
// on a point that was not made.
bool sharedPoints(Reader& r, const Vec* corners, int count, int32_t* indices)
{
    for (int i = 0; i < count; ++i) {
        indices[i] = sharedPoint(r, corners[i]);
        if (indices[i] == -1)
            return false;
    }
    return true;
}

ObjectRec* newObject(Reader& r, int16_t kind)
{
    const int32_t index = r.host->newObject(r.host->context, kind);
    if (index == -1) {
        refused(r, TART_LINE_OBJECT);
        return nullptr;
    }
    ObjectRec* object = r.block->objects[index];
    object->header.kind = kind;
    return object;
}

void readSphere(Reader& r)
{
    const int16_t attribute = attributeNumber(r);
    const Vec centre = point(r);
    const double radius = number(r);
    int32_t p;
    if (!keep(r, finiteVec(centre) && isfinite(radius)) || !sharedPoints(r, &centre, 1, &p))
        return;
    if (ObjectRec* object = newObject(r, OBJ_SPHERE)) {
        object->sphere.attribute = attribute;
        object->sphere.center = p;
        object->sphere.radius = radius;
    }
}

// A triangle or a parallelogram: a corner and the two edges from it.
void readCornerAndEdges(Reader& r, int16_t kind)
{
    const int16_t attribute = attributeNumber(r);
    const Vec a = point(r);
    const Vec u = point(r);
    const Vec w = point(r);
    const Vec corners[3] = {a, {a.x + u.x, a.y + u.y, a.z + u.z}, {a.x + w.x, a.y + w.y, a.z + w.z}};
    int32_t p[3];
    if (!keep(r, finiteVec(corners[0]) && finiteVec(corners[1]) && finiteVec(corners[2])) ||
        !sharedPoints(r, corners, 3, p))
        return;
    if (ObjectRec* object = newObject(r, kind)) {
        // Triangles and parallelograms share one layout.
        object->polygon.attribute = attribute;
        object->polygon.pointA = p[0];
        object->polygon.pointB = p[1];
        object->polygon.pointC = p[2];
    }
}

// A turn by t in the plane (p, q).
void turn(double& p, double& q, double t)
{
    const double np = p * cos(t) - q * sin(t);
    const double nq = p * sin(t) + q * cos(t);
    p = np;
    q = nq;
}

double angleOf(double num, double den, bool positive)
{
    if (den != 0.0)
        return atan(num / den);
    return positive ? QUARTER_TURN : -QUARTER_TURN;
}

void readAnnulus(Reader& r)
{
    const int16_t attribute = attributeNumber(r);
    const Vec centre = point(r);
    Vec u = point(r);
    Vec w = point(r);
    double radii[2];
    numbers(r, radii, 2);

    const double c = angleOf(w.y, w.x, w.y > 0);
    turn(u.x, u.y, -c);
    turn(w.x, w.y, -c);
    const double b = angleOf(w.z, w.x, w.z > 0);
    turn(u.x, u.z, -b);
    turn(w.x, w.z, -b);
    const double a = angleOf(-u.z, u.y, u.z <= 0);
    turn(u.z, u.y, -a);
    turn(w.z, w.y, -a);

    const double values[5] = {a, b, c, radii[0], radii[1]};
    int32_t p;
    if (!keep(r, finiteVec(centre) && allFinite(values, 5)) || !sharedPoints(r, &centre, 1, &p))
        return;
    if (ObjectRec* object = newObject(r, OBJ_ANNULUS)) {
        AnnulusRec& ring = object->annulus;
        ring.attribute = attribute;
        ring.center = p;
        ring.rotX = a;
        ring.rotY = b;
        ring.rotZ = c;
        ring.radius1 = radii[0];
        ring.radius2 = radii[1];
    }
}

// An exponent of 0 would divide by zero: it gives the round exponent 1.
double exponent(double value) { return value == 0.0 ? 1.0 : EXPONENT_NUMERATOR / value; }

void readSuperquadric(Reader& r)
{
    const int16_t attribute = attributeNumber(r);
    const double eps1 = exponent(number(r));
    number(r);
    const double eps0 = exponent(number(r));
    const Vec centre = point(r);
    double scale[3];
    numbers(r, scale, 3);
    double rot[3];
    for (double& angle : rot) {
        angle = -(number(r) * DEG_TO_RAD);
        double dropped[3];
        numbers(r, dropped, 3);
    }
    const double values[8] = {eps0, eps1, scale[0], scale[1], scale[2], rot[0], rot[1], rot[2]};
    int32_t p;
    if (!keep(r, finiteVec(centre) && allFinite(values, 8)) || !sharedPoints(r, &centre, 1, &p))
        return;
    if (ObjectRec* object = newObject(r, OBJ_SUPERQUADRIC)) {
        SuperQuadricRec& q = object->superq;
        q.attribute = attribute;
        q.center = p;
        q.eps0 = eps0;
        q.eps1 = eps1;
        q.scaleX = scale[0], q.scaleY = scale[1], q.scaleZ = scale[2];
        q.rotX = rot[0], q.rotY = rot[1], q.rotZ = rot[2];
    }
}

void readWave(Reader& r)
{
    const Vec centre = point(r);
    double v[4];
    numbers(r, v, 4);
    int32_t p;
    if (!keep(r, finiteVec(centre) && allFinite(v, 4)) || !sharedPoints(r, &centre, 1, &p))
        return;
    if (ObjectRec* object = newObject(r, OBJ_WAVESOURCE)) {
        WaveSourceRec& wave = object->wave;
        wave.center = p;
        wave.crestDistance = v[0];
        wave.amplitude = v[1];
        wave.damping = v[2];
        wave.propagation = v[3];
    }
}

void readLight(Reader& r, bool spherical)
{
    double rgb[3];
    colour(r, rgb);
    const Vec centre = point(r);
    double shape[2] = {LAMP_FALL_OFF, LAMP_RADIUS};
    if (spherical)
        numbers(r, shape, 2);
    int32_t p;
    if (!keep(r, finiteVec(centre) && allFinite(rgb, 3) && allFinite(shape, 2)) || !sharedPoints(r, &centre, 1, &p))
        return;
    if (ObjectRec* object = newObject(r, OBJ_LIGHTSOURCE)) {
        LightSourceRec& light = object->light;
        light.center = p;
        light.spherical = spherical ? 1 : 0;
        memcpy(light.color, rgb, sizeof rgb);
        light.fallOff = shape[0];
        light.radius = shape[1];
    }
}

bool sameAttribute(const AttributeRec& a, const AttributeRec& b)
{
    for (int k = 0; k < 3; ++k)
        if (a.diffuse[k] != b.diffuse[k] || a.ambience[k] != b.ambience[k] || a.transparency[k] != b.transparency[k])
            return false;
    return a.fuzz == b.fuzz && a.mirror == b.mirror && a.refraction == b.refraction && a.texture == b.texture;
}

void readAttribute(Reader& r)
{
    AttributeRec made = {};
    made.texture = integer(r);
    made.fuzz = number(r);
    made.mirror = number(r);
    made.refraction = number(r);
    double transparency[3], ambience[3], diffuse[3];
    colour(r, transparency);
    colour(r, ambience);
    colour(r, diffuse);
    memcpy(made.transparency, transparency, sizeof transparency);
    memcpy(made.ambience, ambience, sizeof ambience);
    memcpy(made.diffuse, diffuse, sizeof diffuse);
    if (!keep(r, AttributeFinite(&made)))
        return;
    AttributeRec** table = r.block->attributes;
    for (int16_t i = 0; i <= *r.block->lastAttribute; ++i)
        if (table[i] && sameAttribute(*table[i], made))
            return;
    const int32_t index = r.host->newAttribute(r.host->context);
    if (index == -1) {
        refused(r, TART_LINE_ATTRIBUTE);
        return;
    }
    *table[index] = made;
}

// The next slot of a texture table, counting on from the slot written last
// and round after slot 9; null when the program keeps no such table.
template <typename T>
T* nextSlot(T** table, int16_t* counter)
{
    if (!table || !*table || !counter)
        return nullptr;
    int16_t slot = int16_t(*counter + 1);
    if (slot > TEXTURE_SLOTS - 1 || slot < 0)
        slot = 0;
    *counter = slot;
    return *table + slot;
}

void readMarble(Reader& r)
{
    double v[6];
    colour(r, v);
    numbers(r, v + 3, 3);
    if (!keep(r, allFinite(v, 6)))
        return;
    if (MarbleRec* m = nextSlot(r.block->marble, r.block->marbleSlot)) {
        memcpy(m->color, v, sizeof m->color);
        m->xScale = v[3], m->turbulence = v[4], m->squeeze = v[5];
    }
}

void readWood(Reader& r)
{
    double v[7];
    colour(r, v);
    numbers(r, v + 3, 4);
    if (!keep(r, allFinite(v, 7)))
        return;
    if (WoodRec* m = nextSlot(r.block->wood, r.block->woodSlot)) {
        memcpy(m->color, v, sizeof m->color);
        m->thickness = v[3], m->ringScale = v[4], m->turbulence = v[5], m->squeeze = v[6];
    }
}

void readCheckered(Reader& r)
{
    double v[9];
    colour(r, v);
    numbers(r, v + 3, 6);
    if (!keep(r, allFinite(v, 9)))
        return;
    if (CheckeredRec* m = nextSlot(r.block->checkered, r.block->checkeredSlot)) {
        memcpy(m->color, v, sizeof m->color);
        m->sizeX = v[3], m->sizeY = v[4], m->sizeZ = v[5];
    }
}

void readBlend(Reader& r)
{
    double v[5];
    colour(r, v);
    numbers(r, v + 3, 2);
    if (!keep(r, allFinite(v, 5)))
        return;
    if (SmoothBlendRec* m = nextSlot(r.block->smoothBlend, r.block->smoothBlendSlot)) {
        memcpy(m->color, v, sizeof m->color);
        m->start = v[3], m->range = v[4];
    }
}

void readSnow(Reader& r)
{
    double v[4];
    numbers(r, v, 4);
    if (!keep(r, allFinite(v, 4)))
        return;
    if (SnowRec* m = nextSlot(r.block->snow, r.block->snowSlot))
        m->start = v[0], m->range = v[1], m->factor = v[2], m->threshold = v[3];
}

void readFractal(Reader& r)
{
    double v[5];
    numbers(r, v, 5);
    if (!keep(r, allFinite(v, 5)))
        return;
    if (FractalRec* m = nextSlot(r.block->fractal, r.block->fractalSlot))
        m->recursion = v[0], m->scaleX = v[1], m->scaleY = v[2], m->scaleZ = v[3], m->finalAtt = v[4];
}

void readCamera(Reader& r)
{
    const Vec camera = point(r);
    const Vec target = point(r);
    skipLine(r);
    // The global settings hold the same camera: a later save or render
    // must not find the old one there.
    GlobalRec* g = r.block->globals;
    if (keep(r, finiteVec(camera))) {
        PointRec* c = r.block->points[PT_CAMERA];
        c->x = camera.x, c->y = camera.y, c->z = camera.z;
        g->fromX = camera.x, g->fromY = camera.y, g->fromZ = camera.z;
    }
    if (keep(r, finiteVec(target))) {
        PointRec* t = r.block->points[PT_TARGET];
        t->x = target.x, t->y = target.y, t->z = target.z;
        g->atX = target.x, g->atY = target.y, g->atZ = target.z;
    }
}

void readImageMap(Reader& r)
{
    double size[4];
    numbers(r, size, 4);
    char name[IMAGE_NAME_SIZE];
    word(r, name, sizeof name);
    if (!keep(r, allFinite(size, 4)))
        return;
    ImageMapRec* image = r.block->imageMap;
    image->sizeX = size[0];
    image->sizeZ = size[1];
    image->edgeX = size[2];
    image->edgeZ = size[3];
    memcpy(image->name, name, sizeof name);
}

void command(Reader& r, int c)
{
    switch (c) {
    case '!':
    case '*':
    case 'R':
    case 'x':
        skipLine(r);
        break;
    case '&':
        setting(r, &GlobalRec::imageFrom), setting(r, &GlobalRec::imageTo), setting(r, &GlobalRec::rows);
        setting(r, &GlobalRec::columns), setting(r, &GlobalRec::mode), setting(r, &GlobalRec::bpp);
        break;
    case 'A':
        setting(r, &GlobalRec::antiAliasCount), setting(r, &GlobalRec::antiAliasThreshold);
        break;
    case 'F':
        setting(r, &GlobalRec::focusAperture), setting(r, &GlobalRec::focusDistance);
        break;
    case 'N':
        setting(r, &GlobalRec::focusRefraction);
        break;
    case 'b':
        setting(r, &GlobalRec::backgroundB), setting(r, &GlobalRec::backgroundG), setting(r, &GlobalRec::backgroundR);
        break;
    case 'H':
        setting(r, &GlobalRec::hazeB), setting(r, &GlobalRec::hazeG), setting(r, &GlobalRec::hazeR);
        break;
    case 'M':
        setting(r, &GlobalRec::diffuseB), setting(r, &GlobalRec::diffuseG), setting(r, &GlobalRec::diffuseR);
        break;
    case 'a':
        setting(r, &GlobalRec::reserved28);
        break;
    case 'e':
        readCamera(r);
        break;
    case 'I':
        readImageMap(r);
        break;
    case 'T':
        readAttribute(r);
        break;
    case 's':
        readSphere(r);
        break;
    case 't':
        readCornerAndEdges(r, OBJ_POLYGON);
        break;
    case 'q':
        readCornerAndEdges(r, OBJ_PARALLELOGRAM);
        break;
    case 'r':
        readAnnulus(r);
        break;
    case 'S':
        readSuperquadric(r);
        break;
    case 'w':
        readWave(r);
        break;
    case 'L':
        readLight(r, true);
        break;
    case 'l':
        readLight(r, false);
        break;
    case 'm':
        readMarble(r);
        break;
    case 'd':
        readWood(r);
        break;
    case 'k':
        readCheckered(r);
        break;
    case 'g':
        readBlend(r);
        break;
    case 'n':
        readSnow(r);
        break;
    case 'f':
        readFractal(r);
        break;
    default:
        break;  // not a command
    }
}

// ---------------------------------------------------------------- writing

constexpr const char* LINE_END = "\r\n";

struct Writer {
    SafeFile file;
    LeftOut leftOut;  // records holding a number the file cannot carry, and the points no object carries
    void text(const char* s) { WriteSafe(&file, s, strlen(s)); }
    void end() { text(LINE_END); }
    void real(double v)
    {
        char s[400];  // the widest double in "%f"
        const size_t length = size_t(FormatSixDecimals(s, sizeof s - 1, v));
        memcpy(s + length, " ", 2);
        text(s);
    }
    void integer(long v)
    {
        char s[32];
        snprintf(s, sizeof s, "%ld ", v);
        text(s);
    }
    // Scene coordinates back to the file's: z negated (0 stays 0, not -0).
    void point(double x, double y, double z)
    {
        char s[400];  // the widest double in "%f"
        FormatSixDecimals(s, sizeof s, x);
        text(s);
        text(" ");
        FormatSixDecimals(s, sizeof s, y);
        text(s);
        text(" ");
        FormatSixDecimals(s, sizeof s, 0.0 - z);
        text(s);
        end();
    }
    void point(const PointRec* p) { point(p->x, p->y, p->z); }
    // Colour triples may sit unaligned inside packed records.
    void rgb(const void* triple)
    {
        double c[3];
        memcpy(c, triple, sizeof c);
        text("red ");
        real(c[0]);
        text("gre ");
        real(c[1]);
        text("blu ");
        real(c[2]);
    }
};

// What the file cannot carry (a number that is not finite, or an integer
// beyond 32 bits) leaves its line or record out; false then, and counted.
bool carried(long* leftOut, bool fits)
{
    if (!fits)
        ++*leftOut;
    return fits;
}
bool finitePoint(const PointRec* p) { return AllFinite(p->x, p->y, p->z); }

// A double that holds an integer, as one; a value no long holds is 0.
long wholeOf(double value)
{
    if (!(value > -2147483648.0 && value < 2147483648.0))
        return 0;
    return long(value);
}

bool anyNonZero(const void* record, size_t size)
{
    const uint8_t* bytes = static_cast<const uint8_t*>(record);
    for (size_t i = 0; i + sizeof(double) <= size; i += sizeof(double)) {
        double d;
        memcpy(&d, bytes + i, sizeof d);
        if (d != 0.0)
            return true;
    }
    return false;
}

// A name for the file: blanks and control characters would end it, and a
// double quote would end the quoted text it sits in.
void putSafeName(Writer& w, const char* name, size_t length, char blankAs)
{
    char s[IMAGE_NAME_SIZE];
    size_t n = 0;
    for (; n < length && n + 1 < sizeof s && name[n]; ++n) {
        const unsigned char c = static_cast<unsigned char>(name[n]);
        s[n] = c == ' ' ? blankAs : (c < 32 || c == 127 || c == '"') ? '_' : char(c);
    }
    s[n] = '\0';
    w.text(s);
}

// How objects name their surface.
void putAttributeName(Writer& w, const AttributeRec* attribute, int index)
{
    const unsigned char first = attribute ? static_cast<unsigned char>(attribute->name[0]) : 0;
    if (first == 0 || first == ' ' || first < 32) {
        char s[32];
        snprintf(s, sizeof s, "QuarnelAt%d ", index);
        w.text(s);
        return;
    }
    putSafeName(w, attribute->name, ATTRIBUTE_NAME_SIZE - 1, '_');
    w.text("  ");
}

void putAttributeOf(Writer& w, const PluginBlock& block, int16_t attribute)
{
    const int16_t index = attribute >= 0 && attribute <= *block.lastAttribute ? attribute : 0;
    putAttributeName(w, block.attributes[index], index);
}

void writeGlobals(Writer& w, const PluginBlock& block)
{
    const GlobalRec* g = block.globals;
    if (carried(&w.leftOut.settings, finitePoint(block.points[PT_CAMERA]) && finitePoint(block.points[PT_TARGET]))) {
        w.text("eye ");
        w.point(block.points[PT_CAMERA]);
        w.text("look ");
        w.point(block.points[PT_TARGET]);
    }
    if (carried(&w.leftOut.settings, FitsInt32(g->columns) && FitsInt32(g->rows))) {
        w.text("size ");
        w.integer(wholeOf(g->columns));
        w.integer(wholeOf(g->rows));
        w.end();
    }
    if (carried(&w.leftOut.settings, FitsInt32(g->imageFrom) && FitsInt32(g->imageTo))) {
        w.text("lines ");
        w.integer(wholeOf(g->imageFrom));
        w.integer(wholeOf(g->imageTo));
        w.end();
    }
    if (carried(&w.leftOut.settings, FitsInt32(g->mode) && FitsInt32(g->bpp))) {
        w.text("mode ");
        w.integer(wholeOf(g->mode));
        w.integer(wholeOf(g->bpp));
        w.end();
    }
    if (carried(&w.leftOut.settings, FitsInt32(g->antiAliasCount) && isfinite(g->antiAliasThreshold))) {
        w.text("antialias ");
        w.integer(wholeOf(g->antiAliasCount));
        w.real(g->antiAliasThreshold);
        w.end();
    }
    const double focus[3] = {g->focusAperture, g->focusDistance, g->focusRefraction};
    if (carried(&w.leftOut.settings, AllFinite(focus[0], focus[1], focus[2]))) {
        w.text("focus ");
        w.real(focus[0]);
        w.real(focus[1]);
        w.real(focus[2]);
        w.end();
    }
    const double background[3] = {g->backgroundR, g->backgroundG, g->backgroundB};
    const double haze[3] = {g->hazeR, g->hazeG, g->hazeB};
    const double diffuse[3] = {g->diffuseR, g->diffuseG, g->diffuseB};
    const char* const names[3] = {"background ", "haze ", "diffuse "};
    const double* const colours[3] = {background, haze, diffuse};
    for (int i = 0; i < 3; ++i) {
        if (!carried(&w.leftOut.settings, AllFinite(colours[i][0], colours[i][1], colours[i][2])))
            continue;
        w.text(names[i]);
        w.rgb(colours[i]);
        w.end();
    }
    w.end();
}

// A texture slot the file can carry: every number finite, and the one
// written as an integer within 32 bits.
template <typename T>
bool slotCarried(Writer& w, const T* slot, double integer)
{
    return carried(&w.leftOut.textures, DoublesFinite(reinterpret_cast<const uint8_t*>(slot), sizeof *slot / sizeof(double)) &&
                          FitsInt32(integer));
}

template <typename T>
const T* slotOf(T** table, int slot)
{
    return table && *table ? *table + slot : nullptr;
}

void writeTextures(Writer& w, const PluginBlock& block)
{
    const ImageMapRec* image = block.imageMap;
    if (image->name[0] && image->sizeX != 0.0 &&
        carried(&w.leftOut.textures, AllFinite(image->sizeX, image->sizeZ, image->edgeX) && isfinite(image->edgeZ))) {
        w.text("IFF size ");
        w.real(image->sizeX);
        w.real(image->sizeZ);
        w.text("edge ");
        w.real(image->edgeX);
        w.real(image->edgeZ);
        w.text("filename \"");
        putSafeName(w, image->name, IMAGE_NAME_SIZE - 1, ' ');
        w.text("\"");
        w.end();
    }
    for (int s = 0; s < TEXTURE_SLOTS; ++s) {
        const MarbleRec* m = slotOf(block.marble, s);
        if (!m || !anyNonZero(m, sizeof *m) || !slotCarried(w, m, m->squeeze))
            continue;
        w.text("marble ");
        w.end();
        w.text("vein color ");
        w.real(m->color[0]), w.real(m->color[1]), w.real(m->color[2]);
        w.end();
        w.text("xsc "), w.real(m->xScale), w.end();
        w.text("tur "), w.real(m->turbulence), w.end();
        w.text("squ "), w.integer(wholeOf(m->squeeze)), w.end(), w.end();
    }
    for (int s = 0; s < TEXTURE_SLOTS; ++s) {
        const WoodRec* m = slotOf(block.wood, s);
        if (!m || !anyNonZero(m, sizeof *m) || !slotCarried(w, m, m->squeeze))
            continue;
        w.text("wood ");
        w.end();
        w.text("color "), w.rgb(m->color), w.end();
        w.text("thi "), w.real(m->thickness), w.end();
        w.text("rin "), w.real(m->ringScale), w.end();
        w.text("tur "), w.real(m->turbulence), w.end();
        w.text("squ "), w.integer(wholeOf(m->squeeze)), w.end(), w.end();
    }
    for (int s = 0; s < TEXTURE_SLOTS; ++s) {
        const CheckeredRec* m = slotOf(block.checkered, s);
        if (!m || !anyNonZero(m, sizeof *m) || !slotCarried(w, m, 0.0))
            continue;
        w.text("check color "), w.rgb(m->color), w.end();
        w.text("wid siz poi "), w.real(m->sizeX), w.real(m->sizeY), w.real(m->sizeZ), w.end(), w.end();
    }
    for (int s = 0; s < TEXTURE_SLOTS; ++s) {
        const SmoothBlendRec* m = slotOf(block.smoothBlend, s);
        if (!m || !anyNonZero(m, sizeof *m) || !slotCarried(w, m, 0.0))
            continue;
        w.text("blend "), w.rgb(m->color), w.end();
        w.text("sta "), w.real(m->start), w.text("ran "), w.real(m->range), w.end(), w.end();
    }
    for (int s = 0; s < TEXTURE_SLOTS; ++s) {
        const SnowRec* m = slotOf(block.snow, s);
        if (!m || !anyNonZero(m, sizeof *m) || !slotCarried(w, m, 0.0))
            continue;
        w.text("snow sta "), w.real(m->start), w.text("ran "), w.real(m->range);
        w.text("fac "), w.real(m->factor), w.text("thr "), w.real(m->threshold), w.end(), w.end();
    }
    for (int s = 0; s < TEXTURE_SLOTS; ++s) {
        const PebbleRec* m = slotOf(block.pebble, s);
        if (!m || !anyNonZero(m, sizeof *m) || !slotCarried(w, m, 0.0))
            continue;
        w.text("peb "), w.real(m->scale), w.real(m->zoom), w.end();
    }
}

void writeAttributes(Writer& w, const PluginBlock& block)
{
    for (int16_t i = 0; i <= *block.lastAttribute && !w.file.failed; ++i) {
        const AttributeRec* a = block.attributes[i];
        if (!a || !carried(&w.leftOut.attributes, AttributeFinite(a)))
            continue;
        w.text("surface "), putAttributeName(w, a, i), w.end();
        w.text("dif "), w.rgb(a->diffuse), w.end();
        w.text("amb "), w.rgb(a->ambience), w.end();
        w.text("tra "), w.rgb(a->transparency), w.end();
        w.text("fuz "), w.real(a->fuzz), w.text("mir "), w.real(a->mirror), w.text("ref "), w.real(a->refraction);
        w.end();
        w.text("tex "), w.integer(a->texture), w.end(), w.end();
    }
}

// Radians back to degrees, with the sign the reader's superquadric takes.
void writeRotation(Writer& w, double x, double y, double z)
{
    w.text("rot ");
    w.real(0.0 - x / DEG_TO_RAD);
    w.real(0.0 - y / DEG_TO_RAD);
    w.real(0.0 - z / DEG_TO_RAD);
    w.end();
}

bool pointInScene(const PluginBlock& block, int32_t index)
{
    return index >= 0 && index <= *block.lastPoint && block.points[index];
}

// An object the file can carry: its points in the scene, and its numbers,
// its points and its surface all finite.
bool objectCarried(const PluginBlock& block, const ObjectRec* object)
{
    const int16_t kind = object->header.kind;
    if (kind < OBJ_KIND_MIN || kind > OBJ_KIND_MAX)
        return true;  // not written at all, so not left out either
    if (!ObjectValuesFinite(object))
        return false;
    int32_t refs[3] = {};
    const int count = ObjectPointIndices(object, refs);
    for (int k = 0; k < count; ++k)
        if (!pointInScene(block, refs[k]) || !finitePoint(block.points[refs[k]]))
            return false;
    if (kind == OBJ_WAVESOURCE || kind == OBJ_LIGHTSOURCE)
        return true;
    const int16_t attribute = object->polygon.attribute;  // at the same place in kinds 1 to 5
    const int16_t index = attribute >= 0 && attribute <= *block.lastAttribute ? attribute : 0;
    return *block.lastAttribute < 0 || !block.attributes[index] || AttributeFinite(block.attributes[index]);
}

// False when the object did not go into the file.
bool writeObject(Writer& w, const PluginBlock& block, const ObjectRec* object)
{
    PointRec** points = block.points;
    if (!carried(&w.leftOut.objects, objectCarried(block, object)))
        return false;
    switch (object->header.kind) {
    case OBJ_SPHERE: {
        const SphereRec& s = object->sphere;
        if (!pointInScene(block, s.center))
            return false;
        w.text("sphere "), putAttributeOf(w, block, s.attribute), w.end();
        w.point(points[s.center]);
        w.text("rad "), w.real(s.radius), w.end(), w.end();
        return true;
    }
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM: {
        const PolygonRec& p = object->polygon;
        if (!pointInScene(block, p.pointA) || !pointInScene(block, p.pointB) || !pointInScene(block, p.pointC))
            return false;
        w.text(object->header.kind == OBJ_POLYGON ? "triangle " : "quad ");
        putAttributeOf(w, block, p.attribute), w.end();
        w.point(points[p.pointA]);
        w.point(points[p.pointB]);
        w.point(points[p.pointC]);
        w.end();
        return true;
    }
    case OBJ_ANNULUS: {
        const AnnulusRec& a = object->annulus;
        if (!pointInScene(block, a.center))
            return false;
        w.text("ring "), putAttributeOf(w, block, a.attribute), w.end();
        w.point(points[a.center]);
        w.text("rad "), w.real(a.radius1), w.real(a.radius2), w.end();
        writeRotation(w, a.rotX, a.rotY, a.rotZ);
        w.end();
        return true;
    }
    case OBJ_SUPERQUADRIC: {
        const SuperQuadricRec& q = object->superq;
        if (!pointInScene(block, q.center))
            return false;
        w.text("superq "), putAttributeOf(w, block, q.attribute), w.end();
        w.point(points[q.center]);
        w.text("exp "), w.real(q.eps0), w.real(q.eps1), w.end();
        w.text("sca "), w.real(q.scaleX), w.real(q.scaleY), w.real(q.scaleZ), w.end();
        writeRotation(w, q.rotX, q.rotY, q.rotZ);
        w.end();
        return true;
    }
    case OBJ_WAVESOURCE: {
        const WaveSourceRec& s = object->wave;
        if (!pointInScene(block, s.center))
            return false;
        w.text("wave "), w.end();
        w.point(points[s.center]);
        w.text("cre "), w.real(s.crestDistance), w.text("amp "), w.real(s.amplitude);
        w.text("dam "), w.real(s.damping), w.text("pro "), w.real(s.propagation), w.end(), w.end();
        return true;
    }
    case OBJ_LIGHTSOURCE: {
        const LightSourceRec& l = object->light;
        if (!pointInScene(block, l.center))
            return false;
        w.text("light "), w.integer(l.spherical), w.end();
        w.text("color "), w.rgb(l.color), w.end();
        w.point(points[l.center]);
        w.text("fal "), w.real(l.fallOff), w.text("rad "), w.real(l.radius), w.end(), w.end();
        return true;
    }
    default:
        return false;
    }
}

}  // namespace

void LoadTARTScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "r", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    const PluginBlock& block = state->block;
    for (int16_t* counter : {block.marbleSlot, block.woodSlot, block.checkeredSlot, block.smoothBlendSlot,
                             block.snowSlot, block.pebbleSlot, block.fractalSlot})
        if (counter)
            *counter = -1;
    const int32_t pointBase = *block.lastPoint + 1;

    Reader r = {};
    r.host = host;
    r.block = &block;
    r.file = file;
    r.index.points = block.points;
    for (int32_t i = 0; i < pointBase; ++i)
        if (block.points[i])
            addToIndex(r.index, i);

    const int32_t firstObject = *block.lastObject + 1;
    for (int c = fgetc(file); c != EOF && !r.stop; c = fgetc(file))
        command(r, c);
    // Missing numbers read as 0, so only the end of the file can show that
    // it was cut: it ends inside a line where a command still wanted a
    // number. Many programs leave out the last line end, and a last command
    // that has every number it reads is whole (a cut inside its last number
    // cannot be told apart).
    const bool cut = !r.stop && r.endedForNumber && TextEndsInsideLine(file);
    fclose(file);
    free(r.index.slots);
    ShowNotFiniteLeftOut(host, r.notFinite);

    for (int32_t i = pointBase; i <= *block.lastPoint; ++i)
        block.points[i]->active = 0;
    // One box for a damaged file: a cut that left a command out has been
    // counted in the box before.
    if (cut && r.notFinite == 0)
        ShowStoppedEarly(host, "TART", path, "ends in the middle of a line", long(*block.lastPoint + 1 - pointBase),
                         long(*block.lastObject + 1 - firstObject));
}

void SaveTARTScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    Writer w;
    if (!OpenSafeFile(&w.file, path)) {
        ShowCantCreate(host, path);
        return;
    }
    w.text("message \"Quarnel Render 3D scene\"");
    w.end();
    w.end();
    writeGlobals(w, block);
    writeTextures(w, block);
    writeAttributes(w, block);
    // A point goes out only as a corner or centre of an object.
    CarriedPoints points;
    for (int32_t i = 0; i <= *block.lastObject && !w.file.failed; ++i)
        if (const ObjectRec* object = block.objects[i])
            if (writeObject(w, block, object))
                CarryPoints(&points, block, object);
    w.leftOut.points = PointsNotCarried(points, block);
    if (!CommitSafeFile(&w.file))
        ShowWriteFailed(host, path);
    else
        ShowUnwritableLeftOut(host, w.leftOut);
}

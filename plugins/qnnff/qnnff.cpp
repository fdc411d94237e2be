#include "plugins/qnnff/qnnff.h"

#include <math.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

constexpr double DEGREES_TO_RADIANS = 0.01745329277777778;
constexpr double RADIANS_TO_DEGREES = 57.29577866666166;
constexpr double HALF_TURN = 3.1415927;
constexpr double FULL_TURN = 6.2831854;
constexpr int SEGMENTS = 10;
constexpr size_t TOKEN_SIZE = 128;  // 127 characters and the NUL
constexpr const char* ERROR_CAPTION = "Error load File";

bool isBlank(int c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
bool isDigit(int c) { return c >= '0' && c <= '9'; }

// ---------------------------------------------------------------- reading

// The file as a stream of characters read in large pieces.
struct Characters {
    TextModeSource source;
    size_t at, end;
    bool ended;
    long lines;    // line ends passed, for naming a line in a box
    bool afterCR;  // the last character passed was a CR: an LF now ends the same line
    unsigned char buffer[1 << 16];

    bool fill()
    {
        if (ended)
            return false;
        at = 0;
        end = ReadTextMode(&source, buffer, sizeof buffer);
        ended = end == 0;
        return !ended;
    }
    int peek()
    {
        if (at == end && !fill())
            return EOF;
        return buffer[at];
    }
    void skip() { ++at; }
    // A block at a time, not a character at a time. Line ends are
    // counted as every line reader takes them: LF, CR LF and a CR alone.
    void skipBlanks()
    {
        for (;;) {
            while (at < end && isBlank(buffer[at])) {
                const unsigned char c = buffer[at++];
                if (c == '\r' || (c == '\n' && !afterCR))
                    ++lines;
                afterCR = c == '\r';
            }
            if (at < end) {
                afterCR = false;
                return;
            }
            if (!fill())
                return;
        }
    }
    // Up to the line end, a CR alone included (the line end of text saved
    // on old Macintosh systems).
    void skipLine()
    {
        for (;;) {
            while (at < end && buffer[at] != '\n' && buffer[at] != '\r')
                ++at;
            if (at < end || !fill())
                return;
        }
    }
};

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    int32_t pointBase;  // taken anew before each keyword that makes points
    bool stop;
    bool tooLong;       // the last token did not fit in `token`
    long notFinite;     // records left out for a value that is not finite
    long notNumber;     // ... for a word where a number belongs
    long notNumberLine; // the line of the first of those
    long recordLine;    // the line of the keyword of the record being read
    // The numbers of the last `numbers`, a bit each: those beyond single
    // precision (or an infinity or NaN spelt out), and those that are no
    // number at all.
    unsigned beyond, notNumbers;
    float (*corners)[3];  // the polygon being read
    size_t cornerCapacity;
    const char* progressText;  // the last keyword's text, sent or not
    bool progressOwed;         // ... and not sent yet
    char token[TOKEN_SIZE];
    Characters in;
};

// The next whitespace-delimited word, cut to 127 characters; false at the
// end of the file.
bool nextToken(Loader& load)
{
    load.in.skipBlanks();
    if (load.in.peek() == EOF)
        return false;
    size_t n = 0;
    load.tooLong = false;
    Characters& in = load.in;
    for (;;) {
        const unsigned char* start = in.buffer + in.at;
        const unsigned char* p = start;
        const unsigned char* end = in.buffer + in.end;
        while (p < end && !isBlank(*p))
            ++p;
        const size_t run = size_t(p - start);
        const size_t room = sizeof load.token - 1 - n;
        if (run > room)
            load.tooLong = true;
        for (size_t i = 0; i < run && i < room; ++i)
            load.token[n++] = char(start[i]);
        in.at += run;
        if (p < end || !in.fill())
            break;
    }
    load.token[n] = '\0';
    return true;
}

void sendProgress(Loader& load)
{
    char padded[40];
    snprintf(padded, sizeof padded, "%-24s", load.progressText);
    ReportProgress(load.host, load.state, STATUS_LINE_1, padded);
}

// The popup shows the last keyword's text before any box and at the end.
void settleProgress(Loader& load)
{
    if (load.progressOwed)
        sendProgress(load);
    load.progressOwed = false;
}

void problem(Loader& load, const char* text)
{
    settleProgress(load);
    load.host->message(load.host->context, true, text, ERROR_CAPTION, BOX_OK | BOX_ICONINFORMATION);
    load.stop = true;
}

void unknownToken(Loader& load)
{
    char text[TOKEN_SIZE + 32];
    snprintf(text, sizeof text, "Unknown Token: %s", load.token);
    problem(load, text);
}

void progress(Loader& load, const char* text)
{
    load.progressText = text;
    if (ProgressWanted(load.host, load.state, &load.progressOwed))
        sendProgress(load);
}

// An infinity or a NaN as the C library spells them.
bool spelledNotFinite(const char* token)
{
    const char* word = token + (*token == '+' || *token == '-' ? 1 : 0);
    return !strcasecmp(word, "inf") || !strcasecmp(word, "infinity") || !strcasecmp(word, "nan");
}

enum NumberRead { NUMBER_READ, NUMBER_NOT_FINITE, NUMBER_NOT_NUMBER };

// The next token as a number; it must be a whole decimal number, since a
// word, "0x10", "0,5" or "1e" read as its leading digits would put a point
// where the file has none. Anything else reads as 0. A cut inside the last
// number of the file that leaves a whole number cannot be told apart from it.
bool number(Loader& load, float* value, NumberRead* read)
{
    if (!nextToken(load)) {
        problem(load, "Early EOF encountered!");
        return false;
    }
    if (load.tooLong) {
        unknownToken(load);
        return false;
    }
    *value = 0.0f;
    const size_t length = strlen(load.token);
    if (ScanSingle(load.token, value) == length)
        *read = NUMBER_READ;
    else if (MatchDecimal(load.token) == length || spelledNotFinite(load.token))
        *read = NUMBER_NOT_FINITE;  // whole, but beyond single precision
    else
        *read = NUMBER_NOT_NUMBER;
    return true;
}

// Sets a bit of `beyond` for each number beyond single precision, and of
// `notNumbers` for each token that is no number.
bool numbers(Loader& load, float* values, int count)
{
    load.beyond = load.notNumbers = 0;
    for (int i = 0; i < count; ++i) {
        NumberRead read;
        if (!number(load, &values[i], &read))
            return false;
        if (read == NUMBER_NOT_FINITE)
            load.beyond |= 1u << i;
        if (read == NUMBER_NOT_NUMBER)
            load.notNumbers |= 1u << i;
    }
    return true;
}

// The box names the line where the first record left out starts: where a
// number is missing, the word in its place may stand lines further on.
void countNotNumber(Loader& load, long records)
{
    if (load.notNumber == 0)
        load.notNumberLine = load.recordLine;
    load.notNumber += records;
}

// Whether the record just read is left out, counted as `records`: when any
// of its tokens is no number (its form is broken, so even a number that it
// drops may stand for one that is missing), or when a number that it keeps
// (`kept`, a bit each) is beyond single precision.
bool leaveOut(Loader& load, unsigned kept, long records)
{
    if (load.notNumbers) {
        countNotNumber(load, records);
        return true;
    }
    if ((load.beyond & kept) == 0)
        return false;
    load.notFinite += records;
    return true;
}

int16_t currentAttribute(const Loader& load)
{
    const int16_t* current = load.block->currentAttribute;
    return current && *current >= 0 && *current <= *load.block->lastAttribute ? *current : 0;
}

bool makePoint(Loader& load, double x, double y, double z, const char* failure, int32_t* index = nullptr)
{
    int32_t made;
    if (!NewScenePoint(load.host, load.state->points, x, y, z, 1, nullptr, &made)) {
        problem(load, failure);
        return false;
    }
    if (index)
        *index = made;
    return true;
}

ObjectRec* makeObject(Loader& load, int16_t kind, const char* failure)
{
    const int32_t made = load.host->newObject(load.host->context, kind);
    if (made == -1) {
        problem(load, failure);
        return nullptr;
    }
    ObjectRec* object = load.state->objects[made];
    object->header.kind = kind;
    return object;
}

bool makeTriangle(Loader& load, int32_t a, int32_t b, int32_t c, const char* failure)
{
    ObjectRec* object = makeObject(load, OBJ_POLYGON, failure);
    if (!object)
        return false;
    PolygonRec& p = object->polygon;
    p.attribute = currentAttribute(load);
    p.pointA = a;
    p.pointB = b;
    p.pointC = c;
    return true;
}

void setBoth(PointRec* point, double* gx, double* gy, double* gz, const float* v)
{
    point->x = *gx = v[0];
    point->y = *gy = v[1];
    point->z = *gz = v[2];
}

void viewpoint(Loader& load)
{
    static const char* const words[6] = {"from", "at", "up", "angle", "hither", "resolution"};
    static const int counts[6] = {3, 3, 3, 1, 1, 2};
    bool seen[6] = {};
    int seenCount = 0;
    GlobalRec* g = load.state->globals;
    while (seenCount < 6) {
        if (!nextToken(load))
            return problem(load, "Early EOF encountered!");
        if (load.tooLong)
            return unknownToken(load);
        load.recordLine = load.in.lines + 1;  // each entry is a record of its own
        int which = 0;
        while (which < 6 && strcmp(load.token, words[which]) != 0)
            ++which;
        if (which == 6)
            return problem(load, "Problem in file!");
        float v[3];
        if (!numbers(load, v, counts[which]))
            return;
        // "up", "angle" and "hither" are read and dropped; a setting beyond
        // single precision keeps its value.
        const bool dropped = which == 2 || which == 3 || which == 4;
        if (!leaveOut(load, dropped ? 0u : ~0u, 1) && !dropped) {
            if (which == 0) {
                setBoth(load.block->points[PT_CAMERA], &g->fromX, &g->fromY, &g->fromZ, v);
            } else if (which == 1) {
                setBoth(load.block->points[PT_TARGET], &g->atX, &g->atY, &g->atZ, v);
            } else {
                g->imageFrom = 0;
                g->imageTo = double(v[1]) - 1;
                g->rows = v[1];
                g->columns = v[0];
            }
        }
        if (!seen[which]) {
            seen[which] = true;
            ++seenCount;
        }
    }
}

bool makeLight(Loader& load, const float* v, float fallOff)
{
    int32_t center;
    if (!makePoint(load, v[0], v[1], v[2], "Failed during Allocation of Light Point!", &center))
        return false;
    ObjectRec* object = makeObject(load, OBJ_LIGHTSOURCE, "Failed during Allocation of Light Object!");
    if (!object)
        return false;
    LightSourceRec& l = object->light;
    l.center = center;
    l.spherical = 1;
    l.color[0] = l.color[1] = l.color[2] = 1.0;
    l.fallOff = fallOff;
    l.radius = 1.0;
    return true;
}

void light(Loader& load)
{
    float v[3];
    if (!numbers(load, v, 3))
        return;
    const unsigned beyond = load.beyond;
    unsigned notNumbers = load.notNumbers;
    // The light's own colour, when there is one, is not kept, but it is part
    // of the record: a word in it leaves the light out, and the file's end
    // inside it ends the load before the light is made.
    load.in.skipBlanks();
    const int c = load.in.peek();
    if (c == '-' || c == '.' || isDigit(c)) {
        float colour[3];
        if (!numbers(load, colour, 3))
            return;
        notNumbers |= load.notNumbers;  // a word anywhere leaves the light out
    }
    load.beyond = beyond;
    load.notNumbers = notNumbers;
    if (leaveOut(load, ~0u, 2))
        return;
    // Far out, the distance overflows single precision: the light and its
    // point are left out.
    const float fallOff = sqrtf(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
    if (!isfinite(fallOff))
        load.notFinite += 2;
    else
        makeLight(load, v, fallOff);
}

// NFF colours run from 0 to 1, the global settings' from 0 to 255.
void background(Loader& load)
{
    float v[3];
    if (!numbers(load, v, 3) || leaveOut(load, ~0u, 1))
        return;
    GlobalRec* g = load.state->globals;
    g->backgroundR = v[0] * 255.0;
    g->backgroundG = v[1] * 255.0;
    g->backgroundB = v[2] * 255.0;
}

void fill(Loader& load)
{
    float v[8];
    // Kd, Ks, Shine and T are dropped whatever they hold.
    if (!numbers(load, v, 8) || leaveOut(load, 0x87u, 1))
        return;
    int16_t index;
    if (*load.block->lastObject >= 0) {
        const int32_t made = load.host->newAttribute(load.host->context);
        if (made == -1)
            return problem(load, "Failed during Allocation of Fill Attribute!");
        index = int16_t(made);
    } else {
        index = currentAttribute(load);
    }
    AttributeRec* a = load.state->attributes[index];
    a->diffuse[0] = v[0];
    a->diffuse[1] = v[1];
    a->diffuse[2] = v[2];
    a->refraction = v[7];
}

void sphere(Loader& load)
{
    float v[4];
    if (!numbers(load, v, 4) || leaveOut(load, ~0u, 2))
        return;
    int32_t center;
    if (!makePoint(load, v[0], v[1], v[2], "Failed during Allocation of Sphere Point!", &center))
        return;
    ObjectRec* object = makeObject(load, OBJ_SPHERE, "Failed during Allocation of Sphere Object!");
    if (!object)
        return;
    object->sphere.attribute = currentAttribute(load);
    object->sphere.center = center;
    object->sphere.radius = v[3];
}

void polygon(Loader& load, bool patch)
{
    const char* pointFailure =
        patch ? "Failed during Allocation of Polygon Patch Point!" : "Failed during Allocation of Polygon Point!";
    const char* objectFailure =
        patch ? "Failed during Allocation of Polygon Patch Object!" : "Failed during Allocation of Polygon Object!";
    if (!nextToken(load))
        return problem(load, "Early EOF encountered!");
    if (load.tooLong)
        return unknownToken(load);
    int64_t count = 0;
    if (ScanInteger(load.token, &count) != strlen(load.token)) {
        // How many corners follow is not known: they end the load as
        // unknown tokens.
        countNotNumber(load, 1);
        return;
    }
    // Every vertex is read before any is made, so a count larger than the
    // file ends at its end, and a polygon with a corner beyond single
    // precision is left out whole (a normal is dropped whatever number it
    // holds), as is one with a word in place of any number.
    size_t corners = 0;
    int64_t read = 0;
    bool fits = true, whole = true;
    for (; read < count; ++read) {
        float v[6];
        if (!numbers(load, v, patch ? 6 : 3))
            break;  // the corners before the end of the file are made
        whole = whole && load.notNumbers == 0;
        fits = fits && (load.beyond & 7u) == 0;
        if (!fits || !whole)
            continue;
        if (corners == load.cornerCapacity) {
            const size_t capacity = corners ? 2 * corners : 64;
            void* grown = realloc(load.corners, capacity * sizeof *load.corners);
            if (!grown)
                return problem(load, pointFailure);
            load.corners = static_cast<float(*)[3]>(grown);
            load.cornerCapacity = capacity;
        }
        memcpy(load.corners[corners++], v, sizeof load.corners[0]);
    }
    if (!fits || !whole) {
        const long records = long(read) + (read == count && read > 2 ? long(read) - 2 : 0);  // its points and triangles
        if (whole)
            load.notFinite += records;
        else
            countNotNumber(load, records);
        return;
    }
    int32_t made = 0;
    for (size_t i = 0; i < corners; ++i) {
        if (!makePoint(load, load.corners[i][0], load.corners[i][1], load.corners[i][2], pointFailure))
            return;
        ++made;
    }
    if (load.stop)
        return;
    const int32_t b = load.pointBase;
    for (int32_t i = 1; i + 1 < made; ++i)
        if (!makeTriangle(load, b, b + i, b + i + 1, objectFailure))
            return;
}

// Places the cone's local vector (u along the axis) in the scene: turned by
// the elevation, then by the azimuth, then moved to the base centre.
struct ConeFrame {
    float base[3];
    float elevation, azimuth;  // degrees
    float cosE, sinE, cosA, sinA;

    void place(float u, float v, float w, double* out) const
    {
        if (elevation != 0) {
            const float turned = u * cosE - w * sinE;
            w = w * cosE + u * sinE;
            u = turned;
        }
        if (azimuth != 0) {
            const float turned = u * cosA - v * sinA;
            v = v * cosA + u * sinA;
            u = turned;
        }
        out[0] = float(base[0] + u);
        out[1] = float(base[1] + v);
        out[2] = float(base[2] + w);
    }
};

float clampUnit(float x) { return x > 1.0f ? 1.0f : x < -1.0f ? -1.0f : x == x ? x : 0.0f; }

void cone(Loader& load)
{
    const char* pointFailure = "Failed during Allocation of Cone/Cylinder Point!";
    const char* objectFailure = "Failed during Allocation of Cone/Cylinder Object!";
    float v[8];
    if (!numbers(load, v, 8))
        return;
    // Only an apex radius of 0 makes one apex point (11 points and 10
    // triangles); any other makes a ring (20 and 20). One that is no number
    // or beyond single precision, read as 0, is no 0.
    const bool pointed = v[7] == 0 && ((load.beyond | load.notNumbers) & 0x80u) == 0;
    if (leaveOut(load, ~0u, pointed ? 2 * SEGMENTS + 1 : 4 * SEGMENTS))
        return;
    ConeFrame frame;
    frame.base[0] = v[0], frame.base[1] = v[1], frame.base[2] = v[2];
    const float baseRadius = v[3], apexRadius = v[7];
    const float dx = v[4] - v[0], dy = v[5] - v[1], dz = v[6] - v[2];
    const float length = sqrtf(dx * dx + dy * dy + dz * dz);
    frame.elevation = float(asin(clampUnit(length != 0 ? dz / length : dz)) * RADIANS_TO_DEGREES);
    if (dx == 0) {
        frame.azimuth = dy > 0 ? 90.0f : dy < 0 ? 270.0f : 0.0f;
    } else {
        float t = atanf(dy / dx);
        if (dx < 0)
            t = float(t + HALF_TURN);
        else if (dy < 0)
            t = float(t + FULL_TURN);
        frame.azimuth = float(t * RADIANS_TO_DEGREES);
    }
    const float e = float(frame.elevation * DEGREES_TO_RADIANS), a = float(frame.azimuth * DEGREES_TO_RADIANS);
    frame.cosE = cosf(e), frame.sinE = sinf(e), frame.cosA = cosf(a), frame.sinA = sinf(a);

    float ringCos[SEGMENTS + 1], ringSin[SEGMENTS + 1];
    for (int k = 1; k <= SEGMENTS; ++k) {
        const float t = float(k * (FULL_TURN / SEGMENTS));
        ringCos[k] = cosf(t);
        ringSin[k] = sinf(t);
    }
    // Every point is placed first: coordinates near the limit of single
    // precision can overflow on the way, and then the whole cone is left out.
    double placed[2 * SEGMENTS][3];
    int placedCount = 0;
    auto place = [&](float u, float pv, float w) { frame.place(u, pv, w, placed[placedCount++]); };
    if (apexRadius == 0) {
        place(length, 0, 0);
    } else {
        for (int k = 1; k <= SEGMENTS; ++k)
            place(length, apexRadius * ringCos[k], apexRadius * ringSin[k]);
    }
    for (int k = 1; k <= SEGMENTS; ++k)
        place(0, baseRadius * ringCos[k], baseRadius * ringSin[k]);
    for (int i = 0; i < placedCount; ++i) {
        if (!AllFinite(placed[i][0], placed[i][1], placed[i][2])) {
            load.notFinite += placedCount + (apexRadius == 0 ? SEGMENTS : 2 * SEGMENTS);
            return;
        }
    }
    int made = 0;
    // Made in the order placed.
    auto point = [&]() {
        const double* p = placed[made++];
        return makePoint(load, p[0], p[1], p[2], pointFailure);
    };
    const int32_t b = load.pointBase;
    if (apexRadius == 0) {
        if (!point())
            return;
        for (int k = 1; k <= SEGMENTS; ++k)
            if (!point())
                return;
        for (int k = 1; k < SEGMENTS; ++k)
            if (!makeTriangle(load, b, b + k + 1, b + k, objectFailure))
                return;
        makeTriangle(load, b, b + 1, b + SEGMENTS, objectFailure);
        return;
    }
    for (int k = 1; k <= SEGMENTS; ++k)
        if (!point())
            return;
    for (int k = 1; k <= SEGMENTS; ++k)
        if (!point())
            return;
    for (int k = 0; k < SEGMENTS - 1; ++k)
        if (!makeTriangle(load, b + k, b + k + 11, b + k + 10, objectFailure) ||
            !makeTriangle(load, b + k, b + k + 1, b + k + 11, objectFailure))
            return;
    if (makeTriangle(load, b + 9, b, b + 10, objectFailure))
        makeTriangle(load, b + 9, b + 10, b + 19, objectFailure);
}

void keyword(Loader& load)
{
    const char* t = load.token;
    load.recordLine = load.in.lines + 1;
    const bool makesPoints = !strcmp(t, "l") || !strcmp(t, "s") || !strcmp(t, "p") || !strcmp(t, "pp") ||
                             !strcmp(t, "c");
    if (makesPoints)
        load.pointBase = *load.block->lastPoint + 1;
    if (!strcmp(t, "v")) {
        progress(load, "Reading Viewer");
        viewpoint(load);
    } else if (!strcmp(t, "l")) {
        progress(load, "Reading Light");
        light(load);
    } else if (!strcmp(t, "b")) {
        progress(load, "Reading BackGround");
        background(load);
    } else if (!strcmp(t, "f")) {
        progress(load, "Reading Fill");
        fill(load);
    } else if (!strcmp(t, "c")) {
        progress(load, "Reading Cone");
        cone(load);
    } else if (!strcmp(t, "s")) {
        progress(load, "Reading Sphere");
        sphere(load);
    } else if (!strcmp(t, "p")) {
        progress(load, "Reading Polygon");
        polygon(load, false);
    } else if (!strcmp(t, "pp")) {
        progress(load, "Reading Polygon Patch");
        polygon(load, true);
    } else {
        unknownToken(load);
    }
}

// ---------------------------------------------------------------- writing

// One line of numbers in single precision, which is what NFF holds.
void putLine(TextOut* out, const char* head, const double* values, int count)
{
    PutText(out, "%s", head);
    char line[256];
    size_t used = 0;
    for (int i = 0; i < count; ++i) {
        line[used++] = ' ';
        used += size_t(FormatSingle(line + used, sizeof line - used, values[i]));
    }
    line[used] = '\0';
    PutText(out, "%s\n", head[0] ? line : line + 1);
}

void putVertex(TextOut* out, const PointRec* p)
{
    const double v[3] = {p->x, p->y, p->z};
    putLine(out, "", v, 3);
}

bool validPoint(const PluginBlock& block, int32_t index) { return index >= 0 && index <= *block.lastPoint; }

bool pointFits(const PluginBlock& block, int32_t index)
{
    const PointRec* p = block.points[index];
    const double v[3] = {p->x, p->y, p->z};
    return SinglesFit(v, 3);
}

void fillValues(const PluginBlock& block, int16_t index, double v[8])
{
    const AttributeRec* a = block.attributes[index];
    const double transmittance = (a->transparency[0] + a->transparency[1] + a->transparency[2]) / 3.0;
    const double values[8] = {a->diffuse[0], a->diffuse[1], a->diffuse[2], 1.0, a->mirror, 0.0, transmittance,
                              a->refraction};
    memcpy(v, values, sizeof values);
}

void writeFill(TextOut* out, const PluginBlock& block, int16_t index)
{
    double v[8];
    fillValues(block, index, v);
    putLine(out, "f", v, 8);
}

}  // namespace

void LoadNFFScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state) || !state->points || !state->objects || !state->attributes || !state->globals)
        return;
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader* load = static_cast<Loader*>(calloc(1, sizeof(Loader)));
    if (!load) {
        fclose(file);
        return;
    }
    load->host = host;
    load->state = state;
    load->block = &state->block;
    SkipByteOrderMark(file);
    StartTextModeSource(&load->in.source, file);
    load->pointBase = *load->block->lastPoint + 1;
    while (!load->stop && nextToken(*load)) {
        // "#" opens a comment, and so does a word that begins with it
        // ("#red"), however long.
        if (load->token[0] == '#')
            load->in.skipLine();
        else if (load->tooLong)
            unknownToken(*load);
        else
            keyword(*load);
    }
    settleProgress(*load);
    fclose(file);
    ShowNotFiniteLeftOut(host, load->notFinite);
    ShowNotNumberLeftOut(host, load->notNumber, load->notNumberLine);
    free(load->corners);
    free(load);
}

// The viewpoint block, the background, the lights, then each sphere,
// triangle and parallelogram after the fill of its attribute when that
// differs from the one before. Annuli, superquadrics and wave sources have
// no NFF form, and a point goes out only as a corner or centre of these.
void SaveNFFScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state) || !state->points || !state->objects || !state->attributes || !state->globals)
        return;
    const PluginBlock& b = state->block;
    TextOut* out = BeginTextSave(host, path);
    if (!out)
        return;
    const GlobalRec* g = b.globals;
    const double from[3] = {g->fromX, g->fromY, g->fromZ}, at[3] = {g->atX, g->atY, g->atZ};
    const double resolution[2] = {g->columns, g->rows};
    const double backdrop[3] = {g->backgroundR / 255.0, g->backgroundG / 255.0, g->backgroundB / 255.0};
    // NFF holds single precision only: a record with a number it cannot
    // hold is left out (the settings then keep their values on reading).
    LeftOut leftOut;
    CarriedPoints carried;
    if (SinglesFit(from, 3) && SinglesFit(at, 3) && SinglesFit(resolution, 2)) {
        PutText(out, "v\n");
        putLine(out, "from", from, 3);
        putLine(out, "at", at, 3);
        PutText(out, "up 0 1 0\nangle 45\nhither 1\n");
        putLine(out, "resolution", resolution, 2);
    } else {
        ++leftOut.settings;
    }
    if (SinglesFit(backdrop, 3))
        putLine(out, "b", backdrop, 3);
    else
        ++leftOut.settings;

    const int32_t objects = *b.lastObject + 1 > 0 ? *b.lastObject + 1 : 0;
    for (int32_t i = 0; i < objects && !out->file->failed; ++i) {
        const ObjectRec* object = b.objects[i];
        if (!object || object->header.kind != OBJ_LIGHTSOURCE || !validPoint(b, object->light.center))
            continue;
        const LightSourceRec& l = object->light;
        const PointRec* p = b.points[l.center];
        const double v[6] = {p->x, p->y, p->z, l.color[0], l.color[1], l.color[2]};
        if (SinglesFit(v, 6)) {
            putLine(out, "l", v, 6);
            CarryPoints(&carried, b, object);
        } else {
            ++leftOut.objects;
        }
    }

    int16_t fillWritten = -1;
    for (int32_t i = 0; i < objects && !out->file->failed; ++i) {
        const ObjectRec* object = b.objects[i];
        if (!object)
            continue;
        const int16_t kind = object->header.kind;
        if (kind == OBJ_LIGHTSOURCE) {  // written above, where its centre is in the scene
            leftOut.objects += validPoint(b, object->light.center) ? 0 : 1;
            continue;
        }
        int32_t refs[3];
        int count = 0;
        if (kind == OBJ_SPHERE) {
            refs[count++] = object->sphere.center;
        } else if (kind == OBJ_POLYGON || kind == OBJ_PARALLELOGRAM) {
            refs[count++] = object->polygon.pointA;
            refs[count++] = object->polygon.pointB;
            refs[count++] = object->polygon.pointC;
        }
        bool valid = count > 0;
        for (int k = 0; k < count; ++k)
            valid = valid && validPoint(b, refs[k]);
        if (!valid) {  // a kind NFF has no keyword for, or a reference outside the scene
            ++leftOut.objects;
            continue;
        }
        int16_t attribute = object->polygon.attribute;  // at the same place in kinds 1 to 5
        if (attribute < 0 || attribute > *b.lastAttribute)
            attribute = 0;
        bool fits = true;
        for (int k = 0; k < count; ++k)
            fits = fits && pointFits(b, refs[k]);
        if (*b.lastAttribute >= 0) {
            double fill[8];
            fillValues(b, attribute, fill);
            fits = fits && SinglesFit(fill, 8);
        }
        double corner[3] = {};  // a parallelogram's fourth
        if (kind == OBJ_SPHERE) {
            fits = fits && FitsSingle(object->sphere.radius);
        } else if (kind == OBJ_PARALLELOGRAM) {
            // The fourth corner lies opposite A: B + C - A, between B and C.
            const PointRec *pa = b.points[refs[0]], *pb = b.points[refs[1]], *pc = b.points[refs[2]];
            corner[0] = pb->x + pc->x - pa->x;
            corner[1] = pb->y + pc->y - pa->y;
            corner[2] = pb->z + pc->z - pa->z;
            fits = fits && SinglesFit(corner, 3);
        }
        if (!fits) {
            ++leftOut.objects;
            continue;
        }
        CarryPoints(&carried, b, object);
        if (attribute != fillWritten && *b.lastAttribute >= 0) {
            writeFill(out, b, attribute);
            fillWritten = attribute;
        }
        if (kind == OBJ_SPHERE) {
            const PointRec* c = b.points[refs[0]];
            const double v[4] = {c->x, c->y, c->z, object->sphere.radius};
            putLine(out, "s", v, 4);
        } else if (kind == OBJ_POLYGON) {
            PutText(out, "p 3\n");
            for (int k = 0; k < 3; ++k)
                putVertex(out, b.points[refs[k]]);
        } else {
            PutText(out, "p 4\n");
            putVertex(out, b.points[refs[0]]);
            putVertex(out, b.points[refs[1]]);
            putLine(out, "", corner, 3);
            putVertex(out, b.points[refs[2]]);
        }
    }
    leftOut.points = PointsNotCarried(carried, b);
    // Its objects are left out with it.
    for (int16_t i = 0; i <= *b.lastAttribute; ++i) {
        double fill[8];
        fillValues(b, i, fill);
        leftOut.attributes += SinglesFit(fill, 8) ? 0 : 1;
    }
    if (EndTextSave(host, path, out))
        ShowUnwritableLeftOut(host, leftOut);
}

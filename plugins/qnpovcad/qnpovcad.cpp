#include "plugins/qnpovcad/qnpovcad.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

// The tokens a sphere line uses are the first eight: the keyword, the radius
// and, at 5 to 7, the centre. Later tokens are only counted.
constexpr int KEPT_TOKENS = 8;
constexpr size_t TOKEN_SIZE = 256;

struct Primitive {
    const char* keyword;
    long tokens;  // at least this many on its line, the keyword included
};
constexpr Primitive PRIMITIVES[] = {
    {"PLN", 11}, {"TOR", 12}, {"PTH", 11}, {"CYL", 12}, {"BOX", 10}, {"LTS", 10}, {"CON", 12}, {"HFL", 11},
    {"BEZ", 11}, {"SPH", 11}, {"RAW", 11}, {"DSC", 12}, {"ELI", 13}, {"SWP", 11}, {"EXT", 11},
};

// One line read whole: how many tokens it has and the first ones.
struct Line {
    long tokens;
    bool empty;  // nothing before its line end
    char token[KEPT_TOKENS][TOKEN_SIZE];
    size_t length[KEPT_TOKENS];  // whole lengths, kept or not
};

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    TextScanner scan;
    Line line;
};

// Reads the next line, double quotes taken as blanks; false at the end of
// the file.
bool readLine(TextScanner* scan, Line* line)
{
    int c = NextChar(scan);
    if (c == TEXT_END)
        return false;
    line->tokens = 0;
    size_t characters = 0;
    bool inToken = false;
    for (; c != TEXT_END && !TakeLineEnd(scan, c); c = NextChar(scan)) {
        ++characters;
        if (IsTextSpace(c) || c == '"') {
            inToken = false;
            continue;
        }
        const long index = line->tokens - (inToken ? 1 : 0);
        if (!inToken) {
            inToken = true;
            if (line->tokens < LONG_MAX)
                ++line->tokens;
            if (index < KEPT_TOKENS) {
                line->token[index][0] = '\0';
                line->length[index] = 0;
            }
        }
        if (index < KEPT_TOKENS) {
            size_t& length = line->length[index];
            if (length + 1 < TOKEN_SIZE) {
                line->token[index][length] = char(c);
                line->token[index][length + 1] = '\0';
            }
            ++length;
        }
    }
    line->empty = characters == 0;
    return true;
}

const Primitive* findPrimitive(const Line& line)
{
    if (line.tokens == 0)
        return nullptr;
    for (const Primitive& primitive : PRIMITIVES)
        if (line.length[0] == strlen(primitive.keyword) && strcmp(line.token[0], primitive.keyword) == 0)
            return &primitive;
    return nullptr;
}

bool number(const Line& line, int index, double* value)
{
    return ParseLeadingNumber(line.token[index], line.length[index], value);
}

// Makes the sphere of an "SPH" line; false when the line cannot make one.
bool makeSphere(Loader& load)
{
    double radius, x, y, z;
    // A number that is no finite double is as wrong as a missing one.
    if (!number(load.line, 1, &radius) || !number(load.line, 5, &x) || !number(load.line, 6, &y) ||
        !number(load.line, 7, &z))
        return false;
    const PluginHost* host = load.host;
    const PluginBlock& block = load.state->block;
    int32_t center;
    if (!NewScenePoint(host, block.points, x, y, z, 0, nullptr, &center))
        return false;
    const int32_t index = host->newObject(host->context, OBJ_SPHERE);
    if (index == -1)
        return false;
    SphereRec& sphere = block.objects[index]->sphere;
    sphere.kind = OBJ_SPHERE;
    sphere.radius = radius;
    sphere.center = center;
    sphere.attribute = *block.currentAttribute;
    return true;
}

// False when the line is a syntax error.
bool readPrimitive(Loader& load)
{
    const Line& line = load.line;
    const Primitive* primitive = findPrimitive(line);
    if (!primitive)
        return line.tokens == 0 && line.empty;
    if (line.tokens < primitive->tokens)
        return false;
    if (strcmp(primitive->keyword, "SPH") == 0)
        return makeSphere(load);
    return true;  // checked, but nothing in the scene stands for it
}

// A save of a scene none of whose records the format can carry: the old
// file stays as it was, and the one box names what it could not write.
void ShowNothingWritable(const PluginHost* host, const LeftOut& leftOut)
{
    char kinds[300];
    const long total = NameLeftOut(leftOut, kinds, sizeof kinds);
    char text[400];
    snprintf(text, sizeof text, "The scene's %s cannot be written: this format cannot carry %s.\nNothing was written.",
             kinds, total == 1 ? "it" : "them");
    host->message(host->context, true, text, "Error save File", BOX_OK | BOX_ICONSTOP);
}

}  // namespace

void LoadPOVCADScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    FILE* file = OpenSceneFile(host, path, "r", OPEN_FAILURE_LOWERCASE);
    if (!file)
        return;
    Loader load = {};
    load.host = host;
    load.state = state;
    StartTextScanner(&load.scan, file);

    long lineNumber = 0;
    bool syntaxError = false;
    while (readLine(&load.scan, &load.line)) {
        if (lineNumber < LONG_MAX)
            ++lineNumber;
        if (!readPrimitive(load)) {
            syntaxError = true;
            break;
        }
    }
    fclose(file);

    if (syntaxError) {
        char text[64];
        snprintf(text, sizeof text, "Syntax error line: %ld", lineNumber);
        host->message(host->context, false, text, "Error load file", BOX_OK | BOX_ICONSTOP);
    }
}

void SavePOVCADScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;
    const int32_t lastPoint = *block.lastPoint;
    const int32_t points = lastPoint + 1 > 0 ? lastPoint + 1 : 0;

    // Which points the written spheres carry as their centres; no other
    // point has a place in the file.
    uint8_t* carried = static_cast<uint8_t*>(calloc(size_t(points) + 1, 1));
    if (!carried) {
        ShowWriteFailed(host, path);
        return;
    }
    LeftOut leftOut;
    long written = 0;
    auto writable = [&](const ObjectRec* object) {
        if (!object || object->header.kind != OBJ_SPHERE)
            return false;  // only spheres have a form here
        const int32_t center = object->sphere.center;
        if (center < 0 || center > lastPoint || !block.points[center])
            return false;  // refers to nothing
        const PointRec* point = block.points[center];
        // A value that is not finite would not read back.
        return isfinite(object->sphere.radius) && isfinite(point->x) && isfinite(point->y) && isfinite(point->z);
    };
    for (int32_t i = 0; i < objects; ++i) {
        if (writable(block.objects[i])) {
            ++written;
            carried[block.objects[i]->sphere.center] = 1;
        } else {
            ++leftOut.objects;
        }
    }
    for (int32_t i = 0; i < points; ++i)
        if (block.points[i] && !carried[i])
            ++leftOut.points;
    free(carried);
    if (written == 0 && leftOut.objects + leftOut.points > 0) {
        // An empty file in place of the old one would pass for the scene.
        ShowNothingWritable(host, leftOut);
        return;
    }

    SafeFile w;
    if (!OpenSafeFile(&w, path)) {
        ShowCantCreate(host, path);
        return;
    }
    for (int32_t i = 0; i < objects && !w.failed; ++i) {
        const ObjectRec* object = block.objects[i];
        if (!writable(object))
            continue;
        const PointRec* point = block.points[object->sphere.center];
        // Eleven tokens: the keyword, the radius, three unused, the centre, three unused.
        char number[4][40];
        FormatDouble(number[0], sizeof number[0], object->sphere.radius);
        FormatDouble(number[1], sizeof number[1], point->x);
        FormatDouble(number[2], sizeof number[2], point->y);
        FormatDouble(number[3], sizeof number[3], point->z);
        char line[200];
        const int length = snprintf(line, sizeof line, "SPH %s 0 0 0 %s %s %s 0 0 0\r\n", number[0], number[1],
                                    number[2], number[3]);
        if (length > 0 && size_t(length) < sizeof line)
            WriteSafe(&w, line, size_t(length));
        else
            w.failed = true;
    }
    if (!CommitSafeFile(&w))
        ShowWriteFailed(host, path);
    else
        ShowUnwritableLeftOut(host, leftOut);
}

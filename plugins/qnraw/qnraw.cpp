#include "plugins/qnraw/qnraw.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

constexpr const char* MODULE = "qnraw";
// Far longer than any number needs; a longer token is no number.
constexpr size_t TOKEN_SIZE = 256;
constexpr const char* FIRST_ATTRIBUTE_NAME = "QuarnelAtt0";

// ---------------------------------------------------------------- reading

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    TextScanner scan;
    long faces;          // triangles of this load, from 1
    bool stopped;        // a record could not be made: the box has been shown
    const char* incomplete;  // why reading stopped inside a triangle, or null
    long notFinite;      // points and triangles left out for a number beyond a double
    bool progressOwed;   // the last face's text has not been sent
};

bool freshFirstAttribute(const Loader& load)
{
    const AttributeRec* first = load.state->attributes[0];
    return *load.block->lastAttribute == 0 && *load.block->lastObject == -1 && first &&
           strncmp(first->name, FIRST_ATTRIBUTE_NAME, sizeof first->name) == 0;
}

// The name line whose first token is `token`: the token and the rest of its
// line, blanks made "_", names the attribute that the next triangles use.
void readName(Loader& load, const char* token, size_t tokenLength)
{
    char name[ATTRIBUTE_NAME_SIZE] = {};
    const size_t kept = tokenLength < RAW_NAME_LENGTH ? tokenLength : RAW_NAME_LENGTH;
    memcpy(name, token, kept);
    // The rest of the line is read to its end whatever its length.
    ScanRestOfLine(&load.scan, name + kept, RAW_NAME_LENGTH - kept + 1, nullptr);
    for (char& c : name)
        if (IsTextSpace(static_cast<unsigned char>(c)))
            c = '_';

    int32_t index = 0;
    if (!freshFirstAttribute(load)) {
        index = load.host->newAttribute(load.host->context);
        if (index == -1) {
            ShowPluginAllocError(load.host, MODULE, RAW_LINE_ATTRIBUTE);
            load.stopped = true;
            return;
        }
    }
    AttributeRec* attribute = load.state->attributes[index];
    memcpy(attribute->name, name, sizeof attribute->name);
    TerminateField(attribute->name, sizeof attribute->name);
}

// The nine numbers of a triangle, the first already read as `token`. Nothing
// is made unless all nine are there.
// A whole decimal token whose value is beyond a double is still one of the
// nine: it leaves its triangle out, not the rest of the file. It reads as
// infinite.
bool tokenNumber(const char* token, size_t length, double* value)
{
    if (ParseNumber(token, length, value))
        return true;
    if (length == 0 || strlen(token) != length || MatchDecimal(token) != length)
        return false;
    *value = HUGE_VAL;
    return true;
}

// Why a token is not one of the nine: null when it is.
const char* notOfTheNine(const char* token, size_t length, double* value)
{
    if (length >= TOKEN_SIZE)
        return "it holds a word longer than 255 characters";
    return tokenNumber(token, length, value) ? nullptr : "it does not have nine numbers";
}

// Null when all nine were read, else why not.
const char* readNine(Loader& load, const char* token, size_t length, double numbers[9])
{
    if (const char* why = notOfTheNine(token, length, &numbers[0]))
        return why;
    char next[TOKEN_SIZE];
    for (int i = 1; i < 9; ++i) {
        size_t nextLength;
        if (!ScanToken(&load.scan, next, sizeof next, &nextLength))
            return "the file ends inside it";
        if (const char* why = notOfTheNine(next, nextLength, &numbers[i]))
            return why;
    }
    return nullptr;
}

bool nineFinite(const double numbers[9])
{
    for (int i = 0; i < 9; ++i)
        if (!isfinite(numbers[i]))
            return false;
    return true;
}

void reportFace(const Loader& load)
{
    char text[48];
    snprintf(text, sizeof text, "Reading Face %ld      ", load.faces);
    ReportProgress(load.host, load.state, STATUS_LINE_1, text);
}

void makeTriangle(Loader& load, const double numbers[9])
{
    if (load.faces < LONG_MAX)
        ++load.faces;
    if (ProgressWanted(load.host, load.state, &load.progressOwed))
        reportFace(load);

    int32_t corners[3];
    for (int k = 0; k < 3; ++k) {
        if (!NewScenePoint(load.host, load.state->points, numbers[3 * k], numbers[3 * k + 1], numbers[3 * k + 2], 1,
                           nullptr, &corners[k])) {
            ShowPluginAllocError(load.host, MODULE, RAW_LINE_POINT[k]);
            load.stopped = true;
            return;
        }
    }
    const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
    if (index == -1) {
        ShowPluginAllocError(load.host, MODULE, RAW_LINE_FACE);
        load.stopped = true;
        return;
    }
    PolygonRec& face = load.state->objects[index]->polygon;
    face.kind = OBJ_POLYGON;
    face.attribute = *load.block->lastAttribute;
    face.pointA = corners[0];
    face.pointB = corners[1];
    face.pointC = corners[2];
}

// ---------------------------------------------------------------- writing

// The attribute's name as one word that reads back as a name line: blanks
// and control characters become "_", and a name that does not start with a
// letter is given one in front.
void nameLine(const AttributeRec* attribute, int index, char* line, size_t size)
{
    char word[ATTRIBUTE_NAME_SIZE + 1] = {};
    size_t length = 0;
    if (attribute) {
        for (; length < sizeof attribute->name && attribute->name[length]; ++length) {
            const unsigned char c = static_cast<unsigned char>(attribute->name[length]);
            word[length] = c <= ' ' || c == 0x7F ? '_' : char(c);
        }
    }
    if (length == 0)
        snprintf(line, size, "QuarnelAtt%d\r\n", index);
    else if (!IsTextLetter(static_cast<unsigned char>(word[0])))
        snprintf(line, size, "Att_%s\r\n", word);
    else
        snprintf(line, size, "%s\r\n", word);
}

void putTriangle(SafeFile& w, const FaceCorner& a, const FaceCorner& b, const FaceCorner& c)
{
    const double values[9] = {a.x, a.y, a.z, b.x, b.y, b.z, c.x, c.y, c.z};
    char line[320];
    size_t used = 0;
    for (int i = 0; i < 9 && used < sizeof line; ++i) {
        if (i > 0)
            line[used++] = ' ';
        used += size_t(FormatDouble(line + used, sizeof line - used, values[i]));
    }
    if (used + 2 <= sizeof line) {
        memcpy(line + used, "\r\n", 2);
        WriteSafe(&w, line, used + 2);
    } else {
        w.failed = true;
    }
}

bool isFace(const ObjectRec* object)
{
    return object && (object->header.kind == OBJ_POLYGON || object->header.kind == OBJ_PARALLELOGRAM);
}

}  // namespace

void LoadRAWScene(const PluginHost* host, const PluginState* state, const char* path)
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
    StartBinaryTextScanner(&load.scan, file);

    char token[TOKEN_SIZE];
    size_t length;
    while (!load.stopped && ScanToken(&load.scan, token, sizeof token, &length)) {
        if (IsTextLetter(static_cast<unsigned char>(token[0]))) {
            readName(load, token, length);
            continue;
        }
        double numbers[9];
        load.incomplete = readNine(load, token, length, numbers);
        // What follows a broken triangle cannot be told apart from it.
        if (load.incomplete)
            break;
        if (nineFinite(numbers))
            makeTriangle(load, numbers);
        else
            load.notFinite += 4;  // three points and their triangle
    }
    if (load.progressOwed)
        reportFace(load);
    fclose(file);

    if (load.incomplete) {
        char text[SAFE_PATH_SIZE + 160];
        snprintf(text, sizeof text, "Reading stopped at triangle %ld of %s: %s. The triangles before it were kept.",
                 load.faces < LONG_MAX ? load.faces + 1 : LONG_MAX, path, load.incomplete);
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    ShowNotFiniteLeftOut(host, load.notFinite);
}

void SaveRAWScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    const int32_t attributes = *block.lastAttribute + 1 > 0 ? *block.lastAttribute + 1 : 0;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;
    const int32_t points = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;

    // The faces in the order of their attributes (a face whose attribute is
    // outside the scene's goes with attribute 0), each attribute's in scene
    // order.
    int32_t* start = static_cast<int32_t*>(calloc(size_t(attributes) + 2, sizeof(int32_t)));
    int32_t* order = static_cast<int32_t*>(malloc((size_t(objects) + 1) * sizeof(int32_t)));
    // Which points the written triangles carry: a point of its own has no
    // place in a file of triangles.
    uint8_t* carried = static_cast<uint8_t*>(calloc(size_t(points) + 1, 1));
    if (!start || !order || !carried) {
        free(start);
        free(order);
        free(carried);
        ShowWriteFailed(host, path);
        return;
    }
    auto groupOf = [&](const ObjectRec* object) {
        const int32_t attribute = object->polygon.attribute;
        return attribute >= 0 && attribute < attributes ? attribute : 0;
    };
    LeftOut leftOut;
    const int32_t faceObjects = attributes > 0 ? objects : 0;  // no attribute to write them under
    for (int32_t i = 0; i < objects; ++i)
        if (!isFace(state->objects[i]) || i >= faceObjects)
            ++leftOut.objects;  // only triangles have a form here
    for (int32_t i = 0; i < faceObjects; ++i)
        if (isFace(state->objects[i]))
            ++start[groupOf(state->objects[i]) + 2];
    for (int32_t a = 0; a < attributes; ++a)
        start[a + 2] += start[a + 1];
    for (int32_t i = 0; i < faceObjects; ++i)
        if (isFace(state->objects[i]))
            order[start[groupOf(state->objects[i]) + 1]++] = i;
    // Now start[a] is where attribute a's faces begin and start[a + 1] where they end.

    SafeFile w;
    if (!OpenSafeFile(&w, path)) {
        free(start);
        free(order);
        free(carried);
        ShowCantCreate(host, path);
        return;
    }
    for (int32_t a = 0; a < attributes && !w.failed; ++a) {
        char line[64];
        nameLine(state->attributes[a], a, line, sizeof line);
        WriteSafe(&w, line, strlen(line));
        for (int32_t f = start[a]; f < start[a + 1] && !w.failed; ++f) {
            WritableFace taken;
            if (!TakeWritableFace(state->block, state->objects[order[f]], FitsDouble, &taken, &leftOut.objects))
                continue;
            const FaceCorner* c = taken.corner;
            if (!taken.parallelogram) {
                putTriangle(w, c[0], c[1], c[2]);
            } else {
                // The parallelogram A, B, D, C as two triangles turning the same way.
                putTriangle(w, c[0], c[1], c[3]);
                putTriangle(w, c[0], c[3], c[2]);
            }
            carried[c[0].point] = carried[c[1].point] = carried[c[2].point] = 1;
        }
    }
    for (int32_t i = 0; i < points; ++i)
        if (state->points[i] && !carried[i])
            ++leftOut.points;
    free(start);
    free(order);
    free(carried);
    if (!CommitSafeFile(&w))
        ShowWriteFailed(host, path);
    else
        ShowUnwritableLeftOut(host, leftOut);
}

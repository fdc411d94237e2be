#include "plugins/qnvs3d/qnvs3d.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <strings.h>

#include <new>
#include <vector>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

constexpr const char* MODULE = "qnvs3d";
// Room for a number spelled with a run of hundreds of digits; a longer
// token is taken for no number.
constexpr size_t TOKEN_SIZE = 1024;
constexpr size_t HEADER_SIZE = 256;

// ---------------------------------------------------------------- reading

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    const char* path;
    TextScanner scan;
    // Scene index of each point of the file; -1 for one left out.
    std::vector<int32_t> points;
    std::vector<int64_t> numbers;  // the vertex numbers of the polygon being read
    long notFinite = 0;
    long polygons = 0;  // polygons read, from 1
    bool stopped = false;
    RecordProgress count = {STATUS_LINE_2, nullptr, 0, false};  // the last point or triangle made
};

enum Coordinate { COORDINATE_OK, COORDINATE_NOT_FINITE, COORDINATE_BAD };

// A token that is a number in single precision; an infinity, a NaN or a
// number beyond single precision is one that is not finite.
Coordinate readCoordinate(Loader& load, float* value)
{
    char token[TOKEN_SIZE];
    size_t length;
    if (!ScanToken(&load.scan, token, sizeof token, &length) || strlen(token) != length)
        return COORDINATE_BAD;
    if (MatchDecimal(token) == length) {
        *value = strtof(token, nullptr);
        return isfinite(*value) ? COORDINATE_OK : COORDINATE_NOT_FINITE;
    }
    const char* word = token + (*token == '+' || *token == '-' ? 1 : 0);
    if (strcasecmp(word, "inf") == 0 || strcasecmp(word, "infinity") == 0 || strcasecmp(word, "nan") == 0 ||
        strncasecmp(word, "nan(", 4) == 0)
        return COORDINATE_NOT_FINITE;
    return COORDINATE_BAD;
}

// A token that is a whole integer.
bool readInteger(Loader& load, int64_t* value)
{
    char token[TOKEN_SIZE];
    size_t length;
    return ScanToken(&load.scan, token, sizeof token, &length) && strlen(token) == length &&
           ScanInteger(token, value) == length;
}

void progress(Loader& load, unsigned line, const char* text)
{
    ReportProgress(load.host, load.state, line, text);
}

void progressNumber(Loader& load, long value)
{
    ReportRecord(load.host, load.state, &load.count, "%ld", value);
}

// A read that failed: what was read before it stays, and one box says where.
void stopAt(Loader& load, const char* what, long number)
{
    char place[64];
    if (number > 0)
        snprintf(place, sizeof place, "%s %ld", what, number);
    else
        snprintf(place, sizeof place, "the %s", what);
    char text[SAFE_PATH_SIZE + 200];
    snprintf(text, sizeof text,
             "Reading stopped at %s of %s: it is not what a VideoScape GEO file holds there. What was read before it "
             "was kept.",
             place, load.path);
    load.host->message(load.host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    load.stopped = true;
}

// The first line, trimmed, must say "3DG1" in any case.
bool readHeader(Loader& load)
{
    char line[HEADER_SIZE];
    ScanRestOfLine(&load.scan, line, sizeof line, nullptr);
    progress(load, STATUS_LINE_1, "Line: 1     ");
    char* start = line;
    while (IsTextSpace(static_cast<unsigned char>(*start)))
        ++start;
    size_t length = strlen(start);
    while (length > 0 && IsTextSpace(static_cast<unsigned char>(start[length - 1])))
        --length;
    start[length] = '\0';
    if (length == 0) {
        load.host->message(load.host->context, true, "Error load File", "INFO", BOX_OK | BOX_ICONINFORMATION);
        return false;
    }
    if (strcasecmp(start, "3DG1") != 0) {
        load.host->message(load.host->context, true, "Not a VideoScape GEO file", "INFO",
                           BOX_OK | BOX_ICONINFORMATION);
        return false;
    }
    return true;
}

void readPoints(Loader& load)
{
    int64_t count;
    if (!readInteger(load, &count) || count < 0) {
        stopAt(load, "point count", 0);
        return;
    }
    progress(load, STATUS_LINE_1, "Points      ");
    for (int64_t i = 0; i < count; ++i) {
        float xyz[3];
        bool finite = true;
        for (float& value : xyz) {
            const Coordinate read = readCoordinate(load, &value);
            if (read == COORDINATE_BAD) {
                stopAt(load, "point", long(i < LONG_MAX ? i + 1 : LONG_MAX));
                return;
            }
            finite = finite && read == COORDINATE_OK;
        }
        if (!finite) {
            load.points.push_back(-1);
            ++load.notFinite;
            continue;
        }
        int32_t index;
        if (!NewScenePoint(load.host, load.block->points, xyz[0], xyz[1], xyz[2], 1, nullptr, &index)) {
            ShowPluginAllocError(load.host, MODULE, VS3D_LINE_POINT);
            load.stopped = true;
            return;
        }
        load.points.push_back(index);
        progressNumber(load, long(*load.block->lastPoint));
    }
}

// Makes the fan of the polygon's vertex numbers that name points of the
// file; a triangle with a point that was left out is left out too.
void makeFan(Loader& load)
{
    std::vector<int64_t>& k = load.numbers;
    const int64_t count = int64_t(load.points.size());
    size_t kept = 0;
    for (int64_t number : k)
        if (number >= 0 && number < count)
            k[kept++] = number;
    for (size_t i = 0; i + 2 < kept; ++i) {
        const int32_t corners[3] = {load.points[size_t(k[0])], load.points[size_t(k[i + 1])],
                                    load.points[size_t(k[i + 2])]};
        if (corners[0] == -1 || corners[1] == -1 || corners[2] == -1) {
            ++load.notFinite;
            continue;
        }
        const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
        if (index == -1) {
            ShowPluginAllocError(load.host, MODULE, VS3D_LINE_FACE);
            load.stopped = true;
            return;
        }
        PolygonRec& triangle = load.block->objects[index]->polygon;
        triangle.kind = OBJ_POLYGON;
        triangle.attribute = 0;
        triangle.pointA = corners[0];
        triangle.pointB = corners[1];
        triangle.pointC = corners[2];
        progressNumber(load, long(*load.block->lastObject));
    }
}

void readPolygons(Loader& load)
{
    progress(load, STATUS_LINE_1, "Faces       ");
    for (;;) {
        int64_t count;
        if (!readInteger(load, &count))
            return;  // no more polygons
        if (load.polygons < LONG_MAX)
            ++load.polygons;
        load.numbers.clear();
        for (int64_t i = 0; i < count; ++i) {
            int64_t number;
            if (!readInteger(load, &number)) {
                stopAt(load, "polygon", load.polygons);
                return;
            }
            load.numbers.push_back(number);
        }
        char colour[TOKEN_SIZE];
        size_t length;
        char* end = nullptr;
        // A colour longer than the buffer is no number: it was cut.
        const bool read = ScanToken(&load.scan, colour, sizeof colour, &length) && length < sizeof colour;
        const long value = read ? strtol(colour, &end, 0) : 0;
        if (!read || end != colour + length) {
            stopAt(load, "polygon", load.polygons);
            return;
        }
        makeFan(load);
        if (load.stopped || value < 0)
            return;
    }
}

// ---------------------------------------------------------------- writing

struct Vertex {
    double x, y, z;
};

bool writable(const Vertex& v) { return FitsSingle(v.x) && FitsSingle(v.y) && FitsSingle(v.z); }

void putVertex(TextOut& out, const Vertex& v)
{
    char number[3][40];
    FormatSingle(number[0], sizeof number[0], v.x);
    FormatSingle(number[1], sizeof number[1], v.y);
    FormatSingle(number[2], sizeof number[2], v.z);
    PutText(&out, "%s %s %s\r\n", number[0], number[1], number[2]);
}

void saveScene(const PluginHost* host, const PluginState* state, const char* path)
{
    const PluginBlock& block = state->block;
    const int32_t pointCount = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;
    const int32_t objectCount = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;

    // The number of each point in the file, -1 for one that is not written.
    // Every point goes out, so one that cannot is counted like an object.
    std::vector<int32_t> number(size_t(pointCount), -1);
    int32_t written = 0;
    LeftOut leftOut;
    for (int32_t i = 0; i < pointCount; ++i) {
        const PointRec* point = block.points[i];
        if (point && writable({point->x, point->y, point->z}))
            number[size_t(i)] = written++;
        else if (point)
            ++leftOut.points;
    }

    struct Polygon {
        int32_t v[4];
        int count;
    };
    std::vector<Polygon> polygons;
    std::vector<Vertex> extra;  // the fourth corners of parallelograms
    for (int32_t i = 0; i < objectCount; ++i) {
        const ObjectRec* object = block.objects[i];
        if (!object)
            continue;
        // Every point that single precision carries has its number, so a
        // face that the filter takes has all three.
        WritableFace taken;
        if (!TakeWritableFace(block, object, FitsSingle, &taken, &leftOut.objects))
            continue;
        Polygon p = {{0, 0, 0, 0}, 3};
        for (int k = 0; k < 3; ++k)
            p.v[k] = number[size_t(taken.corner[k].point)];
        if (taken.parallelogram) {
            if (written + int64_t(extra.size()) >= INT32_MAX) {
                ++leftOut.objects;
                continue;
            }
            // A, B, the opposite corner, C: the order around the face.
            p.v[3] = p.v[2];
            p.v[2] = written + int32_t(extra.size());
            p.count = 4;
            extra.push_back({taken.corner[3].x, taken.corner[3].y, taken.corner[3].z});
        }
        polygons.push_back(p);
    }

    TextOut* out = BeginTextSave(host, path);
    if (!out)
        return;
    PutText(out, "3DG1\r\n%ld\r\n", long(written) + long(extra.size()));
    for (int32_t i = 0; i < pointCount; ++i)
        if (number[size_t(i)] != -1)
            putVertex(*out, {block.points[i]->x, block.points[i]->y, block.points[i]->z});
    for (const Vertex& v : extra)
        putVertex(*out, v);
    for (const Polygon& p : polygons) {
        PutText(out, "%d", p.count);
        for (int k = 0; k < p.count; ++k)
            PutText(out, " %ld", long(p.v[k]));
        PutText(out, " %d\r\n", VS3D_WRITTEN_COLOUR);
    }
    if (!EndTextSave(host, path, out))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}

}  // namespace

void LoadVS3DScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state) || !path)
        return;
    FILE* file = OpenSceneFile(host, path, "r", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    Loader* load = new (std::nothrow) Loader;
    if (!load) {
        ShowPluginAllocError(host, MODULE, VS3D_LINE_BUFFER);
        fclose(file);
        return;
    }
    load->host = host;
    load->state = state;
    load->block = &state->block;
    load->path = path;
    StartTextScanner(&load->scan, file);
    try {
        if (readHeader(*load)) {
            readPoints(*load);
            if (!load->stopped)
                readPolygons(*load);
        }
    } catch (const std::bad_alloc&) {
        ShowPluginAllocError(host, MODULE, VS3D_LINE_BUFFER);
    }
    SettleRecordProgress(host, state, &load->count);
    // The rest of the file is not used.
    fclose(file);
    ShowNotFiniteLeftOut(host, load->notFinite);
    delete load;
}

void SaveVS3DScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state) || !path)
        return;
    try {
        saveScene(host, state, path);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
    }
}

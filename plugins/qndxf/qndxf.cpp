#include "plugins/qndxf/qndxf.h"

#include <stdlib.h>
#include <strings.h>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

constexpr const char* MODULE = "qndxf";

// What a line says: a group code by its number, one of the four entity
// names that start work, or nothing of interest.
enum : int {
    TOKEN_OTHER = -1,
    TOKEN_BLOCK = -2,
    TOKEN_POLYLINE = -3,
    TOKEN_3DFACE = -4,
    TOKEN_VERTEX = -5,
};

// Polyline flags and vertex flags.
constexpr int16_t POLYLINE_MESH = 16 | 32;
constexpr int16_t POLYLINE_POLYFACE = 64;
constexpr int16_t VERTEX_POLYFACE_POINT = 192;
constexpr int16_t VERTEX_POLYFACE_FACE = 128;

// ---------------------------------------------------------------- reading

struct Lines {
    TextScanner scan;
    char text[DXF_LINE_KEPT + 1];  // the current line, trimmed
    size_t length;
    bool cut;       // the line went on past what was kept
    bool givenBack; // the current line is to be read again
    long number;    // lines read in this load
    bool isZero;    // the current line is the group code 0
    bool afterZero; // the line before it was
};

// Why a record is left out: KEPT when it is not.
enum Reason { KEPT, NOT_FINITE, TOO_LONG, NOT_NUMBER, BEYOND_RANGE };

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    Lines lines;
    bool ended;       // the file ended inside an entity, or a record was refused
    bool cut;         // the file ended inside an entity
    bool refused;     // the program refused a record: its box has been shown
    bool complete;    // the end-of-file marker was met
    long notFinite;   // records left out for values that are not finite
    long tooLong;     // ... for a number longer than a line keeps
    long notNumber;   // ... for a coordinate missing or not a number
    long beyondRange; // records left out for integers beyond their 16 bits
    long damagedAt;   // the line where a group code should stand and does not; 0: none
    bool progressOwed; // the last line's number has not been sent
    // The name of the BLOCK met last, on the same line as the number: a file
    // may define any number of blocks. Whichever of the two came last is the
    // one left owed.
    TextProgress blockName;
};

bool isBlank(int c) { return IsTextSpace(c); }

// The whole line compared with an upper-case keyword, letters in either case.
bool sameWord(const char* text, size_t length, const char* keyword)
{
    size_t i = 0;
    for (; i < length && keyword[i]; ++i) {
        char c = text[i];
        if (c >= 'a' && c <= 'z')
            c = char(c - 'a' + 'A');
        if (c != keyword[i])
            return false;
    }
    return i == length && keyword[i] == '\0';
}

int tokenOf(const Lines& lines)
{
    const char* t = lines.text;
    const size_t n = lines.length;
    if (lines.cut || n == 0)
        return TOKEN_OTHER;
    if (t[0] >= '0' && t[0] <= '9') {
        if (n == 1)
            return t[0] - '0';
        if (n == 2 && t[0] != '0' && t[1] >= '0' && t[1] <= '9')
            return (t[0] - '0') * 10 + (t[1] - '0');
        if (sameWord(t, n, "3DFACE"))
            return TOKEN_3DFACE;
        return TOKEN_OTHER;
    }
    if (sameWord(t, n, "VERTEX"))
        return TOKEN_VERTEX;
    if (sameWord(t, n, "POLYLINE"))
        return TOKEN_POLYLINE;
    if (sameWord(t, n, "BLOCK"))
        return TOKEN_BLOCK;
    return TOKEN_OTHER;
}

void reportLine(const Loader& load)
{
    char text[40];
    snprintf(text, sizeof text, "Line: %ld     ", load.lines.number);
    ReportProgress(load.host, load.state, STATUS_LINE_1, text);
}

// Reads the next line whole, keeping its first characters trimmed of blanks
// at both ends; false at the end of the file.
bool nextLine(Loader& load)
{
    Lines& lines = load.lines;
    if (lines.givenBack) {
        lines.givenBack = false;
        return true;
    }
    if (PeekChar(&lines.scan) == TEXT_END)
        return false;
    size_t whole;
    ScanRestOfLine(&lines.scan, lines.text, sizeof lines.text, &whole);
    size_t kept = whole < DXF_LINE_KEPT ? whole : DXF_LINE_KEPT;
    lines.cut = whole > kept;
    size_t start = 0;
    while (start < kept && isBlank(static_cast<unsigned char>(lines.text[start])))
        ++start;
    while (kept > start && isBlank(static_cast<unsigned char>(lines.text[kept - 1])))
        --kept;
    lines.length = kept - start;
    if (start > 0)
        memmove(lines.text, lines.text + start, lines.length);
    lines.text[lines.length] = '\0';
    lines.afterZero = lines.isZero;
    lines.isZero = !lines.cut && lines.length == 1 && lines.text[0] == '0';

    ++lines.number;
    if (ProgressWanted(load.host, load.state, &load.progressOwed))
        reportLine(load);
    load.blockName.owed = false;
    return true;
}

// The current line is read again by the next nextLine.
void giveBack(Loader& load) { load.lines.givenBack = true; }

// A group code is an integer. Anything else where one should stand (an
// empty line, a word, a number with a point) means that the pairs of lines
// have slipped, and every value after it would be read under the wrong code.
bool isGroupCode(const Lines& lines)
{
    if (lines.cut || lines.length == 0)
        return false;
    size_t i = lines.text[0] == '-' ? 1 : 0;
    if (i == lines.length)
        return false;
    for (; i < lines.length; ++i)
        if (lines.text[i] < '0' || lines.text[i] > '9')
            return false;
    return true;
}

// The next group code of an entity; false (the load ends) at the end of the
// file, or at a line that is no group code: that is damage, and nothing
// after it is read.
bool nextCode(Loader& load, int* token)
{
    if (!nextLine(load)) {
        load.ended = load.cut = true;
        return false;
    }
    if (!isGroupCode(load.lines)) {
        load.ended = true;
        load.damagedAt = load.lines.number;
        return false;
    }
    *token = tokenOf(load.lines);
    return true;
}

// After the code 0 that ends an entity: the next line names the next
// entity, and a name is never a number. A group code there means that the
// pairs slipped inside the entity just read (an empty or missing line made
// a value line of a code line), and that its 0 was one of its values: the
// load stops there, and the entity is not made. The line is read again by
// whoever reads on. True when it is no group code or the file has ended.
bool nextIsName(Loader& load)
{
    if (!nextLine(load))
        return true;
    if (isGroupCode(load.lines)) {
        load.ended = true;
        load.damagedAt = load.lines.number;
        return false;
    }
    giveBack(load);
    return true;
}

bool nextValue(Loader& load)
{
    if (!nextLine(load)) {
        load.ended = load.cut = true;
        return false;
    }
    return true;
}

// The value line as a coordinate: the whole line must be one finite number
// in the decimal or exponent form. A line that is empty, a word, or a number
// with more after it ("0x10", "0,5") is no coordinate: reading its leading
// number would put the corner at a place the file never gave.
Reason numberValue(const Lines& lines, double* value)
{
    const char* word = lines.text + (lines.text[0] == '+' || lines.text[0] == '-' ? 1 : 0);
    // What the library conversions read as an infinity or NaN.
    if (strncasecmp(word, "inf", 3) == 0 || strncasecmp(word, "nan", 3) == 0)
        return NOT_FINITE;
    const bool decimal = lines.length > 0 && MatchDecimal(lines.text) == lines.length;
    if (lines.cut)
        return decimal ? TOO_LONG : NOT_NUMBER;
    if (ParseNumber(lines.text, lines.length, value))
        return KEPT;
    return decimal ? NOT_FINITE : NOT_NUMBER;
}

// Counts a record left out for `why`.
void countLeftOut(Loader& load, Reason why)
{
    switch (why) {
    case NOT_FINITE: ++load.notFinite; break;
    case TOO_LONG: ++load.tooLong; break;
    case NOT_NUMBER: ++load.notNumber; break;
    case BEYOND_RANGE: ++load.beyondRange; break;
    case KEPT: break;
    }
}

// The leading integer of the value line, 0 when there is none; false when
// it lies beyond the 16 bits that hold it.
bool integerValue(const Lines& lines, int16_t* value)
{
    int64_t number = 0;
    ScanInteger(lines.text, &number);
    if (number < INT16_MIN || number > INT16_MAX)
        return false;
    *value = int16_t(number);
    return true;
}

// Records left out because an integer of theirs lies beyond its 16 bits:
// one box per load.
void showBeyondRange(const PluginHost* host, long count)
{
    if (count <= 0)
        return;
    char text[160];
    if (count == 1)
        snprintf(text, sizeof text,
                 "1 record of the file was left out: it holds a number beyond what the format can hold.");
    else
        snprintf(text, sizeof text,
                 "%ld records of the file were left out: they hold numbers beyond what the format can hold.", count);
    host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
}

void infoBox(Loader& load, const char* format)
{
    char text[96];
    snprintf(text, sizeof text, format, load.lines.number);
    load.host->message(load.host->context, true, text, "INFO", BOX_OK | BOX_ICONINFORMATION);
}

// A point with `active` set; -1 (the box shown, the load ended) when the
// program refuses it.
int32_t makePoint(Loader& load, double x, double y, double z, int line)
{
    int32_t index;
    if (!NewScenePoint(load.host, load.block->points, x, y, z, 1, nullptr, &index)) {
        ShowPluginAllocError(load.host, MODULE, line);
        load.ended = load.refused = true;
    }
    return index;
}

bool makeTriangle(Loader& load, int32_t a, int32_t b, int32_t c, int line)
{
    const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
    if (index == -1) {
        ShowPluginAllocError(load.host, MODULE, line);
        load.ended = load.refused = true;
        return false;
    }
    PolygonRec& face = load.block->objects[index]->polygon;
    face.kind = OBJ_POLYGON;
    face.attribute = 0;
    face.pointA = a;
    face.pointB = b;
    face.pointC = c;
    return true;
}

// BLOCK: only its name is shown; the entities of the definition are met by
// the main scan like any others.
void readBlock(Loader& load)
{
    int code;
    while (nextCode(load, &code) && code != 0) {
        if (!nextValue(load))
            return;
        if (code == 2) {
            char text[DXF_LINE_KEPT + 24];
            snprintf(text, sizeof text, "%s              ", load.lines.text);
            ReportText(load.host, load.state, &load.blockName, text);
            load.progressOwed = false;
            return;
        }
    }
}

// 3DFACE: three or four corners. A coordinate of the fourth corner that the
// entity does not give is the third corner's, in whichever order the codes
// come.
void readFace(Loader& load)
{
    double corner[4][3] = {};
    bool fourthGiven[3] = {};
    Reason why = KEPT;
    int code;
    while (nextCode(load, &code) && code != 0) {
        if (!nextValue(load))
            return;
        const int group = code / 10, axis = code % 10;
        if (code < 10 || group > 3 || axis > 3)
            continue;
        double value;
        const Reason read = numberValue(load.lines, &value);
        if (read != KEPT) {
            why = why == KEPT ? read : why;
            continue;
        }
        corner[axis][group - 1] = value;
        if (axis == 3)
            fourthGiven[group - 1] = true;
    }
    if (load.ended || !nextIsName(load))
        return;
    if (why != KEPT) {
        countLeftOut(load, why);
        return;
    }
    for (int k = 0; k < 3; ++k)
        if (!fourthGiven[k])
            corner[3][k] = corner[2][k];
    const bool four = corner[3][0] != corner[2][0] || corner[3][1] != corner[2][1] || corner[3][2] != corner[2][2];

    int32_t points[4];
    for (int i = 0; i < (four ? 4 : 3); ++i) {
        points[i] = makePoint(load, corner[i][0], corner[i][1], -corner[i][2], DXF_LINE_FACE_POINT);
        if (points[i] == -1)
            return;
    }
    if (!makeTriangle(load, points[0], points[1], points[2], DXF_LINE_FACE))
        return;
    if (four)
        makeTriangle(load, points[0], points[2], points[3], DXF_LINE_FACE);
}

struct Vertex {
    double x, y, z;
    int16_t flags;
    int16_t index[4];  // polyface vertex numbers, codes 71 to 74
    Reason number;     // why a coordinate of it could not be read; KEPT: all were
    bool fits;         // every integer within its 16 bits
    int32_t point;     // the scene point made for it, -1 for none
};

struct VertexTable {
    Vertex* entries;
    int32_t count;
    int32_t capacity;
};

bool appendVertex(Loader& load, VertexTable& table, const Vertex& vertex)
{
    if (table.count == table.capacity) {
        // The counts of the header are not trusted: the table grows with
        // the vertices that are really there.
        const int32_t capacity = table.capacity ? (table.capacity < (1 << 29) ? table.capacity * 2 : 0) : 64;
        void* grown = capacity ? realloc(table.entries, size_t(capacity) * sizeof(Vertex)) : nullptr;
        if (!grown) {
            ShowPluginAllocError(load.host, MODULE, DXF_LINE_VERTEX_TABLE);
            load.ended = load.refused = true;
            return false;
        }
        table.entries = static_cast<Vertex*>(grown);
        table.capacity = capacity;
    }
    table.entries[table.count++] = vertex;
    return true;
}

// Up to `expected` VERTEX entities. A line where a VERTEX should stand ends
// the list with one box and is left for the main scan, so that it cannot
// swallow the entity that it starts.
void readVertices(Loader& load, int64_t expected, const char* missing, VertexTable& table)
{
    for (int64_t slot = 0; slot < expected && !load.ended; ++slot) {
        if (!nextValue(load))
            return;
        if (tokenOf(load.lines) != TOKEN_VERTEX) {
            infoBox(load, missing);
            giveBack(load);
            return;
        }
        Vertex vertex = {};
        vertex.number = KEPT;
        vertex.fits = true;
        vertex.point = -1;
        bool complete = false;
        int code;
        for (;;) {
            if (!nextCode(load, &code))
                break;
            if (code == 0) {
                complete = true;
                break;
            }
            if (!nextValue(load))
                break;
            // Codes not read here (handles, owners, layers and the like) are passed over.
            double value;
            switch (code) {
            case 10:
            case 20:
            case 30: {
                const Reason read = numberValue(load.lines, &value);
                if (read != KEPT)
                    vertex.number = vertex.number == KEPT ? read : vertex.number;
                else
                    (code == 10 ? vertex.x : code == 20 ? vertex.y : vertex.z) = value;
                break;
            }
            case 70:
                if (!integerValue(load.lines, &vertex.flags))
                    vertex.fits = false;
                break;
            case 71:
            case 72:
            case 73:
            case 74:
                if (!integerValue(load.lines, &vertex.index[code - 71]))
                    vertex.fits = false;
                break;
            default:
                break;
            }
        }
        if (!complete) {
            // A line that is no group code has its own box.
            if (!load.damagedAt)
                infoBox(load, "Error Reading VERTEX! line# %ld");
            return;
        }
        if (!nextIsName(load))
            return;
        if (!appendVertex(load, table, vertex))
            return;
    }
}

// Why a vertex makes nothing: a coordinate first, then an integer.
Reason vertexReason(const Vertex& v) { return v.number != KEPT ? v.number : v.fits ? KEPT : BEYOND_RANGE; }

// Points for the vertices in file order; a vertex with a coordinate that
// could not be read, or an integer beyond 16 bits, is left out and has no
// point.
void makeMeshPoints(Loader& load, VertexTable& table)
{
    for (int32_t k = 0; k < table.count && !load.ended; ++k) {
        Vertex& v = table.entries[k];
        if (vertexReason(v) != KEPT) {
            countLeftOut(load, vertexReason(v));
            continue;
        }
        v.point = makePoint(load, v.x, v.y, -v.z, DXF_LINE_MESH_POINT);
    }
}

// meshM rows of meshN vertices, meshN varying fastest; two triangles for
// every cell whose four corners were made.
void makeMeshFaces(Loader& load, const VertexTable& table, int16_t meshM, int16_t meshN)
{
    if (meshM < 2 || meshN < 2)
        return;
    for (int32_t m = 0; m + 1 < meshM && !load.ended; ++m) {
        if (int64_t(m + 1) * meshN >= table.count)
            return;
        for (int32_t n = 0; n + 1 < meshN && !load.ended; ++n) {
            const int64_t k00 = int64_t(m) * meshN + n, k10 = k00 + meshN;
            if (k10 + 1 >= table.count)
                return;
            const int32_t p00 = table.entries[k00].point, p01 = table.entries[k00 + 1].point;
            const int32_t p10 = table.entries[k10].point, p11 = table.entries[k10 + 1].point;
            if (p00 == -1 || p01 == -1 || p10 == -1 || p11 == -1)
                continue;
            if (makeTriangle(load, p00, p10, p11, DXF_LINE_MESH_FACE))
                makeTriangle(load, p00, p11, p01, DXF_LINE_MESH_FACE);
        }
    }
}

void readPolygonMesh(Loader& load, int16_t meshM, int16_t meshN, int16_t densityM, int16_t densityN)
{
    VertexTable table = {};
    const int64_t expected = int64_t(meshM) * meshN + int64_t(densityM) * densityN;
    readVertices(load, expected, "Error Can't Find VERTEX! line# %ld", table);
    // What was read before a damage is built; the load ends afterwards.
    const bool ended = load.ended;
    load.ended = false;
    makeMeshPoints(load, table);
    makeMeshFaces(load, table, meshM, meshN);
    load.ended = load.ended || ended;
    free(table.entries);
}

// The scene point of polyface vertex number `number` (from 1, its sign
// marking an invisible edge); NO_VERTEX for 0 or a number past the
// vertices, and leftOutMark of its reason for a vertex that was left out.
constexpr int32_t NO_VERTEX = -1;
int32_t leftOutMark(Reason why) { return NO_VERTEX - int32_t(why); }
Reason markReason(int32_t point) { return point < NO_VERTEX ? Reason(NO_VERTEX - point) : KEPT; }
int32_t polyfacePoint(const int32_t* points, int32_t count, int16_t number)
{
    const int32_t n = number < 0 ? -int32_t(number) : int32_t(number);
    if (n < 1 || n > count)
        return NO_VERTEX;
    return points[n - 1];
}

void readPolyfaceMesh(Loader& load, int16_t vertexCount, int16_t faceCount)
{
    VertexTable table = {};
    readVertices(load, int64_t(vertexCount) + faceCount, "Error Reading VERTEX! line# %ld", table);
    const bool ended = load.ended;
    load.ended = false;

    int32_t* points = static_cast<int32_t*>(malloc((size_t(table.count) + 1) * sizeof(int32_t)));
    if (!points) {
        ShowPluginAllocError(load.host, MODULE, DXF_LINE_VERTEX_TABLE);
        load.ended = load.refused = true;
    }
    int32_t made = 0;
    for (int32_t k = 0; k < table.count && !load.ended; ++k) {
        const Vertex& v = table.entries[k];
        const Reason why = vertexReason(v);
        if (why != KEPT && v.flags != VERTEX_POLYFACE_POINT) {
            // A face, or a vertex whose flags lie beyond 16 bits: it makes nothing.
            countLeftOut(load, why);
            continue;
        }
        if (v.flags != VERTEX_POLYFACE_POINT)
            continue;
        if (why != KEPT) {
            countLeftOut(load, why);
            points[made++] = leftOutMark(why);
            continue;
        }
        // Polyface meshes exchange y and z and keep their signs.
        const int32_t index = makePoint(load, v.x, v.z, v.y, DXF_LINE_POLYFACE_POINT);
        points[made++] = index;
    }
    for (int32_t k = 0; k < table.count && !load.ended; ++k) {
        const Vertex& v = table.entries[k];
        if (v.flags != VERTEX_POLYFACE_FACE || vertexReason(v) != KEPT)
            continue;
        const int32_t a = polyfacePoint(points, made, v.index[2]);
        const int32_t b = polyfacePoint(points, made, v.index[1]);
        const int32_t c = polyfacePoint(points, made, v.index[0]);
        // A four-sided face: its second half, turning the same way.
        const int32_t d = v.index[3] == 0 ? NO_VERTEX : polyfacePoint(points, made, v.index[3]);
        const bool first = a >= 0 && b >= 0 && c >= 0, second = d >= 0 && a >= 0 && c >= 0;
        // A face that stands on a vertex that was left out is left out for
        // the same reason, counted once.
        Reason why = KEPT;
        auto standsOn = [&why](int32_t point) { why = why == KEPT ? markReason(point) : why; };
        if (!first)
            standsOn(a), standsOn(b), standsOn(c);
        if (!second && v.index[3] != 0)
            standsOn(d), standsOn(a), standsOn(c);
        countLeftOut(load, why);
        if (first && !makeTriangle(load, a, b, c, DXF_LINE_POLYFACE_FACE))
            break;
        if (second && !makeTriangle(load, d, a, c, DXF_LINE_POLYFACE_FACE))
            break;
    }
    free(points);
    load.ended = load.ended || ended;
    free(table.entries);
}

void readPolyline(Loader& load)
{
    int16_t flags = 0, meshM = 0, meshN = 0, densityM = 0, densityN = 0;
    bool fits = true;
    int code;
    while (nextCode(load, &code) && code != 0) {
        if (!nextValue(load))
            return;
        int16_t* field = nullptr;
        switch (code) {
        case 70: field = &flags; break;
        case 71: field = &meshM; break;
        case 72: field = &meshN; break;
        case 73: field = &densityM; break;
        case 74: field = &densityN; break;
        default: break;
        }
        if (field && !integerValue(load.lines, field))
            fits = false;
    }
    if (load.ended || !nextIsName(load))
        return;
    if (!fits) {
        // Its kind or its size is unknown: nothing is built, and the main
        // scan passes its vertices.
        ++load.beyondRange;
        return;
    }
    if (flags & POLYLINE_MESH)
        readPolygonMesh(load, meshM, meshN, densityM, densityN);
    else if (flags & POLYLINE_POLYFACE)
        readPolyfaceMesh(load, meshM, meshN);
    // Other polylines build nothing: the main scan passes their vertices.
}

// ---------------------------------------------------------------- writing

struct Corner {
    double x, y, z;
};

// A number in the fewest digits that read back exactly: "%.15g" where that
// reads back, and a form no longer than "%.17g" otherwise.
void putNumber(TextOut& out, int code, double value)
{
    char number[40];
    FormatShortestDouble(number, sizeof number, value, 15);
    PutText(&out, "%3d\r\n%s\r\n", code, number);
}

void putFace(TextOut& out, const Corner corners[4])
{
    PutText(&out, "  0\r\n3DFACE\r\n  8\r\n0\r\n");
    for (int i = 0; i < 4; ++i) {
        // A load negates z again.
        putNumber(out, 10 + i, corners[i].x);
        putNumber(out, 20 + i, corners[i].y);
        putNumber(out, 30 + i, -corners[i].z);
    }
}

}  // namespace

void LoadDXFScene(const PluginHost* host, const PluginState* state, const char* path)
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
    load.blockName.line = STATUS_LINE_1;
    StartBinaryTextScanner(&load.lines.scan, file);
    const int32_t firstPoint = *load.block->lastPoint + 1, firstObject = *load.block->lastObject + 1;

    while (!load.ended && nextLine(load)) {
        if (load.lines.afterZero && !load.lines.cut && sameWord(load.lines.text, load.lines.length, "EOF"))
            load.complete = true;
        switch (tokenOf(load.lines)) {
        case TOKEN_BLOCK: readBlock(load); break;
        case TOKEN_POLYLINE: readPolyline(load); break;
        case TOKEN_3DFACE: readFace(load); break;
        default: break;
        }
    }
    if (load.progressOwed)
        reportLine(load);
    SettleTextProgress(host, state, &load.blockName);
    fclose(file);
    ShowNotFiniteLeftOut(host, load.notFinite);
    ShowNotNumberLeftOut(host, load.notNumber);
    ShowTooLongLeftOut(host, load.tooLong, long(DXF_LINE_KEPT));
    showBeyondRange(host, load.beyondRange);
    // A file cut short keeps what came before the cut, and says so; an empty
    // file has nothing to cut.
    char cause[96] = "";
    if (load.damagedAt)
        snprintf(cause, sizeof cause, "has no group code at line %ld, where one should stand", load.damagedAt);
    else if (load.cut)
        snprintf(cause, sizeof cause, "ends early, inside an entity at line %ld", load.lines.number);
    else if (!load.refused && !load.complete && load.lines.number > 0)
        snprintf(cause, sizeof cause, "ends early, at line %ld, without its end-of-file marker", load.lines.number);
    if (cause[0])
        ShowStoppedEarly(host, "DXF", path, cause, long(*load.block->lastPoint + 1 - firstPoint),
                         long(*load.block->lastObject + 1 - firstObject));
}

void SaveDXFScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state))
        return;
    const PluginBlock& block = state->block;
    const int32_t lastPoint = *block.lastPoint;
    const int32_t points = lastPoint + 1 > 0 ? lastPoint + 1 : 0;
    const int32_t objects = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;

    // Which points the written faces carry: every other one has no place in
    // a file of faces.
    uint8_t* carried = static_cast<uint8_t*>(calloc(size_t(points) + 1, 1));
    if (!carried) {
        ShowWriteFailed(host, path);
        return;
    }
    TextOut* out = BeginTextSave(host, path);
    if (!out) {
        free(carried);
        return;
    }
    PutText(out, "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n");
    LeftOut leftOut;
    for (int32_t i = 0; i < objects && !out->file->failed; ++i) {
        WritableFace taken;
        if (!TakeWritableFace(block, block.objects[i], FitsDouble, &taken, &leftOut.objects))
            continue;
        // A triangle repeats C; the parallelogram goes A, B, B + C - A, C as
        // one four-corner face.
        const int order[4] = {0, 1, taken.parallelogram ? 3 : 2, 2};
        Corner four[4];
        for (int k = 0; k < 4; ++k)
            four[k] = {taken.corner[order[k]].x, taken.corner[order[k]].y, taken.corner[order[k]].z};
        putFace(*out, four);
        for (int k = 0; k < 3; ++k)
            carried[taken.corner[k].point] = 1;
    }
    PutText(out, "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    for (int32_t i = 0; i < points; ++i)
        if (block.points[i] && !carried[i])
            ++leftOut.points;
    free(carried);
    if (!EndTextSave(host, path, out))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}

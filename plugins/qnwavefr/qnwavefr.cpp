#include "plugins/qnwavefr/qnwavefr.h"

#include <limits.h>
#include <math.h>
#include <stdlib.h>
#include <strings.h>

#include <algorithm>
#include <new>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "plugins/support/scenesteps.h"
#include "plugins/support/textio.h"
#include "plugins/support/textscan.h"

namespace {

constexpr const char* MODULE = "qnwavefr";
constexpr const char* FIRST_ATTRIBUTE_NAME = "QuarnelAtt0";
// The group of the faces that stand before the first group line.
constexpr const char* IMPLICIT_GROUP = "default";
// At most this much of a material line is shown.
constexpr size_t MATERIAL_TEXT_LENGTH = 254;

bool isBlank(char c) { return c == ' ' || c == '\t'; }

enum LineRead { LINE_READ, LINE_NONE, LINE_TOO_LONG };

// Reads the next line whole, without its line end (as TakeLineEnd reads
// it): LINE_NONE at the end of the text. A line longer than
// WAVEFRONT_LINE_LIMIT is not kept: LINE_TOO_LONG as soon as it is seen to
// be, so that a file without line ends costs no more than the limit.
LineRead readLine(TextScanner* scan, std::string& line)
{
    line.clear();
    if (PeekChar(scan) == TEXT_END)
        return LINE_NONE;
    for (;;) {
        if (scan->position == scan->length && !RefillTextScanner(scan))
            break;
        const unsigned char* start = scan->buffer + scan->position;
        const size_t available = scan->length - scan->position;
        size_t length = 0;
        while (length < available && start[length] != '\n' && start[length] != '\r')
            ++length;
        if (length > WAVEFRONT_LINE_LIMIT - line.size())
            return LINE_TOO_LONG;
        line.append(reinterpret_cast<const char*>(start), length);
        scan->position += length;
        if (length < available) {
            TakeLineEnd(scan, NextChar(scan));
            break;
        }
    }
    return LINE_READ;
}

// ---------------------------------------------------------------- materials

void listMaterials(const PluginHost* host, const char* path)
{
    char sidePath[WAVEFRONT_MATERIAL_PATH_SIZE];
    if (!WavefrontMaterialPath(path, sidePath, sizeof sidePath))
        return;
    FILE* file = fopen(sidePath, "rb");
    if (!file)
        return;
    TextScanner scan;
    StartBinaryTextScanner(&scan, file);
    std::string line;
    LineRead read;
    while ((read = readLine(&scan, line)) != LINE_NONE) {
        if (read == LINE_TOO_LONG) {
            // Only a listing: the object file is read all the same.
            char text[WAVEFRONT_MATERIAL_PATH_SIZE + 200];
            snprintf(text, sizeof text,
                     "Damaged Wavefront material file: %s holds a line longer than %ld characters.\nThe materials "
                     "named before it were listed; the rest of the file was not read.",
                     sidePath, long(WAVEFRONT_LINE_LIMIT));
            host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
            break;
        }
        const char* word = strstr(line.c_str(), "newmtl");
        if (!word)
            continue;
        // The rest of the line after the word that holds "newmtl".
        const char* name = word;
        while (*name && !isBlank(*name))
            ++name;
        while (isBlank(*name))
            ++name;
        char text[MATERIAL_TEXT_LENGTH + 1];
        snprintf(text, sizeof text, "%s", name);
        host->message(host->context, true, text, "Found Material", BOX_OK | BOX_ICONINFORMATION);
    }
    fclose(file);
}

// ---------------------------------------------------------------- reading

// What stands for a vertex left out, and why.
constexpr int32_t NOT_FINITE = -1;
constexpr int32_t NOT_NUMBER = -2;

struct Group {
    std::string name;
    bool listed;  // named by a group line of its own: it gets an attribute
};

struct Face {
    int32_t group;
    size_t first;  // where its corners start in Loader::corners
    size_t count;
};

struct Loader {
    const PluginHost* host;
    const PluginState* state;
    const PluginBlock* block;
    TextScanner scan;
    // Scene index of each vertex of the file in file order; NOT_FINITE or
    // NOT_NUMBER for one left out.
    std::vector<int32_t> vertices;
    std::vector<Group> groups;
    std::unordered_map<std::string, int32_t> groupIds;
    std::vector<int32_t> listed;  // groups with attributes, in the order of their first line
    int32_t current = -1;         // the group named last; -1 before the first group line
    // The 1-based vertex numbers of every face, 0 for a number that can name
    // no vertex of the file.
    std::vector<int32_t> corners;
    std::vector<Face> faces;
    long notFinite = 0;      // points and faces left out for their values
    long notNumber = 0;      // ... for a number missing or of another kind
    bool cut = false;        // the file ends inside a record of its last line
    long badFaces = 0;       // faces that name vertices the file does not have
    bool stopped = false;    // a record could not be made: the box has been shown
    bool tooLong = false;    // reading ended at a line longer than any a face needs
    long vertexLines = 0;    // the vertex lines read, made into points or not
    bool noAttribute = false;  // an attribute could not be made
    // The count of vertex lines and the last point made, on the same line.
    RecordProgress pointCount = {STATUS_LINE_1, nullptr, 0, false};
    RecordProgress triangleCount = {STATUS_LINE_2, nullptr, 0, false};  // the last triangle made
    TextProgress groupText = {STATUS_LINE_3, false, {}};                 // the group being made
};

bool freshFirstAttribute(const Loader& load)
{
    const AttributeRec* first = load.state->attributes[0];
    return *load.block->lastAttribute == 0 && *load.block->lastObject == -1 && first &&
           strncmp(first->name, FIRST_ATTRIBUTE_NAME, sizeof first->name) == 0;
}

// The group's name in a group line: what follows its first two characters,
// cut to the name's length, blanks made "_".
std::string groupName(const std::string& line)
{
    std::string name = line.size() > 2 ? line.substr(2, WAVEFRONT_NAME_LENGTH) : std::string();
    name.resize(strlen(name.c_str()));  // a name ends at a NUL
    for (char& c : name)
        if (IsTextSpace(static_cast<unsigned char>(c)))
            c = '_';
    return name;
}

int32_t groupId(Loader& load, const std::string& name)
{
    auto found = load.groupIds.find(name);
    if (found != load.groupIds.end())
        return found->second;
    const int32_t id = int32_t(load.groups.size());
    load.groups.push_back({name, false});
    load.groupIds.emplace(name, id);
    return id;
}

// A group that gets an attribute: the first one of a fresh scene takes
// attribute 0, every other one a new attribute. After one attribute could not
// be made no more are asked for.
void listGroup(Loader& load, int32_t id)
{
    Group& group = load.groups[size_t(id)];
    if (group.listed)
        return;
    group.listed = true;
    load.listed.push_back(id);
    int32_t index = 0;
    // Only the first group may take it, even when named like it.
    if (load.listed.size() > 1 || !freshFirstAttribute(load)) {
        if (load.noAttribute)
            return;
        index = load.host->newAttribute(load.host->context);
        if (index == -1) {
            ShowPluginAllocError(load.host, MODULE, WAVEFRONT_LINE_ATTRIBUTE);
            load.noAttribute = true;
            return;
        }
    }
    AttributeRec* attribute = load.state->attributes[index];
    memset(attribute->name, 0, sizeof attribute->name);
    memcpy(attribute->name, group.name.c_str(), group.name.size());
}

void readGroupLine(Loader& load, const std::string& line)
{
    load.current = groupId(load, groupName(line));
    // "g" alone names the empty group; "g" glued to a word names a group
    // but lists none.
    if (line.size() == 1 || isBlank(line[1]))
        listGroup(load, load.current);
}

// Why a vertex line makes no point.
enum VertexRead { VERTEX_READ, VERTEX_NOT_FINITE, VERTEX_NOT_NUMBER, VERTEX_SHORT };

// The three numbers of a vertex line; each must start where the blanks
// before it end, and what follows the third is not read.
VertexRead vertexNumbers(char* text, float xyz[3])
{
    for (int k = 0; k < 3; ++k) {
        while (isBlank(*text))
            ++text;
        if (*text == '\0')
            return VERTEX_SHORT;
        const size_t used = ScanSingle(text, &xyz[k]);
        if (used == 0) {
            // A decimal number beyond single precision, or an infinity or
            // NaN spelt out, is a number that is not finite.
            const char* word = text + (*text == '+' || *text == '-' ? 1 : 0);
            const bool spelt = strncasecmp(word, "inf", 3) == 0 || strncasecmp(word, "nan", 3) == 0;
            return MatchDecimal(text) > 0 || spelt ? VERTEX_NOT_FINITE : VERTEX_NOT_NUMBER;
        }
        text += used;
    }
    return VERTEX_READ;
}

void readVertex(Loader& load, std::string& line)
{
    ++load.vertexLines;
    ReportRecord(load.host, load.state, &load.pointCount, "Pnt#: %ld  ", load.vertexLines);
    float xyz[3];
    const VertexRead read = vertexNumbers(&line[2], xyz);
    if (read != VERTEX_READ) {
        // Numbering goes on: the faces that use it are left out too, for
        // the same cause.
        const bool notFinite = read == VERTEX_NOT_FINITE;
        load.vertices.push_back(notFinite ? NOT_FINITE : NOT_NUMBER);
        ++(notFinite ? load.notFinite : load.notNumber);
        return;
    }
    int32_t index;
    if (!NewScenePoint(load.host, load.state->points, xyz[0], xyz[1], xyz[2], 0, nullptr, &index)) {
        ShowPluginAllocError(load.host, MODULE, WAVEFRONT_LINE_POINT);
        load.stopped = true;
        return;
    }
    load.vertices.push_back(index);
    ReportRecord(load.host, load.state, &load.pointCount, "Pnt#: %ld    ", long(index));
}

// The vertex that a face's number names: 1-based over the whole file, or
// counted back from the last vertex read when negative. 0 for none.
int32_t vertexNumber(const Loader& load, int64_t number)
{
    if (number > 0)
        return number <= INT32_MAX ? int32_t(number) : 0;
    const int64_t back = int64_t(load.vertices.size()) + 1 + number;
    return number < 0 && back >= 1 ? int32_t(back) : 0;
}

void readFace(Loader& load, const std::string& line)
{
    // The numbers start after "f " or "fo ".
    size_t at = line.size() > 1 && line[1] == 'o' ? 3 : 2;
    if (at > line.size())
        at = line.size();
    const char* text = line.c_str();
    const size_t first = load.corners.size();
    while (at < line.size()) {
        if (IsTextSpace(static_cast<unsigned char>(text[at]))) {
            ++at;
            continue;
        }
        size_t end = at;
        while (end < line.size() && !IsTextSpace(static_cast<unsigned char>(text[end])))
            ++end;
        // Of "vertex/texture/normal" only the vertex counts.
        size_t vertexEnd = at;
        while (vertexEnd < end && text[vertexEnd] != '/')
            ++vertexEnd;
        int64_t number = 0;
        const size_t used = ScanInteger(text + at, &number);
        load.corners.push_back(used == vertexEnd - at ? vertexNumber(load, number) : 0);
        at = end;
    }
    const size_t count = load.corners.size() - first;
    if (count < 3) {
        load.corners.resize(first);
        return;
    }
    if (load.current == -1) {
        load.current = groupId(load, IMPLICIT_GROUP);
        listGroup(load, load.current);
    }
    load.faces.push_back({load.current, first, count});
}

// ---------------------------------------------------------------- the last line

// What a statement needs before it is a whole record.
enum Needs { NEEDS_NUMBERS, NEEDS_CORNERS, NEEDS_WORD, NEEDS_NOTHING };

struct Statement {
    const char* word;
    Needs needs;
    size_t least;  // numbers, corners or words
};

// A line whose first word is none of these (a comment, a statement of
// another writer) is whole as it stands.
const Statement STATEMENTS[] = {
    {"v", NEEDS_NUMBERS, 3},     {"vn", NEEDS_NUMBERS, 3},    {"vt", NEEDS_NUMBERS, 1},    {"vp", NEEDS_NUMBERS, 1},
    {"f", NEEDS_CORNERS, 3},     {"fo", NEEDS_CORNERS, 3},    {"l", NEEDS_CORNERS, 2},     {"p", NEEDS_CORNERS, 1},
    {"g", NEEDS_WORD, 1},        {"o", NEEDS_WORD, 1},        {"s", NEEDS_WORD, 1},        {"mg", NEEDS_WORD, 1},
    {"usemtl", NEEDS_WORD, 1},   {"mtllib", NEEDS_WORD, 1},   {"usemap", NEEDS_WORD, 1},   {"maplib", NEEDS_WORD, 1},
    {"lod", NEEDS_WORD, 1},      {"bevel", NEEDS_WORD, 1},    {"c_interp", NEEDS_WORD, 1}, {"d_interp", NEEDS_WORD, 1},
    {"shadow_obj", NEEDS_WORD, 1}, {"trace_obj", NEEDS_WORD, 1}, {"cstype", NEEDS_WORD, 1}, {"deg", NEEDS_WORD, 1},
    {"bmat", NEEDS_WORD, 1},     {"step", NEEDS_WORD, 1},     {"curv", NEEDS_WORD, 1},     {"curv2", NEEDS_WORD, 1},
    {"surf", NEEDS_WORD, 1},     {"parm", NEEDS_WORD, 1},     {"trim", NEEDS_WORD, 1},     {"hole", NEEDS_WORD, 1},
    {"scrv", NEEDS_WORD, 1},     {"sp", NEEDS_WORD, 1},       {"con", NEEDS_WORD, 1},      {"ctech", NEEDS_WORD, 1},
    {"stech", NEEDS_WORD, 1},    {"end", NEEDS_NOTHING, 0},
};

// The words of a line before a comment.
std::vector<std::string> wordsOf(const std::string& line)
{
    std::vector<std::string> words;
    size_t at = 0;
    for (;;) {
        while (at < line.size() && IsTextSpace(static_cast<unsigned char>(line[at])))
            ++at;
        if (at == line.size() || line[at] == '#')
            return words;
        const size_t start = at;
        while (at < line.size() && !IsTextSpace(static_cast<unsigned char>(line[at])))
            ++at;
        words.push_back(line.substr(start, at - start));
    }
}

size_t digitsAt(const std::string& text, size_t at)
{
    size_t n = 0;
    while (at + n < text.size() && text[at + n] >= '0' && text[at + n] <= '9')
        ++n;
    return n;
}

// The start of a decimal number that is not yet one: "-", ".", "1e", "2.5e+".
bool unfinishedNumber(const std::string& word)
{
    if (MatchDecimal(word.c_str()) == word.size())
        return false;
    size_t at = word[0] == '+' || word[0] == '-' ? 1 : 0;
    size_t digits = digitsAt(word, at);
    at += digits;
    if (at < word.size() && word[at] == '.') {
        const size_t fraction = digitsAt(word, at + 1);
        digits += fraction;
        at += 1 + fraction;
    }
    if (at == word.size())
        return true;
    if (digits == 0 || (word[at] != 'e' && word[at] != 'E'))
        return false;
    ++at;
    if (at < word.size() && (word[at] == '+' || word[at] == '-'))
        ++at;
    return at + digitsAt(word, at) == word.size();
}

// A corner's numbers: vertex, texture and normal, split at "/".
std::vector<std::string> cornerParts(const std::string& corner)
{
    std::vector<std::string> parts(1);
    for (char c : corner) {
        if (c == '/')
            parts.emplace_back();
        else
            parts.back() += c;
    }
    return parts;
}

bool wholeInteger(const std::string& text)
{
    const size_t sign = !text.empty() && (text[0] == '+' || text[0] == '-') ? 1 : 0;
    return text.size() > sign && digitsAt(text, sign) == text.size() - sign;
}

// "1", "1/2", "1//3" or "1/2/3".
bool wholeCorner(const std::vector<std::string>& parts)
{
    return parts.size() <= 3 && wholeInteger(parts[0]) && (parts.size() == 1 || wholeInteger(parts.back())) &&
           (parts.size() < 3 || parts[1].empty() || wholeInteger(parts[1]));
}

// Whether the last corner of a face stops short: it is the start of a
// corner and not yet one ("-", "1/", "1//", "1/2/"), or it is whole but
// lacks numbers that the face's first corner has ("1" after "1/2").
bool unfinishedCorner(const std::string& last, const std::string& first)
{
    const std::vector<std::string> parts = cornerParts(last), form = cornerParts(first);
    if (wholeCorner(parts))
        return wholeCorner(form) && parts.size() < form.size();
    const std::string& end = parts.back();
    return parts.size() <= 3 && (parts.size() == 1 || wholeInteger(parts[0])) &&
           (parts.size() < 3 || parts[1].empty() || wholeInteger(parts[1])) &&
           (end.empty() || end == "+" || end == "-");
}

// Whether the file's last line, which has no line end, stops before the end
// of its record; `previous` is the line before it. A vertex of any kind is
// whole with as many numbers as its kind needs and as the line of its kind
// before it holds, the last one no unfinished number; a face with its
// corners, the last one whole and with every number the first one has; a
// word statement with its word. A line of one word that starts a
// statement's word is cut. A cut inside the last number or word of a whole
// record cannot be told from that record; a line that could start no record
// is damaged otherwise and read as it stands.
bool endsInsideRecord(const std::string& line, const std::string& previous)
{
    const std::vector<std::string> words = wordsOf(line);
    if (words.empty())
        return false;
    const std::string& word = words[0];
    const Statement* statement = nullptr;
    bool started = false;  // the word starts a longer statement word
    for (const Statement& s : STATEMENTS) {
        if (word == s.word)
            statement = &s;
        else if (strncmp(s.word, word.c_str(), word.size()) == 0)
            started = true;
    }
    if (!statement)
        return started && words.size() == 1;
    const size_t given = words.size() - 1;
    switch (statement->needs) {
    case NEEDS_NUMBERS: {
        size_t least = statement->least;
        const std::vector<std::string> before = wordsOf(previous);
        if (!before.empty() && before[0] == word)
            least = std::max(least, before.size() - 1);
        return given < least || unfinishedNumber(words.back());
    }
    case NEEDS_CORNERS:
        return given < statement->least || (given > 1 && unfinishedCorner(words.back(), words[1]));
    case NEEDS_WORD:
        return given < statement->least;
    case NEEDS_NOTHING:
        break;
    }
    return false;
}

// Every group's faces in file order, the groups in the order of their first
// group line; faces of a group that was never listed are not made.
void makeFaces(Loader& load)
{
    // The attribute of each name: the first attribute that has it.
    std::unordered_map<std::string, int16_t> attributeOf;
    const int16_t lastAttribute = *load.block->lastAttribute;
    for (int16_t a = lastAttribute; a >= 0; --a) {
        const AttributeRec* attribute = load.state->attributes[a];
        if (attribute)
            attributeOf[std::string(attribute->name, strnlen(attribute->name, sizeof attribute->name))] = a;
    }

    std::vector<size_t> start(load.groups.size() + 1, 0);
    for (const Face& face : load.faces)
        ++start[size_t(face.group) + 1];
    for (size_t g = 0; g < load.groups.size(); ++g)
        start[g + 1] += start[g];
    std::vector<size_t> order(load.faces.size());
    {
        std::vector<size_t> next(start.begin(), start.end() - 1);
        for (size_t f = 0; f < load.faces.size(); ++f)
            order[next[size_t(load.faces[f].group)]++] = f;
    }

    const int32_t vertexCount = int32_t(load.vertices.size());
    std::vector<int32_t> points;
    for (int32_t id : load.listed) {
        const Group& group = load.groups[size_t(id)];
        char progress[64];
        snprintf(progress, sizeof progress, "Working on %s                  ", group.name.c_str());
        ReportText(load.host, load.state, &load.groupText, progress);
        auto sameName = attributeOf.find(group.name);
        const int16_t attribute = sameName == attributeOf.end() ? 0 : sameName->second;

        for (size_t k = start[size_t(id)]; k < start[size_t(id) + 1]; ++k) {
            const Face& face = load.faces[order[k]];
            points.clear();
            bool named = true;
            int32_t leftOut = 0;  // why the first corner left out was, 0 for none
            for (size_t c = 0; c < face.count; ++c) {
                const int32_t number = load.corners[face.first + c];
                if (number < 1 || number > vertexCount) {
                    named = false;
                    break;
                }
                const int32_t index = load.vertices[size_t(number - 1)];
                if (index < 0 && leftOut == 0)
                    leftOut = index;
                points.push_back(index);
            }
            if (!named) {
                ++load.badFaces;
                continue;
            }
            if (leftOut != 0) {
                ++(leftOut == NOT_FINITE ? load.notFinite : load.notNumber);
                continue;
            }
            for (size_t l = 1; l + 1 < points.size(); ++l) {
                const int32_t index = load.host->newObject(load.host->context, OBJ_POLYGON);
                if (index == -1) {
                    ShowPluginAllocError(load.host, MODULE, WAVEFRONT_LINE_FACE);
                    load.stopped = true;
                    return;
                }
                PolygonRec& triangle = load.state->objects[index]->polygon;
                triangle.kind = OBJ_POLYGON;
                triangle.attribute = attribute;
                triangle.pointA = points[0];
                triangle.pointB = points[l];
                triangle.pointC = points[l + 1];
                ReportRecord(load.host, load.state, &load.triangleCount, "Tri#: %ld", long(index));
            }
        }
    }
}

void readObjectFile(Loader& load)
{
    std::string line, previous;
    LineRead read;
    while (!load.stopped && (read = readLine(&load.scan, line)) != LINE_NONE) {
        if (read == LINE_TOO_LONG) {
            // What was read before it is made, faces included.
            load.tooLong = true;
            break;
        }
        if (line.empty())
            continue;
        // Many writers leave out the last line end, so such a line is cut
        // only where it is no whole record of its kind; then it makes nothing.
        if (PeekChar(&load.scan) == TEXT_END && TextEndsInsideLine(&load.scan) && endsInsideRecord(line, previous)) {
            load.cut = true;
            break;
        }
        switch (line[0]) {
        case 'v':
            if (line.size() > 1 && isBlank(line[1]))
                readVertex(load, line);
            break;
        case 'g':
            readGroupLine(load, line);
            break;
        case 'f':
            readFace(load, line);
            break;
        default:
            break;
        }
        line.swap(previous);
    }
    SettleRecordProgress(load.host, load.state, &load.pointCount);
    if (!load.stopped)
        makeFaces(load);
    SettleTextProgress(load.host, load.state, &load.groupText);
    SettleRecordProgress(load.host, load.state, &load.triangleCount);
}

// Text of two bytes a character (UTF-16, as some editors save it): its
// lines never start with a keyword that this reader knows, so nothing of it
// could be read. Known by its byte order mark, or by a zero beside each of
// its first two characters.
bool wideText(FILE* file)
{
    unsigned char start[4];
    const size_t read = fread(start, 1, sizeof start, file);
    rewind(file);
    if (read >= 2 && ((start[0] == 0xFF && start[1] == 0xFE) || (start[0] == 0xFE && start[1] == 0xFF)))
        return true;
    auto ascii = [](unsigned char c) { return c != 0 && c < 0x80; };
    return read == 4 && ((ascii(start[0]) && start[1] == 0 && ascii(start[2]) && start[3] == 0) ||
                         (start[0] == 0 && ascii(start[1]) && start[2] == 0 && ascii(start[3])));
}

// ---------------------------------------------------------------- writing

struct Vertex {
    double x, y, z;
};

// Whether the vertex can be written as the single-precision numbers that the
// reader reads back.
bool writable(const Vertex& v) { return FitsSingle(v.x) && FitsSingle(v.y) && FitsSingle(v.z); }

bool isFace(const ObjectRec* object)
{
    return object && (object->header.kind == OBJ_POLYGON || object->header.kind == OBJ_PARALLELOGRAM);
}

// The group line of an attribute: its name, blanks and control characters
// made "_" so that it reads back as the same name; a name-less attribute
// is named after its number. The reader makes one attribute per name, so a
// name that an earlier group of this file already has (two attributes of
// one name, or names that differ only where "_" now stands) gets its
// number behind a "~": the attributes stay apart instead of merging.
void groupLine(TextOut& out, const AttributeRec* attribute, int32_t index, std::set<std::string>& written)
{
    std::string name;
    if (attribute) {
        for (size_t length = 0; length < WAVEFRONT_NAME_LENGTH && attribute->name[length]; ++length) {
            const unsigned char c = static_cast<unsigned char>(attribute->name[length]);
            name += c <= ' ' || c == 0x7F ? '_' : char(c);
        }
    }
    if (name.empty())
        name = "QuarnelAtt" + std::to_string(index);
    std::string unique = name;
    for (int again = 0; !written.insert(unique).second; ++again) {
        const std::string mark = "~" + std::to_string(index) + (again > 0 ? "~" + std::to_string(again) : "");
        unique = name.substr(0, WAVEFRONT_NAME_LENGTH - std::min(mark.size(), WAVEFRONT_NAME_LENGTH)) + mark;
    }
    PutText(&out, "g %s\r\n", unique.c_str());
}

void putVertex(TextOut& out, const Vertex& v)
{
    const double xyz[3] = {v.x, v.y, v.z};
    PutText(&out, "v");
    PutSingles(&out, xyz, 3);
    PutText(&out, "\r\n");
}

void saveScene(const PluginHost* host, const PluginState* state, const char* path)
{
    const PluginBlock& block = state->block;
    const int32_t pointCount = *block.lastPoint + 1 > 0 ? *block.lastPoint + 1 : 0;
    const int32_t objectCount = *block.lastObject + 1 > 0 ? *block.lastObject + 1 : 0;
    const int32_t attributeCount = *block.lastAttribute + 1 > 0 ? *block.lastAttribute + 1 : 0;

    // The vertex number of each point, 0 for one that is not written.
    std::vector<int32_t> number(size_t(pointCount), 0);
    int32_t written = 0;
    for (int32_t i = 0; i < pointCount; ++i) {
        const PointRec* point = state->points[i];
        if (point && writable({point->x, point->y, point->z}))
            number[size_t(i)] = ++written;
    }

    // Faces by attribute (one outside the scene's goes with attribute 0),
    // each attribute's in scene order.
    const int32_t groupCount = attributeCount > 0 ? attributeCount : 1;
    auto groupOf = [&](const ObjectRec* object) {
        const int32_t attribute = object->polygon.attribute;
        return attribute >= 0 && attribute < attributeCount ? attribute : 0;
    };
    std::vector<int32_t> start(size_t(groupCount) + 1, 0);
    LeftOut leftOut;
    for (int32_t i = 0; i < objectCount; ++i) {
        const ObjectRec* object = state->objects[i];
        if (isFace(object))
            ++start[size_t(groupOf(object)) + 1];
        else if (object)
            ++leftOut.objects;  // no primitive but the face has a form here
    }
    for (int32_t g = 0; g < groupCount; ++g)
        start[size_t(g) + 1] += start[size_t(g)];
    std::vector<int32_t> order(static_cast<size_t>(start[size_t(groupCount)]));
    {
        std::vector<int32_t> next(start.begin(), start.end() - 1);
        for (int32_t i = 0; i < objectCount; ++i)
            if (isFace(state->objects[i]))
                order[size_t(next[size_t(groupOf(state->objects[i]))]++)] = i;
    }

    // The corners of each face written, as vertex numbers; a parallelogram's
    // fourth corner becomes a vertex after the points.
    struct Corners {
        int32_t v[4];
        int count;
    };
    std::vector<Corners> faces(order.size());
    std::vector<bool> keep(order.size(), false);
    std::vector<Vertex> extra;
    for (size_t f = 0; f < order.size(); ++f) {
        // Every point that single precision carries has its number, so a
        // face that the filter takes has all three.
        WritableFace taken;
        if (!TakeWritableFace(block, state->objects[order[f]], FitsSingle, &taken, &leftOut.objects))
            continue;
        Corners& c = faces[f];
        for (int k = 0; k < 3; ++k)
            c.v[k] = number[size_t(taken.corner[k].point)];
        c.count = 3;
        if (taken.parallelogram) {
            if (written + int64_t(extra.size()) >= INT32_MAX) {
                ++leftOut.objects;
                continue;
            }
            extra.push_back({taken.corner[3].x, taken.corner[3].y, taken.corner[3].z});
            // A, B, the opposite corner, C: the order around the face.
            c.v[3] = c.v[2];
            c.v[2] = written + int32_t(extra.size());
            c.count = 4;
        }
        keep[f] = true;
    }

    TextOut* out = BeginTextSave(host, path);
    if (!out)
        return;
    for (int32_t i = 0; i < pointCount; ++i)
        if (number[size_t(i)] != 0)
            putVertex(*out, {state->points[i]->x, state->points[i]->y, state->points[i]->z});
    for (const Vertex& v : extra)
        putVertex(*out, v);
    std::set<std::string> groupNames;
    for (int32_t g = 0; g < groupCount; ++g) {
        bool named = false;
        for (int32_t f = start[size_t(g)]; f < start[size_t(g) + 1]; ++f) {
            if (!keep[size_t(f)])
                continue;
            if (!named) {
                if (attributeCount > 0)
                    groupLine(*out, block.attributes[g], g, groupNames);
                else
                    PutText(out, "g %s\r\n", IMPLICIT_GROUP);
                named = true;
            }
            const Corners& c = faces[size_t(f)];
            PutText(out, "f");
            for (int k = 0; k < c.count; ++k)
                PutText(out, " %ld", long(c.v[k]));
            PutText(out, "\r\n");
        }
    }
    // A point that is not written is lost, and the faces on it with it.
    for (int32_t i = 0; i < pointCount; ++i)
        if (state->points[i] && number[size_t(i)] == 0)
            ++leftOut.points;
    if (!EndTextSave(host, path, out))
        return;
    ShowUnwritableLeftOut(host, leftOut);
}

}  // namespace

bool WavefrontMaterialPath(const char* path, char* out, size_t size)
{
    const char* name = path;
    for (const char* p = path; *p; ++p)
        if (*p == '\\' || *p == '/' || *p == ':')
            name = p + 1;
    const char* dot = strrchr(name, '.');
    const size_t kept = dot ? size_t(dot - path) : strlen(path);
    static const char extension[] = ".mtl";
    if (kept + sizeof extension > size)
        return false;
    memcpy(out, path, kept);
    memcpy(out + kept, extension, sizeof extension);
    return true;
}

void LoadWavefrontScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state) || !path)
        return;
    listMaterials(host, path);
    FILE* file = OpenSceneFile(host, path, "rb", OPEN_FAILURE_STANDARD);
    if (!file)
        return;
    if (wideText(file)) {
        fclose(file);
        char text[SAFE_PATH_SIZE + 200];
        snprintf(text, sizeof text,
                 "%s is not text that the Wavefront reader can read: it is written two bytes a character "
                 "(UTF-16). Nothing was read; save it as ANSI or UTF-8 text and open it again.",
                 path);
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
        return;
    }
    Loader* load = new (std::nothrow) Loader;
    if (!load) {
        ShowPluginAllocError(host, MODULE, WAVEFRONT_LINE_BUFFER);
        fclose(file);
        return;
    }
    load->host = host;
    load->state = state;
    load->block = &state->block;
    const long firstPoint = *state->block.lastPoint + 1, firstObject = *state->block.lastObject + 1;
    StartBinaryTextScanner(&load->scan, file);
    try {
        readObjectFile(*load);
    } catch (const std::bad_alloc&) {
        ShowPluginAllocError(host, MODULE, WAVEFRONT_LINE_BUFFER);
    }
    fclose(file);

    if (load->noAttribute) {
        char text[SAFE_PATH_SIZE + 160];
        snprintf(text, sizeof text,
                 "Not every group of %s could get an attribute of its own: their faces use attribute 0 or one of "
                 "the same name.",
                 path);
        host->message(host->context, true, text, "PROBLEM IN ViewPoint FILE", BOX_OK | BOX_ICONINFORMATION);
    }
    ShowNotFiniteLeftOut(host, load->notFinite);
    ShowNotNumberLeftOut(host, load->notNumber);
    if (load->badFaces > 0) {
        char text[SAFE_PATH_SIZE + 160];
        snprintf(text, sizeof text, "%ld faces of %s were left out: they name vertices that the file does not have.",
                 load->badFaces, path);
        host->message(host->context, true, text, "Warning", BOX_OK | BOX_ICONEXCLAMATION);
    }
    if (load->tooLong) {
        char cause[64];
        snprintf(cause, sizeof cause, "holds a line longer than %ld characters", long(WAVEFRONT_LINE_LIMIT));
        ShowStoppedEarly(host, "Wavefront", path, cause, *state->block.lastPoint + 1 - firstPoint,
                         *state->block.lastObject + 1 - firstObject);
    }
    if (load->cut && !load->stopped)
        ShowStoppedEarly(host, "Wavefront", path, "ends in the middle of a line",
                         *state->block.lastPoint + 1 - firstPoint, *state->block.lastObject + 1 - firstObject);
    delete load;
}

void SaveWavefrontScene(const PluginHost* host, const PluginState* state, const char* path)
{
    if (!HasPluginBlock(state) || !path)
        return;
    try {
        saveScene(host, state, path);
    } catch (const std::bad_alloc&) {
        ShowWriteFailed(host, path);
    }
}

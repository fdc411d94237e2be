// The README's table of what each format keeps, held against the writers:
// a scene of one record of every kind, whose attribute, textures, camera and
// global settings all differ from a new scene's, is saved through each
// writer and read back with the format's own reader (or, where the library
// reads nothing, the file's text is searched for each value), and what came
// back is put in the table's words. Each cell of the README must read
// exactly so; a writer that starts or stops keeping something, or a cell
// changed by hand, fails here.
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/everykind.h"
#include "tests/support/filetest.h"
#include "tests/support/onekindeach.h"
#include "tests/support/testsupport.h"

namespace {

const char* const TABLE_HEADING = "### What each format keeps";
const std::vector<std::string> COLUMNS = {"format",     "points",   "faces",  "primitives",
                                          "attribute names", "colours", "textures", "camera",
                                          "global settings"};

// The README's name of each writer's format.
const std::map<std::string, PluginLibrary> FormatNames = {
    {"native (.qnd)", LIB_QNQN3D}, {"Script", LIB_QNSCRIPT},    {"NFF", LIB_QNNFF},
    {"3D WorkShop", LIB_QN3DWS},   {"TART", LIB_QNTART},        {"POVCAD", LIB_QNPOVCAD},
    {"RAW", LIB_QNRAW},            {"DXF", LIB_QNDXF},          {"3D Studio", LIB_QN3DS},
    {"LightWave", LIB_QNLTWAVE},   {"Imagine", LIB_QNIMAGIN},   {"Sculpt 3D/4D", LIB_QNSC3D},
    {"Envisage", LIB_QNENVI},      {"Wavefront", LIB_QNWAVEFR}, {"VideoScape", LIB_QNVS3D},
    {"NAPCAD/3D", LIB_QNNAPCAD},   {"Sculptura", LIB_QNSCLPTU}, {"POV 1.0", LIB_QNPOV10},
    {"Vivid 2.0", LIB_QNVIVID2},   {"Strata", LIB_QNSTRATI},    {"DBW V2.0", LIB_QNDBW20},
};

std::string trim(const std::string& text)
{
    const size_t start = text.find_first_not_of(" \t");
    const size_t end = text.find_last_not_of(" \t\r");
    return start == std::string::npos ? "" : text.substr(start, end - start + 1);
}

std::vector<std::string> cellsOf(const std::string& line)
{
    std::vector<std::string> cells;
    std::string body = trim(line);
    if (body.size() < 2 || body.front() != '|' || body.back() != '|')
        return cells;
    body = body.substr(1, body.size() - 2);
    std::stringstream parts(body);
    std::string cell;
    while (std::getline(parts, cell, '|'))
        cells.push_back(trim(cell));
    return cells;
}

// The rows of the README's table, by format name: the header first (under
// the name "").
std::map<std::string, std::vector<std::string>> ReadmeTable()
{
    std::map<std::string, std::vector<std::string>> rows;
    std::stringstream text(qntest::ReadWholeFile(qntest::SourcePath("README.md")));
    std::string line;
    bool under = false, inTable = false;
    while (std::getline(text, line)) {
        if (!under) {
            under = trim(line) == TABLE_HEADING;
            continue;
        }
        const std::vector<std::string> cells = cellsOf(line);
        if (cells.empty()) {
            if (inTable)
                break;
            continue;
        }
        if (!inTable) {
            inTable = true;
            rows[""] = cells;
            continue;
        }
        if (cells[0].find_first_not_of("-") == std::string::npos)
            continue;  // the line under the header
        EXPECT_EQ(rows.count(cells[0]), 0u) << "two rows of " << cells[0];
        rows[cells[0]] = cells;
    }
    return rows;
}

// ------------------------------------------------------------ the scene

// Values that no new scene holds, each distinct from every other number of
// the scene, so that a search of a file's text finds only it.
const char* const ATTRIBUTE_NAME = "Kiln";
const double DIFFUSE[3] = {0.137, 0.291, 0.643};
const double AMBIENCE[3] = {0.071, 0.083, 0.097};
const double TRANSPARENCY[3] = {0.211, 0.223, 0.239};
const int16_t TEXTURE_CODE = 37;
const char* const IMAGE_NAME = "bricks.iff";
const double TEXTURE_STEP = 0.0173;
const double CAMERA_FROM[3] = {11.5, -13.25, 17.75};
const double CAMERA_AT[3] = {0.375, 2.625, -4.125};
const double TILT = 7.625;
const double COLUMNS_ROWS[2] = {333, 222};
const double BACKGROUND[3] = {31.365, 116.28, 201.195};  // 0.123, 0.456, 0.789 of 255
const double HAZE[3] = {41.31, 47.43, 53.55};           // 0.162, 0.186, 0.21 of 255
const double LIGHT[3] = {61.2, 73.44, 85.68};           // 0.24, 0.288, 0.336 of 255
const double ANTI_ALIAS[2] = {3, 0.0137};
const double FOCUS[3] = {0.0271, 8.375, 1.0333};

void BuildRichScene(HWND window)
{
    qntest::BuildOneKindEach(window);
    const int16_t kiln = NewAttribute();
    AttributeRec* a = AttributeTable[kiln];
    snprintf(a->name, sizeof a->name, "%s", ATTRIBUTE_NAME);
    memcpy(a->diffuse, DIFFUSE, sizeof DIFFUSE);
    memcpy(a->ambience, AMBIENCE, sizeof AMBIENCE);
    memcpy(a->transparency, TRANSPARENCY, sizeof TRANSPARENCY);
    a->texture = TEXTURE_CODE;
    for (int32_t i = 0; i <= LastObject; ++i) {
        ObjectRec* o = ObjectTable[i];
        switch (o->header.kind) {
        case OBJ_POLYGON:
        case OBJ_PARALLELOGRAM:
            o->polygon.attribute = kiln;
            break;
        case OBJ_SPHERE:
            o->sphere.attribute = kiln;
            break;
        case OBJ_ANNULUS:
            o->annulus.attribute = kiln;
            break;
        case OBJ_SUPERQUADRIC:
            o->superq.attribute = kiln;
            break;
        }
    }
    qntest::FillTextureTables(TEXTURE_STEP);
    snprintf(ImageMap.name, sizeof ImageMap.name, "%s", IMAGE_NAME);
    ImageMap.sizeX = 4.5, ImageMap.sizeZ = 5.5, ImageMap.edgeX = 0.5, ImageMap.edgeZ = 1.5;
    GlobalRec& g = *GlobalSettings;
    g.fromX = CAMERA_FROM[0], g.fromY = CAMERA_FROM[1], g.fromZ = CAMERA_FROM[2];
    g.atX = CAMERA_AT[0], g.atY = CAMERA_AT[1], g.atZ = CAMERA_AT[2];
    g.tilt = TILT;
    // The program moves the camera's and the target's points with them.
    PointRec* camera = PointTable[PT_CAMERA];
    camera->x = CAMERA_FROM[0], camera->y = CAMERA_FROM[1], camera->z = CAMERA_FROM[2];
    PointRec* target = PointTable[PT_TARGET];
    target->x = CAMERA_AT[0], target->y = CAMERA_AT[1], target->z = CAMERA_AT[2];
    g.columns = COLUMNS_ROWS[0], g.rows = COLUMNS_ROWS[1];
    g.imageFrom = 0, g.imageTo = COLUMNS_ROWS[1] - 1;
    g.backgroundR = BACKGROUND[0], g.backgroundG = BACKGROUND[1], g.backgroundB = BACKGROUND[2];
    g.hazeR = HAZE[0], g.hazeG = HAZE[1], g.hazeB = HAZE[2];
    g.diffuseR = LIGHT[0], g.diffuseG = LIGHT[1], g.diffuseB = LIGHT[2];
    g.antiAliasCount = ANTI_ALIAS[0], g.antiAliasThreshold = ANTI_ALIAS[1];
    g.focusAperture = FOCUS[0], g.focusDistance = FOCUS[1], g.focusRefraction = FOCUS[2];
}

// ------------------------------------------------------- what came back

// What a format kept of the scene, kind by kind.
struct Kept {
    bool lonePoint = false, triangle = false;
    std::vector<std::string> primitives;  // kept as themselves
    std::string name;                     // "yes", "no" or how
    bool diffuse = false, ambience = false, transparency = false;
    bool textureCode = false, imageMap = false;
    std::vector<std::string> tables;  // the texture tables whose slots came back
    std::string camera = "no";  // "yes", "no tilt" or "no"
    std::vector<std::string> settings;  // the groups of global settings kept
};

const char* const PRIMITIVES[] = {"spheres", "annuli", "superquadrics", "parallelograms", "wave sources",
                                  "lights"};
// The texture tables, and how many numbers of the fixture's fill come before
// the first of each.
const char* const TABLES[] = {"marble", "wood", "checkered", "blend", "snow", "pebble", "fractal"};
const int TABLE_START[] = {0, 60, 130, 190, 240, 280, 300};
// The first number of texture table `t`, in the order of TABLES.
double FirstOfTable(int t)
{
    switch (t) {
    case 0:
        return MarbleTable[0].color[0];
    case 1:
        return WoodTable[0].color[0];
    case 2:
        return CheckeredTable[0].color[0];
    case 3:
        return SmoothBlendTable[0].color[0];
    case 4:
        return SnowTable[0].start;
    case 5:
        return PebbleTable[0].scale;
    default:
        return FractalTable[0].recursion;
    }
}
const char* const SETTINGS[] = {"image size", "background", "haze", "light colour", "anti-aliasing", "focus"};

std::string joined(const std::vector<std::string>& words)
{
    std::string text;
    for (const std::string& w : words)
        text += (text.empty() ? "" : ", ") + w;
    return text;
}

// A group of kinds in the table's words: "yes" (or "all") where each came
// back, "no" (or "none") where none did, otherwise those that did, or "all
// but" those that did not where that is shorter.
std::string groupWords(const std::vector<std::string>& kept, const char* const* all, size_t count, bool yesNo)
{
    if (kept.size() == count)
        return yesNo ? "yes" : "all";
    if (kept.empty())
        return yesNo ? "no" : "none";
    std::vector<std::string> missing;
    for (size_t i = 0; i < count; ++i)
        if (std::find(kept.begin(), kept.end(), all[i]) == kept.end())
            missing.push_back(all[i]);
    if (missing.size() < kept.size())
        return "all but " + joined(missing);
    return joined(kept);
}

std::vector<std::string> CellsOf(const Kept& k)
{
    std::vector<std::string> colours;
    if (k.diffuse)
        colours.push_back("diffuse");
    if (k.ambience)
        colours.push_back("ambient");
    if (k.transparency)
        colours.push_back("transparency");
    static const char* const COLOURS[] = {"diffuse", "ambient", "transparency"};
    std::vector<std::string> textures;
    if (k.textureCode)
        textures.push_back("code");
    const size_t tableCount = sizeof TABLES / sizeof TABLES[0];
    if (k.tables.size() == tableCount) {
        textures.push_back("tables");
    } else if (!k.tables.empty()) {
        const std::string kept = groupWords(k.tables, TABLES, tableCount, false);
        textures.push_back(kept.compare(0, 8, "all but ") == 0 ? "tables but " + kept.substr(8) : kept + " tables");
    }
    if (k.imageMap)
        textures.push_back("image map");
    const bool whole = k.textureCode && k.imageMap && k.tables.size() == tableCount;
    return {k.lonePoint ? "yes" : "no",
            k.triangle ? "yes" : "no",
            groupWords(k.primitives, PRIMITIVES, 6, false),
            k.name,
            groupWords(colours, COLOURS, 3, true),
            whole ? "yes" : textures.empty() ? "no" : joined(textures),
            k.camera,
            groupWords(k.settings, SETTINGS, 6, true)};
}

bool within(double a, double b, double tolerance) { return fabs(a - b) <= tolerance; }
bool within3(const double* a, const double* b, double tolerance)
{
    return within(a[0], b[0], tolerance) && within(a[1], b[1], tolerance) && within(a[2], b[2], tolerance);
}

// What the scene read back holds of the saved one. Colours of 0..1 may come
// back through a byte (1/255 apart); the settings through single precision.
Kept KeptInScene()
{
    Kept k;
    const qntest::OneKindEach f;
    k.lonePoint = qntest::ScenePointAt(f.lone);
    const std::vector<std::string> objects = qntest::DescribeSceneObjects();
    auto has = [&objects](const std::string& d) {
        return std::find(objects.begin(), objects.end(), d) != objects.end();
    };
    k.triangle = has(qntest::TriangleOf(f)[0]);
    const qntest::Corner* g = f.parallelogram;
    const std::string shapes[6] = {qntest::Itself(OBJ_SPHERE, f.sphere)[0],
                                   qntest::Itself(OBJ_ANNULUS, f.annulus)[0],
                                   qntest::Itself(OBJ_SUPERQUADRIC, f.superquadric)[0],
                                   qntest::DescribeObject(OBJ_PARALLELOGRAM, {g[0], g[1], g[2]}),
                                   qntest::Itself(OBJ_WAVESOURCE, f.wave)[0],
                                   qntest::Itself(OBJ_LIGHTSOURCE, f.light)[0]};
    for (int i = 0; i < 6; ++i)
        if (has(shapes[i]))
            k.primitives.push_back(PRIMITIVES[i]);
    k.name = "no";
    for (int16_t i = 0; i <= LastAttribute; ++i) {
        const AttributeRec* a = AttributeTable[i];
        if (strcmp(a->name, ATTRIBUTE_NAME) == 0)
            k.name = "yes";
        else if (k.name == "no" && _stricmp(a->name, ATTRIBUTE_NAME) == 0)
            k.name = "in capitals";
        k.diffuse = k.diffuse || within3(a->diffuse, DIFFUSE, 0.0025);
        k.ambience = k.ambience || within3(a->ambience, AMBIENCE, 0.0025);
        k.transparency = k.transparency || within3(a->transparency, TRANSPARENCY, 0.0025);
        k.textureCode = k.textureCode || a->texture == TEXTURE_CODE;
    }
    k.imageMap = strcmp(ImageMap.name, IMAGE_NAME) == 0;
    for (int t = 0; t < 7; ++t)
        if (within(FirstOfTable(t), TEXTURE_STEP * (TABLE_START[t] + 1), 1e-6))
            k.tables.push_back(TABLES[t]);
    const GlobalRec& s = *GlobalSettings;
    const double from[3] = {s.fromX, s.fromY, s.fromZ}, at[3] = {s.atX, s.atY, s.atZ};
    if (within3(from, CAMERA_FROM, 1e-5) && within3(at, CAMERA_AT, 1e-5))
        k.camera = within(s.tilt, TILT, 1e-5) ? "yes" : "no tilt";
    const double size[2] = {s.columns, s.rows};
    const double background[3] = {s.backgroundR, s.backgroundG, s.backgroundB};
    const double haze[3] = {s.hazeR, s.hazeG, s.hazeB};
    const double light[3] = {s.diffuseR, s.diffuseG, s.diffuseB};
    const double focus[3] = {s.focusAperture, s.focusDistance, s.focusRefraction};
    const bool groups[6] = {size[0] == COLUMNS_ROWS[0] && size[1] == COLUMNS_ROWS[1],
                            within3(background, BACKGROUND, 0.6), within3(haze, HAZE, 0.6), within3(light, LIGHT, 0.6),
                            s.antiAliasCount == ANTI_ALIAS[0] && within(s.antiAliasThreshold, ANTI_ALIAS[1], 1e-6),
                            within3(focus, FOCUS, 1e-5)};
    for (int i = 0; i < 6; ++i)
        if (groups[i])
            k.settings.push_back(SETTINGS[i]);
    return k;
}

// Every number of a text, in its order.
std::vector<double> NumbersIn(const std::string& text)
{
    std::vector<double> numbers;
    const char* p = text.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || ((*p == '-' || *p == '.') && (p[1] >= '0' && p[1] <= '9'))) {
            char* end = nullptr;
            numbers.push_back(strtod(p, &end));
            p = end > p ? end : p + 1;
        } else {
            ++p;
        }
    }
    return numbers;
}

bool HasNumber(const std::vector<double>& numbers, double value, double tolerance)
{
    for (double n : numbers)
        if (within(fabs(n), fabs(value), tolerance))
            return true;
    return false;
}

// Each value as itself or as a share of 255 (or the other way round).
bool HasColour(const std::vector<double>& numbers, const double* c, bool bytes)
{
    for (int i = 0; i < 3; ++i) {
        const double share = bytes ? c[i] / 255 : c[i], byte = bytes ? c[i] : c[i] * 255;
        if (!HasNumber(numbers, share, 1e-4) && !HasNumber(numbers, byte, 1e-4))
            return false;
    }
    return true;
}

// The axes of a language: ours, one whose z runs the other way, and one
// whose y and z are exchanged.
enum Axes { SAME_AXES, Z_FLIPPED, Y_Z_EXCHANGED };

qntest::Corner InAxes(const qntest::Corner& c, Axes axes)
{
    if (axes == Z_FLIPPED)
        return {c[0], c[1], -c[2]};
    if (axes == Y_Z_EXCHANGED)
        return {c[0], c[2], c[1]};
    return c;
}

// Three numbers one after the other, as a point is written.
bool HasTriple(const std::vector<double>& numbers, const qntest::Corner& c)
{
    for (size_t i = 0; i + 2 < numbers.size(); ++i)
        if (within(numbers[i], c[0], 1e-9) && within(numbers[i + 1], c[1], 1e-9) &&
            within(numbers[i + 2], c[2], 1e-9))
            return true;
    return false;
}

// What a file that the program does not read back holds: each value found
// in its text. An object is kept as itself where the file names it with the
// language's word for it (`words`, by the order of PRIMITIVES; null where the
// language has none).
struct TextLanguage {
    Axes axes;
    std::vector<const char*> words;  // the triangle's, then the primitives'
};

Kept KeptInText(const std::string& text, const TextLanguage& language)
{
    Kept k;
    const qntest::OneKindEach f;
    const std::vector<double> numbers = NumbersIn(text);
    auto has = [&](const qntest::Corner& c) { return HasTriple(numbers, InAxes(c, language.axes)); };
    const std::vector<const char*>& words = language.words;
    k.lonePoint = has(f.lone);
    k.triangle = text.find(words[0]) != std::string::npos && has(f.triangle[0]) && has(f.triangle[1]) &&
                 has(f.triangle[2]);
    for (int i = 0; i < 6; ++i)
        if (words[i + 1] && text.find(words[i + 1]) != std::string::npos)
            k.primitives.push_back(PRIMITIVES[i]);
    k.name = text.find(ATTRIBUTE_NAME) != std::string::npos ? "yes" : "no";
    k.diffuse = HasColour(numbers, DIFFUSE, false);
    k.ambience = HasColour(numbers, AMBIENCE, false);
    k.transparency = HasColour(numbers, TRANSPARENCY, false);
    k.textureCode = HasNumber(numbers, TEXTURE_CODE, 0);
    for (int t = 0; t < 7; ++t)
        if (HasNumber(numbers, TEXTURE_STEP * (TABLE_START[t] + 1), 1e-6))
            k.tables.push_back(TABLES[t]);
    k.imageMap = text.find(IMAGE_NAME) != std::string::npos;
    // A renderer's language may give the camera's frame in place of its
    // target and tilt: where the camera stands is what is looked for.
    k.camera = has({CAMERA_FROM[0], CAMERA_FROM[1], CAMERA_FROM[2]}) ? "yes" : "no";
    const bool groups[6] = {HasNumber(numbers, COLUMNS_ROWS[0], 0) && HasNumber(numbers, COLUMNS_ROWS[1], 0),
                            HasColour(numbers, BACKGROUND, true), HasColour(numbers, HAZE, true),
                            HasColour(numbers, LIGHT, true),
                            HasNumber(numbers, ANTI_ALIAS[1], 1e-9),
                            HasNumber(numbers, FOCUS[0], 1e-9) && HasNumber(numbers, FOCUS[2], 1e-9)};
    for (int i = 0; i < 6; ++i)
        if (groups[i])
            k.settings.push_back(SETTINGS[i]);
    return k;
}

// The libraries whose files the program does not read back (their Load
// only checks the file, or reads another dialect), with their axes and
// their words for a triangle and for each primitive.
const std::map<PluginLibrary, TextLanguage> TextOnly = {
    {LIB_QNTART, {Z_FLIPPED, {"\ntriangle ", "\nsphere ", "\nring ", "\nsuperq ", "\nquad ", "\nwave ", "\nlight "}}},
    {LIB_QNPOV10, {SAME_AXES, {"triangle {", "sphere {", nullptr, nullptr, nullptr, nullptr, "light_source {"}}},
    {LIB_QNVIVID2, {Y_Z_EXCHANGED, {"polygon {", "sphere {", "ring {", nullptr, nullptr, nullptr, "light {"}}},
    {LIB_QNSTRATI,
     {SAME_AXES,
      {"\ntriangle ", "\nsphere ", "\nannulus ", "\nsuperquadric ", "\nparallelogram ", "\nwave ", "\nlight "}}},
};

// ------------------------------------------------------------- the test

class FormatKeeps : public qntest::FormatTest, public ::testing::WithParamInterface<PluginLibrary> {
protected:
    FormatKeeps() : FormatTest(GetParam(), "dat") {}

    // Through the exports at their ordinals: the program binds neither every
    // Load nor every Save. The two renderer languages exchange Save and Load.
    void call(int ordinal, const std::string& file)
    {
        if (library == LIB_QNPOV10 || library == LIB_QNVIVID2)
            ordinal = ordinal == 2 ? 3 : 2;
        auto start = reinterpret_cast<PluginInitProc>(entry(4));
        auto run = reinterpret_cast<PluginFileProc>(entry(ordinal));
        ASSERT_TRUE(start && run);
        start(HostBlock);
        run(window(), file.c_str());
    }
    void loadWithLibrary(const std::string& file) override { call(3, file); }
};

std::string LibraryName(const ::testing::TestParamInfo<PluginLibrary>& info)
{
    return qntest::LibraryNames[info.param];
}

TEST_P(FormatKeeps, TheReadmeSaysWhatItsFileKeeps)
{
    std::string name;
    for (const auto& entry : FormatNames)
        if (entry.second == library)
            name = entry.first;
    ASSERT_FALSE(name.empty());
    const qntest::EveryKindRow* kinds = qntest::EveryKindRowOf(library);
    ASSERT_NE(kinds, nullptr);
    fileNew();
    BuildRichScene(window());
    const std::string file = path(kinds->file);
    boxes.clear();
    call(2, file);
    ASSERT_TRUE(qntest::FileExists(file));
    Kept kept;
    const auto words = TextOnly.find(library);
    if (words != TextOnly.end()) {
        kept = KeptInText(qntest::ReadWholeFile(file), words->second);
    } else {
        fileNew();
        boxes.clear();
        load(file);
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        kept = KeptInScene();
    }
    const std::vector<std::string> cells = CellsOf(kept);
    std::string line = "| " + name + " |";
    for (const std::string& cell : cells)
        line += " " + cell + " |";
    const auto table = ReadmeTable();
    ASSERT_EQ(table.count(""), 1u) << "no table under \"" << TABLE_HEADING << "\" in README.md";
    EXPECT_EQ(table.at(""), COLUMNS);
    ASSERT_EQ(table.count(name), 1u) << "no row of " << name << "; what its file keeps:\n" << line;
    const std::vector<std::string>& row = table.at(name);
    for (size_t i = 0; i < cells.size(); ++i)
        EXPECT_EQ(i + 1 < row.size() ? row[i + 1] : "(none)", cells[i])
            << COLUMNS[i + 1] << "; what its file keeps:\n" << line;
}

std::vector<PluginLibrary> Writers()
{
    std::vector<PluginLibrary> all;
    for (const qntest::EveryKindRow& row : qntest::EveryKindRows())
        all.push_back(row.library);
    return all;
}

INSTANTIATE_TEST_SUITE_P(EveryWriter, FormatKeeps, ::testing::ValuesIn(Writers()), LibraryName);

// Every row of the table is a writer's, and every writer has one.
TEST(ReadmeKeeps, OneRowForEachWriter)
{
    auto table = ReadmeTable();
    table.erase("");
    std::vector<std::string> rows, writers;
    for (const auto& entry : table)
        rows.push_back(entry.first);
    for (PluginLibrary library : Writers())
        for (const auto& entry : FormatNames)
            if (entry.second == library)
                writers.push_back(entry.first);
    std::sort(writers.begin(), writers.end());
    EXPECT_EQ(rows, writers);
}

}  // namespace

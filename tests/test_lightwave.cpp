// LightWave objects through the real QNLTWAVE library, bound by the program
// and driven on the real main window: polygons and their surfaces, the
// attribute rules of fresh and filled scenes, real files made elsewhere,
// damaged and hostile files, record limits, progress, and the writer read
// back.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "plugins/qnltwave/qnltwave.h"
#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "shell/plugbind.h"
#include "tests/support/duehost.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::BE32;

using Vertex = std::array<double, 3>;
using qntest::BE16;
using qntest::Triangle;

std::string F32(float value)
{
    uint32_t bits;
    memcpy(&bits, &value, sizeof bits);
    return BE32(bits);
}

// id, big-endian size, body; `size` overrides the body's length.
std::string chunk(const char* id, const std::string& body, uint32_t size)
{
    return std::string(id, 4) + BE32(size) + body;
}
std::string chunk(const char* id, const std::string& body) { return chunk(id, body, uint32_t(body.size())); }

std::string lwob(const std::string& chunks) { return "FORM" + BE32(uint32_t(chunks.size() + 4)) + "LWOB" + chunks; }

std::string pnts(std::initializer_list<std::array<float, 3>> list)
{
    std::string body;
    for (const auto& p : list)
        body += F32(p[0]) + F32(p[1]) + F32(p[2]);
    return chunk("PNTS", body);
}

// The words of a POLS body as they stand.
std::string words(std::initializer_list<int> list)
{
    std::string body;
    for (int w : list)
        body += BE16(w);
    return body;
}
std::string pols(std::initializer_list<int> list) { return chunk("POLS", words(list)); }

std::string sub(const char* id, const std::string& data) { return std::string(id, 4) + BE16(int(data.size())) + data; }
std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += char(b);
    return s;
}

// A surface: the name with its zero byte, padded to an even length, then sub-chunks.
std::string surf(const std::string& name, const std::string& subs)
{
    std::string body = name + std::string(1, '\0');
    if (body.size() % 2)
        body += '\0';
    return chunk("SURF", body + subs);
}

const std::string square = pnts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});

class LightWaveFormat : public qntest::FormatTest {
protected:
    LightWaveFormat() : FormatTest(LIB_QNLTWAVE, "lw") {}
    std::vector<Vertex> scenePoints() const { return qntest::ScenePoints(); }
    std::vector<Triangle> sceneTriangles(int32_t from = 0) const
    {
        std::vector<Triangle> list;
        for (int32_t i = from; i <= LastObject; ++i) {
            const PolygonRec& t = ObjectTable[i]->polygon;
            EXPECT_EQ(t.kind, OBJ_POLYGON) << i;
            list.push_back({t.pointA, t.pointB, t.pointC, t.attribute});
        }
        return list;
    }
    std::string boxTexts() const { return qntest::BoxTexts(boxes); }
};

// The quadrangle of the format: two triangles on its first corner, both on
// the attribute of surface 1, which a fresh scene's attribute 0 becomes.
TEST_F(LightWaveFormat, QuadrangleBecomesTwoTrianglesOnAttributeZeroOfAFreshScene)
{
    loadBytes(lwob(chunk("SRFS", std::string("Red\0", 4)) + square + pols({4, 0, 1, 2, 3, 1}) +
                   surf("Red", sub("COLR", bytes({255, 51, 0, 0})))));
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}));
    for (int32_t i = 0; i <= LastPoint; ++i)
        EXPECT_EQ(PointTable[i]->active, 1);
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}, {0, 2, 3, 0}}));
    ASSERT_EQ(LastAttribute, 0);
    EXPECT_STREQ(AttributeTable[0]->name, "Red");
    EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[0], 1.0);
    EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[1], 0.2);
    EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[2], 0.0);
}

struct BaseCase {
    const char* name;
    int objectsBefore;     // triangles already in the scene
    int attributesBefore;  // attributes made besides attribute 0
    std::string file;
    std::vector<Triangle> triangles;  // made by the load, points counted from its first point
    int16_t lastAttribute;
};

// Which attribute each surface number lands on: attribute 0 only when the
// first surface takes it over; otherwise the attributes the load makes, in
// the order of the SURF chunks; a surface the file does not describe goes to
// the first of them.
TEST_F(LightWaveFormat, SurfaceNumbersLandOnTheAttributesOfTheirSurfaces)
{
    const std::string two = surf("One", "") + surf("Two", "");
    const BaseCase cases[] = {
        {"fresh scene: surfaces fill 0, then new ones", 0, 0,
         lwob(square + pols({3, 0, 1, 2, 2, 3, 0, 2, 3, 1}) + two), {{0, 1, 2, 1}, {0, 2, 3, 0}}, 1},
        {"scene with objects: surface 1 is the first new attribute", 1, 0,
         lwob(square + pols({3, 0, 1, 2, 2, 3, 0, 2, 3, 1}) + two), {{0, 1, 2, 2}, {0, 2, 3, 1}}, 2},
        {"no objects but attributes made: the first surface gets a new one", 0, 2,
         lwob(square + pols({3, 0, 1, 2, 1}) + surf("Only", "")), {{0, 1, 2, 3}}, 3},
        {"surfaces without SURF and surface 0 go to the attribute base", 1, 0,
         lwob(square + pols({3, 0, 1, 2, 7, 3, 0, 2, 3, 0, 3, 1, 2, 3, 2}) + two),
         {{0, 1, 2, 1}, {0, 2, 3, 1}, {1, 2, 3, 2}}, 2},
        {"negative surface numbers count by their size", 0, 0,
         lwob(square + pols({3, 0, 1, 2, -2, 0}) + two), {{0, 1, 2, 1}}, 1},
    };
    for (const BaseCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        for (int i = 0; i < c.attributesBefore; ++i)
            NewAttribute();
        for (int i = 0; i < c.objectsBefore; ++i) {
            const int32_t p = NewPoint(window());
            PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
            t.pointA = t.pointB = t.pointC = p;
        }
        const int32_t base = LastPoint + 1;
        boxes.clear();
        loadBytes(c.file);
        EXPECT_EQ(boxTexts(), "");
        std::vector<Triangle> expected = c.triangles;
        for (Triangle& t : expected)
            t.a += base, t.b += base, t.c += base;
        EXPECT_EQ(sceneTriangles(c.objectsBefore), expected);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
    }
}

// The first surface takes over attribute 0 only while it is as File New
// left it: the user's own attribute 0 keeps its name and colour, and
// surface 1 is the first attribute that the load makes.
TEST_F(LightWaveFormat, FirstSurfaceTakesOverOnlyAnUntouchedAttributeZero)
{
    const std::string file = lwob(square + pols({3, 0, 1, 2, 1}) + surf("Red", sub("COLR", bytes({255, 0, 0, 0}))));
    for (const char* name : {"QuarnelAtt0", "Blue glass", "QuarnelAtt0 "}) {
        SCOPED_TRACE(name);
        fileNew();
        boxes.clear();
        strcpy(AttributeTable[0]->name, name);
        AttributeTable[0]->diffuse[2] = 1.0;
        loadBytes(file);
        EXPECT_EQ(boxTexts(), "");
        const bool untouched = strcmp(name, "QuarnelAtt0") == 0;
        const int16_t red = untouched ? 0 : 1;
        ASSERT_EQ(LastAttribute, red);
        EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, red}}));
        EXPECT_STREQ(AttributeTable[red]->name, "Red");
        EXPECT_EQ(AttributeTable[red]->diffuse[0], 1.0);
        if (!untouched) {
            EXPECT_STREQ(AttributeTable[0]->name, name);
            EXPECT_EQ(AttributeTable[0]->diffuse[0], 0.0);
            EXPECT_EQ(AttributeTable[0]->diffuse[2], 1.0);
        }
    }
}

// A file without surfaces loaded into a scene with objects: its triangles go
// to the current attribute, since the load made none.
TEST_F(LightWaveFormat, TrianglesWithoutAnySurfaceGoToTheCurrentAttribute)
{
    NewAttribute();
    NewAttribute();
    CurrentAttribute = 1;
    const int32_t p = NewPoint(window());
    PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    t.pointA = t.pointB = t.pointC = p;
    loadBytes(lwob(square + pols({3, 0, 1, 2, 1})));
    EXPECT_EQ(sceneTriangles(1), (std::vector<Triangle>{{1, 2, 3, 1}}));
}

// The format's own example of detail polygons: the count after a negative
// surface number is passed over and the detail polygons are read as
// polygons of their own.
TEST_F(LightWaveFormat, DetailPolygonsAreReadAsPolygons)
{
    std::string points;
    for (int i = 0; i < 10; ++i)
        points += F32(float(i)) + F32(0) + F32(0);
    loadBytes(lwob(chunk("PNTS", points) +
                   pols({4, 0, 1, 2, 3, -1, 2, 3, 4, 5, 6, 1, 3, 7, 8, 9, 1, 3, 9, 8, 7, 1}) + surf("S", "")));
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(sceneTriangles(),
              (std::vector<Triangle>{{0, 1, 2, 0}, {0, 2, 3, 0}, {4, 5, 6, 0}, {7, 8, 9, 0}, {9, 8, 7, 0}}));
}

// A surface's sub-chunks: texture chunks before the colour are stepped over,
// COLR always takes four bytes, REFL and TRAN are factors of 255, the name
// is cut to 19 characters and an empty name clears the attribute's.
TEST_F(LightWaveFormat, SurfaceSubChunksFillTheAttribute)
{
    const std::string subs = sub("CTEX", "Planar Image Map") + sub("TIMG", std::string("a.iff\0", 6)) +
                             sub("FLAG", BE16(4)) + sub("COLR", bytes({10, 20, 30, 0})) + sub("DIFF", BE16(256)) +
                             sub("REFL", BE16(51)) + sub("TRAN", BE16(102)) + sub("SPEC", BE16(3)) +
                             sub("GLOS", BE16(64));
    // A COLR whose size word says 6 still ends 4 bytes after it.
    const std::string shortColour =
        std::string("COLR") + BE16(6) + bytes({255, 255, 255, 0}) + sub("REFL", BE16(255));
    loadBytes(lwob(square + pols({3, 0, 1, 2, 1}) + surf("A surface name longer than nineteen", subs) +
                   surf("", shortColour)));
    EXPECT_EQ(boxTexts(), "");
    ASSERT_EQ(LastAttribute, 1);
    const AttributeRec* first = AttributeTable[0];
    EXPECT_STREQ(first->name, "A surface name long");
    EXPECT_DOUBLE_EQ(first->diffuse[0], 10 / 255.0);
    EXPECT_DOUBLE_EQ(first->diffuse[1], 20 / 255.0);
    EXPECT_DOUBLE_EQ(first->diffuse[2], 30 / 255.0);
    EXPECT_DOUBLE_EQ(first->mirror, 0.2);
    for (int k = 0; k < 3; ++k)
        EXPECT_DOUBLE_EQ(first->transparency[k], 0.4);
    const AttributeRec* second = AttributeTable[1];
    EXPECT_STREQ(second->name, "");
    EXPECT_DOUBLE_EQ(second->diffuse[2], 1.0);
    EXPECT_DOUBLE_EQ(second->mirror, 1.0);
}

// Files made by another modeller: a concave polygon of 66 corners and a
// sphere of quadrangles and triangles, with their surface colours.
TEST_F(LightWaveFormat, RealFilesLoad)
{
    const struct {
        const char* file;
        int32_t points, triangles;
        const char* surface;
        int colour[3];
        Vertex first;
    } cases[] = {
        {"ConcavePolygon.lwo", 64, 64, "test_Smoothing", {0x24, 0x2F, 0x69},
         {double(-1.146f), double(1.6575f), double(-2.348f)}},
        {"sphere_with_mat_gloss_10pc.lwo", 266, 528, "Default", {0xFF, 0x80, 0xC0}, {0, double(-2.1f), double(-0.05f)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        fileNew();
        boxes.clear();
        load(std::string(QN_SOURCE_DIR) + "/tests/data/lwo/" + c.file);
        EXPECT_EQ(boxTexts(), "");
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
        ASSERT_EQ(LastAttribute, 0);
        EXPECT_STREQ(AttributeTable[0]->name, c.surface);
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[k], c.colour[k] / 255.0);
        ASSERT_GE(LastPoint, 0);
        EXPECT_EQ(scenePoints()[0], c.first);
    }
}

struct HostileCase {
    const char* name;
    std::string bytes;
    int32_t lastPoint, lastObject;
    std::vector<std::pair<const char*, const char*>> boxes;  // caption, part of the text
};

// Refused, damaged and hostile files: no crash, no hang, what came before
// the damage stays and every triangle refers to points of its own load.
TEST_F(LightWaveFormat, HostileFilesAreReadUpToTheirDamage)
{
    const std::string quad = pols({4, 0, 1, 2, 3, 1});
    const std::string whole = lwob(square + quad);
    std::string nan = lwob(pnts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {std::numeric_limits<float>::quiet_NaN(), 0, 0}}) + quad);
    std::string inf = lwob(pnts({{std::numeric_limits<float>::infinity(), 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}) + quad);
    const char* const longer = " holds a chunk longer than the file.\n";
    const char* const nameless = " holds a chunk whose name is not text.\n";
    const HostileCase cases[] = {
        {"empty file", "", -1, -1, {{"Error", "This file is incorrect in format"}}},
        {"not an IFF file", std::string("FROM\0\0\0\4LWOB", 12), -1, -1, {{"Error", "This file is incorrect in format"}}},
        {"FORM alone", "FORM", -1, -1, {{"Error", "Could not locate LWOB"}}},
        {"another form type", "FORM" + BE32(4) + "LWO2" + square, -1, -1, {{"Error", "Could not locate LWOB"}}},
        {"cut inside the points", whole.substr(0, 12 + 8 + 30), 1, -1, {{"Warning", " ends early.\n"}}},
        {"cut inside the polygons", whole.substr(0, whole.size() - 3), 3, -1, {{"Warning", " ends early.\n"}}},
        {"points chunk claims more than the file", lwob(chunk("PNTS", F32(1) + F32(2) + F32(3), 0xFFFFFFF0u)), 0, -1,
         {{"Warning", longer}}},
        {"points size not a multiple of 12", lwob(chunk("PNTS", F32(1) + F32(2) + F32(3) + "xy") + quad), 0, -1,
         {{"Warning", "2 triangles refer to points that the file does not have"}}},
        {"polygon count runs past the chunk", lwob(square + pols({65535, 0, 1, 2, 1})), 3, -1, {}},
        {"polygon cut before its surface", lwob(square + pols({3, 0, 1, 2})), 3, -1, {}},
        {"vertex numbers past the points, also above 32767", lwob(square + pols({3, 0, 1, 4, 1, 3, 40000, 1, 2, 1, 3, 0, 1, 2, 1})),
         3, 0, {{"Warning", "2 triangles refer to points that the file does not have"}}},
        {"polygons before any points", lwob(quad + square), 3, -1,
         {{"Warning", "2 triangles refer to points that the file does not have"}}},
        {"polygons of fewer than three corners", lwob(square + pols({0, 1, 1, 0, 1, 2, 0, 1, 1})), 3, -1, {}},
        {"negative surface at the very end", lwob(square + pols({3, 0, 1, 2, -1})), 3, 0, {}},
        {"odd polygon chunk size", lwob(square + chunk("POLS", words({3, 0, 1, 2, 1}) + "x")), 3, 0, {}},
        {"odd-size chunk with a pad byte, read without it", lwob(chunk("ABCD", "odd", 3) + std::string(1, '\0') + square + quad), -1,
         -1, {{"Warning", nameless}}},
        {"zeros where the chunks should be", lwob(square + std::string(4096, '\0') + quad), 3, -1, {{"Warning", nameless}}},
        {"a chunk name of control characters", lwob(square + chunk("PN\tS", "") + quad), 3, -1, {{"Warning", nameless}}},
        {"surface larger than the file", lwob(square + quad + chunk("SURF", std::string("Big\0", 4), 0xFFFFFFFFu)), 3, 1,
         {{"Warning", longer}}},
        {"surface sub-chunk larger than its surface", lwob(square + quad + surf("S", std::string("REFL") + BE16(4000) + "ab")), 3,
         1, {}},
        {"surface name without its zero byte", lwob(square + quad + chunk("SURF", std::string(40, 'n'))), 3, 1, {}},
        {"unknown chunk larger than the file", lwob(square + chunk("JUNK", "abc", 0x7FFFFFFFu) + quad), 3, -1,
         {{"Warning", longer}}},
        {"chunk past the end of its form", "FORM" + BE32(4 + 8 + 12) + "LWOB" + square + quad, 0, -1,
         {{"Warning", " holds a chunk longer than its form.\n"}}},
        {"chunks after the end of the form are not the object's", lwob(square) + quad, 3, -1, {}},
        {"a point that is not a number", nan, 2, 0,
         {{"Warning", "2 records of the file were left out: they hold values that are not finite numbers."}}},
        {"a point that is infinite", inf, 2, -1,
         {{"Warning", "3 records of the file were left out: they hold values that are not finite numbers."}}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), c.boxes.size()) << boxTexts();
        for (size_t b = 0; b < c.boxes.size(); ++b) {
            EXPECT_EQ(boxes.boxes()[b].caption, c.boxes[b].first);
            EXPECT_NE(boxes.boxes()[b].text.find(c.boxes[b].second), std::string::npos) << boxes.boxes()[b].text;
        }
    }
}

// The program refuses a point, a triangle or an attribute: the load ends
// with the allocation box naming the place, and what was made stays.
TEST_F(LightWaveFormat, RecordLimitsEndTheLoad)
{
    const std::string file = lwob(square + pols({4, 0, 1, 2, 3, 1}) + surf("A", "") + surf("B", ""));
    const struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        int16_t lastAttribute;
        const char* box;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, 0, "Unable to Allocate memory qnltwave 212"},
        {{100, 2 + 1, 100}, 3, 0, 0, "Unable to Allocate memory qnltwave 287"},
        {{100, 100, 1}, 3, 1, 0, "Unable to Allocate memory qnltwave 331"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        loadBytes(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
    }
}

// Every chunk names itself in the padded texts of the popup open at Init.
TEST_F(LightWaveFormat, ProgressNamesEveryChunk)
{
    qntest::ProgressRecorder recorder;
    dir.write("progress.lw", lwob(chunk("SRFS", std::string("S\0", 2)) + square + pols({3, 0, 1, 2, 1}) + surf("S", "")));
    StatusPopup = recorder.window();
    load(path("progress.lw"));
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "FORM                 "},
        {STATUS_LINE_1, "SRFS" + std::string(123, ' ')},
        {STATUS_LINE_1, "PNTS 4                    "},
        {STATUS_LINE_1, "POLS 5                    "},
        {STATUS_LINE_1, "SURFS                  "},
    };
    EXPECT_EQ(recorder.lines, expected);
    EXPECT_EQ(boxTexts(), "");
}

using qntest::AddPoint;
using qntest::AddTriangle;

// What the writer puts out comes back: the points, every triangle on its
// attribute, the attributes' names, colours and factors; a sphere and a
// triangle that refers to nothing are left out and counted.
TEST_F(LightWaveFormat, WrittenSceneReadsBack)
{
    const std::vector<Vertex> points = {{0, 0, 0}, {1.5, -2.25, 3}, {0.125, 12345.5, -0.1875}, {-7, 8, 9}, {4, 4, 4}};
    for (const Vertex& v : points)
        AddPoint(window(), v[0], v[1], v[2]);
    strcpy(AttributeTable[0]->name, "Base");
    const int16_t second = NewAttribute();
    AttributeRec* glass = AttributeTable[second];
    strcpy(glass->name, "Glass");
    glass->diffuse[0] = 1.0, glass->diffuse[1] = 51 / 255.0, glass->diffuse[2] = 0.0;
    glass->mirror = 0.2;
    for (double& t : glass->transparency)
        t = 0.4;
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.center = 1, ball.radius = 2;
    AddTriangle(0, 1, 2, 0);
    AddTriangle(3, 2, 1, second);
    AddTriangle(4, 4, 0, second);
    AddTriangle(0, 1, 99, 0);  // refers to nothing: counted, not written
    save(path("scene.lw"));
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, qntest::UnwritableText(2));
    boxes.clear();
    const std::string written = qntest::ReadWholeFile(path("scene.lw"));
    ASSERT_GE(written.size(), 12u);
    EXPECT_EQ(written.substr(0, 4), "FORM");
    EXPECT_EQ(written.substr(4, 4), BE32(uint32_t(written.size() - 8)));
    EXPECT_EQ(written.substr(8, 4), "LWOB");

    fileNew();
    load(path("scene.lw"));
    load(path("scene.lw"));
    EXPECT_EQ(boxTexts(), "");
    ASSERT_EQ(LastPoint + 1, int32_t(2 * points.size()));
    for (int32_t i = 0; i <= LastPoint; ++i)
        EXPECT_EQ(scenePoints()[size_t(i)], points[size_t(i) % points.size()]) << i;
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}, {3, 2, 1, 1}, {4, 4, 0, 1},
                                                       {5, 6, 7, 2}, {8, 7, 6, 3}, {9, 9, 5, 3}}));
    ASSERT_EQ(LastAttribute, 3);
    for (int16_t a : {int16_t(1), int16_t(3)}) {
        const AttributeRec* back = AttributeTable[a];
        EXPECT_STREQ(back->name, "Glass");
        EXPECT_DOUBLE_EQ(back->diffuse[0], 1.0);
        EXPECT_DOUBLE_EQ(back->diffuse[1], 0.2);
        EXPECT_DOUBLE_EQ(back->diffuse[2], 0.0);
        EXPECT_DOUBLE_EQ(back->mirror, 0.2);
        EXPECT_DOUBLE_EQ(back->transparency[1], 0.4);
    }
    EXPECT_STREQ(AttributeTable[0]->name, "Base");
    EXPECT_STREQ(AttributeTable[2]->name, "Base");
}

// Points whose values a 32-bit float cannot carry are left out with the
// triangles on them, and one box says how many; the rest keeps its order.
TEST_F(LightWaveFormat, UnwritablePointsAreLeftOutWithTheirTriangles)
{
    AddPoint(window(), 0, 0, 0);
    AddPoint(window(), 1e300, 0, 0);
    AddPoint(window(), 1, 0, 0);
    AddPoint(window(), 0, std::numeric_limits<double>::quiet_NaN(), 0);
    AddPoint(window(), 0, 1, 0);
    AddTriangle(0, 2, 4, 0);
    AddTriangle(0, 1, 2, 0);
    AddTriangle(3, 2, 4, 0);
    save(path("left.lw"));
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_NE(boxes.boxes()[0].text.find("2 objects and 2 points that no written object uses were left out"),
              std::string::npos)
        << boxTexts();
    boxes.clear();
    fileNew();
    load(path("left.lw"));
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}}));
}

// More points than a polygon can number: the save is refused with a box and
// the old file stays.
TEST_F(LightWaveFormat, TooManyPointsAreRefused)
{
    Restart({70000, 100, 100});
    for (int32_t i = 0; i < 65536; ++i)
        AddPoint(window(), i, 0, 0);
    dir.write("big.lw", "old scene");
    save(path("big.lw"));
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
    EXPECT_EQ(boxes.boxes()[0].text, "The scene has 65536 points; a LightWave object holds at most 65535.\nNothing was written.");
    EXPECT_EQ(boxes.boxes()[0].caption, "Error save File");
    EXPECT_EQ(qntest::ReadWholeFile(path("big.lw")), "old scene");
    FreePoint(LastPoint);
    boxes.clear();
    save(path("big.lw"));
    EXPECT_EQ(boxTexts(), "");
    fileNew();
    load(path("big.lw"));
    EXPECT_EQ(LastPoint + 1, 65535);
    EXPECT_EQ(PointTable[65534]->x, 65534.0);
}

// A surface holds its colour as bytes and its factors as 16-bit words of
// 255ths: a triangle whose attribute lies beyond them is left out, the
// surface keeps only its name (so the numbering of the others stays), and
// one box counts them, the attribute too.
TEST_F(LightWaveFormat, WriterLeavesOutTrianglesOfAttributesTheFileCannotHold)
{
    struct Case {
        const char* name;
        std::function<void(AttributeRec*)> spoil;
        int leftOut;
        double mirror;  // of the second attribute once read back
    };
    const double top = 65535.0 / 255.0;
    const Case cases[] = {
        {"nothing", [](AttributeRec*) {}, 0, 0.2},
        {"the largest factor", [top](AttributeRec* g) { g->mirror = top; }, 0, top},
        {"a factor past it", [](AttributeRec* g) { g->mirror = 65535.5 / 255.0; }, 1, 0},
        {"a factor below 0", [](AttributeRec* g) { g->mirror = -0.01; }, 1, 0},
        {"a factor that is not a number", [](AttributeRec* g) { g->mirror = NAN; }, 1, 0},
        {"a colour beyond a byte", [](AttributeRec* g) { g->diffuse[1] = 256.0 / 255.0; }, 1, 0},
        {"a transparency that overflows", [](AttributeRec* g) { g->transparency[0] = g->transparency[1] = 1e308; }, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        for (const Vertex& v : std::vector<Vertex>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
            AddPoint(window(), v[0], v[1], v[2]);
        strcpy(AttributeTable[0]->name, "Base");
        const int16_t second = NewAttribute();
        AttributeRec* glass = AttributeTable[second];
        strcpy(glass->name, "Glass");
        glass->diffuse[0] = 1.0;
        glass->mirror = 0.2;
        AddTriangle(0, 1, 2, second);
        AddTriangle(2, 1, 0, 0);
        c.spoil(glass);
        save(path("spoilt.lw"));
        if (c.leftOut == 0) {
            EXPECT_EQ(boxTexts(), "");
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
            EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
            EXPECT_EQ(boxes.boxes()[0].text, qntest::UnwritableText(c.leftOut, 0, c.leftOut)) << boxTexts();
        }
        boxes.clear();
        fileNew();
        load(path("spoilt.lw"));
        EXPECT_EQ(boxTexts(), "");
        std::vector<Triangle> expected = {{0, 1, 2, 1}, {2, 1, 0, 0}};
        if (c.leftOut)
            expected.erase(expected.begin());
        EXPECT_EQ(sceneTriangles(), expected);
        ASSERT_EQ(LastAttribute, 1);
        EXPECT_STREQ(AttributeTable[1]->name, "Glass");
        EXPECT_DOUBLE_EQ(AttributeTable[1]->mirror, c.mirror);
        EXPECT_EQ(AttributeTable[1]->diffuse[0], c.leftOut ? 0.0 : 1.0);
    }
}

// The one box of a load that stopped at damage.
std::string stoppedText(const std::string& file, const char* cause, long points, long objects)
{
    return "Damaged LightWave file: " + file + " " + cause + ".\nWhat was read before the damage was kept: " +
           std::to_string(points) + (points == 1 ? " point" : " points") + " and " + std::to_string(objects) +
           (objects == 1 ? " object." : " objects.");
}

// A file cut at any byte keeps the whole points and polygons before the cut
// and never a surface cut short, and one box says that the file ends early
// and how much was kept; a cut inside the header gets the header's boxes.
TEST_F(LightWaveFormat, FileCutAtEveryByteKeepsWhatCameBeforeAndSaysSo)
{
    const std::string srfs = chunk("SRFS", std::string("Red\0", 4));
    const std::string polygons = pols({3, 0, 1, 2, 1, 4, 0, 1, 2, 3, 1});
    const std::string whole = lwob(srfs + square + polygons + surf("Red", sub("COLR", bytes({255, 0, 0, 0}))));
    const size_t pointsAt = 12 + srfs.size() + 8;
    const size_t polygonsAt = pointsAt + 4 * 12 + 8;
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        fileNew();
        boxes.clear();
        loadBytes(whole.substr(0, cut));
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
        const auto& box = boxes.boxes()[0];
        if (cut < 12) {
            EXPECT_EQ(box.text, cut < 4 ? "This file is incorrect in format" : "Could not locate LWOB");
            EXPECT_EQ(LastPoint, -1);
            continue;
        }
        const long points = cut < pointsAt ? 0 : long(std::min<size_t>(4, (cut - pointsAt) / 12));
        // The triangle's words end 10 bytes into the polygons, the quadrangle's 22.
        const long triangles = (cut >= polygonsAt + 10 ? 1 : 0) + (cut >= polygonsAt + 22 ? 2 : 0);
        EXPECT_EQ(LastPoint + 1, points);
        EXPECT_EQ(LastObject + 1, triangles);
        EXPECT_EQ(LastAttribute, 0);
        EXPECT_STREQ(AttributeTable[0]->name, "QuarnelAtt0");
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(box.text, stoppedText(path("case.lw"), "ends early", points, triangles));
    }
    fileNew();
    boxes.clear();
    loadBytes(whole);
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(LastObject, 2);
    EXPECT_STREQ(AttributeTable[0]->name, "Red");
}

// The padded text of a chunk that the reader skips.
std::string skipped(const std::string& id) { return id + std::string(123, ' '); }

// A chunk id of its own for each number.
std::string numberedId(int i)
{
    char id[16];
    snprintf(id, sizeof id, "%c%03d", 'A' + i / 1000 % 26, i % 1000);
    return id;
}

// Every progress text goes through the popup's throttle: one question per
// text, a text sent only when due, and the last one passed over sent when
// the load ends. The walk ends where the form does, however long the file.
TEST_F(LightWaveFormat, ProgressIsSentOnlyWhenDueAndTheWalkEndsWithTheForm)
{
    std::string empties;
    for (int i = 0; i < 3000; ++i)
        empties += chunk(numberedId(i).c_str(), "");
    const std::string tenOfThem = empties.substr(0, 10 * 8);
    const struct {
        const char* name;
        std::string file;
        std::vector<int> dueOn;
        int asked;
        std::vector<std::string> sent;
    } cases[] = {
        {"never due", lwob(empties), {}, 3001, {skipped("C999")}},
        {"due on the first and the 1001st", lwob(empties), {1, 1001}, 3001,
         {"FORM                 ", skipped("A999"), skipped("C999")}},
        {"due on the last", lwob(empties), {3001}, 3001, {skipped("C999")}},
        {"a form of ten chunks in a long file", lwob(tenOfThem) + empties, {}, 11, {skipped("A009")}},
        {"records and surfaces", lwob(square + pols({3, 0, 1, 2, 1}) + surf("S", "")), {2}, 4,
         {"PNTS 4                    ", "SURFS                  "}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        dir.write("throttle.lw", c.file);
        qntest::DueHost counting;
        counting.dueOn = c.dueOn;
        qntest::LoadWithDueHost(LoadLightWaveObject, path("throttle.lw"), counting);
        EXPECT_EQ(counting.asked, c.asked);
        EXPECT_EQ(counting.sent, c.sent);
        EXPECT_TRUE(counting.boxes.empty()) << counting.boxes.front();
    }
}

// A name goes out with its zero byte, and one zero byte more where that
// leaves an odd count, in the surface list and in its surface; every length
// reads back whole.
TEST_F(LightWaveFormat, SurfaceNamesArePaddedToAnEvenLength)
{
    for (const std::string name : {"", "R", "Re", "Red", "Blue", "Eighteen_chars_abc", "Nineteen_chars_abcd"}) {
        SCOPED_TRACE(name);
        fileNew();
        boxes.clear();
        for (const Vertex& v : std::vector<Vertex>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}})
            AddPoint(window(), v[0], v[1], v[2]);
        snprintf(AttributeTable[0]->name, ATTRIBUTE_NAME_SIZE, "%s", name.c_str());
        AddTriangle(0, 1, 2, 0);
        save(path("named.lw"));
        EXPECT_EQ(boxTexts(), "");
        const std::string written = qntest::ReadWholeFile(path("named.lw"));
        const std::string padded = name + std::string(name.size() % 2 ? 1 : 2, '\0');
        EXPECT_EQ(written.substr(4, 4), BE32(uint32_t(written.size() - 8)));
        EXPECT_EQ(written.substr(12, 8 + padded.size() + 4), "SRFS" + BE32(uint32_t(padded.size())) + padded + "PNTS");
        const size_t surface = written.rfind("SURF");
        ASSERT_NE(surface, std::string::npos);
        EXPECT_EQ(written.substr(surface), "SURF" + BE32(uint32_t(padded.size() + 26)) + padded + "COLR" + BE16(4) +
                                               std::string(4, '\0') + "REFL" + BE16(2) + BE16(0) + "TRAN" + BE16(2) +
                                               BE16(0));
        fileNew();
        load(path("named.lw"));
        EXPECT_EQ(boxTexts(), "");
        EXPECT_EQ(AttributeTable[0]->name, name);
        EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}}));
    }
}

// A scene of one object of every kind and a point that no object uses: the
// point and every object the format has faces for come back (a
// parallelogram as two triangles over its fourth corner, which follows the
// points), and every other object is counted in the one box.
TEST_F(LightWaveFormat, EveryObjectKindComesBackOrIsCounted)
{
    const std::vector<Vertex> points = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}, {1, 1, 1}, {5, 5, 5}, {-1, 2, -3}, {7, 7, 7}};
    for (const Vertex& v : points)
        AddPoint(window(), v[0], v[1], v[2]);
    strcpy(AttributeTable[0]->name, "Skin");
    AddTriangle(0, 1, 2, 0);
    SphereRec& sphere = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    sphere.center = 3, sphere.radius = 1;
    AnnulusRec& annulus = ObjectTable[NewObject(OBJ_ANNULUS)]->annulus;
    annulus.center = 3, annulus.radius1 = 1, annulus.radius2 = 2;
    SuperQuadricRec& superq = ObjectTable[NewObject(OBJ_SUPERQUADRIC)]->superq;
    superq.center = 4, superq.eps0 = superq.eps1 = superq.scaleX = superq.scaleY = superq.scaleZ = 1;
    ParallelogramRec& parallelogram = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
    parallelogram.pointA = 1, parallelogram.pointB = 3, parallelogram.pointC = 5;
    ObjectTable[NewObject(OBJ_WAVESOURCE)]->wave.center = 4;
    LightSourceRec& light = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
    light.center = 5, light.spherical = 1;
    save(path("kinds.lw"));
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, qntest::UnwritableText(5));  // sphere, annulus, superquadric, wave, light

    boxes.clear();
    fileNew();
    load(path("kinds.lw"));
    EXPECT_EQ(boxTexts(), "");
    std::vector<Vertex> expected = points;
    expected.push_back({1 + -1 - 2, 1 + 2 - 0, 1 + -3 - 0});  // B + C - A
    EXPECT_EQ(scenePoints(), expected);
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}, {1, 3, 7, 0}, {1, 7, 5, 0}}));
    EXPECT_STREQ(AttributeTable[0]->name, "Skin");
}

}  // namespace

// Imagine objects through the real QNIMAGIN library, bound by the program
// and driven on the real main window: FRACT numbers and the exchanged axes,
// the edge rule of faces, names and colours, pad bytes, damaged and hostile
// files, record limits, progress, and the writer read back.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "plugins/qnimagin/qnimagin.h"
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

std::string bytes(std::initializer_list<int> list)
{
    std::string s;
    for (int b : list)
        s += char(b);
    return s;
}

// id, big-endian size, body and its pad byte when the size is odd; `size`
// overrides the body's length (no pad is added then).
std::string chunk(const char* id, const std::string& body, uint32_t size)
{
    return std::string(id, 4) + BE32(size) + body;
}
std::string chunk(const char* id, const std::string& body)
{
    return chunk(id, body, uint32_t(body.size())) + (body.size() % 2 ? std::string(1, '\0') : "");
}

std::string tddd(const std::string& chunks) { return "FORM" + BE32(uint32_t(chunks.size() + 4)) + "TDDD" + chunks; }
std::string obj(const std::string& subs) { return chunk("OBJ ", subs); }
std::string desc(const std::string& subs) { return chunk("DESC", subs); }

// A FRACT value from its two words.
std::string fract(int whole, int fraction) { return BE16(whole) + BE16(fraction); }

std::string name(const std::string& text) { return chunk("NAME", text + std::string(18 - text.size(), '\0')); }
std::string edge(std::initializer_list<std::array<int, 2>> list)
{
    std::string body = BE16(int(list.size()));
    for (const auto& e : list)
        body += BE16(e[0]) + BE16(e[1]);
    return chunk("EDGE", body);
}
std::string face(std::initializer_list<std::array<int, 3>> list)
{
    std::string body = BE16(int(list.size()));
    for (const auto& f : list)
        body += BE16(f[0]) + BE16(f[1]) + BE16(f[2]);
    return chunk("FACE", body);
}

// Points 0..n-1 at (i, 0, 0) in the file's axes.
std::string row(int n)
{
    std::string body = BE16(n);
    for (int i = 0; i < n; ++i)
        body += fract(i, 0) + fract(0, 0) + fract(0, 0);
    return chunk("PNTS", body);
}

const std::string triangle = desc(name("Tri") + row(3) + edge({{0, 1}, {1, 2}, {2, 0}}) + face({{0, 1, 2}}));

class ImagineFormat : public qntest::FormatTest {
protected:
    ImagineFormat() : FormatTest(LIB_QNIMAGIN, "iob") {}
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

// FRACT numbers: a signed whole part and a fraction of 65536; the file's Y
// and Z change places in the scene.
TEST_F(ImagineFormat, FractNumbersAndExchangedAxes)
{
    const struct {
        std::string bytes;
        double value;
    } table[] = {
        {bytes({0x00, 0x01, 0x80, 0x00}), 1.5},
        {bytes({0xFF, 0xFD, 0xC0, 0x00}), -2.25},
        {bytes({0x00, 0x03, 0x00, 0x00}), 3.0},
        {bytes({0x80, 0x00, 0x00, 0x00}), -32768.0},
        {bytes({0x7F, 0xFF, 0xFF, 0xFF}), 32767.0 + 65535.0 / 65536.0},
        {bytes({0x00, 0x00, 0x00, 0x01}), 1.0 / 65536.0},
        {bytes({0xFF, 0xFF, 0x00, 0x01}), -1.0 + 1.0 / 65536.0},
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.value);
        fileNew();
        const std::string zero = bytes({0, 0, 0, 0});
        loadBytes(tddd(obj(desc(chunk("PNTS", BE16(3) + c.bytes + zero + zero + zero + c.bytes + zero +
                                                      zero + zero + c.bytes)))));
        EXPECT_EQ(boxTexts(), "");
        EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{c.value, 0, 0}, {0, 0, c.value}, {0, c.value, 0}}));
    }
    // The point of the format's example: X 1.5, Y -2.25, Z 3.
    fileNew();
    loadBytes(tddd(obj(desc(chunk("PNTS", BE16(1) + bytes({0, 1, 0x80, 0, 0xFF, 0xFD, 0xC0, 0, 0, 3, 0, 0}))))));
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{1.5, 3, -2.25}}));
    EXPECT_EQ(PointTable[0]->active, 1);
}

// A face's corners: both ends of its first edge, then the end of its third
// edge that is not one of them; its second edge is not used. Edge numbers
// count from the points of their own description.
TEST_F(ImagineFormat, FacesTakeTheirCornersFromTheFirstAndThirdEdges)
{
    const int32_t before = NewPoint(window());
    ASSERT_EQ(before, 0);
    loadBytes(tddd(obj(desc(row(7) + edge({{4, 5}, {0, 1}, {6, 4}, {4, 6}, {5, 5}}) +
                            face({{0, 1, 2}, {0, 4, 3}, {0, 1, 4}})))));
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{5, 6, 7, 0}, {5, 6, 7, 0}, {5, 6, 6, 0}}));
}

// Names and colours: the first NAME of a fresh scene names attribute 0,
// every later one makes an attribute that becomes the current one; faces
// take the current attribute, COLR and TRAN colour it wherever they stand.
TEST_F(ImagineFormat, NamesMakeTheAttributesThatFacesTake)
{
    const std::string file = tddd(
        chunk("INFO", chunk("BRSH", "x")) +
        obj(desc(name("Red ball") + chunk("COLR", bytes({0, 255, 0, 51})) + row(3) + edge({{0, 1}, {1, 2}, {2, 0}}) +
                 face({{0, 1, 2}}) + chunk("TRAN", bytes({0, 0, 102, 0})) + chunk("REFL", bytes({0, 9, 9, 9})) +
                 desc(name("Eighteen_chars_abc") + row(3) + edge({{2, 1}, {1, 0}, {0, 2}}) + face({{0, 1, 2}}) +
                      chunk("COLR", bytes({0, 1, 2, 3})))) +
            chunk("TOBJ", "") + chunk("EXTR", "external")));
    loadBytes(file);
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}, {5, 4, 3, 1}}));
    ASSERT_EQ(LastAttribute, 1);
    EXPECT_STREQ(AttributeTable[0]->name, "Red ball");
    EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[0], 1.0);
    EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[2], 0.2);
    EXPECT_DOUBLE_EQ(AttributeTable[0]->transparency[1], 0.4);
    EXPECT_STREQ(AttributeTable[1]->name, "Eighteen_chars_abc");
    EXPECT_DOUBLE_EQ(AttributeTable[1]->diffuse[2], 3 / 255.0);
    EXPECT_EQ(CurrentAttribute, 1);

    // Into a scene with objects, the first name makes a new attribute too.
    boxes.clear();
    loadBytes(file);
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(LastAttribute, 3);
    EXPECT_EQ(sceneTriangles(2), (std::vector<Triangle>{{6, 7, 8, 2}, {11, 10, 9, 3}}));
    EXPECT_STREQ(AttributeTable[2]->name, "Red ball");
}

// A chunk of odd size is followed by its pad byte, at every level.
TEST_F(ImagineFormat, OddSizedChunksAreFollowedByAPadByte)
{
    loadBytes(tddd(chunk("INFO", "odd") +
                   obj(chunk("EXTR", "x") + desc(chunk("AXIS", "12345") + row(3) + chunk("SHAP", "abc") +
                                                 edge({{0, 1}, {1, 2}, {2, 0}}) + face({{0, 1, 2}})))));
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(LastPoint, 2);
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}}));
}

struct HostileCase {
    const char* name;
    std::string bytes;
    int32_t lastPoint, lastObject;
    std::vector<std::pair<const char*, const char*>> boxes;  // caption, part of the text
};

// Refused, damaged and hostile files: no crash, no hang, what came before
// the damage stays and every face refers to points of its own description.
TEST_F(ImagineFormat, HostileFilesAreReadUpToTheirDamage)
{
    const std::string whole = tddd(obj(triangle));
    std::string deep = triangle;
    for (int i = 0; i < 200; ++i)
        deep = desc(deep);
    const char* larger = " holds a chunk larger than the chunk that holds it.\n";
    const char* early = " ends early.\n";
    const char* other = "Not an Imagine file";
    const HostileCase cases[] = {
        {"empty file", "", -1, -1, {{"Warning", early}}},
        {"not an IFF file", "FROM" + BE32(8) + "TDDD" + obj(triangle), -1, -1, {{"Error", other}}},
        {"another form type", "FORM" + BE32(4) + "LWOB" + obj(triangle), -1, -1, {{"Error", other}}},
        {"a form that ends before its type", "FORM" + BE32(2) + "TDDD" + obj(triangle), -1, -1,
         {{"Warning", " holds a form shorter than its own type.\n"}}},
        {"cut inside the points", whole.substr(0, whole.size() - 60), 0, -1, {{"Warning", early}}},
        {"cut inside the faces", whole.substr(0, whole.size() - 3), 2, -1, {{"Warning", early}}},
        {"cut between two chunks", tddd(obj(triangle)).substr(0, 12) + obj(triangle).substr(0, 8) +
                                        desc(name("N")).substr(0, 8 + 26),
         -1, -1, {{"Warning", early}}},
        {"form longer than the file", "FORM" + BE32(1000) + "TDDD" + obj(triangle), 2, 0, {{"Warning", early}}},
        {"form a few bytes longer than the file", "FORM" + BE32(uint32_t(4 + obj(triangle).size() + 3)) + "TDDD" +
                                                      obj(triangle),
         2, 0, {{"Warning", early}}},
        {"chunk larger than its parent", tddd(obj(chunk("DESC", row(3), 4000))), -1, -1, {{"Warning", larger}}},
        {"point count larger than the chunk", tddd(obj(desc(chunk("PNTS", BE16(60000) + fract(1, 0) + fract(2, 0) +
                                                                              fract(3, 0) + "abc")))),
         0, -1, {}},
        {"edge count larger than the chunk", tddd(obj(desc(row(3) + chunk("EDGE", BE16(65535) + BE16(0) + BE16(1)) +
                                                           face({{0, 0, 0}})))),
         2, 0, {}},
        {"faces before any edge", tddd(obj(desc(row(3) + face({{0, 1, 2}})))), 2, -1,
         {{"Warning", "1 faces refer to edges or points"}}},
        {"edge numbers past the edges", tddd(obj(desc(row(3) + edge({{0, 1}}) + face({{0, 0, 1}, {65535, 0, 0}})))), 2, -1,
         {{"Warning", "2 faces refer to edges or points"}}},
        {"edge points past the points of the description",
         tddd(obj(desc(row(3) + edge({{0, 1}, {1, 3}, {40000, 0}}) + face({{0, 0, 1}, {2, 0, 0}, {0, 0, 0}})))), 2, 0,
         {{"Warning", "2 faces refer to edges or points"}}},
        {"edges refer to the points of an earlier description",
         tddd(obj(triangle + desc(edge({{0, 1}, {1, 2}, {2, 0}}) + face({{0, 1, 2}})))), 2, 0,
         {{"Warning", "1 faces refer to edges or points"}}},
        {"descriptions nested too deeply", tddd(obj(deep)), -1, -1, {{"Warning", " nests its objects too deeply.\n"}}},
        {"unknown chunks, many of them",
         tddd(chunk("JUNK", "12345") + obj(chunk("WHAT", "") + desc(chunk("ODD?", "1") + row(1)) + chunk("MORE", ""))) +
             chunk("LAST", ""),
         0, -1, {{"Error load File", "Unknown chunk: JUNK 5\n"}}},
        {"empty chunk sizes everywhere", tddd(obj(desc(chunk("NAME", "") + chunk("PNTS", "") + chunk("EDGE", "") +
                                                       chunk("FACE", "") + chunk("COLR", "") + chunk("TRAN", "")))),
         -1, -1, {}},
        {"stray bytes at the end of the file", tddd(obj(triangle) + "abc"), 2, 0, {}},
        {"stray bytes at the end of a description", tddd(obj(desc(row(1) + "abc") + triangle)), 3, 0, {}},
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

// The unknown chunk's box is owned by the main window.
TEST_F(ImagineFormat, UnknownChunkBoxIsOwnedByTheMainWindow)
{
    loadBytes(tddd(chunk("ABCD", "12345") + obj(triangle)));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unknown chunk: ABCD 5\n");
    EXPECT_EQ(boxes.boxes()[0].owner, window());
    EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONINFORMATION));
    EXPECT_EQ(LastObject, 0);
}

// The program refuses a point, a triangle or an attribute: the load ends
// with the allocation box naming the place, and what was made stays.
TEST_F(ImagineFormat, RecordLimitsEndTheLoad)
{
    const std::string file = tddd(obj(triangle + triangle));
    const struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        const char* box;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, "Unable to Allocate memory qnimagin 197"},
        {{100, 2 + 1, 100}, 5, 0, "Unable to Allocate memory qnimagin 262"},
        {{100, 100, 1}, 2, 0, "Unable to Allocate memory qnimagin 168"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        loadBytes(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    }
}

TEST_F(ImagineFormat, ProgressNamesEveryObject)
{
    qntest::ProgressRecorder recorder;
    dir.write("progress.iob", tddd(obj(triangle + desc(name("Second")))));
    StatusPopup = recorder.window();
    load(path("progress.iob"));
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Load Obj: Tri                 "},
        {STATUS_LINE_1, "Load Obj: Second                 "},
    };
    EXPECT_EQ(recorder.lines, expected);
}

using qntest::AddPoint;
using qntest::AddTriangle;

// What the writer puts out comes back: the points, every triangle with its
// corners in order (degenerate ones too), the name and colours of the
// triangles' attribute; a sphere and a triangle that refers to nothing
// are left out and counted.
TEST_F(ImagineFormat, WrittenSceneReadsBack)
{
    const std::vector<Vertex> points = {{0, 0, 0}, {1.5, -2.25, 3}, {0.125, 12345.5, -0.1875}, {-7, 8, 9}, {4, 4, 4}};
    for (const Vertex& v : points)
        AddPoint(window(), v[0], v[1], v[2]);
    AttributeRec* glass = AttributeTable[0];
    strcpy(glass->name, "Glass");
    glass->diffuse[0] = 1.0, glass->diffuse[1] = 51 / 255.0, glass->diffuse[2] = 0.0;
    glass->transparency[0] = 0.4, glass->transparency[1] = 0.2, glass->transparency[2] = 1.0;
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.center = 1, ball.radius = 2;
    AddTriangle(0, 1, 2, 0);
    AddTriangle(3, 2, 1, 0);
    AddTriangle(4, 4, 0, 0);
    AddTriangle(3, 2, 2, 0);
    AddTriangle(1, 1, 1, 0);
    AddTriangle(0, 1, 99, 0);  // refers to nothing: counted, not written
    save(path("scene.iob"));
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, qntest::UnwritableText(2));
    boxes.clear();
    const std::string written = qntest::ReadWholeFile(path("scene.iob"));
    ASSERT_GE(written.size(), 12u);
    EXPECT_EQ(written.substr(0, 4), "FORM");
    EXPECT_EQ(written.substr(4, 4), BE32(uint32_t(written.size() - 8)));
    EXPECT_EQ(written.substr(8, 4), "TDDD");

    fileNew();
    load(path("scene.iob"));
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(scenePoints(), points);
    EXPECT_EQ(sceneTriangles(),
              (std::vector<Triangle>{{0, 1, 2, 0}, {3, 2, 1, 0}, {4, 4, 0, 0}, {3, 2, 2, 0}, {1, 1, 1, 0}}));
    ASSERT_EQ(LastAttribute, 0);
    const AttributeRec* back = AttributeTable[0];
    EXPECT_STREQ(back->name, "Glass");
    EXPECT_DOUBLE_EQ(back->diffuse[0], 1.0);
    EXPECT_DOUBLE_EQ(back->diffuse[1], 0.2);
    EXPECT_DOUBLE_EQ(back->diffuse[2], 0.0);
    EXPECT_DOUBLE_EQ(back->transparency[0], 0.4);
    EXPECT_DOUBLE_EQ(back->transparency[1], 0.2);
    EXPECT_DOUBLE_EQ(back->transparency[2], 1.0);
}

// What a FRACT (16.16 fixed point, once rounded) or a colour byte cannot
// hold is not written: a point outside the range is left out with the
// triangles on it, a triangle whose attribute's colours lie beyond a byte is
// left out with the attribute, one box counts them, and the rest comes
// back, each triangle on its own attribute (the second's in a description
// of its own, with copies of its points).
TEST_F(ImagineFormat, WriterLeavesOutWhatTheFileCannotHold)
{
    const double top = 32767.0 + 65535.0 / 65536.0;
    const Vertex a = {1, 2, 3}, b = {-4, 0.5, 6}, c = {7, -8, 9.25};
    struct Case {
        const char* name;
        std::function<void()> spoil;
        qntest::LeftOutCounts leftOut;  // both faces and the point, where a point cannot be written
        std::vector<Vertex> points;
        std::vector<Triangle> triangles;
    };
    const std::vector<Triangle> both = {{0, 1, 2, 0}, {3, 4, 5, 1}};
    const Vertex topB = {top, 0.5, 6}, bottomC = {7, -8, -32768};
    const Case cases[] = {
        {"nothing", [] {}, {}, {a, b, c, c, b, a}, both},
        {"a corner at the top of the range", [] { PointTable[1]->x = 32767.0 + 65535.0 / 65536.0; }, {},
         {a, topB, c, c, topB, a}, both},
        {"a corner that rounds past the top", [] { PointTable[1]->x = 32767.999995; }, {2, 1}, {a, c}, {}},
        {"a corner at the bottom", [] { PointTable[2]->z = -32768; }, {}, {a, b, bottomC, bottomC, b, a}, both},
        {"a corner just below it", [] { PointTable[2]->y = -32768.00001; }, {2, 1}, {a, b}, {}},
        {"a corner that is not a number", [] { PointTable[0]->z = NAN; }, {2, 1}, {b, c}, {}},
        {"a point of nothing outside the range", [this] { AddPoint(window(), 40000, 0, 0); }, {0, 1},
         {a, b, c, c, b, a}, both},
        {"a colour beyond a byte", [] { AttributeTable[1]->diffuse[2] = 256.0 / 255.0; }, {1, 0, 1}, {a, b, c},
         {{0, 1, 2, 0}}},
        {"a transparency below a byte", [] { AttributeTable[0]->transparency[1] = -0.01; }, {1, 0, 1}, {a, b, c},
         {{2, 1, 0, 0}}},
        {"a transparency that is not a number", [] { AttributeTable[1]->transparency[0] = NAN; }, {1, 0, 1}, {a, b, c},
         {{0, 1, 2, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fileNew();
        boxes.clear();
        for (const Vertex& v : {a, b, c})
            AddPoint(window(), v[0], v[1], v[2]);
        strcpy(AttributeTable[0]->name, "Base");
        const int16_t second = NewAttribute();
        strcpy(AttributeTable[second]->name, "Glass");
        AttributeTable[second]->diffuse[2] = 1.0;
        AddTriangle(0, 1, 2, 0);
        AddTriangle(2, 1, 0, second);
        k.spoil();
        save(path("spoilt.iob"));
        if (k.leftOut.total() == 0) {
            EXPECT_EQ(boxTexts(), "");
        } else {
            ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
            EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
            EXPECT_EQ(boxes.boxes()[0].text, qntest::UnwritableText(k.leftOut)) << boxTexts();
        }
        boxes.clear();
        fileNew();
        load(path("spoilt.iob"));
        EXPECT_EQ(boxTexts(), "");
        EXPECT_EQ(scenePoints(), k.points);
        EXPECT_EQ(sceneTriangles(), k.triangles);
    }
}

// A scene of more points and faces than one description can count goes out
// as several descriptions; every point comes back at its index and every
// triangle on points at its corners' places.
TEST_F(ImagineFormat, LargeSceneIsWrittenAsSeveralDescriptions)
{
    Restart({80000, 30000, 100});
    const int32_t count = 70000;
    auto at = [](int32_t i) { return Vertex{0.25 * i, -i / 8.0, double(i % 100)}; };
    for (int32_t i = 0; i < count; ++i) {
        const Vertex v = at(i);
        AddPoint(window(), v[0], v[1], v[2]);
    }
    std::vector<std::array<int32_t, 3>> triangles = {{0, 1, 65534}, {65535, 69999, 65536}, {65534, 65535, 10}};
    for (int32_t i = 0; i < 22000; ++i)
        triangles.push_back({i, i + 1, i + 2});
    for (const auto& t : triangles)
        AddTriangle(t[0], t[1], t[2], 0);
    save(path("large.iob"));
    EXPECT_EQ(boxTexts(), "");
    fileNew();
    load(path("large.iob"));
    EXPECT_EQ(boxTexts(), "");
    ASSERT_GE(LastPoint + 1, count);
    for (int32_t i = 0; i < count; i += 997)
        EXPECT_EQ(scenePoints()[size_t(i)], at(i)) << i;
    ASSERT_EQ(LastObject + 1, int32_t(triangles.size()));
    // Every triangle comes back once, on points at its corners' places.
    std::vector<std::array<double, 9>> want, got;
    for (const auto& t : triangles) {
        std::array<double, 9> corners;
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 3; ++d)
                corners[size_t(3 * k + d)] = at(t[size_t(k)])[size_t(d)];
        want.push_back(corners);
    }
    for (int32_t i = 0; i <= LastObject; ++i) {
        const PolygonRec& t = ObjectTable[i]->polygon;
        const int32_t c[3] = {t.pointA, t.pointB, t.pointC};
        std::array<double, 9> corners;
        for (int k = 0; k < 3; ++k)
            for (int d = 0; d < 3; ++d)
                corners[size_t(3 * k + d)] = (&PointTable[c[k]]->x)[d];
        got.push_back(corners);
    }
    std::sort(want.begin(), want.end());
    std::sort(got.begin(), got.end());
    EXPECT_TRUE(want == got);
}

// The one box of a load that stopped at damage.
std::string stoppedText(const std::string& file, const char* cause, long points, long objects)
{
    return "Damaged Imagine file: " + file + " " + cause + ".\nWhat was read before the damage was kept: " +
           std::to_string(points) + (points == 1 ? " point" : " points") + " and " + std::to_string(objects) +
           (objects == 1 ? " object." : " objects.");
}

// A file cut at any byte keeps the whole points and faces before the cut,
// names and colours nothing with a chunk cut short, and one box says that
// the file ends early and how much was kept.
TEST_F(ImagineFormat, FileCutAtEveryByteKeepsWhatCameBeforeAndSaysSo)
{
    const std::string head = name("Tri") + row(3) + edge({{0, 1}, {1, 2}, {2, 0}});
    const std::string body = head + face({{0, 1, 2}, {2, 1, 0}}) + chunk("COLR", bytes({0, 255, 0, 0}));
    const std::string whole = tddd(obj(desc(body) + chunk("TOBJ", "")));
    const size_t descAt = 12 + 8 + 8;  // the description's body
    const size_t nameEnd = descAt + 8 + 18;
    const size_t pointsAt = nameEnd + 8 + 2;
    const size_t facesAt = descAt + head.size() + 8 + 2;
    const size_t colourEnd = descAt + body.size();
    for (size_t cut = 0; cut < whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        fileNew();
        boxes.clear();
        loadBytes(whole.substr(0, cut));
        const long points = cut < pointsAt ? 0 : long(std::min<size_t>(3, (cut - pointsAt) / 12));
        const long faces = cut < facesAt ? 0 : long(std::min<size_t>(2, (cut - facesAt) / 6));
        EXPECT_EQ(LastPoint + 1, points);
        EXPECT_EQ(LastObject + 1, faces);
        EXPECT_EQ(LastAttribute, 0);
        EXPECT_STREQ(AttributeTable[0]->name, cut >= nameEnd ? "Tri" : "QuarnelAtt0");
        EXPECT_EQ(AttributeTable[0]->diffuse[0], cut >= colourEnd ? 1.0 : 0.0);
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
        const auto& box = boxes.boxes()[0];
        EXPECT_EQ(box.caption, "Warning");
        EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONEXCLAMATION));
        EXPECT_EQ(box.text, stoppedText(path("case.iob"), "ends early", points, faces));
    }
    fileNew();
    boxes.clear();
    loadBytes(whole);
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(LastObject, 1);
}

// A file of another kind opened as an Imagine object adds nothing and says
// so in one box owned by the main window.
TEST_F(ImagineFormat, AnotherKindOfFileSaysSo)
{
    const std::string others[] = {
        "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n",
        "FORM" + BE32(4) + "LWOB",
        "FORM" + BE32(4 + 8 + 26) + "TDDX" + obj(desc(name("N"))),
        "FORX",
        std::string(1, '\0'),
    };
    for (const std::string& other : others) {
        SCOPED_TRACE(other);
        fileNew();
        boxes.clear();
        loadBytes(other);
        EXPECT_EQ(LastPoint, -1);
        EXPECT_EQ(LastObject, -1);
        EXPECT_STREQ(AttributeTable[0]->name, "QuarnelAtt0");
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
        EXPECT_EQ(boxes.boxes()[0].text, "Not an Imagine file");
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].owner, window());
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONINFORMATION));
    }
}

// The first name takes over attribute 0 only while it is as File New left
// it and nothing uses it; the user's own attribute keeps its name and
// colour, even where a colour chunk stands before the first name.
TEST_F(ImagineFormat, FirstNameTakesOverOnlyAnUntouchedAttributeZero)
{
    const std::string file = tddd(obj(desc(chunk("COLR", bytes({0, 255, 0, 0})) + name("thing") +
                                           chunk("COLR", bytes({0, 255, 0, 0})) + row(3) +
                                           edge({{0, 1}, {1, 2}, {2, 0}}) + face({{0, 1, 2}}))));
    const struct {
        const char* name;
        std::function<void()> prepare;
        int16_t thing;  // the attribute that the name makes or takes
    } cases[] = {
        {"fresh scene", [] {}, 0},
        {"attribute 0 renamed by the user",
         [] {
             strcpy(AttributeTable[0]->name, "Blue glass");
             AttributeTable[0]->diffuse[2] = 1.0;
         },
         1},
        {"a second attribute made and current",
         [] {
             const int16_t made = NewAttribute();
             strcpy(AttributeTable[made]->name, "Blue glass");
             AttributeTable[made]->diffuse[2] = 1.0;
         },
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        c.prepare();
        std::vector<std::pair<std::string, std::array<double, 3>>> before;
        for (int16_t a = 0; a <= LastAttribute; ++a)
            before.push_back({AttributeTable[a]->name,
                              {AttributeTable[a]->diffuse[0], AttributeTable[a]->diffuse[1], AttributeTable[a]->diffuse[2]}});
        loadBytes(file);
        EXPECT_EQ(boxTexts(), "");
        ASSERT_EQ(LastAttribute, c.thing);
        for (int16_t a = 0; a < c.thing; ++a) {
            EXPECT_EQ(AttributeTable[a]->name, before[size_t(a)].first) << a;
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(AttributeTable[a]->diffuse[k], before[size_t(a)].second[size_t(k)]) << a;
        }
        EXPECT_STREQ(AttributeTable[c.thing]->name, "thing");
        EXPECT_EQ(AttributeTable[c.thing]->diffuse[0], 1.0);
        EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, c.thing}}));
    }
}

// Every object's name goes through the popup's throttle: one question per
// name, a text sent only when due, and the last one passed over sent when
// the load ends.
TEST_F(ImagineFormat, ProgressIsSentOnlyWhenDue)
{
    std::string descs;
    for (int i = 0; i < 90; ++i)  // the program holds 100 attributes
        descs += desc(name("N" + std::to_string(i)));
    const std::string file = tddd(obj(descs));
    const auto text = [](int i) { return "Load Obj: N" + std::to_string(i) + "                 "; };
    const struct {
        const char* name;
        std::vector<int> dueOn;
        std::vector<std::string> sent;
    } cases[] = {
        {"never due", {}, {text(89)}},
        {"due on the first and the 51st", {1, 51}, {text(0), text(50), text(89)}},
        {"due on the last", {90}, {text(89)}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        dir.write("throttle.iob", file);
        qntest::DueHost counting;
        counting.dueOn = c.dueOn;
        qntest::LoadWithDueHost(LoadImagineObject, path("throttle.iob"), counting);
        EXPECT_EQ(counting.asked, 90);
        EXPECT_EQ(counting.sent, c.sent);
        EXPECT_TRUE(counting.boxes.empty()) << counting.boxes.front();
        EXPECT_EQ(LastAttribute, 89);
    }
}

// A coordinate goes out as the nearest 65536th, above and below zero, and
// comes back as exactly that.
TEST_F(ImagineFormat, CoordinatesAreWrittenAsTheNearestFract)
{
    const struct {
        double value;
        int32_t sixtyFiveThousandths;  // the nearest
    } table[] = {
        {0.1, 6554},                   // 6553.6
        {-0.1, -6554},                 // -6553.6
        {6553.4 / 65536, 6553},
        {-6553.4 / 65536, -6553},
        {2.0 / 3, 43691},              // 43690.67
        {-2.0 / 3, -43691},
        {-1.0 / 3, -21845},            // -21845.33
        {100.00001, 6553601},          // 6553600.66
        {-100.00001, -6553601},
        {-32767.99999, -2147483647},   // -2147483647.34, next to the bottom of the range
    };
    for (const auto& c : table) {
        SCOPED_TRACE(c.value);
        fileNew();
        boxes.clear();
        AddPoint(window(), c.value, -c.value / 2, c.value);
        save(path("fract.iob"));
        EXPECT_EQ(boxTexts(), "");
        fileNew();
        load(path("fract.iob"));
        ASSERT_EQ(LastPoint, 0);
        const double back = c.sixtyFiveThousandths / 65536.0;
        EXPECT_EQ(PointTable[0]->x, back);
        EXPECT_EQ(PointTable[0]->z, back);
        EXPECT_EQ(PointTable[0]->y, nearbyint(-c.value / 2 * 65536) / 65536);
    }
}

// Triangles on three attributes, sharing their points: each comes back on
// its corners with its own attribute's name and colours.
TEST_F(ImagineFormat, EveryTriangleKeepsItsOwnAttribute)
{
    for (const Vertex& v : std::vector<Vertex>{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0.5, 0.5, 1}})
        AddPoint(window(), v[0], v[1], v[2]);
    const struct {
        const char* name;
        std::array<double, 3> diffuse, transparency;
    } looks[] = {
        {"Red", {1, 0, 0}, {0, 0, 0}},
        {"Green", {0, 1, 0}, {0, 0.2, 0}},
        {"Blue glass", {0, 0, 1}, {0.4, 0.4, 0.4}},
    };
    for (int16_t a = 0; a < 3; ++a) {
        const int16_t index = a == 0 ? int16_t(0) : NewAttribute();
        AttributeRec* attribute = AttributeTable[index];
        strcpy(attribute->name, looks[a].name);
        memcpy(attribute->diffuse, looks[a].diffuse.data(), sizeof attribute->diffuse);
        memcpy(attribute->transparency, looks[a].transparency.data(), sizeof attribute->transparency);
    }
    AddTriangle(0, 1, 4, 0);
    AddTriangle(1, 2, 4, 1);
    AddTriangle(2, 3, 4, 2);
    AddTriangle(3, 0, 4, 1);
    AddTriangle(0, 2, 1, 0);
    // Each triangle as its corners, its attribute's name and colours.
    const auto looksOfScene = [] {
        std::vector<std::string> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& t = ObjectTable[i]->polygon;
            const AttributeRec* a = AttributeTable[t.attribute];
            char text[200];
            snprintf(text, sizeof text, "%g %g %g / %g %g %g / %g %g %g: %s %g %g %g %g %g %g", PointTable[t.pointA]->x,
                     PointTable[t.pointA]->y, PointTable[t.pointA]->z, PointTable[t.pointB]->x, PointTable[t.pointB]->y,
                     PointTable[t.pointB]->z, PointTable[t.pointC]->x, PointTable[t.pointC]->y, PointTable[t.pointC]->z,
                     a->name, a->diffuse[0], a->diffuse[1], a->diffuse[2], a->transparency[0], a->transparency[1],
                     a->transparency[2]);
            list.push_back(text);
        }
        std::sort(list.begin(), list.end());
        return list;
    };
    const std::vector<std::string> written = looksOfScene();
    save(path("three.iob"));
    EXPECT_EQ(boxTexts(), "");
    fileNew();
    load(path("three.iob"));
    EXPECT_EQ(boxTexts(), "");
    EXPECT_EQ(looksOfScene(), written);
    std::vector<std::string> names;
    for (int16_t a = 0; a <= LastAttribute; ++a)
        names.push_back(AttributeTable[a]->name);
    EXPECT_EQ(names, (std::vector<std::string>{"Red", "Green", "Blue glass"}));
}

// A file the writer made, read into a fresh scene and saved again, comes out
// byte for byte the same: the points that only another attribute's copies
// need are written once, not also left behind where no face uses them.
TEST_F(ImagineFormat, SavingWhatWasLoadedGivesTheSameFile)
{
    const std::string sameCorners = row(3) + edge({{0, 1}, {1, 2}, {2, 0}}) + face({{0, 1, 2}});
    const struct {
        const char* name;
        std::function<void()> build;
        size_t pointsBack;  // the points of the first save read back
    } cases[] = {
        {"two attributes, each a triangle on points of its own at the same places",
         [this] {
             for (int i = 0; i < 6; ++i)
                 AddPoint(window(), i % 3, 0, 0);
             strcpy(AttributeTable[0]->name, "Red ball");
             strcpy(AttributeTable[NewAttribute()]->name, "Glass");
             AddTriangle(0, 1, 2, 0);
             AddTriangle(3, 4, 5, 1);
         },
         6},
        {"two attributes whose triangles share two corners",
         [this] {
             for (const Vertex& v : std::vector<Vertex>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}})
                 AddPoint(window(), v[0], v[1], v[2]);
             strcpy(AttributeTable[NewAttribute()]->name, "Glass");
             AddTriangle(1, 2, 3, 1);
             AddTriangle(0, 1, 2, 0);
         },
         6},
        {"two descriptions of one triangle on the same corners, as read",
         [this, &sameCorners] {
             loadBytes(tddd(obj(desc(name("Red ball") + chunk("COLR", bytes({0, 255, 0, 51})) + sameCorners) +
                                desc(name("Eighteen_chars_abc") + sameCorners + chunk("COLR", bytes({0, 1, 2, 3}))) +
                                chunk("TOBJ", ""))));
         },
         6},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        c.build();
        save(path("first.iob"));
        fileNew();
        load(path("first.iob"));
        EXPECT_EQ(scenePoints().size(), c.pointsBack);
        save(path("second.iob"));
        EXPECT_EQ(boxTexts(), "");
        const std::string first = qntest::ReadWholeFile(path("first.iob"));
        EXPECT_FALSE(first.empty());
        EXPECT_TRUE(qntest::ReadWholeFile(path("second.iob")) == first);
    }
}

// A scene of one object of every kind and a point that no object uses: the
// point and every object the format has faces for come back (a
// parallelogram as two triangles over its fourth corner, which follows the
// points), and every other object is counted in the one box.
TEST_F(ImagineFormat, EveryObjectKindComesBackOrIsCounted)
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
    save(path("kinds.iob"));
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].text, qntest::UnwritableText(5));  // sphere, annulus, superquadric, wave, light

    boxes.clear();
    fileNew();
    load(path("kinds.iob"));
    EXPECT_EQ(boxTexts(), "");
    std::vector<Vertex> expected = points;
    expected.push_back({1 + -1 - 2, 1 + 2 - 0, 1 + -3 - 0});  // B + C - A
    EXPECT_EQ(scenePoints(), expected);
    EXPECT_EQ(sceneTriangles(), (std::vector<Triangle>{{0, 1, 2, 0}, {1, 3, 7, 0}, {1, 7, 5, 0}}));
    EXPECT_STREQ(AttributeTable[0]->name, "Skin");
}

}  // namespace

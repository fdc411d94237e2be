// 3D WorkShop scenes through the real QN3DWS library, bound by the program
// and driven on the real main window: the layouts and vertex forms, damaged
// and hostile files, record limits, progress, and the writer read back.
#include <string.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "plugins/qnmsgs.h"
#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/onekindeach.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::F64;
using qntest::LE16;
using qntest::LE32;

using Vertex = std::array<double, 3>;
using Face = std::array<int, 3>;

std::string U8(int value) { return std::string(1, char(value)); }

struct Entry {
    uint32_t vertices;
    uint32_t faces;
    uint16_t type;
    uint8_t comment;
};
constexpr uint16_t PLAIN = 1, CAMERA = 4, SUNLIGHT = 8, SPOTLIGHT = 16, GROUP = 128;

// A whole file: the header fields, the object table and the chunks. `named`
// follows the magic unless forced; `prefix` and `extra` put records in the
// places the reader skips.
struct File {
    uint16_t magic = 3149;
    int order = 1;
    uint32_t scale = 200;  // fixed-point divisor 100
    std::vector<Entry> entries;
    uint32_t chunkCount = 0xFFFFFFFFu;  // the number of chunks given, unless set
    std::vector<std::string> chunks;
    bool records = false;  // P and Q records and the flagged extra block

    std::string bytes() const
    {
        const bool named = magic == 3149;
        std::string s = LE16(int16_t(magic)) + U8(order) + LE32(scale) + LE16(7) + LE16(9);
        s += records ? LE16(2) + std::string(12, 'p') : LE16(0);
        s += std::string(12, 's');
        s += LE16(int16_t(entries.size()));
        for (const Entry& e : entries) {
            s += LE16(0);
            if (named)
                s += std::string("object\0\0\0", 9);
            s += U8(e.comment) + LE32(e.vertices) + LE32(e.faces) + LE16(int16_t(e.type)) + LE16(0) + LE16(0);
        }
        s += LE16(0);
        s += records ? LE16(1) + std::string(16, 'q') + LE16(1) + std::string(20, 'x') : LE16(0) + LE16(0);
        s += LE32(chunkCount == 0xFFFFFFFFu ? uint32_t(chunks.size()) : chunkCount);
        for (const std::string& c : chunks)
            s += c;
        return s;
    }
};

std::string fixedVertices(uint16_t object, std::initializer_list<std::array<int16_t, 3>> list)
{
    std::string s = LE16(1) + LE32(0) + LE16(int16_t(object));
    for (const auto& v : list)
        s += LE16(v[0]) + LE16(v[1]) + LE16(v[2]);
    return s;
}

std::string doubleVertices(uint16_t object, std::initializer_list<Vertex> list)
{
    std::string s = LE16(7) + LE32(0) + LE16(int16_t(object));
    for (const auto& v : list)
        s += F64(v[0]) + F64(v[1]) + F64(v[2]);
    return s;
}

std::string faces(uint16_t object, std::initializer_list<std::array<uint16_t, 3>> list)
{
    std::string body;
    for (const auto& f : list)
        body += LE16(int16_t(f[0])) + LE16(int16_t(f[1])) + LE16(int16_t(f[2])) + LE16(0x0700);
    return LE16(2) + LE32(uint32_t(body.size())) + LE16(int16_t(object)) + body;
}

std::string sized(uint16_t type, const std::string& body, uint32_t size)
{
    return LE16(int16_t(type)) + LE32(size) + body;
}
std::string sized(uint16_t type, const std::string& body) { return sized(type, body, uint32_t(body.size())); }

class WorkShopFormat : public qntest::FormatTest {
protected:
    WorkShopFormat() : FormatTest(LIB_QN3DWS, "3dw") {}
    std::vector<Vertex> scenePoints() const { return qntest::ScenePoints(); }
    std::vector<Face> sceneTriangles() const
    {
        std::vector<Face> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& t = ObjectTable[i]->polygon;
            EXPECT_EQ(t.kind, OBJ_POLYGON);
            EXPECT_EQ(t.attribute, 0);
            EXPECT_EQ(t.active, 0);
            list.push_back({t.pointA, t.pointB, t.pointC});
        }
        return list;
    }
};

struct ReadCase {
    const char* name;
    File file;
    std::vector<Vertex> points;
    std::vector<Face> triangles;
};

// The layouts, the vertex forms, cameras and lights, groups and the chunks
// that are stepped over, each into a fresh scene.
TEST_F(WorkShopFormat, ReadsWhatEachLayoutAndChunkHolds)
{
    const Entry triangle = {3, 1, PLAIN, 0};
    const ReadCase cases[] = {
        {"fixed-point vertices, divisor 100",
         {3149, 1, 200, {triangle}, ~0u, {fixedVertices(1, {{100, 200, 300}, {-50, 0, 10}, {1, 2, 3}}), faces(1, {{0, 1, 2}})}},
         {{300, 600, -900}, {-150, 0, -30}, {3, 6, -9}},
         {{0, 1, 2}}},
        {"double vertices",
         {3149, 1, 200, {triangle}, ~0u, {doubleVertices(1, {{1, 2, 3}, {-0.5, 0.25, 0}, {0, 0, 1}}), faces(1, {{2, 1, 0}})}},
         {{300, -600, -900}, {-150, -75, 0}, {0, 0, -300}},
         {{2, 1, 0}}},
        {"negative divisor from the low word only",
         {829, 1, 0x1234FFF8u, {{1, 0, PLAIN, 0}}, ~0u, {fixedVertices(1, {{8, -8, 4}})}},
         {{-600, 600, 300}},
         {}},
        {"two objects: the second uses its own points",
         {3149, 1, 200, {triangle, {4, 2, PLAIN, 0}}, ~0u,
          {doubleVertices(2, {{1, 0, 0}, {2, 0, 0}, {3, 0, 0}, {4, 0, 0}}), faces(2, {{0, 1, 2}, {3, 2, 1}}),
           doubleVertices(1, {{0, 1, 0}, {0, 2, 0}, {0, 3, 0}}), faces(1, {{0, 1, 2}})}},
         {{0, -300, 0}, {0, -600, 0}, {0, -900, 0}, {300, 0, 0}, {600, 0, 0}, {900, 0, 0}, {1200, 0, 0}},
         {{0, 1, 2}, {3, 4, 5}, {6, 5, 4}}},
        {"829 layout without names",
         {829, 1, 200, {triangle}, ~0u, {fixedVertices(1, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}), faces(1, {{0, 1, 2}})}},
         {{0, 0, 0}, {300, 0, 0}, {0, 300, 0}},
         {{0, 1, 2}}},
        {"camera and light records go to vertex 0; their vertices become points",
         {3149, 1, 200, {{2, 0, CAMERA, 0}, {1, 0, SUNLIGHT, 0}, {1, 0, SPOTLIGHT, 0}, {0, 0, SUNLIGHT, 0}}, ~0u,
          {fixedVertices(1, {{1, 2, 3}}), fixedVertices(2, {{4, 5, 6}}), fixedVertices(3, {{-7, 8, 9}}),
           fixedVertices(4, {{9, 9, 9}})}},
         {{300, 600, 900}, {0, 0, 0}, {1200, 1500, 300}, {-2100, 2400, 300}},
         {}},
        {"a group's faces are stepped over by their size; skipped records and chunks",
         {3149, 1, 200, {{0, 5, GROUP, 0}, triangle}, ~0u,
          {sized(2, LE16(1) + std::string(17, 'g'), 17), sized(3, "frames"), sized(4, ""), sized(5, "links"),
           sized(6, "mat"), sized(8, "textured"), doubleVertices(2, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}}),
           faces(2, {{1, 2, 0}})},
          true},
         {{300, -300, -300}, {600, -600, -600}, {900, -900, -900}},
         {{1, 2, 0}}},
        {"an object whose faces never came has its points only",
         {3149, 1, 200, {triangle}, ~0u, {fixedVertices(1, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}})}},
         {{3, 3, -3}, {6, 6, -6}, {9, 9, -9}},
         {}},
        // Only a plain object's faces are read, so a group's face count asks
        // nothing of the file.
        {"a group of 1000 faces whose face chunk holds 4 bytes",
         {3149, 1, 200, {{0, 1000, GROUP, 0}, triangle}, ~0u,
          {sized(2, LE16(1) + "abcd", 4), fixedVertices(2, {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}}),
           faces(2, {{2, 0, 1}})}},
         {{300, 0, 0}, {0, 300, 0}, {0, 0, -300}},
         {{2, 0, 1}}},
        // A light carries its one record however many vertices it declares;
        // the others become points at the origin.
        {"a light of 10 vertices with its one record",
         {3149, 1, 200, {{10, 0, SUNLIGHT, 0}, triangle}, ~0u,
          {fixedVertices(1, {{4, 5, 6}}), fixedVertices(2, {{100, 0, 0}, {0, 100, 0}, {0, 0, 100}}),
           faces(2, {{0, 1, 2}})}},
         {{1200, 1500, 300}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0},
          {0, 0, 0}, {0, 0, 0}, {300, 0, 0}, {0, 300, 0}, {0, 0, -300}},
         {{10, 11, 12}}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.file.bytes());
        EXPECT_TRUE(boxes.boxes().empty()) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
        EXPECT_EQ(scenePoints(), c.points);
        EXPECT_EQ(sceneTriangles(), c.triangles);
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_EQ(PointTable[i]->active, 0);
    }
}

struct HostileCase {
    const char* name;
    std::string bytes;
    int32_t lastPoint, lastObject;
    std::vector<std::pair<const char*, const char*>> boxes;  // caption, part of the text
};

// Refused, damaged and hostile files: no crash, no hang, what came before
// the damage stays, every triangle refers to its own object's points, and
// each kind of trouble is told once.
TEST_F(WorkShopFormat, HostileFilesAreReadUpToTheirDamage)
{
    const Entry triangle = {3, 1, PLAIN, 0};
    const std::string good = fixedVertices(1, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}});
    auto file = [&](std::vector<Entry> entries, std::vector<std::string> chunks, uint32_t count = ~0u) {
        File f;
        f.entries = entries;
        f.chunks = chunks;
        f.chunkCount = count;
        return f.bytes();
    };
    const std::string whole = file({triangle}, {good, faces(1, {{0, 1, 2}})});
    File motorola, zeroScale, oldMagic;
    motorola.order = 2;
    zeroScale.scale = 0x00070001;  // low word 1: divisor 0
    oldMagic.magic = 830;
    std::string manyComments;
    {
        File f;
        for (int i = 0; i < 200; ++i)
            f.entries.push_back({0, 0, PLAIN, 1});
        manyComments = f.bytes();
    }
    std::string manyUnknown;
    {
        File f;
        f.entries = std::vector<Entry>{{0, 1, 2, 0}, triangle};
        for (int i = 0; i < 50; ++i)
            f.chunks.push_back(sized(2, LE16(1) + "abcdefgh", 8));
        f.chunks.push_back(fixedVertices(2, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}));
        f.chunks.push_back(faces(2, {{0, 1, 2}}));
        manyUnknown = f.bytes();
    }
    const char* ends = "the file ends early";
    const HostileCase cases[] = {
        {"empty file", "", -1, -1, {{"Error", "Not 3D WorkShop format"}}},
        {"wrong magic", oldMagic.bytes(), -1, -1, {{"Error", "Not 3D WorkShop format"}}},
        {"big-endian order", motorola.bytes(), -1, -1, {{"Error", "Unable read motorola format"}}},
        {"a divisor of 0", zeroScale.bytes(), -1, -1, {{"Error", "Scale of 0 in 3D WorkShop file"}}},
        {"cut in the header", whole.substr(0, 12), -1, -1, {{"Warning", ends}}},
        {"cut in the object table", whole.substr(0, 40), -1, -1, {{"Warning", ends}}},
        {"cut inside the vertices", whole.substr(0, whole.size() - 22), 2, -1, {{"Warning", ends}}},
        {"cut inside the faces", whole.substr(0, whole.size() - 3), 2, -1, {{"Warning", ends}}},
        {"cut after the first of two faces",
         file({{3, 2, PLAIN, 0}}, {good, faces(1, {{0, 1, 2}, {2, 1, 0}})}).substr(0, whole.size() + 8 - 3), 2, 0,
         {{"Warning", ends}}},
        {"more chunks declared than given", file({triangle}, {good, faces(1, {{0, 1, 2}})}, 0xFFFFFFF0u), 2, 0,
         {{"Warning", ends}}},
        {"vertex count far beyond the file", file({{0xFFFFFFFFu, 1, PLAIN, 0}}, {good}), -1, -1,
         {{"Warning", "object counts are larger than the file"}}},
        {"face count far beyond the file", file({{3, 0x7FFFFFFFu, PLAIN, 0}}, {good}), -1, -1,
         {{"Warning", "object counts are larger than the file"}}},
        {"chunk names object 0", file({triangle}, {good, faces(0, {{0, 1, 2}}), faces(1, {{0, 1, 2}})}), 2, -1,
         {{"Warning", "a chunk names object 0, but the file has 1"}}},
        {"chunk names an object past the table", file({triangle}, {good, doubleVertices(9, {{1, 1, 1}})}), 2, -1,
         {{"Warning", "a chunk names object 9, but the file has 1"}}},
        {"unknown chunk type", file({triangle}, {good, sized(77, "zz"), faces(1, {{0, 1, 2}})}), 2, -1,
         {{"Warning", "a chunk is of unknown type 77"}}},
        {"vertices of an object of unknown type", file({{1, 0, 2, 0}, triangle}, {fixedVertices(1, {{1, 1, 1}}), good}),
         3, -1, {{"Warning", "object 1 is of unknown type 2"}}},
        {"skipped chunk larger than the file", file({triangle}, {good, sized(3, "abc", 0x7FFFFFFFu)}), 2, -1,
         {{"Warning", ends}}},
        {"group faces larger than the file", file({{0, 2, GROUP, 0}}, {sized(2, LE16(1) + "ab", 0xFFFFFFFFu)}), -1, -1,
         {{"Warning", ends}}},
        {"faces on vertices the object lacks",
         file({{3, 4, PLAIN, 0}}, {good, faces(1, {{0, 1, 3}, {0, 1, 2}, {65535, 0, 1}, {2, 1, 0}})}), 2, 1,
         {{"Warning", "2 faces refer to vertices that their object does not have"}}},
        {"a comment on every entry", manyComments, -1, -1, {{"Warning", "Comment is not empty!"}}},
        {"faces of an unknown object type, many times", manyUnknown, 2, 0, {{"Warning", "FACE Unknown #: 2"}}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), c.boxes.size());
        for (size_t b = 0; b < c.boxes.size(); ++b) {
            EXPECT_EQ(boxes.boxes()[b].caption, c.boxes[b].first);
            EXPECT_NE(boxes.boxes()[b].text.find(c.boxes[b].second), std::string::npos) << boxes.boxes()[b].text;
            EXPECT_EQ(boxes.boxes()[b].owner, nullptr);
        }
    }
}

// The program refuses a point or a triangle: the load ends with the
// allocation box naming the place, and what was made stays.
TEST_F(WorkShopFormat, RecordLimitsEndTheLoad)
{
    File f;
    f.entries = std::vector<Entry>{{3, 2, PLAIN, 0}};
    f.chunks = {fixedVertices(1, {{0, 0, 0}, {100, 0, 0}, {0, 100, 0}}), faces(1, {{0, 1, 2}, {2, 1, 0}})};
    const struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        const char* box;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, "Unable to Allocate memory qn3dws 595"},
        {{100, 2 + 1, 100}, 2, 0, "Unable to Allocate memory qn3dws 614"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        loadBytes(f.bytes());
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
    }
}

// A camera or a light may declare any number of vertices, whatever the file
// holds: they become points until the program refuses one, the first at the
// place of the object's record.
TEST_F(WorkShopFormat, CameraOfAnyVertexCountFillsTheScene)
{
    for (uint32_t vertices : {0xFFFFFFFFu, 0x80000000u, 1000000000u}) {
        SCOPED_TRACE(vertices);
        File f;
        f.entries = std::vector<Entry>{{vertices, 0xFFFFFFFFu, CAMERA, 0}};
        f.chunks = {fixedVertices(1, {{1, 2, 3}})};
        Restart({3 + 100, 100, 100});  // 100 points besides the reserved ones
        boxes.clear();
        loadBytes(f.bytes());
        ASSERT_EQ(LastPoint, 99);
        EXPECT_EQ(LastObject, -1);
        EXPECT_EQ(PointTable[0]->x, 300.0);
        EXPECT_EQ(PointTable[0]->y, 600.0);
        EXPECT_EQ(PointTable[0]->z, 900.0);
        EXPECT_EQ(PointTable[99]->x, 0.0);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "Unable to Allocate memory qn3dws 595");
    }
}

// Each chunk names itself in the padded text of the popup open at Init, and
// the vertex and face chunks name the kind of their object.
TEST_F(WorkShopFormat, ProgressNamesEveryChunkAndObjectKind)
{
    qntest::ProgressRecorder recorder;
    HWND popup = recorder.window();
    auto& progressLines = recorder.lines;
    ASSERT_NE(popup, nullptr);
    File f;
    f.entries = std::vector<Entry>{{1, 1, PLAIN, 0}, {1, 0, CAMERA, 0}, {1, 0, SPOTLIGHT, 0}, {0, 1, GROUP, 0}};
    f.chunks = {fixedVertices(1, {{0, 0, 0}}), fixedVertices(2, {{0, 0, 0}}), fixedVertices(3, {{0, 0, 0}}),
                faces(1, {{0, 0, 0}}), sized(2, LE16(4) + "12345678", 8), sized(3, ""), sized(4, ""), sized(5, ""),
                sized(6, ""), doubleVertices(1, {{0, 0, 0}}), sized(8, "")};
    dir.write("progress.3dw", f.bytes());
    progressLines.clear();
    StatusPopup = popup;
    load(path("progress.3dw"));
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "vertice storage            "}, {STATUS_LINE_2, "OBJECT"},
        {STATUS_LINE_1, "vertice storage            "}, {STATUS_LINE_2, "CAMERA"},
        {STATUS_LINE_1, "vertice storage            "}, {STATUS_LINE_2, "SUNLIT or SPTLIT"},
        {STATUS_LINE_1, "FACE                       "}, {STATUS_LINE_2, "OBJECT"},
        {STATUS_LINE_1, "FACE                       "}, {STATUS_LINE_2, "GROUP"},
        {STATUS_LINE_1, "FRAMES & TRANFORMS         "}, {STATUS_LINE_1, "COUNT OF FRAMES            "},
        {STATUS_LINE_1, "HIERARCHICAL LINKS         "}, {STATUS_LINE_1, "materials                  "},
        {STATUS_LINE_1, "new fp vertice storage     "}, {STATUS_LINE_1, "textured materials          "},
    };
    EXPECT_EQ(progressLines, expected);
    EXPECT_TRUE(boxes.boxes().empty());
}

// What the writer puts out comes back: the points at their indices (to
// within the rounding of the stored scale) and every triangle, but no other
// kind, which is counted; a second load goes after the first.
TEST_F(WorkShopFormat, WrittenSceneReadsBack)
{
    const std::vector<Vertex> points = {{0, 0, 0}, {1.5, -2.25, 3}, {1e-3, 12345.678, -0.1}, {-7, 8, 9}, {4, 4, 4}};
    for (const Vertex& v : points) {
        PointRec* p = PointTable[NewPoint(window())];
        p->x = v[0], p->y = v[1], p->z = v[2];
    }
    const std::vector<Face> triangles = {{0, 1, 2}, {3, 2, 1}, {4, 4, 0}};
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.center = 1, ball.radius = 2;
    for (const Face& f : triangles) {
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.pointA = f[0], t.pointB = f[1], t.pointC = f[2];
    }
    PolygonRec& stray = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;  // refers to nothing: left out
    stray.pointA = 0, stray.pointB = 1, stray.pointC = 99;
    save(path("scene.3dw"));
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(2).c_str()}});  // the sphere and the stray
    boxes.clear();
    const std::string bytes = qntest::ReadWholeFile(path("scene.3dw"));
    ASSERT_GE(bytes.size(), 16u);
    EXPECT_EQ(bytes.substr(0, 3), std::string("\x4d\x0c\x01", 3));
    EXPECT_NE(bytes.find(std::string("qn3d\0", 5)), std::string::npos);

    fileNew();
    load(path("scene.3dw"));
    load(path("scene.3dw"));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(LastPoint + 1, int32_t(2 * points.size()));
    for (int32_t i = 0; i <= LastPoint; ++i)
        for (int k = 0; k < 3; ++k)
            EXPECT_DOUBLE_EQ((&PointTable[i]->x)[k], points[size_t(i) % points.size()][size_t(k)]) << i;
    std::vector<Face> expected = triangles;
    for (const Face& f : triangles)
        expected.push_back({f[0] + 5, f[1] + 5, f[2] + 5});
    EXPECT_EQ(sceneTriangles(), expected);
}

// A scene of more points than one object can number goes out as several
// objects; every point comes back at its index and every triangle on points
// at its corners' places, a triangle across two objects on copies of them.
TEST_F(WorkShopFormat, LargeSceneIsWrittenAsSeveralObjects)
{
    const int32_t count = 70000;
    for (int32_t i = 0; i < count; ++i) {
        PointRec* p = PointTable[NewPoint(window())];
        p->x = 3.0 * i, p->y = -i, p->z = 0.5 * i;
    }
    const std::vector<Face> triangles = {{0, 1, 65535}, {65536, 69999, 65537}, {65535, 65536, 10}, {3, 69000, 3}};
    for (const Face& f : triangles) {
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.pointA = f[0], t.pointB = f[1], t.pointC = f[2];
    }
    save(path("large.3dw"));
    fileNew();
    load(path("large.3dw"));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(LastPoint, count - 1 + 5);  // the two spanning triangles' five corners are copied
    for (int32_t i = 0; i < count; i += 997)
        EXPECT_DOUBLE_EQ(PointTable[i]->x, 3.0 * i);
    ASSERT_EQ(LastObject, 3);
    // Triangles come back object by object: those within each run, then those across.
    const Face order[] = {triangles[0], triangles[1], triangles[2], triangles[3]};
    for (int32_t i = 0; i <= LastObject; ++i) {
        const PolygonRec& t = ObjectTable[i]->polygon;
        const int32_t got[3] = {t.pointA, t.pointB, t.pointC};
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(PointTable[got[k]]->x, 3.0 * order[i][size_t(k)]) << i << " " << k;
            EXPECT_DOUBLE_EQ(PointTable[got[k]]->z, 0.5 * order[i][size_t(k)]) << i << " " << k;
        }
        if (i < 2) {
            EXPECT_EQ(got[0], order[i][0]);
            EXPECT_EQ(got[2], order[i][2]);
        }
    }
}

// A save that may not replace its file (read-only) leaves the old file
// alone.
TEST_F(WorkShopFormat, FailedSaveLeavesTheOldFile)
{
    const std::string target = path("old.3dw");
    dir.write("old.3dw", "old scene");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    save(target);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't create file: " + target + "\nThe file is read-only.");
    EXPECT_EQ(qntest::ReadWholeFile(target), "old scene");
}

// Vertices that are not finite, as read or once scaled to the scene: the
// point is not made, nor any triangle on it; the other points keep their
// triangles, in this object and the next, and one box counts what was left
// out.
TEST_F(WorkShopFormat, VerticesThatAreNotFiniteAreLeftOutWithTheirTriangles)
{
    const double NaN = std::numeric_limits<double>::quiet_NaN();
    const double Inf = std::numeric_limits<double>::infinity();
    const Vertex bad[] = {{NaN, 0, 0}, {0, Inf, 0}, {0, 0, -Inf}, {1e307, 0, 0}, {0, -1e307, 0}};
    for (const Vertex& b : bad) {
        SCOPED_TRACE(std::to_string(b[0]) + " " + std::to_string(b[1]) + " " + std::to_string(b[2]));
        fileNew();
        boxes.clear();
        File f;
        f.entries = {{4, 2, PLAIN, 0}, {3, 1, PLAIN, 0}};
        f.chunks = {doubleVertices(1, {{0, 0, 0}, b, {1, 0, 0}, {0, 1, 0}}), faces(1, {{0, 2, 3}, {0, 1, 2}}),
                    doubleVertices(2, {{2, 0, 0}, {0, 0, 2}, {0, 2, 0}}), faces(2, {{2, 1, 0}})};
        loadBytes(f.bytes());
        // y and z are negated and everything is scaled by 300 on reading.
        EXPECT_EQ(scenePoints(), (std::vector<Vertex>{
                                     {0, 0, 0}, {300, 0, 0}, {0, -300, 0}, {600, 0, 0}, {0, 0, -600}, {0, -600, 0}}));
        EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}, {5, 4, 3}}));
        qntest::ExpectBoxes(
            boxes, {{"Warning", "2 records of the file were left out: they hold values that are not finite numbers."}});
    }
}

// A point that is not finite (made by hand: no load lets one in) is left out
// of the file with every triangle on it, the rest renumbered, and one box
// counts them; no NaN reaches the file, so saving what was read back gives
// the same bytes.
TEST_F(WorkShopFormat, PointsThatAreNotFiniteAreLeftOutOfTheFile)
{
    const std::vector<Vertex> points = {{0, 0, 0}, {NAN, 1, 1}, {3, 0, 0}, {0, 3, 0}, {0, 0, -INFINITY}, {0, 0, 3}};
    for (const Vertex& v : points) {
        PointRec* p = PointTable[NewPoint(window())];
        p->x = v[0], p->y = v[1], p->z = v[2];
    }
    for (const Face& f : std::vector<Face>{{0, 2, 3}, {1, 2, 3}, {2, 3, 5}, {4, 0, 2}}) {
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.pointA = f[0], t.pointB = f[1], t.pointC = f[2];
    }
    save(path("first.3dw"));
    qntest::ExpectBoxes(boxes,
                        {{"Warning", "2 objects and 2 points that no written object uses were left out of the file"}});
    const std::string first = qntest::ReadWholeFile(path("first.3dw"));

    fileNew();
    boxes.clear();
    load(path("first.3dw"));
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{0, 0, 0}, {3, 0, 0}, {0, 3, 0}, {0, 0, 3}}));
    EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}, {1, 2, 3}}));
    save(path("second.3dw"));
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    EXPECT_EQ(qntest::ReadWholeFile(path("second.3dw")), first);
}

}  // namespace

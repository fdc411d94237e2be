// NAPCAD/3D models through the real QNNAPCAD library, bound by the program
// and driven on the real main window: polygons with points of their own,
// the two signatures, groups within groups, damaged files and the writer
// that the program never calls, read back.
#include <float.h>
#include <math.h>
#include <string.h>

#include <array>
#include <limits>
#include <string>
#include <vector>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::F64;
using Vertex = std::array<double, 3>;
using Face = std::array<int32_t, 3>;

constexpr size_t HEADER = 10632;
const char FIRST[] = "NAPCAD/3D by Napier Graphics";
const char SECOND[] = "Computer Easy 3D Design Plus";

std::string header(const char* signature, size_t extra = 0)
{
    std::string h(HEADER + extra, '\0');
    memcpy(&h[0], signature, strlen(signature));
    return h;
}
std::string U8(int v) { return std::string(1, char(v)); }
std::string polygon(std::vector<Vertex> corners)
{
    // The tag, then five header bytes: three unused, a value, the count.
    std::string s = U8(2) + "abc" + U8(9) + U8(int(corners.size()));
    for (const Vertex& v : corners)
        s += F64(v[0]) + F64(v[1]) + F64(v[2]);
    return s;
}
std::string counted(int tag, int n) { return U8(tag) + std::string(3, 'x') + U8(7) + U8(n) + std::string(size_t(n) * 24, 'v'); }
std::string block(uint16_t length)
{
    std::string h(79, 'b');
    h[76] = char(length & 0xFF), h[77] = char(length >> 8);
    return U8(6) + h + std::string(length, 'z');
}
std::string group() { return U8(3) + "ggg"; }

class NapcadFormat : public qntest::FormatTest {
protected:
    NapcadFormat() : FormatTest(LIB_QNNAPCAD, "mdl") {}
    std::vector<Vertex> scenePoints() const { return qntest::ScenePoints(); }
    std::vector<Face> sceneTriangles() const
    {
        std::vector<Face> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            EXPECT_EQ(ObjectTable[i]->header.kind, OBJ_POLYGON);
            EXPECT_EQ(ObjectTable[i]->polygon.attribute, 0);
            list.push_back({ObjectTable[i]->polygon.pointA, ObjectTable[i]->polygon.pointB, ObjectTable[i]->polygon.pointC});
        }
        return list;
    }
    std::string boxTexts() const { return qntest::BoxTexts(boxes); }
};

const Vertex P0 = {0, 0, 0}, P1 = {1, 0, 0}, P2 = {1, 1, 0}, P3 = {0, 1, 0.5}, P4 = {-1, 0.5, 2};

struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<Vertex> points;
    std::vector<Face> triangles;
};

// Each polygon has points of its own and becomes a fan from its first
// corner; the records that are skipped, either signature, groups.
TEST_F(NapcadFormat, ReadsEveryPolygonAsAFan)
{
    const std::string five = polygon({P0, P1, P2, P3, P4});
    const ReadCase cases[] = {
        {"five corners: five points, three triangles", header(FIRST) + five + U8(0), {P0, P1, P2, P3, P4},
         {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        {"two polygons sharing a corner get separate points",
         header(FIRST) + polygon({P0, P1, P2}) + polygon({P2, P3, P0}) + U8(4), {P0, P1, P2, P2, P3, P0},
         {{0, 1, 2}, {3, 4, 5}}},
        {"the second signature skips its further header",
         header(SECOND, 6065) + polygon({P0, P1, P2}) + U8(0), {P0, P1, P2}, {{0, 1, 2}}},
        {"skipped records of every kind",
         header(FIRST) + counted(1, 2) + block(300) + counted(5, 1) + polygon({P0, P1, P2}) + U8(0),
         {P0, P1, P2}, {{0, 1, 2}}},
        {"groups within groups, then the top level goes on",
         header(FIRST) + group() + group() + polygon({P0, P1, P2}) + U8(0) + polygon({P3, P4, P0}) + U8(4) +
             polygon({P1, P2, P3}) + U8(0) + polygon({P4, P4, P4}),
         {P0, P1, P2, P3, P4, P0, P1, P2, P3}, {{0, 1, 2}, {3, 4, 5}, {6, 7, 8}}},
        {"an unknown tag ends the reading", header(FIRST) + polygon({P0, P1, P2}) + U8(7) + polygon({P3, P4, P0}),
         {P0, P1, P2}, {{0, 1, 2}}},
        {"a polygon of two corners makes points only", header(FIRST) + polygon({P0, P1}) + U8(0), {P0, P1}, {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        EXPECT_EQ(scenePoints(), c.points);
        EXPECT_EQ(sceneTriangles(), c.triangles);
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_EQ(PointTable[i]->active, 0);
    }
}

// A file nested a million groups deep is read in one loop: no stack grows
// with the file.
TEST_F(NapcadFormat, DeepNestingIsCountedNotRecursed)
{
    std::string deep = header(FIRST);
    for (int i = 0; i < 1000000; ++i)
        deep += group();
    deep += polygon({P0, P1, P2});
    deep += std::string(1000000 + 1, '\0');  // each group closed, then the file
    loadBytes(deep);
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}}));
}

struct HostileCase {
    const char* name;
    std::string bytes;
    int32_t lastPoint, lastObject;
    std::vector<std::pair<const char*, const char*>> boxes;
};

TEST_F(NapcadFormat, RefusedAndDamagedFiles)
{
    const double inf = std::numeric_limits<double>::infinity();
    const std::string good = header(FIRST) + polygon({P0, P1, P2});
    std::string lowerCase = good;
    lowerCase[0] = 'n';
    std::string unterminated = header(FIRST);
    unterminated[strlen(FIRST)] = 'X';
    const char* invalid = "Error loading:\n\nInvalid file format";
    const char* damaged = "Damaged NAPCAD/3D file";
    const HostileCase cases[] = {
        {"empty file", "", -1, -1, {{"INFO", invalid}}},
        {"short header", good.substr(0, HEADER - 1), -1, -1, {{"INFO", invalid}}},
        {"neither signature", lowerCase, -1, -1, {{"INFO", invalid}}},
        {"a signature without its zero byte", unterminated + polygon({P0, P1, P2}), -1, -1, {{"INFO", invalid}}},
        {"second signature, further header cut", header(SECOND, 100), -1, -1, {{"Warning", damaged}}},
        {"cut inside a polygon", good + polygon({P3, P4, P0}).substr(0, 40), 2, 0, {{"Warning", damaged}}},
        {"cut inside a skipped block", good + block(500).substr(0, 200), 2, 0, {{"Warning", damaged}}},
        {"cut between two whole polygons", good, 2, 0, {{"Warning", "ends before its closing tag"}}},
        {"a group left open", header(FIRST) + group() + group() + polygon({P0, P1, P2}) + U8(4), 2, 0,
         {{"Warning", "ends before its closing tag"}}},
        {"a corner that is not a number", good + polygon({P0, {inf, 0, 0}, P1}) + polygon({P3, P4, P0}) + U8(0), 5, 1,
         {{"Warning", "1 record of the file was left out"}}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        qntest::ExpectBoxes(boxes, c.boxes);
        for (const qntest::RecordedBox& box : boxes.boxes())
            EXPECT_EQ(box.owner, window());
    }
}

// The bytes of a double that is not finite, as any program could store it.
double FromBits(uint64_t bits)
{
    double value;
    memcpy(&value, &bits, sizeof value);
    return value;
}

struct NotFiniteCase {
    const char* name;
    std::vector<Vertex> corners;  // of the second of three polygons
    const char* box;              // null: none
};

// A polygon with a corner that is not finite is left out whole, in any
// corner and axis; the polygons around it are read and one box counts it.
TEST_F(NapcadFormat, PolygonsWithCornersThatAreNotFiniteAreLeftOut)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double quiet = FromBits(0x7FF8000000000000ull), signalling = FromBits(0x7FF0000000000001ull);
    const double negativeNan = FromBits(0xFFF8000000000123ull);
    const char* one = "1 record of the file was left out";
    const NotFiniteCase cases[] = {
        {"finite extremes", {{DBL_MAX, -DBL_MAX, 5e-324}, P1, P2}, nullptr},
        {"a quiet NaN in x", {{quiet, 0, 0}, P1, P2}, one},
        {"a signalling NaN in y", {P0, {0, signalling, 0}, P2}, one},
        {"a negative NaN in z of the fourth corner", {P0, P1, P2, {0, 0, negativeNan}}, one},
        {"minus infinity in the last corner", {P0, P1, P2, P3, {-inf, 0, 0}}, one},
    };
    for (const NotFiniteCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(header(FIRST) + polygon({P0, P1, P2}) + polygon(c.corners) + polygon({P3, P4, P0}) + U8(0));
        std::vector<Vertex> points = {P0, P1, P2};
        if (!c.box)
            points.insert(points.end(), c.corners.begin(), c.corners.end());
        points.insert(points.end(), {P3, P4, P0});
        EXPECT_EQ(scenePoints(), points);
        EXPECT_EQ(LastObject + 1, c.box ? 2 : 3);
        if (c.box)
            qntest::ExpectBoxes(boxes, {{"Warning", c.box}});
        else
            EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    }
}

// A refused point or triangle ends the load with the allocation box.
TEST_F(NapcadFormat, RecordLimitsEndTheLoad)
{
    const std::string file = header(FIRST) + polygon({P0, P1, P2, P3}) + polygon({P0, P1, P2});
    const struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
    } cases[] = {{{3 + 3, 100, 100}, 2, -1}, {{100, 2 + 1, 100}, 3, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastPoint);
        Restart(c.limits);
        boxes.clear();
        loadBytes(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
        EXPECT_EQ(boxes.boxes()[0].text.rfind("Unable to Allocate memory qnnapcad ", 0), 0u) << boxes.boxes()[0].text;
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    }
}

// The writer the program never calls still writes what the reader takes
// back: triangles, a parallelogram as one four-corner polygon.
TEST_F(NapcadFormat, WrittenSceneReadsBack)
{
    for (const Vertex& v : {P0, P1, P2, P3}) {
        const int32_t i = NewPoint(window());
        PointTable[i]->x = v[0], PointTable[i]->y = v[1], PointTable[i]->z = v[2];
    }
    PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    t.pointA = 3, t.pointB = 2, t.pointC = 1;
    ParallelogramRec& p = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
    p.pointA = 0, p.pointB = 1, p.pointC = 3;
    ObjectTable[NewObject(OBJ_SPHERE)]->sphere.center = 0;
    // The program binds no Save for this format: the export is called by its ordinal.
    using Save = void (*)(HWND, const char*);
    const Save saveMDL = reinterpret_cast<Save>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("QNNAPCAD.dll"), MAKEINTRESOURCEA(2))));
    ASSERT_NE(saveMDL, nullptr);
    PluginTable[library].init(HostBlock);
    saveMDL(window(), path("scene.mdl").c_str());
    ASSERT_EQ(boxes.boxes().size(), 1u) << boxTexts();
    EXPECT_NE(boxes.boxes()[0].text.find("1 object was left out"), std::string::npos) << boxTexts();

    fileNew();
    boxes.clear();
    load(path("scene.mdl"));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    const Vertex fourth = {1, 1, 0.5};
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{P3, P2, P1, P0, P1, fourth, P3}));
    EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}, {3, 4, 5}, {3, 5, 6}}));
}


struct UnwritableCase {
    const char* name;
    Vertex corner;  // point 3
    int16_t kind;  // of the object on points 0, 1, 3
};

// An object on a point that is not finite, or a parallelogram whose fourth
// corner passes a double, is left out of the file and counted in one box;
// the good triangle reads back as it was.
TEST_F(NapcadFormat, WriterLeavesOutWhatADoubleCannotHold)
{
    const double inf = std::numeric_limits<double>::infinity();
    const UnwritableCase cases[] = {
        {"a corner that is not a number", {std::nan(""), 0, 0}, OBJ_POLYGON},
        {"an infinite corner", {0, -inf, 0}, OBJ_POLYGON},
        {"a fourth corner beyond a double", {0, DBL_MAX, 0}, OBJ_PARALLELOGRAM},
    };
    using Save = void (*)(HWND, const char*);
    const Save saveMDL = reinterpret_cast<Save>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("QNNAPCAD.dll"), MAKEINTRESOURCEA(2))));
    ASSERT_NE(saveMDL, nullptr);
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        // Point 1 lies at DBL_MAX in y too, so that B + C - A passes a double.
        for (const Vertex& v : {P0, Vertex{1, DBL_MAX, 0}, P2, c.corner}) {
            const int32_t i = NewPoint(window());
            PointTable[i]->x = v[0], PointTable[i]->y = v[1], PointTable[i]->z = v[2];
        }
        PolygonRec& good = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        good.kind = OBJ_POLYGON, good.pointA = 0, good.pointB = 2, good.pointC = 1;
        PolygonRec& bad = ObjectTable[NewObject(c.kind)]->polygon;
        bad.kind = c.kind, bad.pointA = 0, bad.pointB = 1, bad.pointC = 3;
        PluginTable[library].init(HostBlock);
        saveMDL(window(), path("scene.mdl").c_str());
        // The face, and its corner that no other face stands on.
        qntest::ExpectBoxes(
            boxes, {{"Warning", "1 object and 1 point that no written object uses were left out of the file"}});

        fileNew();
        boxes.clear();
        load(path("scene.mdl"));
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        EXPECT_EQ(scenePoints(), (std::vector<Vertex>{P0, P2, {1, DBL_MAX, 0}}));
        EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}}));
    }
}

}  // namespace

// DXF drawings through the real QNDXF library, bound by the program and
// driven on the real main window: 3DFACEs, polygon and polyface meshes with
// their axis rules, damaged and hostile files, record limits, progress, real
// files made elsewhere and the writer read back.
#include <math.h>
#include <string.h>

#include <algorithm>
#include <array>
#include <string>
#include <utility>
#include <vector>

#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "shell/plugbind.h"
#include "tests/support/onekindeach.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

using Xyz = std::array<double, 3>;
using Tri = std::array<int32_t, 3>;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Group-code and value lines.
std::string lines(const Pairs& pairs)
{
    std::string text;
    for (const auto& p : pairs)
        text += p.first + "\n" + p.second + "\n";
    return text;
}

std::string num(double v)
{
    char text[40];
    snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// A 3DFACE with the given corners (three or four), codes in the usual order.
std::string face(const std::vector<Xyz>& corners, const char* keyword = "3DFACE")
{
    Pairs p = {{"0", keyword}, {"8", "0"}};
    for (size_t i = 0; i < corners.size(); ++i)
        for (int k = 0; k < 3; ++k)
            p.push_back({std::to_string(10 * (k + 1) + int(i)), num(corners[i][size_t(k)])});
    return lines(p);
}

std::string vertex(const Xyz& v, int flags, std::vector<int> numbers = {}, const Pairs& extra = {})
{
    Pairs p = {{"0", "VERTEX"}, {"8", "0"}};
    p.insert(p.end(), extra.begin(), extra.end());
    p.push_back({"10", num(v[0])});
    p.push_back({"20", num(v[1])});
    p.push_back({"30", num(v[2])});
    p.push_back({"70", std::to_string(flags)});
    for (size_t i = 0; i < numbers.size(); ++i)
        p.push_back({std::to_string(71 + int(i)), std::to_string(numbers[i])});
    return lines(p);
}

std::string polyline(int flags, int m, int n)
{
    return lines({{"0", "POLYLINE"}, {"8", "0"}, {"66", "1"}, {"70", std::to_string(flags)}, {"71", std::to_string(m)},
                  {"72", std::to_string(n)}});
}

// The box for records left out for an integer beyond its 16 bits.
std::string BeyondText(long count)
{
    if (count == 1)
        return "1 record of the file was left out: it holds a number beyond what the format can hold.";
    return std::to_string(count) + " records of the file were left out: they hold numbers beyond what the format can hold.";
}

const std::string SeqEnd = lines({{"0", "SEQEND"}});
const std::string Eof = lines({{"0", "EOF"}});

std::string entities(const std::string& body)
{
    return lines({{"0", "SECTION"}, {"2", "ENTITIES"}}) + body + lines({{"0", "ENDSEC"}}) + Eof;
}

// A polygon mesh of m x n vertices, vertex (i, j) at (j, i, i + j).
std::string mesh(int m, int n, int written)
{
    std::string text = polyline(16, m, n);
    for (int k = 0; k < written; ++k)
        text += vertex({double(k % n), double(k / n), double(k / n + k % n)}, 64);
    return text + SeqEnd;
}

class DxfFormat : public qntest::FormatTest {
protected:
    DxfFormat() : FormatTest(LIB_QNDXF, "dxf") {}

    std::vector<Tri> triangles() const
    {
        std::vector<Tri> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& f = ObjectTable[i]->polygon;
            list.push_back({f.pointA, f.pointB, f.pointC});
        }
        return list;
    }
    std::vector<Xyz> points(int32_t from = 0) const
    {
        std::vector<Xyz> list;
        for (int32_t i = from; i <= LastPoint; ++i)
            list.push_back({PointTable[i]->x, PointTable[i]->y, PointTable[i]->z});
        return list;
    }
    // Every triangle is a polygon of attribute 0, inactive, on points of the
    // scene; every point from `from` on is active.
    void expectSceneConsistent(int32_t from = 0) const
    {
        qntest::ExpectReferencesValid();
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& f = ObjectTable[i]->polygon;
            EXPECT_EQ(f.kind, OBJ_POLYGON);
            EXPECT_EQ(f.attribute, 0);
            EXPECT_EQ(f.active, 0);
        }
        for (int32_t i = from; i <= LastPoint; ++i) {
            EXPECT_EQ(PointTable[i]->active, 1);
            EXPECT_TRUE(isfinite(PointTable[i]->x) && isfinite(PointTable[i]->y) && isfinite(PointTable[i]->z));
        }
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> list;
        for (const auto& b : boxes.boxes())
            list.push_back(b.caption + ": " + b.text);
        return list;
    }
};

// Why records are left out, as the one box says it.
enum Why { NOT_FINITE, BEYOND_RANGE, NOT_NUMBER };

struct FaceCase {
    const char* name;
    std::string text;
    std::vector<Xyz> points;
    std::vector<Tri> triangles;
};

// 3DFACEs into a fresh scene: corners as (x, y, -z), a fourth corner only
// when it differs from the third, wherever in the entity its codes stand.
TEST_F(DxfFormat, FacesTakeThreeOrFourCorners)
{
    const std::vector<Xyz> square = {{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}};
    const std::vector<Xyz> squarePoints = {{0, 0, -5}, {1, 0, -5}, {1, 1, -5}, {0, 1, -5}};
    const FaceCase cases[] = {
        {"four corners", entities(face(square)), squarePoints, {{0, 1, 2}, {0, 2, 3}}},
        {"lower-case keyword", entities(face(square, "3dface")), squarePoints, {{0, 1, 2}, {0, 2, 3}}},
        {"three corners", entities(face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})), {{1, 2, -3}, {4, 5, -6}, {7, 8, -9}},
         {{0, 1, 2}}},
        {"fourth corner equal to the third", entities(face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {7, 8, 9}})),
         {{1, 2, -3}, {4, 5, -6}, {7, 8, -9}},
         {{0, 1, 2}}},
        {"fourth corner given before the third",
         lines({{"0", "3DFACE"}, {"13", "0"}, {"23", "1"}, {"33", "5"}, {"12", "1"}, {"22", "1"}, {"32", "5"},
                {"11", "1"}, {"21", "0"}, {"31", "5"}, {"10", "0"}, {"20", "0"}, {"30", "5"}, {"0", "EOF"}}),
         squarePoints,
         {{0, 1, 2}, {0, 2, 3}}},
        {"fourth corner giving only x", lines({{"0", "3DFACE"}, {"12", "1"}, {"22", "1"}, {"13", "4"}, {"0", "EOF"}}),
         {{0, 0, -0.0}, {0, 0, -0.0}, {1, 1, -0.0}, {4, 1, -0.0}},
         {{0, 1, 2}, {0, 2, 3}}},
        {"codes padded with blanks, CR LF line ends",
         "  0\r\n3DFACE\r\n  8\r\nLayer\r\n 10\r\n 1.5 \r\n 20\r\n2\r\n 30\r\n-3\r\n 11\r\n1\r\n  0\r\nEOF\r\n",
         {{1.5, 2, 3}, {1, 0, -0.0}, {0, 0, -0.0}},
         {{0, 1, 2}}},
        {"numbers in every decimal form, padded",
         lines({{"0", "3DFACE"}, {"10", " +2.5 "}, {"20", ".5"}, {"30", "1E+01"}, {"11", "5."}, {"21", "-0.25e-1"},
                {"0", "EOF"}}),
         {{2.5, 0.5, -10}, {5, -0.025, -0.0}, {0, 0, -0.0}},
         {{0, 1, 2}}},
        {"group codes of any integer pass, padded or signed",
         lines({{"0", "3DFACE"}, {" 999 ", "a comment"}, {"1001", "ACAD"}, {"-1", "x"}, {"100", "AcDbFace"},
                {"10", "1"}, {"0", "EOF"}}),
         {{1, 0, -0.0}, {0, 0, -0.0}, {0, 0, -0.0}},
         {{0, 1, 2}}},
        {"other entities and sections pass",
         lines({{"0", "SECTION"}, {"2", "HEADER"}, {"9", "$EXTMIN"}, {"10", "5"}, {"0", "ENDSEC"}, {"0", "LINE"},
                {"10", "1"}, {"11", "2"}, {"0", "POLYLINE"}, {"70", "8"}, {"0", "VERTEX"}, {"10", "1"}, {"0", "SEQEND"},
                {"0", "CIRCLE"}, {"40", "3"}}) +
             face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}) + Eof,
         {{1, 2, -3}, {4, 5, -6}, {7, 8, -9}},
         {{0, 1, 2}}},
        {"a block inserted three times is loaded once",
         lines({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"8", "0"}, {"2", "Thing"}, {"10", "0"}}) +
             face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}) +
             lines({{"0", "ENDBLK"}, {"0", "ENDSEC"}, {"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "INSERT"},
                    {"2", "Thing"}, {"10", "5"}, {"0", "INSERT"}, {"2", "Thing"}, {"0", "INSERT"}, {"2", "Thing"},
                    {"0", "ENDSEC"}}) +
             Eof,
         {{1, 2, -3}, {4, 5, -6}, {7, 8, -9}},
         {{0, 1, 2}}},
        {"empty file", "", {}, {}},
        {"no keyword at all", lines({{"0", "SECTION"}, {"2", "ENTITIES"}, {"0", "ENDSEC"}}) + Eof, {}, {}},
    };
    for (const FaceCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(boxTexts(), std::vector<std::string>{});
        ASSERT_EQ(points(), c.points);
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_EQ(signbit(PointTable[i]->z), signbit(c.points[size_t(i)][2])) << i;
        EXPECT_EQ(triangles(), c.triangles);
        expectSceneConsistent();
    }
}

// A load adds to the scene: with two points already there, the new faces
// refer to the points this load made.
TEST_F(DxfFormat, LoadsAfterPointsAlreadyInTheScene)
{
    for (int i = 0; i < 2; ++i)
        PointTable[NewPoint(window())]->x = 100 + i;
    loadText(entities(face({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}}) + face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})));
    EXPECT_EQ(triangles(), (std::vector<Tri>{{2, 3, 4}, {2, 4, 5}, {6, 7, 8}}));
    EXPECT_EQ(PointTable[0]->x, 100);
    EXPECT_EQ(points(2).front(), (Xyz{0, 0, -5}));
    // A second load counts from the end of the first.
    loadText(entities(face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}})));
    EXPECT_EQ(triangles().back(), (Tri{9, 10, 11}));
    expectSceneConsistent(2);
}

// A polygon mesh: rows of meshN vertices, two triangles per cell, points as
// (x, y, -z); density vertices become points but no faces.
TEST_F(DxfFormat, PolygonMeshCells)
{
    loadText(entities(mesh(2, 3, 6)));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(LastPoint, 5);
    EXPECT_EQ(triangles(), (std::vector<Tri>{{0, 3, 4}, {0, 4, 1}, {1, 4, 5}, {1, 5, 2}}));
    EXPECT_EQ(points()[5], (Xyz{2, 1, -3}));
    expectSceneConsistent();

    // With points already in the scene and two density vertices (73, 74).
    fileNew();
    PointTable[NewPoint(window())]->x = 9;
    std::string text = lines({{"0", "POLYLINE"}, {"70", "16"}, {"71", "2"}, {"72", "2"}, {"73", "1"}, {"74", "2"}});
    for (int k = 0; k < 6; ++k)
        text += vertex({double(k), 0, 1}, 64);
    loadText(entities(text + SeqEnd));
    EXPECT_EQ(LastPoint, 6);
    EXPECT_EQ(triangles(), (std::vector<Tri>{{1, 3, 4}, {1, 4, 2}}));
    expectSceneConsistent(1);
}

struct MeshDamageCase {
    const char* name;
    std::string text;
    int32_t points;
    std::vector<Tri> triangles;
    std::vector<std::string> boxes;
};

// Too few vertices: one box per polyline at the line that should have been
// a VERTEX; that line is not swallowed, so the entity it starts is read;
// only cells whose four vertices were made get faces.
TEST_F(DxfFormat, MissingVerticesEndTheListWithOneBox)
{
    const std::string next = face({{7, 7, 7}, {8, 8, 8}, {9, 9, 9}});
    const MeshDamageCase cases[] = {
        {"polygon mesh of 2 x 3 with 4 vertices, then a face", entities(mesh(2, 3, 4) + next), 4 + 3,
         {{4, 5, 6}},
         {"INFO: Error Can't Find VERTEX! line# 66"}},
        {"polygon mesh of 3 x 2 with 5 vertices", entities(mesh(3, 2, 5)), 5, {{0, 2, 3}, {0, 3, 1}},
         {"INFO: Error Can't Find VERTEX! line# 78"}},
        {"the face follows at once, no SEQEND", entities(polyline(16, 2, 2) + vertex({0, 0, 0}, 64) + next), 1 + 3,
         {{1, 2, 3}},
         {"INFO: Error Can't Find VERTEX! line# 30"}},
        {"polyface with a face record missing",
         entities(polyline(64, 3, 2) + vertex({0, 0, 0}, 192) + vertex({1, 0, 0}, 192) + vertex({0, 1, 0}, 192) +
                  vertex({0, 0, 0}, 128, {1, 2, 3}) + SeqEnd + next),
         3 + 3,
         {{2, 1, 0}, {3, 4, 5}},
         {"INFO: Error Reading VERTEX! line# 72"}},
    };
    for (const MeshDamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(boxTexts(), c.boxes);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(triangles(), c.triangles);
        expectSceneConsistent();
        for (const auto& b : boxes.boxes()) {
            EXPECT_EQ(b.owner, window());
            EXPECT_EQ(b.style, UINT(MB_OK | MB_ICONINFORMATION));
        }
    }
}

// A polyface mesh: points are (x, z, y) with no change of sign, faces list
// their vertex numbers in reverse, a negative number is a hidden edge, a
// fourth number gives the second half of a four-sided face, and a number of
// 0 or past the vertices gives no triangle.
TEST_F(DxfFormat, PolyfaceMeshAxesAndFaces)
{
    PointTable[NewPoint(window())]->x = 9;  // P = 1
    std::string text = polyline(64, 4, 6);
    text += vertex({1, 2, 3}, 192);
    text += vertex({4, 5, 6}, 192, {}, {{"100", "AcDbVertex"}, {"330", "1F"}, {"5", "2A"}});
    text += vertex({7, 8, 9}, 192);
    text += vertex({10, 11, 12}, 192);
    text += vertex({0, 0, 0}, 128, {1, -2, 3});
    text += vertex({0, 0, 0}, 128, {1, 2, 3, 4});
    text += vertex({0, 0, 0}, 128, {1, 2, 3, 0});
    text += vertex({0, 0, 0}, 128, {0, 2, 3});
    text += vertex({0, 0, 0}, 128, {1, 2, 5});
    text += vertex({0, 0, 0}, 128, {1, 2, 3, -9});
    loadText(entities(text + SeqEnd));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(points(1), (std::vector<Xyz>{{1, 3, 2}, {4, 6, 5}, {7, 9, 8}, {10, 12, 11}}));
    EXPECT_EQ(triangles(), (std::vector<Tri>{{3, 2, 1}, {3, 2, 1}, {4, 3, 1}, {3, 2, 1}, {3, 2, 1}}));
    expectSceneConsistent(1);
}

struct HostileCase {
    const char* name;
    std::string text;
    int32_t points, triangles;
    std::vector<std::string> boxes;  // caption: start of the text
};

std::string repeat(const std::string& s, size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i)
        out += s;
    return out;
}

// Cut, oversized and lying files: no crash, no hang, every reference valid,
// what came before the damage stays, each trouble told once.
TEST_F(DxfFormat, HostileFilesAreReadUpToTheirDamage)
{
    const std::string tri = face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    const std::string cutVertex = polyline(64, 1, 0) + lines({{"0", "VERTEX"}, {"10", "1"}, {"70", "192"}});
    const std::string longLine = std::string(100000, 'x');
    const HostileCase cases[] = {
        {"cut inside a face", tri + lines({{"0", "3DFACE"}, {"10", "1"}}), 3, 1, {"Warning: Damaged DXF file: "}},
        {"cut after a group code", tri + "0\n3DFACE\n10\n", 3, 1, {"Warning: Damaged DXF file: "}},
        {"cut inside a polyline header", tri + lines({{"0", "POLYLINE"}, {"70", "64"}}), 3, 1,
         {"Warning: Damaged DXF file: "}},
        {"cut inside a vertex", tri + cutVertex, 3, 1,
         {"INFO: Error Reading VERTEX! line# 40", "Warning: Damaged DXF file: "}},
        {"huge counts, two vertices",
         entities(polyline(16, 32767, 32767) + vertex({0, 0, 0}, 64) + vertex({1, 0, 0}, 64) + SeqEnd), 2, 0,
         {"INFO: Error Can't Find VERTEX! line# 42"}},
        {"a negative count", entities(polyline(16, 2, -3) + vertex({0, 0, 0}, 64) + SeqEnd + tri), 3, 1, {}},
        {"counts whose product passes 31 bits",
         entities(polyline(16, -32768, -32768) + lines({{"73", "-32768"}, {"74", "-32768"}}) +
                  vertex({0, 0, 0}, 64) + SeqEnd + tri),
         4, 1, {"INFO: Error Can't Find VERTEX! line# 34"}},
        {"counts beyond 16 bits build nothing",
         entities(polyline(16, 65538, 65539) + repeat(vertex({0, 0, 0}, 64), 6) + SeqEnd),
         0, 0, {"Warning: " + BeyondText(1)}},
        {"polyface numbers past the vertices and 0",
         entities(polyline(64, 2, 3) + vertex({0, 0, 0}, 192) + vertex({1, 0, 0}, 192) +
                  vertex({0, 0, 0}, 128, {1, 2, 3}) + vertex({0, 0, 0}, 128, {0, 1, 2}) +
                  vertex({0, 0, 0}, 128, {-32768, 1, 2}) + SeqEnd),
         2, 0, {}},
        {"polyface faces before any vertex",
         entities(polyline(64, 1, 1) + vertex({0, 0, 0}, 128, {1, 1, 1}) + vertex({0, 0, 0}, 192) + SeqEnd), 1, 1,
         {}},
        {"a line longer than any buffer is one line", longLine + "\n" + tri + "0\n" + longLine + "\n" + tri + Eof, 6, 2, {}},
        {"a number longer than any buffer", "3DFACE\n10\n" + std::string(100000, '1') + "\n0\n", 0, 0,
         {"Warning: " + qntest::TooLongText(1, 255), "Warning: Damaged DXF file: "}},
        {"binary bytes", std::string("\x00\x01\xff\xfe\n\x00\n", 7) + tri + Eof, 3, 1, {}},
        {"many VERTEX lines after a 2D polyline", entities(lines({{"0", "POLYLINE"}, {"70", "8"}}) +
                                                           repeat(vertex({1, 1, 1}, 0), 1000) + SeqEnd + tri),
         3, 1, {}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
        const std::vector<std::string> got = boxTexts();
        ASSERT_EQ(got.size(), c.boxes.size()) << (got.empty() ? "" : got[0]);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].compare(0, c.boxes[i].size(), c.boxes[i]), 0) << got[i];
        expectSceneConsistent();
    }
}

// A file cut at any line keeps what came before the cut and ends with one
// box that says so and how much was kept; the whole file shows none.
TEST_F(DxfFormat, AFileCutShortSaysSoOnce)
{
    const std::string whole =
        entities(face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 1, 1}}) + mesh(2, 2, 4) + polyline(64, 3, 1) +
                 vertex({0, 0, 0}, 192) + vertex({1, 0, 0}, 192) + vertex({0, 1, 0}, 192) +
                 vertex({0, 0, 0}, 128, {1, 2, 3}) + SeqEnd);
    dir.write("whole.dxf", whole);
    load(path("whole.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    const std::vector<Xyz> allPoints = points();
    const std::vector<Tri> allTriangles = triangles();
    ASSERT_EQ(allPoints.size(), 4u + 4 + 3);
    ASSERT_EQ(allTriangles.size(), 2u + 2 + 1);

    // Cut after every line: inside an entity, between two lines of a group,
    // or between entities without the end-of-file marker.
    std::vector<size_t> cuts;
    for (size_t at = whole.find('\n'); at != std::string::npos && at + 1 < whole.size(); at = whole.find('\n', at + 1))
        cuts.push_back(at + 1);
    ASSERT_GT(cuts.size(), 100u);
    for (size_t cut : cuts) {
        const std::string text = whole.substr(0, cut);
        const long lineCount = long(std::count(text.begin(), text.end(), '\n'));
        SCOPED_TRACE("cut after line " + std::to_string(lineCount));
        fileNew();
        boxes.clear();
        dir.write("cut.dxf", text);
        load(path("cut.dxf"));
        expectSceneConsistent();
        // What was read is what the whole file gives up to the cut.
        const std::vector<Xyz> got = points();
        ASSERT_LE(got.size(), allPoints.size());
        EXPECT_TRUE(std::equal(got.begin(), got.end(), allPoints.begin()));
        const std::vector<Tri> made = triangles();
        ASSERT_LE(made.size(), allTriangles.size());
        EXPECT_TRUE(std::equal(made.begin(), made.end(), allTriangles.begin()));

        ASSERT_FALSE(boxes.boxes().empty());
        const qntest::RecordedBox& last = boxes.boxes().back();
        EXPECT_EQ(last.caption, "Warning");
        EXPECT_EQ(last.owner, window());
        EXPECT_EQ(last.style, UINT(MB_OK | MB_ICONEXCLAMATION));
        const std::string head = "Damaged DXF file: " + path("cut.dxf") + " ends early";
        EXPECT_EQ(last.text.rfind(head, 0), 0u) << last.text;
        const size_t n = got.size(), m = made.size();
        const std::string kept = "\nWhat was read before the damage was kept: " + std::to_string(n) + " point" +
                                 (n == 1 ? "" : "s") + " and " + std::to_string(m) + " object" + (m == 1 ? "" : "s") + ".";
        EXPECT_NE(last.text.find(kept), std::string::npos) << last.text;
        // Every other box is one of the vertex list's own.
        for (size_t b = 0; b + 1 < boxes.boxes().size(); ++b)
            EXPECT_EQ(boxes.boxes()[b].caption, "INFO") << boxes.boxes()[b].text;
    }
}

struct EndCase {
    const char* name;
    std::string text;
    std::string box;  // the text of the one box; empty: none
};

// Where a file ends: the exact box, with the line where reading stopped.
TEST_F(DxfFormat, HowAFileEnds)
{
    const std::string tri = face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    const std::string kept = ".\nWhat was read before the damage was kept: 3 points and 1 object.";
    const EndCase cases[] = {
        {"whole", tri + Eof, ""},
        {"whole, without the last line end", tri + "0\nEOF", ""},
        {"the marker in lower case, padded", tri + "  0\r\n eof \r\n", ""},
        {"an empty file", "", ""},
        {"without the marker", tri + lines({{"0", "ENDSEC"}}), " ends early, at line 24, without its end-of-file marker"},
        {"the marker's group code alone", tri + "0\n", " ends early, at line 23, without its end-of-file marker"},
        {"the marker's word after another code", tri + lines({{"0", "ENDSEC"}}) + "EOF\n",
         " ends early, at line 25, without its end-of-file marker"},
        {"inside a face", tri + lines({{"0", "3DFACE"}, {"10", "1"}}), " ends early, inside an entity at line 26"},
        {"the marker, then a cut face", tri + Eof + "0\n3DFACE\n", " ends early, inside an entity at line 26"},
    };
    for (const EndCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        dir.write("end.dxf", c.text);
        load(path("end.dxf"));
        if (c.box.empty()) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{});
            continue;
        }
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Warning: Damaged DXF file: " + path("end.dxf") + c.box + kept});
    }
}

// Where a group code should stand inside an entity, a line that is no
// integer (an empty line, a word, a number with a point) means the pairs of
// lines have slipped: the load stops there with one box naming the line, the
// entity being read is not made, and nothing after it is read under codes
// that are not its own.
TEST_F(DxfFormat, ALineThatIsNoGroupCodeStopsTheLoadThere)
{
    const std::string tri = face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});  // 22 lines
    const std::string head = lines({{"0", "SECTION"}, {"2", "ENTITIES"}});  // 4 lines
    const std::string corners = lines({{"10", "1"}, {"20", "2"}, {"30", "3"}, {"11", "4"}, {"21", "5"}, {"31", "6"},
                                       {"12", "7"}, {"22", "8"}, {"32", "9"}});
    const struct {
        const char* name;
        std::string text;
        int32_t points, triangles;
        long line;  // where the box says the damage is
    } cases[] = {
        {"an empty line after the entity's name", head + "0\n3DFACE\n\n" + corners + tri + Eof, 0, 0, 7},
        {"an empty line between two faces", head + tri + tri + "\n" + tri + Eof, 3, 1, 49},
        {"an empty value line shifts the codes", head + tri + "0\n3DFACE\n10\n\n" + corners.substr(3) + tri + Eof, 3, 1,
         49},
        // An empty value line makes the face's next value, layer "0", its end.
        {"an empty layer name before the layer", head + "0\n3DFACE\n8\n\n0\n" + corners + tri + Eof, 0, 0, 10},
        {"a word", head + tri + "0\n3DFACE\n10\n1\nabc\n2\n" + tri + Eof, 3, 1, 31},
        {"a number with a point", head + tri + "0\n3DFACE\n10.0\n1\n" + tri + Eof, 3, 1, 29},
        {"a code longer than a line keeps", head + tri + "0\n3DFACE\n" + std::string(300, '1') + "\n1\n" + tri + Eof,
         3, 1, 29},
        {"inside a polyline header", head + tri + polyline(16, 2, 2) + "\n" + repeat(vertex({0, 0, 0}, 64), 4) + SeqEnd +
                                         tri + Eof,
         3, 1, 39},
        {"inside a block", lines({{"0", "SECTION"}, {"2", "BLOCKS"}, {"0", "BLOCK"}, {"8", "0"}}) + "x\n" +
                               lines({{"2", "Thing"}}) + tri + Eof,
         0, 0, 9},
        // The vertices before it are made; the box is the damage's own, not the vertex list's.
        {"inside a vertex", head + polyline(64, 3, 1) + vertex({0, 0, 0}, 192) + vertex({1, 1, 1}, 192) +
                                lines({{"0", "VERTEX"}, {"10", "2"}}) + "\n" + lines({{"70", "192"}}) +
                                vertex({0, 0, 0}, 128, {1, 2, 3}) + SeqEnd + tri + Eof,
         2, 0, 45},
        {"inside a mesh vertex", head + polyline(16, 2, 2) + repeat(vertex({0, 0, 0}, 64), 3) +
                                     lines({{"0", "VERTEX"}, {"10", "2"}}) + "3DFACE\n" + tri + Eof,
         3, 0, 57},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        dir.write("slipped.dxf", c.text);
        load(path("slipped.dxf"));
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
        const int32_t n = c.points, m = c.triangles;
        EXPECT_EQ(boxTexts(), std::vector<std::string>{"Warning: Damaged DXF file: " + path("slipped.dxf") +
                                                       " has no group code at line " + std::to_string(c.line) +
                                                       ", where one should stand.\nWhat was read before the damage "
                                                       "was kept: " +
                                                       std::to_string(n) + " point" + (n == 1 ? "" : "s") + " and " +
                                                       std::to_string(m) + " object" + (m == 1 ? "" : "s") + "."});
        expectSceneConsistent();
    }
}

// A file of three faces with one line end doubled, in each place in turn:
// as LF CR it is one line end and the file reads as it is; as LF LF it is
// an empty line, which is either passed over where the reader looks at
// lines one by one, or stops the load with a box. Never a face that the
// file does not hold.
TEST_F(DxfFormat, AnEmptyLineNeverMakesOtherFaces)
{
    const std::string whole = entities(face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}}) +
                                       face({{0, 0, 5}, {1, 0, 5}, {1, 1, 5}, {0, 1, 5}}) +
                                       face({{-1, -2, -3}, {-4, -5, -6}, {-7, -8, -9}}));
    loadText(whole);
    ASSERT_EQ(boxTexts(), std::vector<std::string>{});
    const std::vector<Xyz> allPoints = points();
    const std::vector<Tri> allTriangles = triangles();
    ASSERT_EQ(allTriangles.size(), 4u);

    size_t stopped = 0, ends = 0;
    for (size_t at = whole.find('\n'); at != std::string::npos; at = whole.find('\n', at + 1), ++ends) {
        for (const char* doubled : {"\n\r", "\n\n"}) {
            const std::string text = whole.substr(0, at) + doubled + whole.substr(at + 1);
            SCOPED_TRACE(std::string(doubled[1] == '\r' ? "LF CR" : "LF LF") + " at line end " + std::to_string(ends + 1));
            fileNew();
            boxes.clear();
            loadText(text);
            expectSceneConsistent();
            if (doubled[1] == '\r' || boxes.boxes().empty()) {
                EXPECT_EQ(boxTexts(), std::vector<std::string>{});
                EXPECT_EQ(points(), allPoints);
                EXPECT_EQ(triangles(), allTriangles);
                continue;
            }
            ++stopped;
            const std::vector<Xyz> got = points();
            const std::vector<Tri> made = triangles();
            ASSERT_LE(got.size(), allPoints.size());
            ASSERT_LE(made.size(), allTriangles.size());
            EXPECT_TRUE(std::equal(got.begin(), got.end(), allPoints.begin()));
            EXPECT_TRUE(std::equal(made.begin(), made.end(), allTriangles.begin()));
            EXPECT_EQ(boxes.boxes().back().text.rfind("Damaged DXF file: ", 0), 0u) << boxes.boxes().back().text;
        }
    }
    // Most places are inside a face, where an empty line stops the load.
    EXPECT_GT(stopped, ends / 2);
}

// Values that are not finite numbers never reach the scene: the face or
// vertex that holds one is left out, its faces with it, and one box counts
// them.
TEST_F(DxfFormat, RecordsWithValuesThatAreNotFiniteAreLeftOut)
{
    std::string text = face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    text += lines({{"0", "3DFACE"}, {"10", "1e999"}, {"11", "1"}, {"12", "2"}});
    text += lines({{"0", "3DFACE"}, {"10", "1"}, {"21", "nan"}, {"12", "2"}});
    text += lines({{"0", "3DFACE"}, {"10", "1"}, {"33", "-inf"}, {"12", "2"}, {"40", "nan"}});
    // A mesh of 2 x 3 whose vertex 0 is not finite: only the cell of vertices 1, 2, 4, 5 is whole.
    text += polyline(16, 2, 3);
    for (int k = 0; k < 6; ++k)
        text += k == 0 ? lines({{"0", "VERTEX"}, {"10", "1"}, {"30", "-1e400"}, {"70", "64"}})
                       : vertex({double(k), 0, 0}, 64);
    text += SeqEnd;
    text += polyline(64, 3, 2) + vertex({0, 0, 0}, 192) + lines({{"0", "VERTEX"}, {"20", "NaN"}, {"70", "192"}}) +
            vertex({1, 1, 1}, 192) + vertex({0, 0, 0}, 128, {1, 2, 3}) + vertex({0, 0, 0}, 128, {1, 3, 1}) + SeqEnd;
    loadText(entities(text));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONEXCLAMATION));
    EXPECT_NE(boxes.boxes()[0].text.find("6 records"), std::string::npos) << boxes.boxes()[0].text;
    // 3 + 5 mesh points + 2 polyface points; the face, the mesh cell and one polyface triangle.
    EXPECT_EQ(LastPoint + 1, 3 + 5 + 2);
    EXPECT_EQ(triangles(), (std::vector<Tri>{{0, 1, 2}, {3, 6, 7}, {3, 7, 4}, {8, 9, 8}}));
    expectSceneConsistent();
}

// Each coordinate as the scene gets it when its line is one finite number; a
// face or vertex with a coordinate that is not (not finite, or no number at
// all: a word, an empty line, a number with more after it), or with an
// integer beyond its 16 bits, is left out with what stands on it, and one
// box counts them with the cause.
TEST_F(DxfFormat, NumbersBeyondTheirRangeAreLeftOut)
{
    auto corner = [](const std::string& x) {
        return lines({{"0", "3DFACE"}, {"10", x}, {"11", "1"}, {"22", "1"}, {"0", "EOF"}});
    };
    // Two polyface points and a face on them whose field is given as text.
    auto polyface = [](const std::string& code, const std::string& value) {
        return polyline(64, 3, 1) + vertex({0, 0, 0}, 192) + vertex({1, 1, 1}, 192) + vertex({2, 2, 2}, 192) +
               lines({{"0", "VERTEX"}, {"70", "128"}, {"71", "1"}, {"72", "2"}, {"73", "3"}, {code, value}}) + SeqEnd;
    };
    struct Case {
        const char* name;
        std::string text;
        int32_t points, triangles;
        double x;  // the first point's x
        int leftOut;
        Why why;  // the cause the box names
    };
    const Case cases[] = {
        {"the largest double", corner("1.7976931348623157e308"), 3, 1, 1.7976931348623157e308, 0, NOT_FINITE},
        {"a number that underflows", corner("-1e-400"), 3, 1, -0.0, 0, NOT_FINITE},
        {"a number past the largest double", corner("1.8e308"), 0, 0, 0, 1, NOT_FINITE},
        {"a run of 255 digits past an exponent", corner("1e" + std::string(253, '9')), 0, 0, 0, 1, NOT_FINITE},
        {"infinity spelt out", corner("-Infinity"), 0, 0, 0, 1, NOT_FINITE},
        {"not a number with a payload", corner("nan(0x7)"), 0, 0, 0, 1, NOT_FINITE},
        {"a word", corner("abc"), 0, 0, 0, 1, NOT_NUMBER},
        {"an empty line", corner(""), 0, 0, 0, 1, NOT_NUMBER},
        {"blanks alone", corner(" \t "), 0, 0, 0, 1, NOT_NUMBER},
        {"a hexadecimal number", corner("0x10"), 0, 0, 0, 1, NOT_NUMBER},
        {"a hexadecimal number with an exponent", corner("0x1p3"), 0, 0, 0, 1, NOT_NUMBER},
        {"a decimal comma", corner("0,5"), 0, 0, 0, 1, NOT_NUMBER},
        {"an exponent without digits", corner("1e"), 0, 0, 0, 1, NOT_NUMBER},
        {"a number with a word after it", corner("2.5abc"), 0, 0, 0, 1, NOT_NUMBER},
        {"two numbers", corner("1 2"), 0, 0, 0, 1, NOT_NUMBER},
        {"a sign alone", corner("-"), 0, 0, 0, 1, NOT_NUMBER},
        {"a polyface point that is no number, and the face on it",
         entities(polyline(64, 3, 1) + vertex({0, 0, 0}, 192) + vertex({1, 1, 1}, 192) +
                  lines({{"0", "VERTEX"}, {"10", "2"}, {"20", "0,5"}, {"70", "192"}}) +
                  vertex({0, 0, 0}, 128, {1, 2, 3}) + SeqEnd + corner("4")),
         2 + 3, 1, 0, 2, NOT_NUMBER},
        {"a mesh vertex that is no number",
         entities(polyline(16, 2, 2) + lines({{"0", "VERTEX"}, {"30", "abc"}, {"70", "64"}}) +
                  repeat(vertex({1, 1, 1}, 64), 3) + SeqEnd),
         3, 0, 1, 1, NOT_NUMBER},
        {"the largest vertex number", entities(polyface("74", "32767")), 3, 1, 0, 0, NOT_FINITE},
        {"a vertex number beyond 16 bits", entities(polyface("71", "32768")), 3, 0, 0, 1, BEYOND_RANGE},
        {"a vertex number below 16 bits", entities(polyface("73", "-32769")), 3, 0, 0, 1, BEYOND_RANGE},
        {"flags beyond 16 bits", entities(polyline(64, 1, 0) + lines({{"0", "VERTEX"}, {"10", "5"}, {"70", "65728"}}) +
                                          SeqEnd + corner("4")), 3, 1, 4, 1, BEYOND_RANGE},
        {"a header count beyond 16 bits",
         entities(polyline(16, 2, 2) + lines({{"73", "-40000"}}) + repeat(vertex({0, 0, 0}, 64), 4) + SeqEnd), 0, 0, 0, 1,
         BEYOND_RANGE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
        if (c.points > 0) {
            EXPECT_EQ(PointTable[0]->x, c.x);
            EXPECT_EQ(signbit(PointTable[0]->x), signbit(c.x));
        }
        if (c.leftOut == 0) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{});
        } else {
            ASSERT_EQ(boxTexts().size(), 1u);
            const std::string text = "Warning: " + (c.why == BEYOND_RANGE ? BeyondText(c.leftOut)
                                                     : c.why == NOT_NUMBER ? qntest::NotNumberText(c.leftOut)
                                                                           : qntest::NotFiniteText(c.leftOut));
            EXPECT_EQ(boxTexts()[0].rfind(text, 0), 0u) << boxTexts()[0];
        }
        expectSceneConsistent();
    }
}

// A value line keeps 255 characters: a number that goes on past them leaves
// its face, or its polyface point and the face on it, out, and one box says
// that the number was too long; a number of 255 characters is read.
TEST_F(DxfFormat, ANumberLongerThanALineKeepsSaysSo)
{
    const std::string digits255 = "1" + std::string(254, '0'), digits256 = digits255 + "0";
    const std::string tri = face({{1, 2, 3}, {4, 5, 6}, {7, 8, 9}});
    const struct {
        const char* name;
        std::string text;
        int32_t points, triangles;
        std::string box;  // empty: none
    } cases[] = {
        {"a corner of 255 characters", entities(lines({{"0", "3DFACE"}, {"10", digits255}, {"11", "1"}, {"22", "1"}})),
         3, 1, ""},
        {"a corner of 256 characters",
         entities(lines({{"0", "3DFACE"}, {"10", digits256}, {"11", "1"}, {"22", "1"}}) + tri), 3, 1,
         qntest::TooLongText(1, 255)},
        {"a polyface point", entities(polyline(64, 3, 1) + vertex({0, 0, 0}, 192) + vertex({1, 1, 1}, 192) +
                                      lines({{"0", "VERTEX"}, {"10", "2"}, {"20", "-" + digits256}, {"70", "192"}}) +
                                      vertex({0, 0, 0}, 128, {1, 2, 3}) + SeqEnd + tri),
         2 + 3, 1, qntest::TooLongText(2, 255)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
        qntest::ExpectWarningOrNone(boxes, c.box, window());
        expectSceneConsistent();
    }
    fileNew();
    loadText(entities(lines({{"0", "3DFACE"}, {"10", digits255}, {"11", "1"}, {"22", "1"}})));
    ASSERT_EQ(LastPoint, 2);
    EXPECT_EQ(PointTable[0]->x, 1e254);
}

// A record that cannot be made: the allocation box once, naming the step;
// the load ends there and what was made stays.
TEST_F(DxfFormat, RecordLimitsEndTheLoadWithOneBox)
{
    std::string text = repeat(face({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}), 3);
    text += mesh(2, 2, 4);
    text += polyline(64, 3, 1) + vertex({0, 0, 0}, 192) + vertex({1, 0, 0}, 192) + vertex({0, 1, 0}, 192) +
            vertex({0, 0, 0}, 128, {1, 2, 3}) + SeqEnd;
    dir.write("limits.dxf", entities(text));
    struct {
        qntest::Limits limits;
        int32_t points, objects;
        const char* box;
    } cases[] = {
        {{3 + 6, 100, 100}, 6, 2, "Unable to Allocate memory qndxf 412"},
        {{100, 2 + 3, 100}, 8, 3, "Unable to Allocate memory qndxf 437"},
        {{3 + 14, 100, 100}, 14, 6, "Unable to Allocate memory qndxf 528"},
        {{100, 2 + 7, 100}, 16, 7, "Unable to Allocate memory qndxf 561"},
        {{3 + 18, 100, 100}, 18, 8, "Unable to Allocate memory qndxf 604"},
        {{100, 2 + 8, 100}, 19, 8, "Unable to Allocate memory qndxf 633"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        load(path("limits.dxf"));
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.objects);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
        expectSceneConsistent();
    }
}

// Every line number and every block name goes to the popup taken at Init;
// nothing goes without one. A file that cannot be opened says so.
TEST_F(DxfFormat, ProgressAndAFileThatCannotBeOpened)
{
    qntest::ProgressRecorder recorder;
    dir.write("block.dxf", lines({{"0", "BLOCK"}, {"8", "0"}, {"2", "Wheel"}}) + Eof);
    StatusPopup = recorder.window();
    load(path("block.dxf"));
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Line: 1     "},          {STATUS_LINE_1, "Line: 2     "},
        {STATUS_LINE_1, "Line: 3     "},          {STATUS_LINE_1, "Line: 4     "},
        {STATUS_LINE_1, "Line: 5     "},          {STATUS_LINE_1, "Line: 6     "},
        {STATUS_LINE_1, "Wheel" + std::string(14, ' ')},
        {STATUS_LINE_1, "Line: 7     "},          {STATUS_LINE_1, "Line: 8     "},
    };
    EXPECT_EQ(recorder.lines, expected);

    recorder.lines.clear();
    StatusPopup = nullptr;
    PluginTable[LIB_QNDXF].init(HostBlock);
    StatusPopup = recorder.window();  // opened after Init: not the library's popup
    PluginTable[LIB_QNDXF].load(window(), path("block.dxf").c_str());
    EXPECT_TRUE(recorder.lines.empty());
    StatusPopup = nullptr;

    load(path("missing.dxf"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't open file: " + path("missing.dxf"));
    EXPECT_EQ(boxes.boxes()[0].caption, "Error load File");
    EXPECT_EQ(boxes.boxes()[0].owner, window());
    EXPECT_EQ(LastPoint, -1);
}

// Files made by other programs: a modeller's 3DFACE export whose corner
// codes run backwards (every face has four corners), a polyface mesh inside
// a block, and a DXF library's drawing of 3DFACEs, a polygon mesh and a
// polyface mesh with four-sided faces and the codes of newer files.
TEST_F(DxfFormat, RealFiles)
{
    load(qntest::SourcePath("tests/data/PinkEggFromLW.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(LastObject + 1, 576);
    EXPECT_EQ(LastPoint + 1, 4 * 288);
    // The first face: corners 10, 11, 12, 13 of the file.
    EXPECT_EQ(points()[0], (Xyz{0.5375, -2.028444, 0.120818}));
    EXPECT_EQ(points()[3], (Xyz{0.0, -2.1, -0.05}));
    expectSceneConsistent();

    fileNew();
    load(qntest::SourcePath("tests/data/wuson.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(LastPoint + 1, 3205);
    EXPECT_EQ(LastObject + 1, 3732);
    EXPECT_EQ(points()[0], (Xyz{-0.0, -0.2783, 0.498178}));
    EXPECT_EQ(points()[3204], (Xyz{-0.338613, -1.146774, 1.069065}));
    EXPECT_EQ(triangles()[0], (Tri{2, 0, 1}));
    EXPECT_EQ(triangles()[3731], (Tri{3204, 3164, 3199}));
    expectSceneConsistent();

    fileNew();
    load(qntest::SourcePath("tests/data/ezdxf_meshes.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    // 4 + 3 corners, a 3 x 4 mesh and 7 polyface vertices; 2 + 1 + 12 + 2 + 2 + 1 triangles.
    EXPECT_EQ(LastPoint + 1, 26);
    EXPECT_EQ(LastObject + 1, 20);
    EXPECT_EQ(points()[0], (Xyz{0, 0, -1}));
    EXPECT_EQ(points()[7 + 11], (Xyz{2.5, 1.5, -0.6000000000000001}));
    EXPECT_EQ(points()[19 + 6], (Xyz{-1, 1, 0.5}));
    expectSceneConsistent();
}

// The scene goes out as 3DFACEs and comes back, after File New, with the
// same corners: triangles as they are, a parallelogram as one four-corner
// face (two triangles when read). The sphere, the faces that refer to
// nothing or hold a corner that is not finite, and the points that no
// written face uses are left out and counted in one box. Saving the loaded
// scene and loading it again changes nothing.
TEST_F(DxfFormat, WriterRoundTrip)
{
    const double values[] = {0.1, 1.0 / 3.0, -2.5e-300, 1e300, 5e-324, -0.0, 123456789.123456789, 7, -1e-7, 2.0 / 7};
    for (int i = 0; i < 12; ++i) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = values[i % 10];
        point->y = values[(i + 3) % 10] * (i + 1);
        point->z = values[(i + 7) % 10] / (i + 1);
    }
    PointTable[NewPoint(window())]->x = NAN;  // point 12
    PointTable[NewPoint(window())]->x = 1.7e308;  // point 13: B + C - A overflows
    auto add = [](int16_t kind, int32_t a, int32_t b, int32_t c) {
        PolygonRec& f = ObjectTable[NewObject(kind)]->polygon;
        f.kind = kind, f.attribute = 0, f.pointA = a, f.pointB = b, f.pointC = c;
    };
    add(OBJ_POLYGON, 0, 1, 2);
    add(OBJ_PARALLELOGRAM, 3, 4, 5);
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.kind = OBJ_SPHERE, ball.center = 6, ball.radius = 1;
    add(OBJ_POLYGON, 9, 10, 12);             // a corner that is not finite
    add(OBJ_PARALLELOGRAM, 11, 13, 13);      // its fourth corner is not finite
    add(OBJ_POLYGON, 9, 10, 99);             // a point the scene lacks
    add(OBJ_POLYGON, 6, 7, 8);

    auto corner = [](int32_t i) { return Xyz{PointTable[i]->x, PointTable[i]->y, PointTable[i]->z}; };
    const Xyz a = corner(3), b = corner(4), c = corner(5);
    const Xyz d = {b[0] + c[0] - a[0], b[1] + c[1] - a[1], b[2] + c[2] - a[2]};
    const std::vector<std::array<Xyz, 3>> expected = {
        {corner(0), corner(1), corner(2)}, {a, b, d}, {a, d, c}, {corner(6), corner(7), corner(8)}};

    save(path("scene.dxf"));
    // Four objects, and points 9 to 13.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Warning: " + qntest::UnwritableText(4, 5)});
    boxes.clear();
    fileNew();
    load(path("scene.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    ASSERT_EQ(LastObject + 1, int32_t(expected.size()));
    for (int32_t i = 0; i <= LastObject; ++i) {
        const PolygonRec& f = ObjectTable[i]->polygon;
        const Xyz got[3] = {corner(f.pointA), corner(f.pointB), corner(f.pointC)};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j) {
                EXPECT_EQ(got[k][size_t(j)], expected[size_t(i)][size_t(k)][size_t(j)]) << i << " " << k << j;
                EXPECT_EQ(signbit(got[k][size_t(j)]), signbit(expected[size_t(i)][size_t(k)][size_t(j)]));
            }
    }
    expectSceneConsistent();
    save(path("again.dxf"));
    fileNew();
    load(path("again.dxf"));
    save(path("third.dxf"));
    EXPECT_EQ(qntest::ReadWholeFile(path("third.dxf")), qntest::ReadWholeFile(path("again.dxf")));
}

// One record of every kind: the triangle and the parallelogram come back as
// faces; the other five objects, their centres and the lone point are
// counted in the one box.
TEST_F(DxfFormat, WriterCountsEveryRecordItLeavesOut)
{
    const qntest::OneKindEach kinds = qntest::BuildOneKindEach(window());
    save(path("kinds.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Warning: " + qntest::UnwritableText(5, 5 + 1)});
    boxes.clear();
    fileNew();
    load(path("kinds.dxf"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    const Xyz a = kinds.parallelogram[0], b = kinds.parallelogram[1], c = kinds.parallelogram[2], d = kinds.fourth();
    const std::vector<std::array<Xyz, 3>> expected = {
        {kinds.triangle[0], kinds.triangle[1], kinds.triangle[2]}, {a, b, d}, {a, d, c}};
    ASSERT_EQ(LastObject + 1, int32_t(expected.size()));
    EXPECT_EQ(LastPoint + 1, 3 + 4);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const PolygonRec& f = ObjectTable[i]->polygon;
        const std::array<Xyz, 3> got = {points()[size_t(f.pointA)], points()[size_t(f.pointB)], points()[size_t(f.pointC)]};
        EXPECT_EQ(got, expected[size_t(i)]) << i;
    }
    expectSceneConsistent();
}

// The bytes of a small scene: the ENTITIES section, one 3DFACE on layer 0
// with its third corner repeated, z negated, and the end-of-file line.
TEST_F(DxfFormat, WriterText)
{
    const Xyz corners[3] = {{0, 0, 0.5}, {1, 0, -2}, {0.1, 1e-7, 3}};
    for (const Xyz& v : corners) {
        PointRec* point = PointTable[NewPoint(window())];
        point->x = v[0], point->y = v[1], point->z = v[2];
    }
    PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    f.kind = OBJ_POLYGON, f.pointA = 0, f.pointB = 1, f.pointC = 2;
    save(path("small.dxf"));
    EXPECT_EQ(qntest::ReadWholeFile(path("small.dxf")),
              "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\n3DFACE\r\n  8\r\n0\r\n"
              " 10\r\n0\r\n 20\r\n0\r\n 30\r\n-0.5\r\n"
              " 11\r\n1\r\n 21\r\n0\r\n 31\r\n2\r\n"
              " 12\r\n0.1\r\n 22\r\n1e-07\r\n 32\r\n-3\r\n"
              " 13\r\n0.1\r\n 23\r\n1e-07\r\n 33\r\n-3\r\n"
              "  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
    EXPECT_TRUE(boxes.boxes().empty());
}

}  // namespace

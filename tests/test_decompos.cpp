// The decomposition of primitives on the real store: counts by segment
// setting, the shape of every mesh, the geometry of each kind, the selection
// codes, allocation failures, and the main window's PM_DECOMPOSE service.
#include <math.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "render/decompos.h"
#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "tests/support/testsupport.h"

namespace {

class DecompositionTest : public qntest::MainWindowTest {
protected:
    int32_t point(double x, double y, double z)
    {
        const int32_t i = NewPoint(window());
        PointTable[i]->x = x, PointTable[i]->y = y, PointTable[i]->z = z;
        return i;
    }
    ObjectRec* object(int32_t kind, int16_t attribute = 0)
    {
        ObjectRec* o = ObjectTable[NewObject(kind)];
        if (kind <= OBJ_PARALLELOGRAM)
            o->sphere.attribute = attribute;  // the same place in kinds 1..5
        return o;
    }
    ObjectRec* sphere(int32_t centre, double r, int16_t attribute = 0)
    {
        ObjectRec* o = object(OBJ_SPHERE, attribute);
        o->sphere.center = centre, o->sphere.radius = r;
        return o;
    }
    ObjectRec* ring(int32_t centre, double r1, double r2, double rx = 0, double ry = 0, double rz = 0)
    {
        ObjectRec* o = object(OBJ_ANNULUS, 2);
        AnnulusRec& a = o->annulus;
        a.center = centre, a.radius1 = r1, a.radius2 = r2, a.rotX = rx, a.rotY = ry, a.rotZ = rz;
        return o;
    }
    ObjectRec* superquadric(int32_t centre, double e0, double e1, double s, double rx = 0, double ry = 0,
                            double rz = 0)
    {
        ObjectRec* o = object(OBJ_SUPERQUADRIC, 3);
        SuperQuadricRec& q = o->superq;
        q.center = centre, q.eps0 = e0, q.eps1 = e1, q.rotX = rx, q.rotY = ry, q.rotZ = rz;
        q.scaleX = q.scaleY = q.scaleZ = s;
        return o;
    }
    void TearDown() override
    {
        FreeDecomposition(count, &table);
        SphereSegments = 12, RingSegments = 20, SuperQSegments = 16;
        MainWindowTest::TearDown();
    }
    int16_t decompose(int16_t code = DECOMPOSE_ALL)
    {
        FreeDecomposition(count, &table);
        return DecomposePrimitives(code, &count, &table);
    }
    int32_t count = 0;
    DecompEntry* table = nullptr;
};

double distance(const DecompVertex& v, const PointRec& c)
{
    return sqrt((v.x - c.x) * (v.x - c.x) + (v.y - c.y) * (v.y - c.y) + (v.z - c.z) * (v.z - c.z));
}

// Vertex and triangle counts by kind and segment setting.
TEST_F(DecompositionTest, CountsFollowTheSegmentSettings)
{
    const int32_t c = point(0, 0, 0);
    const struct {
        int32_t kind;
        int16_t segments;
        int32_t vertices, triangles;
    } cases[] = {
        {OBJ_SPHERE, 12, 74, 120},       {OBJ_SPHERE, 4, 10, 8},          {OBJ_SPHERE, 3, 0, 0},
        {OBJ_SPHERE, 0, 0, 0},           {OBJ_SPHERE, -8, 0, 0},          {OBJ_SUPERQUADRIC, 16, 114, 224},
        {OBJ_SUPERQUADRIC, 14, 86, 168}, {OBJ_SUPERQUADRIC, 4, 6, 8},     {OBJ_SUPERQUADRIC, 3, 0, 0},
        {OBJ_SUPERQUADRIC, -4, 0, 0},    {OBJ_ANNULUS, 20, 40, 40},       {OBJ_ANNULUS, 1, 2, 2},
        {OBJ_ANNULUS, 0, 0, 0},          {OBJ_ANNULUS, -1, 0, 0},         {OBJ_PARALLELOGRAM, 0, 4, 2},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(std::to_string(k.kind) + " at " + std::to_string(k.segments));
        ClearDatabase();
        InitDatabase(window());
        const int32_t centre = point(0, 0, 0);
        ASSERT_EQ(centre, c);
        if (k.kind == OBJ_SPHERE)
            sphere(centre, 2), SphereSegments = k.segments;
        else if (k.kind == OBJ_SUPERQUADRIC)
            superquadric(centre, 1, 1, 1), SuperQSegments = k.segments;
        else if (k.kind == OBJ_ANNULUS)
            ring(centre, 1, 2), RingSegments = k.segments;
        else {
            ObjectRec* o = object(OBJ_PARALLELOGRAM);
            o->parallelogram.pointA = o->parallelogram.pointB = o->parallelogram.pointC = centre;
        }
        ASSERT_EQ(decompose(), 0);
        ASSERT_EQ(count, 1);
        EXPECT_EQ(table[0].kind, k.kind);
        EXPECT_EQ(table[0].vertexCount, k.vertices);
        EXPECT_EQ(table[0].triangleCount, k.triangles);
        EXPECT_EQ(table[0].vertices == nullptr, k.vertices == 0);
    }
}

// Over every segment count from -8 to 40: indices in range, every triangle
// with its object's attribute, and the superquadric a closed surface (each
// edge in exactly two triangles).
TEST_F(DecompositionTest, EveryMeshIsWellFormed)
{
    const int32_t c = point(1, 2, 3);
    sphere(c, 2, 1);
    ring(c, 1, 2, 0.3, 0.2, 0.1);
    superquadric(c, 0.5, 2, 1.5, 0.1, 0.2, 0.3);
    for (int16_t segments = -8; segments <= 40; ++segments) {
        SCOPED_TRACE(segments);
        SphereSegments = RingSegments = SuperQSegments = segments;
        ASSERT_EQ(decompose(), 0);
        ASSERT_EQ(count, 3);
        const int16_t attributes[3] = {1, 2, 3};
        for (int32_t e = 0; e < count; ++e) {
            const DecompEntry& entry = table[e];
            std::map<std::pair<int32_t, int32_t>, int> edges;
            for (int32_t t = 0; t < entry.triangleCount; ++t) {
                const DecompTriangle& tri = entry.triangles[t];
                EXPECT_EQ(tri.attribute, attributes[e]);
                const int32_t v[3] = {tri.vertexA, tri.vertexB, tri.vertexC};
                for (int k = 0; k < 3; ++k) {
                    ASSERT_GE(v[k], 0);
                    ASSERT_LT(v[k], entry.vertexCount);
                    const int32_t a = v[k], b = v[(k + 1) % 3];
                    ++edges[{a < b ? a : b, a < b ? b : a}];
                }
            }
            for (int32_t i = 0; i < entry.vertexCount; ++i)
                EXPECT_TRUE(isfinite(entry.vertices[i].x) && isfinite(entry.vertices[i].y) &&
                            isfinite(entry.vertices[i].z));
            if (entry.kind == OBJ_SUPERQUADRIC) {
                for (const auto& edge : edges)
                    EXPECT_EQ(edge.second, 2) << edge.first.first << "-" << edge.first.second;
            }
        }
    }
}

TEST_F(DecompositionTest, GeometryOfEachKind)
{
    const int32_t c = point(10, -20, 5);
    const PointRec& centre = *PointTable[c];
    sphere(c, 3);
    superquadric(c, 1, 1, 2);  // exponents 1: a sphere of radius 2
    ring(c, 1, 4);
    SphereSegments = 12, SuperQSegments = 14, RingSegments = 8;
    ASSERT_EQ(decompose(), 0);
    ASSERT_EQ(count, 3);

    for (int32_t i = 0; i < table[0].vertexCount; ++i)
        EXPECT_NEAR(distance(table[0].vertices[i], centre), 3.0, 1e-9) << i;
    // The equator is in both hemispheres: ring p-1 of each, meridian by meridian.
    const int32_t s = 12, p = 3;
    for (int32_t i = 0; i < s; ++i) {
        const DecompVertex& a = table[0].vertices[i * p + p - 1];
        const DecompVertex& b = table[0].vertices[s * p + i * p + p - 1];
        EXPECT_NEAR(a.y, b.y, 1e-6);
        EXPECT_NEAR(a.x, b.x, 1e-12);
    }

    const DecompEntry& q = table[1];
    for (int32_t i = 0; i < q.vertexCount; ++i)
        EXPECT_NEAR(distance(q.vertices[i], centre), 2.0, 1e-6) << i;
    // The poles mirror each other through the centre, also for 14 segments.
    const int32_t K = (7 - 1) * 14;
    EXPECT_NEAR(q.vertices[K].z - centre.z, -2.0, 1e-6);
    EXPECT_NEAR(q.vertices[K + 1].z - centre.z, 2.0, 1e-6);

    // The annulus: inner ring first, both in the plane of the centre.
    const DecompEntry& r = table[2];
    for (int32_t i = 0; i < 8; ++i) {
        EXPECT_NEAR(distance(r.vertices[i], centre), 1.0, 1e-9);
        EXPECT_NEAR(distance(r.vertices[8 + i], centre), 4.0, 1e-9);
        EXPECT_DOUBLE_EQ(r.vertices[i].z, 5.0);
    }
    EXPECT_NEAR(r.vertices[2].x - centre.x, 0.0, 1e-6);  // 90 degrees
    EXPECT_NEAR(r.vertices[2].y - centre.y, 1.0, 1e-6);
}

// Each rotation of the annulus, with the Part's sense of turning.
TEST_F(DecompositionTest, AnnulusTurnsAboutEachAxis)
{
    const int32_t c = point(0, 0, 0);
    const double quarter = 1.5707963267948966;
    ring(c, 1, 2, quarter, 0, 0);  // about x: (0, 1, 0) goes to (0, 0, -1)
    ring(c, 1, 2, 0, quarter, 0);  // about y: (1, 0, 0) goes to (1 cos, 0, sin) = (0, 0, 1)
    ring(c, 1, 2, 0, 0, quarter);  // about z: (1, 0, 0) goes to (0, 1, 0)
    RingSegments = 4;
    ASSERT_EQ(decompose(), 0);
    const DecompVertex& x = table[0].vertices[1];
    EXPECT_NEAR(x.y, 0, 1e-9);
    EXPECT_NEAR(x.z, -1, 1e-9);
    const DecompVertex& y = table[1].vertices[0];
    EXPECT_NEAR(y.x, 0, 1e-9);
    EXPECT_NEAR(y.z, 1, 1e-9);
    const DecompVertex& z = table[2].vertices[0];
    EXPECT_NEAR(z.x, 0, 1e-9);
    EXPECT_NEAR(z.y, 1, 1e-9);
}

TEST_F(DecompositionTest, ParallelogramIsTwoTrianglesOverItsFourthCorner)
{
    const int32_t a = point(0, 0, 0), b = point(1, 0, 0), c = point(0, 1, 0);
    ObjectRec* o = object(OBJ_PARALLELOGRAM, 4);
    o->parallelogram.pointA = a, o->parallelogram.pointB = b, o->parallelogram.pointC = c;
    ASSERT_EQ(decompose(), 0);
    ASSERT_EQ(count, 1);
    const double expected[4][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(table[0].vertices[i].x, expected[i][0]);
        EXPECT_EQ(table[0].vertices[i].y, expected[i][1]);
        EXPECT_EQ(table[0].vertices[i].z, expected[i][2]);
    }
    const int32_t triangles[2][3] = {{0, 1, 2}, {0, 2, 3}};
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(table[0].triangles[t].vertexA, triangles[t][0]);
        EXPECT_EQ(table[0].triangles[t].vertexB, triangles[t][1]);
        EXPECT_EQ(table[0].triangles[t].vertexC, triangles[t][2]);
        EXPECT_EQ(table[0].triangles[t].attribute, 4);
    }
}

// Which kinds each selection code takes, in object order.
TEST_F(DecompositionTest, SelectionCodesChooseKinds)
{
    const int32_t c = point(0, 0, 0);
    for (int32_t kind = OBJ_KIND_MIN; kind <= OBJ_KIND_MAX; ++kind) {
        ObjectRec* o = object(kind);
        o->polygon.pointA = o->polygon.pointB = o->polygon.pointC = c;  // kinds 2 and 5
        o->sphere.center = c;                                            // kinds 1, 3 and 4
    }
    const struct {
        int16_t code;
        std::vector<int16_t> kinds;
    } cases[] = {
        {21, {1, 3, 4, 5}}, {0, {1, 3, 4, 5}}, {14, {3, 4, 5}}, {17, {3, 4, 5}}, {16, {4, 5}}, {18, {4, 5}},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.code);
        EXPECT_EQ(CountDecompEntries(k.code), int32_t(k.kinds.size()));
        ASSERT_EQ(decompose(k.code), 0);
        std::vector<int16_t> kinds;
        for (int32_t i = 0; i < count; ++i)
            kinds.push_back(table[i].kind);
        EXPECT_EQ(kinds, k.kinds);
    }
}

TEST_F(DecompositionTest, NothingSelectedIsAnEmptySuccess)
{
    const int32_t c = point(0, 0, 0);
    ObjectRec* t = object(OBJ_POLYGON);
    t->polygon.pointA = t->polygon.pointB = t->polygon.pointC = c;
    table = reinterpret_cast<DecompEntry*>(&count);  // overwritten, never freed
    count = 7;
    EXPECT_EQ(DecomposePrimitives(DECOMPOSE_ALL, &count, &table), 0);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table, nullptr);
}

// The table cannot be made: -1, nothing made, nothing shown. A scratch array
// cannot be made: the allocation box, that entry empty, the others whole.
TEST_F(DecompositionTest, AllocationFailures)
{
    const int32_t c = point(0, 0, 0);
    superquadric(c, 1, 1, 1);
    sphere(c, 1);
    {
        qntest::AllocFailure failure(0, 1);
        EXPECT_EQ(decompose(), -1);
    }
    EXPECT_EQ(count, 0);
    EXPECT_EQ(table, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());

    {
        qntest::AllocFailure failure(1, 1);  // the table, then the superquadric's scratch array
        EXPECT_EQ(decompose(), 0);
    }
    ASSERT_EQ(count, 2);
    EXPECT_EQ(table[0].vertexCount, 0);
    EXPECT_EQ(table[0].vertices, nullptr);
    EXPECT_EQ(table[1].vertexCount, 74);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to Allocate memory decompos 555");
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");

    boxes.clear();
    ClearDatabase();
    InitDatabase(window());
    ring(point(0, 0, 0), 1, 2);
    for (int failAt : {1, 2}) {
        qntest::AllocFailure failure(failAt, 1);  // after the table: the inner, then the outer ring
        EXPECT_EQ(decompose(), 0);
    }
    ASSERT_EQ(boxes.boxes().size(), 2u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to Allocate memory decompos 347");
    EXPECT_EQ(boxes.boxes()[1].text, "Unable to Allocate memory decompos 355");
    EXPECT_EQ(table[0].vertexCount, 0);
}

// Values that are not numbers never come out: absurd exponents empty the entry.
TEST_F(DecompositionTest, NonFiniteResultsEmptyTheEntry)
{
    superquadric(point(0, 0, 0), -400, 1, 1);  // |cos|^-400 overflows near the poles
    ASSERT_EQ(decompose(), 0);
    ASSERT_EQ(count, 1);
    EXPECT_EQ(table[0].vertexCount, 0);
    EXPECT_EQ(table[0].triangleCount, 0);
}

// The main window answers PM_DECOMPOSE and PM_FREEDECOMPOSITION.
TEST_F(DecompositionTest, MainWindowServesTheRequest)
{
    const int32_t c = point(0, 0, 0);
    sphere(c, 1);
    ring(c, 1, 2);
    DecompRequest request = {};
    SendMessageA(window(), PM_DECOMPOSE, DECOMPOSE_ALL, reinterpret_cast<LPARAM>(&request));
    ASSERT_EQ(request.count, 2);
    ASSERT_NE(request.table, nullptr);
    EXPECT_EQ(request.table[1].kind, OBJ_ANNULUS);
    EXPECT_EQ(request.table[1].vertexCount, 40);
    SendMessageA(window(), PM_FREEDECOMPOSITION, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_EQ(request.table, nullptr);
}

}  // namespace

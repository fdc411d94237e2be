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
#include "view/mousetool.h"
#include "view/toolstate.h"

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
        ResetViewState(window());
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

// Maps every vertex to the first vertex at the same place (within 1e-6), so
// that a seam kept twice, such as the sphere's equator, joins its surface.
std::vector<int32_t> weld(const DecompEntry& entry)
{
    std::vector<int32_t> to(entry.vertexCount);
    for (int32_t i = 0; i < entry.vertexCount; ++i) {
        to[i] = i;
        const DecompVertex& v = entry.vertices[i];
        for (int32_t j = 0; j < i; ++j) {
            const DecompVertex& w = entry.vertices[j];
            if (fabs(v.x - w.x) < 1e-6 && fabs(v.y - w.y) < 1e-6 && fabs(v.z - w.z) < 1e-6) {
                to[i] = to[j];
                break;
            }
        }
    }
    return to;
}

// How often each edge occurs in triangles first..last-1: undirected (lower
// index first) and directed (as the triangle runs).
struct EdgeCount {
    std::map<std::pair<int32_t, int32_t>, int> undirected, directed;
};

EdgeCount countEdges(const DecompEntry& entry, const std::vector<int32_t>& to, int32_t first, int32_t last)
{
    EdgeCount count;
    for (int32_t t = first; t < last; ++t) {
        const DecompTriangle& tri = entry.triangles[t];
        const int32_t v[3] = {to[tri.vertexA], to[tri.vertexB], to[tri.vertexC]};
        for (int k = 0; k < 3; ++k) {
            const int32_t a = v[k], b = v[(k + 1) % 3];
            ++count.undirected[{a < b ? a : b, a < b ? b : a}];
            ++count.directed[{a, b}];
        }
    }
    return count;
}

// The sphere (its equator joined) and the superquadric are closed: every
// edge lies in exactly two triangles. Their triangles turn the same way
// round, each edge run once in each direction, except one cap that is
// wound the other way (the sphere's south cap, the superquadric's top cap),
// so no edge is run twice in one direction outside that cap.
TEST_F(DecompositionTest, SpheresAndSuperquadricsAreClosedAndWoundAlike)
{
    const int32_t c = point(1, 2, 3);
    sphere(c, 2, 1);
    ObjectRec* q = superquadric(c, 0.5, 2, 1.5, 0.1, 0.2, 0.3);
    q->superq.scaleY = 2, q->superq.scaleZ = 3;
    for (int16_t segments = 4; segments <= 40; ++segments) {
        SCOPED_TRACE(segments);
        SphereSegments = SuperQSegments = segments;
        ASSERT_EQ(decompose(), 0);
        ASSERT_EQ(count, 2);
        for (int32_t e = 0; e < 2; ++e) {
            const DecompEntry& entry = table[e];
            SCOPED_TRACE(entry.kind == OBJ_SPHERE ? "sphere" : "superquadric");
            ASSERT_GT(entry.triangleCount, 0);
            std::vector<int32_t> to(entry.vertexCount);
            for (int32_t i = 0; i < entry.vertexCount; ++i)
                to[i] = i;
            if (entry.kind == OBJ_SPHERE)
                to = weld(entry);
            for (const auto& edge : countEdges(entry, to, 0, entry.triangleCount).undirected)
                EXPECT_EQ(edge.second, 2) << edge.first.first << "-" << edge.first.second;

            // The cap wound the other way: the sphere's third group of s
            // triangles, after the 4 s (p - 1) of the two hemispheres; the
            // superquadric's last n.
            int32_t capFirst, capLast;
            if (entry.kind == OBJ_SPHERE) {
                const int32_t p = segments / 4, s = 4 * p;
                capFirst = 4 * s * (p - 1), capLast = capFirst + s;
            } else {
                capFirst = entry.triangleCount - segments, capLast = entry.triangleCount;
            }
            EdgeCount rest = countEdges(entry, to, 0, capFirst);
            const EdgeCount after = countEdges(entry, to, capLast, entry.triangleCount);
            for (const auto& edge : after.directed)
                rest.directed[edge.first] += edge.second;
            for (const auto& edge : rest.directed)
                EXPECT_EQ(edge.second, 1) << edge.first.first << "->" << edge.first.second;
            for (const auto& edge : countEdges(entry, to, capFirst, capLast).directed)
                EXPECT_EQ(edge.second, 1) << "cap " << edge.first.first << "->" << edge.first.second;
        }
    }
}

// An annulus is a flat ring: each edge from the inner to the outer ring lies
// in two triangles, each edge along a ring in one, and those edges close the
// inner ring 0, 1, ..., n-1, 0 and the outer ring n, ..., 2n-1, n. All its
// triangles turn the same way round.
TEST_F(DecompositionTest, AnnulusIsAClosedBandBetweenItsRings)
{
    ring(point(1, 2, 3), 1, 2, 0.3, 0.2, 0.1);
    for (int16_t n = 3; n <= 40; ++n) {
        SCOPED_TRACE(n);
        RingSegments = n;
        ASSERT_EQ(decompose(), 0);
        ASSERT_EQ(count, 1);
        const DecompEntry& entry = table[0];
        ASSERT_EQ(entry.vertexCount, 2 * n);
        std::vector<int32_t> same(entry.vertexCount);
        for (int32_t i = 0; i < entry.vertexCount; ++i)
            same[i] = i;
        const EdgeCount edges = countEdges(entry, same, 0, entry.triangleCount);
        std::set<std::pair<int32_t, int32_t>> boundary, expectedBoundary;
        for (int32_t j = 0; j < n; ++j) {
            const int32_t next = (j + 1) % n;
            expectedBoundary.insert({j < next ? j : next, j < next ? next : j});
            expectedBoundary.insert({n + (j < next ? j : next), n + (j < next ? next : j)});
        }
        for (const auto& edge : edges.undirected) {
            const bool across = (edge.first.first < n) != (edge.first.second < n);
            EXPECT_EQ(edge.second, across ? 2 : 1) << edge.first.first << "-" << edge.first.second;
            if (!across)
                boundary.insert(edge.first);
        }
        EXPECT_EQ(boundary, expectedBoundary);
        for (const auto& edge : edges.directed)
            EXPECT_EQ(edge.second, 1) << edge.first.first << "->" << edge.first.second;
    }
}

// Vertices worked out by hand. Sphere of radius 3 about (10, -20, 5) with 8
// segments: p = 2, s = 8, a step of 45 degrees; vertex h*16 + i*2 + k.
TEST_F(DecompositionTest, SphereVerticesAndPolesLieWhereTheAnglesPutThem)
{
    sphere(point(10, -20, 5), 3);
    SphereSegments = 8;
    ASSERT_EQ(decompose(), 0);
    ASSERT_EQ(table[0].vertexCount, 34);
    const double r45 = 3 * 0.70710678118654752;  // 3 sin 45 = 3 cos 45
    const struct {
        int32_t index;
        double x, y, z;
    } cases[] = {
        {0, 10 + r45, -20 - r45, 5},         // lower half, meridian 0, first ring (45 degrees from the pole)
        {5, 10, -20, 5 + 3},                 // lower half, meridian 2 (90 degrees), equator
        {12, 10, -20 - r45, 5 - r45},        // lower half, meridian 6 (270 degrees), first ring
        {18, 10 + 1.5, -20 + r45, 5 + 1.5},  // upper half, meridian 1 (45 degrees), first ring
        {23, 10 - r45, -20, 5 + r45},        // upper half, meridian 3 (135 degrees), equator
        {32, 10, -23, 5},                    // south pole
        {33, 10, -17, 5},                    // north pole
    };
    for (const auto& k : cases) {
        const DecompVertex& v = table[0].vertices[k.index];
        EXPECT_NEAR(v.x, k.x, 1e-9) << k.index;
        EXPECT_NEAR(v.y, k.y, 1e-9) << k.index;
        EXPECT_NEAR(v.z, k.z, 1e-9) << k.index;
    }
}

// A superquadric with exponents 2 and 3, scales 2, 3, 5 and the turns
// x +90, y 180, z -90 degrees, which together take (x, y, z) to (z, x, y).
// With 8 segments the step is 45 degrees: rings at eta -45, 0, 45 degrees,
// omega from -180 degrees; vertex ring * 8 + k, the poles 24 and 25.
TEST_F(DecompositionTest, SuperquadricVerticesFollowExponentsTurnsAndScales)
{
    const double quarter = 1.5707963267948966;
    ObjectRec* o = superquadric(point(10, -20, 5), 2, 3, 1, quarter, 2 * quarter, -quarter);
    o->superq.scaleX = 2, o->superq.scaleY = 3, o->superq.scaleZ = 5;
    SuperQSegments = 8;
    ASSERT_EQ(decompose(), 0);
    ASSERT_EQ(table[0].vertexCount, 26);
    // Before turning: cos^2 45 = sin^2 45 = 0.5 and cos^3 45 = 0.35355339.
    const double c3 = 0.5 * 0.35355339059327376;
    const struct {
        int32_t index;
        double x, y, z;
    } cases[] = {
        // eta -45, omega -180: (-0.5, 0, -0.5) turned (-0.5, -0.5, 0)
        {0, 10 - 1.0, -20 - 1.5, 5},
        // eta 45, omega -90: (0, -0.5, 0.5) turned (0.5, 0, -0.5)
        {18, 10 + 1.0, -20, 5 - 2.5},
        // eta 45, omega -45: (c3, -c3, 0.5) turned (0.5, c3, -c3)
        {19, 10 + 1.0, -20 + 3 * c3, 5 - 5 * c3},
        // eta 0, omega 90: (0, 1, 0) turned (0, 0, 1)
        {14, 10, -20, 5 + 5},
        // the poles (0, 0, -1) and (0, 0, 1) turned (-1, 0, 0) and (1, 0, 0)
        {24, 10 - 2, -20, 5},
        {25, 10 + 2, -20, 5},
    };
    for (const auto& k : cases) {
        const DecompVertex& v = table[0].vertices[k.index];
        EXPECT_NEAR(v.x, k.x, 1e-6) << k.index;
        EXPECT_NEAR(v.y, k.y, 1e-6) << k.index;
        EXPECT_NEAR(v.z, k.z, 1e-6) << k.index;
    }
}

// All three turns: x by +90, then y by 180, then z by -90 degrees take
// (x, y, z) to (z, x, y); so the ring (cos, sin, 0) stands up as
// (0, cos, sin) around the centre. The other order of the y and z turns
// would give (0, -cos, sin).
TEST_F(DecompositionTest, AnnulusTurnsAboutXThenYThenZ)
{
    const double quarter = 1.5707963267948966;
    ring(point(1, 2, 3), 1, 2, quarter, 2 * quarter, -quarter);
    RingSegments = 4;
    ASSERT_EQ(decompose(), 0);
    const double expected[8][3] = {
        {1, 3, 3}, {1, 2, 4}, {1, 1, 3}, {1, 2, 2},  // inner ring, radius 1
        {1, 4, 3}, {1, 2, 5}, {1, 0, 3}, {1, 2, 1},  // outer ring, radius 2
    };
    // The ring's angles step by a degree factor a little over pi / 180.
    for (int i = 0; i < 8; ++i) {
        const DecompVertex& v = table[0].vertices[i];
        EXPECT_NEAR(v.x, expected[i][0], 1e-6) << i;
        EXPECT_NEAR(v.y, expected[i][1], 1e-6) << i;
        EXPECT_NEAR(v.z, expected[i][2], 1e-6) << i;
    }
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
    ResetViewState(window());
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

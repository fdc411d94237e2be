/*
 * Turns the scene's spheres, annuli, superquadrics and parallelograms into per-object tables of
 * vertices and triangles. DecomposePrimitives counts the objects a selection code picks, allocates
 * one zeroed entry for each, and hands each entry to the decomposer for its kind. Each decomposer
 * sets the entry's kind, sizes both arrays through allocate, writes corners with setVertex and
 * triangles through a TriangleSink, and ends with keepFinite. An entry that lacks a centre or
 * corner point, has too few segments, runs out of memory or holds a non-finite coordinate keeps
 * zero counts and null arrays, so every entry can be walked and freed the same way.
 */
#include "render/decompos.h"

#include <math.h>
#include <stdlib.h>

#include <initializer_list>

#include "platform/seams.h"
#include "platform/services.h"

namespace {

constexpr const char* MODULE = "decompos";
constexpr double DEGREE = 0.01745329277777778;

struct Xyz {
    double x, y, z;
};

// Spheres are left out under codes 14, 16, 17 and 18, and annuli under 16 and 18. Superquadrics
// and parallelograms are taken under every code, and other kinds under none. DecomposePrimitives
// sends every selected kind without its own case to the parallelogram code, so a kind added here
// needs a case there too.
bool selected(int16_t code, int16_t kind)
{
    switch (kind) {
    case OBJ_SPHERE:
        return code != 14 && code != 16 && code != 17 && code != 18;
    case OBJ_ANNULUS:
        return code != 16 && code != 18;
    case OBJ_SUPERQUADRIC:
    case OBJ_PARALLELOGRAM:
        return true;
    default:
        return false;
    }
}

// Sets the counts and allocates both arrays; on failure the entry is empty.
bool allocate(DecompEntry* entry, int32_t vertices, int32_t triangles)
{
    entry->vertexCount = vertices;
    entry->vertices = static_cast<DecompVertex*>(AllocZeroed(size_t(vertices) * sizeof(DecompVertex)));
    entry->triangleCount = triangles;
    // A triangle count of 0 leaves the triangle array null and is not a failure; the vertex array
    // is always required.
    entry->triangles = triangles ? static_cast<DecompTriangle*>(AllocZeroed(size_t(triangles) * sizeof(DecompTriangle)))
                                 : nullptr;
    // Both pointers and counts go back to empty, as in a freshly zeroed table, so
    // FreeDecomposition can later free them (free of null does nothing).
    if (!entry->vertices || (triangles && !entry->triangles)) {
        free(entry->vertices);
        free(entry->triangles);
        entry->vertices = nullptr;
        entry->triangles = nullptr;
        entry->vertexCount = entry->triangleCount = 0;
        return false;
    }
    return true;
}

void setVertex(DecompEntry* entry, int32_t index, const Xyz& p)
{
    entry->vertices[index].x = p.x;
    entry->vertices[index].y = p.y;
    entry->vertices[index].z = p.z;
}

// An entry whose arithmetic gave a value that is not a number (absurd
// exponents, say) is emptied: such values never reach the scene.
int16_t keepFinite(DecompEntry* entry)
{
    // Only vertices are checked, because triangles hold indices. The result is 0 when the entry is
    // kept and -1 when it is emptied.
    for (int32_t i = 0; i < entry->vertexCount; ++i) {
        const DecompVertex& v = entry->vertices[i];
        if (!isfinite(v.x) || !isfinite(v.y) || !isfinite(v.z)) {
            free(entry->vertices);
            free(entry->triangles);
            entry->vertices = nullptr;
            entry->triangles = nullptr;
            entry->vertexCount = entry->triangleCount = 0;
            return -1;
        }
    }
    return 0;
}

// Adds triangles one after the other with the object's attribute.
struct TriangleSink {
    DecompEntry* entry;
    int16_t attribute;
    // The index of the next triangle. Each add advances it unchecked, so every caller must add
    // exactly the triangleCount it gave allocate.
    int32_t next;
    void add(int32_t a, int32_t b, int32_t c)
    {
        DecompTriangle& t = entry->triangles[next++];
        t.vertexA = a;
        t.vertexB = b;
        t.vertexC = c;
        t.attribute = attribute;
    }
};

// Each rotation turns p about one axis by an angle in radians. Callers apply them X, then Y, then
// Z, and the order matters when more than one angle is nonzero.
void rotateX(Xyz& p, double angle)
{
    const double c = cos(angle), s = sin(angle);
    const double y = p.y * c + p.z * s, z = p.z * c - p.y * s;
    p.y = y, p.z = z;
}
void rotateY(Xyz& p, double angle)
{
    const double c = cos(angle), s = sin(angle);
    const double x = p.x * c - p.z * s, z = p.z * c + p.x * s;
    p.x = x, p.z = z;
}
void rotateZ(Xyz& p, double angle)
{
    const double c = cos(angle), s = sin(angle);
    const double x = p.x * c - p.y * s, y = p.y * c + p.x * s;
    p.x = x, p.y = y;
}

// sign(u) |u|^e, the sign + for 0.
double signedPower(double u, double e) { return (u < 0 ? -1.0 : 1.0) * pow(fabs(u), e); }

}  // namespace

int32_t CountDecompEntries(int16_t code)
{
    // This test must match DecomposePrimitives' own, since the table is sized from this count.
    int32_t n = 0;
    for (int32_t i = 0; i <= LastObject; ++i)
        if (ObjectTable[i] && selected(code, ObjectTable[i]->header.kind))
            ++n;
    return n;
}

int16_t DecomposePrimitives(int16_t code, int32_t* count, DecompEntry** table)
{
    *count = 0;
    *table = nullptr;
    const int32_t n = CountDecompEntries(code);
    if (n == 0)
        return 0;  // nothing selected is no failure
    *table = static_cast<DecompEntry*>(AllocZeroed(size_t(n) * sizeof(DecompEntry)));
    if (!*table)
        return -1;
    // Filling stops at n entries, so nothing is written past the table that was sized.
    for (int32_t i = 0; i <= LastObject && *count < n; ++i) {
        const ObjectRec* object = ObjectTable[i];
        if (!object || !selected(code, object->header.kind))
            continue;
        DecompEntry* entry = &(*table)[*count];
        switch (object->header.kind) {
        case OBJ_SPHERE:
            DecomposeSphere(entry, object);
            break;
        case OBJ_ANNULUS:
            DecomposeAnnulus(entry, object);
            break;
        case OBJ_SUPERQUADRIC:
            DecomposeSuperquadric(entry, object);
            break;
        default:
            DecomposeParallelogram(entry, object);
            break;
        }
        // The count advances for emptied entries too, so entry i always belongs to the i-th
        // selected object.
        ++*count;
    }
    return 0;
}

void FreeDecomposition(int32_t count, DecompEntry** table)
{
    // A null pointer to the table is accepted. A null table skips the entries and only frees null.
    if (!table)
        return;
    if (*table)
        for (int32_t i = 0; i < count; ++i) {
            free((*table)[i].vertices);
            free((*table)[i].triangles);
        }
    free(*table);
    *table = nullptr;
}

int16_t DecomposeSphere(DecompEntry* entry, const ObjectRec* object)
{
    entry->kind = OBJ_SPHERE;
    const SphereRec& sphere = object->sphere;
    const PointRec* centre = PointInRange(sphere.center, 0);
    // p rings per hemisphere and s = 4p meridians. A SphereSegments below 4 makes p 0 and leaves
    // an empty entry.
    const int32_t p = SphereSegments / 4;
    if (!centre || p < 1)
        return 0;  // no sphere to speak of: an empty entry
    const int32_t s = 4 * p;
    const double pi = atan(1.0) * 4.0f;
    const double step = pi / (2 * p);
    const double r = sphere.radius;
    const double cx = centre->x, cy = centre->y, cz = centre->z;
    // Example: SphereSegments 8 gives p 2 and s 8, so 2·8·2+2 = 34 vertices and 4·8·1+2·8 = 48
    // triangles.
    if (!allocate(entry, 2 * s * p + 2, 4 * s * (p - 1) + 2 * s))
        return -1;

    // Hemisphere h (0 below the centre, 1 above), meridian i, ring k. Ring k lies (k+1) steps from
    // its pole, so ring p-1 of both halves sits on the equator: the halves meet at equal
    // coordinates with separate vertices.
    auto v = [&](int32_t h, int32_t i, int32_t k) { return h * s * p + i * p + k; };
    for (int32_t h = 0; h < 2; ++h)
        for (int32_t i = 0; i < s; ++i)
            for (int32_t k = 0; k < p; ++k) {
                const double theta = i * step, phi = (k + 1) * step;
                const double y = h == 0 ? cy - r * cos(phi) : cy + r * cos(phi);
                setVertex(entry, v(h, i, k), {cx + r * sin(phi) * cos(theta), y, cz + r * sin(phi) * sin(theta)});
            }
    const int32_t south = 2 * s * p, north = south + 1;
    setVertex(entry, south, {cx, cy - r, cz});
    setVertex(entry, north, {cx, cy + r, cz});

    TriangleSink out = {entry, sphere.attribute, 0};
    // Two triangles per quad between rings k and k+1 of the lower half, with meridian s-1 wrapping
    // to 0. The upper half's loop swaps i and j, mirroring the winding.
    for (int32_t i = 0; i < s; ++i) {
        const int32_t j = i + 1 < s ? i + 1 : 0;
        for (int32_t k = 0; k + 1 < p; ++k) {
            out.add(v(0, j, k + 1), v(0, j, k), v(0, i, k));
            out.add(v(0, i, k + 1), v(0, j, k + 1), v(0, i, k));
        }
    }
    for (int32_t i = 0; i < s; ++i) {
        const int32_t j = i + 1 < s ? i + 1 : 0;
        for (int32_t k = 0; k + 1 < p; ++k) {
            out.add(v(1, i, k + 1), v(1, i, k), v(1, j, k));
            out.add(v(1, i, k + 1), v(1, j, k), v(1, j, k + 1));
        }
    }
    // Fans close each half: ring 0 of the lower half joins the south pole, and ring 0 of the upper
    // half joins the north pole.
    for (int32_t i = 0; i < s; ++i)
        out.add(v(0, i + 1 < s ? i + 1 : 0, 0), v(0, i, 0), south);
    for (int32_t i = 0; i < s; ++i)
        out.add(v(1, i + 1 < s ? i + 1 : 0, 0), v(1, i, 0), north);
    return keepFinite(entry);
}

int16_t DecomposeParallelogram(DecompEntry* entry, const ObjectRec* object)
{
    entry->kind = OBJ_PARALLELOGRAM;
    const ParallelogramRec& face = object->parallelogram;
    const PointRec* p0 = PointInRange(face.pointA, 0);
    const PointRec* p1 = PointInRange(face.pointB, 0);
    const PointRec* p2 = PointInRange(face.pointC, 0);
    if (!p0 || !p1 || !p2)
        return 0;
    if (!allocate(entry, 4, 2))
        return -1;
    setVertex(entry, 0, {p0->x, p0->y, p0->z});
    setVertex(entry, 1, {p1->x, p1->y, p1->z});
    // The fourth corner is B + (C − A): A(0,0,0), B(1,0,0), C(0,1,0) give (1,1,0). The order A, B,
    // fourth, C runs round the outline, and the two triangles share the A–fourth diagonal.
    setVertex(entry, 2, {p1->x + (p2->x - p0->x), p1->y + (p2->y - p0->y), p1->z + (p2->z - p0->z)});
    setVertex(entry, 3, {p2->x, p2->y, p2->z});
    TriangleSink out = {entry, face.attribute, 0};
    out.add(0, 1, 2);
    out.add(0, 2, 3);
    return keepFinite(entry);
}

int16_t DecomposeAnnulus(DecompEntry* entry, const ObjectRec* object)
{
    entry->kind = OBJ_ANNULUS;
    const AnnulusRec& ring = object->annulus;
    const PointRec* centre = PointInRange(ring.center, 0);
    const int32_t n = RingSegments;
    // A RingSegments below 1 leaves an empty entry.
    if (!centre || n < 1)
        return 0;
    // The scratch rings are built before the entry is allocated, and both are freed on every later
    // path.
    Xyz* inner = static_cast<Xyz*>(AllocZeroed(size_t(n) * sizeof(Xyz)));
    if (!inner) {
        ShowAllocError(MODULE, DECOMPOS_LINE_INNER_RING);
        return -1;
    }
    Xyz* outer = static_cast<Xyz*>(AllocZeroed(size_t(n) * sizeof(Xyz)));
    if (!outer) {
        ShowAllocError(MODULE, DECOMPOS_LINE_OUTER_RING);
        free(inner);
        return -1;
    }
    // alpha is in degrees and DEGREE turns i·alpha into radians. Example: n = 4 puts points at 0°,
    // 90°, 180° and 270°.
    const float alpha = 360.0f / float(n);
    const double rx = ring.rotX, ry = ring.rotY, rz = ring.rotZ;
    // Each ring starts in the XY plane around the origin. Only nonzero angles are applied, and
    // they reach cos and sin unconverted.
    const bool turned = rx != 0 || ry != 0 || rz != 0;
    for (int32_t i = 0; i < n; ++i) {
        const double theta = i * double(alpha) * DEGREE;
        inner[i] = {ring.radius1 * cos(theta), ring.radius1 * sin(theta), 0};
        outer[i] = {ring.radius2 * cos(theta), ring.radius2 * sin(theta), 0};
        for (Xyz* p : {&inner[i], &outer[i]}) {
            if (turned) {
                if (rx != 0)
                    rotateX(*p, rx);
                if (ry != 0)
                    rotateY(*p, ry);
                if (rz != 0)
                    rotateZ(*p, rz);
            }
            p->x += centre->x, p->y += centre->y, p->z += centre->z;
        }
    }
    int16_t result = -1;
    // Inner ring vertices are 0..n-1 and outer ring vertices n..2n-1. Segment j is the quad inner
    // j, j+1, outer j+1, j, split in two; the last segment wraps to 0 and n. If this allocation
    // fails, the result stays -1 with no message, unlike the scratch failures.
    if (allocate(entry, 2 * n, 2 * n)) {
        for (int32_t i = 0; i < n; ++i) {
            setVertex(entry, i, inner[i]);
            setVertex(entry, n + i, outer[i]);
        }
        TriangleSink out = {entry, ring.attribute, 0};
        for (int32_t j = 0; j + 1 < n; ++j) {
            out.add(j, j + 1, n + j + 1);
            out.add(j, n + j + 1, n + j);
        }
        out.add(n - 1, 0, n);
        out.add(n - 1, n, 2 * n - 1);
        result = keepFinite(entry);
    }
    free(inner);
    free(outer);
    return result;
}

int16_t DecomposeSuperquadric(DecompEntry* entry, const ObjectRec* object)
{
    entry->kind = OBJ_SUPERQUADRIC;
    const SuperQuadricRec& q = object->superq;
    const PointRec* centre = PointInRange(q.center, 0);
    const int32_t n = SuperQSegments;
    // With n/2 below 2 there would be no ring between the poles.
    if (!centre || n < 4)
        return 0;
    const int32_t h = n / 2;
    const double delta = 6.2831854 / n;
    // h-1 rings of n points plus two poles. Example: n = 8 gives h 4, 3·8+2 = 26 vertices, and
    // 2·2·8+2·8 = 48 triangles.
    const int32_t vertexCount = (h - 1) * n + 2;
    Xyz* scratch = static_cast<Xyz*>(AllocZeroed(size_t(vertexCount) * sizeof(Xyz)));
    if (!scratch) {
        ShowAllocError(MODULE, DECOMPOS_LINE_SUPERQ);
        return -1;
    }
    const double e0 = q.eps0, e1 = q.eps1;
    // ce scales both x and y, so every point of one ring shares its z and its size. eta picks the
    // ring and omega the place on it.
    auto surface = [&](double eta, double omega) {
        const double ce = signedPower(cos(eta), e0);
        return Xyz{ce * signedPower(cos(omega), e1), ce * signedPower(sin(omega), e1), signedPower(sin(eta), e0)};
    };
    double eta = -1.57079635 + delta;
    for (int32_t r = 0; r + 1 < h; ++r, eta += delta) {
        double omega = -3.1415927;
        for (int32_t k = 0; k < n; ++k, omega += delta)
            scratch[r * n + k] = surface(eta, omega);
    }
    // K is the first index after the rings: K is the pole at the negative eta end, and K+1 the
    // other.
    const int32_t K = (h - 1) * n;
    // The poles mirror each other, whatever the segment count.
    scratch[K] = surface(-1.57079635, 0);
    scratch[K + 1] = surface(1.57079635, 0);
    // Every point is turned (even by zero angles), then scaled per axis in the turned frame, then
    // moved to the centre.
    for (int32_t i = 0; i < vertexCount; ++i) {
        Xyz& p = scratch[i];
        rotateX(p, q.rotX);
        rotateY(p, q.rotY);
        rotateZ(p, q.rotZ);
        p = {p.x * q.scaleX + centre->x, p.y * q.scaleY + centre->y, p.z * q.scaleZ + centre->z};
    }
    int16_t result = -1;
    // h-2 bands between neighbouring rings give 2n triangles each, and each pole fan gives n more.
    if (allocate(entry, vertexCount, 2 * (h - 2) * n + 2 * n)) {
        for (int32_t i = 0; i < vertexCount; ++i)
            setVertex(entry, i, scratch[i]);
        TriangleSink out = {entry, q.attribute, 0};
        // Band J joins ring J..J+n-1 to the next ring, and its last quad wraps k = n-1 back to 0.
        for (int32_t band = 0; band + 2 < h; ++band) {
            const int32_t J = band * n;
            for (int32_t k = 0; k + 1 < n; ++k) {
                out.add(J + k, J + k + 1, J + n + k + 1);
                out.add(J + k, J + n + k + 1, J + n + k);
            }
            out.add(J + n - 1, J, J + n);
            out.add(J + n - 1, J + n, J + 2 * n - 1);
        }
        for (int32_t j = 0; j + 1 < n; ++j)
            out.add(j + 1, j, K);
        out.add(0, n - 1, K);
        // c0 is the first vertex of the last ring. Its fan to K+1 lists corners in the order
        // opposite to the fan at K.
        const int32_t c0 = (h - 2) * n;
        for (int32_t o = c0; o + 1 < c0 + n; ++o)
            out.add(o + 1, o, K + 1);
        out.add(c0, c0 + n - 1, K + 1);
        result = keepFinite(entry);
    }
    free(scratch);
    return result;
}

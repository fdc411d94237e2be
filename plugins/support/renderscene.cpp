#include "plugins/support/renderscene.h"

#include <math.h>

namespace {

// Annuli, superquadrics and parallelograms; spheres stay spheres.
constexpr int16_t DECOMPOSE_NO_SPHERES = 14;
constexpr double DEGREES = 0.01745329277777778;

bool finite3(const Vec3& v) { return AllFinite(v.x, v.y, v.z); }

// The point `index` when it is a point of the scene.
bool scenePoint(const PluginState* state, int32_t index, Vec3* out)
{
    if (index < 0 || index > *state->block.lastPoint || !state->points[index])
        return false;
    const PointRec* p = state->points[index];
    *out = {p->x, p->y, p->z};
    return true;
}

// An object that does not go into the file: counted, false.
bool leftOut(RenderScene* scene)
{
    ++scene->leftOut;
    return false;
}

bool decomposedKind(int16_t kind) { return kind == OBJ_ANNULUS || kind == OBJ_SUPERQUADRIC || kind == OBJ_PARALLELOGRAM; }

// The object's attribute when the scene has it and can write it; -1 when the
// scene has none of that number; -2 when its values are not finite.
int attributeOf(const PluginState* state, int16_t attribute)
{
    if (attribute < 0 || attribute > *state->block.lastAttribute || !state->attributes[attribute])
        return -1;
    return AttributeFinite(state->attributes[attribute]) ? attribute : -2;
}

// Turns `v` about x, then y, then z, as the program turns an annulus.
Vec3 orient(Vec3 v, double rx, double ry, double rz)
{
    if (rx != 0) {
        const double c = cos(rx), s = sin(rx), y = v.y * c + v.z * s, z = v.z * c - v.y * s;
        v.y = y, v.z = z;
    }
    if (ry != 0) {
        const double c = cos(ry), s = sin(ry), x = v.x * c - v.z * s, z = v.z * c + v.x * s;
        v.x = x, v.z = z;
    }
    if (rz != 0) {
        const double c = cos(rz), s = sin(rz), x = v.x * c - v.y * s, y = v.y * c + v.x * s;
        v.x = x, v.y = y;
    }
    return v;
}

Vec3 sub(const Vec3& a, const Vec3& b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 add(const Vec3& a, const Vec3& b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 scale(const Vec3& a, double k) { return {a.x * k, a.y * k, a.z * k}; }
double length(const Vec3& a) { return sqrt(a.x * a.x + a.y * a.y + a.z * a.z); }

// The triangles of a decomposed object; false when a corner is not finite.
bool partTriangles(const DecompEntry& part, std::vector<Vec3>& corners)
{
    for (int32_t t = 0; t < part.triangleCount; ++t) {
        const DecompTriangle& tri = part.triangles[t];
        for (int32_t v : {tri.vertexA, tri.vertexB, tri.vertexC}) {
            if (v < 0 || v >= part.vertexCount)
                return false;
            const DecompVertex& p = part.vertices[v];
            corners.push_back({p.x, p.y, p.z});
            if (!finite3(corners.back()))
                return false;
        }
    }
    return true;
}

}  // namespace

void StartRenderScene(RenderScene* scene, const PluginHost* host, const PluginState* state, unsigned options)
{
    scene->host = host;
    scene->state = state;
    scene->options = options;
    scene->parts = {0, nullptr};
    scene->decomposed = false;
    scene->nextPart = 0;
    scene->lastObject = *state->block.lastObject;
    scene->leftOut = 0;
    bool needed = false;
    for (int32_t i = 0; i <= scene->lastObject && !needed; ++i) {
        const ObjectRec* o = state->objects[i];
        needed = o && (o->header.kind == OBJ_SUPERQUADRIC ||
                       (o->header.kind == OBJ_ANNULUS && (options & RINGS_AS_TRIANGLES)));
    }
    if (needed && host->decompose) {
        host->decompose(host->context, DECOMPOSE_NO_SPHERES, &scene->parts);
        scene->decomposed = true;
    }
}

void EndRenderScene(RenderScene* scene)
{
    if (scene->decomposed && scene->host->freeDecomposition)
        scene->host->freeDecomposition(scene->host->context, &scene->parts);
    scene->decomposed = false;
}

bool RenderShapeOf(RenderScene* scene, int32_t index, RenderShape* shape)
{
    const PluginState* state = scene->state;
    const ObjectRec* o = index >= 0 && index <= scene->lastObject ? state->objects[index] : nullptr;
    if (!o)
        return false;
    const int16_t kind = o->header.kind;
    // Every annulus, superquadric and parallelogram has its entry, in order.
    const DecompEntry* part = nullptr;
    if (decomposedKind(kind) && scene->decomposed) {
        if (scene->nextPart < scene->parts.count && scene->parts.table)
            part = &scene->parts.table[scene->nextPart];
        ++scene->nextPart;
        if (part && part->kind != kind)
            part = nullptr;
    }
    shape->corners.clear();
    shape->attribute = -1;
    int attribute = -1;
    if (kind >= OBJ_SPHERE && kind <= OBJ_PARALLELOGRAM) {
        attribute = attributeOf(state, o->sphere.attribute);  // the same field in kinds 1 to 5
        if (attribute == -2) {
            ++scene->leftOut;
            return false;
        }
        shape->attribute = int16_t(attribute);
    }
    bool finite = true;
    switch (kind) {
    case OBJ_SPHERE:
        shape->kind = SHAPE_SPHERE;
        if (!scenePoint(state, o->sphere.center, &shape->center))
            return leftOut(scene);
        shape->radius = o->sphere.radius;
        finite = finite3(shape->center) && isfinite(shape->radius);
        break;
    case OBJ_POLYGON:
    case OBJ_PARALLELOGRAM: {
        shape->kind = SHAPE_TRIANGLES;
        Vec3 a, b, c;
        const PolygonRec& f = o->polygon;  // the parallelogram has the same layout
        if (!scenePoint(state, f.pointA, &a) || !scenePoint(state, f.pointB, &b) || !scenePoint(state, f.pointC, &c))
            return leftOut(scene);
        if (kind == OBJ_POLYGON) {
            shape->corners = {a, b, c};
        } else {
            // A, B, D and A, D, C with D = B + C - A opposite A: both turn as A, B, C.
            const Vec3 d = sub(add(b, c), a);
            shape->corners = {a, b, d, a, d, c};
        }
        for (const Vec3& v : shape->corners)
            finite = finite && finite3(v);
        break;
    }
    case OBJ_ANNULUS:
        if (!(scene->options & RINGS_AS_TRIANGLES)) {
            const AnnulusRec& r = o->annulus;
            shape->kind = SHAPE_RING;
            if (!scenePoint(state, r.center, &shape->center))
                return leftOut(scene);
            shape->innerRadius = fmin(fabs(r.radius1), fabs(r.radius2));
            shape->radius = fmax(fabs(r.radius1), fabs(r.radius2));
            shape->normal = orient({0, 0, 1}, r.rotX, r.rotY, r.rotZ);
            finite = finite3(shape->center) && isfinite(r.radius1) && isfinite(r.radius2) && finite3(shape->normal);
            break;
        }
        [[fallthrough]];  // as triangles
    case OBJ_SUPERQUADRIC: {
        shape->kind = SHAPE_TRIANGLES;
        Vec3 center;
        if (!scenePoint(state, o->sphere.center, &center))  // `center` sits where the sphere's does
            return leftOut(scene);
        if (!part || part->triangleCount <= 0 || part->vertexCount <= 0 || !part->vertices || !part->triangles)
            return leftOut(scene);  // nothing to draw (too few segments)
        finite = partTriangles(*part, shape->corners);
        break;
    }
    case OBJ_LIGHTSOURCE: {
        const LightSourceRec& l = o->light;
        shape->kind = SHAPE_LIGHT;
        if (!scenePoint(state, l.center, &shape->center))
            return leftOut(scene);
        for (int k = 0; k < 3; ++k)
            shape->color[k] = l.color[k];
        shape->spherical = l.spherical != 0;
        finite = finite3(shape->center) && AllFinite(l.color[0], l.color[1], l.color[2]);
        break;
    }
    default:  // wave sources shape other surfaces; no renderer here draws them
        ++scene->leftOut;
        return false;
    }
    if (!finite) {
        ++scene->leftOut;
        return false;
    }
    return true;
}

bool CameraOf(const GlobalRec* g, CameraFrame* camera)
{
    camera->from = {g->fromX, g->fromY, g->fromZ};
    camera->at = {g->atX, g->atY, g->atZ};
    Vec3 d = sub(camera->at, camera->from);
    // The camera and target may lie so far apart that their distance, or
    // its square, passes a double: the direction is found from the
    // difference scaled down by its largest part first.
    const bool finite = finite3(camera->from) && finite3(camera->at) && isfinite(g->tilt) && finite3(d);
    if (!finite)
        d = {0, 0, 1};
    const double largest = fmax(fabs(d.x), fmax(fabs(d.y), fabs(d.z)));
    if (largest == 0)
        d = {0, 0, 1};
    else
        d = {d.x / largest, d.y / largest, d.z / largest};
    d = scale(d, 1 / length(d));
    if (!finite)
        camera->from = {0, 0, 0}, camera->at = d;
    // Right is level with the ground (+y up); straight up or down it is +x.
    Vec3 right = {d.z, 0, -d.x};
    const double level = length(right);
    right = level > 1e-12 ? scale(right, 1 / level) : Vec3{1, 0, 0};
    // up = d x right, the picture's up in a frame where x is right, y up and
    // z away from the viewer.
    const Vec3 up = {d.y * right.z - d.z * right.y, d.z * right.x - d.x * right.z, d.x * right.y - d.y * right.x};
    const double t = finite ? g->tilt * DEGREES : 0;
    const double c = cos(t), s = sin(t);
    camera->direction = d;
    camera->right = sub(scale(right, c), scale(up, s));
    camera->up = add(scale(up, c), scale(right, s));
    return finite;
}

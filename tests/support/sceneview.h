// Scene views for comparing two loads of one scene: what a writer carries
// of each object (kind, attribute, coordinates of its points, its own
// numbers) and, for formats of faces only, each triangle by its corners.
// Shared by the round-trip fuzz targets and the format suite.
#pragma once

#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "scene/util.h"

namespace qntest {

// An object as the writers see it: its kind, its attribute, the coordinates
// of the points it stands on and its own numbers. Point numbering is left
// out: a format may share or split points.
struct ObjectView {
    int16_t kind;
    int16_t attribute;
    double colour[3];  // the attribute's diffuse colour
    std::vector<double> values;
};

struct SceneView {
    int32_t points;
    int32_t attributes;
    std::vector<double> attributeColours;  // every attribute's diffuse colour, in order
    std::vector<ObjectView> objects;
};

inline void AddPointValues(std::vector<double>& values, int32_t index)
{
    const PointRec* p = PointTable[index];
    values.insert(values.end(), {p->x, p->y, p->z});
}

inline SceneView ViewScene()
{
    SceneView view;
    view.points = LastPoint + 1;
    view.attributes = LastAttribute + 1;
    for (int32_t i = 0; i <= LastAttribute; ++i)
        if (AttributeTable[i])
            view.attributeColours.insert(view.attributeColours.end(), AttributeTable[i]->diffuse,
                                         AttributeTable[i]->diffuse + 3);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* o = ObjectTable[i];
        ObjectView object = {o->header.kind, -1, {0, 0, 0}, {}};
        std::vector<double>& v = object.values;
        switch (o->header.kind) {
        case OBJ_SPHERE:
            object.attribute = o->sphere.attribute;
            AddPointValues(v, o->sphere.center);
            v.push_back(double(o->sphere.radius));  // a copy: the field is packed
            break;
        case OBJ_POLYGON:
            object.attribute = o->polygon.attribute;
            for (int32_t p : {int32_t(o->polygon.pointA), int32_t(o->polygon.pointB), int32_t(o->polygon.pointC)})
                AddPointValues(v, p);
            break;
        case OBJ_PARALLELOGRAM:
            object.attribute = o->parallelogram.attribute;
            for (int32_t p : {int32_t(o->parallelogram.pointA), int32_t(o->parallelogram.pointB),
                              int32_t(o->parallelogram.pointC)})
                AddPointValues(v, p);
            break;
        case OBJ_ANNULUS: {
            const AnnulusRec& a = o->annulus;
            object.attribute = a.attribute;
            AddPointValues(v, a.center);
            v.insert(v.end(), {a.radius1, a.radius2, a.rotX, a.rotY, a.rotZ});
            break;
        }
        case OBJ_SUPERQUADRIC: {
            const SuperQuadricRec& s = o->superq;
            object.attribute = s.attribute;
            AddPointValues(v, s.center);
            v.insert(v.end(), {s.eps0, s.eps1, s.rotX, s.rotY, s.rotZ, s.scaleX, s.scaleY, s.scaleZ});
            break;
        }
        case OBJ_WAVESOURCE: {
            const WaveSourceRec& w = o->wave;
            AddPointValues(v, w.center);
            v.insert(v.end(), {w.crestDistance, w.propagation, w.amplitude, w.damping});
            break;
        }
        case OBJ_LIGHTSOURCE: {
            const LightSourceRec& l = o->light;
            AddPointValues(v, l.center);
            double color[3];
            memcpy(color, l.color, sizeof color);
            v.insert(v.end(), {color[0], color[1], color[2], l.fallOff, l.radius, double(l.spherical)});
            break;
        }
        }
        if (object.attribute >= 0 && object.attribute <= LastAttribute)
            memcpy(object.colour, AttributeTable[object.attribute]->diffuse, sizeof object.colour);
        view.objects.push_back(object);
    }
    return view;
}

// A writer may put the objects of one kind ahead of the others (NFF writes
// its lights first), so the scenes are compared kind by kind, each kind's
// objects in their order.
inline std::vector<ObjectView> ByKind(const std::vector<ObjectView>& objects)
{
    std::vector<ObjectView> sorted = objects;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const ObjectView& a, const ObjectView& b) { return a.kind < b.kind; });
    return sorted;
}

// A triangle as a faces-only format carries it: its corners' coordinates,
// turned so that the least corner comes first (the winding stays), and its
// attribute's name and diffuse colour.
struct FaceView {
    double corners[9];
    std::string name;
    double colour[3];
};

inline void AddFace(std::vector<FaceView>& faces, const double* a, const double* b, const double* c, int16_t attribute)
{
    const double* corner[3] = {a, b, c};
    int first = 0;
    for (int k = 1; k < 3; ++k)
        if (std::lexicographical_compare(corner[k], corner[k] + 3, corner[first], corner[first] + 3))
            first = k;
    FaceView face = {};
    for (int k = 0; k < 3; ++k)
        memcpy(face.corners + 3 * k, corner[(first + k) % 3], 3 * sizeof(double));
    if (attribute >= 0 && attribute <= LastAttribute && AttributeTable[attribute]) {
        const AttributeRec* a = AttributeTable[attribute];
        face.name.assign(a->name, strnlen(a->name, sizeof a->name));
        memcpy(face.colour, a->diffuse, sizeof face.colour);
    }
    faces.push_back(face);
}

// The scene's faces in a fixed order (a writer may group and reorder them);
// `others` counts the objects that are no faces.
inline std::vector<FaceView> ViewFaces(long* others)
{
    std::vector<FaceView> faces;
    *others = 0;
    auto xyz = [](int32_t index, double* out) {
        const PointRec* p = PointTable[index];
        out[0] = p->x, out[1] = p->y, out[2] = p->z;
    };
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* o = ObjectTable[i];
        if (o->header.kind != OBJ_POLYGON && o->header.kind != OBJ_PARALLELOGRAM) {
            ++*others;
            continue;
        }
        const PolygonRec& f = o->polygon;  // a parallelogram has the same layout
        double a[3], b[3], c[3];
        xyz(f.pointA, a), xyz(f.pointB, b), xyz(f.pointC, c);
        if (o->header.kind == OBJ_POLYGON) {
            AddFace(faces, a, b, c, f.attribute);
            continue;
        }
        // A, B, the corner opposite A, C: either diagonal may split it.
        double d[3];
        for (int k = 0; k < 3; ++k)
            d[k] = b[k] + c[k] - a[k];
        AddFace(faces, a, b, d, f.attribute);
        AddFace(faces, a, d, c, f.attribute);
    }
    // By corners only: names and colours are matched among the faces on the
    // same corners, which a writer may order as it likes.
    std::stable_sort(faces.begin(), faces.end(), [](const FaceView& x, const FaceView& y) {
        return std::lexicographical_compare(x.corners, x.corners + 9, y.corners, y.corners + 9);
    });
    return faces;
}

}  // namespace qntest

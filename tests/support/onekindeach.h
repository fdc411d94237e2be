// A scene of one record of every kind for the writers' tests: a point that
// nothing uses, a triangle, a sphere, an annulus, a superquadric, a
// parallelogram, a wave source and a light source, each on points of its
// own, at coordinates that every format holds exactly. Saved and read back,
// every object either comes back or is counted in the box after the save.
#pragma once

#include <math.h>
#include <stdio.h>
#include <string.h>
#include <windows.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "scene/util.h"

namespace qntest {

using Corner = std::array<double, 3>;

// Where the fixture puts its records.
struct OneKindEach {
    Corner lone = {5, 6, 7};
    Corner triangle[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    Corner sphere = {2, 2, 2};
    Corner annulus = {-3, 0.5, 1};
    Corner superquadric = {4, -1, 0.25};
    Corner parallelogram[3] = {{0, 0, 0}, {2, 0, 0}, {0, 3, 0}};  // A, B, C
    Corner wave = {-1, -2, -3};
    Corner light = {10, 20, 30};
    // The parallelogram's fourth corner, opposite A.
    Corner fourth() const
    {
        Corner d;
        for (size_t k = 0; k < 3; ++k)
            d[k] = parallelogram[1][k] + parallelogram[2][k] - parallelogram[0][k];
        return d;
    }
};

inline int32_t AddFixturePoint(HWND window, const Corner& c)
{
    const int32_t i = NewPoint(window);
    PointTable[i]->x = c[0], PointTable[i]->y = c[1], PointTable[i]->z = c[2];
    return i;
}

// Fills an empty scene with the fixture; 12 points and 7 objects.
inline OneKindEach BuildOneKindEach(HWND window)
{
    const OneKindEach f;
    AddFixturePoint(window, f.lone);
    PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    t.pointA = AddFixturePoint(window, f.triangle[0]);
    t.pointB = AddFixturePoint(window, f.triangle[1]);
    t.pointC = AddFixturePoint(window, f.triangle[2]);
    SphereRec& s = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    s.center = AddFixturePoint(window, f.sphere), s.radius = 1.5;
    AnnulusRec& a = ObjectTable[NewObject(OBJ_ANNULUS)]->annulus;
    a.center = AddFixturePoint(window, f.annulus), a.radius1 = 1, a.radius2 = 2, a.rotX = 0.5;
    SuperQuadricRec& q = ObjectTable[NewObject(OBJ_SUPERQUADRIC)]->superq;
    q.center = AddFixturePoint(window, f.superquadric), q.eps0 = 0.5, q.eps1 = 1;
    q.scaleX = q.scaleY = q.scaleZ = 1;
    ParallelogramRec& g = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
    g.pointA = AddFixturePoint(window, f.parallelogram[0]);
    g.pointB = AddFixturePoint(window, f.parallelogram[1]);
    g.pointC = AddFixturePoint(window, f.parallelogram[2]);
    WaveSourceRec& w = ObjectTable[NewObject(OBJ_WAVESOURCE)]->wave;
    w.center = AddFixturePoint(window, f.wave), w.crestDistance = 1, w.propagation = 1, w.amplitude = 1;
    LightSourceRec& l = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
    l.center = AddFixturePoint(window, f.light), l.fallOff = 100, l.radius = 0;
    const double white[3] = {1, 1, 1};
    memcpy(l.color, white, sizeof white);
    return f;
}

inline std::string DescribeCorner(const Corner& c)
{
    char text[96];
    snprintf(text, sizeof text, "(%.6g %.6g %.6g)", c[0], c[1], c[2]);
    return text;
}

// An object as its kind and the places of its points, for comparing scenes
// whose point numbers differ.
inline std::string DescribeObject(int16_t kind, std::initializer_list<Corner> corners)
{
    static const char* const names[] = {"?",     "triangle", "triangle", "annulus", "superquadric", "parallelogram",
                                        "wave", "light"};
    std::string text = kind == OBJ_SPHERE ? "sphere" : names[kind >= 1 && kind <= 7 ? kind : 0];
    for (const Corner& c : corners)
        text += " " + DescribeCorner(c);
    return text;
}

// Every object of the scene so described, sorted, or in scene order.
inline std::vector<std::string> DescribeSceneObjects(bool sorted = true)
{
    std::vector<std::string> list;
    auto at = [](int32_t i) -> Corner {
        if (i < 0 || i > LastPoint)
            return {NAN, NAN, NAN};
        return {PointTable[i]->x, PointTable[i]->y, PointTable[i]->z};
    };
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* o = ObjectTable[i];
        const int16_t kind = o->header.kind;
        switch (kind) {
        case OBJ_POLYGON:
        case OBJ_PARALLELOGRAM:
            list.push_back(DescribeObject(kind, {at(o->polygon.pointA), at(o->polygon.pointB), at(o->polygon.pointC)}));
            break;
        case OBJ_SPHERE:
            list.push_back(DescribeObject(kind, {at(o->sphere.center)}));
            break;
        case OBJ_ANNULUS:
            list.push_back(DescribeObject(kind, {at(o->annulus.center)}));
            break;
        case OBJ_SUPERQUADRIC:
            list.push_back(DescribeObject(kind, {at(o->superq.center)}));
            break;
        case OBJ_WAVESOURCE:
            list.push_back(DescribeObject(kind, {at(o->wave.center)}));
            break;
        case OBJ_LIGHTSOURCE:
            list.push_back(DescribeObject(kind, {at(o->light.center)}));
            break;
        default:
            list.push_back("kind " + std::to_string(kind));
        }
    }
    if (sorted)
        std::sort(list.begin(), list.end());
    return list;
}

// Whether a point stands at `c`.
inline bool ScenePointAt(const Corner& c)
{
    for (int32_t i = 0; i <= LastPoint; ++i)
        if (DescribeCorner({PointTable[i]->x, PointTable[i]->y, PointTable[i]->z}) == DescribeCorner(c))
            return true;
    return false;
}

// What becomes of one record of the fixture in a format: the objects it
// comes back as (described as above), and how many records the save counts
// for it (the record itself, or its points too where they go with it).
struct Fate {
    const char* record;
    std::vector<std::string> back;
    long counted;
};

// What the box after the save counts for the fates, by kind: the point of
// nothing is a point; an object counted is one object, and anything more
// counted with it its points.
struct Counted {
    long objects = 0, points = 0;
    long total() const { return objects + points; }
};
inline Counted CountedIn(const std::vector<Fate>& fates)
{
    Counted count;
    for (const Fate& f : fates) {
        if (f.counted <= 0)
            continue;
        if (strcmp(f.record, "lone point") == 0) {
            count.points += f.counted;
        } else {
            count.objects += 1;
            count.points += f.counted - 1;
        }
    }
    return count;
}

inline std::vector<std::string> BackIn(const std::vector<Fate>& fates, bool sorted = true)
{
    std::vector<std::string> all;
    for (const Fate& f : fates)
        all.insert(all.end(), f.back.begin(), f.back.end());
    if (sorted)
        std::sort(all.begin(), all.end());
    return all;
}

}  // namespace qntest

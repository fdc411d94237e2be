// A small scene with one record of every kind, for the writers' tests: what
// a format carries must come back, and everything else must be counted.
#pragma once

#include <windows.h>

#include <array>

#include "scene/util.h"

namespace qntest {

// The points of the scene that EveryKindScene builds: point i lies at
// (i + 0.5, 2 - i, 0.25 i), values that single precision holds exactly.
inline std::array<double, 3> EveryKindPoint(int32_t i) { return {i + 0.5, 2.0 - i, 0.25 * i}; }

// Into an empty scene: a lone point (0), then objects 0 to 6, each on points
// of its own: a triangle on 1, 2, 3; a sphere on 4 (radius 1.5); an annulus
// on 5; a superquadric on 6; a parallelogram on 7, 8, 9; a wave source on
// 10; a light on 11. Every object takes attribute 0 where it has one.
inline void BuildEveryKindScene(HWND window)
{
    for (int32_t i = 0; i < 12; ++i) {
        PointRec* p = PointTable[NewPoint(window)];
        const std::array<double, 3> v = EveryKindPoint(i);
        p->x = v[0], p->y = v[1], p->z = v[2];
    }
    PolygonRec& triangle = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    triangle.pointA = 1, triangle.pointB = 2, triangle.pointC = 3;
    SphereRec& sphere = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    sphere.center = 4, sphere.radius = 1.5;
    AnnulusRec& annulus = ObjectTable[NewObject(OBJ_ANNULUS)]->annulus;
    annulus.center = 5, annulus.radius1 = 1, annulus.radius2 = 2;
    SuperQuadricRec& superq = ObjectTable[NewObject(OBJ_SUPERQUADRIC)]->superq;
    superq.center = 6, superq.eps0 = superq.eps1 = 1, superq.scaleX = superq.scaleY = superq.scaleZ = 1;
    ParallelogramRec& parallelogram = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
    parallelogram.pointA = 7, parallelogram.pointB = 8, parallelogram.pointC = 9;
    WaveSourceRec& wave = ObjectTable[NewObject(OBJ_WAVESOURCE)]->wave;
    wave.center = 10, wave.crestDistance = 1, wave.propagation = 1, wave.amplitude = 1;
    LightSourceRec& light = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
    light.center = 11, light.color[0] = light.color[1] = light.color[2] = 1;
}

}  // namespace qntest

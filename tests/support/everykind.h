// What each writer makes of the scene of one record of every kind
// (onekindeach.h): what becomes of each record (the objects the library's
// reader brings back, and what the box after the save counts), and, for a
// library whose reader the program does not use, a text the file holds for
// each object it carries. One row per library that writes.
#pragma once

#include <string>
#include <vector>

#include "shell/plugbind.h"
#include "tests/support/onekindeach.h"

namespace qntest {

struct EveryKindRow {
    PluginLibrary library;
    const char* file;
    std::vector<Fate> fates;
    std::vector<const char*> written;  // only where the library reads nothing
    // Where the reader brings points back on its own: how many (-1: not
    // checked) and places where one must stand.
    int32_t pointsBack = -1;
    std::vector<Corner> pointsAt = {};
    // The objects come back in the order of the fates.
    bool inOrder = false;
    // Every point the reader makes is shown (active).
    bool pointsShown = false;
};

inline std::vector<std::string> TriangleOf(const OneKindEach& f)
{
    return {DescribeObject(OBJ_POLYGON, {f.triangle[0], f.triangle[1], f.triangle[2]})};
}

// A parallelogram as two triangles over its fourth corner D: cut along A-D,
// or along B-C.
inline std::vector<std::string> CutAlongAD(const OneKindEach& f)
{
    const Corner* g = f.parallelogram;
    return {DescribeObject(OBJ_POLYGON, {g[0], g[1], f.fourth()}),
            DescribeObject(OBJ_POLYGON, {g[0], f.fourth(), g[2]})};
}
inline std::vector<std::string> CutAlongBC(const OneKindEach& f)
{
    const Corner* g = f.parallelogram;
    return {DescribeObject(OBJ_POLYGON, {g[0], g[1], g[2]}),
            DescribeObject(OBJ_POLYGON, {g[1], f.fourth(), g[2]})};
}

inline std::vector<std::string> Itself(int16_t kind, const Corner& c)
{
    return {DescribeObject(kind, {c})};
}

// A format of faces only: every other object is counted, with its centre
// where that goes unwritten too (`perObject` 2), and the point of nothing
// where the format keeps no points of their own.
inline std::vector<Fate> FacesOnly(const OneKindEach& f, long lone, long perObject,
                                    const std::vector<std::string>& parallelogram)
{
    return {{"lone point", {}, lone},          {"triangle", TriangleOf(f), 0},
            {"sphere", {}, perObject},         {"annulus", {}, perObject},
            {"superquadric", {}, perObject},   {"parallelogram", parallelogram, 0},
            {"wave source", {}, perObject},    {"light source", {}, perObject}};
}

// Every writer's row.
inline std::vector<EveryKindRow> EveryKindRows()
{
    const OneKindEach f;
    const Corner* g = f.parallelogram;
    // Everything comes back as itself.
    const std::vector<Fate> all = {{"lone point", {}, 0},
         {"triangle", TriangleOf(f), 0},
         {"sphere", Itself(OBJ_SPHERE, f.sphere), 0},
         {"annulus", Itself(OBJ_ANNULUS, f.annulus), 0},
         {"superquadric", Itself(OBJ_SUPERQUADRIC, f.superquadric), 0},
         {"parallelogram", {DescribeObject(OBJ_PARALLELOGRAM, {g[0], g[1], g[2]})}, 0},
         {"wave source", Itself(OBJ_WAVESOURCE, f.wave), 0},
         {"light source", Itself(OBJ_LIGHTSOURCE, f.light), 0}};
    // A language of shapes, not of points: a point goes out only as a
    // shape's corner or centre, so the point of nothing is counted, and so
    // is an object the language has nothing for (here the wave source) with
    // its centre.
    auto ShapesOnly = [](bool waveLeftOut) {
        return std::vector<Fate>{{"lone point", {}, 1},   {"triangle", {}, 0},      {"sphere", {}, 0},
                                 {"annulus", {}, 0},      {"superquadric", {}, 0}, {"parallelogram", {}, 0},
                                 {"wave source", {}, waveLeftOut ? 2 : 0}, {"light source", {}, 0}};
    };
    return {
        {LIB_QNQN3D, "kinds.qnd", all, {}, 12, {f.lone}},
        {LIB_QNSCRIPT, "kinds.scr",
         {{"lone point", {}, 0},
          {"triangle", TriangleOf(f), 0},
          {"sphere", Itself(OBJ_SPHERE, f.sphere), 0},
          {"annulus", Itself(OBJ_ANNULUS, f.annulus), 0},
          {"superquadric", Itself(OBJ_SUPERQUADRIC, f.superquadric), 0},
          {"parallelogram", {DescribeObject(OBJ_PARALLELOGRAM, {g[0], g[1], g[2]})}, 0},
          {"wave source", {}, 1},
          {"light source", Itself(OBJ_LIGHTSOURCE, f.light), 0}},
         {}},
        // Shapes, not points: the point of nothing is counted, and so are the
        // objects it has no keyword for, each with its centre.
        {LIB_QNNFF, "kinds.nff",
         {{"lone point", {}, 1},
          {"triangle", TriangleOf(f), 0},
          {"sphere", Itself(OBJ_SPHERE, f.sphere), 0},
          {"annulus", {}, 2},
          {"superquadric", {}, 2},
          {"parallelogram", CutAlongAD(f), 0},
          {"wave source", {}, 2},
          {"light source", Itself(OBJ_LIGHTSOURCE, f.light), 0}},
         {}},
        // The twelve points and the fourth corner.
        {LIB_QN3DWS, "kinds.3dw", FacesOnly(f, 0, 1, CutAlongAD(f)), {}, 13, {f.lone, f.sphere, f.annulus, f.superquadric, f.wave, f.light, f.fourth()}},
        {LIB_QNTART, "kinds.inp", ShapesOnly(false),
         {"\ntriangle ", "\nsphere ", "\nring ", "\nsuperq ", "\nquad ", "\nwave ", "\nlight "}},
        {LIB_QNPOVCAD, "kinds.cad",
         {{"lone point", {}, 1},
          {"triangle", {}, 4},
          {"sphere", Itself(OBJ_SPHERE, f.sphere), 0},
          {"annulus", {}, 2},
          {"superquadric", {}, 2},
          {"parallelogram", {}, 4},
          {"wave source", {}, 2},
          {"light source", {}, 2}},
         {}},
        {LIB_QNRAW, "kinds.raw", FacesOnly(f, 1, 2, CutAlongAD(f)), {}, 3 * 3, {}, true, true},
        {LIB_QNDXF, "kinds.dxf", FacesOnly(f, 1, 2, CutAlongAD(f)), {}, 3 + 4, {}, true, true},
        {LIB_QN3DS, "kinds.3ds", FacesOnly(f, 1, 2, CutAlongAD(f)), {}, 3 + 4, {}, true, true},
        {LIB_QNLTWAVE, "kinds.lw", FacesOnly(f, 0, 1, CutAlongAD(f)), {}},
        {LIB_QNIMAGIN, "kinds.iob", FacesOnly(f, 0, 1, CutAlongAD(f)), {}},
        {LIB_QNSC3D, "kinds.sce",
         {{"lone point", {}, 0},
          {"triangle", TriangleOf(f), 0},
          {"sphere", {}, 1},
          {"annulus", {}, 1},
          {"superquadric", {}, 1},
          {"parallelogram", CutAlongBC(f), 0},
          {"wave source", {}, 1},
          {"light source", Itself(OBJ_LIGHTSOURCE, f.light), 0}},
         {},
         13,
         {f.lone, f.sphere, f.annulus, f.superquadric, f.wave, f.light, f.fourth()}},
        {LIB_QNENVI, "kinds.env", FacesOnly(f, 0, 1, CutAlongBC(f)), {}},
        {LIB_QNWAVEFR, "kinds.obj", FacesOnly(f, 0, 1, CutAlongAD(f)), {}},
        {LIB_QNVS3D, "kinds.geo", FacesOnly(f, 0, 1, CutAlongAD(f)), {}},
        // Polygons of corner values: the triangle's points, the parallelogram's
        // and its fourth corner come back; every other point is counted.
        {LIB_QNNAPCAD, "kinds.mdl", FacesOnly(f, 1, 2, CutAlongAD(f)), {}},
        {LIB_QNSCLPTU, "kinds.scn", FacesOnly(f, 1, 2, CutAlongBC(f)), {}, 7},
        // Annuli, superquadrics and parallelograms go out as triangles.
        {LIB_QNPOV10, "kinds.pov", ShapesOnly(true), {"triangle {", "sphere {", "light_source {"}},
        {LIB_QNVIVID2, "kinds.v", ShapesOnly(true), {"polygon {", "sphere {", "ring {", "light {"}},
        {LIB_QNSTRATI, "kinds.str", ShapesOnly(false),
         {"\ntriangle ", "\nsphere ", "\nannulus ", "\nsuperquadric ", "\nparallelogram ", "\nwave ",
          "\nlight "}},
        {LIB_QNDBW20, "kinds.inp", all, {}},
    };
}

// The row of `library`; null when it has none.
inline const EveryKindRow* EveryKindRowOf(PluginLibrary library)
{
    static const std::vector<EveryKindRow> rows = EveryKindRows();
    for (const EveryKindRow& row : rows)
        if (row.library == library)
            return &row;
    return nullptr;
}

}  // namespace qntest

// Sculptura objects and scenes through the real QNSCLPTU library, bound by
// the program and driven on the real main window: points, faces and the
// object's attribute, a scene's camera and objects, files that are neither,
// damaged and hostile files, and the writer read back.
#include <float.h>
#include <math.h>
#include <string.h>

#include <array>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/onekindeach.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::LE16;
using qntest::LE32;
using Vertex = std::array<double, 3>;
using Face = std::array<int32_t, 3>;

std::string F32(float v)
{
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return LE32(bits);
}

struct Object {
    std::string name = "cube";
    std::array<int, 3> color = {255, 128, 0};
    std::vector<Vertex> points;
    std::vector<std::array<int16_t, 3>> faces;
    int edges = 1;
    int pointCount = -1;  // the header's count, unless set

    std::string bytes() const
    {
        std::string h(65, '\0');
        memcpy(&h[0], "MCG3D1", 6);
        memcpy(&h[7], name.data(), name.size() < 35 ? name.size() : 35);
        for (int k = 0; k < 3; ++k)
            h[size_t(42 + k)] = char(color[size_t(k)]);
        h.replace(47, 2, LE16(int16_t(pointCount >= 0 ? pointCount : int(points.size()))));
        h.replace(49, 2, LE16(int16_t(edges)));
        h.replace(51, 2, LE16(int16_t(faces.size())));
        std::string s = h;
        for (int axis = 0; axis < 3; ++axis)
            for (const Vertex& v : points)
                s += F32(float(v[size_t(axis)]));
        for (int e = 0; e < 2 * edges; ++e)
            s += LE16(int16_t(e));
        for (int k = 0; k < 3; ++k)
            for (const auto& f : faces)
                s += LE16(f[size_t(k)]);
        return s;
    }
};

std::string scene(Vertex camera, Vertex target, std::vector<Object> objects, int count = -1)
{
    std::string h(46, '\0');
    memcpy(&h[0], "MCGS3D1", 7);
    for (int k = 0; k < 3; ++k) {
        h.replace(size_t(8 + 4 * k), 4, F32(float(camera[size_t(k)])));
        h.replace(size_t(20 + 4 * k), 4, F32(float(target[size_t(k)])));
    }
    h.replace(44, 2, LE16(int16_t(count >= 0 ? count : int(objects.size()))));
    for (const Object& o : objects)
        h += o.bytes();
    return h;
}

class SculpturaFormat : public qntest::FormatTest {
protected:
    SculpturaFormat() : FormatTest(LIB_QNSCLPTU, "scn") {}
    std::vector<Vertex> scenePoints() const { return qntest::ScenePoints(); }
    std::vector<std::array<int32_t, 4>> sceneTriangles() const
    {
        std::vector<std::array<int32_t, 4>> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& t = ObjectTable[i]->polygon;
            list.push_back({t.pointA, t.pointB, t.pointC, t.attribute});
        }
        return list;
    }
    std::string boxTexts() const { return qntest::BoxTexts(boxes); }
    void expectDiffuse(int16_t attribute, std::array<int, 3> bytes)
    {
        double diffuse[3];
        memcpy(diffuse, AttributeTable[attribute]->diffuse, sizeof diffuse);
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(diffuse[k], bytes[size_t(k)] / 255.0) << k;
    }
};

const Vertex A = {1, 2, 3}, B = {-0.5, 0.25, 0}, C = {4, 0, -8}, D = {0, 0, 1};

// An object after File New names and colours attribute 0 and keeps the
// axes; its points are active.
TEST_F(SculpturaFormat, ObjectAfterFileNewTakesAttributeZero)
{
    Object o;
    o.points = {A, B, C, D};
    o.faces = {{0, 1, 2}, {3, 2, 1}};
    loadBytes(o.bytes());
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{A, B, C, D}));
    for (int32_t i = 0; i <= LastPoint; ++i)
        EXPECT_EQ(PointTable[i]->active, 1);
    EXPECT_EQ(sceneTriangles(), (std::vector<std::array<int32_t, 4>>{{0, 1, 2, 0}, {3, 2, 1, 0}}));
    EXPECT_EQ(LastAttribute, 0);
    EXPECT_STREQ(AttributeTable[0]->name, "cube");
    expectDiffuse(0, {255, 128, 0});

    // Into a scene that has objects: a new attribute, faces on the new points.
    o.name = "a name far longer than nineteen characters";
    o.color = {1, 2, 3};
    loadBytes(o.bytes());
    ASSERT_EQ(LastAttribute, 1);
    EXPECT_STREQ(AttributeTable[1]->name, "a name far longer t");
    expectDiffuse(1, {1, 2, 3});
    EXPECT_EQ(sceneTriangles().back(), (std::array<int32_t, 4>{7, 6, 5, 1}));
}

// A fresh scene whose attribute 0 was renamed, or that has other
// attributes, keeps them: the object gets an attribute of its own.
TEST_F(SculpturaFormat, AFreshSceneReusesOnlyAnUntouchedAttributeZero)
{
    Object o;
    o.points = {A, B, C};
    o.faces = {{0, 1, 2}};
    const struct {
        const char* name;
        bool renameFirst, addSecond;
        int16_t expected;
    } cases[] = {{"untouched", false, false, 0}, {"renamed", true, false, 1}, {"a second attribute", false, true, 2}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        if (c.renameFirst)
            snprintf(AttributeTable[0]->name, sizeof AttributeTable[0]->name, "%s", "Chrome");
        if (c.addSecond)
            NewAttribute();
        loadBytes(o.bytes());
        EXPECT_EQ(LastAttribute, c.expected);
        EXPECT_EQ(ObjectTable[0]->polygon.attribute, c.expected);
        if (c.renameFirst) {
            EXPECT_STREQ(AttributeTable[0]->name, "Chrome");
        }
    }
}

// A scene of two objects after File New: the camera and target move, the
// first object takes attribute 0 and the second a new one, each object's
// faces on its own points.
TEST_F(SculpturaFormat, SceneMovesTheCameraAndReadsEachObject)
{
    Object first, second;
    first.points = {A, B, C};
    first.faces = {{0, 1, 2}};
    second.name = "second";
    second.color = {0, 255, 0};
    second.points = {D, A, B};
    second.faces = {{2, 1, 0}};
    loadBytes(scene({10, 20, 30}, {-1, -2, -3}, {first, second}));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    EXPECT_EQ(sceneTriangles(), (std::vector<std::array<int32_t, 4>>{{0, 1, 2, 0}, {5, 4, 3, 1}}));
    EXPECT_STREQ(AttributeTable[1]->name, "second");
    const PointRec* camera = PointTable[PT_CAMERA];
    const PointRec* target = PointTable[PT_TARGET];
    EXPECT_EQ((Vertex{camera->x, camera->y, camera->z}), (Vertex{10, 20, 30}));
    EXPECT_EQ((Vertex{target->x, target->y, target->z}), (Vertex{-1, -2, -3}));
    EXPECT_EQ(GlobalSettings->fromZ, 30.0);
    EXPECT_EQ(GlobalSettings->atX, -1.0);
}

struct HostileCase {
    const char* name;
    std::string bytes;
    int32_t lastPoint, lastObject;
    std::vector<std::pair<const char*, const char*>> boxes;
};

TEST_F(SculpturaFormat, HostileFilesAreReadUpToTheirDamage)
{
    const float inf = std::numeric_limits<float>::infinity();
    Object good;
    good.points = {A, B, C};
    good.faces = {{0, 1, 2}};
    Object tooMany = good;
    tooMany.pointCount = 15001;
    Object badFaces = good;
    badFaces.faces = {{0, 1, 3}, {-1, 0, 1}, {2, 1, 0}};
    Object notFinite = good;
    notFinite.points = {A, {inf, 0, 0}, C};
    notFinite.faces = {{0, 1, 2}, {0, 2, 0}};
    const std::string whole = good.bytes();
    const char* neither = "Not a Sculptura object or scene file";
    const char* damaged = "Damaged Sculptura file";
    const HostileCase cases[] = {
        {"empty file", "", -1, -1, {{"Error load File", neither}}},
        {"a point count of 15001", tooMany.bytes(), -1, -1, {{"Error load File", neither}}},
        {"an object cut short", whole.substr(0, whole.size() - 1), -1, -1, {{"Warning", damaged}}},
        {"an object cut inside its header", whole.substr(0, 30), -1, -1, {{"Warning", damaged}}},
        {"a scene cut inside its header", scene(A, B, {good}).substr(0, 20), -1, -1, {{"Warning", damaged}}},
        {"a file that starts as neither", "MCGX" + whole.substr(4), -1, -1, {{"Error load File", neither}}},
        {"a scene whose second object is cut", scene(A, B, {good, good}).substr(0, 46 + 2 * whole.size() - 3), 2, 0,
         {{"Warning", damaged}}},
        {"a scene that claims more objects than it has", scene(A, B, {good}, 300), 2, 0, {{"Warning", damaged}}},
        {"a scene with a negative count", scene(A, B, {good}, 0xFFFF), -1, -1, {}},
        {"faces on points the object lacks", badFaces.bytes(), 2, 0,
         {{"Warning", "2 faces refer to points that their object does not have"}}},
        {"a point that is not a number, and its face", notFinite.bytes(), 1, 0,
         {{"Warning", "2 records of the file were left out"}}},
        {"a camera that is not a number", scene({0, inf, 0}, B, {good}), 2, 0,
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
        EXPECT_TRUE(isfinite(GlobalSettings->fromY));
    }
}

std::string F32Bits(uint32_t bits) { return LE32(bits); }

struct BitsCase {
    const char* name;
    bool inScene;       // else the object alone
    size_t at;          // the offset, in the object or the scene, of the four bytes
    uint32_t bits;      // put there
    int32_t lastPoint;  // what the load makes
    int32_t lastObject;
    Vertex camera, target;  // where they stand after a scene's load
    const char* box;    // null: none
};

// Singles as their bits: a point that is not finite is left out with its
// faces, a camera or target position that is not finite keeps the old one;
// the rest reads on and one box counts what was left out.
TEST_F(SculpturaFormat, ValuesThatAreNotFiniteAreLeftOut)
{
    Object o;
    o.points = {A, B, C, D};
    o.faces = {{0, 1, 2}, {0, 2, 3}};
    const size_t xOf1 = 65 + 4 * 1, yOf1 = 65 + 4 * (4 + 1), zOf1 = 65 + 4 * (8 + 1);
    const size_t objectAt = 46, cameraY = 12, targetZ = 28;
    const Vertex camera = {10, 20, 30}, target = {-1, -2, -3}, before = {0, 0, -10};
    const char* two = "2 records of the file were left out";
    const BitsCase cases[] = {
        {"the largest single", false, yOf1, 0x7F7FFFFF, 3, 1, before, {}, nullptr},
        {"a quiet NaN in x", false, xOf1, 0x7FC00000, 2, 0, before, {}, two},
        {"a signalling NaN in y", false, yOf1, 0x7F800001, 2, 0, before, {}, two},
        {"minus infinity in z", false, zOf1, 0xFF800000, 2, 0, before, {}, two},
        {"a point of a scene's object", true, objectAt + zOf1, 0xFFC00001, 2, 0, camera, target, two},
        {"a camera that is not a number", true, cameraY, 0x7FC00000, 3, 1, before, target,
         "1 record of the file was left out"},
        {"a target at infinity", true, targetZ, 0x7F800000, 3, 1, camera, {0, 0, 0},
         "1 record of the file was left out"},
    };
    for (const BitsCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        PointTable[PT_CAMERA]->z = GlobalSettings->fromZ = -10;
        PointTable[PT_CAMERA]->x = PointTable[PT_CAMERA]->y = GlobalSettings->fromX = GlobalSettings->fromY = 0;
        PointTable[PT_TARGET]->x = PointTable[PT_TARGET]->y = PointTable[PT_TARGET]->z = 0;
        GlobalSettings->atX = GlobalSettings->atY = GlobalSettings->atZ = 0;
        boxes.clear();
        std::string bytes = c.inScene ? scene(camera, target, {o}) : o.bytes();
        bytes.replace(c.at, 4, F32Bits(c.bits));
        loadBytes(bytes);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        if (c.lastPoint == 3 && !c.inScene) {
            EXPECT_EQ(PointTable[1]->y, double(FLT_MAX));
        }
        if (c.lastObject == 0) {
            EXPECT_EQ(sceneTriangles()[0], (std::array<int32_t, 4>{0, 1, 2, 0}));  // A, C, D
        }
        const PointRec* cam = PointTable[PT_CAMERA];
        const PointRec* tgt = PointTable[PT_TARGET];
        EXPECT_EQ((Vertex{cam->x, cam->y, cam->z}), c.camera);
        EXPECT_EQ((Vertex{GlobalSettings->fromX, GlobalSettings->fromY, GlobalSettings->fromZ}), c.camera);
        EXPECT_EQ((Vertex{tgt->x, tgt->y, tgt->z}), c.target);
        EXPECT_EQ((Vertex{GlobalSettings->atX, GlobalSettings->atY, GlobalSettings->atZ}), c.target);
        if (c.box)
            qntest::ExpectBoxes(boxes, {{"Warning", c.box}});
        else
            EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    }
}

// A refused point or triangle ends its object with the format's own box;
// the next object of a scene is still read. A refused attribute: the
// current one is named and coloured after the object instead, silently.
TEST_F(SculpturaFormat, RefusedRecordsEndTheirObject)
{
    Object o;
    o.points = {A, B, C};
    o.faces = {{0, 1, 2}, {2, 1, 0}};
    const std::string twoObjects = scene(A, B, {o, o});
    const struct {
        const char* name;
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        int16_t lastAttribute;  // every face of the second object has it
        std::vector<std::pair<const char*, const char*>> boxes;
    } cases[] = {
        {"points", {3 + 4, 100, 100}, 3, 1, 1, {{"Error load File", "Failed during Allocation of Point!"}}},
        {"triangles", {100, 2 + 3, 100}, 5, 2, 1, {{"Error load File", "Failed during Allocation of Polygon Object!"}}},
        {"attributes", {100, 100, 1 + 0}, 5, 3, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart(c.limits);
        boxes.clear();
        loadBytes(twoObjects);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        qntest::ExpectBoxes(boxes, c.boxes);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        for (int32_t i = 0; i <= LastObject; ++i)
            EXPECT_EQ(ObjectTable[i]->polygon.attribute, i < 2 ? 0 : c.lastAttribute) << i;
    }
}

// Once the attribute table is full, each further object names and colours
// the current attribute (the last one made, or the one the user chose) and
// its faces take it; no box is shown, and every object still loads.
TEST_F(SculpturaFormat, AFullAttributeTableNamesTheCurrentAttribute)
{
    const char* names[] = {"first", "second", "third", "fourth"};
    std::vector<Object> objects;
    for (int n = 0; n < 4; ++n) {
        Object o;
        o.name = names[n];
        o.color = {10 * n, 20 * n, 30 * n};
        o.points = {A, B, C};
        o.faces = {{0, 1, 2}};
        objects.push_back(o);
    }
    const std::string file = scene(A, B, objects);
    const struct {
        const char* name;
        int16_t limit;
        bool sceneHasObjects;  // and a second attribute, with attribute 0 chosen again
        std::vector<std::pair<const char*, int>> attributes;  // name and colour step of each, from 0
        std::vector<int16_t> faceAttributes;                   // of the four loaded faces
    } cases[] = {
        {"fresh scene, room for two", 2, false, {{"first", 0}, {"fourth", 3}}, {0, 1, 1, 1}},
        {"a scene that has its two already", 2, true, {{"fourth", 3}, {"Chrome", -1}}, {0, 0, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Restart({100, 100, c.limit});
        int32_t first = 0;
        if (c.sceneHasObjects) {
            ObjectTable[NewObject(OBJ_SPHERE)]->sphere.center = NewPoint(window());
            const int16_t chrome = NewAttribute();
            snprintf(AttributeTable[chrome]->name, sizeof AttributeTable[chrome]->name, "%s", "Chrome");
            CurrentAttribute = 0;
            first = 1;
        }
        boxes.clear();
        loadBytes(file);
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        ASSERT_EQ(LastAttribute + 1, int32_t(c.attributes.size()));
        for (size_t a = 0; a < c.attributes.size(); ++a) {
            SCOPED_TRACE(a);
            EXPECT_STREQ(AttributeTable[a]->name, c.attributes[a].first);
            const int step = c.attributes[a].second;
            if (step >= 0)
                expectDiffuse(int16_t(a), {10 * step, 20 * step, 30 * step});
        }
        ASSERT_EQ(LastObject, first + 3);
        for (int32_t i = 0; i < 4; ++i)
            EXPECT_EQ(ObjectTable[first + i]->polygon.attribute, c.faceAttributes[size_t(i)]) << i;
    }
}

int32_t addPoint(HWND window, Vertex v)
{
    const int32_t i = NewPoint(window);
    PointTable[i]->x = v[0], PointTable[i]->y = v[1], PointTable[i]->z = v[2];
    return i;
}

// A scene file: the camera and target, one object per attribute named and
// coloured after it, a parallelogram as two triangles; what the format
// cannot hold is counted.
TEST_F(SculpturaFormat, WrittenSceneReadsBack)
{
    for (const Vertex& v : {A, B, C, D})
        addPoint(window(), v);
    snprintf(AttributeTable[0]->name, sizeof AttributeTable[0]->name, "%s", "QuarnelAtt0");
    const int16_t red = NewAttribute();
    snprintf(AttributeTable[red]->name, sizeof AttributeTable[red]->name, "%s", "Red");
    const double diffuse[3] = {1, 0.5, 0.2};
    memcpy(AttributeTable[red]->diffuse, diffuse, sizeof diffuse);
    PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    t.pointA = 0, t.pointB = 1, t.pointC = 2, t.attribute = red;
    ParallelogramRec& p = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
    p.pointA = 3, p.pointB = 0, p.pointC = 1, p.attribute = 0;
    ObjectTable[NewObject(OBJ_SPHERE)]->sphere.center = 0;
    PolygonRec& farOff = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    const int32_t huge = addPoint(window(), {1e300, 0, 0});
    farOff.pointA = 0, farOff.pointB = 1, farOff.pointC = huge;
    GlobalSettings->fromX = 5, GlobalSettings->fromY = 6, GlobalSettings->fromZ = 7;
    GlobalSettings->atX = -5, GlobalSettings->atY = 0.5, GlobalSettings->atZ = 0;
    save(path("scene.scn"));
    // The sphere, the face on the far point and that point.
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(2, 1).c_str()}});

    fileNew();
    boxes.clear();
    load(path("scene.scn"));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    // Attribute 0's object first: the parallelogram over D, A, B and its fourth corner.
    const Vertex fourth = {A[0] + B[0] - D[0], A[1] + B[1] - D[1], A[2] + B[2] - D[2]};
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{D, A, B, fourth, A, B, C}));
    EXPECT_EQ(sceneTriangles(), (std::vector<std::array<int32_t, 4>>{{0, 1, 2, 0}, {1, 3, 2, 0}, {4, 5, 6, 1}}));
    EXPECT_STREQ(AttributeTable[1]->name, "Red");
    expectDiffuse(1, {255, 128, 51});
    EXPECT_EQ(GlobalSettings->fromZ, 7.0);
    EXPECT_EQ(GlobalSettings->atY, 0.5);
}

// Only faces carry points: a point that no written face uses is counted (a
// primitive's centre, a corner of a face left out); one that a written face
// uses goes with it.
TEST_F(SculpturaFormat, PointsThatNoFaceUsesAreCounted)
{
    const struct {
        const char* name;
        std::function<void(HWND)> add;  // to the triangle A, B, C on points 0, 1, 2
        qntest::LeftOutCounts leftOut;
        std::vector<Vertex> back;
    } cases[] = {
        {"nothing more", [](HWND) {}, {}, {A, B, C}},
        {"a point of nothing", [](HWND w) { addPoint(w, D); }, {0, 1}, {A, B, C}},
        {"five points of nothing",
         [](HWND w) {
             for (int i = 0; i < 5; ++i)
                 addPoint(w, {double(i), 9, 9});
         },
         {0, 5}, {A, B, C}},
        {"a sphere on a point of its own",
         [](HWND w) { ObjectTable[NewObject(OBJ_SPHERE)]->sphere.center = addPoint(w, D); }, {1, 1}, {A, B, C}},
        {"a light on a corner of the triangle", [](HWND) { ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light.center = 1; },
         {1}, {A, B, C}},
        {"a face on a point beyond single precision",
         [](HWND w) {
             PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
             t.pointA = 0, t.pointB = addPoint(w, D), t.pointC = addPoint(w, {1e300, 0, 0});
         },
         {1, 2}, {A, B, C}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        for (const Vertex& v : {A, B, C})
            addPoint(window(), v);
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.pointA = 0, t.pointB = 1, t.pointC = 2;
        c.add(window());
        save(path("points.scn"));
        if (c.leftOut.total() == 0)
            EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        else
            qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(c.leftOut).c_str()}});
        fileNew();
        boxes.clear();
        load(path("points.scn"));
        EXPECT_EQ(scenePoints(), c.back);
    }
}

struct UnwritableCase {
    const char* name;
    double diffuse;     // red part of attribute 1's colour
    Vertex fifth;       // point 4
    int16_t kind;       // of attribute 1's face on points 0, 3, 4
    qntest::LeftOutCounts leftOut;  // none: no box
};

// A face whose colour the object's bytes cannot hold (not finite, or
// beyond 0..255 once scaled), or whose corners single precision cannot
// hold, is left out, and one box counts it, the two points that only it
// uses and the attribute whose colour is lost; the rest reads back.
TEST_F(SculpturaFormat, WriterLeavesOutWhatItsBytesCannotHold)
{
    const qntest::LeftOutCounts colour = {1, 2, 1}, corner = {1, 2};
    const UnwritableCase cases[] = {
        {"a colour and corners that fit", 1.0, {0, 1, 1}, OBJ_POLYGON, {}},
        {"a colour that is not a number", std::nan(""), {0, 1, 1}, OBJ_POLYGON, colour},
        {"a colour above one", 1.01, {0, 1, 1}, OBJ_POLYGON, colour},
        {"a colour below nought", -0.5, {0, 1, 1}, OBJ_POLYGON, colour},
        {"a corner beyond single", 1.0, {0, 3.4028236e38, 1}, OBJ_POLYGON, corner},
        {"a fourth corner beyond single", 1.0, {0, 0, 3e38}, OBJ_PARALLELOGRAM, corner},
    };
    for (const UnwritableCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        // Point 3 lies at 3e38 in z too, so that 3 + 4 - 0 passes single precision.
        for (const Vertex& v : {A, B, C, Vertex{0, 0, 3e38}, c.fifth})
            addPoint(window(), v);
        const int16_t red = NewAttribute();
        snprintf(AttributeTable[red]->name, sizeof AttributeTable[red]->name, "%s", "Red");
        const double diffuse[3] = {c.diffuse, 0, 1};
        memcpy(AttributeTable[red]->diffuse, diffuse, sizeof diffuse);
        PolygonRec& good = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        good.kind = OBJ_POLYGON, good.pointA = 0, good.pointB = 1, good.pointC = 2, good.attribute = 0;
        PolygonRec& tested = ObjectTable[NewObject(c.kind)]->polygon;
        tested.kind = c.kind, tested.pointA = 0, tested.pointB = 3, tested.pointC = 4, tested.attribute = red;
        save(path("scene.scn"));
        if (c.leftOut.total())
            qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(c.leftOut).c_str()}});
        else
            EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();

        fileNew();
        boxes.clear();
        load(path("scene.scn"));
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        if (c.leftOut.total()) {
            EXPECT_EQ(scenePoints(), (std::vector<Vertex>{A, B, C}));
            EXPECT_EQ(LastObject, 0);
        } else {
            ASSERT_EQ(LastObject, 1);
            EXPECT_STREQ(AttributeTable[1]->name, "Red");
            expectDiffuse(1, {255, 0, 255});
        }
    }
}

// More than 15,000 points of one attribute go out as several objects.
TEST_F(SculpturaFormat, LargeAttributeIsWrittenAsSeveralObjects)
{
    const int32_t triangles = 6000;  // 18,000 points
    for (int32_t i = 0; i < triangles; ++i) {
        const int32_t a = addPoint(window(), {double(i), 0, 0});
        const int32_t b = addPoint(window(), {double(i), 1, 0});
        const int32_t c = addPoint(window(), {double(i), 0, 1});
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.pointA = a, t.pointB = b, t.pointC = c;
    }
    save(path("large.scn"));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    fileNew();
    load(path("large.scn"));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    ASSERT_EQ(LastObject, triangles - 1);
    ASSERT_EQ(LastPoint, 3 * triangles - 1);
    EXPECT_EQ(LastAttribute, 1);  // the second object of attribute 0 gets an attribute of its own
    for (int32_t i = 0; i < triangles; i += 599) {
        const PolygonRec& t = ObjectTable[i]->polygon;
        EXPECT_EQ(PointTable[t.pointA]->x, double(i));
        EXPECT_EQ(PointTable[t.pointB]->y, 1.0);
        EXPECT_EQ(PointTable[t.pointC]->z, 1.0);
    }
}

}  // namespace

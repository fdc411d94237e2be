// The steps that the format libraries share: a reader's new point from three
// numbers, a faces-only writer's choice of which objects it can write, a
// writer's count of the points its objects do not carry, and the box that
// names what a save left out. Run against a small scene of their own, so
// that each case shows the one fault it is about.
#include <gtest/gtest.h>
#include <float.h>
#include <math.h>

#include <memory>
#include <string>
#include <vector>

#include "plugins/support/scenesteps.h"

namespace {

// A scene as a library sees it: tables of records and their last indices,
// and a host that makes zero-filled points (or refuses them).
struct SmallScene {
    std::vector<std::unique_ptr<PointRec>> pointRecords;
    std::vector<std::unique_ptr<ObjectRec>> objectRecords;
    std::vector<PointRec*> points;
    std::vector<ObjectRec*> objects;
    int32_t lastPoint = -1;
    int32_t lastObject = -1;
    int16_t lastAttribute = -1;
    bool refuse = false;
    int asked = 0;  // how often the host was asked for a point

    // The tables stay where they are, as the program's do, while records are
    // added.
    SmallScene()
    {
        points.reserve(64);
        objects.reserve(64);
    }

    PluginHost host()
    {
        PluginHost h = {};
        h.context = this;
        h.newPoint = [](void* context) -> int32_t {
            auto* scene = static_cast<SmallScene*>(context);
            ++scene->asked;
            if (scene->refuse)
                return -1;
            scene->addPoint(0, 0, 0);
            return scene->lastPoint;
        };
        return h;
    }
    PluginBlock block()
    {
        PluginBlock b = {};
        b.lastPoint = &lastPoint;
        b.lastObject = &lastObject;
        b.lastAttribute = &lastAttribute;
        b.points = points.data();
        b.objects = objects.data();
        return b;
    }
    int32_t addPoint(double x, double y, double z)
    {
        pointRecords.push_back(std::make_unique<PointRec>(PointRec{x, y, z, 0, 0, 0, 0}));
        points.push_back(pointRecords.back().get());
        return lastPoint = int32_t(points.size()) - 1;
    }
    // A record in the table beyond the last point, as one freed at the
    // end of the scene: no longer a point of the scene.
    int32_t addPointBeyondLast()
    {
        const int32_t index = addPoint(0, 0, 0);
        --lastPoint;
        return index;
    }
    // A record whose slot is empty, as a point freed and not yet reused.
    int32_t addEmptyPoint()
    {
        points.push_back(nullptr);
        return lastPoint = int32_t(points.size()) - 1;
    }
    const ObjectRec* face(int16_t kind, int32_t a, int32_t b, int32_t c)
    {
        auto object = std::make_unique<ObjectRec>();
        object->polygon = {kind, 1, 0, a, b, c};
        objectRecords.push_back(std::move(object));
        return objectRecords.back().get();
    }
    const ObjectRec* sphere(int32_t center)
    {
        auto object = std::make_unique<ObjectRec>();
        object->sphere = {OBJ_SPHERE, 1, 0, center, 1.0};
        objectRecords.push_back(std::move(object));
        return objectRecords.back().get();
    }
    // A primitive of `kind` on its centre, each kind's centre in its own field.
    const ObjectRec* primitive(int16_t kind, int32_t center)
    {
        auto object = std::make_unique<ObjectRec>();
        object->header.kind = kind;
        switch (kind) {
        case OBJ_SPHERE: object->sphere.center = center; break;
        case OBJ_ANNULUS: object->annulus.center = center; break;
        case OBJ_SUPERQUADRIC: object->superq.center = center; break;
        case OBJ_WAVESOURCE: object->wave.center = center; break;
        default: object->light.center = center; break;
        }
        objectRecords.push_back(std::move(object));
        return objectRecords.back().get();
    }
};

TEST(NewScenePoint, MakesThePointWithItsValuesAndActiveFlag)
{
    for (uint8_t active : {uint8_t(0), uint8_t(1)}) {
        SmallScene scene;
        scene.addPoint(9, 9, 9);
        const PluginHost host = scene.host();
        long notFinite = 0;
        int32_t index = -7;
        ASSERT_TRUE(NewScenePoint(&host, scene.points.data(), 1.5, -2.25, 1e300, active, &notFinite, &index));
        ASSERT_EQ(index, 1);
        const PointRec& made = *scene.points[1];
        EXPECT_EQ(made.x, 1.5);
        EXPECT_EQ(made.y, -2.25);
        EXPECT_EQ(made.z, 1e300);
        EXPECT_EQ(made.active, active);
        EXPECT_EQ(notFinite, 0);
    }
}

TEST(NewScenePoint, MakesNothingForNumbersThatAreNotFiniteAndCountsEach)
{
    const double inf = HUGE_VAL;
    const double cases[][3] = {{NAN, 0, 0}, {0, inf, 0}, {0, 0, -inf}, {NAN, inf, -inf}};
    SmallScene scene;
    const PluginHost host = scene.host();
    long notFinite = 3;  // counts from earlier records of the same load
    for (const auto& xyz : cases) {
        int32_t index = 5;
        EXPECT_TRUE(NewScenePoint(&host, scene.points.data(), xyz[0], xyz[1], xyz[2], 1, &notFinite, &index));
        EXPECT_EQ(index, -1);
    }
    EXPECT_EQ(notFinite, 3 + 4);
    EXPECT_EQ(scene.asked, 0) << "no record is asked for";
    EXPECT_EQ(scene.lastPoint, -1);
}

TEST(NewScenePoint, AnswersFalseWhenTheProgramRefusesThePoint)
{
    SmallScene scene;
    scene.refuse = true;
    const PluginHost host = scene.host();
    long notFinite = 0;
    int32_t index = 5;
    EXPECT_FALSE(NewScenePoint(&host, scene.points.data(), 1, 2, 3, 1, &notFinite, &index));
    EXPECT_EQ(index, -1);
    EXPECT_EQ(notFinite, 0) << "a refused point is no value left out";
    EXPECT_EQ(scene.asked, 1);
}

bool fitsSmall(double value) { return fabs(value) <= 100.0; }

TEST(TakeWritableFace, TakesATriangleWithItsThreeCorners)
{
    SmallScene scene;
    const int32_t a = scene.addPoint(1, 2, 3), b = scene.addPoint(4, 5, 6), c = scene.addPoint(7, 8, 9);
    const ObjectRec* triangle = scene.face(OBJ_POLYGON, c, a, b);
    const PluginBlock block = scene.block();
    WritableFace taken;
    long leftOut = 0;
    ASSERT_TRUE(TakeWritableFace(block, triangle, FitsDouble, &taken, &leftOut));
    EXPECT_EQ(leftOut, 0);
    EXPECT_FALSE(taken.parallelogram);
    EXPECT_EQ(taken.corners, 3);
    EXPECT_EQ(taken.face, &triangle->polygon);
    const int32_t points[3] = {c, a, b};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(taken.corner[k].point, points[k]);
        EXPECT_EQ(taken.corner[k].x, scene.points[points[k]]->x);
        EXPECT_EQ(taken.corner[k].y, scene.points[points[k]]->y);
        EXPECT_EQ(taken.corner[k].z, scene.points[points[k]]->z);
    }
}

TEST(TakeWritableFace, GivesAParallelogramItsFourthCornerOppositeA)
{
    SmallScene scene;
    const int32_t a = scene.addPoint(1, 2, 1), b = scene.addPoint(4, 1, 2), c = scene.addPoint(1, 6, 3);
    const PluginBlock block = scene.block();
    WritableFace taken;
    long leftOut = 0;
    ASSERT_TRUE(TakeWritableFace(block, scene.face(OBJ_PARALLELOGRAM, a, b, c), FitsDouble, &taken, &leftOut));
    EXPECT_TRUE(taken.parallelogram);
    EXPECT_EQ(taken.corners, 4);
    EXPECT_EQ(taken.corner[3].point, -1) << "no scene point holds the fourth corner";
    EXPECT_EQ(taken.corner[3].x, 4.0);
    EXPECT_EQ(taken.corner[3].y, 5.0);
    EXPECT_EQ(taken.corner[3].z, 4.0);
    EXPECT_EQ(leftOut, 0);
}

// Whatever the fault, and however many an object has, it is counted once.
TEST(TakeWritableFace, CountsEachObjectItCannotWriteOnce)
{
    SmallScene scene;
    const int32_t a = scene.addPoint(0, 0, 0), b = scene.addPoint(1, 0, 0), c = scene.addPoint(0, 1, 0);
    const int32_t far = scene.addPoint(0, 0, 1000), notFinite = scene.addPoint(NAN, 0, 0);
    const int32_t empty = scene.addEmptyPoint();
    const int32_t beyond = scene.addPointBeyondLast();
    struct Case {
        const char* what;
        const ObjectRec* object;
        bool (*fits)(double);
    } cases[] = {
        {"no record", nullptr, FitsDouble},
        {"a sphere", scene.sphere(a), FitsDouble},
        {"a point number below the table", scene.face(OBJ_POLYGON, a, -1, c), FitsDouble},
        {"a point number beyond the last point", scene.face(OBJ_POLYGON, a, b, beyond), FitsDouble},
        {"an empty point slot", scene.face(OBJ_PARALLELOGRAM, empty, b, c), FitsDouble},
        {"a corner the format cannot hold", scene.face(OBJ_POLYGON, a, b, far), fitsSmall},
        {"a corner that is not finite", scene.face(OBJ_POLYGON, notFinite, b, c), FitsDouble},
        {"two faults at once", scene.face(OBJ_PARALLELOGRAM, far, beyond, notFinite), fitsSmall},
    };
    const PluginBlock block = scene.block();
    for (const Case& one : cases) {
        long leftOut = 10;
        WritableFace taken;
        EXPECT_FALSE(TakeWritableFace(block, one.object, one.fits, &taken, &leftOut)) << one.what;
        EXPECT_EQ(leftOut, 11) << one.what;
    }
}

// Only a parallelogram has a fourth corner to ask about: a triangle on the
// same three points is written even where B + C - A would not fit.
TEST(TakeWritableFace, AsksTheFourthCornerOfAParallelogramOnly)
{
    SmallScene scene;
    const int32_t a = scene.addPoint(-60, 0, 0), b = scene.addPoint(60, 0, 0), c = scene.addPoint(0, 60, 0);
    const int32_t d = scene.addPoint(DBL_MAX, 0, 0);
    const PluginBlock block = scene.block();
    struct Case {
        const char* what;
        int16_t kind;
        int32_t a, b, c;
        bool (*fits)(double);
        bool taken;
    } cases[] = {
        {"a triangle", OBJ_POLYGON, a, b, c, fitsSmall, true},
        {"a parallelogram whose fourth corner is beyond the format", OBJ_PARALLELOGRAM, a, b, c, fitsSmall, false},
        {"a triangle where B + C - A would overflow", OBJ_POLYGON, a, d, d, FitsDouble, true},
        {"a parallelogram whose fourth corner overflows", OBJ_PARALLELOGRAM, a, d, d, FitsDouble, false},
    };
    for (const Case& one : cases) {
        long leftOut = 0;
        WritableFace taken;
        EXPECT_EQ(TakeWritableFace(block, scene.face(one.kind, one.a, one.b, one.c), one.fits, &taken, &leftOut),
                  one.taken)
            << one.what;
        EXPECT_EQ(leftOut, one.taken ? 0 : 1) << one.what;
    }
}

// A point is lost when no written object stands on it: one of its own, or
// the centre of an object left out; one that a written object shares with a
// left-out one is carried.
TEST(CarriedPoints, CountsThePointsThatNoWrittenObjectStandsOn)
{
    SmallScene scene;
    const int32_t a = scene.addPoint(0, 0, 0), b = scene.addPoint(1, 0, 0), c = scene.addPoint(0, 1, 0);
    scene.addPoint(5, 6, 7);  // a point of its own
    const int32_t leftOutCentre = scene.addPoint(2, 2, 2);
    scene.addEmptyPoint();
    const int32_t beyond = scene.addPointBeyondLast();
    const PluginBlock block = scene.block();
    CarriedPoints carried;
    CarryPoints(&carried, block, scene.face(OBJ_PARALLELOGRAM, a, b, c));
    CarryPoints(&carried, block, nullptr);
    // Written, but on points the scene does not have.
    CarryPoints(&carried, block, scene.face(OBJ_POLYGON, -1, beyond, a));
    scene.sphere(leftOutCentre);  // left out: never carried
    scene.sphere(b);
    EXPECT_EQ(PointsNotCarried(carried, block), 2);
    EXPECT_EQ(PointsNotCarried(CarriedPoints(), block), 5) << "nothing written: every point of the scene";
}

// Every kind of object carries the points it stands on: a face its three
// corners, a primitive its centre.
TEST(CarriedPoints, TakesThePointsOfEveryKind)
{
    const int16_t primitives[] = {OBJ_SPHERE, OBJ_ANNULUS, OBJ_SUPERQUADRIC, OBJ_WAVESOURCE, OBJ_LIGHTSOURCE};
    for (int16_t kind : primitives) {
        SmallScene scene;
        scene.addPoint(0, 0, 0);
        const int32_t centre = scene.addPoint(1, 1, 1);
        scene.addPoint(2, 2, 2);
        const PluginBlock block = scene.block();
        CarriedPoints carried;
        CarryPoints(&carried, block, scene.primitive(kind, centre));
        EXPECT_EQ(PointsNotCarried(carried, block), 2) << "kind " << kind;
    }
    for (int16_t kind : {OBJ_POLYGON, OBJ_PARALLELOGRAM}) {
        SmallScene scene;
        const int32_t a = scene.addPoint(0, 0, 0), b = scene.addPoint(1, 0, 0), c = scene.addPoint(0, 1, 0);
        scene.addPoint(2, 2, 2);
        const PluginBlock block = scene.block();
        CarriedPoints carried;
        CarryPoints(&carried, block, scene.face(kind, c, a, b));
        EXPECT_EQ(PointsNotCarried(carried, block), 1) << "kind " << kind;
    }
}

struct Box {
    std::string text, caption;
    unsigned style;
};

std::vector<Box> ShownFor(const LeftOut& leftOut)
{
    std::vector<Box> shown;
    PluginHost host = {};
    host.context = &shown;
    host.message = [](void* context, bool, const char* text, const char* caption, unsigned style) {
        static_cast<std::vector<Box>*>(context)->push_back({text, caption, style});
    };
    ShowUnwritableLeftOut(&host, leftOut);
    return shown;
}

LeftOut Counts(long objects, long points, long attributes, long textures, long settings)
{
    LeftOut leftOut;
    leftOut.objects = objects, leftOut.points = points, leftOut.attributes = attributes;
    leftOut.textures = textures, leftOut.settings = settings;
    return leftOut;
}

// The box after a save says which records were left out, kind by kind, in
// one sentence; one record is "it", more are "them".
TEST(ShowUnwritableLeftOut, NamesEachKindThatWasLeftOut)
{
    const std::string it = " was left out of the file: this format cannot carry it.";
    const std::string them = " were left out of the file: this format cannot carry them.";
    const struct {
        LeftOut leftOut;
        std::string text;
    } cases[] = {
        {Counts(1, 0, 0, 0, 0), "1 object" + it},
        {Counts(0, 1, 0, 0, 0), "1 point that no written object uses" + it},
        {Counts(0, 0, 1, 0, 0), "1 attribute" + it},
        {Counts(0, 0, 0, 1, 0), "1 texture" + it},
        {Counts(0, 0, 0, 0, 1), "1 global setting" + it},
        {Counts(2, 6, 0, 0, 0), "2 objects and 6 points that no written object uses" + them},
        {Counts(1, 1, 0, 0, 0), "1 object and 1 point that no written object uses" + them},
        {Counts(0, 3, 0, 0, 0), "3 points that no written object uses" + them},
        {Counts(4, 0, 0, 0, 2), "4 objects and 2 global settings" + them},
        {Counts(0, 0, 2, 3, 0), "2 attributes and 3 textures" + them},
        {Counts(5, 4, 3, 2, 1),
         "5 objects, 4 points that no written object uses, 3 attributes, 2 textures and 1 global setting" + them},
        {Counts(1000000, 2000000, 0, 0, 0), "1000000 objects and 2000000 points that no written object uses" + them},
    };
    for (const auto& one : cases) {
        const std::vector<Box> shown = ShownFor(one.leftOut);
        ASSERT_EQ(shown.size(), 1u) << one.text;
        EXPECT_EQ(shown[0].text, one.text);
        EXPECT_EQ(shown[0].caption, "Warning");
        EXPECT_EQ(shown[0].style, unsigned(BOX_OK | BOX_ICONEXCLAMATION));
    }
    EXPECT_TRUE(ShownFor(LeftOut()).empty()) << "nothing left out, no box";
}

}  // namespace

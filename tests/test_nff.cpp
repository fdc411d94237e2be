// The NFF format through the real QNNFF library, bound by the program and
// driven on the real main window: keywords and their edge cases, cone and
// cylinder tessellation, hostile files, record limits, progress, real files
// made by other programs, and the writer.
#include <math.h>
#include <string.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

class NffFormat : public qntest::FormatTest {
protected:
    NffFormat() : FormatTest(LIB_QNNFF, "nff") {}
    void expectOneBox(const std::string& text)
    {
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, text);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error load File");
        EXPECT_EQ(boxes.boxes()[0].owner, window());
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONINFORMATION));
    }
    // Loads `record` between a whole sphere and a whole light and sphere:
    // the record is left out and the rest is read as the whole file gives
    // it, the background never touched. `fromAfterNew`: the camera's x as
    // File New left it.
    void loadBetweenWholeRecords(const std::string& record);
    double fromAfterNew = 0;
};

struct Vec {
    double x, y, z;
};
Vec at(int32_t point) { return {PointTable[point]->x, PointTable[point]->y, PointTable[point]->z}; }
Vec sub(Vec a, Vec b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
double length(Vec a) { return sqrt(dot(a, a)); }

void expectPoint(int32_t index, double x, double y, double z, double tolerance = 0)
{
    ASSERT_GE(index, PT_CURSOR);
    ASSERT_LE(index, LastPoint);
    EXPECT_NEAR(PointTable[index]->x, x, tolerance) << "point " << index;
    EXPECT_NEAR(PointTable[index]->y, y, tolerance) << "point " << index;
    EXPECT_NEAR(PointTable[index]->z, z, tolerance) << "point " << index;
}

void expectTriangle(int32_t object, int32_t a, int32_t b, int32_t c)
{
    ASSERT_LE(object, LastObject);
    const PolygonRec& t = ObjectTable[object]->polygon;
    EXPECT_EQ(t.kind, OBJ_POLYGON);
    EXPECT_EQ(t.pointA, a) << "object " << object;
    EXPECT_EQ(t.pointB, b) << "object " << object;
    EXPECT_EQ(t.pointC, c) << "object " << object;
}

void NffFormat::loadBetweenWholeRecords(const std::string& record)
{
    fileNew();
    boxes.clear();
    const double background = GlobalSettings->backgroundB;
    fromAfterNew = GlobalSettings->fromX;
    loadText("s 1 2 3 4\n" + record + "l 1 0 0\ns 5 6 7 8\n");
    ASSERT_EQ(LastObject, 2);
    ASSERT_EQ(LastPoint, 2);
    EXPECT_EQ(LastAttribute, 0);
    EXPECT_EQ(ObjectTable[1]->light.kind, OBJ_LIGHTSOURCE);
    expectPoint(1, 1, 0, 0);
    expectPoint(2, 5, 6, 7);
    EXPECT_EQ(GlobalSettings->backgroundB, background);
}

const char* const ViewBlock = "v\nfrom 1 2 3\nat 4 5 6\nup 0 1 0\nangle 45\nhither 1\nresolution 640 480\n";

struct Case {
    const char* name;
    std::string text;
    int32_t lastPoint, lastObject;
    int16_t lastAttribute;
    std::string box;  // empty: no box
    std::function<void()> check;
};

// Keywords into a fresh scene, with what each makes and the box that ends
// the load; what was made before a box stays.
TEST_F(NffFormat, KeywordsAndTheirEdgeCases)
{
    const std::string longToken(200, 't');
    const Case cases[] = {
        {"a cylinder along z: 20 points, 20 triangles, apex ring at z 10", "c 0 0 0 1 0 0 10 1\n", 19, 19, 0, "",
         [] {
             for (int32_t i = 0; i < 20; ++i) {
                 EXPECT_NEAR(PointTable[i]->z, i < 10 ? 10.0 : 0.0, 1e-5) << i;
                 EXPECT_NEAR(hypot(PointTable[i]->x, PointTable[i]->y), 1.0, 1e-6) << i;
                 EXPECT_EQ(PointTable[i]->active, 1);
             }
             expectTriangle(0, 0, 11, 10);
             expectTriangle(1, 0, 1, 11);
             expectTriangle(18, 9, 0, 10);
             expectTriangle(19, 9, 10, 19);
         }},
        {"a cone along y: 11 points, 10 triangles", "c 0 0 0 1 0 5 0 0\n", 10, 9, 0, "",
         [] {
             expectPoint(0, 0, 5, 0, 1e-6);
             for (int32_t i = 1; i <= 10; ++i) {
                 EXPECT_NEAR(PointTable[i]->y, 0.0, 1e-6) << i;
                 EXPECT_NEAR(hypot(PointTable[i]->x, PointTable[i]->z), 1.0, 1e-6) << i;
             }
             expectTriangle(0, 0, 2, 1);
             expectTriangle(8, 0, 10, 9);
             expectTriangle(9, 0, 1, 10);
         }},
        {"a light, then a polygon on its own points", "l 1 2 3\np 3\n0 0 0\n1 0 0\n0 1 0\n", 3, 1, 0, "",
         [] {
             const LightSourceRec& l = ObjectTable[0]->light;
             EXPECT_EQ(l.kind, OBJ_LIGHTSOURCE);
             EXPECT_EQ(l.center, 0);
             EXPECT_EQ(l.spherical, 1);
             EXPECT_EQ(l.color[2], 1.0);
             EXPECT_NEAR(l.fallOff, sqrt(14.0), 1e-6);
             EXPECT_EQ(l.radius, 1.0);
             expectTriangle(1, 1, 2, 3);
         }},
        {"a light line, then a keyword: the keyword is read", "l 1 2 3\ns 0 0 0 1\n", 1, 1, 0, "",
         [] { EXPECT_EQ(ObjectTable[1]->sphere.kind, OBJ_SPHERE); }},
        {"a light's colour is read and dropped", "l 1 2 3 -0.5 .5 1\ns 0 0 0 1\n", 1, 1, 0, "",
         [] { EXPECT_EQ(ObjectTable[0]->light.color[0], 1.0); }},
        {"a fill before any object changes attribute 0", "f 0.5 0.25 1 1 0 0 0 1.5\ns 0 0 0 2\n", 0, 0, 0, "",
         [] {
             const AttributeRec& a = *AttributeTable[0];
             EXPECT_EQ(a.diffuse[0], 0.5);
             EXPECT_EQ(a.diffuse[1], 0.25);
             EXPECT_EQ(a.diffuse[2], 1.0);
             EXPECT_EQ(a.refraction, 1.5);
             EXPECT_EQ(ObjectTable[0]->sphere.radius, 2.0);
         }},
        {"a fill after a sphere adds the attribute that later objects use",
         "s 0 0 0 1\nf 1 0 0 1 0 0 0 1\ns 1 1 1 1\np 3 0 0 0 1 0 0 0 1 0\n", 4, 2, 1, "",
         [] {
             EXPECT_EQ(ObjectTable[0]->sphere.attribute, 0);
             EXPECT_EQ(ObjectTable[1]->sphere.attribute, 1);
             EXPECT_EQ(ObjectTable[2]->polygon.attribute, 1);
             EXPECT_EQ(AttributeTable[1]->diffuse[0], 1.0);
             EXPECT_EQ(CurrentAttribute, 1);
         }},
        {"the viewpoint sets camera, target and image size", ViewBlock, -1, -1, 0, "",
         [] {
             expectPoint(PT_CAMERA, 1, 2, 3);
             expectPoint(PT_TARGET, 4, 5, 6);
             EXPECT_EQ(GlobalSettings->fromZ, 3.0);
             EXPECT_EQ(GlobalSettings->atX, 4.0);
             EXPECT_EQ(GlobalSettings->columns, 640.0);
             EXPECT_EQ(GlobalSettings->rows, 480.0);
             EXPECT_EQ(GlobalSettings->imageFrom, 0.0);
             EXPECT_EQ(GlobalSettings->imageTo, 479.0);
         }},
        {"viewpoint entries in any order, repeated",
         "v resolution 10 20 at 0 0 0 at 7 8 9 hither 1 angle 3 up 0 0 1 from 0 0 0\ns 0 0 0 1\n", 0, 0, 0, "",
         [] {
             expectPoint(PT_TARGET, 7, 8, 9);
             EXPECT_EQ(GlobalSettings->imageTo, 19.0);
         }},
        {"background colours become 0 to 255", "b 0.5 0.25 1\n", -1, -1, 0, "",
         [] {
             EXPECT_EQ(GlobalSettings->backgroundR, 127.5);
             EXPECT_EQ(GlobalSettings->backgroundG, 63.75);
             EXPECT_EQ(GlobalSettings->backgroundB, 255.0);
         }},
        {"a polygon patch drops its normals", "pp 4\n0 0 0 9 9 9\n1 0 0 9 9 9\n1 1 0 9 9 9\n0 1 0 9 9 9\n", 3, 1, 0,
         "",
         [] {
             expectPoint(3, 0, 1, 0);
             expectTriangle(0, 0, 1, 2);
             expectTriangle(1, 0, 2, 3);
         }},
        {"comments, one word or many, of any length",
         "# s 1 1 1 1\n#red s 1 1 1 1\n#" + std::string(100000, 'c') + "\ns 0 0 0 1\n", 0, 0, 0, "", nullptr},
        {"a polygon of two points makes no triangle", "p 2\n0 0 0\n1 1 1\n", 1, -1, 0, "", nullptr},
        {"a polygon of no or fewer points makes nothing", "p 0\np -5\ns 0 0 0 1\n", 0, 0, 0, "", nullptr},
        {"a file cut inside its last number, where what is left is a number", "s 0 0 0 1\ns 1 1 1 2.", 1, 1, 0, "",
         [] {
             ASSERT_EQ(LastObject, 1);
             EXPECT_EQ(ObjectTable[1]->sphere.radius, 2.0);
         }},
        {"an unknown token ends the load", "s 0 0 0 1\ntess 4\ns 1 1 1 1\n", 0, 0, 0, "Unknown Token: tess", nullptr},
        {"an unknown word in the viewpoint", "v\nfrom 1 2 3\nzoom 2\n", -1, -1, 0, "Problem in file!", nullptr},
        {"the end of the file inside the viewpoint", "v\nfrom 1 2 3\nat 0 0 0\n", -1, -1, 0,
         "Early EOF encountered!", [] { expectPoint(PT_CAMERA, 1, 2, 3); }},
        {"the end of the file inside a keyword's numbers", "s 0 0 0 1\ns 1 1", 0, 0, 0, "Early EOF encountered!",
         nullptr},
        {"the end of the file inside a polygon", "p 4\n0 0 0\n1 1 1\n2 2", 1, -1, 0, "Early EOF encountered!", nullptr},
        {"a polygon count larger than the file", "p 2000000000\n0 0 0\n1 1 1\n", 1, -1, 0, "Early EOF encountered!",
         nullptr},
        {"a comment ends at a CR alone, as old Macintosh systems end lines",
         "# a sphere\rs 0 0 0 1\r# another\rs 1 1 1 2\r", 1, 1, 0, "",
         [] {
             ASSERT_EQ(LastObject, 1);
             EXPECT_EQ(ObjectTable[1]->sphere.radius, 2.0);
         }},
        {"a token over 127 characters is unknown", "s 0 0 0 1\n" + longToken + "\n", 0, 0, 0,
         "Unknown Token: " + longToken.substr(0, 127), nullptr},
        {"a number token over 127 characters is unknown", "s 0 0 0 1\ns 1 " + std::string(300, '1') + " 1 1\n", 0, 0,
         0, "Unknown Token: " + std::string(127, '1'), nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        if (!c.box.empty())
            expectOneBox(c.box);
        else
            EXPECT_TRUE(boxes.boxes().empty());
        if (c.check)
            c.check();
    }
}

// The rings of cones and cylinders along any axis lie square to the axis,
// at their radii around it, the apex ring at the axis's far end; the fourth
// quadrant and the axis along each coordinate are placed the same way.
TEST_F(NffFormat, RingsLieAroundTheAxisAtTheirRadii)
{
    const struct {
        float base[3];
        float baseRadius;
        float apex[3];
        float apexRadius;
    } cases[] = {
        {{1, 2, 3}, 2, {4, -1, 7}, 0.5f},   {{0, 0, 0}, 1, {-3, 2, 1}, 2},  {{0, 0, 0}, 1, {-3, -2, -1}, 1},
        {{5, 5, 5}, 3, {5, 5, -5}, 1},      {{0, 0, 0}, 1, {0, -4, 0}, 1},  {{0, 0, 0}, 2, {7, 0, 0}, 0},
        {{-1, -1, -1}, 1.5f, {2, 3, 0}, 0}, {{0, 0, 0}, 1, {1, -1, 0.5f}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "axis to " << c.apex[0] << " " << c.apex[1] << " " << c.apex[2]);
        fileNew();
        char line[200];
        snprintf(line, sizeof line, "c %g %g %g %g %g %g %g %g\n", c.base[0], c.base[1], c.base[2], c.baseRadius,
                 c.apex[0], c.apex[1], c.apex[2], c.apexRadius);
        loadText(line);
        EXPECT_TRUE(boxes.boxes().empty());
        const Vec base = {c.base[0], c.base[1], c.base[2]};
        const Vec axis = sub({c.apex[0], c.apex[1], c.apex[2]}, base);
        const double L = length(axis);
        const Vec unit = {axis.x / L, axis.y / L, axis.z / L};
        const bool cone = c.apexRadius == 0;
        ASSERT_EQ(LastPoint, cone ? 10 : 19);
        ASSERT_EQ(LastObject, cone ? 9 : 19);
        for (int32_t i = 0; i <= LastPoint; ++i) {
            const bool apexEnd = cone ? i == 0 : i < 10;
            const Vec d = sub(at(i), base);
            const double along = dot(d, unit);
            const Vec across = {d.x - along * unit.x, d.y - along * unit.y, d.z - along * unit.z};
            EXPECT_NEAR(along, apexEnd ? L : 0.0, 1e-4 * (1 + L)) << i;
            EXPECT_NEAR(length(across), apexEnd ? c.apexRadius : c.baseRadius, 1e-4 * (1 + L)) << i;
        }
        // Neighbouring ring points are a tenth of a turn apart.
        const int32_t first = cone ? 1 : 10;
        const double chord = length(sub(at(first), at(first + 1)));
        EXPECT_NEAR(chord, 2 * c.baseRadius * sin(3.1415927 / 10), 1e-4 * (1 + c.baseRadius));
    }
}

// A record the program refuses ends the load with the reader's own text;
// no triangle refers to a point that was not made.
TEST_F(NffFormat, RefusedRecordsEndTheLoad)
{
    const std::string polygon = "p 3\n0 0 0\n1 0 0\n0 1 0\n";
    const struct {
        const char* text;
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        const char* box;
    } cases[] = {
        {"s 0 0 0 1\ns 1 1 1 1\n", {3 + 1, 100, 100}, 0, 0, "Failed during Allocation of Sphere Point!"},
        {"s 0 0 0 1\ns 1 1 1 1\n", {100, 2 + 1, 100}, 1, 0, "Failed during Allocation of Sphere Object!"},
        {"p 3\n0 0 0\n1 0 0\n0 1 0\n", {3 + 2, 100, 100}, 1, -1, "Failed during Allocation of Polygon Point!"},
        {"p 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n", {100, 2 + 1, 100}, 3, 0, "Failed during Allocation of Polygon Object!"},
        {"pp 3\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n", {3 + 1, 100, 100}, 0, -1,
         "Failed during Allocation of Polygon Patch Point!"},
        {"pp 3\n0 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n", {100, 2, 100}, 2, -1,
         "Failed during Allocation of Polygon Patch Object!"},
        {"c 0 0 0 1 0 0 1 1\n", {3 + 15, 100, 100}, 14, -1, "Failed during Allocation of Cone/Cylinder Point!"},
        {"c 0 0 0 1 0 0 1 0\n", {100, 2 + 4, 100}, 10, 3, "Failed during Allocation of Cone/Cylinder Object!"},
        {"l 1 1 1\nl 2 2 2\n", {3 + 1, 100, 100}, 0, 0, "Failed during Allocation of Light Point!"},
        {"l 1 1 1\n", {100, 2, 100}, 0, -1, "Failed during Allocation of Light Object!"},
        {"s 0 0 0 1\nf 1 0 0 1 0 0 0 1\ns 1 1 1 1\n", {100, 100, 1}, 0, 0,
         "Failed during Allocation of Fill Attribute!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Restart(c.limits);
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        expectOneBox(c.box);
    }
}

// Hostile files: no crash, no hang, every reference valid, at most one box.
TEST_F(NffFormat, HostileFiles)
{
    std::string junk;
    for (int i = 0; i < 4096; ++i)
        junk += char((i * 37 + 11) & 0xFF);
    const std::string cases[] = {
        junk,
        "p 3\n" + junk,
        "c 1e38 1e38 1e38 1e38 -1e38 -1e38 -1e38 1e38\n",
        "c 0 0 0 0 0 0 0 0\nc 1 1 1 1 1 1 1 1\n",
        "s nan inf -inf 0x10\n",
        std::string("s 0 0\0 0 1\n", 11),
        "p 3\n" + std::string(1000, '-') + " 1 1\n",
        "v\n" + std::string(50000, 'v') + "\n",
        "pp 99999999999999999999\n",
        "l",
        "l 1 1 1 -",
        "f 1 1 1 1 1 1 1",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text.substr(0, 40));
        fileNew();
        boxes.clear();
        loadText(text);
        // At most the box that ends the load and one count of each cause.
        int stops = 0, counts = 0;
        for (const auto& box : boxes.boxes()) {
            EXPECT_LE(box.text.size(), 15 + 127u);
            ++(box.caption == "Error load File" ? stops : counts);
        }
        EXPECT_LE(stops, 1);
        EXPECT_LE(counts, 2);
    }
}

// Each keyword is named on the popup's first line, padded to 24
// characters; comments name nothing; no popup, no progress.
TEST_F(NffFormat, ProgressNamesEachKeyword)
{
    qntest::ProgressRecorder recorder;
    HWND popup = recorder.window();
    auto& progressLines = recorder.lines;
    ASSERT_NE(popup, nullptr);
    const std::string text = std::string(ViewBlock) +
                             "# comment\nb 0 0 0\nl 1 1 1\nf 1 1 1 0 0 0 0 1\nc 0 0 0 1 0 0 1 0\ns 0 0 0 1\n"
                             "p 3 0 0 0 1 0 0 0 1 0\npp 3 0 0 0 0 0 1 1 0 0 0 0 1 0 1 0 0 0 1\n";
    progressLines.clear();
    StatusPopup = popup;
    loadText(text);
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Reading Viewer          "}, {STATUS_LINE_1, "Reading BackGround      "},
        {STATUS_LINE_1, "Reading Light           "}, {STATUS_LINE_1, "Reading Fill            "},
        {STATUS_LINE_1, "Reading Cone            "}, {STATUS_LINE_1, "Reading Sphere          "},
        {STATUS_LINE_1, "Reading Polygon         "}, {STATUS_LINE_1, "Reading Polygon Patch   "},
    };
    EXPECT_EQ(progressLines, expected);
    EXPECT_TRUE(boxes.boxes().empty());

    progressLines.clear();
    loadText(text);
    EXPECT_TRUE(progressLines.empty());
}

// Real files written by other programs. They use words beyond the reader's
// keywords (texture names after a fill, "tess"), which end the load there.
TEST_F(NffFormat, RealFiles)
{
    struct RealFile {
        Case file;
        std::string counted;  // a "Warning" box after `box` that counts records left out
    };
    const RealFile cases[] = {
        {{"WithCamera.nff", "", 6, 4, 3, "",
         [] {
             expectPoint(PT_CAMERA, 0, 3, 10);
             expectPoint(PT_TARGET, 0, 0, 0);
             EXPECT_EQ(GlobalSettings->columns, 640.0);
             EXPECT_EQ(GlobalSettings->imageTo, 479.0);
             const float radii[3] = {2.0f, 2.2f, 2.0f};
             for (int i = 0; i < 3; ++i) {
                 EXPECT_EQ(ObjectTable[i]->sphere.attribute, i);
                 EXPECT_EQ(ObjectTable[i]->sphere.radius, double(radii[i]));
             }
             expectPoint(1, 1, -1.5, 1);
             EXPECT_EQ(AttributeTable[0]->diffuse[0], 1.0);
             EXPECT_EQ(AttributeTable[1]->diffuse[1], 1.0);
             EXPECT_EQ(AttributeTable[2]->diffuse[2], 1.0);
             expectTriangle(3, 3, 4, 5);
             expectTriangle(4, 3, 5, 6);
             EXPECT_EQ(ObjectTable[4]->polygon.attribute, 3);
             expectPoint(5, 7, -1, 7);
         }},
         ""},
        {{"cone.nff", "", -1, -1, 0, "Unknown Token: cantfindme.png",
         [] {
             EXPECT_EQ(AttributeTable[0]->diffuse[0], 1.0);
             EXPECT_EQ(AttributeTable[0]->diffuse[1], 0.0);
             EXPECT_EQ(AttributeTable[0]->refraction, 1.0);
         }},
         ""},
        {{"cylinder.nff", "", -1, -1, 0, "Unknown Token: earthCylindric.jpg",
          [] { EXPECT_EQ(AttributeTable[0]->diffuse[1], double(0.9f)); }},
         ""},
        // The blue fill has seven numbers: the comment sign after it stands
        // for its eighth, so the fill is left out, and the comment's words
        // end the load.
        {{"spheres.nff", "", 0, 0, 0, "Unknown Token: Another",
          [] {
              expectPoint(0, 5, 5, 5);
              EXPECT_EQ(ObjectTable[0]->sphere.radius, 3.0);
          }},
         "1 record of the file was left out: a number is missing from it or is not a number (line 8)."},
    };
    for (const RealFile& real : cases) {
        const Case& c = real.file;
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        load(qntest::SourcePath(std::string("tests/data/nff/") + c.name));
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        if (!real.counted.empty())
            qntest::ExpectBoxes(boxes, {{"Error load File", c.box.c_str()}, {"Warning", real.counted.c_str()}});
        else if (!c.box.empty())
            expectOneBox(c.box);
        else
            EXPECT_TRUE(boxes.boxes().empty());
        c.check();
    }
}

void makeSmallScene(HWND window)
{
    GlobalSettings->fromX = 1, GlobalSettings->fromY = 2, GlobalSettings->fromZ = -100;
    GlobalSettings->atX = 0, GlobalSettings->atY = 0.5, GlobalSettings->atZ = 0;
    GlobalSettings->columns = 320, GlobalSettings->rows = 200;
    GlobalSettings->backgroundR = 255, GlobalSettings->backgroundG = 127.5, GlobalSettings->backgroundB = 0;
    AttributeRec* a0 = AttributeTable[0];
    a0->diffuse[0] = 1, a0->diffuse[1] = 0.5, a0->diffuse[2] = 0.25, a0->refraction = 1;
    AttributeRec* a1 = AttributeTable[NewAttribute()];
    a1->diffuse[1] = 1, a1->refraction = 1.5, a1->mirror = 0.25;
    a1->transparency[0] = 0.25, a1->transparency[1] = 0.5, a1->transparency[2] = 0.75;
    const double coords[5][3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {5, 5, 5}, {10, 10, 0.1}};
    for (const auto& c : coords) {
        PointRec* p = PointTable[NewPoint(window)];
        p->x = c[0], p->y = c[1], p->z = c[2];
    }
    auto make = [](int16_t kind) {
        ObjectRec* object = ObjectTable[NewObject(kind)];
        object->header.kind = kind;
        return object;
    };
    PolygonRec& t = make(OBJ_POLYGON)->polygon;
    t.attribute = 1, t.pointA = 0, t.pointB = 1, t.pointC = 2;
    SphereRec& s = make(OBJ_SPHERE)->sphere;
    s.attribute = 0, s.center = 3, s.radius = 2.5;
    LightSourceRec& l = make(OBJ_LIGHTSOURCE)->light;
    l.center = 4, l.spherical = 1, l.color[0] = 1, l.color[1] = 0.5, l.color[2] = 0.25;
    ParallelogramRec& g = make(OBJ_PARALLELOGRAM)->parallelogram;
    g.attribute = 0, g.pointA = 0, g.pointB = 1, g.pointC = 2;
    AnnulusRec& r = make(OBJ_ANNULUS)->annulus;
    r.center = 3, r.radius1 = 1, r.radius2 = 2;
    PolygonRec& broken = make(OBJ_POLYGON)->polygon;
    broken.pointA = 0, broken.pointB = 1, broken.pointC = 99;
}

// The writer puts one item on each line, in single precision; the reader
// takes back what NFF holds: camera, target, image size, background,
// lights (white), fills, spheres and triangles, a parallelogram as two.
TEST_F(NffFormat, WriterOneItemPerLineAndReadBack)
{
    makeSmallScene(window());
    save(path("small.nff"));
    // The annulus has no keyword, and the triangle on point 99 no corner.
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(2).c_str()}});
    boxes.clear();
    EXPECT_EQ(qntest::ReadWholeFile(path("small.nff")),
              "v\nfrom 1 2 -100\nat 0 0.5 0\nup 0 1 0\nangle 45\nhither 1\nresolution 320 200\n"
              "b 1 0.5 0\n"
              "l 10 10 0.1 1 0.5 0.25\n"
              "f 0 1 0 1 0.25 0 0.5 1.5\n"
              "p 3\n0 0 0\n1 0 0\n0 1 0\n"
              "f 1 0.5 0.25 1 0 0 0 1\n"
              "s 5 5 5 2.5\n"
              "p 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n");

    fileNew();
    load(path("small.nff"));
    EXPECT_TRUE(boxes.boxes().empty());
    expectPoint(PT_CAMERA, 1, 2, -100);
    expectPoint(PT_TARGET, 0, 0.5, 0);
    EXPECT_EQ(GlobalSettings->columns, 320.0);
    EXPECT_EQ(GlobalSettings->imageTo, 199.0);
    EXPECT_EQ(GlobalSettings->backgroundR, 255.0);
    EXPECT_EQ(GlobalSettings->backgroundG, 127.5);
    EXPECT_EQ(GlobalSettings->backgroundB, 0.0);
    ASSERT_EQ(LastPoint, 1 + 3 + 1 + 4 - 1);
    ASSERT_EQ(LastObject, 1 + 1 + 1 + 2 - 1);
    ASSERT_EQ(LastAttribute, 2);
    EXPECT_EQ(ObjectTable[0]->light.kind, OBJ_LIGHTSOURCE);
    expectPoint(0, 10, 10, double(0.1f));
    expectTriangle(1, 1, 2, 3);
    EXPECT_EQ(ObjectTable[1]->polygon.attribute, 1);
    EXPECT_EQ(AttributeTable[1]->diffuse[1], 1.0);
    EXPECT_EQ(AttributeTable[1]->refraction, 1.5);
    EXPECT_EQ(ObjectTable[2]->sphere.attribute, 2);
    EXPECT_EQ(ObjectTable[2]->sphere.radius, 2.5);
    expectPoint(4, 5, 5, 5);
    EXPECT_EQ(AttributeTable[2]->diffuse[2], 0.25);
    expectPoint(7, 1, 1, 0);
    expectTriangle(3, 5, 6, 7);
    expectTriangle(4, 5, 7, 8);
    EXPECT_EQ(ObjectTable[4]->polygon.attribute, 2);
}

// A save that may not replace its file (read-only) says so and leaves the
// old one.
TEST_F(NffFormat, FailedSaveLeavesTheOldFile)
{
    const std::string target = path("old.nff");
    dir.write("old.nff", "old scene");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    save(target);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't create file: " + target + "\nThe file is read-only.");
    EXPECT_EQ(qntest::ReadWholeFile(target), "old scene");
}

// Far from the origin single precision overflows on the way: a light's
// distance, a cone's axis. The records that would hold it are not made, the
// rest of the file loads, and one box counts what was left out.
TEST_F(NffFormat, ComputedValuesThatOverflowAreLeftOut)
{
    struct Case {
        const char* name;
        std::string text;
        int leftOut;
    };
    const Case cases[] = {
        {"a light whose distance overflows", "l 3e19 0 0\n", 2},
        {"the same with its colour", "l 0 -2e19 2e19 1 1 1\n", 2},
        {"a cone whose axis overflows", "c 0 0 0 1 2e19 0 0 0\n", 11 + 10},
        {"a cylinder whose axis overflows", "c 0 0 -1e19 1 0 0 3e19 1\n", 20 + 20},
        {"a cylinder between ends of opposite sign near the limit", "c -3e38 0 0 1 3e38 0 0 1\n", 20 + 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText("s 1 2 3 4\n" + c.text + "l 1 0 0\ns 5 6 7 8\n");
        ASSERT_EQ(LastObject, 2);
        ASSERT_EQ(LastPoint, 2);
        EXPECT_EQ(ObjectTable[0]->sphere.kind, OBJ_SPHERE);
        EXPECT_EQ(ObjectTable[1]->light.kind, OBJ_LIGHTSOURCE);
        EXPECT_EQ(ObjectTable[1]->light.fallOff, 1.0);
        expectPoint(1, 1, 0, 0);
        EXPECT_EQ(ObjectTable[2]->sphere.radius, 8.0);
        expectPoint(2, 5, 6, 7);
        const std::string text =
            qntest::NotFiniteText(c.leftOut);
        qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
    }
}

// NFF holds single precision: a record with a number beyond it (a corner,
// a centre, a radius, a setting) is left out whole, the rest of the file
// loads, and one box counts what was left out: the points and triangles of
// a polygon or cone, the point and object of a sphere or light, a setting.
TEST_F(NffFormat, NumbersBeyondSinglePrecisionAreLeftOut)
{
    const struct {
        const char* name;
        std::string text;
        int leftOut;
    } cases[] = {
        {"a polygon corner beyond a double", "p 3\n0 0 0\n1e309 0 0\n0 1 0\n", 3 + 1},
        {"a polygon corner at the largest double", "p 4\n0 0 0\n1 0 0\n1 1 1.79e308\n0 1 0\n", 4 + 2},
        {"a patch corner just past the largest float", "pp 3\n3.4028236e38 0 0 0 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n",
         3 + 1},
        {"a sphere's centre", "s 1e39 0 0 1\n", 2},
        {"a sphere's radius", "s 0 0 0 -1e39\n", 2},
        {"a light", "l 0 1e39 0\n", 2},
        {"a cone's apex", "c 0 0 0 1 0 0 1e39 0\n", 11 + 10},
        {"a cone's apex radius, which makes a ring of 10 points", "c 0 0 0 1 0 0 1 1e39\n", 20 + 20},
        {"a fill's index of refraction", "f 0.5 0.5 0.5 1 0 0 0 1e39\n", 1},
        {"a fill", "f 1e39 0 0 1 0 0 0 1\n", 1},
        {"a background", "b 0 0 1e39\n", 1},
        {"a viewpoint's from", "v\nfrom 1e39 2 3\nat 4 5 6\nup 0 1 0\nangle 45\nhither 1\nresolution 640 480\n", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(loadBetweenWholeRecords(c.text));
        EXPECT_EQ(GlobalSettings->fromX, fromAfterNew);
        qntest::ExpectWarningOrNone(boxes, qntest::NotFiniteText(c.leftOut), window());
    }
}

// A number that a record reads and drops (a patch's normal, a light's
// colour, a fill's Kd, Ks, Shine and T, the viewpoint's up, angle and
// hither) may be beyond single precision: nothing of it reaches the scene,
// so the record is made and nothing is said.
TEST_F(NffFormat, NumbersARecordDropsMayBeBeyondSinglePrecision)
{
    const Case cases[] = {
        {"a patch's normal", "pp 3\n0 0 0 1e39 0 1\n1 0 0 0 0 1\n0 1 0 0 0 1\n", 2, 0, 0, "", nullptr},
        {"a light's colour", "l 1 2 3 1 -1e39 1\n", 0, 0, 0, "", nullptr},
        {"a fill's Kd", "f 0.5 0.25 1 1e39 0 0 0 1.5\n", -1, -1, 0, "", nullptr},
        {"a fill's Ks", "f 0.5 0.25 1 1 -1e39 0 0 1.5\n", -1, -1, 0, "", nullptr},
        {"a fill's Shine", "f 0.5 0.25 1 1 0 3.5e38 0 1.5\n", -1, -1, 0, "", nullptr},
        {"a fill's T", "f 0.5 0.25 1 1 0 0 1e309 1.5\n", -1, -1, 0, "", nullptr},
        {"the viewpoint's up, angle and hither",
         "v\nfrom 1 2 3\nat 4 5 6\nup 0 1e39 0\nangle -1e39\nhither 1e309\nresolution 640 480\n", -1, -1, 0, "",
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, 0);
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        if (c.text[0] == 'f') {
            EXPECT_EQ(AttributeTable[0]->diffuse[1], 0.25);
            EXPECT_EQ(AttributeTable[0]->refraction, 1.5);
        }
        if (c.text[0] == 'v') {
            expectPoint(PT_CAMERA, 1, 2, 3);
            EXPECT_EQ(GlobalSettings->imageTo, 479.0);
        }
    }
}

// The box for records left out for a word in place of a number, naming the
// line where the first starts.
std::string notNumberText(long count, long line)
{
    const std::string at = std::to_string(line);
    if (count == 1)
        return "1 record of the file was left out: a number is missing from it or is not a number (line " + at + ").";
    return std::to_string(count) +
           " records of the file were left out: a number is missing from each or is not a number (the first at "
           "line " +
           at + ").";
}

// A token where a number belongs must be a whole decimal number: a word, a
// number glued to a word, hexadecimal, a decimal comma or an exponent
// without digits leaves its whole record out (even where it stands for a
// number the record drops, since the record's form is broken), the rest of
// the file loads, and one box counts what was left out and names the line
// where the first starts; an infinity or NaN spelt out is a number that is not finite.
TEST_F(NffFormat, WordsWhereNumbersBelongLeaveTheirRecordOut)
{
    const std::string view = "v\nfrom 1 2 3\nat 4 5 6\nup 0 1 0\nangle 45\nhither 1\nresolution 640 480\n";
    auto spoilView = [&](const char* from, const char* to) {
        std::string text = view;
        return text.replace(text.find(from), strlen(from), to);
    };
    const struct {
        const char* name;
        std::string text;
        int leftOut;
        long line;  // 0: the values are not finite
    } cases[] = {
        {"a polygon corner that is a word", "p 3\n0 0 0\n1 abc 0\n0 1 0\n", 3 + 1, 2},
        {"a polygon corner in hexadecimal", "p 4\n0 0 0\n0x10 0 0\n1 1 0\n0 1 0\n", 4 + 2, 2},
        {"a polygon corner cut before its exponent's digits", "p 3\n0 0 0\n1 0 0\n0 1e 0\n", 3 + 1, 2},
        {"a patch corner with a decimal comma", "pp 3\n0 0 0 0 0 1\n0,5 0 0 0 0 1\n0 1 0 0 0 1\n", 3 + 1, 2},
        {"a patch normal that is a word", "pp 3\n0 0 0 0 0 up\n1 0 0 0 0 1\n0 1 0 0 0 1\n", 3 + 1, 2},
        {"a polygon count that is a word", "p x\n", 1, 2},
        {"a polygon count that is no integer", "p 3.5\n", 1, 2},
        {"a sphere centre that is a word", "s 0 abc 0 1\n", 2, 2},
        {"a sphere radius with a number glued to a word", "s 0 0 0 1.5x\n", 2, 2},
        {"a sphere radius of a sign alone", "s 0 0 0 -\n", 2, 2},
        {"a light", "l 1 + 1\n", 2, 2},
        {"a light's colour", "l 1 2 3 0.5 red 1\n", 2, 2},
        {"a fill's colour", "f 1 abc 0 1 0 0 0 1\n", 1, 2},
        {"a fill's Kd", "f 1 0 0 one 0 0 0 1\n", 1, 2},
        {"a background", "b 0 0 blue\n", 1, 2},
        {"a cone's base", "c 0 0 x 1 0 0 1 0\n", 11 + 10, 2},
        {"a cone's apex radius, which is no 0", "c 0 0 0 1 0 0 1 r\n", 20 + 20, 2},
        {"the viewpoint's from", spoilView("from 1 2 3", "from 1 two 3"), 1, 3},
        {"the viewpoint's angle", spoilView("angle 45", "angle wide"), 1, 6},
        {"line ends counted as LF, CR LF, a CR alone and CR CR LF each one, in comments too",
         "# one\r\n# two\r# three\r\r\n\n  \r\n\ts 0 0 0 x\n", 2, 7},
        {"two records: the line of the first", "s 0 0 0 x\np 3\n0 0 0\n1 1 y\n0 1 0\n", 2 + 4, 2},
        {"a missing number: the record's line, not the word's", "s 0 0 0\n\n#\n", 2, 2},
        {"a word wins over a number beyond single precision", "s 1e39 0 0 w\n", 2, 2},
        {"an infinity spelt out", "s inf 0 0 1\n", 2, 0},
        {"a NaN spelt out", "p 3\n0 0 0\nNaN 0 0\n0 1 0\n", 3 + 1, 0},
        {"an infinity spelt out in full", "s 0 0 0 -Infinity\n", 2, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NO_FATAL_FAILURE(loadBetweenWholeRecords(c.text));
        // The viewpoint's other entries are read.
        EXPECT_EQ(GlobalSettings->fromX, c.text.find("from 1 2 3") == std::string::npos ? fromAfterNew : 1.0);
        qntest::ExpectWarningOrNone(
            boxes, c.line ? notNumberText(c.leftOut, c.line) : qntest::NotFiniteText(c.leftOut), window());
    }
}

// NFF holds single precision. The small scene with one value it cannot hold:
// the record holding it (or using it) is left out, one box counts the
// records left out (a point with the object that alone stood on it), and the
// file is otherwise what the whole scene gives.
// Once read back, the scene is one that NFF carries: saving, loading and
// saving it again gives the same file.
TEST_F(NffFormat, WriterLeavesOutWhatSinglePrecisionCannotHold)
{
    const std::string view = "v\nfrom 1 2 -100\nat 0 0.5 0\nup 0 1 0\nangle 45\nhither 1\nresolution 320 200\n";
    const std::string light = "l 10 10 0.1 1 0.5 0.25\n";
    const std::string triangle = "f 0 1 0 1 0.25 0 0.5 1.5\np 3\n0 0 0\n1 0 0\n0 1 0\n";
    const std::string sphere = "s 5 5 5 2.5\n";
    const std::string whole = view + "b 1 0.5 0\n" + light + triangle + "f 1 0.5 0.25 1 0 0 0 1\n" + sphere +
                              "p 4\n0 0 0\n1 0 0\n1 1 0\n0 1 0\n";
    struct Case {
        const char* name;
        std::function<void()> spoil;
        qntest::LeftOutCounts leftOut;
        std::string removed;  // from the whole scene's file
    };
    const Case cases[] = {
        {"nothing", [] {}, {}, ""},
        {"a sphere's centre", [] { PointTable[3]->y = 1e39; }, {1, 1}, sphere},
        {"a sphere's radius", [] { ObjectTable[1]->sphere.radius = NAN; }, {1, 1}, sphere},
        {"a light's colour", [] { ObjectTable[2]->light.color[1] = -1e39; }, {1, 1}, light},
        // Its corners stay with the parallelogram.
        {"a fill's value, with its triangle", [] { AttributeTable[1]->mirror = INFINITY; }, {1, 0, 1}, triangle},
        {"a parallelogram's fourth corner",
         [] {
             const double corners[3][3] = {{0, 0, 0}, {2e38, 0, 0}, {2e38, 1, 0}};
             ParallelogramRec& g = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
             int32_t* refs[3] = {&g.pointA, &g.pointB, &g.pointC};
             for (int k = 0; k < 3; ++k) {
                 const int32_t i = NewPoint(nullptr);
                 PointTable[i]->x = corners[k][0], PointTable[i]->y = corners[k][1], PointTable[i]->z = corners[k][2];
                 memcpy(refs[k], &i, sizeof i);
             }
         },
         {1, 3}, ""},
        {"the camera", [] { GlobalSettings->fromZ = NAN; }, {0, 0, 0, 0, 1}, view},
        {"the image size", [] { GlobalSettings->rows = 1e300; }, {0, 0, 0, 0, 1}, view},
        {"the background", [] { GlobalSettings->backgroundG = INFINITY; }, {0, 0, 0, 0, 1}, "b 1 0.5 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        makeSmallScene(window());
        c.spoil();
        save(path("first.nff"));
        {
            // Besides the annulus and the triangle on point 99 of the small scene.
            qntest::LeftOutCounts counts = c.leftOut;
            counts.objects += 2;
            const std::string text = qntest::UnwritableText(counts);
            qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
        }
        std::string expected = whole;
        if (!c.removed.empty())
            expected.erase(expected.find(c.removed), c.removed.size());
        const std::string first = qntest::ReadWholeFile(path("first.nff"));
        EXPECT_EQ(first, expected);

        fileNew();
        boxes.clear();
        load(path("first.nff"));
        save(path("second.nff"));
        fileNew();
        load(path("second.nff"));
        save(path("third.nff"));
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        EXPECT_EQ(qntest::ReadWholeFile(path("third.nff")), qntest::ReadWholeFile(path("second.nff")));
    }
}

}  // namespace

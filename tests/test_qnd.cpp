// The native scene format through the real QNQN3D library, bound by the
// program and driven on the real main window: round trip, golden bytes,
// damaged files, record limits, progress and safe saving.
#include <string.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string>
#include <vector>

#include "plugins/qnmsgs.h"
#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/onekindeach.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::Chunk;
using qntest::ChunkSized;
using qntest::F64;
using qntest::Form;
using qntest::LE16;
using qntest::LE32;

std::string points(std::initializer_list<std::array<double, 3>> list)
{
    std::string s = LE32(uint32_t(list.size()));
    for (const auto& p : list)
        s += F64(p[0]) + F64(p[1]) + F64(p[2]);
    return s;
}

std::string polygon(int16_t attribute, int32_t a, int32_t b, int32_t c)
{
    return LE16(OBJ_POLYGON) + LE16(attribute) + LE32(uint32_t(a)) + LE32(uint32_t(b)) + LE32(uint32_t(c));
}

std::string sphere(int16_t attribute, int32_t center, double radius)
{
    return LE16(OBJ_SPHERE) + LE16(attribute) + LE32(uint32_t(center)) + F64(radius);
}

std::string attribute(const std::string& name, double diffuseR = 0.0)
{
    std::string s = name.substr(0, 20);
    s.resize(21, '\0');
    s += F64(diffuseR) + std::string(88, '\0') + LE16(0) + std::string(1, '\0');
    return s;
}

std::string counted(uint32_t count, const std::string& records) { return LE32(count) + records; }

const std::string ThreePoints = points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
const std::string OneFace = counted(1, polygon(0, 0, 1, 2));

class NativeFormat : public qntest::FormatTest {
protected:
    NativeFormat() : FormatTest(LIB_QNQN3D, "qnd") {}
};

struct MalformedCase {
    const char* name;
    std::string bytes;
    int32_t lastPoint, lastObject;
    const char* boxCaption;  // null: no box
    std::string boxText;     // what the box says, in part
};

// Damaged and unusual files into a fresh scene: what was read before the
// damage stays, nothing refers to nothing, and at most one box explains.
TEST_F(NativeFormat, MalformedFiles)
{
    const std::string pnts = Chunk("PNTS", ThreePoints);
    const std::string early = " ends early.\nWhat was read before the damage was kept: ";
    const std::string longChunk = " holds a chunk longer than the file.\nWhat was read before the damage was kept: ";
    const std::string belowZero = " holds a count below zero.\nWhat was read before the damage was kept: ";
    const std::string threePoints = "3 points and 0 objects.";
    const MalformedCase cases[] = {
        {"unknown chunk between known ones", Form(pnts + Chunk("XTRA", "12345") + Chunk("FACE", OneFace)), 2, 0,
         nullptr, ""},
        {"unknown chunk claiming more than the file holds",
         Form(pnts + ChunkSized("XTRA", 1000, "1234") + Chunk("FACE", OneFace)), 2, -1, "Warning",
         longChunk + threePoints},
        {"unknown chunk of the largest size", Form(pnts + ChunkSized("XTRA", 0xFFFFFFFFu, "") + Chunk("FACE", OneFace)),
         2, -1, "Warning", longChunk + threePoints},
        {"known chunks with wrong sizes", Form(ChunkSized("PNTS", 0, ThreePoints) + ChunkSized("FACE", 9999, OneFace)),
         2, 0, nullptr, ""},
        {"header only", Form(""), -1, -1, nullptr, ""},
        {"header cut short", std::string("FORM\0\0", 6), -1, -1, "Warning", early + "0 points and 0 objects."},
        {"cut inside PNTS", Form(pnts.substr(0, 8 + 4 + 24 * 2 + 10)), 1, -1, "Warning",
         early + "2 points and 0 objects."},
        {"cut inside FACE",
         Form(pnts + Chunk("FACE", counted(2, polygon(0, 0, 1, 2) + polygon(0, 0, 1, 2).substr(0, 9)))), 2, 0,
         "Warning", early + "3 points and 1 object."},
        {"chunk header cut", Form(pnts + "FA"), 2, -1, "Warning", early + threePoints},
        {"negative count", Form(Chunk("PNTS", LE32(uint32_t(-1))) + pnts), -1, -1, "Warning",
         belowZero + "0 points and 0 objects."},
        {"point count of 0x80000000", Form(pnts + Chunk("PNTS", LE32(0x80000000u) + ThreePoints)), 2, -1, "Warning",
         belowZero + threePoints},
        {"face count of 0x80000000", Form(pnts + Chunk("FACE", LE32(0x80000000u) + polygon(0, 0, 1, 2))), 2, -1,
         "Warning", belowZero + threePoints},
        {"not a FORM file", "FROM" + Form(pnts).substr(4), -1, -1, "Error", "Bad FORM"},
        {"unknown object kind", Form(pnts + Chunk("FACE", counted(2, LE16(9) + polygon(0, 0, 1, 2)))), 2, -1,
         "Error", "Unable to Allocate memory qnqn3d 504"},
        {"face with a point the file lacks",
         Form(pnts + Chunk("FACE", counted(3, polygon(0, 0, 1, 3) + polygon(0, 0, 1, 2) + polygon(0, 0, -1, 2)))), 2,
         0, "Warning", "2 objects in "},
        {"faces before their points", Form(Chunk("FACE", OneFace) + pnts), 2, 0, nullptr, ""},
        {"sphere on a reserved point", Form(pnts + Chunk("FACE", counted(1, sphere(0, PT_CAMERA, 1.0)))), 2, -1,
         "Warning", "1 objects in "},
    };
    for (const MalformedCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, 0);
        if (!c.boxCaption) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].caption, c.boxCaption);
        EXPECT_NE(boxes.boxes()[0].text.find(c.boxText), std::string::npos) << boxes.boxes()[0].text;
        for (int32_t i = 0; i <= LastObject; ++i)
            EXPECT_TRUE(LoadObjectPointRefs(i) && *ObjectPointRefs[0] >= 0 && *ObjectPointRefs[0] <= LastPoint);
    }
}

std::string stoppedEarlyText(const std::string& path, const char* cause, long points, long objects)
{
    return "Damaged Quarnel3d file: " + path + " " + cause + ".\nWhat was read before the damage was kept: " +
           std::to_string(points) + (points == 1 ? " point" : " points") + " and " + std::to_string(objects) +
           (objects == 1 ? " object." : " objects.");
}

// A file cut anywhere after its "FORM" keeps its whole records only and
// says once that it ended early, with what was kept; a cut between two
// chunks is known from the form size. The whole file says nothing.
TEST_F(NativeFormat, FileCutAnywhereKeepsItsWholeRecordsAndSaysSo)
{
    const std::string atts = Chunk("ATTS", counted(2, attribute("A", 0.5) + attribute("B", 0.75)));
    const std::string pnts = Chunk("PNTS", points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}}));
    const std::vector<std::string> objects = {polygon(1, 0, 1, 2), sphere(0, 3, 1.5), polygon(0, 1, 2, 3)};
    std::string records;
    for (const std::string& o : objects)
        records += o;
    const std::string file = Form(atts + pnts + Chunk("FACE", counted(3, records)));
    // Where each whole record ends in the file.
    const size_t attributesAt = 12 + 8 + 4, pointsAt = 12 + atts.size() + 8 + 4;
    std::vector<size_t> objectEnds;
    size_t end = 12 + atts.size() + pnts.size() + 8 + 4;
    for (const std::string& o : objects)
        objectEnds.push_back(end += o.size());
    ASSERT_EQ(objectEnds.back(), file.size());

    const std::string scratch = path("case.qnd");  // where loadBytes puts the file
    for (size_t cut = 4; cut <= file.size(); ++cut) {
        SCOPED_TRACE("cut at " + std::to_string(cut));
        fileNew();
        boxes.clear();
        loadBytes(file.substr(0, cut));
        const long attributes = cut < attributesAt ? 0 : std::min<long>(2, long(cut - attributesAt) / 120);
        const long pointsKept = cut < pointsAt ? 0 : std::min<long>(4, long(cut - pointsAt) / 24);
        long objectsKept = 0;
        for (size_t e : objectEnds)
            objectsKept += e <= cut;
        EXPECT_EQ(LastAttribute, attributes > 1 ? 1 : 0);
        if (attributes > 0) {
            EXPECT_STREQ(AttributeTable[0]->name, "A");
        }
        ASSERT_EQ(LastPoint + 1, pointsKept);
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_EQ(PointTable[i]->x + PointTable[i]->y + PointTable[i]->z, i == 0 ? 0.0 : 1.0) << i;
        ASSERT_EQ(LastObject + 1, objectsKept);
        for (int32_t i = 0; i <= LastObject; ++i)
            EXPECT_EQ(ObjectTable[i]->header.kind, objects[size_t(i)][0]) << i;
        if (cut == file.size()) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        } else {
            const std::string text = stoppedEarlyText(scratch, "ends early", pointsKept, objectsKept);
            qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
        }
    }
}

// Chunks come in any order: faces read before their points, in one chunk
// or with points in two chunks on either side, are made once the whole
// file is read, in file order, on this load's points; a face on a point
// that never comes is still left out and counted.
TEST_F(NativeFormat, FacesBeforeTheirPointsFindThem)
{
    const std::string faces = Chunk(
        "FACE", counted(4, polygon(0, 0, 1, 2) + sphere(0, 3, 2.5) + polygon(0, 3, 2, 1) +
                               LE16(OBJ_LIGHTSOURCE) + LE32(2) + std::string(1, '\1') + F64(1) + F64(1) + F64(1) +
                               F64(0.5) + F64(2) + std::string(1, '\0')));
    const std::string fourPoints = points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}});
    struct {
        const char* name;
        std::string file;
        int32_t scenePoints;  // in the scene before the load
        size_t orphans;
    } cases[] = {
        {"faces first, fresh scene", Form(faces + Chunk("PNTS", fourPoints)), 0, 0},
        {"faces first, after points of the scene", Form(faces + Chunk("PNTS", fourPoints)), 5, 0},
        {"faces between two point chunks",
         Form(Chunk("PNTS", points({{0, 0, 0}, {1, 0, 0}})) + faces +
              Chunk("PNTS", points({{0, 1, 0}, {0, 0, 1}}))),
         2, 0},
        {"faces first, one point too few", Form(faces + Chunk("PNTS", points({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}))), 0,
         2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        for (int32_t i = 0; i < c.scenePoints; ++i)
            PointTable[NewPoint(window())]->x = -1;
        loadBytes(c.file);
        const int32_t base = c.scenePoints;
        if (c.orphans == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
            ASSERT_EQ(LastObject, 3);
            ASSERT_EQ(LastPoint, base + 3);
            EXPECT_EQ(ObjectTable[0]->polygon.kind, OBJ_POLYGON);
            EXPECT_EQ(ObjectTable[0]->polygon.pointA, base + 0);
            EXPECT_EQ(ObjectTable[0]->polygon.pointC, base + 2);
            EXPECT_EQ(ObjectTable[1]->sphere.kind, OBJ_SPHERE);
            EXPECT_EQ(ObjectTable[1]->sphere.center, base + 3);
            EXPECT_EQ(ObjectTable[1]->sphere.radius, 2.5);
            EXPECT_EQ(ObjectTable[2]->polygon.pointA, base + 3);
            EXPECT_EQ(ObjectTable[2]->polygon.pointB, base + 2);
            EXPECT_EQ(ObjectTable[3]->light.kind, OBJ_LIGHTSOURCE);
            EXPECT_EQ(ObjectTable[3]->light.center, base + 2);
            EXPECT_EQ(ObjectTable[3]->light.radius, 2.0);
            EXPECT_EQ(PointTable[base + 3]->z, 1.0);
        } else {
            ASSERT_EQ(LastObject, 1);
            EXPECT_EQ(ObjectTable[0]->polygon.pointC, base + 2);
            EXPECT_EQ(ObjectTable[1]->light.center, base + 2);
            qntest::ExpectBoxes(boxes, {{"Warning", "2 objects in "}});
        }
    }
}

// The second copy of a file follows the first: its faces use its own points
// and all its attributes are added; after File New the points start at 0.
TEST_F(NativeFormat, TwoLoadsInARowAndALoadAfterNew)
{
    dir.write("two.qnd", Form(Chunk("ATTS", counted(2, attribute("A", 0.5) + attribute("B", 0.75))) +
                              Chunk("PNTS", ThreePoints) + Chunk("FACE", counted(1, polygon(1, 2, 1, 0)))));
    load(path("two.qnd"));
    load(path("two.qnd"));
    ASSERT_EQ(LastPoint, 5);
    ASSERT_EQ(LastObject, 1);
    ASSERT_EQ(LastAttribute, 3);
    EXPECT_STREQ(AttributeTable[0]->name, "A");
    EXPECT_STREQ(AttributeTable[2]->name, "A");
    EXPECT_STREQ(AttributeTable[3]->name, "B");
    const PolygonRec& first = ObjectTable[0]->polygon;
    const PolygonRec& second = ObjectTable[1]->polygon;
    EXPECT_EQ(first.attribute, 1);
    EXPECT_EQ(first.pointA, 2);
    EXPECT_EQ(first.pointC, 0);
    EXPECT_EQ(second.attribute, 3);
    EXPECT_EQ(second.pointA, 5);
    EXPECT_EQ(second.pointB, 4);
    EXPECT_EQ(second.pointC, 3);
    EXPECT_EQ(PointTable[4]->x, 1.0);

    fileNew();
    load(path("two.qnd"));
    ASSERT_EQ(LastObject, 0);
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 2);
    EXPECT_EQ(ObjectTable[0]->polygon.attribute, 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Into a scene with attributes but no objects: the file's first attribute
// replaces attribute 0, the rest are added after the scene's, and every face
// finds the attribute its number names; numbers outside go to 0.
TEST_F(NativeFormat, AttributeNumbersMapThroughTheFilesAttributes)
{
    NewAttribute();
    NewAttribute();
    loadBytes(Form(Chunk("ATTS", counted(3, attribute("F0") + attribute("F1") + attribute("F2"))) +
                   Chunk("PNTS", ThreePoints) +
                   Chunk("FACE", counted(5, polygon(0, 0, 1, 2) + polygon(1, 0, 1, 2) + polygon(2, 0, 1, 2) +
                                                polygon(3, 0, 1, 2) + polygon(-1, 0, 1, 2)))));
    ASSERT_EQ(LastAttribute, 4);
    EXPECT_STREQ(AttributeTable[0]->name, "F0");
    EXPECT_STREQ(AttributeTable[3]->name, "F1");
    EXPECT_STREQ(AttributeTable[4]->name, "F2");
    ASSERT_EQ(LastObject, 4);
    const int16_t expected[5] = {0, 3, 4, 0, 0};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ObjectTable[i]->polygon.attribute, expected[i]) << i;
}

// Chunks come in any order: faces read before the attributes still get the
// attribute their number names, into a fresh scene (the first attribute
// replaces attribute 0) and into one that has objects (all are added).
TEST_F(NativeFormat, FacesBeforeTheirAttributesGetTheirOwn)
{
    const std::string file =
        Form(Chunk("PNTS", ThreePoints) +
             Chunk("FACE", counted(4, polygon(2, 0, 1, 2) + sphere(1, 1, 0.5) + polygon(0, 0, 1, 2) +
                                          polygon(7, 0, 1, 2))) +
             Chunk("ATTS", counted(3, attribute("F0") + attribute("F1") + attribute("F2"))));
    struct {
        const char* name;
        bool fresh;
        int16_t expected[4];  // the scene attribute of each face
    } cases[] = {
        {"fresh scene", true, {2, 1, 0, 0}},
        {"scene with objects", false, {3, 2, 1, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        if (!c.fresh)
            ObjectTable[NewObject(OBJ_SPHERE)]->sphere.kind = OBJ_SPHERE;
        const int32_t first = LastObject + 1;
        loadBytes(file);
        ASSERT_EQ(LastObject, first + 3);
        EXPECT_STREQ(AttributeTable[c.expected[0]]->name, "F2");
        EXPECT_EQ(ObjectTable[first]->polygon.attribute, c.expected[0]);
        EXPECT_EQ(ObjectTable[first + 1]->sphere.attribute, c.expected[1]);
        EXPECT_EQ(ObjectTable[first + 2]->polygon.attribute, c.expected[2]);
        EXPECT_EQ(ObjectTable[first + 3]->polygon.attribute, c.expected[3]);
        EXPECT_TRUE(boxes.boxes().empty());
    }
}

// An empty "ATTS" into a fresh scene leaves attribute 0 as it is; names
// from the file end inside their fields.
TEST_F(NativeFormat, EmptyAttributesKeepAttributeZeroAndNamesEndInTheirFields)
{
    AttributeTable[0]->diffuse[0] = 0.25;
    loadBytes(Form(Chunk("ATTS", counted(0, ""))));
    EXPECT_STREQ(AttributeTable[0]->name, "QuarnelAtt0");
    EXPECT_EQ(AttributeTable[0]->diffuse[0], 0.25);

    std::string image(256, 'I');
    image += std::string(32, '\0');
    loadBytes(Form(Chunk("TXTR", image + std::string(3088 - 288, '\0')) +
                   Chunk("ATTS", counted(1, std::string(20, 'N') + std::string(100, '\0')))));
    EXPECT_EQ(strlen(AttributeTable[0]->name), 19u);
    EXPECT_EQ(strlen(ImageMap.name), 255u);
}

// The record limits: the load ends at the refused point or object with the
// allocation box; a refused attribute leaves its faces on attribute 0 and the
// load goes on.
TEST_F(NativeFormat, RecordLimitsEndOrNarrowTheLoad)
{
    const std::string file = Form(Chunk("ATTS", counted(3, attribute("F0") + attribute("F1") + attribute("F2"))) +
                                  Chunk("PNTS", ThreePoints) +
                                  Chunk("FACE", counted(2, polygon(2, 0, 1, 2) + polygon(1, 0, 1, 2))));
    struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        int16_t lastAttribute;
        const char* box;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, -1, 2, "Unable to Allocate memory qnqn3d 407"},
        {{100, 2 + 1, 100}, 2, 0, 2, "Unable to Allocate memory qnqn3d 504"},
        {{100, 100, 2}, 2, 1, 1, "Unable to Allocate memory qnqn3d 306"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        loadBytes(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        EXPECT_EQ(LastAttribute, c.lastAttribute);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
    }
    // The refused attribute: the face that named it is on attribute 0.
    EXPECT_EQ(ObjectTable[0]->polygon.attribute, 0);
    EXPECT_EQ(ObjectTable[1]->polygon.attribute, 1);
}

// Progress goes to the popup open at Init, once per chunk, in the padded
// texts; a library that took no popup at Init reports nothing.
TEST_F(NativeFormat, ProgressGoesOnlyToThePopupTakenAtInit)
{
    qntest::ProgressRecorder recorder;
    HWND popup = recorder.window();
    auto& progressLines = recorder.lines;
    ASSERT_NE(popup, nullptr);
    save(path("scene.qnd"));

    progressLines.clear();
    StatusPopup = popup;
    load(path("scene.qnd"));
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Loading Texture"},
        {STATUS_LINE_1, "Loading Attributes"},
        {STATUS_LINE_1, "Loading Globals"},
        {STATUS_LINE_1, "Loading Points       "},
        {STATUS_LINE_1, "Loading Faces           "},
    };
    EXPECT_EQ(progressLines, expected);

    progressLines.clear();
    StatusPopup = nullptr;
    PluginTable[LIB_QNQN3D].init(HostBlock);
    StatusPopup = popup;  // opened after Init: not the library's popup
    PluginTable[LIB_QNQN3D].load(window(), path("scene.qnd").c_str());
    EXPECT_TRUE(progressLines.empty());
    StatusPopup = nullptr;
}

// A scene with every kind, several attributes, global settings, the image
// map and every texture slot.
void buildFullScene(HWND window)
{
    AttributeRec* base = AttributeTable[0];
    base->diffuse[1] = 0.5;
    base->spare1 = 7;
    for (const char* name : {"Chrome", "Glass pane"}) {
        const int16_t a = NewAttribute();
        AttributeRec* attribute = AttributeTable[a];
        snprintf(attribute->name, sizeof attribute->name, "%s", name);
        for (int k = 0; k < 3; ++k) {
            attribute->diffuse[k] = 0.1 * (a + k);
            attribute->ambience[k] = 0.2 * k;
            attribute->transparency[k] = 0.05 * a;
        }
        attribute->fuzz = 0.125 * a;
        attribute->mirror = 0.5;
        attribute->refraction = 1.33;
        attribute->texture = int16_t(10 * a + 3);
        attribute->spare2 = uint8_t(a);
    }
    for (int i = 0; i < 8; ++i) {
        PointRec* point = PointTable[NewPoint(window)];
        point->x = i * 1.5;
        point->y = -i / 3.0;
        point->z = 100.0 + i;
    }
    auto make = [](int16_t kind) {
        ObjectRec* object = ObjectTable[NewObject(kind)];
        object->header.kind = kind;
        return object;
    };
    SphereRec& s = make(OBJ_SPHERE)->sphere;
    s.attribute = 1, s.center = 0, s.radius = 2.5;
    PolygonRec& p = make(OBJ_POLYGON)->polygon;
    p.attribute = 2, p.pointA = 1, p.pointB = 2, p.pointC = 3;
    AnnulusRec& a = make(OBJ_ANNULUS)->annulus;
    a.attribute = 0, a.center = 4, a.radius1 = 1, a.radius2 = 3, a.rotX = 0.1, a.rotY = 0.2, a.rotZ = 0.3;
    SuperQuadricRec& q = make(OBJ_SUPERQUADRIC)->superq;
    q.attribute = 2, q.center = 5, q.eps0 = 0.5, q.eps1 = 1.5, q.rotX = -0.1, q.rotY = -0.2, q.rotZ = -0.3;
    q.scaleX = 1, q.scaleY = 2, q.scaleZ = 3;
    ParallelogramRec& g = make(OBJ_PARALLELOGRAM)->parallelogram;
    g.attribute = 1, g.pointA = 5, g.pointB = 6, g.pointC = 7;
    WaveSourceRec& w = make(OBJ_WAVESOURCE)->wave;
    w.center = 6, w.crestDistance = 4, w.propagation = 5, w.amplitude = 6, w.damping = 0.7;
    LightSourceRec& l = make(OBJ_LIGHTSOURCE)->light;
    l.center = 7, l.spherical = 1, l.color[0] = 1, l.color[1] = 0.9, l.color[2] = 0.8, l.fallOff = 0.25, l.radius = 9;

    double* globals = reinterpret_cast<double*>(GlobalSettings);
    for (int i = 0; i < 29; ++i)
        globals[i] = 3.0 * i + 0.5;
    snprintf(ImageMap.name, sizeof ImageMap.name, "%s", "tiles\\brick.iff");
    ImageMap.sizeX = 1, ImageMap.sizeZ = 2, ImageMap.edgeX = 3, ImageMap.edgeZ = 4;
    qntest::FillTextureTables(0.25);
}

// Everything that goes out comes back at the same indices after File New,
// and saving again gives the same bytes.
TEST_F(NativeFormat, RoundTripOfEveryKind)
{
    buildFullScene(window());
    std::vector<PointRec> points;
    for (int32_t i = 0; i <= LastPoint; ++i)
        points.push_back(*PointTable[i]);
    std::vector<std::string> objects, attributes;
    for (int32_t i = 0; i <= LastObject; ++i)
        objects.emplace_back(reinterpret_cast<const char*>(ObjectTable[i]), ObjectKindSize[ObjectTable[i]->header.kind]);
    for (int16_t i = 0; i <= LastAttribute; ++i)
        attributes.emplace_back(reinterpret_cast<const char*>(AttributeTable[i]), sizeof(AttributeRec));
    const GlobalRec globals = *GlobalSettings;
    const ImageMapRec image = ImageMap;
    const std::string textures = std::string(reinterpret_cast<const char*>(MarbleTable), 480) +
                                 std::string(reinterpret_cast<const char*>(FractalTable), 400);
    save(path("first.qnd"));

    fileNew();
    load(path("first.qnd"));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(LastPoint + 1, int32_t(points.size()));
    for (int32_t i = 0; i <= LastPoint; ++i) {
        EXPECT_EQ(PointTable[i]->x, points[i].x);
        EXPECT_EQ(PointTable[i]->y, points[i].y);
        EXPECT_EQ(PointTable[i]->z, points[i].z);
        EXPECT_EQ(PointTable[i]->active, 0);
    }
    ASSERT_EQ(LastObject + 1, int32_t(objects.size()));
    for (int32_t i = 0; i <= LastObject; ++i)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(ObjectTable[i]), objects[i].size()), objects[i]) << i;
    ASSERT_EQ(LastAttribute + 1, int16_t(attributes.size()));
    for (int16_t i = 0; i <= LastAttribute; ++i)
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(AttributeTable[i]), sizeof(AttributeRec)), attributes[i]);
    EXPECT_EQ(memcmp(GlobalSettings, &globals, sizeof globals), 0);
    EXPECT_EQ(memcmp(&ImageMap, &image, sizeof image), 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(MarbleTable), 480) +
                  std::string(reinterpret_cast<const char*>(FractalTable), 400),
              textures);
    EXPECT_EQ(PointTable[PT_CAMERA]->x, globals.fromX);
    EXPECT_EQ(PointTable[PT_CAMERA]->z, globals.fromZ);
    EXPECT_EQ(PointTable[PT_TARGET]->y, globals.atY);

    save(path("second.qnd"));
    const std::string first = qntest::ReadWholeFile(path("first.qnd"));
    EXPECT_EQ(first.size(), 12u + 3096 + 8 + 4 + 3 * 120 + 240 + 8 + 4 + 8 * 24 + 8 + 4 + 16 + 16 + 48 + 72 + 16 + 38 + 48);
    EXPECT_EQ(qntest::ReadWholeFile(path("second.qnd")), first);
}

// The program writes, byte for byte, what an independent script wrote for
// the same small scene, and reads it back.
TEST_F(NativeFormat, TinySceneMatchesGoldenBytes)
{
    memset(&ImageMap, 0, sizeof ImageMap);
    AttributeTable[0]->diffuse[0] = 1.0;
    AttributeTable[0]->diffuse[1] = 0.5;
    AttributeTable[0]->diffuse[2] = 0.25;
    AttributeRec* red = AttributeTable[NewAttribute()];
    snprintf(red->name, sizeof red->name, "%s", "Red");
    red->diffuse[0] = 1.0;
    red->ambience[0] = red->ambience[1] = red->ambience[2] = 0.1;
    red->texture = 13;
    GlobalSettings->fromZ = -100.0;
    for (double x : {0.0, 1.0, 0.0}) {
        PointRec* p = PointTable[NewPoint(window())];
        p->x = x;
        p->y = LastPoint == 2 ? 1.0 : 0.0;
    }
    PolygonRec& face = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    face.kind = OBJ_POLYGON, face.attribute = 1, face.pointA = 0, face.pointB = 1, face.pointC = 2;
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.kind = OBJ_SPHERE, ball.center = 0, ball.radius = 2.5;
    LightSourceRec& lamp = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
    lamp.kind = OBJ_LIGHTSOURCE, lamp.center = 1, lamp.spherical = 1;
    lamp.color[0] = lamp.color[1] = lamp.color[2] = 1.0, lamp.fallOff = 0.5, lamp.radius = 3.0;

    save(path("tiny.qnd"));
    const std::string golden = qntest::ReadWholeFile(qntest::SourcePath("tests/data/tiny.qnd"));
    ASSERT_EQ(golden.size(), 3776u);
    EXPECT_TRUE(qntest::ReadWholeFile(path("tiny.qnd")) == golden);

    fileNew();
    load(qntest::SourcePath("tests/data/tiny.qnd"));
    ASSERT_EQ(LastObject, 2);
    EXPECT_EQ(ObjectTable[0]->polygon.attribute, 1);
    EXPECT_EQ(ObjectTable[2]->light.radius, 3.0);
    EXPECT_STREQ(AttributeTable[1]->name, "Red");
    EXPECT_EQ(PointTable[PT_CAMERA]->z, -100.0);
    EXPECT_EQ(CurrentAttribute, 1);
}

// A save that cannot finish leaves the old file as it was and says so.
TEST_F(NativeFormat, FailedSaveLeavesTheOldFile)
{
    const std::string target = path("old.qnd");
    dir.write("old.qnd", "old scene");

    // The old file is read-only.
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_READONLY));
    save(target);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't create file: " + target + "\nThe file is read-only.");
    EXPECT_EQ(boxes.boxes()[0].caption, "Error save File");
    EXPECT_EQ(qntest::ReadWholeFile(target), "old scene");
    ASSERT_TRUE(SetFileAttributesA(target.c_str(), FILE_ATTRIBUTE_NORMAL));

    // The temporary file cannot be made: its folder is not there.
    boxes.clear();
    const std::string nowhere = path("missing\\new.qnd");
    save(nowhere);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't create file: " + nowhere + "\nThe folder does not exist.");

    // The new file cannot take the old one's place.
    boxes.clear();
    HANDLE held = CreateFileA(target.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    save(target);
    CloseHandle(held);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text,
              "Error writing file: " + target + "\nAnother program is using the file.\nThe file was not changed.");
    EXPECT_EQ(qntest::ReadWholeFile(target), "old scene");
    EXPECT_EQ(dir.files(), std::vector<std::string>{"old.qnd"});  // no temporary file left

    // Otherwise the new scene replaces it.
    boxes.clear();
    save(target);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(qntest::ReadWholeFile(target).substr(0, 4), "FORM");
}

// Values that are not finite numbers, in every kind of record: the record
// is not made (a setting or texture slot keeps its value), what uses a
// left-out point goes with it, the rest loads, and one box counts them.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

std::string allDoubles(size_t count, size_t bad, double badValue, double start = 1.0)
{
    std::string s;
    for (size_t i = 0; i < count; ++i)
        s += F64(i == bad ? badValue : start + double(i));
    return s;
}

std::string notFiniteBox(int count)
{
    return qntest::NotFiniteText(count);
}

TEST_F(NativeFormat, PointsThatAreNotFiniteAreLeftOutWithTheObjectsOnThem)
{
    const std::string pnts = points({{0, 0, 0}, {NaN, 0, 0}, {1, 0, 0}, {0, -Inf, 1}, {0, 1, 0}});
    loadBytes(Form(Chunk("PNTS", pnts) +
                   Chunk("FACE", counted(3, polygon(0, 0, 2, 4) + polygon(0, 0, 1, 2) + sphere(0, 3, 1.0)))));
    EXPECT_EQ(qntest::ScenePoints(), (std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    ASSERT_EQ(LastObject, 0);
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 0);
    EXPECT_EQ(ObjectTable[0]->polygon.pointB, 1);
    EXPECT_EQ(ObjectTable[0]->polygon.pointC, 2);
    qntest::ExpectBoxes(boxes, {{"Warning", notFiniteBox(4).c_str()}});
}

// Each number of each kind that holds numbers, in turn, is not finite: the
// object is left out; with all of them finite it loads.
TEST_F(NativeFormat, ObjectsHoldingANumberThatIsNotFiniteAreLeftOut)
{
    struct KindCase {
        int16_t kind;
        std::string before;  // the body up to its numbers, after the kind
        size_t numbers;
        std::string after;
    };
    const KindCase kinds[] = {
        {OBJ_SPHERE, LE16(0) + LE32(0), 1, ""},
        {OBJ_ANNULUS, LE16(0) + LE32(0), 5, ""},
        {OBJ_SUPERQUADRIC, LE16(0) + LE32(0), 8, ""},
        {OBJ_WAVESOURCE, LE32(0), 4, ""},
        {OBJ_LIGHTSOURCE, LE32(0) + std::string(1, '\1'), 5, std::string(1, '\0')},
    };
    for (const KindCase& k : kinds) {
        for (size_t bad = 0; bad <= k.numbers; ++bad) {  // `numbers`: none is bad
            SCOPED_TRACE("kind " + std::to_string(k.kind) + ", number " + std::to_string(bad));
            fileNew();
            boxes.clear();
            const std::string object = LE16(k.kind) + k.before + allDoubles(k.numbers, bad, bad % 2 ? Inf : NaN) + k.after;
            loadBytes(Form(Chunk("PNTS", points({{1, 2, 3}})) + Chunk("FACE", counted(1, object))));
            EXPECT_EQ(LastPoint, 0);
            if (bad == k.numbers) {
                ASSERT_EQ(LastObject, 0);
                EXPECT_EQ(ObjectTable[0]->header.kind, k.kind);
                EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
            } else {
                EXPECT_EQ(LastObject, -1);
                qntest::ExpectBoxes(boxes, {{"Warning", notFiniteBox(1).c_str()}});
            }
        }
    }
}

// An attribute holding a value that is not finite is not made: the first
// finite one still replaces attribute 0, and the faces naming the left-out
// one go on to attribute 0.
TEST_F(NativeFormat, AttributesThatAreNotFiniteAreLeftOut)
{
    for (size_t bad = 0; bad < 12; ++bad) {
        SCOPED_TRACE(bad);
        fileNew();
        boxes.clear();
        std::string broken = attribute("Broken").substr(0, 21) + allDoubles(12, bad, bad % 2 ? -Inf : NaN, 0.25);
        broken += LE16(0) + std::string(1, '\0');
        loadBytes(Form(Chunk("ATTS", counted(3, broken + attribute("Red", 0.5) + attribute("Blue", 0.75))) +
                       Chunk("PNTS", ThreePoints) +
                       Chunk("FACE", counted(2, polygon(0, 0, 1, 2) + polygon(2, 0, 1, 2)))));
        ASSERT_EQ(LastAttribute, 1);
        EXPECT_STREQ(AttributeTable[0]->name, "Red");
        EXPECT_STREQ(AttributeTable[1]->name, "Blue");
        ASSERT_EQ(LastObject, 1);
        EXPECT_EQ(ObjectTable[0]->polygon.attribute, 0);
        EXPECT_EQ(ObjectTable[1]->polygon.attribute, 1);
        qntest::ExpectBoxes(boxes, {{"Warning", notFiniteBox(1).c_str()}});
    }
}

// A global setting that is not finite keeps its value; the target and the
// camera position go as three numbers, and their points follow the settings.
TEST_F(NativeFormat, GlobalSettingsThatAreNotFiniteKeepTheirValues)
{
    GlobalSettings->tilt = 7;
    GlobalSettings->fromX = 10, GlobalSettings->fromY = 20, GlobalSettings->fromZ = 30;
    GlobalSettings->reserved28 = 5;
    std::string glbl;
    for (int i = 0; i < 29; ++i)
        glbl += F64(i == 14 ? NaN : i == 12 ? Inf : i == 28 ? -NaN : 100.0 + i);  // tilt, fromY, reserved28
    loadBytes(Form(Chunk("GLBL", glbl)));
    EXPECT_EQ(GlobalSettings->imageFrom, 100);
    EXPECT_EQ(GlobalSettings->atZ, 110);
    EXPECT_EQ(GlobalSettings->tilt, 7);
    EXPECT_EQ(GlobalSettings->fromX, 10);
    EXPECT_EQ(GlobalSettings->fromY, 20);
    EXPECT_EQ(GlobalSettings->focusAperture, 115);
    EXPECT_EQ(GlobalSettings->diffuseB, 127);
    EXPECT_EQ(GlobalSettings->reserved28, 5);
    EXPECT_EQ(PointTable[PT_CAMERA]->y, 20);
    EXPECT_EQ(PointTable[PT_TARGET]->x, 108);
    qntest::ExpectBoxes(boxes, {{"Warning", notFiniteBox(3).c_str()}});
}

// The image map and each texture slot holding a value that is not finite
// keep what they held; the other slots load.
TEST_F(NativeFormat, TextureRecordsThatAreNotFiniteKeepTheirValues)
{
    qntest::FillTextureTables(1.0);
    snprintf(ImageMap.name, sizeof ImageMap.name, "kept.bmp");
    ImageMap.sizeX = 3;
    const MarbleRec marble3 = MarbleTable[3];
    const FractalRec fractal9 = FractalTable[9];
    std::string image = std::string("new.bmp").append(256 - 7, '\0') + allDoubles(4, 3, NaN, 50);
    std::string slots;
    const size_t doubles[7] = {6, 7, 6, 5, 4, 2, 5};  // per record of the seven tables
    for (int t = 0; t < 7; ++t)
        for (int slot = 0; slot < 10; ++slot) {
            const bool bad = (t == 0 && slot == 3) || (t == 6 && slot == 9);
            slots += allDoubles(doubles[t], bad ? doubles[t] - 1 : 99, Inf, 1000.0 + 10 * slot);
        }
    loadBytes(Form(Chunk("TXTR", image + slots)));
    EXPECT_STREQ(ImageMap.name, "kept.bmp");
    EXPECT_EQ(ImageMap.sizeX, 3);
    EXPECT_EQ(memcmp(&MarbleTable[3], &marble3, sizeof marble3), 0);
    EXPECT_EQ(memcmp(&FractalTable[9], &fractal9, sizeof fractal9), 0);
    EXPECT_EQ(MarbleTable[2].color[0], 1020);
    EXPECT_EQ(FractalTable[8].finalAtt, 1084);
    qntest::ExpectBoxes(boxes, {{"Warning", notFiniteBox(3).c_str()}});
}

// A scene that holds values that are not finite (made by hand: no load lets
// them in) is saved without them: such points and attributes and every
// object holding or using one are left out, the rest is numbered anew, and
// one box counts what was left out. Nothing NaN or infinite is in the file.
TEST_F(NativeFormat, SaveLeavesOutWhatIsNotFinite)
{
    fileNew();
    for (const auto& p : {std::array<double, 3>{0, 0, 0}, {NaN, 0, 0}, {1, 0, 0}, {0, 1, 0}}) {
        const int32_t i = NewPoint(window());
        PointTable[i]->x = p[0], PointTable[i]->y = p[1], PointTable[i]->z = p[2];
    }
    const int16_t broken = NewAttribute();
    AttributeTable[broken]->mirror = Inf;
    const int16_t good = NewAttribute();
    snprintf(AttributeTable[good]->name, ATTRIBUTE_NAME_SIZE, "good");
    auto polygonOn = [](int16_t attr, int32_t a, int32_t b, int32_t c) {
        const int32_t i = NewObject(OBJ_POLYGON);
        ObjectTable[i]->polygon.attribute = attr;
        ObjectTable[i]->polygon.pointA = a, ObjectTable[i]->polygon.pointB = b, ObjectTable[i]->polygon.pointC = c;
    };
    polygonOn(good, 0, 2, 3);    // kept: points 0 1 2, attribute 1
    polygonOn(good, 0, 1, 2);    // on the NaN point
    polygonOn(broken, 0, 2, 3);  // on the infinite attribute
    const int32_t sphere = NewObject(OBJ_SPHERE);
    ObjectTable[sphere]->sphere.center = 3;
    ObjectTable[sphere]->sphere.radius = -Inf;
    const int32_t light = NewObject(OBJ_LIGHTSOURCE);
    ObjectTable[light]->light.center = 2;
    ObjectTable[light]->light.radius = 2;  // kept, on file point 1

    save(path("finite.qnd"));
    qntest::ExpectBoxes(
        boxes, {{"Warning", "3 objects, 1 point that no written object uses and 1 attribute were left out of the file"}});

    fileNew();
    boxes.clear();
    load(path("finite.qnd"));
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    EXPECT_EQ(qntest::ScenePoints(), (std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}));
    ASSERT_EQ(LastAttribute, 1);
    EXPECT_STREQ(AttributeTable[1]->name, "good");
    ASSERT_EQ(LastObject, 1);
    EXPECT_EQ(ObjectTable[0]->polygon.attribute, 1);
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 0);
    EXPECT_EQ(ObjectTable[0]->polygon.pointB, 1);
    EXPECT_EQ(ObjectTable[0]->polygon.pointC, 2);
    EXPECT_EQ(ObjectTable[1]->header.kind, OBJ_LIGHTSOURCE);
    EXPECT_EQ(ObjectTable[1]->light.center, 1);

    // What was left out stays out: a second save gives the same bytes.
    boxes.clear();
    save(path("again.qnd"));
    EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    EXPECT_EQ(qntest::ReadWholeFile(path("again.qnd")), qntest::ReadWholeFile(path("finite.qnd")));
}

}  // namespace

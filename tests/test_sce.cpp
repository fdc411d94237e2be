// Sculpt 3D/4D and Envisage scenes through the real QNSC3D and QNENVI
// libraries, bound by the program and driven on the real main window: the
// chunks each reader takes, damaged and hostile files, record limits,
// progress, and each writer read back.
#include <math.h>
#include <string.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/onekindeach.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::BE32;
using qntest::LE32;

using Vertex = std::array<double, 3>;
using Face = std::array<int32_t, 3>;

// Writes a signed value as the big-endian bytes of its two's-complement form, so -3000 gives the
// same four bytes that the reader turns back into a negative count of thousandths.
std::string I32(int32_t value) { return BE32(uint32_t(value)); }
// Builds a chunk: exactly four id characters, then the body length as big-endian 32 bits, then the
// body. No pad byte is added, so bodies of odd length such as "zz" or "x" put every later chunk at
// an odd offset. The id pointer must hold at least four characters.
std::string chunk(const char* id, const std::string& body) { return std::string(id, 4) + BE32(uint32_t(body.size())) + body; }
std::string form(const char* type, const std::string& chunks)
{
    // The form length counts the four type characters and the chunks but not the eight-byte FORM
    // header. One three-vertex VERT chunk (8 + 36 bytes) therefore gives a length of 48, and the
    // whole file is 56 bytes.
    return "FORM" + BE32(uint32_t(chunks.size() + 4)) + std::string(type, 4) + chunks;
}
// File coordinates: X, Y, Z in thousandths.
std::string xyz(int32_t x, int32_t y, int32_t z) { return I32(x) + I32(y) + I32(z); }
// Each vertex takes 12 bytes, so three vertices make a 36-byte body and a 44-byte chunk. The id is
// a std::string so that ids such as "xxRT" or "PORT" can be passed in.
std::string vertices(const std::string& id, std::initializer_list<std::array<int32_t, 3>> list)
{
    std::string body;
    for (const auto& v : list)
        body += xyz(v[0], v[1], v[2]);
    return chunk(id.c_str(), body);
}
// Sculpt faces carry 4 unused bytes, Envisage faces 8.
std::string faces(const char* id, size_t spare, std::initializer_list<std::array<int32_t, 3>> list)
{
    // Each face is its three indices followed by spare zero bytes: 16 bytes per Sculpt face and 20
    // per Envisage face.
    std::string body;
    for (const auto& f : list)
        body += I32(f[0]) + I32(f[1]) + I32(f[2]) + std::string(spare, '\0');
    return chunk(id, body);
}
// A 20-byte lamp record: position, intensity, red, green and blue bytes, and one zero byte. The
// colour test below relies on red sitting at offset 16 of each record.
std::string lamp(std::array<int32_t, 3> at, int32_t intensity, int r, int g, int b)
{
    return xyz(at[0], at[1], at[2]) + I32(intensity) + std::string{char(r), char(g), char(b), 0};
}
// A zero-filled WRLD body of `bytes` bytes, 107 by default. The checkered size is little-endian at
// offset 8, while everything else in these files is big-endian. Byte v sits at 12 and six colour
// bytes at 18 to 23. The test TakesLampsSettingsAndObserver reads the first three as the checkered
// colour and the last three as the background.
std::string settings(uint32_t size, uint8_t v, std::array<int, 6> colors, size_t bytes = 107)
{
    std::string body(bytes, '\0');
    const std::string le = LE32(size);
    body.replace(8, 4, le);
    body[12] = char(v);
    for (int i = 0; i < 6; ++i)
        body[size_t(18 + i)] = char(colors[size_t(i)]);
    return chunk("WRLD", body);
}
// A zero-filled 152-byte OBSV body: the from point at offset 16, the at point at 28 and the tilt
// at 64, all three in thousandths like the vertices.
std::string observer(std::array<int32_t, 3> from, std::array<int32_t, 3> at, int32_t tilt)
{
    std::string body(152, '\0');
    body.replace(16, 12, xyz(from[0], from[1], from[2]));
    body.replace(28, 12, xyz(at[0], at[1], at[2]));
    body.replace(64, 4, I32(tilt));
    return chunk("OBSV", body);
}

// Form type SC3D selects Sculpt and TDPO selects Envisage; each reader refuses the other's type.
std::string sculpt(const std::string& chunks) { return form("SC3D", chunks); }
std::string envisage(const std::string& chunks) { return form("TDPO", chunks); }

// Shared fixture that reads the scene back from the program's global point and object tables after
// a load or save.
class SceneFormat : public qntest::FormatTest {
protected:
    using FormatTest::FormatTest;
    std::vector<Vertex> scenePoints() const { return qntest::ScenePoints(); }
    // Lists the three point indices of each polygon object, in object order. Lamps, spheres and
    // parallelograms do not appear, so a parallelogram shows up here only once a reader has turned
    // it into two triangles.
    std::vector<Face> sceneTriangles() const
    {
        std::vector<Face> list;
        // LastObject is the index of the last object and is -1 for an empty scene, so the loop
        // bound is inclusive.
        for (int32_t i = 0; i <= LastObject; ++i)
            if (ObjectTable[i]->header.kind == OBJ_POLYGON)
                list.push_back({ObjectTable[i]->polygon.pointA, ObjectTable[i]->polygon.pointB,
                                ObjectTable[i]->polygon.pointC});
        return list;
    }
    std::string boxTexts() const { return qntest::BoxTexts(boxes); }
    // Each expected pair is a caption and a piece of the box text; the boxes are compared in the
    // order they were raised.
    void expectBoxes(const std::vector<std::pair<const char*, const char*>>& expected)
    {
        qntest::ExpectBoxes(boxes, expected);
    }
};

class SculptFormat : public SceneFormat {
protected:
    // Both fixtures use the same "sce" extension; only the bound library decides which format is
    // read and written.
    SculptFormat() : SceneFormat(LIB_QNSC3D, "sce") {}
};
class EnvisageFormat : public SceneFormat {
protected:
    EnvisageFormat() : SceneFormat(LIB_QNENVI, "sce") {}
};

// One read case: the file bytes, the points it must produce in scene units, and the triangles as
// scene point indices.
struct ReadCase {
    const char* name;
    std::string bytes;
    std::vector<Vertex> points;
    std::vector<Face> triangles;
};

// File coordinates in thousandths. After the reader swaps Y and Z, A reads as (1, -3, 2) and C as
// (0.5, 0.004, -0.25).
const std::array<int32_t, 3> A = {1000, 2000, -3000}, B = {0, 0, 0}, C = {500, -250, 4};

// Vertices, faces and the chunks that are stepped over, each into a fresh
// scene: the file's Y and Z exchanged, thousandths, faces counted from the
// first vertex whatever lies between.
TEST_F(SculptFormat, ReadsVerticesAndFacesOfAnyChunkOrder)
{
    // l is the lamp at (7000, 8000, 9000) with Y and Z exchanged, i.e. (7, 9, 8); a lamp's centre
    // enters the scene as a point.
    const Vertex a = {1, -3, 2}, b = {0, 0, 0}, c = {0.5, 0.004, -0.25}, l = {7, 9, 8};
    const std::string lamps = chunk("LAMP", lamp({7000, 8000, 9000}, 1, 1, 1, 1));
    // Face indices count file vertices only. In the third case face {0,1,2} becomes {0,1,3},
    // because vertex 2 (C) lands after the lamp's point at scene index 3. In the second case the
    // lamp point takes index 0, so every face index shifts up by one.
    const ReadCase cases[] = {
        {"vertices then faces", sculpt(vertices("VERT", {A, B, C}) + faces("FACE", 4, {{0, 1, 2}, {2, 0, 1}})),
         {a, b, c}, {{0, 1, 2}, {2, 0, 1}}},
        {"lamps first: faces still count from the first vertex",
         sculpt(lamps + vertices("VERT", {A, B, C}) + faces("FACE", 4, {{0, 1, 2}})), {l, a, b, c}, {{1, 2, 3}}},
        {"lamps between vertices and faces shift nothing",
         sculpt(vertices("VERT", {A, B}) + lamps + vertices("VERT", {C}) + faces("FACE", 4, {{0, 1, 2}})),
         {a, b, l, c}, {{0, 1, 3}}},
        {"ids compared by their last two characters; edges and others skipped",
         sculpt(chunk("EDGE", "12345678") + vertices("xxRT", {A, B, C}) + chunk("ABCD", "zz") +
                faces("zzCE", 4, {{1, 2, 0}})),
         {a, b, c}, {{1, 2, 0}}},
        {"a short settings chunk is read as far as it goes",
         sculpt(settings(0, 0, {0, 0, 0, 0, 0, 0}, 30) + vertices("VERT", {A})), {a}, {}},
        {"a long observer chunk is stepped over to its end",
         sculpt(chunk("OBSV", std::string(200, '\0')) + vertices("VERT", {A})), {a}, {}},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.name);
        // fileNew empties the scene so that each case numbers its points from 0.
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        // On failure the first box's text is printed to show what the reader complained about.
        EXPECT_TRUE(boxes.boxes().empty()) << (boxes.boxes().empty() ? "" : boxes.boxes()[0].text);
        EXPECT_EQ(scenePoints(), c.points);
        EXPECT_EQ(sceneTriangles(), c.triangles);
        // Sculpt points arrive with active 0 and triangles with attribute 0; the Envisage reader
        // below sets both differently.
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_EQ(PointTable[i]->active, 0);
        for (int32_t i = 0; i <= LastObject; ++i) {
            if (ObjectTable[i]->header.kind == OBJ_POLYGON) {
                EXPECT_EQ(ObjectTable[i]->polygon.attribute, 0);
            }
        }
    }
}

// A lamp, the settings and the observer: the light source, the checkered
// slot, the global settings and the camera and target points.
TEST_F(SculptFormat, TakesLampsSettingsAndObserver)
{
    // Lamp at (1,2,3) with intensity 500 and colour 255,128,0; checkered size 2500 with v = 3;
    // observer from (1,2,3) to (-4,5,-6) with a tilt of 15500.
    loadBytes(sculpt(chunk("LAMP", lamp({1000, 2000, 3000}, 500, 255, 128, 0)) +
                     settings(2500, 3, {10, 20, 30, 40, 50, 60}) +
                     observer({1000, 2000, 3000}, {-4000, 5000, -6000}, 15500)));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    // The lamp's centre is the only counted point and the lamp the only object. The settings and
    // observer chunks add neither, although they do write the camera and target entries checked
    // further down.
    ASSERT_EQ(LastPoint, 0);
    ASSERT_EQ(LastObject, 0);
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{1, 3, 2}}));
    const LightSourceRec& light = ObjectTable[0]->light;
    EXPECT_EQ(light.kind, OBJ_LIGHTSOURCE);
    EXPECT_EQ(light.center, 0);
    // The intensity is taken as a plain number, not in thousandths, and becomes fallOff.
    EXPECT_EQ(light.fallOff, 500.0);
    EXPECT_EQ(light.spherical, 0);
    EXPECT_EQ(light.radius, 0.0);
    double color[3];
    memcpy(color, light.color, sizeof color);
    EXPECT_EQ(color[0], 1.0);
    // Each colour byte is divided by 255, so 128 becomes 128/255.
    EXPECT_EQ(color[1], 128 / 255.0);
    EXPECT_EQ(color[2], 0.0);

    // The file's one size of 2500 thousandths goes to X and to Z, while Y stays 0.
    EXPECT_EQ(CheckeredTable[0].sizeX, 2.5);
    EXPECT_EQ(CheckeredTable[0].sizeY, 0.0);
    EXPECT_EQ(CheckeredTable[0].sizeZ, 2.5);
    memcpy(color, CheckeredTable[0].color, sizeof color);
    EXPECT_EQ(color[0], 10 / 255.0);
    EXPECT_EQ(color[2], 30 / 255.0);
    // v = 3 gives 2·3 + 3/3 = 7.
    EXPECT_EQ(GlobalSettings->reserved28, 7.0);
    EXPECT_EQ(GlobalSettings->backgroundR, 40.0);
    EXPECT_EQ(GlobalSettings->backgroundB, 60.0);

    // The observer's points get the same Y/Z exchange as vertices: at (-4000, 5000, -6000) becomes
    // (-4, -6, 5). The tilt is in thousandths too, so 15500 becomes 15.5.
    EXPECT_EQ(GlobalSettings->fromX, 1.0);
    EXPECT_EQ(GlobalSettings->fromY, 3.0);
    EXPECT_EQ(GlobalSettings->fromZ, 2.0);
    EXPECT_EQ(GlobalSettings->atX, -4.0);
    EXPECT_EQ(GlobalSettings->atY, -6.0);
    EXPECT_EQ(GlobalSettings->atZ, 5.0);
    EXPECT_EQ(GlobalSettings->tilt, 15.5);
    const PointRec* camera = PointTable[PT_CAMERA];
    const PointRec* target = PointTable[PT_TARGET];
    EXPECT_EQ((Vertex{camera->x, camera->y, camera->z}), (Vertex{1, 3, 2}));
    EXPECT_EQ((Vertex{target->x, target->y, target->z}), (Vertex{-4, -6, 5}));
}

TEST_F(SculptFormat, ProgressNamesEachChunk)
{
    qntest::ProgressRecorder recorder;
    // The reader's status lines go to the recorder's window. The pointer is cleared right after
    // the load so that nothing is sent there once the recorder is gone.
    StatusPopup = recorder.window();
    loadBytes(sculpt(vertices("VERT", {A}) + faces("FACE", 4, {}) + chunk("EDGE", "") +
                     chunk("LAMP", "") + settings(0, 0, {}) + observer(B, B, 0)));
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Loading Vertices     "}, {STATUS_LINE_1, "Loading Faces     "},
        {STATUS_LINE_1, "Loading Edges     "},    {STATUS_LINE_1, "Loading Lamps        "},
        {STATUS_LINE_1, "Loading Settings        "}, {STATUS_LINE_1, "Loading Observer        "},
    };
    EXPECT_EQ(recorder.lines, expected);
}

// lastPoint and lastObject are the expected table ends, with -1 meaning nothing was created.
struct HostileCase {
    const char* name;
    std::string bytes;
    int32_t lastPoint, lastObject;
    std::vector<std::pair<const char*, const char*>> boxes;  // caption, part of the text
};

// Refused, damaged and hostile files: no crash, no hang, what came before
// the damage stays, every triangle refers to points of this load.
TEST_F(SculptFormat, HostileFilesAreReadUpToTheirDamage)
{
    const std::string good = vertices("VERT", {A, B, C});
    const std::string whole = sculpt(good + faces("FACE", 4, {{0, 1, 2}}));
    const char* damaged = "Damaged Sculpt 3D/4D file";
    // Each case is built from the 56-byte file: a 12-byte form header, then the 44-byte VERT
    // chunk.
    const HostileCase cases[] = {
        {"empty file", "", -1, -1, {{"Error", "Bad FORM"}}},
        {"not a form", "LIST" + whole.substr(4), -1, -1, {{"Error", "Bad FORM"}}},
        {"another form type", form("ILBM", good), -1, -1, {{"Error", "Not a Sculpt 3D/4D file"}}},
        {"cut inside the vertices", whole.substr(0, 12 + 8 + 20), 0, -1, {{"Warning", damaged}}},
        {"cut where the faces start", whole.substr(0, 12 + good.size()), 2, -1,
         {{"Warning", "ends before its form does"}}},
        {"a form 100 bytes longer than the file",
         "FORM" + BE32(uint32_t(whole.size() - 8 + 100)) + whole.substr(8), 2, 0,
         {{"Warning", "ends before its form does"}}},
        {"cut inside the faces", whole.substr(0, whole.size() - 1), 2, -1, {{"Warning", damaged}}},
        {"cut inside a chunk header", sculpt(good + faces("FACE", 4, {{0, 1, 2}}) + "FA"), 2, 0,
         {{"Warning", damaged}}},
        {"a chunk larger than the file", sculpt(good + chunk("ZZZZ", "") ).substr(0, 12 + 44) + "XXXX" + BE32(0xFFFFFFFFu),
         2, -1, {{"Warning", damaged}}},
        {"a settings chunk cut short", sculpt(good + "GLBD" + BE32(107) + "abc"), 2, -1, {{"Warning", damaged}}},
        {"faces on vertices the file lacks",
         sculpt(good + faces("FACE", 4, {{0, 1, 3}, {0, 1, 2}, {-1, 0, 1}, {0, 2, 0x7FFFFFFF}})), 2, 0,
         {{"Warning", "3 faces refer to vertices that the file does not have"}}},
    };
    // Each case starts from an empty scene, so a value of -1 can only mean the load created
    // nothing.
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        expectBoxes(c.boxes);
        // Every Sculpt box, errors and warnings alike, must be owned by the main window.
        for (const qntest::RecordedBox& box : boxes.boxes())
            EXPECT_EQ(box.owner, window());
    }
}

// A point, triangle or lamp the program refuses: one box per chunk, the rest
// of that chunk dropped, reading going on with the next chunk, and no face
// on a vertex that was not made.
TEST_F(SculptFormat, RefusedRecordsDropTheRestOfTheirChunk)
{
    // Three vertices; faces {0,1,2}, {0,1,0} and {1,0,1}; and one LAMP chunk holding two lamps.
    const std::string file = sculpt(vertices("VERT", {A, B, C}) + faces("FACE", 4, {{0, 1, 2}, {0, 1, 0}, {1, 0, 1}}) +
                                    chunk("LAMP", lamp(A, 1, 0, 0, 0) + lamp(B, 1, 0, 0, 0)));
    const struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
        std::vector<std::pair<const char*, const char*>> boxes;
    } cases[] = {
        {{3 + 2, 100, 100}, 1, 1,
         {{"Error", "PROBLEM CREATING POINT"}, {"Error", "PROBLEM CREATING LAMP OBJECT"},
          {"Warning", "1 faces refer to vertices that the file does not have"}}},
        {{100, 2 + 2, 100}, 3, 1,
         {{"Error", "PROBLEM CREATING TRIANGLE"}, {"Error", "PROBLEM CREATING LAMP OBJECT"}}},
    };
    // First case: the point limit lets two vertices in, so the third vertex is refused and the
    // rest of VERT is skipped. Face {0,1,2} is then counted as referring to a missing vertex, the
    // other two faces are made, and the lamp's point is refused, which drops the whole LAMP chunk.
    // Second case: two triangles fit, the third is refused, and the first lamp's centre is made
    // (LastPoint 3) before its object is refused, which drops the second lamp.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastPoint);
        // Each case restarts the program with its own limits before loading.
        Restart(c.limits);
        boxes.clear();
        loadBytes(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        expectBoxes(c.boxes);
        for (const qntest::RecordedBox& box : boxes.boxes()) {
            // Refusals are OK boxes with the information icon.
            if (box.caption == "Error") {
                EXPECT_EQ(box.style, UINT(MB_OK | MB_ICONINFORMATION));
            }
            EXPECT_EQ(box.owner, window());
        }
    }
    // With two points only, the face on the vertex that was dropped is not made.
    Restart({3 + 2, 100, 100});
    boxes.clear();
    loadBytes(file);
    EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 0}, {1, 0, 1}}));
}

using qntest::AddPoint;

// The writer's subset comes back: points, triangles, a parallelogram as two
// triangles over its fourth corner, light sources, the observer and the
// settings; a sphere cannot go and is counted.
TEST_F(SculptFormat, WrittenSceneReadsBack)
{
    // Point 3 is the origin, which makes the parallelogram's corner A easy to check.
    for (const Vertex& v : std::vector<Vertex>{{1, 2, 3}, {-4.5, 0.125, 6}, {7, -8, 9.001}, {0, 0, 0}})
        AddPoint(window(), v[0], v[1], v[2]);
    PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    t.pointA = 0, t.pointB = 1, t.pointC = 2;
    // A parallelogram on corners A = (0,0,0), B = (1,2,3) and C = (-4.5,0.125,6).
    ParallelogramRec& p = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
    p.pointA = 3, p.pointB = 0, p.pointC = 1;
    // The lamp's centre becomes point 4 here, but after reading back it is point 5 because the
    // written fourth corner comes before it.
    const int32_t lampPoint = AddPoint(window(), 10, 20, 30);
    LightSourceRec& light = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
    light.center = lampPoint, light.fallOff = 250;
    const double color[3] = {1, 0.2, 0};
    memcpy(light.color, color, sizeof color);
    // The writer cannot store spheres, so this object is the one counted in the save warning.
    SphereRec& ball = ObjectTable[NewObject(OBJ_SPHERE)]->sphere;
    ball.center = 0, ball.radius = 2;
    GlobalSettings->fromX = 1.5, GlobalSettings->fromY = -2, GlobalSettings->fromZ = 300;
    GlobalSettings->atX = 0, GlobalSettings->atY = 1, GlobalSettings->atZ = -1;
    GlobalSettings->tilt = 12.25;
    GlobalSettings->reserved28 = 7;
    GlobalSettings->backgroundR = 1, GlobalSettings->backgroundG = 2, GlobalSettings->backgroundB = 255;
    CheckeredTable[0].sizeX = 1.5;
    save(path("scene.sce"));
    expectBoxes({{"Warning", "1 object was left out of the file"}});

    fileNew();
    boxes.clear();
    load(path("scene.sce"));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    // The parallelogram's fourth corner (0,0,0)+... = B + C - A follows the points.
    const std::vector<Vertex> points = {{1, 2, 3}, {-4.5, 0.125, 6}, {7, -8, 9.001}, {0, 0, 0}, {-3.5, 2.125, 9}, {10, 20, 30}};
    EXPECT_EQ(scenePoints(), points);
    // The parallelogram is read back as {A,B,C} = {3,0,1} followed by {B,D,C} = {0,4,1}.
    EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}, {3, 0, 1}, {0, 4, 1}}));
    ASSERT_EQ(ObjectTable[LastObject]->header.kind, OBJ_LIGHTSOURCE);
    EXPECT_EQ(ObjectTable[LastObject]->light.center, 5);
    EXPECT_EQ(ObjectTable[LastObject]->light.fallOff, 250.0);
    EXPECT_EQ(GlobalSettings->fromX, 1.5);
    EXPECT_EQ(GlobalSettings->fromY, -2.0);
    EXPECT_EQ(GlobalSettings->fromZ, 300.0);
    EXPECT_EQ(GlobalSettings->atZ, -1.0);
    EXPECT_EQ(GlobalSettings->tilt, 12.25);
    EXPECT_EQ(GlobalSettings->reserved28, 7.0);
    EXPECT_EQ(GlobalSettings->backgroundB, 255.0);
    // Only sizeX was set, but the file holds a single size and the reader copies it to X and Z.
    EXPECT_EQ(CheckeredTable[0].sizeZ, 1.5);
}

// The settings byte v gives reserved28 = 2v + v/3, thirds and all.
TEST_F(SculptFormat, SettingsByteKeepsItsThirds)
{
    // Since 2v + v/3 = 7v/3: v = 1 gives 7/3, v = 128 gives 256 + 128/3 = 896/3, and v = 254 gives
    // 1778/3.
    const struct {
        uint8_t v;
        double reserved28;
    } cases[] = {{0, 0.0}, {1, 7 / 3.0}, {2, 14 / 3.0}, {3, 7.0}, {4, 28 / 3.0}, {128, 896 / 3.0}, {254, 1778 / 3.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.v));
        fileNew();
        loadBytes(sculpt(settings(1000, c.v, {0, 0, 0, 0, 0, 0})));
        // A near-equality check, because thirds are not exact in binary.
        EXPECT_DOUBLE_EQ(GlobalSettings->reserved28, c.reserved28);
    }
}

// A lamp's colour parts go to the nearest byte, not the one below.
TEST_F(SculptFormat, LampColourPartsAreRoundedToTheNearestByte)
{
    // part × 255 rounded to nearest: 0.999 → 254.745 → 255, 0.0021 → 0.5355 → 1, 0.61 → 155.55 →
    // 156, 0.5 → 127.5 → 128.
    const struct {
        double part;
        int byte;
    } cases[] = {{0.999, 255}, {0.5, 128}, {0.0021, 1}, {0.2, 51}, {0.9981, 255}, {0.61, 156}, {0.0, 0}, {1.0, 255}};
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        // Each lamp gets its own centre at (i, 0, 0) so that the lamps stay in case order.
        LightSourceRec& light = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
        light.center = AddPoint(window(), double(i), 0, 0);
        const double color[3] = {cases[i].part, cases[i].part, cases[i].part};
        memcpy(light.color, color, sizeof color);
    }
    save(path("lamps.sce"));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    const std::string bytes = qntest::ReadWholeFile(path("lamps.sce"));
    // The test assumes all the lamps sit in one LAMP chunk: past its 8-byte header, lamp i starts
    // at 20·i and its red byte is 16 bytes in.
    const size_t lamps = bytes.find("LAMP");
    ASSERT_NE(lamps, std::string::npos);
    fileNew();
    load(path("lamps.sce"));
    ASSERT_EQ(LastObject + 1, int32_t(sizeof cases / sizeof cases[0]));
    for (size_t i = 0; i < sizeof cases / sizeof cases[0]; ++i) {
        SCOPED_TRACE(cases[i].part);
        EXPECT_EQ(uint8_t(bytes[lamps + 8 + 20 * i + 16]), cases[i].byte);
        double color[3];
        memcpy(color, ObjectTable[i]->light.color, sizeof color);
        for (double part : color)
            EXPECT_EQ(part, cases[i].byte / 255.0);
    }
}

// The file's numbers are 32-bit integers: both ends of their range reach
// the scene exactly and nothing is said.
TEST_F(SculptFormat, ExtremeNumbersReachTheSceneExactly)
{
    // INT32_MIN and INT32_MAX thousandths are -2147483.648 and 2147483.647, both exactly
    // representable as doubles to this precision.
    const int32_t lo = INT32_MIN, hi = INT32_MAX;
    const double low = -2147483.648, high = 2147483.647;
    struct Case {
        const char* name;
        std::string chunks;
        std::function<void()> expect;
    };
    const Case cases[] = {
        {"a vertex", vertices("VERT", {{lo, hi, 0}}),
         [&] { EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{low, 0, high}})); }},
        {"a lamp and its intensity", chunk("LAMP", lamp({hi, lo, hi}, lo, 255, 255, 255)),
         [&] {
             // The file's (hi, lo, hi) becomes (high, high, low).
             EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{high, high, low}}));
             ASSERT_EQ(LastObject, 0);
             // An intensity of INT32_MIN is not scaled, so it arrives as -2147483648 exactly.
             EXPECT_EQ(ObjectTable[0]->light.fallOff, -2147483648.0);
         }},
        {"the observer and its tilt", observer({lo, 0, hi}, {hi, lo, 0}, hi),
         [&] {
             // from (lo, 0, hi) becomes (low, high, 0) and at (hi, lo, 0) becomes (high, 0, low).
             EXPECT_EQ((Vertex{GlobalSettings->fromX, GlobalSettings->fromY, GlobalSettings->fromZ}), (Vertex{low, high, 0}));
             EXPECT_EQ((Vertex{GlobalSettings->atX, GlobalSettings->atY, GlobalSettings->atZ}), (Vertex{high, 0, low}));
             EXPECT_EQ(GlobalSettings->tilt, high);
             EXPECT_EQ(PointTable[PT_CAMERA]->x, low);
         }},
        {"the settings: the checkered size and the largest bytes", settings(0x80000000u, 255, {255, 255, 255, 255, 255, 255}),
         [&] {
             // The little-endian size 0x80000000 is read as signed INT32_MIN, giving -2147483.648.
             // With v = 255, reserved28 is 510 + 85 = 595.
             EXPECT_EQ(CheckeredTable[0].sizeX, low);
             EXPECT_EQ(CheckeredTable[0].sizeZ, low);
             EXPECT_EQ(GlobalSettings->reserved28, 595.0);
             EXPECT_EQ(GlobalSettings->backgroundB, 255.0);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(sculpt(c.chunks));
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        c.expect();
    }
}

// What 32-bit thousandths, a 32-bit intensity or a colour byte cannot hold is
// not written: its object (the observer, the settings) is left out, one box
// counts them, and the rest of the scene comes back.
TEST_F(SculptFormat, WriterLeavesOutWhatTheFileCannotHold)
{
    // The cases show the first left-out count as objects and the second as points; `setting` puts
    // its single count in the fifth slot, used for a dropped observer or settings block.
    struct Case {
        const char* name;
        std::function<void()> spoil;
        qntest::LeftOutCounts leftOut;
        int32_t triangles, lamps;
        bool observer, settings;
    };
    const qntest::LeftOutCounts setting = {0, 0, 0, 0, 1};
    // The scene below has t = {0,1,2}, u = {2,0,0}, and a lamp whose centre is point 3, so point 1
    // is used only by t, point 2 by both triangles, and point 3 only by the lamp.
    const Case cases[] = {
        {"nothing", [] {}, {}, 2, 1, true, true},
        {"a corner at the largest thousandths", [] { PointTable[1]->x = 2147483.647; }, {}, 2, 1, true, true},
        // The faces on it, and the point.
        {"a corner just beyond them", [] { PointTable[1]->x = 2147483.6476; }, {1, 1}, 1, 1, true, true},
        {"a corner that is not a number", [] { PointTable[2]->z = NAN; }, {2, 1}, 0, 1, true, true},
        {"a point of nothing beyond them", [this] { AddPoint(window(), 0, -1e300, 0); }, {0, 1}, 2, 1, true, true},
        {"a parallelogram whose fourth corner is beyond them",
         [] {
             // The fourth corner is B + C - A, so its x is 2e6 + 2e6 + 2e6 = 6e6, beyond the range
             // even though every stored point fits.
             PointTable[0]->x = -2e6, PointTable[1]->x = 2e6;
             ParallelogramRec& p = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
             p.pointA = 0, p.pointB = 1, p.pointC = 1;
         },
         {1}, 2, 1, true, true},
        // The lamp, and its centre, which only the lamp carries.
        {"a lamp's centre beyond them", [] { PointTable[3]->y = 3e9; }, {1, 1}, 2, 0, true, true},
        {"a lamp's intensity beyond 32 bits", [] { ObjectTable[2]->light.fallOff = 2147483647.5; }, {1, 1}, 2, 0, true, true},
        {"a lamp's colour beyond a byte", [] { ObjectTable[2]->light.color[1] = 256.0 / 255.0; }, {1, 1}, 2, 0, true, true},
        {"the observer's tilt beyond them", [] { GlobalSettings->tilt = -2147483.6486; }, setting, 2, 1, false, true},
        {"the target that is not a number", [] { GlobalSettings->atY = INFINITY; }, setting, 2, 1, false, true},
        {"a background beyond a byte", [] { GlobalSettings->backgroundG = 255.5; }, setting, 2, 1, true, false},
        {"a background below a byte", [] { GlobalSettings->backgroundR = -0.5; }, setting, 2, 1, true, false},
        {"the checkered size beyond them", [] { CheckeredTable[0].sizeX = 1e10; }, setting, 2, 1, true, false},
        {"a checkered colour beyond a byte", [] { CheckeredTable[0].color[2] = 1.5; }, setting, 2, 1, true, false},
        {"a value the settings byte cannot hold", [] { GlobalSettings->reserved28 = 7 * 256 / 3.0; }, setting, 2, 1, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        AddPoint(window(), 1, 2, 3);
        AddPoint(window(), -4.5, 0.125, 6);
        AddPoint(window(), 7, -8, 9.001);
        AddPoint(window(), 10, 20, 30);
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.pointA = 0, t.pointB = 1, t.pointC = 2;
        PolygonRec& u = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        u.pointA = 2, u.pointB = 0, u.pointC = 0;
        LightSourceRec& light = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
        light.center = 3, light.fallOff = 250;
        const double color[3] = {1, 0.2, 0};
        memcpy(light.color, color, sizeof color);
        GlobalSettings->tilt = 12.25;
        GlobalSettings->atY = 1;
        GlobalSettings->reserved28 = 7;
        GlobalSettings->backgroundR = 1, GlobalSettings->backgroundG = 2, GlobalSettings->backgroundB = 255;
        CheckeredTable[0].sizeX = 1.5;
        c.spoil();
        save(path("spoilt.sce"));
        // A save that leaves nothing out must raise no box at all.
        if (c.leftOut.total() == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        } else {
            const std::string text = qntest::UnwritableText(c.leftOut);
            expectBoxes({{"Warning", text.c_str()}});
        }
        const std::string bytes = qntest::ReadWholeFile(path("spoilt.sce"));
        // The presence of each chunk is checked in the raw bytes, so a dropped observer or
        // settings block means its chunk is absent, not written empty.
        EXPECT_EQ(bytes.find("OBSV") != std::string::npos, c.observer);
        EXPECT_EQ(bytes.find("WRLD") != std::string::npos, c.settings);

        fileNew();
        boxes.clear();
        // -1 is a marker: a file without OBSV leaves the tilt untouched, while a written observer
        // replaces it with 12.25.
        GlobalSettings->tilt = -1;
        load(path("spoilt.sce"));
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        int32_t triangles = 0, lamps = 0;
        for (int32_t i = 0; i <= LastObject; ++i) {
            triangles += ObjectTable[i]->header.kind == OBJ_POLYGON;
            lamps += ObjectTable[i]->header.kind == OBJ_LIGHTSOURCE;
        }
        EXPECT_EQ(triangles, c.triangles);
        EXPECT_EQ(lamps, c.lamps);
        // Whatever came back must lie within the range of 32-bit thousandths.
        for (int32_t i = 0; i <= LastPoint; ++i)
            EXPECT_TRUE(fabs(PointTable[i]->x) <= 2147483.648 && fabs(PointTable[i]->y) <= 2147483.648 &&
                        fabs(PointTable[i]->z) <= 2147483.648);
        EXPECT_EQ(GlobalSettings->tilt, c.observer ? 12.25 : -1.0);
        if (c.settings) {
            EXPECT_EQ(GlobalSettings->backgroundB, 255.0);
        }
    }
}

// Envisage: active vertices, faces of the current attribute, and the chunks
// it knows without taking.
TEST_F(EnvisageFormat, ReadsActiveVerticesAndFacesOfTheCurrentAttribute)
{
    // The Envisage reader stamps each face with the attribute that is current at load time.
    NewAttribute();  // becomes the current attribute
    ASSERT_EQ(CurrentAttribute, 1);
    // PORT's vertices are taken like VERT's, and the face indices count across both chunks; the
    // nested FORM and the OBIS chunk are stepped over without a box.
    loadBytes(envisage(vertices("PORT", {A, B}) + chunk("FORM", "TDPOxyz") + chunk("OBIS", "..") +
                       vertices("VERT", {C}) + faces("FACE", 8, {{0, 1, 2}, {2, 1, 0}})));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{1, -3, 2}, {0, 0, 0}, {0.5, 0.004, -0.25}}));
    for (int32_t i = 0; i <= LastPoint; ++i)
        EXPECT_EQ(PointTable[i]->active, 1);
    EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}, {2, 1, 0}}));
    // Every object here is a triangle, so reading polygon.attribute is valid for each one.
    for (int32_t i = 0; i <= LastObject; ++i)
        EXPECT_EQ(ObjectTable[i]->polygon.attribute, 1);

    // A second load numbers its faces from its own first point.
    loadBytes(envisage(vertices("VERT", {A, B, C}) + faces("FACE", 8, {{0, 1, 2}})));
    // The second file's three vertices become scene points 3 to 5, so its face {0,1,2} maps to
    // {3,4,5}.
    EXPECT_EQ(sceneTriangles().back(), (Face{3, 4, 5}));
}

TEST_F(EnvisageFormat, ProgressNamesChunksAndCountsRecords)
{
    qntest::ProgressRecorder recorder;
    StatusPopup = recorder.window();
    loadBytes(envisage(vertices("VERT", {A, B}) + chunk("xxGE", "") + faces("FACE", 8, {{0, 1, 0}})));
    StatusPopup = nullptr;
    // Each chunk, known or not, gets a "Found Chunk" line. VERT and FACE also send a line-2 count
    // before each record, starting at 0.
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "Found Chunk: VERT          "}, {STATUS_LINE_2, "Count: 0          "},
        {STATUS_LINE_2, "Count: 1          "},          {STATUS_LINE_1, "Found Chunk: xxGE          "},
        {STATUS_LINE_1, "Found Chunk: FACE          "}, {STATUS_LINE_2, "Count: 0          "},
    };
    EXPECT_EQ(recorder.lines, expected);
}

TEST_F(EnvisageFormat, HostileFilesAreReadUpToTheirDamage)
{
    const std::string good = vertices("VERT", {A, B, C});
    const std::string whole = envisage(good + faces("FACE", 8, {{0, 1, 2}}));
    std::string manyUnknown = good;
    for (int i = 0; i < 40; ++i)
        manyUnknown += chunk("ABCD", "x");
    const char* damaged = "Damaged Envisage file";
    // Unlike Sculpt, an empty file gets "Not an Envisage file". An unknown chunk raises one box
    // however often it occurs, and reading carries on past it, so the face after ABCD is still
    // made.
    const HostileCase cases[] = {
        {"empty file", "", -1, -1, {{"Error", "Not an Envisage file"}}},
        {"another form type", form("SC3D", good), -1, -1, {{"Error", "Not an Envisage file"}}},
        {"an unknown chunk between vertices and faces", envisage(good + chunk("ABCD", "12") + faces("FACE", 8, {{0, 1, 2}})),
         2, 0, {{"Error load File", "Unknown Chunk: ABCD"}}},
        {"many unknown chunks: one box", envisage(manyUnknown), 2, -1, {{"Error load File", "Unknown Chunk: ABCD"}}},
        {"cut inside the faces", whole.substr(0, whole.size() - 1), 2, -1, {{"Warning", damaged}}},
        {"form longer than the file", "FORM" + BE32(0x7FFFFFF0u) + "TDPO" + good, 2, -1,
         {{"Warning", "ends before its form does"}}},
        {"cut inside a chunk header", whole.substr(0, 12 + good.size() + 3), 2, -1,
         {{"Warning", "ends inside a chunk"}}},
        {"a chunk past the end of its form", "FORM" + BE32(4 + 8 + 12) + "TDPO" + good, -1, -1, {{"Warning", damaged}}},
        {"faces on vertices the file lacks", envisage(good + faces("FACE", 8, {{0, 1, 3}, {-5, 0, 1}, {2, 1, 0}})), 2, 0,
         {{"Warning", "2 faces refer to vertices that the file does not have"}}},
    };
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        expectBoxes(c.boxes);
    }
}

// A refused record ends the load with the allocation box.
TEST_F(EnvisageFormat, RecordLimitsEndTheLoad)
{
    const std::string file = envisage(vertices("VERT", {A, B, C}) + faces("FACE", 8, {{0, 1, 2}, {2, 1, 0}}));
    const struct {
        qntest::Limits limits;
        int32_t lastPoint, lastObject;
    } cases[] = {{{3 + 2, 100, 100}, 1, -1}, {{100, 2 + 1, 100}, 2, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.lastPoint);
        Restart(c.limits);
        boxes.clear();
        loadBytes(file);
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        // rfind with position 0 only matches at the start, so this checks that the text begins
        // with the prefix.
        EXPECT_EQ(boxes.boxes()[0].text.rfind("Unable to Allocate memory qnenvi ", 0), 0u) << boxes.boxes()[0].text;
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        // This box has no owner, unlike every Sculpt box, which belongs to the main window.
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
    }
}

// Points and triangles (a parallelogram as two) come back; what the format
// cannot hold is counted.
TEST_F(EnvisageFormat, WrittenSceneReadsBack)
{
    for (const Vertex& v : std::vector<Vertex>{{1, 2, 3}, {-4.5, 0.125, 6}, {7, -8, 9.001}})
        AddPoint(window(), v[0], v[1], v[2]);
    PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    t.pointA = 2, t.pointB = 1, t.pointC = 0;
    ParallelogramRec& p = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
    // Fourth corner B + C - A = (-4.5 + 7 - 1, 0.125 - 8 - 2, 6 + 9.001 - 3) = (1.5, -9.875,
    // 12.001); it becomes point 3.
    p.pointA = 0, p.pointB = 1, p.pointC = 2;
    LightSourceRec& light = ObjectTable[NewObject(OBJ_LIGHTSOURCE)]->light;
    light.center = 0;
    PolygonRec& stray = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    // Index 77 names no point, so this triangle is the second object left out, along with the
    // lamp.
    stray.pointA = 0, stray.pointB = 1, stray.pointC = 77;
    save(path("scene.sce"));
    expectBoxes({{"Warning", "2 objects were left out of the file"}});

    fileNew();
    boxes.clear();
    load(path("scene.sce"));
    EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
    EXPECT_EQ(scenePoints(), (std::vector<Vertex>{{1, 2, 3}, {-4.5, 0.125, 6}, {7, -8, 9.001}, {1.5, -9.875, 12.001}}));
    // The parallelogram {0,1,2} comes back as {0,1,2} and {1,3,2}, after the plain triangle
    // {2,1,0}.
    EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{2, 1, 0}, {0, 1, 2}, {1, 3, 2}}));
}

// Envisage vertices are 32-bit thousandths: both ends of the range reach
// the scene exactly and nothing is said.
TEST_F(EnvisageFormat, ExtremeVerticesReachTheSceneExactly)
{
    const struct {
        std::array<int32_t, 3> file;
        Vertex scene;
    } cases[] = {
        {{INT32_MIN, INT32_MAX, 0}, {-2147483.648, 0, 2147483.647}},
        {{INT32_MAX, -1, INT32_MIN}, {2147483.647, -2147483.648, -0.001}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.scene[0]);
        fileNew();
        boxes.clear();
        // The same vertex appears twice, and both copies must come back as separate points
        // carrying the face.
        loadBytes(envisage(vertices("VERT", {c.file, c.file, B}) + faces("FACE", 8, {{0, 1, 2}})));
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        EXPECT_EQ(scenePoints(), (std::vector<Vertex>{c.scene, c.scene, {0, 0, 0}}));
        EXPECT_EQ(sceneTriangles(), (std::vector<Face>{{0, 1, 2}}));
    }
}

// A coordinate that 32-bit thousandths cannot hold leaves out its point and
// the triangles on it, and one box counts them.
TEST_F(EnvisageFormat, WriterLeavesOutWhatTheFileCannotHold)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        qntest::LeftOutCounts leftOut;
        std::vector<Vertex> points;
        std::vector<Face> triangles;
    };
    const Vertex a = {1, 2, 3}, b = {-4.5, 0.125, 6}, c = {7, -8, 9.001};
    // The scene below has t = {0,1,2} and u = {2,0,0}, so point 1 is used only by t.
    const Case cases[] = {
        {"nothing", [] {}, {}, {a, b, c}, {{0, 1, 2}, {2, 0, 0}}},
        {"a corner at the least thousandths", [] { PointTable[0]->y = -2147483.648; },
         {}, {{1, -2147483.648, 3}, b, c}, {{0, 1, 2}, {2, 0, 0}}},
        // The faces on it, and the point.
        {"a corner just beyond them", [] { PointTable[1]->z = -2147483.6486; }, {1, 1}, {a, c}, {{1, 0, 0}}},
        {"a corner that is not a number", [] { PointTable[0]->x = NAN; }, {2, 1}, {b, c}, {}},
        {"a point of nothing beyond them", [this] { AddPoint(window(), INFINITY, 0, 0); }, {0, 1}, {a, b, c}, {{0, 1, 2}, {2, 0, 0}}},
        {"a parallelogram whose fourth corner is beyond them",
         [] {
             // The fourth corner's x is 2e6 + 2e6 - 1, past the range; point 2 itself still fits
             // and stays.
             PointTable[2]->x = 2e6;
             ParallelogramRec& p = ObjectTable[NewObject(OBJ_PARALLELOGRAM)]->parallelogram;
             p.pointA = 0, p.pointB = 2, p.pointC = 2;
         },
         {1}, {a, b, {2e6, -8, 9.001}}, {{0, 1, 2}, {2, 0, 0}}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        fileNew();
        boxes.clear();
        for (const Vertex& v : {a, b, c})
            AddPoint(window(), v[0], v[1], v[2]);
        PolygonRec& t = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        t.pointA = 0, t.pointB = 1, t.pointC = 2;
        PolygonRec& u = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        u.pointA = 2, u.pointB = 0, u.pointC = 0;
        k.spoil();
        save(path("spoilt.sce"));
        if (k.leftOut.total() == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        } else {
            const std::string text = qntest::UnwritableText(k.leftOut);
            expectBoxes({{"Warning", text.c_str()}});
        }
        fileNew();
        boxes.clear();
        load(path("spoilt.sce"));
        EXPECT_TRUE(boxes.boxes().empty()) << boxTexts();
        EXPECT_EQ(scenePoints(), k.points);
        EXPECT_EQ(sceneTriangles(), k.triangles);
    }
}

}  // namespace

// 3D Studio files through the real QN3DS library, bound by the program and
// driven on the real main window: objects, materials and their rules,
// damaged and hostile chunk trees, record limits, progress, real files made
// elsewhere and the writer read back.
#include <math.h>
#include <string.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "scene/util.h"
#include "plugins/qnmsgs.h"
#include "shell/plugbind.h"
#include "tests/support/onekindeach.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

using qntest::LE16;
using qntest::LE32;

using Xyz = std::array<double, 3>;
using Tri = std::array<int32_t, 3>;

std::string U16(int v) { return LE16(int16_t(uint16_t(v))); }

std::string F32(float v)
{
    uint32_t bits;
    memcpy(&bits, &v, sizeof bits);
    return LE32(bits);
}

// A chunk: id, length counting the 6-byte header, body; `length` overrides.
std::string chunk(int id, const std::string& body, int64_t length = -1)
{
    return U16(id) + LE32(uint32_t(length >= 0 ? length : int64_t(body.size()) + 6)) + body;
}

std::string cstr(const std::string& s) { return s + std::string(1, '\0'); }

std::string pointList(const std::vector<Xyz>& points, int count = -1)
{
    std::string body = U16(count >= 0 ? count : int(points.size()));
    for (const Xyz& p : points)
        body += F32(float(p[0])) + F32(float(p[1])) + F32(float(p[2]));
    return chunk(0x4110, body);
}

std::string faceList(const std::vector<Tri>& faces, const std::string& subChunks = "")
{
    std::string body = U16(int(faces.size()));
    for (const Tri& f : faces)
        body += U16(f[0]) + U16(f[1]) + U16(f[2]) + U16(7);
    return chunk(0x4120, body + subChunks);
}

std::string group(const std::string& name, const std::vector<int>& faces)
{
    std::string body = cstr(name) + U16(int(faces.size()));
    for (int f : faces)
        body += U16(f);
    return chunk(0x4130, body);
}

std::string object(const std::string& name, const std::string& subChunks)
{
    return chunk(0x4000, cstr(name) + chunk(0x4100, subChunks));
}

// One triangle of the object's three points.
std::string triangleObject(const std::string& name, double offset, const std::string& groups = "")
{
    return object(name, pointList({{offset, 0, 0}, {offset + 1, 0, 0}, {offset, 1, 0}}) +
                            faceList({{0, 1, 2}}, groups));
}

std::string colorBytes(int id, int r, int g, int b)
{
    return chunk(id, chunk(0x0011, std::string{char(r), char(g), char(b)}));
}

std::string colorFloats(int id, float r, float g, float b) { return chunk(id, chunk(0x0010, F32(r) + F32(g) + F32(b))); }

std::string percentInt(int id, int value) { return chunk(id, chunk(0x0030, U16(value))); }

std::string material(const std::string& name, const std::string& subChunks = "")
{
    return chunk(0xAFFF, chunk(0xA000, cstr(name)) + subChunks);
}

std::string file(const std::string& meshData, const std::string& after = "")
{
    return chunk(0x4D4D, chunk(0x0002, LE32(3)) + chunk(0x3D3D, meshData) + after);
}

class StudioFormat : public qntest::FormatTest {
protected:
    StudioFormat() : FormatTest(LIB_QN3DS, "3ds") {}

    std::vector<Tri> triangles() const
    {
        std::vector<Tri> list;
        for (int32_t i = 0; i <= LastObject; ++i) {
            const PolygonRec& f = ObjectTable[i]->polygon;
            list.push_back({f.pointA, f.pointB, f.pointC});
        }
        return list;
    }
    std::vector<int16_t> faceAttributes() const
    {
        std::vector<int16_t> list;
        for (int32_t i = 0; i <= LastObject; ++i)
            list.push_back(ObjectTable[i]->polygon.attribute);
        return list;
    }
    std::vector<std::string> attributeNames() const
    {
        std::vector<std::string> names;
        for (int16_t i = 0; i <= LastAttribute; ++i)
            names.emplace_back(AttributeTable[i]->name, strnlen(AttributeTable[i]->name, ATTRIBUTE_NAME_SIZE));
        return names;
    }
    std::vector<std::string> boxTexts() const
    {
        std::vector<std::string> list;
        for (const auto& b : boxes.boxes())
            list.push_back(b.caption + ": " + b.text);
        return list;
    }
    // Every triangle refers to points and an attribute of the scene; every
    // point from `from` on is active and finite.
    void expectSceneConsistent(int32_t from = 0) const
    {
        qntest::ExpectReferencesValid();
        for (int32_t i = 0; i <= LastObject; ++i)
            EXPECT_EQ(ObjectTable[i]->polygon.kind, OBJ_POLYGON);
        for (int32_t i = from; i <= LastPoint; ++i) {
            EXPECT_EQ(PointTable[i]->active, 1);
            EXPECT_TRUE(isfinite(PointTable[i]->x) && isfinite(PointTable[i]->y) && isfinite(PointTable[i]->z));
        }
    }
};

// Without materials every object makes an attribute named after it, and its
// faces take that attribute and refer to its own points.
TEST_F(StudioFormat, ObjectsWithoutMaterialsMakeTheirOwnAttributes)
{
    PointTable[NewPoint(window())]->x = 5;  // a point already in the scene
    loadBytes(file(triangleObject("First", 10) + chunk(0x0100, F32(1)) + triangleObject("Second", 20)));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"QuarnelAtt0", "First", "Second"}));
    EXPECT_EQ(triangles(), (std::vector<Tri>{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(faceAttributes(), (std::vector<int16_t>{1, 2}));
    EXPECT_EQ(PointTable[4]->x, 20);
    EXPECT_EQ(PointTable[6]->y, 1);
    expectSceneConsistent(1);
}

// Object names: ten characters are kept, up to the zero byte.
TEST_F(StudioFormat, ObjectNamesKeepTenCharacters)
{
    loadBytes(file(triangleObject("Exactly10c", 0) + triangleObject("MuchLongerThanTen", 0)));
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"QuarnelAtt0", "Exactly10c", "MuchLonger"}));
    EXPECT_EQ(LastObject, 1);
}

struct MaterialCase {
    const char* name;
    bool fresh;
    std::string material;
    Xyz diffuse, ambience;
    double transparency, mirror;
};

// A material's values: colours as floats or bytes, percentages as integers
// or floats; after File New the first material fills attribute 0 and makes
// no other, else it makes a new attribute.
TEST_F(StudioFormat, MaterialsBecomeAttributes)
{
    const MaterialCase cases[] = {
        {"bytes, into a fresh scene", true,
         material("Orange", colorBytes(0xA020, 255, 128, 0) + colorBytes(0xA010, 0, 51, 255) +
                                percentInt(0xA040, 50) + percentInt(0xA050, 25)),
         {1.0, 128 / 255.0, 0.0}, {0.0, 0.2, 1.0}, 0.25, 0.5},
        {"bytes, into a scene that has an object", false,
         material("Orange", colorBytes(0xA020, 255, 128, 0) + percentInt(0xA040, 50)),
         {1.0, 128 / 255.0, 0.0}, {0, 0, 0}, 0, 0.5},
        {"floats", true,
         material("Glass", colorFloats(0xA020, 0.25f, 0.5f, 0.75f) +
                               chunk(0xA050, chunk(0x0031, F32(0.125f))) + chunk(0xA040, chunk(0x0031, F32(0.5f)))),
         {0.25, 0.5, 0.75}, {0, 0, 0}, 0.125, 0.5},
        {"two colour sub-chunks each, shading, then more",
         true,
         material("Twice", chunk(0xA010, chunk(0x0011, "\x33\x33\x33") + chunk(0x0012, "\x01\x02\x03")) +
                               chunk(0xA020, chunk(0x0011, "\x66\x66\x66") + chunk(0x0012, "\x01\x02\x03")) +
                               chunk(0xA100, U16(3)) + percentInt(0xA040, 10) + percentInt(0xA050, 20)),
         {0.4, 0.4, 0.4}, {0.2, 0.2, 0.2}, 0.2, 0.1},
        {"an unknown colour form is passed over", true,
         material("Odd", chunk(0xA020, chunk(0x0099, "xyz")) + percentInt(0xA040, 30)),
         {0, 0, 0}, {0, 0, 0}, 0, 0.3},
        {"a long name keeps sixteen characters", true, material("SixteenCharsLongAndMore"), {0, 0, 0}, {0, 0, 0}, 0,
         0},
    };
    for (const MaterialCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        if (!c.fresh) {
            PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
            f.kind = OBJ_POLYGON;
            for (int k = 0; k < 3; ++k)
                NewPoint(window());
            f.pointA = 0, f.pointB = 1, f.pointC = 2;
        }
        loadBytes(file(c.material));
        EXPECT_EQ(boxTexts(), std::vector<std::string>{});
        ASSERT_EQ(LastAttribute, c.fresh ? 0 : 1);
        const AttributeRec* a = AttributeTable[LastAttribute];
        const std::string expectedName = c.material.substr(12, strlen(c.material.c_str() + 12)).substr(0, 16);
        EXPECT_EQ(std::string(a->name), expectedName);
        for (int k = 0; k < 3; ++k) {
            EXPECT_DOUBLE_EQ(a->diffuse[k], c.diffuse[size_t(k)]) << k;
            EXPECT_DOUBLE_EQ(a->ambience[k], c.ambience[size_t(k)]) << k;
            EXPECT_DOUBLE_EQ(a->transparency[k], c.transparency) << k;
        }
        EXPECT_DOUBLE_EQ(a->mirror, c.mirror);
    }
}

// Faces start with the current attribute (the last material made); a
// material group gives its faces the last attribute of its name; a name
// that matches nothing leaves them as they were; face numbers past the list
// are passed over.
TEST_F(StudioFormat, MaterialGroupsChooseAttributesByName)
{
    const std::string mesh =
        object("Box", pointList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}}) +
                          faceList({{0, 1, 2}, {1, 3, 2}, {0, 2, 3}, {0, 1, 3}},
                                   group("Red", {0, 9, 65535}) + group("Blue", {1}) + group("Nothing", {2})));
    loadBytes(file(material("Red") + material("Blue") + material("Green") + material("Red") + mesh));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"Red", "Blue", "Green", "Red"}));
    EXPECT_EQ(faceAttributes(), (std::vector<int16_t>{3, 1, 3, 3}));
    expectSceneConsistent();
}

struct HostileCase {
    const char* name;
    std::string bytes;
    int32_t points, triangles;
    std::vector<std::string> boxes;  // caption: start of the text
};

// Refused, cut and lying files: no crash, no hang, what came before the
// damage stays, every reference valid, each trouble told once.
TEST_F(StudioFormat, HostileFilesAreReadUpToTheirDamage)
{
    const std::string one = triangleObject("One", 0);
    const std::string two = triangleObject("Two", 5);
    const std::string whole = file(one + two);
    const std::string damaged = "3DSFILE Load Error: Damaged 3dStudio file: chunk 0x";
    std::vector<HostileCase> cases = {
        {"not a 3D Studio file", "FORM" + std::string(20, '\0'), 0, 0,
         {"3DSFILE Load Error: This is an invalid 3dStudio file!"}},
        {"shorter than a header", "\x4d\x4d\x10", 0, 0, {"3DSFILE Load Error: This is an invalid 3dStudio file!"}},
        {"empty", "", 0, 0, {"3DSFILE Load Error: This is an invalid 3dStudio file!"}},
        {"only the main header", chunk(0x4D4D, ""), 0, 0, {}},
        {"unknown chunk at the top", chunk(0x4D4D, chunk(0x1234, "abc") + chunk(0x3D3D, one)), 0, 0,
         {"3DSFILE Load Error: Unknown chunk:\n0x1234 9 214"}},
        {"key-frame data and the version are passed", file(one, chunk(0xB000, std::string(40, 'k'))), 3, 1, {}},
        {"trailing bytes shorter than a header", whole + "\x01\x02", 6, 2, {}},
        {"chunk length 0", file(one + chunk(0x4000, "", 0) + two), 3, 1, {damaged + "4000"}},
        {"chunk length 5", file(one + chunk(0x0100, "", 5) + two), 3, 1, {damaged + "0100"}},
        {"a point list longer than its mesh",
         file(one + chunk(0x4000, cstr("Bad") + chunk(0x4100, chunk(0x4110, U16(1) + F32(1) + F32(2) + F32(3), 400) +
                                                                  faceList({{0, 0, 0}}))) +
              two),
         3 + 1, 1, {damaged + "4110"}},
        {"a face list longer than its mesh, objects after it",
         file(object("Cut", pointList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                chunk(0x4120, U16(50) + U16(0) + U16(1) + U16(2) + U16(0), 1000)) +
              two + two),
         3, 1, {damaged + "4120"}},
        {"a length of 0xFFFFFFFF", file(one + chunk(0x4000, cstr("Huge"), 0xFFFFFFFF) + two), 3, 1,
         {damaged + "4000"}},
        // A count larger than its chunk: the records that are there are kept
        // and the load ends.
        {"a point count larger than its chunk",
         file(object("Lies", pointList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}, 65535) +
                                 chunk(0x4120, U16(65535) + U16(0) + U16(1) + U16(2) + U16(0))) +
              two),
         3, 0,
         {"3DSFILE Load Error: Damaged 3dStudio file: chunk 0x4110 at byte 39 counts 65535 records, more than it "
          "holds.\nWhat was read before the damage was kept."}},
        {"a face count larger than its chunk",
         file(object("Lies", pointList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                 chunk(0x4120, U16(65535) + U16(0) + U16(1) + U16(2) + U16(0))) +
              two),
         3, 1, {damaged + "4120 at byte 83 counts 65535 records, more than it holds."}},
        {"counts that their chunks hold, with bytes to spare",
         file(object("Room", chunk(0x4110, U16(3) + std::string(3 * 12 + 5, '\0')) +
                                 chunk(0x4120, U16(1) + U16(0) + U16(1) + U16(2) + U16(0) + std::string(5, 'x'))) +
              two),
         6, 2, {}},
        {"face numbers past the object's points",
         file(object("Far", pointList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) + faceList({{0, 1, 3}, {65535, 0, 1}, {2, 1, 0}})) +
              two),
         6, 2, {"Warning: 2 faces refer to points that their object does not have"}},
        {"faces before points", file(object("Early", faceList({{0, 1, 2}}) + pointList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}))),
         3, 0, {"Warning: 1 faces"}},
        {"a name without its zero byte", file(chunk(0x4000, "NoEnd") + two), 3, 1, {}},
        {"a material group without its count", file(object("G", pointList({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) +
                                                                     faceList({{0, 1, 2}}, chunk(0x4130, "Na")))),
         3, 1, {}},
        {"a colour chunk without its colour", file(material("M", chunk(0xA020, "") + chunk(0xA040, chunk(0x0030, ""))) +
                                                 one),
         3, 1, {}},
    };
    // Cut where a chunk starts, or with a main chunk longer than the file:
    // every chunk left is whole, and only the main chunk's length tells.
    std::string longer = whole;
    longer.replace(2, 4, LE32(uint32_t(whole.size() + 100)));
    cases.push_back({"cut after the version chunk", whole.substr(0, 16), 0, 0,
                     {"3DSFILE Load Error: Damaged 3dStudio file: the file ends at byte 16, before the " +
                      std::to_string(whole.size()) + " bytes its main chunk holds.\nWhat was read before the damage "
                                                     "was kept."}});
    cases.push_back({"a main chunk 100 bytes longer than the file", longer, 6, 2,
                     {"3DSFILE Load Error: Damaged 3dStudio file: the file ends at byte " +
                      std::to_string(whole.size()) + ", before the " + std::to_string(whole.size() + 100)}});
    // The whole file cut at every length: the objects before the cut stay.
    for (size_t cut = 6; cut < whole.size(); cut += 7)
        cases.push_back({"cut", whole.substr(0, cut), -1, -1, {}});
    for (const HostileCase& c : cases) {
        SCOPED_TRACE(c.name + std::string(" ") + std::to_string(c.bytes.size()));
        fileNew();
        boxes.clear();
        loadBytes(c.bytes);
        expectSceneConsistent();
        if (c.points < 0) {
            // Cut files: whole objects before the cut, one box.
            EXPECT_LE(LastObject, 1);
            EXPECT_EQ(boxes.boxes().size(), 1u);
            continue;
        }
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.triangles);
        const std::vector<std::string> got = boxTexts();
        ASSERT_EQ(got.size(), c.boxes.size()) << (got.empty() ? "" : got[0]);
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_EQ(got[i].compare(0, c.boxes[i].size(), c.boxes[i]), 0) << got[i];
    }
}

// The regression of a material whose colours hold two sub-chunks: the
// objects after it are still found.
TEST_F(StudioFormat, TwoColourSubChunksDoNotHideTheObjectsAfterThem)
{
    std::string colors;
    for (int id : {0xA010, 0xA020, 0xA030})
        colors += chunk(id, chunk(0x0011, "\x10\x20\x30") + chunk(0x0012, "\x10\x20\x30"));
    const std::string meshData = material("Stone", colors + percentInt(0xA040, 40) + percentInt(0xA050, 0) +
                                                       chunk(0xA100, U16(3))) +
                                 triangleObject("Rock", 0, group("Stone", {0})) + chunk(0x0100, F32(1));
    loadBytes(file(meshData));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    EXPECT_EQ(attributeNames(), (std::vector<std::string>{"Stone"}));
    EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[1], 0x20 / 255.0);
    EXPECT_DOUBLE_EQ(AttributeTable[0]->mirror, 0.4);
    EXPECT_EQ(LastObject, 0);
    EXPECT_EQ(LastPoint, 2);
}

// Values that are not finite numbers never reach the scene: such a point is
// left out with the faces on it, such a colour keeps 0, and one box counts
// them all.
TEST_F(StudioFormat, ValuesThatAreNotFiniteAreLeftOut)
{
    std::string points = U16(4) + F32(0) + F32(0) + F32(0) + F32(NAN) + F32(0) + F32(0) + F32(1) + F32(INFINITY) +
                         F32(0) + F32(0) + F32(1) + F32(0);
    loadBytes(file(material("M", colorFloats(0xA020, NAN, 1, 1) + colorFloats(0xA010, 0.5f, 0.5f, 0.5f)) +
                   object("O", chunk(0x4110, points) + faceList({{0, 1, 3}, {0, 3, 2}, {3, 0, 0}}))));
    ASSERT_EQ(boxTexts().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_NE(boxes.boxes()[0].text.find("5 records"), std::string::npos) << boxes.boxes()[0].text;
    EXPECT_EQ(LastPoint, 1);
    EXPECT_EQ(triangles(), (std::vector<Tri>{{1, 0, 0}}));
    EXPECT_EQ(AttributeTable[0]->diffuse[1], 0.0);
    EXPECT_EQ(AttributeTable[0]->ambience[1], 0.5);
    expectSceneConsistent();
}

// Each number of the file as the scene gets it: single-precision extremes
// arrive as they are, what is not finite is left out (a point with its
// faces) or leaves its value as it was (a colour, a percentage), and one
// box counts what was left out.
TEST_F(StudioFormat, ExtremeAndNonFiniteNumbers)
{
    const float big = 3.4028235e38f, tiny = 1.4e-45f;
    struct Case {
        const char* name;
        std::string materialChunks;
        std::vector<Xyz> points;
        int32_t lastPoint, lastObject;
        double diffuse0, mirror;
        int leftOut;
    };
    const Case cases[] = {
        {"the largest and smallest singles", colorFloats(0xA020, big, 0, 0) + percentInt(0xA040, -32768),
         {{-big, big, tiny}, {0, 0, 0}, {1, 0, 0}}, 2, 0, big, -327.68, 0},
        {"a point that is not a number", colorFloats(0xA020, 0.5f, 0, 0),
         {{0, NAN, 0}, {0, 0, 0}, {1, 0, 0}}, 1, -1, 0.5, 0, 2},
        {"a point at minus infinity", "", {{0, 0, 0}, {0, 0, 0}, {-INFINITY, 0, 0}}, 1, -1, 0, 0, 2},
        {"a colour that is infinite", colorFloats(0xA020, INFINITY, 1, 1), {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 2, 0,
         0, 0, 1},
        {"a percentage that is not a number", chunk(0xA040, chunk(0x0031, F32(NAN))),
         {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 2, 0, 0, 0, 1},
        {"a percentage as the largest single", chunk(0xA040, chunk(0x0031, F32(big))),
         {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}}, 2, 0, 0, big, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadBytes(file(material("M", c.materialChunks) + object("O", pointList(c.points) + faceList({{0, 1, 2}}))));
        if (c.leftOut == 0) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{});
        } else {
            const std::string text = "Warning: " + qntest::NotFiniteText(c.leftOut);
            ASSERT_EQ(boxTexts().size(), 1u);
            EXPECT_EQ(boxTexts()[0].rfind(text, 0), 0u) << boxTexts()[0];
        }
        EXPECT_EQ(LastPoint, c.lastPoint);
        EXPECT_EQ(LastObject, c.lastObject);
        if (c.lastPoint == 2) {
            EXPECT_EQ((Xyz{PointTable[0]->x, PointTable[0]->y, PointTable[0]->z}), c.points[0]);
        }
        EXPECT_EQ(AttributeTable[0]->diffuse[0], c.diffuse0);
        EXPECT_EQ(AttributeTable[0]->mirror, c.mirror);
        expectSceneConsistent();
    }
}

// A record that cannot be made ends the load at once with the allocation
// box naming the step; what was made stays.
TEST_F(StudioFormat, RecordLimitsEndTheLoad)
{
    dir.write("limits.3ds", file(triangleObject("A", 0) + triangleObject("B", 1) + material("M") +
                                 triangleObject("C", 2) + material("N")));
    struct {
        qntest::Limits limits;
        int32_t points, objects;
        int16_t attributes;
        const char* box;
    } cases[] = {
        {{3 + 4, 100, 100}, 4, 1, 3, "Unable to Allocate memory qn3ds 452"},
        {{100, 2 + 1, 100}, 6, 1, 3, "Unable to Allocate memory qn3ds 498"},
        {{100, 100, 2}, 3, 1, 2, "Unable to Allocate memory qn3ds 367"},
        {{100, 100, 3}, 6, 2, 3, "Unable to Allocate memory qn3ds 641"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        Restart(c.limits);
        boxes.clear();
        load(path("limits.3ds"));
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.objects);
        EXPECT_EQ(LastAttribute + 1, c.attributes);
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, c.box);
        EXPECT_EQ(boxes.boxes()[0].caption, "Error");
        EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
        expectSceneConsistent();
    }
}

// The chunks, counts and running numbers go to the popup taken at Init.
TEST_F(StudioFormat, ProgressNamesEachChunk)
{
    qntest::ProgressRecorder recorder;
    StatusPopup = recorder.window();
    loadBytes(file(material("Mat") + triangleObject("Obj", 0)));
    StatusPopup = nullptr;
    const std::vector<std::pair<WPARAM, std::string>> expected = {
        {STATUS_LINE_1, "FOUND M3DFILE              "},
        {STATUS_LINE_2, "Size = 114                 "},
        {STATUS_LINE_1, "Found MMAGIC!             "},
        {STATUS_LINE_2, "Size = 98               "},
        {STATUS_LINE_1, "Found MAT_ENTRY          "},
        {STATUS_LINE_1, " MAT_NAME     "},
        {STATUS_LINE_2, "Mat" + std::string(18, ' ')},
        {STATUS_LINE_1, "Found NAMED_OBJECT!      "},
        {STATUS_LINE_1, "OBJ NAME: Obj!         "},
        {STATUS_LINE_2, "Found N_TRI_OBJECT!      "},
        {STATUS_LINE_2, "FOUND POINT_ARRAY        "},
        {STATUS_LINE_2, "Point Count=3             "},
        {STATUS_LINE_3, "Point# = 0               "},
        {STATUS_LINE_3, "Point# = 1               "},
        {STATUS_LINE_3, "Point# = 2               "},
        {STATUS_LINE_2, "FOUND FACE_ARRAY"},
        {STATUS_LINE_2, "Face Count=1                 "},
        {STATUS_LINE_3, "Face# = 0               "},
    };
    EXPECT_EQ(recorder.lines, expected);

    load(path("missing.3ds"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't open file: " + path("missing.3ds"));
    EXPECT_EQ(boxes.boxes()[0].caption, "Error load File");
}

// Files made by other programs: their counts, materials and assignments.
TEST_F(StudioFormat, RealFiles)
{
    const struct {
        const char* file;
        int32_t points, faces;
        std::vector<std::string> attributes;
    } files[] = {
        {"tests/data/test1.3ds", 288, 108, {"2 - Default", "1 - Default", "3 - Default"}},
        {"tests/data/fels.3ds", 386, 768, {"Default"}},
        {"tests/data/cubes_with_alpha.3DS", 130, 60,
         {"04 - Default", "01 - Default", "05 - Default", "03 - Default", "Transparent"}},
        {"tests/data/WusonOBJ_assimp.3ds", 2117, 3732, {"DefaultMaterial_"}},
    };
    for (const auto& f : files) {
        SCOPED_TRACE(f.file);
        fileNew();
        boxes.clear();
        load(qntest::SourcePath(f.file));
        EXPECT_EQ(boxTexts(), std::vector<std::string>{});
        EXPECT_EQ(LastPoint + 1, f.points);
        EXPECT_EQ(LastObject + 1, f.faces);
        EXPECT_EQ(attributeNames(), f.attributes);
        expectSceneConsistent();
    }
    // test1.3ds: Box01 uses "2 - Default" (attribute 0), Box02 "1 - Default" (1).
    fileNew();
    load(qntest::SourcePath("tests/data/test1.3ds"));
    EXPECT_EQ(ObjectTable[0]->polygon.attribute, 0);
    EXPECT_EQ(ObjectTable[12]->polygon.attribute, 1);
    EXPECT_EQ(ObjectTable[12]->polygon.pointA >= 32, true);
    // fels.3ds: a colour of two sub-chunks; diffuse 200/255.
    fileNew();
    load(qntest::SourcePath("tests/data/fels.3ds"));
    EXPECT_DOUBLE_EQ(AttributeTable[0]->diffuse[0], 200 / 255.0);
    EXPECT_DOUBLE_EQ(AttributeTable[0]->mirror, 0.4);
}

// A scene of triangles and parallelograms under several attributes goes out
// and comes back, after File New, with the same corners in single
// precision and the same materials; faces with values a 3D Studio file
// cannot carry are left out with one box.
TEST_F(StudioFormat, WriterRoundTrip)
{
    const char* names[] = {"Red Glass", "", "VeryLongMaterialName", "VeryLongMaterialNameToo"};
    for (const char* name : names) {
        AttributeRec* a = AttributeTable[NewAttribute()];
        snprintf(a->name, sizeof a->name, "%s", name);
        a->diffuse[0] = 1, a->diffuse[1] = 0.5, a->diffuse[2] = 0.2;
        a->ambience[2] = 0.4;
        a->mirror = 0.3;
        for (double& t : a->transparency)
            t = 0.6;
    }
    AttributeTable[2]->diffuse[0] = NAN;  // its faces cannot be written
    for (int i = 0; i < 12; ++i) {
        PointRec* p = PointTable[NewPoint(window())];
        p->x = i * 0.5, p->y = -i, p->z = i * i * 0.25;
    }
    PointTable[NewPoint(window())]->x = 1e39;  // point 12: beyond single precision
    auto add = [](int16_t kind, int16_t attribute, int32_t a, int32_t b, int32_t c) {
        PolygonRec& f = ObjectTable[NewObject(kind)]->polygon;
        f.kind = kind, f.attribute = attribute, f.pointA = a, f.pointB = b, f.pointC = c;
    };
    add(OBJ_POLYGON, 1, 0, 1, 2);
    add(OBJ_PARALLELOGRAM, 3, 3, 4, 5);
    add(OBJ_POLYGON, 2, 6, 7, 8);     // attribute with a value that is not finite
    add(OBJ_POLYGON, 4, 9, 10, 12);   // a corner beyond single precision
    add(OBJ_POLYGON, 4, 9, 10, 11);
    add(OBJ_POLYGON, 0, 0, 2, 99);    // a point the scene lacks: not written
    add(OBJ_POLYGON, 77, 2, 1, 0);    // an attribute the scene lacks: attribute 0

    auto corner = [](int32_t i) {
        return Xyz{double(float(PointTable[i]->x)), double(float(PointTable[i]->y)), double(float(PointTable[i]->z))};
    };
    const Xyz a = corner(3), b = corner(4), c = corner(5);
    const Xyz d = {b[0] + c[0] - a[0], b[1] + c[1] - a[1], b[2] + c[2] - a[2]};
    const std::vector<std::pair<std::string, std::array<Xyz, 3>>> expected = {
        {"Red Glass", {corner(0), corner(1), corner(2)}},
        {"VeryLongMaterial", {a, b, d}},
        {"VeryLongMaterial", {a, d, c}},
        {"VeryLongMateri~2", {corner(9), corner(10), corner(11)}},
        {"QuarnelAtt0", {corner(2), corner(1), corner(0)}},
    };
    save(path("scene.3ds"));
    // Three faces, points 6, 7, 8 and 12, and attribute 2.
    EXPECT_EQ(boxTexts(), std::vector<std::string>{"Warning: " + qntest::UnwritableText(3, 4, 1)});
    boxes.clear();
    fileNew();
    load(path("scene.3ds"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    ASSERT_EQ(LastObject + 1, int32_t(expected.size()));
    for (int32_t i = 0; i <= LastObject; ++i) {
        SCOPED_TRACE(i);
        const PolygonRec& f = ObjectTable[i]->polygon;
        EXPECT_EQ(std::string(AttributeTable[f.attribute]->name), expected[size_t(i)].first);
        const Xyz got[3] = {corner(f.pointA), corner(f.pointB), corner(f.pointC)};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(got[k], expected[size_t(i)].second[size_t(k)]) << k;
    }
    const AttributeRec* red = AttributeTable[ObjectTable[0]->polygon.attribute];
    EXPECT_DOUBLE_EQ(red->diffuse[1], 128 / 255.0);
    EXPECT_DOUBLE_EQ(red->ambience[2], 102 / 255.0);
    EXPECT_DOUBLE_EQ(red->mirror, 0.3);
    EXPECT_DOUBLE_EQ(red->transparency[1], 0.6);
    expectSceneConsistent();
    save(path("again.3ds"));
    EXPECT_EQ(qntest::ReadWholeFile(path("again.3ds")), qntest::ReadWholeFile(path("scene.3ds")));
}

// Colours go out as bytes of 255ths and shininess and transparency as 16-bit
// percentages: a face whose attribute lies beyond them, or whose corner
// lies beyond single precision, is left out with one box, and the rest
// comes back.
TEST_F(StudioFormat, WriterLeavesOutWhatTheFileCannotHold)
{
    struct Case {
        const char* name;
        std::function<void()> spoil;
        qntest::LeftOutCounts leftOut;
        std::vector<std::string> faceNames;  // the attribute of each face read back
        double mirror;                       // of "Red" read back
    };
    const Case cases[] = {
        {"nothing", [] {}, {}, {"Red", "QuarnelAtt0"}, 0.3},
        {"the largest percentage", [] { AttributeTable[1]->mirror = 327.67; }, {}, {"Red", "QuarnelAtt0"}, 327.67},
        // The face and its attribute.
        {"a percentage past it", [] { AttributeTable[1]->mirror = 327.68; }, {1, 0, 1}, {"QuarnelAtt0"}, 0},
        {"a transparency that overflows", [] { AttributeTable[1]->transparency[0] = AttributeTable[1]->transparency[2] = -1e308; },
         {1, 0, 1}, {"QuarnelAtt0"}, 0},
        {"an ambient colour beyond a byte", [] { AttributeTable[1]->ambience[0] = 256.0 / 255.0; }, {1, 0, 1}, {"QuarnelAtt0"}, 0},
        {"a diffuse colour below a byte", [] { AttributeTable[1]->diffuse[2] = -0.01; }, {1, 0, 1}, {"QuarnelAtt0"}, 0},
        // No face needs an attribute of its own; one that no material can
        // hold is lost all the same.
        {"an attribute of no face", [] { NewAttribute(); }, {}, {"Red", "QuarnelAtt0"}, 0.3},
        {"an attribute of no face beyond a byte", [] { AttributeTable[NewAttribute()]->diffuse[0] = 2; }, {0, 0, 1},
         {"Red", "QuarnelAtt0"}, 0.3},
        // Both faces, and the three points that no face written uses.
        {"a corner beyond single precision", [] { PointTable[1]->y = 3.5e38; }, {2, 3}, {}, 0},
        {"a corner at the largest single", [] { PointTable[1]->y = 3.4028234663852886e38; }, {}, {"Red", "QuarnelAtt0"}, 0.3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        AttributeRec* red = AttributeTable[NewAttribute()];
        strcpy(red->name, "Red");
        red->diffuse[0] = 1, red->ambience[2] = 0.4, red->mirror = 0.3;
        for (int i = 0; i < 3; ++i) {
            PointRec* p = PointTable[NewPoint(window())];
            p->x = i, p->y = -i, p->z = 0.5 * i;
        }
        const int16_t attributes[2] = {1, 0};
        for (int16_t a : attributes) {
            PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
            f.kind = OBJ_POLYGON, f.attribute = a, f.pointA = 0, f.pointB = 1, f.pointC = 2;
        }
        c.spoil();
        save(path("spoilt.3ds"));
        if (c.leftOut.total() == 0) {
            EXPECT_EQ(boxTexts(), std::vector<std::string>{});
        } else {
            const std::string text = "Warning: " + qntest::UnwritableText(c.leftOut);
            ASSERT_EQ(boxTexts().size(), 1u);
            EXPECT_EQ(boxTexts()[0].rfind(text, 0), 0u) << boxTexts()[0];
        }
        boxes.clear();
        fileNew();
        load(path("spoilt.3ds"));
        EXPECT_EQ(boxTexts(), std::vector<std::string>{});
        std::vector<std::string> names;
        for (int32_t i = 0; i <= LastObject; ++i)
            names.push_back(AttributeTable[ObjectTable[i]->polygon.attribute]->name);
        EXPECT_EQ(names, c.faceNames);
        for (int16_t a = 0; a <= LastAttribute; ++a) {
            if (strcmp(AttributeTable[a]->name, "Red") == 0) {
                EXPECT_DOUBLE_EQ(AttributeTable[a]->mirror, c.mirror);
            }
        }
        expectSceneConsistent();
    }
}

// More points than a mesh can number: the faces are spread over several
// objects, each with the points it uses, and all come back.
TEST_F(StudioFormat, WriterSplitsLargeScenes)
{
    Restart({200000, 100000, 100});
    const int32_t faces = 40000;
    for (int32_t i = 0; i < 3 * faces; ++i) {
        PointRec* p = PointTable[NewPoint(window())];
        p->x = i, p->y = i % 7, p->z = -i;
    }
    for (int32_t i = 0; i < faces; ++i) {
        PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
        f.kind = OBJ_POLYGON, f.pointA = 3 * i, f.pointB = 3 * i + 1, f.pointC = 3 * i + 2;
    }
    // A face whose points lie in two meshes.
    PolygonRec& f = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    f.kind = OBJ_POLYGON, f.pointA = 0, f.pointB = 70000, f.pointC = 119999;
    save(path("big.3ds"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    fileNew();
    load(path("big.3ds"));
    EXPECT_EQ(boxTexts(), std::vector<std::string>{});
    ASSERT_EQ(LastObject + 1, faces + 1);
    EXPECT_EQ(LastPoint + 1, 3 * faces + 1);  // point 0 again, in the second mesh
    for (int32_t i : {0, 21844, 21845, faces - 1, faces}) {
        const PolygonRec& g = ObjectTable[i]->polygon;
        const float expectX = i == faces ? 0.0f : float(3 * i);
        EXPECT_EQ(PointTable[g.pointA]->x, expectX) << i;
        EXPECT_EQ(PointTable[g.pointC]->z, i == faces ? -119999.0f : float(-(3 * i + 2))) << i;
    }
    expectSceneConsistent();
}

}  // namespace

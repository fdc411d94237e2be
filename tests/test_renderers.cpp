// The scene writers for renderers (POV 1.0, Vivid 2.0, Strata) and the DBW
// V2.0 library, through the real libraries on the real main window: golden
// files of a small scene holding every kind of object, objects with values a
// file cannot carry, and saving that leaves the scene as it was.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <string>
#include <vector>

#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"
#include "view/mousetool.h"
#include "view/toolstate.h"

namespace {

// Every byte of the scene that a save could touch: counts, records, globals,
// image map, texture tables, current attribute, segment counts.
std::string SceneBytes()
{
    std::string bytes;
    auto put = [&bytes](const void* p, size_t n) { bytes.append(static_cast<const char*>(p), n); };
    put(&LastPoint, sizeof LastPoint);
    put(&LastObject, sizeof LastObject);
    put(&LastAttribute, sizeof LastAttribute);
    put(&CurrentAttribute, sizeof CurrentAttribute);
    for (int32_t i = PT_CURSOR; i <= LastPoint; ++i)
        put(PointTable[i], sizeof(PointRec));
    for (int32_t i = CAMERA_MARKER; i <= LastObject; ++i)
        put(ObjectTable[i], size_t(ObjectKindSize[ObjectTable[i]->header.kind]));
    for (int16_t i = 0; i <= LastAttribute; ++i)
        put(AttributeTable[i], sizeof(AttributeRec));
    put(GlobalSettings, sizeof(GlobalRec));
    put(&ImageMap, sizeof ImageMap);
    put(MarbleTable, sizeof(MarbleRec) * TEXTURE_SLOTS);
    put(WoodTable, sizeof(WoodRec) * TEXTURE_SLOTS);
    put(CheckeredTable, sizeof(CheckeredRec) * TEXTURE_SLOTS);
    put(SmoothBlendTable, sizeof(SmoothBlendRec) * TEXTURE_SLOTS);
    put(SnowTable, sizeof(SnowRec) * TEXTURE_SLOTS);
    put(PebbleTable, sizeof(PebbleRec) * TEXTURE_SLOTS);
    put(FractalTable, sizeof(FractalRec) * TEXTURE_SLOTS);
    put(&RingSegments, sizeof RingSegments);
    put(&SuperQSegments, sizeof SuperQSegments);
    put(&SphereSegments, sizeof SphereSegments);
    return bytes;
}

int32_t point(double x, double y, double z)
{
    const int32_t index = NewPoint(nullptr);
    PointRec* p = PointTable[index];
    p->x = x, p->y = y, p->z = z;
    return index;
}

ObjectRec* object(int16_t kind)
{
    ObjectRec* o = ObjectTable[NewObject(kind)];
    o->header.kind = kind;
    return o;
}

// The scene of the golden files: a red ball in the middle of the picture
// seen from the front, a glass triangle, a parallelogram, an annulus and a
// superquadric around it, a wave source and a light. Few segments keep the
// decomposed primitives short.
void BuildGoldenScene()
{
    RingSegments = 3;
    SuperQSegments = 4;
    memset(&ImageMap, 0, sizeof ImageMap);  // File New keeps its sizes
    AttributeRec* red = AttributeTable[0];
    red->diffuse[0] = 1, red->diffuse[1] = 0.125, red->diffuse[2] = 0;
    red->ambience[0] = red->ambience[1] = red->ambience[2] = 0.25;
    red->mirror = 0.5;
    red->fuzz = 0.75;
    AttributeRec* glass = AttributeTable[NewAttribute()];
    snprintf(glass->name, sizeof glass->name, "%s", "Green Glass");
    glass->diffuse[1] = 0.75;
    glass->transparency[0] = glass->transparency[1] = glass->transparency[2] = 0.5;
    glass->refraction = 1.5;
    glass->texture = 12;
    CurrentAttribute = 0;

    GlobalRec* g = GlobalSettings;
    g->fromX = 0, g->fromY = 0, g->fromZ = -10;
    g->atX = 0, g->atY = 0, g->atZ = 0;
    g->rows = 48, g->columns = 64;
    PointTable[PT_CAMERA]->z = -10;  // the camera point mirrors the settings
    g->backgroundR = 0, g->backgroundG = 0, g->backgroundB = 127.5;

    SphereRec& ball = object(OBJ_SPHERE)->sphere;
    ball.attribute = 0, ball.center = point(0, 0, 0), ball.radius = 2;
    PolygonRec& tri = object(OBJ_POLYGON)->polygon;
    tri.attribute = 1, tri.pointA = point(-6, 3, 1), tri.pointB = point(-4, 3, 1), tri.pointC = point(-5, 4.5, 1);
    ParallelogramRec& quad = object(OBJ_PARALLELOGRAM)->parallelogram;
    quad.attribute = 0, quad.pointA = point(4, -4, 1), quad.pointB = point(6, -4, 1), quad.pointC = point(4, -3, 2);
    AnnulusRec& ring = object(OBJ_ANNULUS)->annulus;
    ring.attribute = 1, ring.center = point(-5, -3, 0), ring.radius1 = 0.5, ring.radius2 = 1;
    ring.rotX = 0.25;
    SuperQuadricRec& sq = object(OBJ_SUPERQUADRIC)->superq;
    sq.attribute = 0, sq.center = point(5, 3, 0), sq.eps0 = 1, sq.eps1 = 1;
    sq.scaleX = sq.scaleY = sq.scaleZ = 1;
    WaveSourceRec& wave = object(OBJ_WAVESOURCE)->wave;
    wave.center = point(0, -5, 0), wave.crestDistance = 1, wave.amplitude = 0.5;
    LightSourceRec& lamp = object(OBJ_LIGHTSOURCE)->light;
    lamp.center = point(10, 10, -10), lamp.spherical = 1;
    lamp.color[0] = lamp.color[1] = lamp.color[2] = 1;
    lamp.fallOff = 5, lamp.radius = 6;
}

struct WriterCase {
    PluginLibrary library;
    const char* extension;
    const char* golden;  // under tests/data/golden
};

class RenderWriters : public qntest::MainWindowTest, public ::testing::WithParamInterface<WriterCase> {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        ring_ = RingSegments, superq_ = SuperQSegments;
    }
    void TearDown() override
    {
        RingSegments = ring_, SuperQSegments = superq_;
        MainWindowTest::TearDown();
    }
    std::string path(const char* name) const { return dir.path() + "\\" + name; }
    // The golden scene in a fresh database, for each case of a table.
    void startGoldenScene()
    {
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        boxes.clear();
        BuildGoldenScene();
    }
    // Through the exports by ordinal, as the program binds them; QNSTRATI,
    // which the program does not bind, is reached the same way.
    void save(const std::string& file)
    {
        const PluginLibrary library = GetParam().library;
        HMODULE module = LoadLibraryA(qntest::LibraryNames[library]);
        ASSERT_NE(module, nullptr);
        // These two exchange the ordinals of Load and Save.
        const bool exchanged = library == LIB_QNPOV10 || library == LIB_QNVIVID2;
        const int saveOrdinal = exchanged ? PLUGIN_ORDINAL_LOAD : PLUGIN_ORDINAL_SAVE;
        auto init = reinterpret_cast<PluginInitProc>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(PLUGIN_ORDINAL_INIT))));
        auto saveProc = reinterpret_cast<PluginFileProc>(reinterpret_cast<void*>(GetProcAddress(module, MAKEINTRESOURCEA(saveOrdinal))));
        ASSERT_TRUE(init && saveProc);
        init(HostBlock);
        saveProc(window(), file.c_str());
        FreeLibrary(module);
    }
    std::string outputName() const { return std::string("scene.") + GetParam().extension; }
    qntest::ScratchDir dir;

private:
    int16_t ring_ = 0, superq_ = 0;
};

// The records of the golden scene that a writer cannot carry: its wave
// source, for the languages that have nothing for it, and with it its
// centre, which no other object stands on.
qntest::LeftOutCounts GoldenLeftOut(PluginLibrary library)
{
    if (library == LIB_QNPOV10 || library == LIB_QNVIVID2)
        return {1, 1};
    return {};
}

// The small scene gives exactly the golden file, and saving it changes no
// record, count or global of the scene.
TEST_P(RenderWriters, GoldenFileAndSceneUnchanged)
{
    BuildGoldenScene();
    const std::string before = SceneBytes();
    save(path(outputName().c_str()));
    if (GoldenLeftOut(GetParam().library).total())
        qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(GoldenLeftOut(GetParam().library)).c_str()}});
    else
        EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
    EXPECT_EQ(SceneBytes(), before);
    const std::string golden = qntest::SourcePath(std::string("tests/data/golden/") + GetParam().golden);
    EXPECT_EQ(qntest::ReadWholeFile(path(outputName().c_str())), qntest::ReadWholeFile(golden));
}

// Objects holding a value that is not a finite number are left out, one box
// says how many, and the rest is written.
TEST_P(RenderWriters, LeavesOutObjectsThatAreNotFinite)
{
    BuildGoldenScene();
    const double nan = std::nan("");
    // A sphere on a point that is not finite, one with an infinite radius,
    // and a triangle of an attribute whose mirror is not a number.
    object(OBJ_SPHERE)->sphere.center = point(nan, 0, 0);
    SphereRec& wide = object(OBJ_SPHERE)->sphere;
    wide.center = 0, wide.radius = INFINITY;
    AttributeRec* broken = AttributeTable[NewAttribute()];
    broken->mirror = nan;
    PolygonRec& tri = object(OBJ_POLYGON)->polygon;
    tri.attribute = LastAttribute, tri.pointA = 1, tri.pointB = 2, tri.pointC = 3;
    save(path(outputName().c_str()));
    qntest::LeftOutCounts leftOut = GoldenLeftOut(GetParam().library);
    leftOut.objects += 3;
    // The point that is not a number, which no object written stands on,
    // and the attribute.
    leftOut.points += 1, leftOut.attributes += 1;
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(leftOut).c_str()}});
    const std::string text = qntest::ReadWholeFile(path(outputName().c_str()));
    EXPECT_EQ(text.find("nan"), std::string::npos);
    EXPECT_EQ(text.find("inf"), std::string::npos);
    EXPECT_NE(text.find("2"), std::string::npos);
}

// An object on a point that the scene does not have is left out and
// counted; the rest of the file is the golden one.
TEST_P(RenderWriters, ObjectsOnPointsTheSceneDoesNotHaveAreCounted)
{
    const struct {
        const char* name;
        void (*add)();
    } cases[] = {
        {"a triangle on a point beyond the last",
         [] {
             PolygonRec& t = object(OBJ_POLYGON)->polygon;
             t.pointA = 1, t.pointB = 2, t.pointC = LastPoint + 1;
         }},
        {"a parallelogram on a point beyond the last",
         [] {
             ParallelogramRec& q = object(OBJ_PARALLELOGRAM)->parallelogram;
             q.pointA = 1, q.pointB = LastPoint + 2, q.pointC = 2;
         }},
        {"a sphere on a point below the table", [] { object(OBJ_SPHERE)->sphere.center = -4; }},
        {"an annulus on a point beyond the last", [] { object(OBJ_ANNULUS)->annulus.center = LastPoint + 7; }},
        {"a superquadric on a point beyond the last", [] { object(OBJ_SUPERQUADRIC)->superq.center = LastPoint + 1; }},
        {"a light on a point below the table", [] { object(OBJ_LIGHTSOURCE)->light.center = -9; }},
    };
    const std::string golden = qntest::SourcePath(std::string("tests/data/golden/") + GetParam().golden);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGoldenScene();
        c.add();
        save(path(outputName().c_str()));
        qntest::LeftOutCounts leftOut = GoldenLeftOut(GetParam().library);
        leftOut.objects += 1;
        qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(leftOut).c_str()}});
        EXPECT_EQ(qntest::ReadWholeFile(path(outputName().c_str())), qntest::ReadWholeFile(golden));
    }
}

// Too few segments for a superquadric (the settings file can ask for two):
// where it goes out as triangles it makes none, and it is counted with its
// centre, which no other object stands on.
TEST_P(RenderWriters, AShapeThatMakesNoTrianglesIsCounted)
{
    BuildGoldenScene();
    SuperQSegments = 2;
    save(path(outputName().c_str()));
    qntest::LeftOutCounts leftOut = GoldenLeftOut(GetParam().library);
    const bool asTriangles = GetParam().library == LIB_QNPOV10 || GetParam().library == LIB_QNVIVID2;
    if (asTriangles)
        leftOut.objects += 1, leftOut.points += 1;
    qntest::ExpectWarningOrNone(boxes, leftOut.total() ? qntest::UnwritableText(leftOut) : "");
}

struct SettingCase {
    const char* name;
    void (*change)();
    // By writer, in the order POV 1.0, Vivid 2.0, Strata, DBW V2.0: how many
    // the one box counts (0: no box), and a text the file then lacks.
    long leftOut[4];
    bool textures;  // what is counted: textures, else global settings
    const char* gone[4];
};

int WriterColumn(PluginLibrary library)
{
    return library == LIB_QNPOV10 ? 0 : library == LIB_QNVIVID2 ? 1 : library == LIB_QNSTRATI ? 2 : 3;
}

// A camera, background or table of settings that the file cannot carry is
// left out (never written as 0) and counted in the one box; the rest of the
// scene is written.
TEST_P(RenderWriters, SettingsTheFileCannotCarryAreLeftOut)
{
    const SettingCase cases[] = {
        {"a camera coordinate that is not a number", [] { GlobalSettings->fromY = std::nan(""); }, {1, 1, 1, 1}, false,
         {"camera {", "    from ", "camera from", "globals"}},
        {"camera and target further apart than a double holds",
         [] { GlobalSettings->fromX = -DBL_MAX, GlobalSettings->atX = DBL_MAX; }, {1, 1, 0, 0}, false,
         {"camera {", "    from ", nullptr, nullptr}},
        {"a background that is not a number", [] { GlobalSettings->backgroundG = INFINITY; }, {1, 1, 1, 1}, false,
         {"background", "background", "background", "globals"}},
        {"a marble slot that is not a number", [] { MarbleTable[3].turbulence = std::nan(""); }, {0, 0, 0, 1}, true,
         {nullptr, nullptr, nullptr, "marble"}},
        {"an image map size that is not a number", [] { ImageMap.edgeX = -INFINITY; }, {0, 0, 0, 1}, true,
         {nullptr, nullptr, nullptr, "imagemap"}},
    };
    const int column = WriterColumn(GetParam().library);
    for (const SettingCase& c : cases) {
        SCOPED_TRACE(c.name);
        startGoldenScene();
        c.change();
        save(path(outputName().c_str()));
        qntest::LeftOutCounts leftOut = GoldenLeftOut(GetParam().library);
        (c.textures ? leftOut.textures : leftOut.settings) += c.leftOut[column];
        if (leftOut.total() == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
        } else {
            const std::string text = qntest::UnwritableText(leftOut);
            qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
        }
        const std::string text = qntest::ReadWholeFile(path(outputName().c_str()));
        if (c.gone[column]) {
            EXPECT_EQ(text.find(c.gone[column]), std::string::npos) << text.substr(0, 400);
        }
        EXPECT_EQ(text.find("nan"), std::string::npos);
        EXPECT_EQ(text.find("inf"), std::string::npos);
        EXPECT_NE(text.find("sphere"), std::string::npos);
    }
}

// A file that cannot be made: one box, nothing reported as done.
TEST_P(RenderWriters, CannotCreateIsSaid)
{
    BuildGoldenScene();
    save(path("no such folder\\scene.out"));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_NE(boxes.boxes()[0].text.find("no such folder"), std::string::npos) << boxes.boxes()[0].text;
}

INSTANTIATE_TEST_SUITE_P(Writers, RenderWriters,
                         ::testing::Values(WriterCase{LIB_QNPOV10, "pov", "scene.pov"},
                                           WriterCase{LIB_QNVIVID2, "v", "scene.v"},
                                           WriterCase{LIB_QNSTRATI, "strata", "scene.strata"},
                                           WriterCase{LIB_QNDBW20, "inp", "scene.inp"}),
                         [](const ::testing::TestParamInfo<WriterCase>& info) {
                             return std::string(info.param.extension);
                         });

// The camera's tilt turns the picture: a quarter turn makes the picture's
// up the scene's right and its right the scene's down. Only POV 1.0 turns
// the camera itself; the others write the settings as they stand.
class PovCamera : public RenderWriters {};

TEST_P(PovCamera, TiltTurnsTheCamera)
{
    BuildGoldenScene();
    GlobalSettings->tilt = 90;
    save(path(outputName().c_str()));
    const std::string text = qntest::ReadWholeFile(path(outputName().c_str()));
    double up[3] = {}, right[3] = {};
    const size_t u = text.find("\r\n  up <"), r = text.find("\r\n  right <");
    ASSERT_TRUE(u != std::string::npos && r != std::string::npos) << text.substr(0, 300);
    ASSERT_EQ(sscanf(text.c_str() + u, " up <%lf %lf %lf>", &up[0], &up[1], &up[2]), 3);
    ASSERT_EQ(sscanf(text.c_str() + r, " right <%lf %lf %lf>", &right[0], &right[1], &right[2]), 3);
    const double wantUp[3] = {1, 0, 0}, wantRight[3] = {0, -64.0 / 48, 0};
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(up[k], wantUp[k], 1e-6) << k;
        EXPECT_NEAR(right[k], wantRight[k], 1e-6) << k;
    }
}

// Values far apart or large but finite are written as they are: the
// direction to a target 1e200 away, and the mean of three transparencies
// whose sum passes a double.
TEST_P(PovCamera, LargeFiniteValuesAreWrittenAsTheyAre)
{
    const struct {
        const char* name;
        void (*change)();
        const char* within;  // where the numbers are: the first text after it
        const char* after;   // the text before the numbers
        double want[3];
    } cases[] = {
        {"a target 1e200 away along x",
         [] {
             GlobalSettings->fromX = GlobalSettings->fromY = GlobalSettings->fromZ = 0;
             GlobalSettings->atX = 1e200, GlobalSettings->atY = GlobalSettings->atZ = 0;
         },
         "camera {", "direction <", {1, 0, 0}},
        {"transparencies near the largest double",
         [] {
             for (double& t : AttributeTable[1]->transparency)
                 t = 1.5e308;
         },
         "Surface1", "alpha ", {1.5e308, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        startGoldenScene();
        c.change();
        save(path(outputName().c_str()));
        // Only the golden scene's wave source is counted.
        qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(GoldenLeftOut(GetParam().library)).c_str()}});
        const std::string text = qntest::ReadWholeFile(path(outputName().c_str()));
        const size_t within = text.find(c.within);
        ASSERT_NE(within, std::string::npos);
        const size_t at = text.find(c.after, within);
        ASSERT_NE(at, std::string::npos);
        double got[3] = {};
        const int count = strcmp(c.after, "alpha ") == 0 ? 1 : 3;
        ASSERT_EQ(sscanf(text.c_str() + at + strlen(c.after), "%lf %lf %lf", &got[0], &got[1], &got[2]), count)
            << text.substr(at, 80);
        for (int k = 0; k < count; ++k)
            EXPECT_NEAR(got[k], c.want[k], fabs(c.want[k]) * 1e-15 + 1e-12) << k;
    }
}

INSTANTIATE_TEST_SUITE_P(Pov, PovCamera, ::testing::Values(WriterCase{LIB_QNPOV10, "pov", "scene.pov"}),
                         [](const ::testing::TestParamInfo<WriterCase>& info) {
                             return std::string(info.param.extension);
                         });

// DBW V2.0 through its own reader.
class DbwFormat : public qntest::FormatTest {
protected:
    DbwFormat() : FormatTest(LIB_QNDBW20, "inp") {}
    void SetUp() override
    {
        FormatTest::SetUp();
        ring_ = RingSegments, superq_ = SuperQSegments;
    }
    void TearDown() override
    {
        RingSegments = ring_, SuperQSegments = superq_;
        FormatTest::TearDown();
    }

private:
    int16_t ring_ = 0, superq_ = 0;
};

// Every record, setting and texture slot of a scene goes out and comes back
// exactly after File New: names with blanks, quotes and odd characters,
// values that need all 17 digits, active points, every kind of object.
TEST_F(DbwFormat, RoundTripGivesTheSameScene)
{
    BuildGoldenScene();
    qntest::FillTextureTables(0.1);
    memset(AttributeTable[1]->name, 0, sizeof AttributeRec::name);  // nothing after the end of a name is kept
    snprintf(AttributeTable[1]->name, sizeof AttributeRec::name, "%s", "a \"b\"%\t=c");
    snprintf(ImageMap.name, sizeof ImageMap.name, "%s", "C:\\maps\\my tile.iff");
    ImageMap.sizeX = 1.0 / 3, ImageMap.edgeZ = -2.5e-300;
    GlobalSettings->tilt = 2.0 / 7;
    PointTable[1]->active = 1;
    PointTable[2]->x = 123456789.123456789;
    PointTable[3]->z = -0.0;
    // An object on a point the scene lacks is not written, and counted.
    PolygonRec& stray = ObjectTable[NewObject(OBJ_POLYGON)]->polygon;
    stray.kind = OBJ_POLYGON, stray.pointA = 0, stray.pointB = 1, stray.pointC = LastPoint + 5;
    std::string stripped;  // the scene without the stray triangle
    --LastObject;
    stripped = SceneBytes();
    ++LastObject;

    save(path("scene.inp"));
    qntest::ExpectBoxes(boxes, {{"Warning", qntest::UnwritableText(1).c_str()}});
    boxes.clear();
    const GlobalRec settings = *GlobalSettings;
    fileNew();
    load(path("scene.inp"));
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(memcmp(GlobalSettings, &settings, sizeof settings), 0);
    CurrentAttribute = 0;  // each new attribute became current while loading
    const std::string after = SceneBytes();
    ASSERT_EQ(after.size(), stripped.size());
    for (size_t i = 0; i < after.size(); ++i)
        ASSERT_EQ(after[i], stripped[i]) << i;
    EXPECT_EQ(PointTable[PT_CAMERA]->z, -10);
    qntest::ExpectReferencesValid();
    EXPECT_TRUE(signbit(PointTable[3]->z));

    save(path("again.inp"));
    EXPECT_EQ(qntest::ReadWholeFile(path("again.inp")), qntest::ReadWholeFile(path("scene.inp")));
}

// Loaded into a scene that holds records already, the file's numbers map
// onto the records this load makes: its attributes follow the scene's, its
// objects refer to its own points.
TEST_F(DbwFormat, LoadAddsToTheSceneAsItStands)
{
    BuildGoldenScene();
    save(path("scene.inp"));
    const int32_t points = LastPoint + 1, objects = LastObject + 1;
    const int16_t attributes = int16_t(LastAttribute + 1);
    load(path("scene.inp"));
    EXPECT_TRUE(boxes.boxes().empty());
    ASSERT_EQ(LastPoint + 1, 2 * points);
    ASSERT_EQ(LastObject + 1, 2 * objects);
    ASSERT_EQ(LastAttribute + 1, 2 * attributes);
    for (int32_t i = 0; i < objects; ++i) {
        SCOPED_TRACE(i);
        const ObjectRec* before = ObjectTable[i];
        const ObjectRec* after = ObjectTable[objects + i];
        ASSERT_EQ(after->header.kind, before->header.kind);
        if (before->header.kind == OBJ_POLYGON) {
            EXPECT_EQ(after->polygon.attribute, before->polygon.attribute + attributes);
            EXPECT_EQ(after->polygon.pointA, before->polygon.pointA + points);
            EXPECT_EQ(after->polygon.pointC, before->polygon.pointC + points);
        } else if (before->header.kind == OBJ_LIGHTSOURCE) {
            EXPECT_EQ(after->light.center, before->light.center + points);
        }
    }
    EXPECT_STREQ(AttributeTable[attributes + 1]->name, "Green Glass");
    qntest::ExpectReferencesValid();
}

struct DamageCase {
    const char* name;
    std::string text;
    int32_t points, objects;  // made before the reading stopped
    const char* box;          // a part of the one box
};

// A foreign file adds nothing; a damaged one keeps the records before the
// damage and never makes an object that refers to nothing; one box each.
TEST_F(DbwFormat, DamagedFilesStopWithOneBox)
{
    const std::string head = "DBW 2.0\r\nattribute = 0 0 0 0 0 0 0 0 0 0 0 0 0\r\npoint 0 0 0 0\r\npoint 1 0 0 1\r\n";
    const DamageCase cases[] = {
        {"another format", "TART 1.0\r\npoint 0 0 0 0\r\nend\r\n", 0, 0, "is not a DBW V2.0 file"},
        {"whole", head + "sphere 0 1 2\r\nend\r\n", 2, 1, nullptr},
        {"a point number beyond the file's", head + "sphere 0 1 2\r\ntriangle 0 0 1 2\r\nsphere 0 0 1\r\nend\r\n", 2,
         1, "record 6"},
        {"an attribute number beyond the file's", head + "sphere 1 1 2\r\nend\r\n", 2, 0, "record 5"},
        {"a number spelled as an infinity", head + "sphere 0 1 inf\r\nend\r\n", 2, 0, "record 5"},
        {"a hexadecimal number", head + "sphere 0 1 0x10\r\nend\r\n", 2, 0, "record 5"},
        {"a point number with a fraction", head + "sphere 0 0.5 2\r\nend\r\n", 2, 0, "record 5"},
        {"cut short", head + "sphere 0 1 2\r\ntri", 2, 1, "record 6"},
        {"no end", head, 2, 0, "ends after record 4"},
        {"an unknown word", head + "cube 0 1 2\r\nend\r\n", 2, 0, "record 5"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        boxes.clear();
        loadText(c.text);
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.objects);
        qntest::ExpectReferencesValid();
        if (!c.box) {
            EXPECT_TRUE(boxes.boxes().empty());
            continue;
        }
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_NE(boxes.boxes()[0].text.find(c.box), std::string::npos) << boxes.boxes()[0].text;
    }
}


struct NotFiniteCase {
    const char* name;
    std::string records;  // between the header and "end"
    int32_t points, objects;
    long leftOut;  // the one box's count; 0: no box
    void (*check)();
};

// A record holding a number that is not finite once read, or a texture code
// beyond 16 bits, is left out and the file reads on: a setting or texture
// slot keeps its value, an object on a point left out goes too, the objects
// of an attribute left out wear attribute 0; one box counts them.
TEST_F(DbwFormat, RecordsWithNumbersThatAreNotFiniteAreLeftOut)
{
    const std::string zeros12 = " 0 0 0 0 0 0 0 0 0 0 0 0";
    const std::string attribute = "attribute =a" + zeros12 + " 0\r\n";
    const std::string points = "point 0 0 0 0\r\npoint 1 0 0 0\r\npoint 2 0 0 0\r\n";
    const std::string three = "1" + std::string(300, '0'), overflowing = "1" + std::string(309, '0');
    std::string globals = "globals";
    for (int i = 0; i < 29; ++i)
        globals += i == 12 ? " 1e999" : " " + std::to_string(i + 1);  // fromY is setting 12
    std::string marble;
    for (int slot = 0; slot < 10; ++slot)
        marble += "marble " + std::to_string(slot + 1) + (slot == 3 ? " -1e400" : " 0") + " 0 0 0 0\r\n";
    const NotFiniteCase cases[] = {
        {"a point beyond a double, and the triangle on it",
         attribute + "point 0 0 0 0\r\npoint 1e999 0 0 0\r\npoint 2 0 0 1\r\nsphere 0 2 1\r\ntriangle 0 0 1 2\r\n"
                     "sphere 0 0 3\r\n",
         2, 2, 2,
         [] {
             EXPECT_EQ(PointTable[1]->x, 2);
             EXPECT_EQ(ObjectTable[0]->sphere.center, 1);
             EXPECT_EQ(ObjectTable[1]->sphere.radius, 3);
         }},
        {"three hundred digits spell a finite number", attribute + "point " + three + " 0 0 0\r\n", 1, 0, 0,
         [] { EXPECT_EQ(PointTable[0]->x, 1e300); }},
        {"a radius of three hundred and ten digits", attribute + points + "sphere 0 0 " + overflowing + "\r\nsphere 0 1 2\r\n",
         3, 1, 1, [] { EXPECT_EQ(ObjectTable[0]->sphere.center, 1); }},
        {"an attribute beyond a double: its objects wear attribute 0",
         attribute + "attribute =b 1e999 0 0 0 0 0 0 0 0 0 0 0 0\r\nattribute =c" + zeros12 + " 0\r\n" + points +
             "sphere 1 0 1\r\nsphere 2 1 1\r\n",
         3, 2, 1,
         [] {
             ASSERT_EQ(LastAttribute, 1);
             EXPECT_STREQ(AttributeTable[1]->name, "c");
             EXPECT_EQ(ObjectTable[0]->sphere.attribute, 0);
             EXPECT_EQ(ObjectTable[1]->sphere.attribute, 1);
         }},
        {"a texture code beyond 16 bits", attribute + "attribute =b" + zeros12 + " 32768\r\n" + points, 3, 0, 1,
         [] { EXPECT_EQ(LastAttribute, 0); }},
        {"a camera position beyond a double keeps the camera", globals + "\r\n", 0, 0, 1,
         [] {
             EXPECT_EQ(GlobalSettings->rows, 3);
             EXPECT_EQ(GlobalSettings->fromZ, -10);
             EXPECT_EQ(PointTable[PT_CAMERA]->z, -10);
             EXPECT_EQ(GlobalSettings->atX, 9);
             EXPECT_EQ(PointTable[PT_TARGET]->x, 9);
         }},
        {"a marble slot beyond a double keeps its values", marble, 0, 0, 1,
         [] {
             EXPECT_EQ(MarbleTable[2].color[0], 3);
             EXPECT_EQ(MarbleTable[3].color[0], -1);
             EXPECT_EQ(MarbleTable[4].color[0], 5);
         }},
        {"an image map beyond a double keeps its own", "imagemap =new 1e999 1 1 1\r\n", 0, 0, 1,
         [] { EXPECT_STREQ(ImageMap.name, "old"); }},
    };
    for (const NotFiniteCase& c : cases) {
        SCOPED_TRACE(c.name);
        fileNew();
        GlobalSettings->fromX = GlobalSettings->fromY = 0, GlobalSettings->fromZ = -10;
        PointTable[PT_CAMERA]->x = PointTable[PT_CAMERA]->y = 0, PointTable[PT_CAMERA]->z = -10;
        MarbleTable[3].color[0] = -1;
        snprintf(ImageMap.name, sizeof ImageMap.name, "%s", "old");
        boxes.clear();
        loadText("DBW 2.0\r\n" + c.records + "end\r\n");
        EXPECT_EQ(LastPoint + 1, c.points);
        EXPECT_EQ(LastObject + 1, c.objects);
        if (LastPoint + 1 == c.points && LastObject + 1 == c.objects)
            c.check();
        qntest::ExpectReferencesValid();
        if (c.leftOut == 0) {
            EXPECT_TRUE(boxes.boxes().empty()) << qntest::BoxTexts(boxes);
            continue;
        }
        const std::string text = qntest::NotFiniteText(c.leftOut);
        qntest::ExpectBoxes(boxes, {{"Warning", text.c_str()}});
    }
}

}  // namespace

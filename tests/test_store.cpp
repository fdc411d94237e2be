// The scene record store, driven through the real main window where the
// plug-ins reach it.
#include <malloc.h>
#include <string.h>

#include <string>
#include <vector>

#include "plugins/qnmsgs.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "tests/support/testsupport.h"
#include "view/projection.h"
#include "view/toolstate.h"

using qntest::AllocFailure;
using qntest::Limits;
using qntest::MainWindowTest;

namespace {

// Wraps SendMessageA with lParam 0; for the store messages the answer is the new record's index,
// or -1 when nothing was made.
LRESULT send(HWND hwnd, UINT msg, WPARAM wParam = 0) { return SendMessageA(hwnd, msg, wParam, 0); }

// Adds nothing to MainWindowTest, so each test starts from the store the real window built.
class StoreTest : public MainWindowTest {};

// Pins the state of a freshly built store before any plug-in or command has touched it.
TEST_F(StoreTest, StartsWithReservedRecordsOnly)
{
    // -1 marks an empty table: user points and objects start at index 0, so LastPoint and
    // LastObject count from -1.
    EXPECT_EQ(LastPoint, -1);
    EXPECT_EQ(LastObject, -1);
    // Attribute 0 always exists, so an empty attribute table reads 0 here, not -1.
    EXPECT_EQ(LastAttribute, 0);
    // 228 is the accounting baseline for the reserved records; later tests add record sizes to it.
    EXPECT_EQ(MemoryUsed, 228);
    EXPECT_EQ(CurrentAttribute, 0);

    const AttributeRec* first = AttributeTable[0];
    EXPECT_STREQ(first->name, "QuarnelAtt0");
    const AttributeRec zero = {};
    // Compares twelve doubles from diffuse onward with a zero-initialised record.
    EXPECT_EQ(memcmp(first->diffuse, zero.diffuse, 12 * sizeof(double)), 0);
    EXPECT_EQ(first->texture, 0);

    // The reserved points sit outside the 0..LastPoint range that new points take, so they exist
    // even though LastPoint is -1.
    for (int32_t i = PT_CURSOR; i <= PT_CAMERA; ++i) {
        ASSERT_NE(PointTable[i], nullptr) << i;
        EXPECT_EQ(PointTable[i]->x, 0.0);
        EXPECT_EQ(PointTable[i]->y, 0.0);
        EXPECT_EQ(PointTable[i]->z, 0.0);
    }
    EXPECT_EQ(CursorPoint, PointTable[PT_CURSOR]);

    // The camera marker is a sphere of radius 5 centred on the reserved camera point, using
    // attribute 0.
    const SphereRec& marker = ObjectTable[CAMERA_MARKER]->sphere;
    EXPECT_EQ(marker.kind, OBJ_SPHERE);
    EXPECT_EQ(marker.center, PT_CAMERA);
    EXPECT_EQ(marker.radius, 5.0);
    EXPECT_EQ(marker.attribute, 0);
    EXPECT_EQ(ObjectTable[-2], nullptr);

    // The default image is 640 by 480 at 8 bits; imageTo is the last row, rows - 1.
    EXPECT_EQ(GlobalSettings->imageTo, 479);
    EXPECT_EQ(GlobalSettings->rows, 480);
    EXPECT_EQ(GlobalSettings->columns, 640);
    EXPECT_EQ(GlobalSettings->bpp, 8);
    EXPECT_EQ(GlobalSettings->fromZ, 0);
    // Building the store shows no message box.
    EXPECT_TRUE(boxes.boxes().empty());
}

// HostBlock holds pointers to the live tables and counters, not copies, so a plug-in's copy taken
// earlier still sees later changes.
TEST_F(StoreTest, HostBlockSeesLaterChanges)
{
    EXPECT_EQ(HostBlock.lastPoint, &LastPoint);
    EXPECT_EQ(HostBlock.points, PointTable);
    EXPECT_EQ(HostBlock.objects, ObjectTable);
    EXPECT_EQ(HostBlock.attributes, AttributeTable);
    EXPECT_EQ(HostBlock.globals, GlobalSettings);
    EXPECT_EQ(HostBlock.imageMap, &ImageMap);
    EXPECT_EQ(HostBlock.statusPopup, &StatusPopup);
    // marble and sphereSegments hold the addresses of the table pointers, hence the extra
    // dereference.
    EXPECT_EQ(*HostBlock.marble, MarbleTable);
    EXPECT_EQ(HostBlock.fractalSlot, &FractalSlot);
    EXPECT_EQ(*HostBlock.sphereSegments, SphereSegments);

    // What a plug-in does: ask for a record, then write it through its copy.
    const PluginBlock copy = HostBlock;
    // The first user point gets index 0.
    const int32_t index = static_cast<int32_t>(send(window(), PM_NEWPOINT));
    ASSERT_EQ(index, 0);
    // The copy's lastPoint still points at LastPoint, so it reads the new count without being
    // refreshed.
    EXPECT_EQ(*copy.lastPoint, 0);
    copy.points[index]->x = 12.5;
    // A write through the copy's table pointer lands in the store itself.
    EXPECT_EQ(PointTable[0]->x, 12.5);
}

// One table-full case: the limits to restart with, the message that makes a record, and its kind
// argument.
struct LimitCase {
    const char* name;
    Limits limits;
    UINT message;
    WPARAM wParam;
    int made;  // records the message makes before it answers -1
};

class StoreLimitTest : public MainWindowTest, public ::testing::WithParamInterface<LimitCase> {};

// Fills the table up to its limit, then checks that each further request is refused and leaves
// MemoryUsed alone.
TEST_P(StoreLimitTest, AnswersMinusOneWhenFull)
{
    const LimitCase& c = GetParam();
    // Restart rebuilds the store with the case's limits.
    Restart(c.limits);
    for (int i = 0; i < c.made; ++i)
        ASSERT_EQ(send(window(), c.message, c.wParam), c.message == PM_NEWATTRIBUTE ? i + 1 : i);
    const int32_t memory = MemoryUsed;
    // Asked twice, so a refusal leaves nothing behind that would change the next answer.
    EXPECT_EQ(send(window(), c.message, c.wParam), LRESULT(-1));
    EXPECT_EQ(send(window(), c.message, c.wParam), LRESULT(-1));
    EXPECT_EQ(MemoryUsed, memory);
}

// Limits are given as points, objects, attributes. The reserved records use part of each: 10 point
// slots leave 7, 6 object slots leave 4, 100 attributes leave 99. With {3, 2, 1} no record can be
// made.
INSTANTIATE_TEST_SUITE_P(
    Tables, StoreLimitTest,
    ::testing::Values(LimitCase{"points", {10, 128000, 100}, PM_NEWPOINT, 0, 7},
                      LimitCase{"objects", {80000, 6, 100}, PM_NEWOBJECT, OBJ_POLYGON, 4},
                      LimitCase{"attributes", {80000, 128000, 100}, PM_NEWATTRIBUTE, 0, 99},
                      LimitCase{"smallest", {3, 2, 1}, PM_NEWPOINT, 0, 0},
                      LimitCase{"smallestObjects", {3, 2, 1}, PM_NEWOBJECT, OBJ_SPHERE, 0},
                      LimitCase{"smallestAttributes", {3, 2, 1}, PM_NEWATTRIBUTE, 0, 0}),
    [](const ::testing::TestParamInfo<LimitCase>& info) { return std::string(info.param.name); });

// Makes one object of each kind 1..7 and checks that MemoryUsed grows by that kind's size.
TEST_F(StoreTest, NewObjectStoresItsKindAndCountsItsSize)
{
    // Indexed by kind; slot 0 is unused because kind 0 is refused.
    const int sizes[8] = {0, 18, 18, 50, 74, 18, 40, 49};
    for (int kind = 1; kind <= 7; ++kind) {
        const int32_t memory = MemoryUsed;
        const LRESULT index = send(window(), PM_NEWOBJECT, kind);
        ASSERT_EQ(index, kind - 1);
        EXPECT_EQ(ObjectTable[index]->header.kind, kind);
        EXPECT_EQ(MemoryUsed, memory + sizes[kind]) << "kind " << kind;
    }
}

// 0 and 8 lie just outside 1..7. 0x10001 would read as kind 1 if cut to 16 bits, so refusing it
// shows the whole value is checked.
TEST_F(StoreTest, RefusesUnknownKinds)
{
    for (WPARAM kind : {WPARAM(0), WPARAM(8), WPARAM(0x10001), WPARAM(-1)}) {
        EXPECT_EQ(send(window(), PM_NEWOBJECT, kind), LRESULT(-1)) << kind;
        EXPECT_EQ(LastObject, -1);
        EXPECT_EQ(MemoryUsed, 228);
    }
}

// A failed allocation must leave the counters, the tables, the current attribute and MemoryUsed
// exactly as they were.
TEST_F(StoreTest, FailedAllocationLeavesEverythingAsItWas)
{
    ASSERT_EQ(send(window(), PM_NEWPOINT), 0);
    ASSERT_EQ(send(window(), PM_NEWOBJECT, OBJ_POLYGON), 0);
    const int32_t memory = MemoryUsed;
    const int16_t current = CurrentAttribute;
    {
        // No allocation succeeds while failure is in scope, so all three requests meet a failure.
        AllocFailure failure(0, -1);
        EXPECT_EQ(send(window(), PM_NEWPOINT), LRESULT(-1));
        EXPECT_EQ(send(window(), PM_NEWOBJECT, OBJ_SPHERE), LRESULT(-1));
        EXPECT_EQ(send(window(), PM_NEWATTRIBUTE), LRESULT(-1));
    }
    EXPECT_EQ(LastPoint, 0);
    EXPECT_EQ(LastObject, 0);
    EXPECT_EQ(LastAttribute, 0);
    EXPECT_EQ(PointTable[1], nullptr);
    EXPECT_EQ(ObjectTable[1], nullptr);
    EXPECT_EQ(AttributeTable[1], nullptr);
    EXPECT_EQ(MemoryUsed, memory);
    EXPECT_EQ(CurrentAttribute, current);
    // The message path answers -1 and shows no box.
    EXPECT_TRUE(boxes.boxes().empty());
    // The store works again once memory is back.
    EXPECT_EQ(send(window(), PM_NEWPOINT), 1);
}

// Unlike AddAttribute, PM_NEWATTRIBUTE leaves the name empty, but it still makes the new attribute
// current.
TEST_F(StoreTest, NewAttributeBecomesCurrentAndStartsEmpty)
{
    EXPECT_EQ(send(window(), PM_NEWATTRIBUTE), 1);
    EXPECT_EQ(send(window(), PM_NEWATTRIBUTE), 2);
    EXPECT_EQ(CurrentAttribute, 2);
    EXPECT_STREQ(AttributeTable[2]->name, "");
    // Each attribute counts 120, so two add 240.
    EXPECT_EQ(MemoryUsed, 228 + 240);
}

// FreePoint and FreeObject clear the slot and lower the count only when the slot holds a record
// and lies inside the table.
TEST_F(StoreTest, FreeingCountsOnlyRecordsThatExist)
{
    ASSERT_EQ(send(window(), PM_NEWPOINT), 0);
    ASSERT_EQ(send(window(), PM_NEWPOINT), 1);
    ASSERT_EQ(send(window(), PM_NEWOBJECT, OBJ_ANNULUS), 0);

    FreePoint(0);
    // Point 0 is freed while point 1 remains, yet LastPoint still drops from 1 to 0.
    EXPECT_EQ(LastPoint, 0);  // any freed index lowers the count
    EXPECT_EQ(PointTable[0], nullptr);
    FreePoint(0);
    EXPECT_EQ(LastPoint, 0);  // an empty slot is left alone
    FreePoint(MaxPoints);     // outside the table
    EXPECT_EQ(LastPoint, 0);

    // After the annulus is freed, 228 + 30 remains, with one point still in the store.
    FreeObject(0);
    EXPECT_EQ(LastObject, -1);
    EXPECT_EQ(MemoryUsed, 228 + 30);

    // A record whose kind was overwritten with nonsense still frees cleanly.
    ASSERT_EQ(send(window(), PM_NEWOBJECT, OBJ_SPHERE), 0);
    ObjectTable[0]->header.kind = 99;
    FreeObject(0);
    EXPECT_EQ(LastObject, -1);
    // Before this free MemoryUsed was 228 + 30 + 18; it is unchanged, so a record of unknown kind
    // subtracts nothing.
    EXPECT_EQ(MemoryUsed, 228 + 30 + 18);
}

// Runs the New path: ClearDatabase, then InitDatabase, then ResetViewState. Some state must be
// reset and some must be kept.
TEST_F(StoreTest, NewKeepsImageMapSizesAndSlotCounters)
{
    for (int i = 0; i < 3; ++i)
        ASSERT_GE(send(window(), PM_NEWPOINT), 0);
    ASSERT_GE(send(window(), PM_NEWOBJECT, OBJ_POLYGON), 0);
    ASSERT_GE(send(window(), PM_NEWATTRIBUTE), 0);
    snprintf(ImageMap.name, sizeof ImageMap.name, "tile.iff");
    ImageMap.sizeX = 2;
    ImageMap.edgeZ = 7;
    MarbleSlot = 3;
    FractalSlot = 9;
    MarbleTable[4].turbulence = 1.5;
    GlobalSettings->fromX = 100;
    PointTable[PT_TARGET]->z = 40;
    CurrentPoint = 2;
    PointMode = 0;
    ViewScale = 3;

    ClearDatabase();
    // InitDatabase answers 0 on success and -1 on failure.
    ASSERT_EQ(InitDatabase(window()), 0);
    ResetViewState(window());

    EXPECT_EQ(LastPoint, -1);
    EXPECT_EQ(LastObject, -1);
    EXPECT_EQ(LastAttribute, 0);
    EXPECT_STREQ(AttributeTable[0]->name, "QuarnelAtt0");
    EXPECT_EQ(MemoryUsed, 228);
    // The image name is cleared, while its sizes and edges and both slot counters are kept.
    EXPECT_STREQ(ImageMap.name, "");
    EXPECT_EQ(ImageMap.sizeX, 2);
    EXPECT_EQ(ImageMap.edgeZ, 7);
    EXPECT_EQ(MarbleSlot, 3);
    EXPECT_EQ(FractalSlot, 9);
    // The texture tables and the reserved points are zeroed, and the globals are rebuilt with
    // their defaults.
    EXPECT_EQ(MarbleTable[4].turbulence, 0);
    EXPECT_EQ(GlobalSettings->fromX, 0);
    EXPECT_EQ(GlobalSettings->rows, 480);
    EXPECT_EQ(PointTable[PT_TARGET]->z, 0);
    // ResetViewState brings back no current point, Point Mode and a scale of 0.8.
    EXPECT_EQ(CurrentPoint, -1);
    EXPECT_EQ(PointMode, 1);
    EXPECT_EQ(ViewScale, 0.8);
    EXPECT_EQ(ObjectTable[CAMERA_MARKER]->sphere.radius, 5.0);
}

// LoadObjectPointRefs fills ObjectPointRefs with three pointers to the object's point-index
// fields. Three-point kinds give A, B and C and set CurrentPolygon; one-point kinds give the
// centre three times.
TEST_F(StoreTest, PointRefsNameEachKindsPointFields)
{
    for (int kind = 1; kind <= 7; ++kind)
        ASSERT_EQ(send(window(), PM_NEWOBJECT, kind), kind - 1);

    ASSERT_TRUE(LoadObjectPointRefs(1));  // triangle
    EXPECT_EQ(ObjectPointRefs[0], &ObjectTable[1]->polygon.pointA);
    EXPECT_EQ(ObjectPointRefs[1], &ObjectTable[1]->polygon.pointB);
    EXPECT_EQ(ObjectPointRefs[2], &ObjectTable[1]->polygon.pointC);
    EXPECT_EQ(CurrentPolygon, &ObjectTable[1]->polygon);

    ASSERT_TRUE(LoadObjectPointRefs(4));  // parallelogram
    EXPECT_EQ(ObjectPointRefs[2], &ObjectTable[4]->parallelogram.pointC);

    // One-point kinds: the centre three times, wherever the body puts it.
    const struct {
        int32_t object;
        const void* center;
    } centres[] = {
        {0, &ObjectTable[0]->sphere.center},      {2, &ObjectTable[2]->annulus.center},
        {3, &ObjectTable[3]->superq.center},      {5, &ObjectTable[5]->wave.center},
        {6, &ObjectTable[6]->light.center},       {CAMERA_MARKER, &ObjectTable[-1]->sphere.center},
    };
    for (const auto& c : centres) {
        ASSERT_TRUE(LoadObjectPointRefs(c.object)) << c.object;
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(static_cast<const void*>(ObjectPointRefs[k]), c.center) << c.object;
    }
    // Pins the centre field of the camera marker at byte 6 of its record.
    EXPECT_EQ(reinterpret_cast<const char*>(ObjectPointRefs[0]) - reinterpret_cast<const char*>(ObjectTable[-1]), 6);

    // A kind of 0 is refused, and the refs are left null rather than stale.
    ObjectTable[1]->header.kind = 0;
    EXPECT_FALSE(LoadObjectPointRefs(1));
    EXPECT_EQ(ObjectPointRefs[0], nullptr);
    // Seven objects were made, so LastObject is 6.
    EXPECT_FALSE(LoadObjectPointRefs(7));   // past LastObject
    EXPECT_FALSE(LoadObjectPointRefs(-2));  // the unused slot
    EXPECT_EQ(ObjectPointRefs[2], nullptr);
    ObjectTable[1]->header.kind = OBJ_POLYGON;
}

// count is how many points to fan; pointMode chooses which selection the new faces produce.
struct FanCase {
    int count;
    uint8_t pointMode;
};

class FanTest : public MainWindowTest, public ::testing::WithParamInterface<FanCase> {};

// FanTriangulate makes count - 2 triangles sharing the first listed point.
TEST_P(FanTest, MakesTheFanOfTheList)
{
    const FanCase& c = GetParam();
    std::vector<int32_t> list;
    for (int i = 0; i < c.count; ++i) {
        ASSERT_GE(send(window(), PM_NEWPOINT), 0);
        // The list is reversed so that the faces follow list order, not index order.
        list.push_back(c.count - 1 - i);  // not in index order
    }
    ASSERT_EQ(send(window(), PM_NEWATTRIBUTE), 1);
    // Answers 0 even when fewer than three points make no face.
    EXPECT_EQ(FanTriangulate(c.count, list.data(), c.pointMode), 0);

    // For 5 points the faces are (l0,l1,l2), (l0,l2,l3) and (l0,l3,l4): count - 2 of them.
    const int faces = c.count >= 3 ? c.count - 2 : 0;
    ASSERT_EQ(LastObject, faces - 1);
    for (int f = 0; f < faces; ++f) {
        const PolygonRec& face = ObjectTable[f]->polygon;
        EXPECT_EQ(face.kind, OBJ_POLYGON);
        // Faces take the current attribute, which the PM_NEWATTRIBUTE above made 1.
        EXPECT_EQ(face.attribute, 1);
        EXPECT_EQ(face.pointA, list[0]);
        EXPECT_EQ(face.pointB, list[f + 1]);
        EXPECT_EQ(face.pointC, list[f + 2]);
        // In Point Mode the faces stay inactive and their points are activated; otherwise the
        // faces themselves are active.
        EXPECT_EQ(face.active, c.pointMode ? 0 : 1);
    }
    for (int i = 0; i < c.count; ++i)
        EXPECT_EQ(PointTable[i]->active, c.pointMode && faces > 0 ? 1 : 0) << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, FanTest,
                         ::testing::Values(FanCase{0, 1}, FanCase{1, 1}, FanCase{2, 1}, FanCase{3, 1},
                                           FanCase{4, 1}, FanCase{5, 1}, FanCase{0, 0}, FanCase{2, 0},
                                           FanCase{3, 0}, FanCase{5, 0}));

// FanTriangulate stops at the first face it cannot allocate, keeps the faces already made and
// reports the failure once.
TEST_F(StoreTest, FanStopsAtTheFirstFaceItCannotMake)
{
    // 4 object slots less the 2 reserved leave room for two user objects.
    Restart(Limits{80000, 4, 100});  // room for two user objects
    int32_t list[5];
    for (int32_t& p : list)
        p = static_cast<int32_t>(send(window(), PM_NEWPOINT));

    // Five points need three faces; the third one fails.
    EXPECT_EQ(FanTriangulate(5, list, true), -1);
    EXPECT_EQ(LastObject, 1);
    // The second face is (l0, l2, l3), so its pointC is list[3].
    EXPECT_EQ(ObjectTable[1]->polygon.pointC, list[3]);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to Allocate memory util 2969");
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
}

// PM_FIXATTRIBUTENAMES gives empty names the default name with their index, turns spaces and dots
// into underscores, and ends a name that lacks a terminator after 19 characters.
TEST_F(StoreTest, AttributeNamesAreMadeUsable)
{
    const char* const names[] = {"", "red glass", "v1.2 metal", "", "plain"};
    for (int i = 1; i < 5; ++i)
        ASSERT_EQ(send(window(), PM_NEWATTRIBUTE), i);
    for (int i = 0; i < 5; ++i)
        snprintf(AttributeTable[i]->name, sizeof AttributeTable[i]->name, "%s", names[i]);
    // spare1 sits next to the name; it must survive the fix, so the writes stay inside the name.
    AttributeTable[1]->spare1 = 'x';  // a neighbour that is not part of the name
    memset(AttributeTable[4]->name, 'A', sizeof AttributeTable[4]->name);  // no NUL at all

    send(window(), PM_FIXATTRIBUTENAMES);

    EXPECT_STREQ(AttributeTable[0]->name, "QuarnelAtt0");
    EXPECT_STREQ(AttributeTable[1]->name, "red_glass");
    EXPECT_STREQ(AttributeTable[2]->name, "v1_2_metal");
    EXPECT_STREQ(AttributeTable[3]->name, "QuarnelAtt3");
    EXPECT_EQ(std::string(AttributeTable[4]->name), std::string(19, 'A'));
    EXPECT_EQ(AttributeTable[1]->spare1, 'x');
}

// succeed counts the allocations that pass before the one that fails; line is the line number the
// error box must report.
struct InitFailureCase {
    const char* name;
    long succeed;  // allocations that succeed before the failing one
    int line;
};

// Not a MainWindowTest: it builds a bare window so that InitDatabase meets the failure directly.
class InitFailureTest : public ::testing::TestWithParam<InitFailureCase> {};

TEST_P(InitFailureTest, ReportsAndQuits)
{
    const InitFailureCase& c = GetParam();
    qntest::SettingsSnapshot settings;
    qntest::MessageBoxRecorder boxes;
    // Empties the store first, so InitDatabase starts from nothing under small limits.
    FreeDatabase();
    MaxPoints = 20;
    MaxObjects = 20;
    MaxAttributes = 5;
    HWND hwnd = nullptr;
    {
        // c.succeed allocations pass, and the next one fails.
        AllocFailure failure(c.succeed, 1);
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.lpszClassName = "qn3dInitFailure";
        // A class with DefWindowProcA gives a real window to own the error box.
        RegisterClassA(&wc);
        hwnd = CreateWindowA("qn3dInitFailure", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, nullptr, nullptr,
                             nullptr);
        EXPECT_EQ(InitDatabase(hwnd), -1);
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Out of memory! File: util Line: " + std::to_string(c.line));
    EXPECT_EQ(boxes.boxes()[0].caption, "ERROR");
    // The box must be owned by the window passed to InitDatabase.
    EXPECT_EQ(boxes.boxes()[0].owner, hwnd);
    DestroyWindow(hwnd);
    FreeDatabase();  // a half-built store must free cleanly
    // Whichever step failed, FreeDatabase leaves LastPoint at -4 and MemoryUsed at 0.
    EXPECT_EQ(LastPoint, -4);
    EXPECT_EQ(MemoryUsed, 0);
}

// The store allocates, in order: two text buffers, the global record and
// seven texture tables; the point table and three points; the object table
// and the camera marker; the attribute table and attribute 0.
INSTANTIATE_TEST_SUITE_P(
    Allocations, InitFailureTest,
    ::testing::Values(InitFailureCase{"fileNameBuffer", 0, 234}, InitFailureCase{"fractalTable", 9, 234},
                      InitFailureCase{"pointTable", 10, 234}, InitFailureCase{"cameraPoint", 13, 234},
                      InitFailureCase{"objectTable", 14, 255}, InitFailureCase{"cameraMarker", 15, 255},
                      InitFailureCase{"attributeTable", 16, 272}, InitFailureCase{"attributeZero", 17, 272}),
    [](const ::testing::TestParamInfo<InitFailureCase>& info) { return std::string(info.param.name); });

// Builds the whole main window while the point table allocation fails. CreateMainWindow still
// returns a handle, and the window goes away once its messages are pumped.
TEST_F(StoreTest, WindowQuitsWhenTheStoreCannotBeBuilt)
{
    FreeDatabase();
    HWND hwnd = nullptr;
    {
        AllocFailure failure(10, 1);  // the point table
        hwnd = CreateMainWindow(GetModuleHandleA(nullptr));
        ASSERT_NE(hwnd, nullptr);
    }
    qntest::PumpUntilIdle();
    EXPECT_FALSE(IsWindow(hwnd));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Out of memory! File: util Line: 234");
}

}  // namespace

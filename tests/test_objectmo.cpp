// Scene maintenance: deletion and renumbering, point merge, Clean Database,
// back faces and the sort, on the database of the real main window.
#include <math.h>
#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/objectmo.h"
#include "scene/util.h"
#include "shell/editmenu.h"
#include "shell/mainwnd.h"
#include "tests/support/testsupport.h"
#include "tests/support/viewfixture.h"
#include "view/erasure.h"
#include "view/mousetool.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

using qntest::AllocFailure;
using qntest::Limits;
using qntest::MainWindowTest;

namespace {

// --- Building scenes -------------------------------------------------------

int32_t addPoint(double x, double y = 0.0, double z = 0.0, uint8_t active = 0)
{
    // The index is used at once to write the coordinates and flag straight into the new record, so
    // later tests can place points anywhere without further calls.
    const int32_t index = NewPoint(nullptr);
    EXPECT_GE(index, 0);
    PointTable[index]->x = x;
    PointTable[index]->y = y;
    PointTable[index]->z = z;
    // The active flag is what DeleteActivePoints removes and what Clean Database receives at
    // random; every other helper leaves it 0.
    PointTable[index]->active = active;
    return index;
}

// Only these two kinds are read as three-point faces everywhere in this file; every other kind is
// treated as an object on one point.
bool isFace(int kind) { return kind == OBJ_POLYGON || kind == OBJ_PARALLELOGRAM; }

// One object: a face with its three points, or a one-point object on `a`.
struct Obj {
    // The kind handed to NewObject, compared as a number against OBJ_PARALLELOGRAM to decide
    // whether the attribute exists.
    int16_t kind;
    // Point references; one-point objects use only a, and b and c then hold -99 so their text from
    // show matches what describe builds.
    int32_t a, b, c;
    // Written and read only for kinds up to OBJ_PARALLELOGRAM; for later kinds it stays 0 on both
    // sides of a comparison.
    int16_t attribute;
    // Copied into the record header; deletions and merges are expected to clear or keep it, so the
    // tests compare it through show.
    int16_t active;
};

// Creates a record of the wanted kind and fills it through the shared ObjectPointRefs pointers, so
// the same code serves faces and one-point objects.
int32_t addObject(const Obj& want)
{
    const int32_t index = NewObject(want.kind);
    EXPECT_GE(index, 0);
    ObjectRec* object = ObjectTable[index];
    object->header.active = want.active;
    // ObjectPointRefs must be loaded for this record before the writes below, or they would land
    // in whatever record was loaded last.
    LoadObjectPointRefs(index);
    if (isFace(want.kind)) {
        *ObjectPointRefs[0] = want.a;
        *ObjectPointRefs[1] = want.b;
        *ObjectPointRefs[2] = want.c;
    } else {
        *ObjectPointRefs[0] = want.a;
    }
    // Kinds above OBJ_PARALLELOGRAM get no attribute, which is why describe and the models zero it
    // for them.
    if (want.kind <= OBJ_PARALLELOGRAM)
        object->sphere.attribute = want.attribute;  // at the same place in kinds 1..5
    return index;
}

// A face with optional attribute and active flag, both 0 by default.
Obj triangle(int32_t a, int32_t b, int32_t c, int16_t attribute = 0, int16_t active = 0)
{
    return Obj{OBJ_POLYGON, a, b, c, attribute, active};
}
// Parallelograms are never built active here, so their flag is always 0.
Obj parallelogram(int32_t a, int32_t b, int32_t c, int16_t attribute = 0)
{
    return Obj{OBJ_PARALLELOGRAM, a, b, c, attribute, 0};
}
// b and c are -99, the same placeholder describe writes for one-point kinds, so a built object and
// a described one print alike.
Obj onePoint(int16_t kind, int32_t center, int16_t active = 0) { return Obj{kind, center, -99, -99, 0, active}; }

// The object as the deletion sees it: kind, distinct references, flag.
Obj describe(int32_t index)
{
    // Read-only view of the record; the kind and the flag come from the header and decide which
    // other fields are read.
    const ObjectRec* object = ObjectTable[index];
    // Start from the placeholders, so fields the kind does not have compare equal with those from
    // triangle, parallelogram and onePoint.
    Obj result{object->header.kind, -99, -99, -99, 0, object->header.active};
    // The refs are reloaded for this index; a false answer would mean the record's references
    // could not be reached, and is reported.
    EXPECT_TRUE(LoadObjectPointRefs(index));
    result.a = *ObjectPointRefs[0];
    if (isFace(result.kind)) {
        result.b = *ObjectPointRefs[1];
        result.c = *ObjectPointRefs[2];
    }
    // Same rule as in addObject: only the first kinds have the attribute field read.
    if (result.kind <= OBJ_PARALLELOGRAM)
        result.attribute = object->sphere.attribute;
    return result;
}

// A printable form of an object; comparing vectors of these strings makes gtest show the whole
// scene when a check fails.
std::string show(const Obj& o)
{
    char text[96];
    // The indices are cast to long to match the %ld conversions on every platform.
    snprintf(text, sizeof text, "{kind %d: %ld %ld %ld att %d active %d}", o.kind, long(o.a), long(o.b), long(o.c),
             o.attribute, o.active);
    return text;
}

// Every record from 0 to LastObject in table order, so one equality checks both the contents and
// the order of the objects.
std::vector<std::string> sceneObjects()
{
    std::vector<std::string> result;
    for (int32_t o = 0; o <= LastObject; ++o)
        result.push_back(show(describe(o)));
    return result;
}

// Every slot after the last record is empty, so no record is listed twice.
void expectTailEmpty(int slots = 8)
{
    // Looks at the first `slots` entries past the last record of each table.
    for (int k = 1; k <= slots; ++k) {
        // The check stays four slots below MaxPoints (three below MaxObjects), so the top slots of
        // each table are never read here.
        if (LastPoint + k <= MaxPoints - 4) {
            EXPECT_EQ(PointTable[LastPoint + k], nullptr) << "point slot " << LastPoint + k;
        }
        if (LastObject + k <= MaxObjects - 3) {
            EXPECT_EQ(ObjectTable[LastObject + k], nullptr) << "object slot " << LastObject + k;
        }
    }
}

// --- A window that stands in for the progress popup -------------------------

// What a popup command carried, with the busy flags at the time.
struct PopupEvent {
    // The command id, taken from the low word of wParam.
    UINT id;
    // The text copied from lParam into a std::string at once; left empty for CMD_EXIT and for a
    // null pointer.
    std::string text;
    // Whether lParam carried any text, kept apart from the text itself since both a null and an
    // empty text leave the string empty.
    bool hasText;
    // InputHeld as it was when the command arrived, so tests can see whether input was held while
    // the popup was written.
    uint8_t inputHeld;
    // OperationBusy at the same moment; Remove Back Faces expects 1 here and Clean Database 0.
    uint8_t operationBusy;
};

// Points at the running test's events between SetUp and TearDown; while null, popup messages are
// handled but not recorded.
std::vector<PopupEvent>* popupLog = nullptr;
// Run once per WM_APP that reaches a probe window; cleared in TearDown so no action leaks into the
// next test.
std::function<void()> onPump;

LRESULT CALLBACK fakePopupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A popup command carries its id in the low word of wParam and a pointer to its text in
    // lParam.
    if (msg == WM_COMMAND) {
        const char* text = reinterpret_cast<const char*>(lParam);
        // Recorded before any handling, so the CMD_EXIT that closes the popup is itself the last
        // event of an operation.
        if (popupLog)
            popupLog->push_back({LOWORD(wParam), text && LOWORD(wParam) != CMD_EXIT ? text : "", text != nullptr,
                                 InputHeld, OperationBusy});
        // Only CMD_EXIT with no text closes the window; StatusPopup is cleared first so nothing
        // writes to the window while it is being destroyed.
        if (LOWORD(wParam) == CMD_EXIT && lParam == 0) {
            StatusPopup = nullptr;
            DestroyWindow(hwnd);
            // Answers 1 for the close and 0 for every other command.
            return 1;
        }
        return 0;
    }
    if (msg == WM_DESTROY && StatusPopup == hwnd)
        StatusPopup = nullptr;
    // WM_APP is posted only by callAtNextPump; it is dispatched when the operation under test
    // pumps messages.
    if (msg == WM_APP) {
        if (onPump)
            onPump();
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

HWND makeProbe(HWND parent)
{
    // The class is registered once for the whole test program, since every fixture creates the
    // same kind of window.
    static bool registered = false;
    if (!registered) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = fakePopupProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "QnTestFakePopup";
        // If registration fails the flag stays false, so the next call tries again.
        registered = RegisterClassA(&wc) != 0;
    }
    // WS_CHILD without WS_VISIBLE: the window never shows but still receives sent and posted
    // messages.
    return CreateWindowA("QnTestFakePopup", "", WS_CHILD, 0, 0, 10, 10, parent, nullptr, GetModuleHandleA(nullptr),
                         nullptr);
}

// Fixture for scene maintenance: the real main window plus a log of popup commands and the shared
// globals put into a known state.
class MaintenanceTest : public MainWindowTest {
protected:
    // Resets the globals the operations read, so one test's abort or picked records cannot leak
    // into the next.
    void SetUp() override
    {
        MainWindowTest::SetUp();
        // From here on every popup command that reaches fakePopupProc is appended to this test's
        // events.
        popupLog = &events;
        // A leftover abort request would stop the sort and the back-face operations before they
        // begin.
        AbortRequested = 0;
        // No point and no object picked, unless a test picks one itself.
        CurrentPoint = -1;
        CurrentObject = -1;
    }
    // Undoes SetUp in reverse order before the base fixture tears the window down.
    void TearDown() override
    {
        // Cleared first, so messages sent while the window is torn down are not recorded.
        popupLog = nullptr;
        onPump = nullptr;
        AbortRequested = 0;
        MainWindowTest::TearDown();
    }

    // A stand-in popup that records what the operation writes into it.
    void useFakePopup()
    {
        // Operations that write to StatusPopup now send their commands to fakePopupProc instead of
        // the real popup.
        StatusPopup = makeProbe(window());
        ASSERT_NE(StatusPopup, nullptr);
    }

    // Runs `action` at the next pump of an operation (PumpMessages pumps on
    // its first call after 15 ms).
    HWND callAtNextPump(std::function<void()> action)
    {
        // The action is stored globally because fakePopupProc is a plain function with no access
        // to the fixture.
        onPump = std::move(action);
        HWND probe = makeProbe(window());
        // Posted rather than sent, so it waits in the queue until the operation pumps messages.
        PostMessageA(probe, WM_APP, 0, 0);
        // Waiting 20 ms puts the operation's first pump past its 15 ms mark, so that pump
        // dispatches the posted WM_APP.
        Sleep(20);
        // Returned so the test can destroy the probe when it is done.
        return probe;
    }

    // Only the STATUS_LINE_1 texts, in the order they were written; other commands stay in events
    // for the flag checks.
    std::vector<std::string> popupTexts() const
    {
        std::vector<std::string> texts;
        for (const PopupEvent& e : events)
            if (e.id == STATUS_LINE_1)
                texts.push_back(e.text);
        return texts;
    }

    // The deletion and merge calls take an eraser over both the window and the memory surface of
    // the main draw context.
    SurfaceEraser surfaces() const { return SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC); }

    // Filled through popupLog while the test runs; a test may clear it to watch one operation
    // alone.
    std::vector<PopupEvent> events;
};

// --- Deletion fixtures -----------------------------------------------------

enum DeleteOp { POINT_RANGE, ACTIVE_POINTS, OBJECT_RANGE, MARKED_OBJECTS, REMOVE_POINT_RANGE };

// One row of the deletion table: a scene, one deletion call and the scene expected after it.
struct DeletionCase {
    // Used as the name of the generated test.
    const char* name;
    // Points are made with x equal to their index, so every record can be told apart.
    int points;
    // Indices whose active flag is set before the deletion.
    std::vector<int> activePoints;
    // Added in order after the points, so object index equals position in this list.
    std::vector<Obj> objects;
    // Which deletion to run; first and last are read only by the range operations.
    DeleteOp op;
    // Inclusive range of indices, passed unchecked so the table can probe negative and
    // out-of-range values.
    int32_t first, last;
    std::vector<int> pointsLeft;  // former indices, in their new order
    // Expected objects in table order, with their references after renumbering.
    std::vector<Obj> objectsLeft;
};

// Runs the same body for each DeletionCase.
class DeletionTableTest : public MaintenanceTest, public ::testing::WithParamInterface<DeletionCase> {};

TEST_P(DeletionTableTest, ClosesGapsAndRenumbers)
{
    const DeletionCase& c = GetParam();
    // Record pointers before the deletion; the later comparison requires each survivor to be the
    // same record moved down, not only a record with equal values.
    std::vector<PointRec*> before;
    for (int i = 0; i < c.points; ++i) {
        addPoint(i);
        before.push_back(PointTable[i]);
    }
    for (int p : c.activePoints)
        PointTable[p]->active = 1;
    for (const Obj& o : c.objects)
        addObject(o);
    // MemoryUsed before the deletion, for the accounting check below.
    const int32_t memory = MemoryUsed;

    // Each operation is called exactly as the program calls it; only RemovePointRange takes no
    // eraser.
    switch (c.op) {
    case POINT_RANGE: DeletePointRange(surfaces(), c.first, c.last); break;
    case ACTIVE_POINTS: DeleteActivePoints(surfaces()); break;
    case OBJECT_RANGE: DeleteObjectRange(surfaces(), c.first, c.last); break;
    case MARKED_OBJECTS: DeleteMarkedObjects(surfaces()); break;
    case REMOVE_POINT_RANGE: RemovePointRange(c.first, c.last); break;
    }

    // A dense table: the survivors occupy slots 0 to LastPoint with no holes.
    ASSERT_EQ(LastPoint, int32_t(c.pointsLeft.size()) - 1);
    for (size_t i = 0; i < c.pointsLeft.size(); ++i)
        EXPECT_EQ(PointTable[i], before[c.pointsLeft[i]]) << "point " << i;
    std::vector<std::string> expected;
    for (const Obj& o : c.objectsLeft)
        expected.push_back(show(o));
    // Contents and order of every object, compared as text.
    EXPECT_EQ(sceneObjects(), expected);
    // No stale pointer is left after the new last slots.
    expectTailEmpty();
    // Checked only for point deletions: 30 per removed point and 18 per removed object, e.g.
    // PointOfTriangleDeletesIt removes 1 point and 1 object, so MemoryUsed falls by 48.
    if (c.op == POINT_RANGE || c.op == ACTIVE_POINTS) {
        EXPECT_EQ(MemoryUsed, memory - 30 * (c.points - int(c.pointsLeft.size())) -
                                  18 * (int(c.objects.size()) - int(c.objectsLeft.size())));
    }
    // None of these deletions may show a message box.
    EXPECT_TRUE(boxes.boxes().empty());
}

// Ten point indices, the base list most cases cut from.
const std::vector<int> ten = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
// Removes the first occurrence of each value and keeps the order, e.g. without(ten, {2, 3, 4})
// gives 0 1 5 6 7 8 9.
std::vector<int> without(std::vector<int> all, std::initializer_list<int> gone)
{
    for (int g : gone)
        all.erase(std::find(all.begin(), all.end(), g));
    return all;
}

// Worked cases: deleting point 3 turns triangle (2, 5, 8) into (2, 4, 7); deleting 2..4 lowers a
// sphere centre from 7 to 4, by three once; active points 1, 2, 5 remove triangle (0, 5, 9) and
// turn (0, 6, 9) into (0, 3, 6); RemovePointRange 2..3 leaves the user (0, 2, 5) with its stale
// references but active 1, and renumbers (0, 4, 5) to (0, 2, 3).
INSTANTIATE_TEST_SUITE_P(
    Fixtures, DeletionTableTest,
    ::testing::Values(
        DeletionCase{"PointBeforeTriangleLowersItsLaterPoints", 10, {}, {triangle(2, 5, 8)}, POINT_RANGE, 3, 3,
                     without(ten, {3}), {triangle(2, 4, 7)}},
        DeletionCase{"PointOfTriangleDeletesIt", 10, {}, {triangle(2, 5, 8)}, POINT_RANGE, 5, 5,
                     without(ten, {5}), {}},
        DeletionCase{"SphereCentreLoweredOnceNotPerReference", 10, {}, {onePoint(OBJ_SPHERE, 7)}, POINT_RANGE, 2, 4,
                     without(ten, {2, 3, 4}), {onePoint(OBJ_SPHERE, 4)}},
        DeletionCase{"LampAndWaveCentresLoweredOnce", 10, {},
                     {onePoint(OBJ_LIGHTSOURCE, 9), onePoint(OBJ_WAVESOURCE, 1), onePoint(OBJ_ANNULUS, 5)},
                     POINT_RANGE, 2, 3, without(ten, {2, 3}),
                     {onePoint(OBJ_LIGHTSOURCE, 7), onePoint(OBJ_WAVESOURCE, 1), onePoint(OBJ_ANNULUS, 3)}},
        DeletionCase{"ActivePointsGoInTwoRuns", 10, {1, 2, 5}, {triangle(0, 6, 9), triangle(0, 5, 9)},
                     ACTIVE_POINTS, 0, 0, without(ten, {1, 2, 5}), {triangle(0, 3, 6)}},
        DeletionCase{"EveryRemainingObjectEndsInactive", 6, {},
                     {triangle(0, 1, 2, 0, 1), onePoint(OBJ_SPHERE, 5, 1), parallelogram(1, 3, 4)}, POINT_RANGE,
                     2, 2, without({0, 1, 2, 3, 4, 5}, {2}),
                     {onePoint(OBJ_SPHERE, 4, 0), parallelogram(1, 2, 3)}},
        DeletionCase{"ObjectRangeMovesTheRestDown", 3, {},
                     {onePoint(OBJ_SPHERE, 0), onePoint(OBJ_SPHERE, 1), onePoint(OBJ_SPHERE, 2),
                      onePoint(OBJ_LIGHTSOURCE, 2)},
                     OBJECT_RANGE, 0, 1, {0, 1, 2}, {onePoint(OBJ_SPHERE, 2), onePoint(OBJ_LIGHTSOURCE, 2)}},
        DeletionCase{"MarkedObjectsGoRunByRun", 3, {},
                     {onePoint(OBJ_SPHERE, 0, 1), onePoint(OBJ_SPHERE, 1, 0), onePoint(OBJ_SPHERE, 2, 1),
                      onePoint(OBJ_WAVESOURCE, 2, 1), triangle(0, 1, 2)},
                     MARKED_OBJECTS, 0, 0, {0, 1, 2}, {onePoint(OBJ_SPHERE, 1), triangle(0, 1, 2)}},
        DeletionCase{"RemoveLeavesUsersMarkedWithStaleReferences", 6, {},
                     {triangle(0, 2, 5), triangle(0, 4, 5, 0, 1)}, REMOVE_POINT_RANGE, 2, 3,
                     without({0, 1, 2, 3, 4, 5}, {2, 3}), {triangle(0, 2, 5, 0, 1), triangle(0, 2, 3, 0, 0)}},
        DeletionCase{"NegativeFirstChangesNothing", 4, {}, {triangle(0, 1, 3, 0, 1)}, POINT_RANGE, -1, 2,
                     {0, 1, 2, 3}, {triangle(0, 1, 3, 0, 1)}},
        DeletionCase{"NegativeLastChangesNothing", 4, {}, {triangle(0, 1, 3)}, POINT_RANGE, 0, -1, {0, 1, 2, 3},
                     {triangle(0, 1, 3)}},
        DeletionCase{"PastTheLastPointChangesNothing", 4, {}, {triangle(0, 1, 3)}, POINT_RANGE, 2, 4,
                     {0, 1, 2, 3}, {triangle(0, 1, 3)}},
        DeletionCase{"FirstAfterLastChangesNothing", 4, {}, {triangle(0, 1, 3)}, POINT_RANGE, 3, 2, {0, 1, 2, 3},
                     {triangle(0, 1, 3)}},
        DeletionCase{"ObjectPastTheLastChangesNothing", 2, {}, {onePoint(OBJ_SPHERE, 0), onePoint(OBJ_SPHERE, 1)},
                     OBJECT_RANGE, 1, 2, {0, 1}, {onePoint(OBJ_SPHERE, 0), onePoint(OBJ_SPHERE, 1)}},
        DeletionCase{"RemoveOutsideTheTableChangesNothing", 3, {}, {triangle(0, 1, 2)}, REMOVE_POINT_RANGE, -3, -1,
                     {0, 1, 2}, {triangle(0, 1, 2)}}),
    [](const ::testing::TestParamInfo<DeletionCase>& info) { return std::string(info.param.name); });

// --- Deletion against a simple model --------------------------------------

// Without memory for its renumbering table the deletion goes run by run, to
// the same result.
class ActivePointsModelTest : public MaintenanceTest, public ::testing::WithParamInterface<bool> {};

// Forty random scenes, each checked against a model computed independently of the deletion.
TEST_P(ActivePointsModelTest, DeletingActivePointsMatchesTheModel)
{
    // true lets the deletion allocate; false makes its allocations fail.
    const bool withMemory = GetParam();
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round) {
        ClearDatabase();
        // Between 1 and 40 points, so every round has at least one point to pick.
        const int points = 1 + int(random() % 40);
        // Up to 59 objects; zero objects is a possible round.
        const int objects = int(random() % 60);
        std::vector<PointRec*> pointRecords;
        std::vector<bool> gone(points);
        for (int i = 0; i < points; ++i) {
            // About one point in three is marked for deletion.
            gone[i] = random() % 3 == 0;
            addPoint(i, 0, 0, gone[i] ? 1 : 0);
            pointRecords.push_back(PointTable[i]);
        }
        std::vector<ObjectRec*> objectRecords;
        std::vector<Obj> wanted;
        for (int o = 0; o < objects; ++o) {
            // Kinds 1 to 7, covering faces and one-point objects alike.
            const int16_t kind = int16_t(1 + random() % 7);
            // The attribute is the object's own index, so an object that changed places or fields
            // shows in its text.
            const Obj want{kind, int32_t(random() % points), int32_t(random() % points), int32_t(random() % points),
                           int16_t(o), int16_t(random() % 2)};
            addObject(want);
            wanted.push_back(want);
            // Recorded for the identity check after the deletion.
            objectRecords.push_back(ObjectTable[o]);
        }
        // A picked point and object; the deletion must move them with their records or set them to
        // -1.
        const int32_t pickedPoint = int32_t(random() % points);
        const int32_t pickedObject = objects ? int32_t(random() % objects) : -1;
        CurrentPoint = pickedPoint;
        CurrentObject = pickedObject;

        // The model: a point's new index is its index less the deleted points
        // before it; an object survives when none of its points is deleted.
        std::vector<int32_t> newIndex(points, -1);
        std::vector<PointRec*> expectedPoints;
        // Each kept point takes the next free index, e.g. gone {no, yes, no} gives newIndex {0,
        // -1, 1}.
        for (int i = 0, next = 0; i < points; ++i)
            if (!gone[i]) {
                newIndex[i] = next++;
                expectedPoints.push_back(pointRecords[i]);
            }
        std::vector<ObjectRec*> expectedObjects;
        std::vector<std::string> expectedShapes;
        int32_t expectedCurrentObject = -1;
        // Builds the expected survivors in table order, as the deletion must keep them.
        for (int o = 0; o < objects; ++o) {
            Obj s = wanted[o];
            const bool face = isFace(s.kind);
            // A face goes when any of its three points goes, a one-point object when its point
            // goes.
            if (gone[s.a] || (face && (gone[s.b] || gone[s.c])))
                continue;
            // The picked object's new index is the number of survivors before it.
            if (o == pickedObject)
                expectedCurrentObject = int32_t(expectedObjects.size());
            s.a = newIndex[s.a];
            if (face) {
                s.b = newIndex[s.b];
                s.c = newIndex[s.c];
            } else {
                // One-point objects keep the -99 placeholders describe uses.
                s.b = s.c = -99;
            }
            // Every survivor ends inactive once anything is deleted.
            s.active = 0;
            // describe reads no attribute for these kinds, so the model must not expect one.
            if (s.kind > OBJ_PARALLELOGRAM)
                s.attribute = 0;
            expectedObjects.push_back(objectRecords[o]);
            expectedShapes.push_back(show(s));
        }
        // With no point marked the deletion is expected to leave the scene as it is, active flags
        // included.
        const bool anyGone = std::count(gone.begin(), gone.end(), true) > 0;
        if (!anyGone) {  // nothing is deleted, so nothing is touched
            // The expectation is taken from the scene itself, since nothing in it should change.
            expectedShapes = sceneObjects();
            expectedObjects = objectRecords;
            expectedCurrentObject = pickedObject;
        }

        {
            // The failure setting lives only in this block, so the checks below run with
            // allocation back to normal.
            AllocFailure failure(withMemory ? 1 << 30 : 0, -1);
            DeleteActivePoints(surfaces());
        }

        SCOPED_TRACE("round " + std::to_string(round));
        // ASSERT stops the round at the first wrong record, as the checks after it index by these
        // counts.
        ASSERT_EQ(LastPoint, int32_t(expectedPoints.size()) - 1);
        for (size_t i = 0; i < expectedPoints.size(); ++i)
            ASSERT_EQ(PointTable[i], expectedPoints[i]);
        ASSERT_EQ(LastObject, int32_t(expectedObjects.size()) - 1);
        for (size_t o = 0; o < expectedObjects.size(); ++o)
            ASSERT_EQ(ObjectTable[o], expectedObjects[o]);
        EXPECT_EQ(sceneObjects(), expectedShapes);
        // newIndex is -1 for a deleted point, so a picked point that went must end as -1.
        EXPECT_EQ(CurrentPoint, newIndex[pickedPoint]);
        EXPECT_EQ(CurrentObject, expectedCurrentObject);
        expectTailEmpty();
    }
}

// Names the two runs after the path each takes.
INSTANTIATE_TEST_SUITE_P(Memory, ActivePointsModelTest, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return std::string(info.param ? "OnePass" : "RunByRunWithoutMemory");
                         });

// --- Erasing what a deletion removes ---------------------------------------

class DeletionDrawingTest : public qntest::ViewTest {};

// Twelve points of which 1, 2, 5 and 10 are active: three runs. Triangles
// (3, 5, 4) and (7, 1, 8) use an active point and go; triangle (0, 6, 9) and
// the sphere on point 11 stay. Kept points 0 3 4 6 7 8 9 11 become 0..7, so
// the triangle becomes (0, 3, 6) and the sphere's centre 7. No two shapes
// touch, so an erased one takes no pixel of a kept one with it.
TEST_F(DeletionDrawingTest, ActivePointsGoWithTheirObjectsFromBothSurfaces)
{
    // Screen places of the twelve points, chosen so the kept and the erased shapes never share a
    // pixel.
    const double places[12][2] = {{-250, 150}, {250, -50}, {0, -150},  {0, 150},    {50, 50},  {100, 150},
                                  {-150, 150}, {150, -50}, {200, -150}, {-200, 50}, {60, -150}, {-200, -150}};
    std::vector<PointRec*> records;
    for (const auto& place : places) {
        // AddPoint gives the index; the record pointer is kept to check identity after
        // renumbering.
        records.push_back(PointTable[AddPoint(place[0], place[1], 0)]);
    }
    // Points 1, 2 and 5 are adjacent runs and 10 stands alone, making three runs.
    for (int p : {1, 2, 5, 10})
        PointTable[p]->active = 1;
    // The only face that survives; its pointer is checked after the deletion.
    ObjectRec* kept = AddFace(OBJ_POLYGON, 0, 6, 9);
    AddFace(OBJ_POLYGON, 3, 5, 4);
    AddFace(OBJ_POLYGON, 7, 1, 8);
    // The sphere on point 11, which survives as an object on point 7.
    ObjectRec* sphere = AddSphere(11, 20);

    RECT client;
    GetClientRect(window(), &client);
    // The client area must cover the 640 by 480 region painted and sampled.
    ASSERT_GE(client.right, 640);
    ASSERT_GE(client.bottom, 480);
    // Every step below is done on both surfaces, since the deletion must erase from both.
    const HDC surfaces[2] = {MainDrawContext.windowDC, MainDrawContext.memoryDC};
    const RECT all = {0, 0, 640, 480};
    for (HDC dc : surfaces) {
        // Background first, then every object and every point marker in white, so each sampled
        // pixel starts white.
        FillRect(dc, &all, BrushTable[BACKGROUNDCOLOR]);
        for (int32_t o = 0; o <= LastObject; ++o)
            DrawObject(dc, ObjectTable[o], WHITE);
        for (int32_t p = 0; p <= LastPoint; ++p)
            DrawPointMarker(dc, PointTable[p], WHITE);
    }
    // A corner of a point's marker, and the middle of the top edge of a
    // triangle (its first two points share a row).
    auto corner = [](int p) { return POINT{PointTable[p]->screenX - 1, PointTable[p]->screenY - 1}; };
    // The first two points of both doomed triangles share a row, so the midpoint of that row lies
    // on the drawn edge.
    auto topEdge = [](int a, int b) {
        return POINT{(PointTable[a]->screenX + PointTable[b]->screenX) / 2, PointTable[a]->screenY};
    };
    // Markers of the four active points and edges of the two triangles that lose a point.
    const std::vector<POINT> erased = {corner(1), corner(2), corner(5), corner(10), topEdge(3, 5), topEdge(7, 1)};
    const std::vector<POINT> stay = {corner(0), corner(6), corner(9), corner(11), topEdge(0, 6)};
    // Checked before the deletion, so a background pixel afterwards proves it was erased and was
    // not simply never drawn.
    for (HDC dc : surfaces)
        for (const std::vector<POINT>* pixels : {&erased, &stay})
            for (const POINT& at : *pixels)
                ASSERT_EQ(GetPixel(dc, at.x, at.y), ColorTable[WHITE]) << at.x << "," << at.y;

    // The same eraser kind as the fixture's surfaces helper, built from the same two device
    // contexts.
    DeleteActivePoints(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC));

    // Twelve points less the four active ones.
    ASSERT_EQ(LastPoint, 7);
    const int keptPoints[8] = {0, 3, 4, 6, 7, 8, 9, 11};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(PointTable[i], records[keptPoints[i]]) << "point " << i;
    // The kept triangle and the sphere, in their old order.
    ASSERT_EQ(LastObject, 1);
    EXPECT_EQ(ObjectTable[0], kept);
    // (0, 6, 9) becomes (0, 3, 6): point 6 has three deleted points below it (1, 2, 5), and so has
    // 9.
    EXPECT_EQ(ObjectTable[0]->polygon.pointA, 0);
    EXPECT_EQ(ObjectTable[0]->polygon.pointB, 3);
    EXPECT_EQ(ObjectTable[0]->polygon.pointC, 6);
    EXPECT_EQ(ObjectTable[1], sphere);
    // Four deleted points lie below 11, so the centre becomes 7.
    EXPECT_EQ(ObjectTable[1]->sphere.center, 7);
    // After the deletion, erased pixels show the background and kept ones stay white on both
    // surfaces.
    for (HDC dc : surfaces) {
        for (const POINT& at : erased)
            EXPECT_EQ(GetPixel(dc, at.x, at.y), ColorTable[BACKGROUNDCOLOR]) << "erased " << at.x << "," << at.y;
        for (const POINT& at : stay)
            EXPECT_EQ(GetPixel(dc, at.x, at.y), ColorTable[WHITE]) << "kept " << at.x << "," << at.y;
    }
}

// Random scenes of one-point objects on a single point, half of them marked, checked for order and
// the picked object.
TEST_F(MaintenanceTest, DeletingMarkedObjectsKeepsTheOthersInOrder)
{
    std::mt19937 random(99);
    for (int round = 0; round < 30; ++round) {
        ClearDatabase();
        addPoint(0);
        // From 0 to 49 objects, so an empty table is also tried.
        const int objects = int(random() % 50);
        std::vector<ObjectRec*> kept;
        std::vector<bool> marked(objects);
        for (int o = 0; o < objects; ++o) {
            marked[o] = random() % 2 == 0;
            // Every object sits on point 0, so only the marks decide what goes.
            addObject(onePoint(int16_t(1 + random() % 7), 0, marked[o] ? 1 : 0));
            if (!marked[o])
                kept.push_back(ObjectTable[o]);
        }
        const int32_t picked = objects ? int32_t(random() % objects) : -1;
        CurrentObject = picked;
        int32_t expectedCurrent = -1;
        // A kept pick moves down by the number of marked objects before it, e.g. marks {yes, no,
        // yes, no} with pick 3 gives 1; a marked pick gives -1.
        if (picked >= 0 && !marked[picked])
            expectedCurrent = int32_t(std::count(marked.begin(), marked.begin() + picked, false));

        // DeleteMarkedObjects removes objects whose active flag is set.
        DeleteMarkedObjects(surfaces());

        SCOPED_TRACE("round " + std::to_string(round));
        // The kept records must fill slots 0 upward in their old order.
        ASSERT_EQ(LastObject, int32_t(kept.size()) - 1);
        for (size_t o = 0; o < kept.size(); ++o)
            EXPECT_EQ(ObjectTable[o], kept[o]);
        EXPECT_EQ(CurrentObject, expectedCurrent);
        expectTailEmpty();
    }
}

// A picked index and where it must be after a three-record range is deleted.
struct PickCase {
    const char* name;
    // The index stored in CurrentPoint, then in CurrentObject.
    int32_t picked;
    int32_t expected;  // after deleting points (or objects) 3..5 of 0..9
};

// Runs the same pick through a point deletion and an object deletion.
class PickedRecordTest : public MaintenanceTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(PickedRecordTest, PickedPointAndObjectFollowTheirRecord)
{
    const PickCase& c = GetParam();
    // Ten points, each carrying one sphere, so deleting points 3..5 also takes the spheres on
    // them.
    for (int i = 0; i < 10; ++i) {
        addPoint(i);
        addObject(onePoint(OBJ_SPHERE, i));
    }
    CurrentPoint = c.picked;
    // Points 3..5 go, so picks 6 to 9 move down by three.
    DeletePointRange(surfaces(), 3, 5);
    EXPECT_EQ(CurrentPoint, c.expected);

    // A second scene of ten objects on PT_CURSOR and no table points, for the object range.
    ClearDatabase();
    for (int i = 0; i < 10; ++i)
        addObject(onePoint(OBJ_SPHERE, PT_CURSOR));
    CurrentObject = c.picked;
    // The same range of objects must move CurrentObject the same way.
    DeleteObjectRange(surfaces(), 3, 5);
    EXPECT_EQ(CurrentObject, c.expected);
}

// A pick inside the range becomes -1; one after it drops by the range's length of three, e.g. 6
// becomes 3 and 9 becomes 6.
INSTANTIATE_TEST_SUITE_P(Picks, PickedRecordTest,
                         ::testing::Values(PickCase{"None", -1, -1}, PickCase{"Before", 2, 2},
                                           PickCase{"FirstOfRange", 3, -1}, PickCase{"LastOfRange", 5, -1},
                                           PickCase{"JustAfter", 6, 3}, PickCase{"Last", 9, 6}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return std::string(info.param.name); });

// --- Point merge -----------------------------------------------------------

TEST_F(MaintenanceTest, MergeRepointsEveryReferenceAndKeepsThePoint)
{
    // Twelve points with x equal to index, so point 4 can be recognised afterwards.
    for (int i = 0; i < 12; ++i)
        addPoint(i);
    // Point 4 appears as a first point, twice in one face, as a sphere centre, and not at all in
    // the lamp and the last triangle.
    addObject(triangle(4, 1, 9));
    addObject(parallelogram(2, 4, 4));
    addObject(onePoint(OBJ_SPHERE, 4));
    addObject(onePoint(OBJ_LIGHTSOURCE, 3));
    addObject(triangle(1, 2, 3, 0, 1));

    // Every reference to 4 becomes 9, including both references in the parallelogram.
    MergePoints(surfaces(), 4, 9);

    // The merge removes no point; point 4 keeps its record and its place.
    EXPECT_EQ(LastPoint, 11);
    EXPECT_EQ(PointTable[4]->x, 4.0);
    // Objects that never used 4 keep their references and the last triangle its active flag 1.
    EXPECT_EQ(sceneObjects(), (std::vector<std::string>{show(triangle(9, 1, 9)), show(parallelogram(2, 9, 9)),
                                                        show(Obj{OBJ_SPHERE, 9, -99, -99, 0, 0}),
                                                        show(Obj{OBJ_LIGHTSOURCE, 3, -99, -99, 0, 0}),
                                                        show(triangle(1, 2, 3, 0, 1))}));
    // A valid merge shows no message box.
    EXPECT_TRUE(boxes.boxes().empty());
}

// Each pair with a negative number must be refused with one message and no change.
TEST_F(MaintenanceTest, MergeRefusesNegativeNumbers)
{
    for (int i = 0; i < 5; ++i)
        addPoint(i);
    addObject(triangle(0, 1, 2));
    const std::vector<std::string> before = sceneObjects();
    for (auto pair : {std::make_pair(-1, 2), std::make_pair(2, -1), std::make_pair(-3, -2)}) {
        // Cleared per pair so that each refusal is counted alone.
        boxes.clear();
        MergePoints(surfaces(), pair.first, pair.second);
        // Exactly one box per refused pair.
        ASSERT_EQ(boxes.boxes().size(), 1u);
        const qntest::RecordedBox& box = boxes.boxes()[0];
        // The text is compared byte for byte as the program writes it.
        EXPECT_EQ(box.text, "One Number to Small");
        EXPECT_EQ(box.caption, "Error");
        // The box has no owner window.
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.style & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        // A refused merge leaves the scene exactly as it was.
        EXPECT_EQ(sceneObjects(), before);
    }
}

// Numbers past LastPoint are refused the same way, whichever side they are on.
TEST_F(MaintenanceTest, MergeRefusesNumbersPastTheLastPoint)
{
    for (int i = 0; i < 3; ++i)
        addPoint(i);
    addObject(triangle(0, 1, 2));
    const std::vector<std::string> before = sceneObjects();
    // With LastPoint 2, both 3 and 500 are past the end.
    for (auto pair : {std::make_pair(1, 500), std::make_pair(500, 1), std::make_pair(1, 3), std::make_pair(3, 1)}) {
        boxes.clear();
        MergePoints(surfaces(), pair.first, pair.second);
        ASSERT_EQ(boxes.boxes().size(), 1u) << pair.first << " into " << pair.second;
        const qntest::RecordedBox& box = boxes.boxes()[0];
        EXPECT_EQ(box.text, "One Number too Large");
        EXPECT_EQ(box.caption, "Error");
        EXPECT_EQ(box.owner, nullptr);
        EXPECT_EQ(box.style & MB_ICONMASK, UINT(MB_ICONINFORMATION));
        EXPECT_EQ(sceneObjects(), before);
    }
    // The last point itself may be either.
    boxes.clear();
    // Merging 1 into the last point 2 turns (0, 1, 2) into (0, 2, 2) with no box.
    MergePoints(surfaces(), 1, 2);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_EQ(sceneObjects(), std::vector<std::string>{show(triangle(0, 2, 2))});
}

// --- SortHuge --------------------------------------------------------------

struct SortWatch {
    // Start of the array being sorted, for checking the addresses the comparison receives.
    const unsigned char* base = nullptr;
    // Element count of that array.
    size_t count = 0;
    // Size of each element in bytes.
    size_t width = 0;
    // Comparisons made in the current sort.
    long calls = 0;
    // -1 never requests an abort; otherwise every comparison from this call number on sets
    // AbortRequested.
    long abortAfter = -1;
    // Set once any comparison receives an address that is not an element start inside the array.
    bool strayAddress = false;
    std::mt19937* chaos = nullptr;  // answers at random when set
};
// Global because compareKeys is a plain function pointer and cannot carry a context.
SortWatch watch;

// True only for an element's first byte inside the array, e.g. with width 7, base+14 passes and
// base+15 fails; a copy held outside the array also fails.
bool inArray(const void* p)
{
    const unsigned char* q = static_cast<const unsigned char*>(p);
    return q >= watch.base && q < watch.base + watch.count * watch.width && (q - watch.base) % watch.width == 0;
}

// Comparison handed to SortHuge: counts calls, watches addresses, may request an abort, and orders
// by the first byte.
int compareKeys(const void* a, const void* b)
{
    ++watch.calls;
    if (!inArray(a) || !inArray(b))
        watch.strayAddress = true;
    // Once the call count reaches abortAfter, the flag is set on every later call too.
    if (watch.abortAfter >= 0 && watch.calls >= watch.abortAfter)
        AbortRequested = 1;
    // With chaos set the answer is -1, 0 or 1 at random, whatever the elements hold.
    if (watch.chaos)
        return int((*watch.chaos)() % 3) - 1;
    // Only the first byte is the key; the serial bytes after it never decide the order.
    const unsigned char x = *static_cast<const unsigned char*>(a);
    const unsigned char y = *static_cast<const unsigned char*>(b);
    return x < y ? -1 : x > y ? 1 : 0;
}

// `count` elements of `width` bytes: a key in the first byte drawn from
// `keys` values, the rest a serial number so that a lost or doubled element
// shows.
std::vector<unsigned char> makeElements(size_t count, size_t width, unsigned keys, std::mt19937& random)
{
    // All elements in one contiguous buffer, as SortHuge receives them.
    std::vector<unsigned char> data(count * width);
    for (size_t i = 0; i < count; ++i) {
        unsigned char* e = &data[i * width];
        // Fewer key values than elements, e.g. keys 1 or 2, give long runs of equal keys.
        e[0] = static_cast<unsigned char>(random() % keys);
        for (size_t k = 1; k < width; ++k)
            e[k] = static_cast<unsigned char>((i >> (8 * ((k - 1) % 4))) + k);
    }
    return data;
}

// The elements as a multiset of byte strings; equal sets before and after show the sort only moved
// whole elements.
std::multiset<std::string> elementSet(const std::vector<unsigned char>& data, size_t width)
{
    std::multiset<std::string> set;
    // The loop steps one element at a time and ignores any partial element at the end.
    for (size_t i = 0; i + width <= data.size(); i += width)
        set.insert(std::string(reinterpret_cast<const char*>(&data[i]), width));
    return set;
}

// Resets the per-sort counters but keeps abortAfter and chaos, which tests set before calling.
void sortWatched(std::vector<unsigned char>& data, size_t count, size_t width)
{
    watch.base = data.data();
    watch.count = count;
    watch.width = width;
    watch.calls = 0;
    watch.strayAddress = false;
    // The sort must answer 0, even when an abort ends it early.
    EXPECT_EQ(SortHuge(data.data(), count, width, compareKeys), 0);
}

// Fixture for SortHuge alone; it needs no window.
class SortHugeTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        AbortRequested = 0;
        // A fresh watch, so no base, limit or chaos setting leaks from the previous test.
        watch = SortWatch{};
    }
    void TearDown() override
    {
        AbortRequested = 0;
        watch = SortWatch{};
    }
};

// Every combination of width, size and key spread, checked for order, for addresses and for lost
// elements.
TEST_F(SortHugeTest, OrdersEverySizeWidthAndKeySpread)
{
    std::mt19937 random(7);
    std::vector<size_t> sizes;
    for (size_t n = 0; n <= 60; ++n)
        sizes.push_back(n);
    // Larger sizes beside 0..60 to reach the paths a sort takes only for bigger arrays.
    sizes.insert(sizes.end(), {257, 1000, 4099, 70000});
    for (size_t width : {1u, 4u, 7u, 32u})
        for (size_t count : sizes)
            for (unsigned keys : {1u, 2u, 5u, 256u}) {
                // Skips the largest sizes for width 1 and for two keys to keep the run short.
                if (count > 5000 && (width == 1 || keys == 2))
                    continue;  // the large ones once per width is enough
                std::vector<unsigned char> data = makeElements(count, width, keys, random);
                const std::multiset<std::string> before = elementSet(data, width);
                sortWatched(data, count, width);
                SCOPED_TRACE("width " + std::to_string(width) + " count " + std::to_string(count) + " keys " +
                             std::to_string(keys));
                // No comparison may see an address outside the array's elements.
                ASSERT_FALSE(watch.strayAddress);
                for (size_t i = 1; i < count; ++i)
                    ASSERT_LE(data[(i - 1) * width], data[i * width]) << "at " << i;
                // Every element is still there exactly once.
                ASSERT_EQ(elementSet(data, width), before);
            }
}

// Width zero, no compare function, one element and no elements must all return without touching
// the data.
TEST_F(SortHugeTest, WidthZeroAndNoCompareSortNothing)
{
    std::vector<unsigned char> data = {3, 2, 1};
    // Width 0 with a valid compare function.
    SortHuge(data.data(), 3, 0, compareKeys);
    // A null compare function with width 1.
    SortHuge(data.data(), 3, 1, nullptr);
    SortHuge(data.data(), 1, 1, compareKeys);
    SortHuge(data.data(), 0, 1, compareKeys);
    EXPECT_EQ(data, (std::vector<unsigned char>{3, 2, 1}));
    // None of the calls may reach the comparison.
    EXPECT_EQ(watch.calls, 0);
}

// An abort already pending stops the sort before its first comparison.
TEST_F(SortHugeTest, StopsWhenAbortIsRequested)
{
    std::mt19937 random(11);
    std::vector<unsigned char> data = makeElements(3000, 7, 256, random);
    const std::vector<unsigned char> original = data;
    AbortRequested = 1;
    sortWatched(data, 3000, 7);
    // The data is left exactly as it was.
    EXPECT_EQ(data, original);
    EXPECT_EQ(watch.calls, 0);

    // Esc half way: the sort ends early with every element still there.
    AbortRequested = 0;
    // Requested from the 500th comparison on.
    watch.abortAfter = 500;
    sortWatched(data, 3000, 7);
    // The sort must end within 100 comparisons of the request.
    EXPECT_LT(watch.calls, 600);
    EXPECT_FALSE(watch.strayAddress);
    // An interrupted sort still holds every element exactly once.
    EXPECT_EQ(elementSet(data, 7), elementSet(original, 7));
}

// Random answers to comparisons must not move the sort outside the array or lose an element.
TEST_F(SortHugeTest, InconsistentComparisonsStayInsideTheArray)
{
    std::mt19937 random(5);
    std::mt19937 chaos(6);
    watch.chaos = &chaos;
    // Small and large counts, since inconsistent answers reach different steps of the sort.
    for (size_t count : {4u, 5u, 17u, 100u, 2000u}) {
        std::vector<unsigned char> data = makeElements(count, 4, 256, random);
        const std::multiset<std::string> before = elementSet(data, 4);
        sortWatched(data, count, 4);
        EXPECT_FALSE(watch.strayAddress) << count;
        EXPECT_EQ(elementSet(data, 4), before) << count;
    }
}

// Two coordinate triples and the expected result of comparing them.
struct CopyOrder {
    const char* name;
    // x, y and z of each copy, in that order.
    double a[3], b[3];
    // -1, 0 or 1, with the greater copy first.
    int expected;
};

class ComparePointCopiesTest : public ::testing::TestWithParam<CopyOrder> {};

TEST_P(ComparePointCopiesTest, DescendingByXThenYThenZ)
{
    const CopyOrder& c = GetParam();
    // The fourth field differs between the copies (1 and 2), yet Equal expects 0, so that field
    // never decides the order.
    PointCopy a = {c.a[0], c.a[1], c.a[2], 1, {}};
    PointCopy b = {c.b[0], c.b[1], c.b[2], 2, {}};
    EXPECT_EQ(ComparePointCopies(&a, &b), c.expected);
}

// A named NaN so the value lists below stay readable.
const double nan_ = NAN;
// A greater x sorts first (-1); NaN against anything answers 1; -0.0 and 0.0 compare equal, as ==
// finds them.
INSTANTIATE_TEST_SUITE_P(
    Orders, ComparePointCopiesTest,
    ::testing::Values(CopyOrder{"Equal", {1, 2, 3}, {1, 2, 3}, 0}, CopyOrder{"GreaterX", {2, 0, 0}, {1, 9, 9}, -1},
                      CopyOrder{"SmallerX", {1, 9, 9}, {2, 0, 0}, 1}, CopyOrder{"GreaterY", {1, 3, 0}, {1, 2, 9}, -1},
                      CopyOrder{"SmallerZ", {1, 2, 3}, {1, 2, 4}, 1}, CopyOrder{"GreaterZ", {1, 2, 4}, {1, 2, 3}, -1},
                      CopyOrder{"NotANumberIsUnordered", {nan_, 0, 0}, {nan_, 0, 0}, 1},
                      CopyOrder{"NotANumberAgainstANumber", {1, nan_, 0}, {1, 0, 0}, 1},
                      CopyOrder{"SignedZerosAreEqual", {-0.0, 0, 0}, {0.0, 0, 0}, 0}),
    [](const ::testing::TestParamInfo<CopyOrder>& info) { return std::string(info.param.name); });

// --- Clean Database --------------------------------------------------------

struct Position {
    // A point's three coordinates, for grouping points by exact position.
    double x, y, z;
    // Lexicographic order on x, y, z, as std::set needs.
    bool operator<(const Position& o) const { return std::tie(x, y, z) < std::tie(o.x, o.y, o.z); }
    // Exact equality of all three; points one step apart compare unequal.
    bool operator==(const Position& o) const { return x == o.x && y == o.y && z == o.z; }
};

// Reads a table record's coordinates as a Position.
Position positionOf(int32_t point)
{
    const PointRec* p = PointTable[point];
    return Position{p->x, p->y, p->z};
}

// The places every object touches through its current references; this stays the same across a
// renumbering exactly when each reference was moved to a point at the same place.
std::vector<std::vector<Position>> objectPositions()
{
    std::vector<std::vector<Position>> result;
    for (int32_t o = 0; o <= LastObject; ++o) {
        LoadObjectPointRefs(o);
        std::vector<Position> places;
        // Three references for faces, one for every other kind.
        for (int k = 0; k < (isFace(ObjectTable[o]->header.kind) ? 3 : 1); ++k)
            places.push_back(positionOf(*ObjectPointRefs[k]));
        result.push_back(places);
    }
    return result;
}

// Random scenes with many exact duplicates and some near ones, checked for what Clean Database
// merges and keeps.
TEST_F(MaintenanceTest, CleanDatabaseMergesExactDuplicatesOnly)
{
    std::mt19937 random(21);
    for (int round = 0; round < 12; ++round) {
        ClearDatabase();
        // From 1 to 300 points.
        const int points = 1 + int(random() % 300);
        for (int i = 0; i < points; ++i) {
            // A grid of 4 × 3 × 3 = 36 places, so most larger scenes repeat places many times.
            Position p{double(random() % 4), double(random() % 3) * 0.1, double(random() % 3)};
            if (random() % 5 == 0)  // one step away from a grid position: never merged
                p.z = nextafter(p.z, 10.0);
            // Random active flags, which must not affect merging.
            addPoint(p.x, p.y, p.z, uint8_t(random() % 2));
        }
        // Random kinds and references, all objects active.
        for (int o = 0, n = int(random() % 200); o < n; ++o)
            addObject(Obj{int16_t(1 + random() % 7), int32_t(random() % points), int32_t(random() % points),
                          int32_t(random() % points), 0, 1});
        // The record order before the call, to check that survivors keep their relative order.
        std::vector<PointRec*> order;
        // The number of distinct places is the number of points that must remain.
        std::set<Position> distinct;
        for (int i = 0; i < points; ++i) {
            order.push_back(PointTable[i]);
            distinct.insert(positionOf(i));
        }
        const std::vector<std::vector<Position>> placesBefore = objectPositions();
        // MemoryUsed and the object count before the call.
        const int32_t memory = MemoryUsed;
        const int32_t objects = LastObject;

        CleanDatabase(window());

        SCOPED_TRACE("round " + std::to_string(round));
        // Numbering dense, one point per position, the survivors in their order.
        ASSERT_EQ(LastPoint, int32_t(distinct.size()) - 1);
        // Collects places after the call; a repeated insert means two points still share a place.
        std::set<Position> seen;
        // Moves forward only, so each survivor must come later in the old order than the survivor
        // before it.
        size_t cursor = 0;
        for (int32_t i = 0; i <= LastPoint; ++i) {
            ASSERT_NE(PointTable[i], nullptr);
            EXPECT_TRUE(seen.insert(positionOf(i)).second) << "two points at one place";
            while (cursor < order.size() && order[cursor] != PointTable[i])
                ++cursor;
            ASSERT_LT(cursor, order.size()) << "point " << i << " out of order";
            // The mark field is used by Clean Database and must end 0 on every point.
            EXPECT_EQ(PointTable[i]->mark, 0);
        }
        // Every distinct place still has its point.
        EXPECT_EQ(seen, distinct);
        expectTailEmpty();
        // 30 per removed point, e.g. 5 points on 3 places lowers MemoryUsed by 60.
        EXPECT_EQ(MemoryUsed, memory - 30 * (points - int32_t(distinct.size())));

        // Every object still touches the same places, through valid points.
        ASSERT_EQ(LastObject, objects);
        // The objects are renumbered but still touch the same places, so each reference now names
        // the surviving point at its old place.
        EXPECT_EQ(objectPositions(), placesBefore);
        // When anything merged, every object ends inactive; when nothing did, the flags are not
        // checked.
        if (int32_t(distinct.size()) < points) {
            for (int32_t o = 0; o <= LastObject; ++o)
                EXPECT_EQ(ObjectTable[o]->header.active, 0);
        }
    }
}

// A few points, one face on them and the number of points that must remain.
struct CleanCase {
    const char* name;
    std::vector<Position> points;
    // Its references are checked through the places they touch.
    Obj face;
    // Expected point count after the merge.
    size_t pointsLeft;
};

class CleanDatabaseTableTest : public MaintenanceTest, public ::testing::WithParamInterface<CleanCase> {};

// Table cases of positions equal, one step apart, all equal and all different.
TEST_P(CleanDatabaseTableTest, MergesOnlyExactlyEqualPositions)
{
    const CleanCase& c = GetParam();
    for (const Position& p : c.points)
        addPoint(p.x, p.y, p.z);
    addObject(c.face);
    const std::vector<std::vector<Position>> places = objectPositions();
    // The objects must touch the same places after the merge.
    CleanDatabase(window());
    EXPECT_EQ(LastPoint, int32_t(c.pointsLeft) - 1);
    EXPECT_EQ(objectPositions(), places);
}

// A named 3.0 so nextafter can give the next double above it.
const double three = 3.0;
// Points one step apart in one coordinate stay separate; AllAtOnePlace leaves a single point.
INSTANTIATE_TEST_SUITE_P(
    Fixtures, CleanDatabaseTableTest,
    ::testing::Values(
        CleanCase{"TwoOfFourShareAPlace", {{0, 0, 0}, {1, 2, 3}, {5, 5, 5}, {1, 2, 3}}, triangle(0, 3, 2), 3},
        CleanCase{"OneStepInZIsAnotherPlace", {{1, 2, three}, {1, 2, nextafter(three, 4.0)}}, triangle(0, 1, 0), 2},
        CleanCase{"OneStepInXIsAnotherPlace", {{nextafter(1.0, 0.0), 2, 3}, {1, 2, 3}}, triangle(1, 0, 1), 2},
        CleanCase{"AllAtOnePlace", {{7, 7, 7}, {7, 7, 7}, {7, 7, 7}}, triangle(2, 1, 0), 1},
        CleanCase{"NothingToMerge", {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}, triangle(0, 1, 2), 3}),
    [](const ::testing::TestParamInfo<CleanCase>& info) { return std::string(info.param.name); });

// Checks the texts Clean Database writes into an open popup and the input state while it writes.
TEST_F(MaintenanceTest, CleanDatabaseReportsItsStepsIntoTheOpenPopup)
{
    // The popup is open before the call, as the command opens it.
    useFakePopup();
    // Points 0, 1, 2 and 4 share the origin, 3 and 5 stand alone.
    std::vector<PointRec*> before;
    // Four points at the origin and two alone, each record kept to see which survive.
    for (double x : {0.0, 0.0, 0.0, 3.0, 0.0, 5.0}) {
        addPoint(x);
        before.push_back(PointTable[LastPoint]);
    }
    // The face uses two origin points and the lone point 3.
    addObject(triangle(0, 3, 4));
    addObject(onePoint(OBJ_SPHERE, 2));

    CleanDatabase(window());

    // One origin point and the two lone ones remain.
    ASSERT_EQ(LastPoint, 2);
    // The face still touches origin, (3, 0, 0), origin, and the sphere the origin.
    EXPECT_EQ(objectPositions(), (std::vector<std::vector<Position>>{{{0, 0, 0}, {3, 0, 0}, {0, 0, 0}},
                                                                     {{0, 0, 0}}}));
    // Which of the origin points stays depends on the sort. Each run of
    // removed points is named once, by its index once the runs before it
    // are gone.
    std::vector<std::string> expected = {"Sorting Points          ", "Reassigning Connections ",
                                         "Reassigning Points      "};
    // Removed points counted so far, for naming each run by its index after earlier runs are gone.
    int removedBefore = 0;
    bool inRun = false;
    // Builds the "Deleting Point" texts from which records survived, e.g. if point 0 stays, runs
    // 1..2 and 4 give names 1 and 2; if point 4 stays, the single run 0..2 gives 0.
    for (int i = 0; i < 6; ++i) {
        // A record not among the three surviving slots was removed.
        const bool removed = std::find(PointTable, PointTable + 3, before[i]) == PointTable + 3;
        if (removed && !inRun) {
            char text[64];
            // The trailing spaces belong to the text the popup receives.
            snprintf(text, sizeof text, "Deleting Point %d                   ", i - removedBefore);
            expected.push_back(text);
        }
        inRun = removed;
        removedBefore += removed;
    }
    // Three of the four origin points are removed, whichever one stays.
    EXPECT_EQ(removedBefore, 3);
    EXPECT_EQ(popupTexts(), expected);
    // Every write happened with input held and with the operation not busy.
    for (const PopupEvent& e : events) {
        EXPECT_EQ(e.inputHeld, 1) << "input must be held while the popup is written";
        EXPECT_EQ(e.operationBusy, 0) << "Esc must not stop Clean Database";
    }
    // Input is released when Clean Database returns.
    EXPECT_EQ(InputHeld, 0);
    // Clean Database leaves the popup open.
    EXPECT_NE(StatusPopup, nullptr) << "the command closes the popup, not Clean Database";
}

// A reference to a slot past the table and one to a reserved point must survive a merge unchanged.
TEST_F(MaintenanceTest, CleanDatabaseLeavesReferencesOutsideTheSceneAlone)
{
    // Points 0 and 1 share a place; point 2 is alone.
    addPoint(1);
    addPoint(1);
    addPoint(2);
    // Reference 7 is past LastPoint.
    addObject(triangle(1, 2, 7));                // 7 names no point
    addObject(onePoint(OBJ_SPHERE, PT_CAMERA));  // a reserved point
    addObject(onePoint(OBJ_SPHERE, 1));
    // The picked point sits after the duplicates, so it moves down.
    CurrentPoint = 2;

    CleanDatabase(window());

    // One duplicate is gone.
    ASSERT_EQ(LastPoint, 1);
    const Obj face = describe(0);
    // The face's reference to 2 becomes 1 and its reference to 1 becomes the surviving duplicate
    // 0.
    EXPECT_EQ(face.b, 1);
    // The reference past the table keeps its value.
    EXPECT_EQ(face.c, 7);
    EXPECT_EQ(face.a, 0);
    // The reserved point is not renumbered.
    EXPECT_EQ(describe(1).a, PT_CAMERA);
    // The sphere on the old point 1 follows it to the same surviving point as the face.
    EXPECT_EQ(describe(2).a, face.a);
    // 2 becomes 1 because one point before it was removed.
    EXPECT_EQ(CurrentPoint, 1) << "the picked point follows its record";
}

// With no points, Clean Database must allocate nothing, write nothing and change no flag.
TEST_F(MaintenanceTest, CleanDatabaseOnAnEmptySceneDoesNothing)
{
    useFakePopup();
    // The only object sits on a reserved point, and active 1 must stay.
    addObject(onePoint(OBJ_SPHERE, PT_CURSOR, 1));
    const int32_t memory = MemoryUsed;
    {
        AllocFailure failure(0, -1);  // it must not even try to allocate
        CleanDatabase(window());
    }
    // Still no points.
    EXPECT_EQ(LastPoint, -1);
    EXPECT_EQ(MemoryUsed, memory);
    EXPECT_EQ(ObjectTable[0]->header.active, 1);
    // Not a single popup command is sent.
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(boxes.boxes().empty());
}

// When allocation fails the scene stays as it was, one box names the failure and input is
// released.
TEST_F(MaintenanceTest, CleanDatabaseWithoutMemoryReportsAndChangesNothing)
{
    addPoint(1);
    addPoint(1);
    {
        AllocFailure failure(0, -1);
        CleanDatabase(window());
    }
    EXPECT_EQ(LastPoint, 1);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    // rfind at position 0 checks that the text begins with this prefix.
    EXPECT_EQ(boxes.boxes()[0].text.rfind("Unable to Allocate memory objectmo ", 0), 0u) << boxes.boxes()[0].text;
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(InputHeld, 0);
}

// More points than a 16-bit count can hold, all of which must be sorted and merged.
TEST_F(MaintenanceTest, CleanDatabaseTakesMoreThan65535Points)
{
    // Restarts the window with larger limits so 70000 points fit.
    Restart(Limits{70010, 100, 100});
    // x runs 0..59999 and then repeats 0..9999, so 10000 points are duplicates.
    for (int i = 0; i < 70000; ++i)
        addPoint(i % 60000);
    CleanDatabase(window());
    EXPECT_EQ(LastPoint, 59999);
    std::set<double> xs;
    for (int32_t i = 0; i <= LastPoint; ++i)
        xs.insert(PointTable[i]->x);
    // Every place survives exactly once.
    EXPECT_EQ(xs.size(), 60000u);
}

// --- Back faces ------------------------------------------------------------

TEST_F(MaintenanceTest, AddThenRemoveBackFacesRestoresTheScene)
{
    // Eight points so every triangle (i, i+1, i+2) for i up to 4 fits.
    for (int i = 0; i < 8; ++i)
        addPoint(i);
    for (int i = 0; i < 5; ++i)
        addObject(triangle(i, i + 1, i + 2, int16_t(i % 2), int16_t(i % 3 == 0)));
    addObject(onePoint(OBJ_SPHERE, 3));
    // A parallelogram gets a reversed copy too.
    addObject(parallelogram(0, 1, 2, 1));
    const std::vector<std::string> original = sceneObjects();
    // The original records, to check they keep their slots through both operations.
    std::vector<ObjectRec*> records(ObjectTable, ObjectTable + LastObject + 1);

    // Seven objects plus six reversed copies gives LastObject 12.
    AddBackFaces(window());
    ASSERT_EQ(LastObject, 12);
    EXPECT_EQ(OperationBusy, 0);
    std::vector<std::string> expected = original;
    for (int i = 0; i < 5; ++i)
        expected.push_back(show(triangle(i, i + 2, i + 1, int16_t(i % 2), int16_t(i % 3 == 0))));
    // The parallelogram's copy comes last, after the triangle copies, in the order of the
    // originals.
    expected.push_back(show(parallelogram(0, 2, 1, 1)));
    EXPECT_EQ(sceneObjects(), expected);

    // Removes the triangle copies only.
    RemoveBackFaces(surfaces());
    expected = original;
    expected.push_back(show(parallelogram(0, 2, 1, 1)));  // parallelograms are left alone
    EXPECT_EQ(sceneObjects(), expected);
    // The originals stay in their slots; only the copies are gone.
    for (size_t o = 0; o < records.size(); ++o)
        EXPECT_EQ(ObjectTable[o], records[o]);
    expectTailEmpty();
    EXPECT_EQ(OperationBusy, 0);
    // No popup remains open after either operation.
    EXPECT_EQ(StatusPopup, nullptr);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Copies stop at the first failed allocation, earlier copies stay, and one box reports it.
TEST_F(MaintenanceTest, AddBackFacesStopsAtTheFirstCopyItCannotMake)
{
    for (int i = 0; i < 4; ++i)
        addPoint(i);
    addObject(triangle(0, 1, 2));
    addObject(triangle(1, 2, 3));
    addObject(parallelogram(0, 1, 2));
    addObject(triangle(0, 2, 3));
    {
        // Allows two allocations, so the copies of the two triangles are made and the next one
        // fails.
        AllocFailure failure(2, -1);
        AddBackFaces(window());
    }
    // Four objects plus two copies.
    EXPECT_EQ(LastObject, 5);  // two copies stay
    // The second copy reverses triangle (1, 2, 3).
    EXPECT_EQ(show(describe(5)), show(triangle(1, 3, 2)));
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to Allocate memory objectmo 426");
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, UINT(MB_ICONSTOP));
    // The busy flag is cleared even when the operation stops on a failure.
    EXPECT_EQ(OperationBusy, 0);

    boxes.clear();
    ClearDatabase();
    addPoint(0);
    // A degenerate triangle still gets a copy attempted.
    addObject(triangle(0, 0, 0));
    {
        // No allocation is allowed, so the very first copy fails and the box text differs from the
        // one above.
        AllocFailure failure(0, -1);
        AddBackFaces(window());
    }
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to Allocate memory objectmo 402");
}

// Objects for one scene and the indices of those Remove Back Faces must keep.
struct TwinCase {
    const char* name;
    std::vector<Obj> objects;
    // Indices into objects, in table order.
    std::vector<int> survivors;
};

class RemoveBackFacesTableTest : public MaintenanceTest, public ::testing::WithParamInterface<TwinCase> {};

// Six points are enough for every table case.
TEST_P(RemoveBackFacesTableTest, KeepsTheFirstOfEachGroup)
{
    const TwinCase& c = GetParam();
    for (int i = 0; i < 6; ++i)
        addPoint(i);
    for (const Obj& o : c.objects)
        addObject(o);
    // Removes later triangles that repeat an earlier one, directly or reversed.
    RemoveBackFaces(surfaces());
    std::vector<std::string> expected;
    // Survivors must be unchanged objects, in their old order.
    for (int s : c.survivors)
        expected.push_back(show(c.objects[s]));
    EXPECT_EQ(sceneObjects(), expected);
}

// A twin has the same attribute and first point and the other two in either order; rotations and
// parallelograms stay; in ManyCopies objects 3, 5 and 6 are twins of 1 and 2.
INSTANTIATE_TEST_SUITE_P(
    Twins, RemoveBackFacesTableTest,
    ::testing::Values(
        TwinCase{"IdenticalTrianglesBecomeOne", {triangle(0, 1, 2), triangle(0, 1, 2)}, {0}},
        TwinCase{"ReversedTwinGoes", {triangle(0, 1, 2), triangle(0, 2, 1)}, {0}},
        TwinCase{"DifferentAttributesStay", {triangle(0, 1, 2, 0), triangle(0, 2, 1, 1), triangle(0, 1, 2, 2)},
                 {0, 1, 2}},
        TwinCase{"OtherFirstPointStays", {triangle(0, 1, 2), triangle(1, 0, 2), triangle(2, 1, 0)}, {0, 1, 2}},
        TwinCase{"ParallelogramTwinsStay", {parallelogram(0, 1, 2), parallelogram(0, 2, 1)}, {0, 1}},
        TwinCase{"ManyCopiesAmongOtherObjects",
                 {onePoint(OBJ_SPHERE, 0), triangle(3, 4, 5), triangle(0, 1, 2), triangle(3, 5, 4),
                  onePoint(OBJ_LIGHTSOURCE, 1), triangle(0, 1, 2), triangle(3, 4, 5)},
                 {0, 1, 2, 4}},
        TwinCase{"ActiveFlagDoesNotMatter", {triangle(0, 1, 2, 0, 0), triangle(0, 2, 1, 0, 1)}, {0}}),
    [](const ::testing::TestParamInfo<TwinCase>& info) { return std::string(info.param.name); });

// The pairwise search, as the command was first written: the reference for
// what the fast one must do, texts included.
void pairwiseModel(std::vector<Obj>& objects, std::vector<std::string>& texts, int32_t& current)
{
    // One text per object still in the list, counted against the list's current size.
    for (size_t i = 0; i < objects.size(); ++i) {
        char text[64];
        // E.g. three objects give "0 out of 2", "1 out of 2" and "2 out of 2"; after a removal,
        // later totals are smaller.
        snprintf(text, sizeof text, "%ld out of %ld", long(i), long(objects.size()) - 1);
        texts.push_back(text);
        // Only polygons start a search; other kinds are only counted.
        if (objects[i].kind != OBJ_POLYGON)
            continue;
        // j is not advanced after an erase, since the next object slides into slot j.
        for (size_t j = i + 1; j < objects.size();) {
            const Obj& a = objects[i];
            const Obj& b = objects[j];
            // Same kind, attribute and first point, and the same other two in either order.
            if (b.kind == OBJ_POLYGON && b.attribute == a.attribute && b.a == a.a &&
                ((b.b == a.b && b.c == a.c) || (b.b == a.c && b.c == a.b))) {
                objects.erase(objects.begin() + long(j));
                // A removed pick becomes -1; a pick after a removed twin moves down by one.
                if (current == int32_t(j))
                    current = -1;
                else if (current > int32_t(j))
                    --current;
            } else {
                ++j;
            }
        }
    }
}

// Random scenes checked against the pairwise model for objects, texts, the picked object and the
// popup's life.
TEST_F(MaintenanceTest, RemoveBackFacesMatchesThePairwiseSearch)
{
    std::mt19937 random(77);
    for (int i = 0; i < 6; ++i)
        addPoint(i);
    for (int round = 0; round < 25; ++round) {
        // Frees objects from the end, keeping the six points; ClearDatabase would drop them too.
        while (LastObject >= 0)
            FreeObject(LastObject);
        std::vector<Obj> model;
        for (int o = 0, n = int(random() % 120); o < n; ++o) {
            // One in six objects is a sphere; of the rest, seven in eight are triangles on few
            // points, so twins are common.
            const Obj want = random() % 6 == 0
                                 ? onePoint(OBJ_SPHERE, int32_t(random() % 6))
                                 : Obj{int16_t(random() % 8 ? OBJ_POLYGON : OBJ_PARALLELOGRAM),
                                       int32_t(random() % 3), int32_t(random() % 4), int32_t(random() % 4),
                                       int16_t(random() % 2), int16_t(random() % 2)};
            addObject(want);
            // The model starts from what the scene stores, as describe reads it.
            model.push_back(describe(o));
        }
        // A random pick, or -1 for an empty scene.
        int32_t current = LastObject >= 0 ? int32_t(random() % (LastObject + 1)) : -1;
        CurrentObject = current;
        std::vector<std::string> expectedTexts;
        pairwiseModel(model, expectedTexts, current);
        // Cleared before the new popup, so only this round's commands are compared.
        events.clear();
        useFakePopup();

        // The command itself, which opens and closes the popup around the operation.
        RemoveBackFacesCommand(window());

        SCOPED_TRACE("round " + std::to_string(round));
        std::vector<std::string> expected;
        for (const Obj& o : model)
            expected.push_back(show(o));
        EXPECT_EQ(sceneObjects(), expected);
        EXPECT_EQ(popupTexts(), expectedTexts);
        EXPECT_EQ(CurrentObject, current);
        // Events exist even for an empty scene, and the last one closes the popup.
        ASSERT_FALSE(events.empty());
        EXPECT_EQ(events.back().id, CMD_EXIT);
        for (const PopupEvent& e : events)
            EXPECT_EQ(e.operationBusy, 1);
        EXPECT_EQ(StatusPopup, nullptr);
        expectTailEmpty();
    }
}

// An abort requested during the first object must end the search after that object.
TEST_F(MaintenanceTest, EscStopsRemoveBackFacesAfterTheCurrentObject)
{
    for (int i = 0; i < 6; ++i)
        addPoint(i);
    // Three groups of twins; Esc arrives while the first triangle is worked on.
    for (int copy = 0; copy < 2; ++copy) {
        // Two copies of three triangles: 0 with 3, 1 with 4, 2 with 5.
        addObject(triangle(0, 1, 2));
        addObject(triangle(3, 4, 5));
        addObject(triangle(1, 2, 3));
    }
    // What the busy gate does with Esc: only while the operation is busy.
    HWND probe = callAtNextPump([] {
        // Esc counts only while the operation is busy.
        if (OperationBusy)
            AbortRequested = 1;
    });

    // The first pump happens while object 0 is worked on.
    RemoveBackFacesCommand(window());

    // The abort request is still set when the command returns.
    EXPECT_EQ(AbortRequested, 1);
    // Only 3, the twin of 0, is removed; the other pairs stay.
    EXPECT_EQ(sceneObjects(), (std::vector<std::string>{show(triangle(0, 1, 2)), show(triangle(3, 4, 5)),
                                                        show(triangle(1, 2, 3)), show(triangle(3, 4, 5)),
                                                        show(triangle(1, 2, 3))}));
    EXPECT_EQ(StatusPopup, nullptr);
    // No real popup window is left behind.
    EXPECT_EQ(FindWindowExA(window(), nullptr, "StatusWindowClass", nullptr), nullptr) << "the popup is closed";
    EXPECT_EQ(OperationBusy, 0);
    MSG msg;
    // A repaint message is waiting in the queue.
    EXPECT_TRUE(PeekMessageA(&msg, window(), PM_REDRAW, PM_REDRAW, PM_NOREMOVE)) << "a repaint is posted";
    // The probe is destroyed by the test, as callAtNextPump leaves it.
    DestroyWindow(probe);
}

// An abort during the first object leaves only that object's copy.
TEST_F(MaintenanceTest, EscStopsAddBackFacesAfterTheCurrentObject)
{
    for (int i = 0; i < 4; ++i)
        addPoint(i);
    addObject(triangle(0, 1, 2));
    addObject(parallelogram(1, 2, 3));
    addObject(triangle(0, 2, 3));
    // The same gate as above: the abort is set only while busy.
    HWND probe = callAtNextPump([] {
        if (OperationBusy)
            AbortRequested = 1;
    });

    AddBackFaces(window());

    // Only triangle (0, 1, 2) got its reversed copy.
    EXPECT_EQ(sceneObjects(), (std::vector<std::string>{show(triangle(0, 1, 2)), show(parallelogram(1, 2, 3)),
                                                        show(triangle(0, 2, 3)), show(triangle(0, 2, 1))}));
    EXPECT_EQ(OperationBusy, 0);
    DestroyWindow(probe);
}

// An open popup is used, then closed by the command.
TEST_F(MaintenanceTest, RemoveBackFacesReusesAnOpenPopupAndClosesIt)
{
    useFakePopup();
    HWND fake = StatusPopup;
    addPoint(0);
    addObject(onePoint(OBJ_SPHERE, 0));
    RemoveBackFacesCommand(window());
    EXPECT_FALSE(IsWindow(fake));
    // One object gives one text.
    EXPECT_EQ(popupTexts(), (std::vector<std::string>{"0 out of 0"}));

    // With none open, it makes the real one and closes it again.
    events.clear();
    // Without an open popup the command opens one of its own.
    RemoveBackFacesCommand(window());
    EXPECT_EQ(StatusPopup, nullptr);
    // That popup is closed again by the time the command returns.
    EXPECT_EQ(FindWindowExA(window(), nullptr, "StatusWindowClass", nullptr), nullptr);
}

// With the popup class gone, no popup can be made, and the command must still do its work.
TEST_F(MaintenanceTest, RemoveBackFacesWorksWithoutAPopup)
{
    HINSTANCE instance = GetModuleHandleA(nullptr);
    // The class description is kept so it can be registered again afterwards.
    WNDCLASSA popupClass = {};
    ASSERT_TRUE(GetClassInfoA(instance, "StatusWindowClass", &popupClass));
    // Set explicitly so the later registration uses this class name.
    popupClass.lpszClassName = "StatusWindowClass";
    // Fails the test if the class could not be removed, since the check would then prove nothing.
    ASSERT_TRUE(UnregisterClassA("StatusWindowClass", instance));
    for (int i = 0; i < 3; ++i)
        addPoint(i);
    addObject(triangle(0, 1, 2));
    addObject(triangle(0, 2, 1));
    // Runs with no popup available.
    RemoveBackFacesCommand(window());
    // Re-registered straight after the command, before any check that could end the test early.
    ASSERT_TRUE(RegisterClassA(&popupClass));
    // The reversed twin was removed anyway.
    EXPECT_EQ(LastObject, 0);
    EXPECT_EQ(StatusPopup, nullptr);
    MSG msg;
    // A repaint is still posted.
    EXPECT_TRUE(PeekMessageA(&msg, window(), PM_REDRAW, PM_REDRAW, PM_NOREMOVE));
}

}  // namespace

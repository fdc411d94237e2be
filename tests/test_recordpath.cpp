// The two ways a library asks the main window for new records: the messages,
// which every library can send, and the call that the window offers to the
// libraries on its own thread. Real files loaded both ways build the same
// scene, byte for byte, down to the refusals of full tables.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plugins/qnplugin.h"
#include "plugins/support/winhost.h"
#include "scene/util.h"
#include "shell/plugbind.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"

namespace {

// Record messages that reach the main window's procedure, seen through a
// hook on the test's thread (which is the window's).
int RecordMessagesSeen;
HWND WatchedWindow;

LRESULT CALLBACK countRecordMessages(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT* sent = reinterpret_cast<const CWPSTRUCT*>(lParam);
    if (code == HC_ACTION && sent->hwnd == WatchedWindow &&
        (sent->message == PM_NEWPOINT || sent->message == PM_NEWOBJECT || sent->message == PM_NEWATTRIBUTE))
        ++RecordMessagesSeen;
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class RecordMessageCounter {
public:
    explicit RecordMessageCounter(HWND window)
    {
        WatchedWindow = window;
        RecordMessagesSeen = 0;
        hook_ = SetWindowsHookExA(WH_CALLWNDPROC, countRecordMessages, nullptr, GetCurrentThreadId());
    }
    ~RecordMessageCounter() { UnhookWindowsHookEx(hook_); }
    RecordMessageCounter(const RecordMessageCounter&) = delete;
    RecordMessageCounter& operator=(const RecordMessageCounter&) = delete;
    bool hooked() const { return hook_ != nullptr; }
    int seen() const { return RecordMessagesSeen; }

private:
    HHOOK hook_;
};

// The whole database as bytes: counters, every record at its nominal size,
// and the settings.
std::vector<std::string> sceneRecords()
{
    std::vector<std::string> records;
    char counters[96];
    snprintf(counters, sizeof counters, "last point %ld, object %ld, attribute %d, memory %ld", long(LastPoint),
             long(LastObject), int(LastAttribute), long(MemoryUsed));
    records.push_back(counters);
    for (int32_t i = 0; i <= LastPoint; ++i)
        records.push_back("point " + std::to_string(i) + ":" +
                          std::string(reinterpret_cast<const char*>(PointTable[i]), sizeof(PointRec)));
    for (int32_t i = 0; i <= LastObject; ++i) {
        const int16_t kind = ObjectTable[i]->header.kind;
        const size_t size = kind >= 1 && kind <= 7 ? size_t(ObjectKindSize[kind]) : sizeof(ObjectHeader);
        records.push_back("object " + std::to_string(i) + ":" +
                          std::string(reinterpret_cast<const char*>(ObjectTable[i]), size));
    }
    for (int32_t i = 0; i <= LastAttribute; ++i)
        records.push_back("attribute " + std::to_string(i) + ":" +
                          std::string(reinterpret_cast<const char*>(AttributeTable[i]), sizeof(AttributeRec)));
    records.push_back("globals:" + std::string(reinterpret_cast<const char*>(GlobalSettings), sizeof(GlobalRec)));
    return records;
}

struct PathCase {
    const char* name;
    PluginLibrary library;
    const char* file;  // under tests/data
    qntest::Limits limits;
};

void PrintTo(const PathCase& c, std::ostream* out) { *out << c.name; }

qntest::Limits tables(int32_t points, int32_t objects, int16_t attributes)
{
    qntest::Limits limits;
    limits.points = points;
    limits.objects = objects;
    limits.attributes = attributes;
    return limits;
}

class RecordPathTest : public qntest::FormatTest, public ::testing::WithParamInterface<PathCase> {
protected:
    RecordPathTest() : FormatTest(GetParam().library, "") {}

    struct Outcome {
        std::vector<std::string> records;
        std::string boxes;
        int messages;
    };

    Outcome loadFresh()
    {
        fileNew();
        boxes.clear();
        RecordMessageCounter counter(window());
        EXPECT_TRUE(counter.hooked());
        load(qntest::SourcePath(std::string("tests/data/") + GetParam().file));
        return {sceneRecords(), qntest::BoxTexts(boxes), counter.seen()};
    }
};

TEST_P(RecordPathTest, CallsAndMessagesBuildTheSameScene)
{
    Restart(GetParam().limits);
    const Outcome called = loadFresh();
    EXPECT_EQ(called.messages, 0) << "the library sent record messages although the window offers the call";

    // A host that offers no call, or a library that only sends: the messages.
    HANDLE offered = RemovePropA(window(), RECORD_ANSWERS_PROPERTY);
    ASSERT_NE(offered, nullptr);
    const Outcome sent = loadFresh();
    SetPropA(window(), RECORD_ANSWERS_PROPERTY, offered);
    EXPECT_GT(sent.messages, 0);

    ASSERT_GT(called.records.size(), 5u) << "the file built nothing";
    EXPECT_EQ(called.boxes, sent.boxes);
    ASSERT_EQ(called.records.size(), sent.records.size());
    for (size_t i = 0; i < called.records.size(); ++i)
        ASSERT_EQ(called.records[i], sent.records[i]) << "record " << i;
}

INSTANTIATE_TEST_SUITE_P(
    RealFiles, RecordPathTest,
    ::testing::Values(PathCase{"raw", LIB_QNRAW, "Wuson.raw", {}},
                      PathCase{"rawColours", LIB_QNRAW, "WithColor.raw", {}},
                      PathCase{"dxf", LIB_QNDXF, "wuson.dxf", {}},
                      PathCase{"dxfEgg", LIB_QNDXF, "PinkEggFromLW.dxf", {}},
                      PathCase{"threeDS", LIB_QN3DS, "fels.3ds", {}},
                      PathCase{"wavefront", LIB_QNWAVEFR, "obj/concave_polygon.obj", {}},
                      PathCase{"nff", LIB_QNNFF, "nff/WithCamera.nff", {}},
                      PathCase{"lightwave", LIB_QNLTWAVE, "lwo/sphere_with_mat_gloss_10pc.lwo", {}},
                      PathCase{"qnd", LIB_QNQN3D, "tiny.qnd", {}},
                      // Tables that fill during the load: the refusals, too.
                      PathCase{"rawFullTables", LIB_QNRAW, "Wuson.raw", tables(300, 200, 3)},
                      PathCase{"threeDSFullTables", LIB_QN3DS, "fels.3ds", tables(200, 150, 2)}),
    [](const ::testing::TestParamInfo<PathCase>& info) { return std::string(info.param.name); });

// A library running on another thread cannot call into the window's thread:
// it sends, and the window's thread answers.
struct AskedPoint {
    PluginHost host;
    int32_t index;
};

DWORD WINAPI askForPoint(void* parameter)
{
    AskedPoint* asked = static_cast<AskedPoint*>(parameter);
    asked->index = asked->host.newPoint(asked->host.context);
    return 0;
}

class OtherThreadTest : public qntest::MainWindowTest {};

TEST_F(OtherThreadTest, ARecordAskedFromAnotherThreadIsSent)
{
    RecordMessageCounter counter(window());
    ASSERT_TRUE(counter.hooked());
    const int32_t before = LastPoint;
    // Looked up here, on the window's thread, where the call is offered.
    AskedPoint asked{WindowHost(window()), -2};
    HANDLE thread = CreateThread(nullptr, 0, askForPoint, &asked, 0, nullptr);
    ASSERT_NE(thread, nullptr);
    // The sent message is answered while this thread waits for messages.
    DWORD waited;
    while ((waited = MsgWaitForMultipleObjects(1, &thread, FALSE, 10000, QS_ALLINPUT)) == WAIT_OBJECT_0 + 1) {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
            DispatchMessageA(&msg);
    }
    CloseHandle(thread);
    ASSERT_EQ(waited, WAIT_OBJECT_0) << "the asking thread did not end";
    EXPECT_EQ(asked.index, before + 1);
    EXPECT_EQ(LastPoint, before + 1);
    EXPECT_EQ(counter.seen(), 1);
}

}  // namespace

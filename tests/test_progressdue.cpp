// Readers that report every record make and send a progress text only when
// the host says it would be seen, and always end on the last record's text.
// The readers' logic runs here against a host that answers "due" only on
// chosen calls and records what it is sent.
#include <algorithm>
#include <string>
#include <vector>

#include "plugins/qn3ds/qn3ds.h"
#include "plugins/qn3dws/qn3dws.h"
#include "plugins/qndxf/qndxf.h"
#include "plugins/qnenvi/qnenvi.h"
#include "plugins/qnnff/qnnff.h"
#include "plugins/qnraw/qnraw.h"
#include "plugins/qnsc3d/qnsc3d.h"
#include "plugins/qnwavefr/qnwavefr.h"
#include "scene/util.h"
#include "tests/support/duehost.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"
#include "view/mousetool.h"
#include "view/toolstate.h"

namespace {

using qntest::DueHost;
using qntest::LoadScene;

class ProgressDue : public qntest::MainWindowTest {
protected:
    // Loads `text` through `reader` as a library would after an Init with
    // the popup open (or closed).
    void load(LoadScene reader, const std::string& text, DueHost& recording, bool popup = true)
    {
        dir.write("scene.txt", text);
        qntest::LoadWithDueHost(reader, dir.path() + "\\scene.txt", recording, popup);
    }

    qntest::ScratchDir dir;
};

const char* const Tri = "0 0 0 1 0 0 0 1 0\n";

std::string triangles(int count)
{
    std::string text = "Part\n";
    for (int i = 0; i < count; ++i)
        text += Tri;
    return text;
}

struct DueCase {
    const char* name;
    std::vector<int> dueOn;
    std::vector<std::string> sent;
};

// Five triangles: the host is asked once per triangle; the texts of the due
// ones are sent, and the fifth's once at the end when it was passed over.
TEST_F(ProgressDue, RawSendsOnlyDueFacesAndEndsOnTheLast)
{
    const std::vector<DueCase> cases = {
        {"never due", {}, {"1:Reading Face 5      "}},
        {"second due", {2}, {"1:Reading Face 2      ", "1:Reading Face 5      "}},
        {"first and fourth", {1, 4}, {"1:Reading Face 1      ", "1:Reading Face 4      ", "1:Reading Face 5      "}},
        {"last due: sent once", {5}, {"1:Reading Face 5      "}},
        {"all due",
         {1, 2, 3, 4, 5},
         {"1:Reading Face 1      ", "1:Reading Face 2      ", "1:Reading Face 3      ", "1:Reading Face 4      ",
          "1:Reading Face 5      "}},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        DueHost recording;
        recording.dueOn = c.dueOn;
        load(LoadRAWScene, triangles(5), recording);
        EXPECT_EQ(recording.asked, 5);
        EXPECT_EQ(recording.events, c.sent);
        EXPECT_EQ(LastObject, 4);
    }
}

// A host without the question sees every face, as before.
TEST_F(ProgressDue, RawWithoutTheQuestionSendsEveryFace)
{
    DueHost recording;
    recording.everyCall = true;
    load(LoadRAWScene, triangles(3), recording);
    const std::vector<std::string> expected = {"1:Reading Face 1      ", "1:Reading Face 2      ",
                                               "1:Reading Face 3      "};
    EXPECT_EQ(recording.events, expected);
}

// A file that breaks off inside a triangle: the last whole face's text is
// on the popup before the warning.
TEST_F(ProgressDue, RawEndsOnTheLastFaceBeforeItsWarning)
{
    DueHost recording;
    recording.dueOn = {1};
    load(LoadRAWScene, triangles(3) + "1 2 3 4\n", recording);
    ASSERT_EQ(recording.events.size(), 3u);
    EXPECT_EQ(recording.events[0], "1:Reading Face 1      ");
    EXPECT_EQ(recording.events[1], "1:Reading Face 3      ");
    EXPECT_EQ(recording.events[2].rfind("box:Reading stopped at triangle 4 ", 0), 0u) << recording.events[2];
}

// Without the popup nothing is asked and nothing sent.
TEST_F(ProgressDue, NothingWithoutThePopup)
{
    for (LoadScene reader : {LoadRAWScene, LoadNFFScene}) {
        DueHost recording;
        recording.dueOn = {1, 2, 3};
        load(reader, reader == LoadRAWScene ? triangles(3) : "s 0 0 0 1\ns 1 1 1 1\n", recording, false);
        EXPECT_EQ(recording.asked, 0);
        EXPECT_TRUE(recording.events.empty());
    }
}

const char* const NffScene =
    "b 0 0 0\n"
    "f 1 0 0 1 0 0 0 0\n"
    "s 0 0 0 1\n"
    "p 3\n0 0 0\n1 0 0\n0 1 0\n";

// One question per keyword; the last keyword's text ends the load.
TEST_F(ProgressDue, NffSendsOnlyDueKeywordsAndEndsOnTheLast)
{
    const std::vector<DueCase> cases = {
        {"never due", {}, {"1:Reading Polygon         "}},
        {"second due", {2}, {"1:Reading Fill            ", "1:Reading Polygon         "}},
        {"last due: sent once", {4}, {"1:Reading Polygon         "}},
        {"all due",
         {1, 2, 3, 4},
         {"1:Reading BackGround      ", "1:Reading Fill            ", "1:Reading Sphere          ",
          "1:Reading Polygon         "}},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        DueHost recording;
        recording.dueOn = c.dueOn;
        load(LoadNFFScene, NffScene, recording);
        EXPECT_EQ(recording.asked, 4);
        EXPECT_EQ(recording.events, c.sent);
        EXPECT_EQ(LastObject, 1);
    }
}

// A load that ends in a box shows the last keyword's text before it.
TEST_F(ProgressDue, NffEndsOnTheLastKeywordBeforeItsBox)
{
    DueHost recording;
    recording.dueOn = {1};
    load(LoadNFFScene, std::string(NffScene) + "q 1 2 3\n", recording);
    const std::vector<std::string> expected = {"1:Reading BackGround      ", "1:Reading Polygon         ",
                                               "box:Unknown Token: q"};
    EXPECT_EQ(recording.events, expected);
}

// The running number of a line: each number's text is made only when due,
// and settling sends the last one once when it was passed over.
TEST_F(ProgressDue, RunningNumberSentWhenDueAndSettledOnTheLast)
{
    struct Case {
        const char* name;
        std::vector<int> dueOn;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"never due", {}, {"3:Face# = 6   "}},
        {"third due", {3}, {"3:Face# = 2   ", "3:Face# = 6   "}},
        {"last due: nothing owed", {7}, {"3:Face# = 6   "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DueHost recording;
        recording.dueOn = c.dueOn;
        const PluginHost host = recording.host();
        StatusPopup = reinterpret_cast<HWND>(1);
        PluginState state = {};
        TakePluginBlock(&state, &HostBlock, PLUGIN_CACHES);
        StatusPopup = nullptr;
        RecordProgress running = {STATUS_LINE_3, nullptr, 0, false};
        for (long i = 0; i < 7; ++i)
            ReportRecord(&host, &state, &running, "Face# = %ld   ", i);
        SettleRecordProgress(&host, &state, &running);
        SettleRecordProgress(&host, &state, &running);  // once only
        EXPECT_EQ(recording.asked, 7);
        EXPECT_EQ(recording.events, c.sent);
    }
}

// A text shown once per chunk or group: sent only when due, and settling
// sends the last one once when it was passed over.
TEST_F(ProgressDue, TextSentWhenDueAndSettledOnTheLast)
{
    struct Case {
        const char* name;
        std::vector<int> dueOn;
        std::vector<std::string> sent;
    };
    const std::vector<Case> cases = {
        {"never due", {}, {"2:Chunk 6 "}},
        {"third due", {3}, {"2:Chunk 2 ", "2:Chunk 6 "}},
        {"last due: nothing owed", {7}, {"2:Chunk 6 "}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DueHost recording;
        recording.dueOn = c.dueOn;
        const PluginHost host = recording.host();
        StatusPopup = reinterpret_cast<HWND>(1);
        PluginState state = {};
        TakePluginBlock(&state, &HostBlock, PLUGIN_CACHES);
        StatusPopup = nullptr;
        TextProgress text = {STATUS_LINE_2, false, {}};
        for (int i = 0; i < 7; ++i)
            ReportText(&host, &state, &text, ("Chunk " + std::to_string(i) + " ").c_str());
        SettleTextProgress(&host, &state, &text);
        SettleTextProgress(&host, &state, &text);  // once only
        EXPECT_EQ(recording.asked, 7);
        EXPECT_EQ(recording.events, c.sent);
    }
}

// An Envisage form of `chunks` empty chunks that are stepped over.
std::string envisageChunks(int chunks)
{
    auto u32 = [](uint32_t v) {
        return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
    };
    std::string body = "SCPO";
    for (int i = 0; i < chunks; ++i)
        body += (i % 2 ? "ABIS" : "ABTL") + u32(0);
    return "FORM" + u32(uint32_t(body.size())) + body;
}

// Every chunk's name is asked for, not sent: a file of many empty chunks
// sends only the due ones and ends on the last.
TEST_F(ProgressDue, EnvisageSendsOnlyDueChunksAndEndsOnTheLast)
{
    const std::vector<DueCase> cases = {
        {"never due", {}, {"1:Found Chunk: ABIS          "}},
        {"second due", {2}, {"1:Found Chunk: ABIS          ", "1:Found Chunk: ABIS          "}},
        {"first due", {1}, {"1:Found Chunk: ABTL          ", "1:Found Chunk: ABIS          "}},
        {"last due: sent once", {400}, {"1:Found Chunk: ABIS          "}},
    };
    for (const DueCase& c : cases) {
        SCOPED_TRACE(c.name);
        DueHost recording;
        recording.dueOn = c.dueOn;
        load(LoadENVISAGEScene, envisageChunks(400), recording);
        EXPECT_EQ(recording.asked, 400);
        EXPECT_EQ(recording.events, c.sent);
    }
}

// The first line counts the vertex lines and names each point made, the
// third the group being made, the second each triangle; the popup ends on
// the last of each, also when the last vertex line makes no point.
TEST_F(ProgressDue, WavefrontSendsOnlyDueTextsAndEndsOnTheLast)
{
    const std::string file = "v 0 0 0\nv 1 0 0\nv 0 1 0\ng a\nf 1 2 3\nf 3 2 1\ng b\n";
    const struct {
        const char* name;
        std::string text;
        std::vector<int> dueOn;
        int asked;
        std::vector<std::string> sent;
    } cases[] = {
        {"never due", file, {}, 10,
         {"1:Pnt#: 2    ", "3:Working on b                  ", "2:Tri#: 1"}},
        {"the first count and the first group due", file, {1, 7}, 10,
         {"1:Pnt#: 1  ", "1:Pnt#: 2    ", "3:Working on a                  ", "3:Working on b                  ",
          "2:Tri#: 1"}},
        {"the count last", file + "v x 0 0\n", {}, 11,
         {"1:Pnt#: 4  ", "3:Working on b                  ", "2:Tri#: 1",
          "box:1 record of the file was left out: a number is missing from it or is not a number."}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        DueHost recording;
        recording.dueOn = c.dueOn;
        load(LoadWavefrontScene, c.text, recording);
        EXPECT_EQ(recording.asked, c.asked);
        EXPECT_EQ(recording.events, c.sent);
        EXPECT_EQ(LastObject, 1);
    }
}

// A 3D Studio file of `count` materials, each with its name.
std::string studioMaterials(int count)
{
    auto chunk = [](int id, const std::string& body) {
        return qntest::LE16(int16_t(id)) + qntest::LE32(uint32_t(6 + body.size())) + body;
    };
    std::string materials;
    for (int i = 0; i < count; ++i)
        materials += chunk(0xAFFF, chunk(0xA000, "M" + std::to_string(i) + std::string(1, '\0')));
    return chunk(0x4D4D, chunk(0x3D3D, materials));
}

// A 3D WorkShop file of one camera whose vertex chunk comes `pairs` times,
// each followed by an empty chunk of frames.
std::string workshopChunks(int pairs)
{
    using qntest::LE16;
    using qntest::LE32;
    std::string s = LE16(829) + std::string(1, '\1') + LE32(200) + LE16(7) + LE16(9) + LE16(0) + std::string(12, 's');
    s += LE16(1) + LE16(0) + std::string(1, '\0') + LE32(1) + LE32(0) + LE16(4) + LE16(0) + LE16(0);  // the camera
    s += LE16(0) + LE16(0) + LE16(0) + LE32(uint32_t(2 * pairs));
    for (int i = 0; i < pairs; ++i)
        s += LE16(1) + LE32(0) + LE16(1) + std::string(6, '\0') + LE16(3) + LE32(0);
    return s;
}

// A DXF file of `count` block definitions, with or without its end marker.
std::string dxfBlocks(int count, bool marked)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += "  0\nBLOCK\n  2\nB" + std::to_string(i) + "\n";
    return marked ? text + "  0\nEOF\n" : text;
}

// A Sculpt 3D/4D file of `count` empty chunks, vertices and edges in turn.
std::string sculptChunks(int count)
{
    std::string body = "SC3D";
    for (int i = 0; i < count; ++i)
        body += (i % 2 ? "EDGE" : "VERT") + qntest::BE32(0);
    return "FORM" + qntest::BE32(uint32_t(body.size())) + body;
}

// Readers that show a text per material, chunk or block: a file of many of
// them sends only the texts that are due and leaves each line of the popup
// on its last text, also when a box follows.
TEST_F(ProgressDue, ChunkTextsSentOnlyWhenDueAndEndOnTheLast)
{
    const std::string studio = studioMaterials(20);
    const std::string studioHead[] = {"1:FOUND M3DFILE              ",
                                      "2:Size = " + std::to_string(studio.size()) + std::string(17, ' ')};
    const std::string lastMaterial = "2:M19" + std::string(18, ' ');
    const std::string frames = "1:FRAMES & TRANFORMS         ", camera = "2:CAMERA";
    const std::string lastBlock = "1:B99" + std::string(14, ' ');
    const struct {
        const char* name;
        LoadScene reader;
        std::string file;
        std::vector<int> dueOn;
        int asked;
        std::vector<std::string> sent;
        bool box;  // a warning follows the texts
    } cases[] = {
        // Two questions for the mesh data, then three per material.
        {"3D Studio: never due", Load3DSScene, studio, {}, 62,
         {studioHead[0], studioHead[1], "1: MAT_NAME     ", lastMaterial}, false},
        {"3D Studio: the first name due", Load3DSScene, studio, {5}, 62,
         {studioHead[0], studioHead[1], "2:M0" + std::string(18, ' '), "1: MAT_NAME     ", lastMaterial}, false},
        {"3D Studio: the last name due", Load3DSScene, studio, {62}, 62,
         {studioHead[0], studioHead[1], lastMaterial, "1: MAT_NAME     "}, false},
        // Two questions per vertex chunk, one per frames chunk.
        {"3D WorkShop: never due", Load3DWSScene, workshopChunks(100), {}, 300, {frames, camera}, false},
        {"3D WorkShop: the first chunk due", Load3DWSScene, workshopChunks(100), {1, 2}, 300,
         {"1:vertice storage            ", camera, frames, camera}, false},
        {"3D WorkShop: the last chunk due", Load3DWSScene, workshopChunks(100), {300}, 300, {frames, camera}, false},
        // One question per line, one more per block name; the line count
        // after the last name ends the popup.
        {"DXF: never due", LoadDXFScene, dxfBlocks(100, true), {}, 502, {"1:Line: 402     "}, false},
        {"DXF: the first name due", LoadDXFScene, dxfBlocks(100, true), {5}, 502,
         {"1:B0" + std::string(14, ' '), "1:Line: 402     "}, false},
        {"DXF: ends on a name, before its warning", LoadDXFScene, dxfBlocks(100, false), {}, 500, {lastBlock}, true},
        {"DXF: the last name due", LoadDXFScene, dxfBlocks(100, false), {500}, 500, {lastBlock}, true},
        {"DXF: a long name kept whole", LoadDXFScene,
         dxfBlocks(100, false) + "  0\nBLOCK\n  2\n" + std::string(200, 'N') + "\n", {}, 505,
         {"1:" + std::string(200, 'N') + std::string(14, ' ')}, true},
        {"Sculpt: never due", LoadSC3DScene, sculptChunks(400), {}, 400, {"1:Loading Edges     "}, false},
        {"Sculpt: the first chunk due", LoadSC3DScene, sculptChunks(400), {1}, 400,
         {"1:Loading Vertices     ", "1:Loading Edges     "}, false},
        {"Sculpt: the last chunk due", LoadSC3DScene, sculptChunks(400), {400}, 400, {"1:Loading Edges     "},
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ClearDatabase();
        InitDatabase(window());
        ResetViewState(window());
        DueHost recording;
        recording.dueOn = c.dueOn;
        load(c.reader, c.file, recording);
        EXPECT_EQ(recording.asked, c.asked);
        std::vector<std::string> texts = recording.events;
        if (c.box) {
            ASSERT_FALSE(texts.empty());
            EXPECT_EQ(texts.back().rfind("box:", 0), 0u) << texts.back();
            texts.pop_back();
        }
        EXPECT_EQ(texts, c.sent);
    }
}

}  // namespace

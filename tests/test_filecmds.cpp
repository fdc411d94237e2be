// The file commands on the real main window with doubles in the library
// table: dialogs, the host sequence around Init and Load or Save, the popup,
// the camera wrap and the file-name buffer.
#include <string.h>

#include <string>
#include <utility>
#include <vector>

#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/filemenu.h"
#include "shell/mainwnd.h"
#include "shell/title.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"
#include "view/camera.h"
#include "view/projection.h"
#include "view/toolstate.h"

namespace {

using qntest::FileDialogStub;

// What a double saw when it was called.
struct Call {
    char entry;  // 'i' Init, 'l' Load, 's' Save
    int library;
    PluginBlock block;
    HWND window;
    const char* path;
    bool popupOpen;
    uint8_t cameraSpace;
    uint8_t inputHeld;
    double point0[3];
};
std::vector<Call> calls;
// Runs inside a double's Load, after the call is recorded.
void (*duringLoad)() = nullptr;

HWND const FakePopup = reinterpret_cast<HWND>(0x5150);
int popupOpens = 0, popupCloses = 0;
HWND openPopup()
{
    ++popupOpens;
    StatusPopup = FakePopup;
    return StatusPopup;
}
void closePopup()
{
    ++popupCloses;
    StatusPopup = nullptr;
}

Call record(char entry, int library)
{
    Call call = {};
    call.entry = entry;
    call.library = library;
    call.popupOpen = StatusPopup != nullptr;
    call.cameraSpace = CameraSpace;
    call.inputHeld = InputHeld;
    if (LastPoint >= 0) {
        call.point0[0] = PointTable[0]->x;
        call.point0[1] = PointTable[0]->y;
        call.point0[2] = PointTable[0]->z;
    }
    return call;
}

template <int L>
void initDouble(PluginBlock block)
{
    Call call = record('i', L);
    call.block = block;
    calls.push_back(call);
}

template <int L, char E>
void fileDouble(HWND window, const char* path)
{
    Call call = record(E, L);
    call.window = window;
    call.path = path;
    calls.push_back(call);
    if (duringLoad)
        duringLoad();
}

template <int... L>
void fillDoubles(std::integer_sequence<int, L...>)
{
    ((PluginTable[L].init = initDouble<L>, PluginTable[L].load = fileDouble<L, 'l'>,
      PluginTable[L].save = fileDouble<L, 's'>),
     ...);
}

class FileCommands : public qntest::MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        memcpy(savedTable, PluginTable, sizeof savedTable);
        savedHooks = FilePopupHooks;
        fillDoubles(std::make_integer_sequence<int, PLUGIN_LIBRARY_COUNT>());
        FilePopupHooks = {openPopup, closePopup};
        calls.clear();
        duringLoad = nullptr;
        popupOpens = popupCloses = 0;
        discardRedraws();
    }
    void TearDown() override
    {
        memcpy(PluginTable, savedTable, sizeof savedTable);
        FilePopupHooks = savedHooks;
        StatusPopup = nullptr;
        LeaveCameraView();
        MainWindowTest::TearDown();
    }

    bool redrawPosted()
    {
        MSG msg;
        return PeekMessageA(&msg, window(), PM_REDRAW, PM_REDRAW, PM_REMOVE) != 0;
    }
    void discardRedraws()
    {
        while (redrawPosted()) {
        }
    }

    FileDialogStub dialogs;

private:
    PluginEntries savedTable[PLUGIN_LIBRARY_COUNT];
    StatusPopupHooks savedHooks;
};

struct CommandRow {
    unsigned id;
    bool save;
    PluginLibrary library;
    const char* title;
    std::string filter;
    bool popup;
};

std::string pairs(std::initializer_list<const char*> texts)
{
    std::string s;
    for (const char* t : texts)
        s.append(t, strlen(t) + 1);
    return s;
}

const std::vector<CommandRow>& commandRows()
{
    static const std::vector<CommandRow> rows = {
        {201, false, LIB_QNQN3D, "Load Quarnel File", pairs({"Quarnel3d Files (*.qnd)", "*.qnd"}), true},
        {202, false, LIB_QNSC3D, "Load SCULPT File", pairs({"Sculpt 3D/4D Files (*.sce)", "*.sce"}), true},
        {203, false, LIB_QNDXF, "Load DXF File", pairs({"DXF Files (*.dxf)", "*.dxf"}), true},
        {204, false, LIB_QNVS3D, "Load VideoScape GEO File", pairs({"VideoScape GEO Files (*.geo)", "*.geo"}), true},
        {205, false, LIB_QN3DWS, "Load 3D WorkShop File", pairs({"3D WorkShop Files (*.3dw)", "*.3dw"}), true},
        {206, false, LIB_QNSCRIPT, "Load SCRIPT File", pairs({"Script Files (*.scr)", "*.scr"}), false},
        {208, false, LIB_QNIMAGIN, "Load Imagine File",
         pairs({"Imagine Files (*.iob)", "*.iob", "Imagine Files (*.obj)", "*.obj"}), true},
        {209, false, LIB_QNLTWAVE, "Load LightWave File", pairs({"LightWave Files (*.lw)", "*.lw"}), true},
        {210, false, LIB_QN3DS, "Load 3D Studio File", pairs({"3D Studio Files (*.3ds)", "*.3ds"}), true},
        {212, false, LIB_QNNAPCAD, "Load NAPCAD3D MDL File", pairs({"NAPCAD3D MDL Files (*.mdl)", "*.mdl"}), false},
        {217, false, LIB_QNRAW, "Load RAW File", pairs({"RAW Files (*.raw)", "*.raw"}), true},
        {218, false, LIB_QNWAVEFR, "Load WaveFront File", pairs({"WaveFront Files (*.obj)", "*.obj"}), true},
        {221, false, LIB_QNNFF, "Load NFF File", pairs({"NFF Files (*.nff)", "*.nff"}), true},
        {223, false, LIB_QNENVI, "Load ENVISAGE File", pairs({"ENVISAGE Files (*.sce)", "*.sce"}), true},
        {224, false, LIB_QNSCLPTU, "Load SCULPTURA File",
         pairs({"SCULPTURA Files (*.scn)", "*.scn", "SCULPTURA Files (*.3do)", "*.3do"}), true},
        {101, true, LIB_QNQN3D, "Save Quarnel File", pairs({"Quarnel3d Files (*.qnd)", "*.qnd"}), false},
        {102, true, LIB_QNSC3D, "Save SCULPT File", pairs({"Sculpt 3D/4D Files (*.sce)", "*.sce"}), false},
        {103, true, LIB_QNDXF, "Save DXF File", pairs({"DXF Files (*.dxf)", "*.dxf"}), false},
        {104, true, LIB_QNVS3D, "Save VideoScape File", pairs({"VideoScape Files (*.geo)", "*.geo"}), false},
        {105, true, LIB_QN3DWS, "Save 3D-WORKSHOP File", pairs({"3D-WORKSHOP Files (*.3dw)", "*.3dw"}), false},
        {106, true, LIB_QNSCRIPT, "Save SCRIPT File", pairs({"Script Files (*.scr)", "*.scr"}), false},
        {108, true, LIB_QNIMAGIN, "Save IMAGINE File",
         pairs({"Imagine Files (*.iob)", "*.iob", "Imagine Files (*.obj)", "*.obj"}), true},
        {109, true, LIB_QNLTWAVE, "Save LightWave File", pairs({"LightWave Files (*.lw)", "*.lw"}), false},
        {110, true, LIB_QN3DS, "Save 3D Studio File", pairs({"3D Studio Files (*.3ds)", "*.3ds"}), false},
        {115, true, LIB_QNTART, "Save TART File", pairs({"TART Files (*.inp)", "*.inp"}), false},
        {114, true, LIB_QNDBW20, "Save DBW V2.0 File", pairs({"DBW V2.0 Files (*.inp)", "*.inp"}), false},
        {117, true, LIB_QNRAW, "Save RAW File", pairs({"RAW Files (*.raw)", "*.raw"}), true},
        {118, true, LIB_QNWAVEFR, "Save WaveFront File", pairs({"WaveFront Files (*.obj)", "*.obj"}), true},
        {119, true, LIB_QNPOV10, "Save POV 1.0 File", pairs({"POV 1.0 Files (*.pov)", "*.pov"}), false},
        {120, true, LIB_QNVIVID2, "Save Vivid 2.0 File", pairs({"Vivid 2.0 Files (*.v)", "*.v"}), false},
        {121, true, LIB_QNNFF, "Save NFF File", pairs({"NFF Files (*.nff)", "*.nff"}), true},
        {123, true, LIB_QNENVI, "Save ENVISAGE File", pairs({"ENVISAGE Files (*.sce)", "*.sce"}), true},
        {124, true, LIB_QNSCLPTU, "Save SCULPTURA File", pairs({"SCULPTURA Files (*.scn)", "*.scn"}), true},
    };
    return rows;
}

// Each of the thirty-three commands: its dialog, its library's Init and
// then its Load or Save with the chosen path, its popup mark, and a repaint
// after loads only.
TEST_F(FileCommands, EachCommandRunsItsDialogAndItsLibrary)
{
    ASSERT_EQ(commandRows().size(), size_t(FILE_COMMAND_COUNT));
    for (const CommandRow& row : commandRows()) {
        SCOPED_TRACE(row.title);
        calls.clear();
        popupOpens = popupCloses = 0;
        const size_t dialogsBefore = dialogs.calls().size();
        dialogs.choose("C:\\scenes\\picked.file");

        ASSERT_TRUE(RunFileCommand(window(), row.id));

        ASSERT_EQ(dialogs.calls().size(), dialogsBefore + 1);
        const FileDialogStub::Call& dialog = dialogs.calls().back();
        EXPECT_EQ(dialog.save, row.save);
        EXPECT_EQ(dialog.owner, window());
        EXPECT_EQ(dialog.title, row.title);
        EXPECT_EQ(dialog.filter, row.filter);
        EXPECT_EQ(dialog.flags, row.save ? 0x2012u : 0x1804u);
        EXPECT_EQ(dialog.filterIndex, 1u);
        EXPECT_EQ(dialog.maxFile, 256u);
        EXPECT_EQ(dialog.defaultExtension, "*");
        EXPECT_TRUE(dialog.fileBufferIsFileNameBuffer);

        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0].entry, 'i');
        EXPECT_EQ(calls[0].library, row.library);
        EXPECT_EQ(calls[1].entry, row.save ? 's' : 'l');
        EXPECT_EQ(calls[1].library, row.library);
        EXPECT_EQ(calls[1].window, window());
        EXPECT_EQ(calls[1].path, FileNameBuffer);
        EXPECT_STREQ(calls[1].path, "C:\\scenes\\picked.file");
        EXPECT_EQ(calls[0].popupOpen, row.popup);
        EXPECT_EQ(calls[1].popupOpen, row.popup);
        EXPECT_EQ(popupOpens, row.popup ? 1 : 0);
        EXPECT_EQ(popupCloses, row.popup ? 1 : 0);
        EXPECT_EQ(StatusPopup, nullptr);
        EXPECT_EQ(redrawPosted(), !row.save);
        discardRedraws();
    }
    EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(FileCommands, OtherIdsAreNoFileCommands)
{
    for (unsigned id : {0u, 99u, 100u, 107u, 111u, 116u, 122u, 125u, 200u, 207u, 211u, 225u, 290u, 292u, 416u})
        EXPECT_FALSE(RunFileCommand(window(), id)) << id;
    EXPECT_TRUE(dialogs.calls().empty());
    EXPECT_TRUE(calls.empty());
}

// Cancel ends the command at the dialog: no call, no popup, no cursor
// change, no repaint, no box, and the proposed name is kept.
TEST_F(FileCommands, CancelDoesNothingAtAll)
{
    snprintf(FileNameBuffer, TEXT_BUFFER_SIZE, "%s", "C:\\before.qnd");
    HCURSOR cursor = GetCursor();
    for (unsigned id : {201u, 101u, 206u, 124u}) {
        dialogs.cancel();
        EXPECT_TRUE(RunFileCommand(window(), id));
    }
    EXPECT_EQ(dialogs.calls().size(), 4u);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(popupOpens, 0);
    EXPECT_EQ(GetCursor(), cursor);
    EXPECT_FALSE(redrawPosted());
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_STREQ(FileNameBuffer, "C:\\before.qnd");
}

// A dialog error is reported once, nothing is called, and what the failed
// dialog left in the buffer is not proposed again.
TEST_F(FileCommands, DialogErrorWarnsAndClearsTheFileName)
{
    for (unsigned id : {203u, 103u}) {
        SCOPED_TRACE(id);
        boxes.clear();
        snprintf(FileNameBuffer, TEXT_BUFFER_SIZE, "%s", "C:\\before.dxf");
        dialogs.fail(0x3003);
        EXPECT_TRUE(RunFileCommand(window(), id));
        ASSERT_EQ(boxes.boxes().size(), 1u);
        EXPECT_EQ(boxes.boxes()[0].text, "GetOpenFileName returned Error #12291");
        EXPECT_EQ(boxes.boxes()[0].caption, "WARNING");
        EXPECT_EQ(boxes.boxes()[0].owner, window());
        EXPECT_EQ(boxes.boxes()[0].style, UINT(MB_OK | MB_ICONSTOP));
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(redrawPosted());
        for (int i = 0; i < TEXT_BUFFER_SIZE; ++i)
            ASSERT_EQ(FileNameBuffer[i], 0) << i;

        dialogs.cancel();
        RunFileCommand(window(), id);
        EXPECT_EQ(dialogs.calls().back().proposed, "");
    }
}

// Init comes first, with a block equal to HostBlock; input is held while the
// library runs and released afterwards.
TEST_F(FileCommands, InitGetsHostBlockBeforeLoadWithInputHeld)
{
    dialogs.choose("C:\\a.qnd");
    InputHeld = 0;
    RunFileCommand(window(), CMD_OPEN_QUARNEL);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(memcmp(&calls[0].block, &HostBlock, sizeof HostBlock), 0);
    EXPECT_EQ(calls[0].inputHeld, 1);
    EXPECT_EQ(calls[1].inputHeld, 1);
    EXPECT_EQ(InputHeld, 0);
}

// The file name field proposes the last chosen path, whichever command chose
// it, also after File New.
TEST_F(FileCommands, FileNameProposesTheLastPathAlsoAfterNew)
{
    dialogs.choose("C:\\first.qnd");
    RunFileCommand(window(), CMD_OPEN_QUARNEL);
    dialogs.choose("C:\\second.dxf");
    RunFileCommand(window(), CMD_SAVE_DXF);
    EXPECT_EQ(dialogs.calls()[1].proposed, "C:\\first.dxf");  // in the format being saved

    ClearDatabase();
    InitDatabase(window());
    ResetViewState(window());
    dialogs.cancel();
    RunFileCommand(window(), CMD_OPEN_SCRIPT);
    EXPECT_EQ(dialogs.calls()[2].proposed, "C:\\second.dxf");
}

// A Save dialog proposes the last file's name with the extension of the
// format being saved (the first of its filter), so that accepting it never
// writes one format over a file of another; an Open dialog proposes the last
// path as it is.
TEST_F(FileCommands, SaveProposesTheLastNameInTheSavedFormat)
{
    const std::string longName = "C:\\" + std::string(250, 'n');  // 253 characters of 255
    const struct {
        const char* last;
        unsigned id;
        std::string proposed;
    } cases[] = {
        {"C:\\scenes\\house.nff", 101, "C:\\scenes\\house.qnd"},
        {"C:\\scenes\\house.nff", 108, "C:\\scenes\\house.iob"},
        {"C:\\scenes\\house.nff", 120, "C:\\scenes\\house.v"},
        {"C:\\scenes\\house.nff", 201, "C:\\scenes\\house.nff"},
        {"C:\\scenes\\house.nff", 221, "C:\\scenes\\house.nff"},
        {"C:\\my.scenes\\house", 101, "C:\\my.scenes\\house.qnd"},
        {"C:\\scenes\\house.old.nff", 117, "C:\\scenes\\house.old.raw"},
        {"house.qnd", 103, "house.dxf"},
        {"C:\\scenes\\", 101, "C:\\scenes\\"},
        {"", 101, ""},
        {longName.c_str(), 101, longName},  // ".qnd" would not fit: kept as it is
        {longName.c_str(), 120, longName + ".v"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.last) + " " + std::to_string(c.id));
        snprintf(FileNameBuffer, TEXT_BUFFER_SIZE, "%s", c.last);
        dialogs.cancel();
        RunFileCommand(window(), c.id);
        EXPECT_EQ(dialogs.calls().back().proposed, c.proposed);
    }
    EXPECT_TRUE(calls.empty());
}

// Starts dragging point p by the mouse and moves it 30 pixels right.
void startDrag(HWND window, int32_t p)
{
    const int x = PointTable[p]->screenX, y = PointTable[p]->screenY;
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x, y));
    SendMessageA(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y));
    ASSERT_EQ(DragPointTool, 1);
    SendMessageA(window, WM_MOUSEMOVE, 0, MAKELPARAM(x + 30, y));
}

uint8_t dragSeenByLibrary;
void seeDrag() { dragSeenByLibrary = DragPointTool; }

// Outside the camera view neither a load, which only adds records, nor a
// save ends a point drag: the library sees it running and it goes on.
TEST_F(FileCommands, LoadAndSaveKeepAPointDragOutsideTheCameraView)
{
    const int32_t p = NewPoint(window());
    PointTable[p]->x = 4.0;
    PointTable[p]->y = 5.0;
    PointTable[p]->z = 6.0;
    ProjectPoint(PointTable[p]);
    startDrag(window(), p);
    ASSERT_NE(PointTable[p]->x, 4.0);
    duringLoad = seeDrag;

    dialogs.choose("C:\\a.qnd");
    RunFileCommand(window(), CMD_SAVE_QUARNEL);
    EXPECT_EQ(dragSeenByLibrary, 1);
    EXPECT_EQ(DragPointTool, 1);

    dialogs.choose("C:\\a.qnd");
    RunFileCommand(window(), CMD_OPEN_QUARNEL);
    EXPECT_EQ(dragSeenByLibrary, 1);
    EXPECT_EQ(DragPointTool, 1);
    EXPECT_EQ(AddBusy, 1);
    SendMessageA(window(), WM_CHAR, 27, 0);
    EXPECT_EQ(PointTable[p]->x, 4.0);
    EXPECT_EQ(PointTable[p]->y, 5.0);
    EXPECT_EQ(PointTable[p]->z, 6.0);
}

// A load outside the camera view adds records behind an armed tool: the
// tool stays armed with the records it holds and ends as it would have.
struct KeptToolCase {
    const char* name;
    unsigned arm;  // the command that arms it
    int picks;     // points picked before the load
    uint8_t* flag;
    uint8_t* busy;
};

class LoadKeepsTheTool : public FileCommands, public ::testing::WithParamInterface<KeptToolCase> {};

TEST_P(LoadKeepsTheTool, AndTheToolEndsAsItWouldHave)
{
    const KeptToolCase& c = GetParam();
    int32_t points[3];
    const double places[3][3] = {{10.0, 10.0, 0.0}, {-20.0, 5.0, 0.0}, {0.0, -30.0, 0.0}};
    for (int i = 0; i < 3; ++i) {
        points[i] = NewPoint(window());
        PointTable[points[i]]->x = places[i][0];
        PointTable[points[i]]->y = places[i][1];
        PointTable[points[i]]->z = places[i][2];
        ProjectPoint(PointTable[points[i]]);
    }
    auto click = [&](int32_t p, UINT message) {
        const LPARAM at = MAKELPARAM(PointTable[p]->screenX, PointTable[p]->screenY);
        SendMessageA(window(), WM_MOUSEMOVE, 0, at);
        SendMessageA(window(), message, message == WM_LBUTTONDOWN ? MK_LBUTTON : MK_RBUTTON, at);
    };
    SendMessageA(window(), WM_COMMAND, c.arm, 0);
    ASSERT_EQ(*c.flag, 1);
    for (int i = 0; i < c.picks; ++i)
        click(points[i], WM_LBUTTONDOWN);
    const int32_t pickedBefore = PointListCount;
    duringLoad = [] { NewPoint(MainWindow); };

    dialogs.choose("C:\\a.qnd");
    SendMessageA(window(), WM_COMMAND, CMD_OPEN_QUARNEL, 0);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(LastPoint, points[2] + 1) << "the load added its point";
    EXPECT_EQ(*c.flag, 1) << "still armed";
    EXPECT_EQ(*c.busy, 1);
    EXPECT_EQ(PointListCount, pickedBefore);

    // The third outline point makes the polygon; the second pick merges.
    click(points[c.picks], WM_LBUTTONDOWN);
    if (c.arm == CMD_OBJECTS_POLYGON) {
        click(points[0], WM_RBUTTONDOWN);
        ASSERT_EQ(LastObject, 0);
        EXPECT_EQ(ObjectTable[0]->polygon.pointA, points[0]);
        EXPECT_EQ(ObjectTable[0]->polygon.pointB, points[1]);
        EXPECT_EQ(ObjectTable[0]->polygon.pointC, points[2]);
    }
    EXPECT_EQ(*c.flag, 0);
    EXPECT_EQ(*c.busy, 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

INSTANTIATE_TEST_SUITE_P(Tools, LoadKeepsTheTool,
                         ::testing::Values(KeptToolCase{"polygon", CMD_OBJECTS_POLYGON, 2, &AddPolygonTool, &AddBusy},
                                           KeptToolCase{"pointmerge", CMD_TOOLS_POINTMERGE, 1, &PointMergeTool, &AddBusy},
                                           KeptToolCase{"positionCursor", CMD_TOOLS_POSITION_CURSOR, 0, &SetCursorTool,
                                                        &CommandBusy}),
                         [](const ::testing::TestParamInfo<KeptToolCase>& info) { return std::string(info.param.name); });

class CameraWrap : public FileCommands {
protected:
    void SetUp() override
    {
        FileCommands::SetUp();
        PointTable[PT_CAMERA]->z = -100.0;
        const int32_t p = NewPoint(window());
        PointTable[p]->x = 1.0;
        PointTable[p]->y = 2.0;
        PointTable[p]->z = 3.0;
        ViewScale = 0.8;
        EnterCameraView();
        ASSERT_EQ(CameraSpace, 1);
        UpdateTitle(window());
        ASSERT_EQ(title(), "Quarnel Render 3D - PERSPECTIVE - Point Mode");
        ViewScale = 0.37;  // zoomed while in camera view
        inCamera[0] = PointTable[p]->x;
        inCamera[1] = PointTable[p]->y;
        inCamera[2] = PointTable[p]->z;
    }
    std::string title() const
    {
        char text[256] = "";
        GetWindowTextA(window(), text, sizeof text);
        return text;
    }
    double inCamera[3];
};

// The library sees scene coordinates; afterwards the view is the camera view
// again with the same scale and the same camera-space points.
TEST_F(CameraWrap, LibrarySeesSceneCoordinatesAndTheViewComesBack)
{
    for (unsigned id : {201u, 101u}) {
        SCOPED_TRACE(id);
        calls.clear();
        dialogs.choose("C:\\a.qnd");
        RunFileCommand(window(), id);
        ASSERT_EQ(calls.size(), 2u);
        for (const Call& call : calls) {
            EXPECT_EQ(call.cameraSpace, 0);
            EXPECT_DOUBLE_EQ(call.point0[0], 1.0);
            EXPECT_DOUBLE_EQ(call.point0[1], 2.0);
            EXPECT_DOUBLE_EQ(call.point0[2], 3.0);
        }
        EXPECT_EQ(CameraSpace, 1);
        EXPECT_EQ(ViewScale, 0.37);
        EXPECT_NEAR(PointTable[0]->x, inCamera[0], 1e-9);
        EXPECT_NEAR(PointTable[0]->y, inCamera[1], 1e-9);
        EXPECT_NEAR(PointTable[0]->z, inCamera[2], 1e-9);
        EXPECT_EQ(title(), "Quarnel Render 3D - PERSPECTIVE - Point Mode");
    }
}

// A load that puts the camera on the target keeps the view out of camera
// space: the orthographic view keeps its own scale, not the camera view's.
TEST_F(CameraWrap, RefusedReentryKeepsTheOrthographicScale)
{
    duringLoad = [] { *PointTable[PT_CAMERA] = *PointTable[PT_TARGET]; };
    dialogs.choose("C:\\a.qnd");
    RunFileCommand(window(), CMD_OPEN_QUARNEL);
    EXPECT_EQ(CameraSpace, 0);
    EXPECT_EQ(ViewScale, 0.8);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "The Camara and Target are at the same location!");
    EXPECT_EQ(title(), "Quarnel Render 3D - FRONT - Point Mode") << "the title names the view shown";
}

// A save from the camera view crosses into scene space and back: a drag
// ends first, for the quick save too.
TEST_F(CameraWrap, SaveEndsAPointDragFirst)
{
    for (bool quick : {false, true}) {
        SCOPED_TRACE(quick);
        startDrag(window(), 0);
        duringLoad = seeDrag;
        dragSeenByLibrary = 1;
        if (quick) {
            SaveNativeScene(window(), "C:\\$$$.qnd");
        } else {
            dialogs.choose("C:\\a.qnd");
            RunFileCommand(window(), CMD_SAVE_QUARNEL);
        }
        EXPECT_EQ(dragSeenByLibrary, 0);
        EXPECT_EQ(DragPointTool, 0);
        EXPECT_NEAR(PointTable[0]->x, inCamera[0], 1e-9);
    }
}

// Quick save: the native library's Init and Save with the given path, no
// dialog, no popup, no repaint.
TEST_F(FileCommands, QuickSaveRunsTheNativeSaveOnly)
{
    const char* path = "C:\\$$$.qnd";
    SaveNativeScene(window(), path);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].entry, 'i');
    EXPECT_EQ(calls[0].library, LIB_QNQN3D);
    EXPECT_EQ(calls[1].entry, 's');
    EXPECT_EQ(calls[1].library, LIB_QNQN3D);
    EXPECT_EQ(calls[1].path, path);
    EXPECT_EQ(popupOpens, 0);
    EXPECT_FALSE(redrawPosted());
    EXPECT_TRUE(dialogs.calls().empty());
}

}  // namespace

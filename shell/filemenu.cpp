#include "shell/filemenu.h"

#include <stdio.h>
#include <string.h>

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "shell/boxes.h"
#include "shell/modetoggle.h"
#include "shell/title.h"
#include "view/camera.h"
#include "view/mousetool.h"
#include "view/projection.h"
#include "view/statuspopup.h"
#include "view/toolstate.h"

StatusPopupHooks FilePopupHooks = {OpenStatusPopup, CloseStatusPopup};

namespace {

constexpr DWORD OPEN_FLAGS = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
constexpr DWORD SAVE_FLAGS = OFN_OVERWRITEPROMPT | OFN_SHOWHELP | OFN_CREATEPROMPT;
static_assert(OPEN_FLAGS == 0x1804 && SAVE_FLAGS == 0x2012, "dialog flags");

// The first pattern's extension (".qnd" of "*.qnd"), or null when it names
// none that a file could carry.
const char* filterExtension(const char* filter, size_t* length)
{
    if (!filter || !*filter)
        return nullptr;
    const char* pattern = filter + strlen(filter) + 1;
    const char* dot = strchr(pattern, '.');
    if (!dot)
        return nullptr;
    *length = strcspn(dot, ";");
    if (*length < 2 || memchr(dot, '*', *length) || memchr(dot, '?', *length))
        return nullptr;
    return dot;
}

// A save proposes the last file's name in the format being saved, so that
// accepting it never writes one format over a file of another.
void proposeExtension(const char* filter)
{
    size_t length = 0;
    const char* extension = filterExtension(filter, &length);
    if (!extension || !FileNameBuffer[0])
        return;
    const size_t used = strnlen(FileNameBuffer, TEXT_BUFFER_SIZE - 1);
    size_t name = used;
    while (name > 0 && !strchr("\\/:", FileNameBuffer[name - 1]))
        --name;
    if (name == used)
        return;  // a folder, not a file
    size_t keep = used;
    for (size_t i = used; i > name + 1; --i)
        if (FileNameBuffer[i - 1] == '.') {
            keep = i - 1;
            break;
        }
    if (keep + length >= TEXT_BUFFER_SIZE)
        return;
    memcpy(FileNameBuffer + keep, extension, length);
    FileNameBuffer[keep + length] = '\0';
}

int16_t askFile(HWND owner, const char* filter, const char* title, bool save)
{
    if (!FileNameBuffer)
        return 0;
    // Cancel changes nothing, not even the proposed name.
    char kept[TEXT_BUFFER_SIZE];
    memcpy(kept, FileNameBuffer, sizeof kept);
    if (save)
        proposeExtension(filter);
    OPENFILENAMEA dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = owner;
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = FileNameBuffer;
    dialog.nMaxFile = TEXT_BUFFER_SIZE;
    dialog.lpstrTitle = title;
    dialog.Flags = save ? SAVE_FLAGS : OPEN_FLAGS;
    dialog.lpstrDefExt = "*";

    DWORD error = 0;
    if (AppFileDialog(&dialog, save, &error)) {
        FileNameBuffer[TEXT_BUFFER_SIZE - 1] = '\0';
        return 1;
    }
    if (error == 0) {
        memcpy(FileNameBuffer, kept, sizeof kept);
        return 0;
    }
    // What a failed dialog leaves in the buffer (a size, a bad name) would be
    // proposed by every later dialog, and fail it again.
    memset(FileNameBuffer, 0, TEXT_BUFFER_SIZE);
    char text[64];
    snprintf(text, sizeof text, "GetOpenFileName returned Error #%ld", static_cast<long>(error));
    AppMessageBox(owner, text, "WARNING", MB_OK | MB_ICONSTOP);
    return 0;
}

// The title names the view, and a load may keep the camera view from coming
// back (the camera now on the target).
void refreshTitle(HWND hwnd) { UpdateTitle(hwnd); }

}  // namespace

int16_t AskOpenFile(HWND owner, const char* filter, const char* title) { return askFile(owner, filter, title, false); }

int16_t AskSaveFile(HWND owner, const char* filter, const char* title) { return askFile(owner, filter, title, true); }

// Filters that more than one command uses.
constexpr char FILTER_QND[] = "Quarnel3d Files (*.qnd)\0*.qnd\0";
constexpr char FILTER_SCE_SCULPT[] = "Sculpt 3D/4D Files (*.sce)\0*.sce\0";
constexpr char FILTER_DXF[] = "DXF Files (*.dxf)\0*.dxf\0";
constexpr char FILTER_SCR[] = "Script Files (*.scr)\0*.scr\0";
constexpr char FILTER_IMAGINE[] = "Imagine Files (*.iob)\0*.iob\0Imagine Files (*.obj)\0*.obj\0";
constexpr char FILTER_LW[] = "LightWave Files (*.lw)\0*.lw\0";
constexpr char FILTER_STUDIO[] = "3D Studio Files (*.3ds)\0*.3ds\0";
constexpr char FILTER_RAW[] = "RAW Files (*.raw)\0*.raw\0";
constexpr char FILTER_WAVEFRONT[] = "WaveFront Files (*.obj)\0*.obj\0";
constexpr char FILTER_NFF[] = "NFF Files (*.nff)\0*.nff\0";
constexpr char FILTER_ENVISAGE[] = "ENVISAGE Files (*.sce)\0*.sce\0";

// In menu order: the fifteen Open items, then the eighteen Save items.
const FileCommand FileCommands[FILE_COMMAND_COUNT] = {
    {CMD_OPEN_QUARNEL, false, LIB_QNQN3D, "Load Quarnel File", FILTER_QND, true},
    {CMD_OPEN_SCULPT, false, LIB_QNSC3D, "Load SCULPT File", FILTER_SCE_SCULPT, true},
    {CMD_OPEN_DXF, false, LIB_QNDXF, "Load DXF File", FILTER_DXF, true},
    {CMD_OPEN_VIDEOSCAPE, false, LIB_QNVS3D, "Load VideoScape GEO File", "VideoScape GEO Files (*.geo)\0*.geo\0", true},
    {CMD_OPEN_3DWORKSHOP, false, LIB_QN3DWS, "Load 3D WorkShop File", "3D WorkShop Files (*.3dw)\0*.3dw\0", true},
    {CMD_OPEN_SCRIPT, false, LIB_QNSCRIPT, "Load SCRIPT File", FILTER_SCR, false},
    {CMD_OPEN_IMAGINE, false, LIB_QNIMAGIN, "Load Imagine File", FILTER_IMAGINE, true},
    {CMD_OPEN_LIGHTWAVE, false, LIB_QNLTWAVE, "Load LightWave File", FILTER_LW, true},
    {CMD_OPEN_3DSTUDIO, false, LIB_QN3DS, "Load 3D Studio File", FILTER_STUDIO, true},
    {CMD_OPEN_NAPCAD, false, LIB_QNNAPCAD, "Load NAPCAD3D MDL File", "NAPCAD3D MDL Files (*.mdl)\0*.mdl\0", false},
    {CMD_OPEN_RAW, false, LIB_QNRAW, "Load RAW File", FILTER_RAW, true},
    {CMD_OPEN_WAVEFRONT, false, LIB_QNWAVEFR, "Load WaveFront File", FILTER_WAVEFRONT, true},
    {CMD_OPEN_NFF, false, LIB_QNNFF, "Load NFF File", FILTER_NFF, true},
    {CMD_OPEN_ENVISAGE, false, LIB_QNENVI, "Load ENVISAGE File", FILTER_ENVISAGE, true},
    {CMD_OPEN_SCULPTURA, false, LIB_QNSCLPTU, "Load SCULPTURA File",
     "SCULPTURA Files (*.scn)\0*.scn\0SCULPTURA Files (*.3do)\0*.3do\0", true},

    {CMD_SAVE_QUARNEL, true, LIB_QNQN3D, "Save Quarnel File", FILTER_QND, false},
    {CMD_SAVE_SCULPT, true, LIB_QNSC3D, "Save SCULPT File", FILTER_SCE_SCULPT, false},
    {CMD_SAVE_DXF, true, LIB_QNDXF, "Save DXF File", FILTER_DXF, false},
    {CMD_SAVE_VIDEOSCAPE, true, LIB_QNVS3D, "Save VideoScape File", "VideoScape Files (*.geo)\0*.geo\0", false},
    {CMD_SAVE_3DWORKSHOP, true, LIB_QN3DWS, "Save 3D-WORKSHOP File", "3D-WORKSHOP Files (*.3dw)\0*.3dw\0", false},
    {CMD_SAVE_SCRIPT, true, LIB_QNSCRIPT, "Save SCRIPT File", FILTER_SCR, false},
    {CMD_SAVE_IMAGINE, true, LIB_QNIMAGIN, "Save IMAGINE File", FILTER_IMAGINE, true},
    {CMD_SAVE_LIGHTWAVE, true, LIB_QNLTWAVE, "Save LightWave File", FILTER_LW, false},
    {CMD_SAVE_3DSTUDIO, true, LIB_QN3DS, "Save 3D Studio File", FILTER_STUDIO, false},
    {CMD_SAVE_TART, true, LIB_QNTART, "Save TART File", "TART Files (*.inp)\0*.inp\0", false},
    {CMD_SAVE_DBW20, true, LIB_QNDBW20, "Save DBW V2.0 File", "DBW V2.0 Files (*.inp)\0*.inp\0", false},
    {CMD_SAVE_RAW, true, LIB_QNRAW, "Save RAW File", FILTER_RAW, true},
    {CMD_SAVE_WAVEFRONT, true, LIB_QNWAVEFR, "Save WaveFront File", FILTER_WAVEFRONT, true},
    {CMD_SAVE_POV10, true, LIB_QNPOV10, "Save POV 1.0 File", "POV 1.0 Files (*.pov)\0*.pov\0", false},
    {CMD_SAVE_VIVID20, true, LIB_QNVIVID2, "Save Vivid 2.0 File", "Vivid 2.0 Files (*.v)\0*.v\0", false},
    {CMD_SAVE_NFF, true, LIB_QNNFF, "Save NFF File", FILTER_NFF, true},
    {CMD_SAVE_ENVISAGE, true, LIB_QNENVI, "Save ENVISAGE File", FILTER_ENVISAGE, true},
    {CMD_SAVE_SCULPTURA, true, LIB_QNSCLPTU, "Save SCULPTURA File", "SCULPTURA Files (*.scn)\0*.scn\0", true},
};


const FileCommand* FindFileCommand(unsigned id)
{
    for (const FileCommand& command : FileCommands)
        if (command.id == id)
            return &command;
    return nullptr;
}

void RunPluginCall(HWND hwnd, PluginInitProc init, PluginFileProc call, const char* path, bool popup)
{
    // Nothing that pumps messages below may let a command change the scene
    // under the library.
    const uint8_t heldBefore = InputHeld;
    InputHeld = 1;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    ShowCursor(TRUE);

    // Opened before Init, which is where most libraries take the handle.
    if (popup && FilePopupHooks.open)
        FilePopupHooks.open();

    // Libraries always see scene coordinates.
    const bool leftCamera = InSceneSpace([&] {
        if (init)
            init(HostBlock);
        if (call)
            call(hwnd, path);
    });
    if (leftCamera)
        refreshTitle(hwnd);

    if (popup && FilePopupHooks.close)
        FilePopupHooks.close();

    ShowCursor(FALSE);
    SetCursor(previous);
    InputHeld = heldBefore;
}

bool RunFileCommand(HWND hwnd, unsigned id)
{
    const FileCommand* command = FindFileCommand(id);
    if (!command)
        return false;
    const int16_t chosen = command->save ? AskSaveFile(hwnd, command->filter, command->title)
                                         : AskOpenFile(hwnd, command->filter, command->title);
    if (chosen != 1)
        return true;
    // A load only adds records, so the indices an armed tool holds stay good
    // and it goes on; but a running Mover or Twist would carry the loaded
    // points off with the selection. From the camera view every call crosses
    // into scene space and back, and a load may move the camera itself; a
    // save comes back to the same view, so an outline's points and its
    // anchor stay good.
    if (CameraSpace && command->save)
        EndArmedToolKeepingOutline(hwnd);
    else if (CameraSpace)
        EndArmedTool(hwnd);
    else if (!command->save)
        EndActiveTransform(hwnd);
    const PluginEntries& entries = PluginTable[command->library];
    RunPluginCall(hwnd, entries.init, command->save ? entries.save : entries.load, FileNameBuffer, command->popup);
    if (!command->save)
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
    return true;
}

void SaveNativeScene(HWND hwnd, const char* path)
{
    const PluginEntries& native = PluginTable[LIB_QNQN3D];
    if (CameraSpace)
        EndArmedToolKeepingOutline(hwnd);
    RunPluginCall(hwnd, native.init, native.save, path, false);
}

void NewScene(HWND hwnd)
{
    if (ShowThinkDialog(hwnd) != 1)
        return;
    DiscardArmedTool(hwnd);
    if (PerspectiveView)
        LeaveCameraView();
    SetFrontView();
    ClearDatabase();
    // Out of memory here ends the program as it does at start-up.
    if (InitDatabase(hwnd) == -1) {
        PostMessageA(hwnd, WM_COMMAND, CMD_QUIT, 0);
        return;
    }
    ResetViewState(hwnd);
    // The new scene starts in Point Mode.
    ShowModeInMenu(hwnd);
    SendMessageA(hwnd, PM_REDRAW, 0, 0);
    UpdateTitle(hwnd);
}

void ExitCommand(HWND hwnd)
{
    if (ShowThinkDialog(hwnd) == 1)
        DestroyWindow(hwnd);
}

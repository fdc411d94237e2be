#include "shell/wmcommnd.h"

#include "dialogs/idd_attr.h"
#include "dialogs/idd_matt.h"
#include "dialogs/idd_sela.h"
#include "dialogs/idd_text.h"
#include "platform/seams.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "dialogs/idd_glob.h"
#include "dialogs/idd_liss.h"
#include "render/idd_rend.h"
#include "render/render.h"
#include "scene/util.h"
#include "shell/boxes.h"
#include "shell/createcmds.h"
#include "shell/editcmds.h"
#include "shell/editmenu.h"
#include "shell/filecmds.h"
#include "shell/helphook.h"
#include "shell/mainwnd.h"
#include "shell/modetoggle.h"
#include "shell/toolcmds.h"
#include "view/camera.h"
#include "view/coordwnd.h"
#include "view/mousetool.h"
#include "view/projection.h"
#include "view/statusbar.h"
#include "view/surfaces.h"
#include "view/toolbar.h"
#include "view/toolstate.h"

namespace {

template <size_t N> bool oneOf(unsigned id, const unsigned (&ids)[N])
{
    for (unsigned known : ids)
        if (id == known)
            return true;
    return false;
}

// Every command id of the menu, of the toolbars and of the program itself.
bool isCommand(unsigned id)
{
    static const unsigned commands[] = {
        CMD_NONE, CMD_QUIT,
        // "&File", its "&Open" and "&Save" submenus
        CMD_FILE_NEW, CMD_FILE_INFO, CMD_EXIT,
        CMD_OPEN_QUARNEL, CMD_OPEN_SCULPT, CMD_OPEN_DXF, CMD_OPEN_VIDEOSCAPE, CMD_OPEN_3DWORKSHOP,
        CMD_OPEN_SCRIPT, CMD_OPEN_IMAGINE, CMD_OPEN_LIGHTWAVE, CMD_OPEN_3DSTUDIO, CMD_OPEN_NAPCAD, CMD_OPEN_RAW,
        CMD_OPEN_WAVEFRONT, CMD_OPEN_NFF, CMD_OPEN_ENVISAGE, CMD_OPEN_SCULPTURA,
        CMD_SAVE_QUARNEL, CMD_SAVE_SCULPT, CMD_SAVE_DXF, CMD_SAVE_VIDEOSCAPE, CMD_SAVE_3DWORKSHOP,
        CMD_SAVE_SCRIPT, CMD_SAVE_IMAGINE, CMD_SAVE_LIGHTWAVE, CMD_SAVE_3DSTUDIO, CMD_SAVE_TART, CMD_SAVE_DBW20,
        CMD_SAVE_RAW, CMD_SAVE_WAVEFRONT, CMD_SAVE_POV10, CMD_SAVE_VIVID20, CMD_SAVE_NFF, CMD_SAVE_ENVISAGE,
        CMD_SAVE_SCULPTURA,
        // "&Edit"
        CMD_EDIT_COPY, CMD_EDIT_PASTE, CMD_EDIT_COPY_TO, CMD_EDIT_PASTE_FROM, CMD_EDIT_MODE_TOGGLE,
        CMD_DELETE_CURRENT_POINT, CMD_DELETE_ACTIVATED_POINTS, CMD_DELETE_CURRENT_FACE, CMD_DELETE_ACTIVATED_FACES,
        CMD_EDIT_CHANGE_RADIUS, CMD_ATTRIBUTES_CURRENT_FACE, CMD_ATTRIBUTES_ACTIVATED_FACES,
        CMD_EDIT_CLEAN_DATABASE, CMD_FACES_ADD_BACK, CMD_FACES_REMOVE_BACK,
        // "&Tools"
        CMD_TOOLS_TOOLBOX, CMD_TOOLS_POINTMERGE, CMD_TOOLS_ROTATOR, CMD_TOOLS_SCALER, CMD_TOOLS_MOVER,
        CMD_TOOLS_TWIST, CMD_TOOLS_ACTIVATOR, CMD_TOOLS_DEACTIVATOR, CMD_TOOLS_SELECT_ALL, CMD_TOOLS_DESELECT_ALL,
        CMD_TOOLS_SELECT_BY_ATTRIBUTE, CMD_TOOLS_POSITION_CURSOR, CMD_TOOLS_CENTER_CURSOR,
        CMD_TOOLS_FIXED_TOOLBAR, CMD_TOOLS_FLOAT_TOOLBAR, CMD_TOOLS_STATUS_BAR,
        // "En&vironment"
        CMD_ENVIRONMENT_CAMERA_POSITION, CMD_ENVIRONMENT_CAMERA_TARGET, CMD_ENVIRONMENT_SET_GLOBAL,
        CMD_ENVIRONMENT_EDIT_ATTRIBUTE, CMD_ENVIRONMENT_EDIT_TEXTURES,
        // "&Objects"
        CMD_OBJECTS_TOOLBOX, CMD_OBJECTS_POINT, CMD_OBJECTS_SPHERE, CMD_OBJECTS_POLYGON, CMD_OBJECTS_ANNULUS,
        CMD_OBJECTS_SUPER_QUADRIC, CMD_OBJECTS_PARALLELOGRAM, CMD_OBJECTS_LISSAJOUS, CMD_OBJECTS_WAVE_SOURCE,
        CMD_OBJECTS_LIGHT_SOURCE, CMD_OBJECTS_SPIN, CMD_OBJECTS_EXTRUDE, CMD_OBJECTS_DUPLICATE,
        // "V&iew"
        CMD_VIEW_TOOLBOX, CMD_VIEW_REDRAW, CMD_VIEW_FRONT, CMD_VIEW_TOP, CMD_VIEW_SIDE, CMD_VIEW_CAMERA,
        CMD_VIEW_ZOOM_WINDOW, CMD_VIEW_PREVIEW, CMD_VIEW_POINT_CLOUD, CMD_DIMENSION_2D, CMD_DIMENSION_3D,
        CMD_VIEW_COORDINATES, CMD_VIEW_AXES,
        // "&Render"
        CMD_RENDER_HIDDEN_LINE, CMD_RENDER_QUICK, CMD_RENDER_PHONG, CMD_RENDER_GOURAUD, CMD_RENDER_FULL,
        // "&Help"
        CMD_HELP_INDEX, CMD_HELP_ABOUT,
    };
    return oneOf(id, commands);
}

// The tools that work on the active points.
const unsigned pointModeCommands[] = {CMD_TOOLS_ROTATOR, CMD_TOOLS_SCALER, CMD_TOOLS_MOVER, CMD_TOOLS_TWIST,
                                      CMD_TOOLS_CENTER_CURSOR, CMD_OBJECTS_DUPLICATE};
const unsigned objectModeCommands[] = {CMD_ATTRIBUTES_CURRENT_FACE, CMD_ATTRIBUTES_ACTIVATED_FACES};
const unsigned addBusyCommands[] = {
    CMD_TOOLS_POINTMERGE,     CMD_OBJECTS_POINT,         CMD_OBJECTS_SPHERE,      CMD_OBJECTS_POLYGON,
    CMD_OBJECTS_ANNULUS,      CMD_OBJECTS_SUPER_QUADRIC, CMD_OBJECTS_PARALLELOGRAM, CMD_OBJECTS_WAVE_SOURCE,
    CMD_OBJECTS_LIGHT_SOURCE, CMD_OBJECTS_SPIN,          CMD_OBJECTS_EXTRUDE,
};
const unsigned commandBusyCommands[] = {
    CMD_TOOLS_ROTATOR,         CMD_TOOLS_SCALER,  CMD_TOOLS_MOVER,
    CMD_TOOLS_TWIST,           CMD_TOOLS_ACTIVATOR, CMD_TOOLS_DEACTIVATOR,
    CMD_TOOLS_POSITION_CURSOR, CMD_OBJECTS_DUPLICATE,
};

constexpr int FIXED_STRIP_HEIGHT = 36;

const ToolbarWindow* findToolbar(unsigned id)
{
    for (const ToolbarWindow& bar : Toolbars)
        if (bar.command == id)
            return &bar;
    return nullptr;
}

void toggleToolbar(HWND hwnd, const ToolbarWindow& bar)
{
    const bool fixed = bar.handle == &FixedToolbar;
    if (*bar.handle) {
        DestroyWindow(*bar.handle);  // its PM_TOOLBARCLOSED clears the handle
        if (fixed)
            DrawMenuBar(hwnd);
        return;
    }
    HWND toolbar = CreateToolbarWindow(hwnd, bar.style, bar.caption);
    if (!toolbar)
        return;
    *bar.handle = toolbar;
    SetPropA(toolbar, "NOTIFY", reinterpret_cast<HANDLE>(hwnd));
    if (fixed)
        SetPropA(toolbar, "TALL", reinterpret_cast<HANDLE>(static_cast<INT_PTR>(FIXED_STRIP_HEIGHT)));
    SendMessageA(toolbar, PM_SETBUTTONS, bar.count, reinterpret_cast<LPARAM>(bar.buttons));
    if (fixed)
        DrawMenuBar(hwnd);
    ShowWindow(toolbar, SW_SHOW);
    // Keys go on working the main window after a toolbox appears.
    if ((bar.style & WS_CAPTION) == WS_CAPTION)
        SetFocus(hwnd);
}

void newScene(HWND hwnd)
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

void tellToolbars(unsigned id)
{
    for (const ToolbarWindow& bar : Toolbars)
        if (*bar.handle)
            SendMessageA(*bar.handle, PM_REFLECTCOMMAND, id, 0);
}

}  // namespace

bool RefuseCommand(HWND hwnd, unsigned id)
{
    if (oneOf(id, pointModeCommands) && !PointMode) {
        AppMessageBox(hwnd, "You must be in POINT mode.", "INFO", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (oneOf(id, objectModeCommands) && PointMode) {
        AppMessageBox(hwnd, "You must be in OBJECT mode to do this", "Info", MB_OK | MB_ICONINFORMATION);
        return true;
    }
    if (oneOf(id, addBusyCommands) && AddBusy) {
        AppMessageBox(hwnd, "You Must first Complete Add command before another can be selected", "Info",
                      MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return true;
    }
    if (oneOf(id, commandBusyCommands) && CommandBusy) {
        AppMessageBox(hwnd, "You Must first Complete command before another can be selected", "Info",
                      MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return true;
    }
    return false;
}

LRESULT OnCommand(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // A child control's notification carries its handle in lParam.
    if (lParam != 0)
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    const unsigned id = LOWORD(wParam);
    tellToolbars(id);
    if (!isCommand(id))
        return DefWindowProcA(hwnd, msg, wParam, lParam);

    if (id == CMD_NONE)
        return 0;
    if (const ToolbarWindow* bar = findToolbar(id)) {
        toggleToolbar(hwnd, *bar);
        return 0;
    }

    if (!RunFileCommand(hwnd, id) && !RefuseCommand(hwnd, id)) {
        switch (id) {
        case CMD_FILE_NEW:
            newScene(hwnd);
            break;
        case CMD_FILE_INFO:
            ShowInfoDialog(hwnd);
            break;
        case CMD_EXIT:
            if (ShowThinkDialog(hwnd) == 1)
                DestroyWindow(hwnd);
            break;
        case CMD_QUIT:
            DestroyWindow(hwnd);
            break;
        case CMD_EDIT_COPY:
            CopyClientArea(hwnd);
            break;
        case CMD_EDIT_PASTE:
            PasteClipboardPicture(hwnd);
            break;
        case CMD_EDIT_COPY_TO:
            CopyClientAreaTo(hwnd);
            break;
        case CMD_TOOLS_STATUS_BAR:
            ToggleStatusBar();
            break;
        case CMD_EDIT_MODE_TOGGLE:
            ToggleMode(hwnd);
            break;
        case CMD_DELETE_CURRENT_POINT:
            DeleteCurrentPointCommand(hwnd);
            break;
        case CMD_DELETE_ACTIVATED_POINTS:
            DeleteActivePointsCommand(hwnd);
            break;
        case CMD_DELETE_CURRENT_FACE:
            DeleteCurrentFaceCommand(hwnd);
            break;
        case CMD_DELETE_ACTIVATED_FACES:
            DeleteMarkedFacesCommand(hwnd);
            break;
        case CMD_EDIT_CHANGE_RADIUS:
            ChangeRadiusCommand(hwnd);
            break;
        case CMD_EDIT_CLEAN_DATABASE:
            CleanDatabaseCommand(hwnd);
            break;
        case CMD_FACES_ADD_BACK:
            AddBackFacesCommand(hwnd);
            break;
        case CMD_FACES_REMOVE_BACK:
            RemoveBackFacesCommand(hwnd);
            break;
        case CMD_TOOLS_ROTATOR:
            TransformActiveCommand(hwnd, true);
            break;
        case CMD_TOOLS_SCALER:
            TransformActiveCommand(hwnd, false);
            break;
        case CMD_TOOLS_TWIST:
            ArmTwist(hwnd);
            break;
        case CMD_TOOLS_SELECT_ALL:
            SelectAllCommand(hwnd, true);
            break;
        case CMD_TOOLS_DESELECT_ALL:
            SelectAllCommand(hwnd, false);
            break;
        case CMD_TOOLS_CENTER_CURSOR:
            CenterCursorCommand(hwnd);
            break;
        case CMD_TOOLS_POINTMERGE:
            ArmPointMerge(hwnd);
            break;
        case CMD_TOOLS_MOVER:
            ArmMover(hwnd);
            break;
        case CMD_TOOLS_ACTIVATOR:
            ArmPickBox(hwnd, true);
            break;
        case CMD_TOOLS_DEACTIVATOR:
            ArmPickBox(hwnd, false);
            break;
        case CMD_TOOLS_POSITION_CURSOR:
            ArmPositionCursor(hwnd);
            break;
        case CMD_ENVIRONMENT_CAMERA_POSITION:
            ArmCameraPlacement(hwnd, false);
            break;
        case CMD_ENVIRONMENT_CAMERA_TARGET:
            ArmCameraPlacement(hwnd, true);
            break;
        case CMD_VIEW_ZOOM_WINDOW:
            ArmZoomWindow(hwnd);
            break;
        case CMD_VIEW_PREVIEW:
            ArmPreview(hwnd);
            break;
        case CMD_OBJECTS_DUPLICATE:
            ArmDuplicate(hwnd);
            break;
        case CMD_OBJECTS_POINT:
        case CMD_OBJECTS_SPHERE:
        case CMD_OBJECTS_POLYGON:
        case CMD_OBJECTS_ANNULUS:
        case CMD_OBJECTS_SUPER_QUADRIC:
        case CMD_OBJECTS_PARALLELOGRAM:
        case CMD_OBJECTS_WAVE_SOURCE:
        case CMD_OBJECTS_LIGHT_SOURCE:
        case CMD_OBJECTS_SPIN:
        case CMD_OBJECTS_EXTRUDE:
            ArmAddTool(hwnd, id);
            break;
        case CMD_VIEW_REDRAW:
        case CMD_VIEW_FRONT:
        case CMD_VIEW_TOP:
        case CMD_VIEW_SIDE:
        case CMD_VIEW_CAMERA:
        case CMD_VIEW_POINT_CLOUD:
        case CMD_DIMENSION_2D:
        case CMD_DIMENSION_3D:
        case CMD_VIEW_AXES:
            RunViewCommand(hwnd, id);
            break;
        case CMD_VIEW_COORDINATES:
            ToggleCoordinatesWindow();
            break;
        case CMD_ENVIRONMENT_SET_GLOBAL:
            // In the camera view the dialog rebuilds the view from the
            // camera it sets, so the positions a drag or the Mover started
            // from would no longer be where they were.
            if (CameraSpace)
                EndToolsHoldingPositions(hwnd);
            // The dialog repaints by itself when the camera moved; the view
            // may have left the camera for good.
            if (ShowGlobalDialog(hwnd))
                UpdateTitle(hwnd);
            break;
        case CMD_OBJECTS_LISSAJOUS:
            if (ShowLissaDialog(hwnd))
                PostMessageA(hwnd, PM_REDRAW, 0, 0);
            break;
        case CMD_ATTRIBUTES_CURRENT_FACE:
            ChangeCurrentFaceAttribute(hwnd);
            break;
        case CMD_ATTRIBUTES_ACTIVATED_FACES:
            ChangeActiveFacesAttribute(hwnd);
            break;
        case CMD_TOOLS_SELECT_BY_ATTRIBUTE:
            if (ShowSelectByAttributeDialog(hwnd))
                PostMessageA(hwnd, PM_REDRAW, 0, 0);
            break;
        case CMD_ENVIRONMENT_EDIT_ATTRIBUTE:
            ShowAttributeEditDialog(hwnd);
            break;
        case CMD_ENVIRONMENT_EDIT_TEXTURES:
            ShowTextureEditDialog(hwnd);
            break;
        case CMD_RENDER_HIDDEN_LINE:
            HiddenLineCommand(hwnd);
            break;
        case CMD_RENDER_QUICK:
            QuickRenderCommand(hwnd);
            break;
        case CMD_RENDER_FULL:
            FullRenderCommand(hwnd);
            break;
        case CMD_HELP_INDEX:
            ShowHelpTopic(hwnd, "QN3DMain");
            break;
        case CMD_HELP_ABOUT:
            ShowAboutDialog(hwnd);
            break;
        default:
            break;
        }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

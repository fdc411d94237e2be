/*
 * Maps each main-window command id to a handler, a set of guard bits, an optional help keyword and
 * a flag for answering 0, in one static table kept in menu order. Handlers of differing shapes are
 * fitted to the table's single void(HWND, unsigned) pointer, either by the run and runId adapters
 * or by small wrappers that bind a fixed argument. FindCommand walks the table for an id, and
 * HelpKeyword and ShowMenuHelp build on it to open the help topic for F1 on a menu item. The guard
 * bits are only stored in the rows here, named through short local aliases.
 */
#include "shell/commands.h"

#include "dialogs/idd_attr.h"
#include "dialogs/idd_matt.h"
#include "dialogs/idd_text.h"
#include "render/idd_rend.h"
#include "render/render.h"
#include "resources/ids.h"
#include "shell/boxes.h"
#include "shell/editmenu.h"
#include "shell/envmenu.h"
#include "shell/filemenu.h"
#include "shell/helphook.h"
#include "shell/modetoggle.h"
#include "shell/objectsmenu.h"
#include "shell/toolbars.h"
#include "shell/toolsmenu.h"
#include "shell/viewmenu.h"
#include "view/coordwnd.h"
#include "view/statusbar.h"

namespace {

// Handlers that need only the window, and those that tell their commands
// apart by the id.
template <auto handler> void run(HWND hwnd, unsigned) { handler(hwnd); }
// runId hands the id on, so one handler such as ArmAddTool or RunViewCommand can serve many rows;
// their bool result is dropped, because the table's pointer returns nothing.
template <auto handler> void runId(HWND hwnd, unsigned id) { handler(hwnd, id); }

// Quit destroys the window at once, without the ShowThinkDialog step that ExitCommand takes first.
void quit(HWND hwnd, unsigned) { DestroyWindow(hwnd); }
// Rotator and Scaler share TransformActiveCommand and differ only in its bool: true for the
// rotator, false for the scaler.
void rotator(HWND hwnd, unsigned) { TransformActiveCommand(hwnd, true); }
void scaler(HWND hwnd, unsigned) { TransformActiveCommand(hwnd, false); }
// Activator passes true and Deactivator false to the same ArmPickBox.
void activator(HWND hwnd, unsigned) { ArmPickBox(hwnd, true); }
void deactivator(HWND hwnd, unsigned) { ArmPickBox(hwnd, false); }
// Select All and Deselect All likewise differ only in the bool given to SelectAllCommand.
void selectAll(HWND hwnd, unsigned) { SelectAllCommand(hwnd, true); }
void deselectAll(HWND hwnd, unsigned) { SelectAllCommand(hwnd, false); }
// The window is ignored, because the status bar toggle takes none.
void statusBar(HWND, unsigned) { ToggleStatusBar(); }
// false arms placing the camera and true its target, matching the target parameter of
// ArmCameraPlacement.
void cameraPosition(HWND hwnd, unsigned) { ArmCameraPlacement(hwnd, false); }
void cameraTarget(HWND hwnd, unsigned) { ArmCameraPlacement(hwnd, true); }
// Like the status bar, the coordinates window toggles without a window handle.
void coordinates(HWND, unsigned) { ToggleCoordinatesWindow(); }

// Short local names for the CommandGuard bits, so rows can OR them together: POINT_ONLY |
// COMMAND_BUSY is 1 | 8 = 9, and the Mover's POINT_ONLY | TRANSFORM_BUSY is 1 | 8 | 16 = 25.
constexpr unsigned POINT_ONLY = POINT_MODE_ONLY;
constexpr unsigned OBJECT_ONLY = OBJECT_MODE_ONLY;
constexpr unsigned ADD_BUSY = ADD_BUSY_GUARD;
constexpr unsigned COMMAND_BUSY = COMMAND_BUSY_GUARD;
// The transforms that run alongside the Add tools, moving the active points
// with the mouse; Rotator and Scaler act at once and end the Add tool first.
constexpr unsigned TRANSFORM_BUSY = COMMAND_BUSY_GUARD | SHAPE_BUSY_GUARD;

}  // namespace

// In the order of the menu; the toolbar toggles and CMD_NONE answer 0.
const Command Commands[] = {
    {CMD_NONE, nullptr, NO_GUARD, nullptr, true},
    {CMD_QUIT, quit, NO_GUARD, nullptr, false},
    // "&File" (its "&Open" and "&Save" items are the file commands)
    {CMD_FILE_NEW, run<NewScene>, NO_GUARD, "MenuErase", false},
    {CMD_FILE_INFO, run<ShowInfoDialog>, NO_GUARD, "MenuInfo", false},
    {CMD_EXIT, run<ExitCommand>, NO_GUARD, "MenuQuit", false},
    // "&Edit"
    {CMD_EDIT_COPY, run<CopyClientArea>, NO_GUARD, nullptr, false},
    {CMD_EDIT_PASTE, run<PasteClipboardPicture>, NO_GUARD, nullptr, false},
    {CMD_EDIT_COPY_TO, run<CopyClientAreaTo>, NO_GUARD, nullptr, false},
    {CMD_EDIT_PASTE_FROM, nullptr, NO_GUARD, nullptr, false},
    {CMD_EDIT_MODE_TOGGLE, run<ToggleMode>, NO_GUARD, "ModeToggle", false},
    {CMD_DELETE_CURRENT_POINT, run<DeleteCurrentPointCommand>, NO_GUARD, nullptr, false},
    {CMD_DELETE_ACTIVATED_POINTS, run<DeleteActivePointsCommand>, NO_GUARD, nullptr, false},
    {CMD_DELETE_CURRENT_FACE, run<DeleteCurrentFaceCommand>, NO_GUARD, nullptr, false},
    {CMD_DELETE_ACTIVATED_FACES, run<DeleteMarkedFacesCommand>, NO_GUARD, nullptr, false},
    {CMD_EDIT_CHANGE_RADIUS, run<ChangeRadiusCommand>, NO_GUARD, "ChangeRadius", false},
    {CMD_ATTRIBUTES_CURRENT_FACE, run<ChangeCurrentFaceAttribute>, OBJECT_ONLY, nullptr, false},
    {CMD_ATTRIBUTES_ACTIVATED_FACES, run<ChangeActiveFacesAttribute>, OBJECT_ONLY, nullptr, false},
    {CMD_EDIT_CLEAN_DATABASE, run<CleanDatabaseCommand>, NO_GUARD, "CleanDatabase", false},
    {CMD_FACES_ADD_BACK, run<AddBackFacesCommand>, NO_GUARD, nullptr, false},
    {CMD_FACES_REMOVE_BACK, run<RemoveBackFacesCommand>, NO_GUARD, nullptr, false},
    // "&Tools"
    {CMD_TOOLS_TOOLBOX, runId<ToggleToolbar>, NO_GUARD, nullptr, true},
    {CMD_TOOLS_POINTMERGE, run<ArmPointMerge>, ADD_BUSY, "Pointmerge", false},
    {CMD_TOOLS_ROTATOR, rotator, POINT_ONLY | COMMAND_BUSY, "Rotator", false},
    {CMD_TOOLS_SCALER, scaler, POINT_ONLY | COMMAND_BUSY, "Scaler", false},
    {CMD_TOOLS_MOVER, run<ArmMover>, POINT_ONLY | TRANSFORM_BUSY, "Mover", false},
    {CMD_TOOLS_TWIST, run<ArmTwist>, POINT_ONLY | TRANSFORM_BUSY, "Twist", false},
    {CMD_TOOLS_ACTIVATOR, activator, COMMAND_BUSY, "Activator", false},
    {CMD_TOOLS_DEACTIVATOR, deactivator, COMMAND_BUSY, "Deactivator", false},
    {CMD_TOOLS_SELECT_ALL, selectAll, NO_GUARD, nullptr, false},
    {CMD_TOOLS_DESELECT_ALL, deselectAll, NO_GUARD, nullptr, false},
    {CMD_TOOLS_SELECT_BY_ATTRIBUTE, run<SelectByAttributeCommand>, NO_GUARD, nullptr, false},
    {CMD_TOOLS_POSITION_CURSOR, run<ArmPositionCursor>, COMMAND_BUSY, "CursorPosition", false},
    {CMD_TOOLS_CENTER_CURSOR, run<CenterCursorCommand>, POINT_ONLY, "CenterCursor", false},
    {CMD_TOOLS_FIXED_TOOLBAR, runId<ToggleToolbar>, NO_GUARD, nullptr, true},
    {CMD_TOOLS_FLOAT_TOOLBAR, runId<ToggleToolbar>, NO_GUARD, nullptr, true},
    {CMD_TOOLS_STATUS_BAR, statusBar, NO_GUARD, nullptr, false},
    // "En&vironment": the camera commands refuse by themselves, after
    // their own refusals.
    {CMD_ENVIRONMENT_CAMERA_POSITION, cameraPosition, NO_GUARD, "ViewerPosition", false},
    {CMD_ENVIRONMENT_CAMERA_TARGET, cameraTarget, NO_GUARD, "ViewerTarget", false},
    {CMD_ENVIRONMENT_SET_GLOBAL, run<SetGlobalCommand>, NO_GUARD, "SetGlobal", false},
    {CMD_ENVIRONMENT_EDIT_ATTRIBUTE, run<ShowAttributeEditDialog>, NO_GUARD, "EditAttribute", false},
    {CMD_ENVIRONMENT_EDIT_TEXTURES, run<ShowTextureEditDialog>, NO_GUARD, "EditTextures", false},
    // "&Objects"
    {CMD_OBJECTS_TOOLBOX, runId<ToggleToolbar>, NO_GUARD, nullptr, true},
    {CMD_OBJECTS_POINT, runId<ArmAddTool>, ADD_BUSY, "Point", false},
    {CMD_OBJECTS_SPHERE, runId<ArmAddTool>, ADD_BUSY, "Sphere", false},
    {CMD_OBJECTS_POLYGON, runId<ArmAddTool>, ADD_BUSY, "Polygon", false},
    {CMD_OBJECTS_ANNULUS, runId<ArmAddTool>, ADD_BUSY, "Annulus", false},
    {CMD_OBJECTS_SUPER_QUADRIC, runId<ArmAddTool>, ADD_BUSY, "SuperQuadric", false},
    {CMD_OBJECTS_PARALLELOGRAM, runId<ArmAddTool>, ADD_BUSY, "Paralellogram", false},
    {CMD_OBJECTS_LISSAJOUS, run<LissajousCommand>, NO_GUARD, "Lissajous", false},
    {CMD_OBJECTS_WAVE_SOURCE, runId<ArmAddTool>, ADD_BUSY, "WaveSource", false},
    {CMD_OBJECTS_LIGHT_SOURCE, runId<ArmAddTool>, ADD_BUSY, "LightSource", false},
    {CMD_OBJECTS_SPIN, runId<ArmAddTool>, ADD_BUSY, "Spin", false},
    {CMD_OBJECTS_EXTRUDE, runId<ArmAddTool>, ADD_BUSY, "Extrude", false},
    {CMD_OBJECTS_DUPLICATE, run<ArmDuplicate>, POINT_ONLY | TRANSFORM_BUSY, "Duplicate", false},
    // "V&iew"
    {CMD_VIEW_TOOLBOX, runId<ToggleToolbar>, NO_GUARD, nullptr, true},
    {CMD_VIEW_REDRAW, runId<RunViewCommand>, NO_GUARD, "Redraw", false},
    {CMD_VIEW_FRONT, runId<RunViewCommand>, NO_GUARD, "Front", false},
    {CMD_VIEW_TOP, runId<RunViewCommand>, NO_GUARD, "Top", false},
    {CMD_VIEW_SIDE, runId<RunViewCommand>, NO_GUARD, "Side", false},
    {CMD_VIEW_CAMERA, runId<RunViewCommand>, NO_GUARD, "Camera", false},
    {CMD_VIEW_ZOOM_WINDOW, run<ArmZoomWindow>, NO_GUARD, "ZoomWindow", false},
    {CMD_VIEW_PREVIEW, run<ArmPreview>, NO_GUARD, "Preview", false},
    {CMD_VIEW_POINT_CLOUD, runId<RunViewCommand>, NO_GUARD, nullptr, false},
    {CMD_DIMENSION_2D, runId<RunViewCommand>, NO_GUARD, nullptr, false},
    {CMD_DIMENSION_3D, runId<RunViewCommand>, NO_GUARD, nullptr, false},
    {CMD_VIEW_COORDINATES, coordinates, NO_GUARD, "Coordinates", false},
    {CMD_VIEW_AXES, runId<RunViewCommand>, NO_GUARD, "Axis", false},
    // "&Render"
    {CMD_RENDER_HIDDEN_LINE, run<HiddenLineCommand>, NO_GUARD, "HiddenLine", false},
    {CMD_RENDER_QUICK, run<QuickRenderCommand>, NO_GUARD, "Quick", false},
    {CMD_RENDER_PHONG, nullptr, NO_GUARD, "Phong", false},
    {CMD_RENDER_GOURAUD, nullptr, NO_GUARD, "Gouraud", false},
    {CMD_RENDER_FULL, run<FullRenderCommand>, NO_GUARD, nullptr, false},
    // "&Help"
    {CMD_HELP_INDEX, run<ShowHelpIndex>, NO_GUARD, nullptr, false},
    {CMD_HELP_ABOUT, run<ShowAboutDialog>, NO_GUARD, nullptr, false},
};
// The row count comes from the array's size, so adding or removing a row needs no other change
// here.
const int COMMAND_COUNT = sizeof Commands / sizeof Commands[0];

// Linear search over the table: with duplicate ids the first row wins, and an unknown id gives
// null. CMD_NONE has a row of its own, so it is found and carries a null handler.
const Command* FindCommand(unsigned id)
{
    for (const Command& command : Commands)
        if (command.id == id)
            return &command;
    // Callers must test for null, since ids such as the file commands' have no row in this table.
    return nullptr;
}

// Takes a signed id so the int16_t from ShowMenuHelp passes straight through; negative ids give
// null without a search, because converting them to unsigned would produce a large unrelated id.
const char* HelpKeyword(int id)
{
    const Command* command = id >= 0 ? FindCommand(static_cast<unsigned>(id)) : nullptr;
    // A row that is found can still hold a null keyword, as many rows do.
    return command ? command->helpKeyword : nullptr;
}

// The id arrives as int16_t, so a menu id above 32767 turns negative (0x8001 becomes -32767) and
// then finds no keyword.
void ShowMenuHelp(HWND hwnd, int16_t id)
{
    // An item without a keyword, including an id missing from the table, does nothing here.
    if (const char* keyword = HelpKeyword(id))
        ShowHelpTopic(hwnd, keyword);
}

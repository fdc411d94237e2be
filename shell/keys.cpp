/*
 * Handles the main window's keyboard. OnKeyDown takes virtual keys for zoom, pan, view switches,
 * help and mode. OnChar takes typed characters, and its letters are case-sensitive ('C' and 'c'
 * differ). OnSysKeyDown takes F10. The helpers change shared view state such as ViewScale,
 * ViewCenter, ActivatorSize and IconsHidden. They then either post PM_REDRAW or, for the XOR
 * pictures, redraw them directly in both the window and memory DCs, so that the screen and the
 * backing store agree.
 */
#include "shell/keys.h"

#include <math.h>

#include <initializer_list>

#include "dialogs/idd_cord.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "scene/objectmo.h"
#include "scene/util.h"
#include "shell/envmenu.h"
#include "shell/filemenu.h"
#include "shell/helphook.h"
#include "shell/inifile.h"
#include "shell/modetoggle.h"
#include "shell/mousepos.h"
#include "shell/toolsmenu.h"
#include "shell/viewmenu.h"
#include "view/camera.h"
#include "view/erasure.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/selection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/wireframe.h"

namespace {

// Character codes as WM_CHAR delivers them: Ctrl+S arrives as 19, not as 'S'.
enum : WPARAM {
    KEY_TAB = 9,
    KEY_QUICK_SAVE = 19,  // Ctrl+S
    KEY_ESCAPE = 27,
    KEY_SPACE = ' ',
};

// Bit 29 of a key message's lParam: Alt was down.
constexpr LPARAM ALT_DOWN = 1 << 29;

const char* const BUSY_TEXT = "You Must first Complete command before another can be selected";

void redraw(HWND hwnd) { PostMessageA(hwnd, PM_REDRAW, 0, 0); }

void resizeActivator(DrawContext* ctx, HWND hwnd, bool grow)
{
    HDC hdc = ctx ? ctx->windowDC : nullptr;
    // The old box is drawn again with XOR to take it off the screen, before its size changes.
    if (hdc)
        DrawActivatorBox(hdc, R2_XORPEN);
    double size = ActivatorSize + (grow ? ACTIVATOR_STEP : -ACTIVATOR_STEP);
    // The negated comparisons also clamp a NaN size. Example: at ActivatorSize 98, '+' gives 102,
    // which is held at 100.
    if (!(size < MAX_ACTIVATOR_SIZE))
        size = MAX_ACTIVATOR_SIZE;
    if (!(size > MIN_ACTIVATOR_SIZE))
        size = MIN_ACTIVATOR_SIZE;
    ActivatorSize = size;
    ActivatorHalf = static_cast<int16_t>(size);
    const POINT at = ClientMouse(hwnd);
    // The box spans ActivatorHalf on each side of the pointer. Corner 0 is left and lower (larger
    // y), corner 1 is right and upper, each clamped to 16 bits.
    BoxCorners[0].x = ClampToShort(at.x - ActivatorHalf);
    BoxCorners[0].y = ClampToShort(at.y + ActivatorHalf);
    BoxCorners[1].x = ClampToShort(at.x + ActivatorHalf);
    BoxCorners[1].y = ClampToShort(at.y - ActivatorHalf);
    if (hdc) {
        SelectColorPen(hdc, ActivateSense == 1 ? ACTIVATORCOLOR : DEACTIVATORCOLOR);
        DrawActivatorBox(hdc, R2_XORPEN);
    }
}

void centreOnCursor(HWND hwnd)
{
    if (!CursorPoint)
        return;
    // Scene axes map into ViewCenter as (z, -y, -x), the same order pan uses.
    ViewCenter[0] = CursorPoint->z;
    ViewCenter[1] = -CursorPoint->y;
    ViewCenter[2] = -CursorPoint->x;
    UpdateViewOffsets();
    SendMessageA(hwnd, PM_REDRAW, 0, 0);
}

void deleteSelection(DrawContext* ctx, HWND hwnd)
{
    // The armed tool is ended first. In Point Mode the active points stay picked so that the
    // delete below still finds them.
    EndArmedToolKeepingPick(hwnd, PointMode ? DeleteTakes::ActivePoints : DeleteTakes::Nothing);
    HDC windowDC = ctx ? ctx->windowDC : nullptr;
    HDC memoryDC = ctx ? ctx->memoryDC : nullptr;
    // With no context the erasers get null DCs.
    if (PointMode)
        DeleteActivePoints(SurfaceEraser(windowDC, memoryDC));
    else
        DeleteMarkedObjects(SurfaceEraser(windowDC, memoryDC));
    redraw(hwnd);
}

// The camera-target line and both icons are XOR pictures: drawing them again
// takes them away.
void toggleIcons(DrawContext* ctx)
{
    // The flag flips even when nothing can be drawn, so the next full redraw honours it.
    IconsHidden = IconsHidden ? 0 : 1;
    if (CameraSpace || !PointTable || !ctx)
        return;
    const PointRec& camera = *PointTable[PT_CAMERA];
    const PointRec& target = *PointTable[PT_TARGET];
    // Drawing into both DCs keeps the backing store matching the screen.
    for (HDC hdc : {ctx->windowDC, ctx->memoryDC}) {
        if (!hdc)
            continue;
        SetROP2(hdc, R2_XORPEN);
        SelectColorPen(hdc, ORIGINCOLOR);
        const WindowPos ends[2] = {{static_cast<double>(camera.screenX), static_cast<double>(camera.screenY)},
                                   {static_cast<double>(target.screenX), static_cast<double>(target.screenY)}};
        DrawWindowPolyline(hdc, ends, 2);
        SetROP2(hdc, R2_COPYPEN);
        DrawPointIcon(hdc, "TARGET", target);
        DrawPointIcon(hdc, "CAMERA", camera);
    }
}

// The Coordinates dialog's position becomes a left click at the pixel it
// projects to; the click handler takes TypedCoords itself while TypedClick
// is set, so the pixel sent is the one the position gave, whatever the
// system makes of the pointer.
void typedClick(HWND hwnd)
{
    if (ShowCordDialog(hwnd) == 0) {
        TypedClick = 0;
        return;
    }
    PointRec scratch = {};
    scratch.x = TypedCoords[0];
    scratch.y = TypedCoords[1];
    scratch.z = TypedCoords[2];
    ProjectPoint(&scratch);
    POINT screen = {scratch.screenX, scratch.screenY};
    ClientToScreen(hwnd, &screen);
    SetCursorPos(screen.x, screen.y);
    TypedClick = 1;
    // The synthetic click would change CursorCopy, so its three values are saved and put back
    // after SendMessage returns.
    double kept[3] = {CursorCopy[0], CursorCopy[1], CursorCopy[2]};
    // SendMessage runs the click handler before the call returns, while TypedClick is 1.
    SendMessageA(hwnd, WM_LBUTTONDOWN, 0,
                 MAKELPARAM(static_cast<WORD>(scratch.screenX), static_cast<WORD>(scratch.screenY)));
    for (int axis = 0; axis < 3; ++axis)
        CursorCopy[axis] = kept[axis];
}

void changeZoom(HWND hwnd, bool out)
{
    if (out) {
        // A larger ViewScale shows more of the scene. For example, zooming in from 0.2 gives 0.05,
        // which is raised to 0.15 with a notice.
        ViewScale += ZOOM_STEP;
        if (ViewScale > MAX_VIEW_SCALE) {
            ViewScale = MAX_VIEW_SCALE;
            AppMessageBox(hwnd, "Maximum Zoom Out Reached!", "INFO", MB_OK | MB_ICONINFORMATION);
        }
    } else {
        ViewScale -= ZOOM_STEP;
        if (ViewScale < MIN_VIEW_SCALE) {
            ViewScale = MIN_VIEW_SCALE;
            AppMessageBox(hwnd, "Maximum Zoom In Reached!", "INFO", MB_OK | MB_ICONINFORMATION);
        }
    }
    redraw(hwnd);
}

// Moves the scene point at the middle of the window along the view's
// horizontal (right positive) or vertical (up positive) axis.
void pan(HWND hwnd, double right, double up)
{
    // The same screen direction moves different ViewCenter axes in the TOP, SIDE and FRONT views.
    // For example, Left in TOP lowers right to -10 and so raises ViewCenter[2] by 10.
    if (TopView) {
        ViewCenter[0] += up;
        ViewCenter[2] -= right;
    } else if (SideView) {
        ViewCenter[0] += right;
        ViewCenter[1] -= up;
    } else {
        ViewCenter[1] -= up;
        ViewCenter[2] -= right;
    }
    UpdateViewOffsets();
    redraw(hwnd);
}

}  // namespace

LRESULT OnKeyDown(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (wParam) {
    // VK_CLEAR is the keypad 5 with NumLock off.
    case VK_CLEAR:
        ResetViewCenter();
        redraw(hwnd);
        return 0;
    case VK_PRIOR:
        changeZoom(hwnd, true);
        return 0;
    case VK_NEXT:
        changeZoom(hwnd, false);
        return 0;
    case VK_LEFT:
        pan(hwnd, -PAN_STEP, 0.0);
        return 0;
    case VK_RIGHT:
        pan(hwnd, PAN_STEP, 0.0);
        return 0;
    case VK_UP:
        pan(hwnd, 0.0, PAN_STEP);
        return 0;
    case VK_DOWN:
        pan(hwnd, 0.0, -PAN_STEP);
        return 0;
    case VK_F1:
        ShowHelpIndex(hwnd);
        return 0;
    case VK_F5:
        ToggleMode(hwnd);
        return 0;
    case VK_F8:
        ShowOrthoView(hwnd, SetFrontView, false);
        return 0;
    case VK_F9:
        ShowOrthoView(hwnd, SetTopView, false);
        return 0;
    // Unhandled keys go to DefWindowProc, so they keep their system meaning.
    default:
        return DefWindowProcA(hwnd, msg, wParam, lParam);
    }
}

LRESULT OnChar(DrawContext* ctx, HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    switch (wParam) {
    case KEY_TAB:
        ToggleCameraView(hwnd);
        break;
    case KEY_QUICK_SAVE:
        SaveNativeScene(hwnd, QuickSaveFileName);
        break;
    case KEY_ESCAPE:
        CancelPointDrag(ctx, hwnd);
        break;
    case KEY_SPACE:
        redraw(hwnd);
        break;
    case '+':
    case '-':
        // The pick box resizes only while a tool that uses it is armed.
        if (ActivateTool || DeactivateTool)
            resizeActivator(ctx, hwnd, wParam == '+');
        break;
    case 'C':
        centreOnCursor(hwnd);
        break;
    case 'V':
        ArmCameraPlacement(hwnd, true);
        break;
    case 'v':
        ArmCameraPlacement(hwnd, false);
        break;
    case 'X':
        deleteSelection(ctx, hwnd);
        break;
    case 'c':
        // Positioning the cursor is refused while another command is still being completed.
        if (CommandBusy)
            AppMessageBox(hwnd, BUSY_TEXT, "Info", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        else
            ArmPositionCursor(hwnd);
        break;
    case 'h':
        toggleIcons(ctx);
        break;
    case 'n':
        typedClick(hwnd);
        break;
    case 'z':
        ArmZoomWindow(hwnd);
        break;
    default:
        break;
    }
    // Every character is taken, handled or not, and none reaches DefWindowProc.
    return 0;
}

LRESULT OnSysKeyDown(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    // F10 comes as a system key even without Alt; ALT_DOWN tells the two cases apart.
    if (wParam == VK_F10 && !(lParam & ALT_DOWN)) {
        ShowOrthoView(hwnd, SetSideView, false);
        return 0;
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

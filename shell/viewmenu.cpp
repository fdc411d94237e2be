/*
 * View menu commands of the main window. RunViewCommand maps a command id to a view switch or a
 * display toggle. A view switch ends an armed tool before EnterCameraView or LeaveCameraView, then
 * repaints through PM_REDRAW and updates the title. A display toggle flips its flag and repaints.
 */
#include "shell/viewmenu.h"

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "shell/mousepos.h"
#include "shell/title.h"
#include "view/camera.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/projection.h"
#include "view/surfaces.h"
#include "view/toolstate.h"

namespace {

void notImplemented(HWND hwnd) { AppMessageBox(hwnd, "Not Implemented Yet", "Info", MB_OK | MB_ICONINFORMATION); }

}  // namespace

// An armed tool holds records in the space being left, so it ends before.
void ShowOrthoView(HWND hwnd, void (*setView)(), bool repaintNow)
{
    if (CameraSpace)
        EndArmedTool(hwnd);
    LeaveCameraView();
    setView();
    // SendMessageA runs the repaint before this returns; PostMessageA leaves it queued behind
    // messages already posted.
    if (repaintNow)
        SendMessageA(hwnd, PM_REDRAW, 0, 0);
    else
        PostMessageA(hwnd, PM_REDRAW, 0, 0);
    UpdateTitle(hwnd);
}

void ToggleCameraView(HWND hwnd)
{
    EndArmedTool(hwnd);
    // PerspectiveView decides which way the toggle goes.
    if (PerspectiveView)
        LeaveCameraView();
    else
        EnterCameraView();
    UpdateTitle(hwnd);
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

// Returns true for each id it handles and false for any other, so the caller can pass the id on.
bool RunViewCommand(HWND hwnd, unsigned id)
{
    switch (id) {
    case CMD_VIEW_REDRAW:
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    case CMD_VIEW_FRONT:
        ShowOrthoView(hwnd, SetFrontView, true);
        return true;
    case CMD_VIEW_TOP:
        ShowOrthoView(hwnd, SetTopView, true);
        return true;
    case CMD_VIEW_SIDE:
        ShowOrthoView(hwnd, SetSideView, true);
        return true;
    case CMD_VIEW_CAMERA:
        ToggleCameraView(hwnd);
        return true;
    case CMD_VIEW_POINT_CLOUD:
        // The checkmark follows the new flag value.
        PointCloud = PointCloud ? 0 : 1;
        CheckMenuItem(GetMenu(hwnd), CMD_VIEW_POINT_CLOUD, MF_BYCOMMAND | (PointCloud ? MF_CHECKED : MF_UNCHECKED));
        return true;
    case CMD_DIMENSION_2D:
    case CMD_DIMENSION_3D:
        notImplemented(hwnd);
        return true;
    case CMD_VIEW_AXES:
        // Axes are repainted through InvalidateRect rather than PM_REDRAW.
        AxesShown = AxesShown ? 0 : 1;
        InvalidateRect(hwnd, nullptr, TRUE);
        return true;
    default:
        return false;
    }
}

void ArmPreview(HWND hwnd)
{
    // EndArmedTool runs only outside the camera space.
    if (!CameraSpace)
        EndArmedTool(hwnd);
    EnterCameraView();
    // A camera view that could not be entered leaves no preview to end.
    if (!CameraSpace)
        return;
    PreviewMode = 1;
    UpdateTitle(hwnd);
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void ArmZoomWindow(HWND hwnd)
{
    CancelPointDrag(&MainDrawContext, hwnd);
    ZoomTool = 1;
    const POINT at = ClientMouse(hwnd);
    ZoomMouseX = ClampToShort(at.x);
    ZoomClicks = 0;
    if (MainDrawContext.windowDC)
        DrawZoomBox(MainDrawContext.windowDC, ZoomMouseX, &ZoomHalf);
    ZoomBoxX = ZoomMouseX;
    UpdateTitle(hwnd);
}

#include "shell/editmenu.h"

#include "dialogs/idd_axis.h"
#include "dialogs/idd_rotr.h"
#include "dialogs/idd_scal.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "scene/objectmo.h"
#include "scene/util.h"
#include "shell/mainwnd.h"
#include "view/camera.h"
#include "view/erasure.h"
#include "view/mousetool.h"
#include "view/painter.h"
#include "view/palette.h"
#include "view/projection.h"
#include "view/selection.h"
#include "view/statuspopup.h"
#include "view/surfaces.h"
#include "view/toolstate.h"
#include "view/transform.h"

namespace {

const char* const BUSY_TEXT = "You Must first Complete command before another can be selected";

void copyClient(HDC to, HDC from, int width, int height)
{
    if (to && from)
        BitBlt(to, 0, 0, width, height, from, 0, 0, SRCCOPY);
}

}  // namespace

void DeleteCurrentPointCommand(HWND hwnd)
{
    EndArmedToolKeepingPick(hwnd);
    if (CurrentPoint >= 0)
        DeletePointRange(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC), CurrentPoint, CurrentPoint);
}

void DeleteActivePointsCommand(HWND hwnd)
{
    EndArmedToolKeepingPick(hwnd);
    DeleteActivePoints(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC));
}

void DeleteCurrentFaceCommand(HWND hwnd)
{
    EndArmedTool(hwnd);
    if (CurrentObject >= 0)
        DeleteObjectRange(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC), CurrentObject,
                          CurrentObject);
}

void DeleteMarkedFacesCommand(HWND hwnd)
{
    EndArmedTool(hwnd);
    DeleteMarkedObjects(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC));
}

void ChangeRadiusCommand(HWND hwnd)
{
    AppMessageBox(hwnd, "Not Implemented Yet", "Info", MB_OK | MB_ICONINFORMATION);
}

void CleanDatabaseCommand(HWND hwnd)
{
    if (StatusPopup)
        return;
    HWND popup = OpenStatusPopup();
    if (!popup)
        return;
    EndArmedTool(hwnd);
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    ShowCursor(TRUE);
    CleanDatabase(hwnd);
    ShowCursor(FALSE);
    SetCursor(previous);
    CloseStatusPopup();
}

void AddBackFacesCommand(HWND hwnd)
{
    AddBackFaces(hwnd);
    // The new faces lie exactly over the old ones, but the picture must
    // show the scene as it now is.
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void RemoveBackFacesCommand(HWND hwnd)
{
    EndArmedTool(hwnd);
    // Busy from before the popup opens until after it has closed.
    OperationBusy = 1;
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    OpenStatusPopup();
    RemoveBackFaces(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC));
    CloseStatusPopup();
    SetCursor(previous);
    OperationBusy = 0;
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void TransformActiveCommand(HWND hwnd, bool rotate)
{
    if ((rotate ? ShowRotatorDialog(hwnd) : ShowScalerDialog(hwnd)) == 0)
        return;
    // The points move, and from the camera view through scene space.
    EndArmedTool(hwnd);
    InSceneSpace([rotate] {
        if (rotate)
            RotateActive();
        else
            ScaleActive();
    });
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void ArmTwist(HWND hwnd)
{
    // A running drag has made its point active for the drag only: it ends
    // first, the point back where it was, so Twist turns the selection.
    CancelPointDrag(&MainDrawContext, hwnd);
    RECT client = {0, 0, 0, 0};
    GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    MarkObjectsOfActivePoints();
    if (MainDrawContext.windowDC)
        RedrawSelection(MainDrawContext.windowDC, SELECTEDOBJECTCOLOR, SELECTEDPOINTCOLOR);
    AboutCursor = 1;
    if (ShowRotAxisDialog(hwnd) == 0) {
        MarkObjectsOfActivePoints();
        copyClient(MainDrawContext.windowDC, MainDrawContext.memoryDC, width, height);
        return;
    }
    copyClient(MainDrawContext.memoryDC, MainDrawContext.windowDC, width, height);
    POINT centre = {ClientWidth / 2, ClientHeight / 2};
    ClientToScreen(hwnd, &centre);
    SetCursorPos(centre.x, centre.y);
    LastMouseX = static_cast<int16_t>(ClientWidth / 2);
    LastMouseY = static_cast<int16_t>(ClientHeight / 2);
    TwistTool = 1;
    CommandBusy = 1;
    UpdateTitle(hwnd);
}

void SelectAllCommand(HWND hwnd, bool select)
{
    const uint8_t flag = select ? 1 : 0;
    if (PointMode) {
        for (int32_t i = 0; PointTable && i <= LastPoint; ++i)
            if (PointTable[i])
                PointTable[i]->active = flag;
    } else {
        for (int32_t i = 0; ObjectTable && i <= LastObject; ++i)
            if (ObjectTable[i])
                ObjectTable[i]->header.active = flag;
    }
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

void CenterCursorCommand(HWND hwnd)
{
    if (MoverTool) {
        AppMessageBox(hwnd, BUSY_TEXT, "Info", MB_OK | MB_ICONINFORMATION | MB_SYSTEMMODAL);
        return;
    }
    CenterCursor(hwnd, MainDrawContext.windowDC, MainDrawContext.memoryDC);
}

/*
 * Holds the Edit menu's handlers: the picture commands that move the client area through the
 * clipboard or into a BMP file, the deletions of points and faces, Clean Database, and adding or
 * removing back faces. The deletions, Clean Database and Remove Back Faces end the armed mouse
 * tool before acting, and the deletions and Remove Back Faces work through a SurfaceEraser built
 * on the main draw context's window and memory DCs. Back-face changes ask for a repaint by posting
 * PM_REDRAW.
 */
#include "shell/editmenu.h"

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "scene/objectmo.h"
#include "scene/util.h"
#include "shell/filemenu.h"
#include "view/camera.h"
#include "view/bmpwrite.h"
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

HCURSOR showHourglass() { return SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT))); }

const char BMP_FILTER[] = "BMP File (*.bmp)\0*.bmp\0";

}  // namespace

void CopyClientArea(HWND hwnd)
{
    HCURSOR previous = showHourglass();
    HDC dc = GetDC(hwnd);
    RECT client;
    GetClientRect(hwnd, &client);
    const int width = client.right - client.left;
    const int height = client.bottom - client.top;
    HDC copyDC = CreateCompatibleDC(dc);
    // Only a positive width and height get a bitmap.
    HBITMAP picture = width > 0 && height > 0 ? CreateCompatibleBitmap(dc, width, height) : nullptr;
    if (copyDC && picture) {
        HGDIOBJ old = SelectObject(copyDC, picture);
        StretchBlt(copyDC, 0, 0, width, height, dc, 0, 0, width, height, SRCCOPY);
        SelectObject(copyDC, old);
        if (OpenClipboard(hwnd)) {
            EmptyClipboard();
            // From here on the clipboard owns the picture.
            if (SetClipboardData(CF_BITMAP, picture))
                picture = nullptr;
            CloseClipboard();
        }
        // Runs only after a successful capture, whether or not the clipboard took the bitmap.
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    if (picture)
        DeleteObject(picture);
    if (copyDC)
        DeleteDC(copyDC);
    ReleaseDC(hwnd, dc);
    SetCursor(previous);
}

void PasteClipboardPicture(HWND hwnd)
{
    HDC dc = GetDC(hwnd);
    if (OpenClipboard(hwnd)) {
        HBITMAP picture = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
        // The clipboard keeps owning the bitmap, so only the DC made for it is deleted.
        HDC pictureDC = picture ? CreateCompatibleDC(dc) : nullptr;
        if (pictureDC) {
            HGDIOBJ old = SelectObject(pictureDC, picture);
            BITMAP size;
            if (GetObjectA(picture, sizeof size, &size))
                // The window only: the next repaint takes the picture away.
                BitBlt(dc, 0, 0, size.bmWidth, size.bmHeight, pictureDC, 0, 0, SRCCOPY);
            SelectObject(pictureDC, old);
            DeleteDC(pictureDC);
        }
        CloseClipboard();
    }
    ReleaseDC(hwnd, dc);
}

void CopyClientAreaTo(HWND hwnd)
{
    // Any answer other than 1, such as a cancel, returns before the cursor is touched.
    if (AskSaveFile(hwnd, BMP_FILTER, "Save BMP File") != 1)
        return;
    HCURSOR previous = showHourglass();
    ShowCursor(TRUE);
    // It says itself when the file could not be written.
    SaveWindowBmp(hwnd, FileNameBuffer);
    ShowCursor(FALSE);
    SetCursor(previous);
}

void DeleteCurrentPointCommand(HWND hwnd)
{
    // Ends the armed tool before deleting, telling it that the delete takes the current point.
    EndArmedToolKeepingPick(hwnd, DeleteTakes::CurrentPoint);
    // A negative index means there is no current point; otherwise the range starts and ends on it,
    // for example 7 to 7.
    if (CurrentPoint >= 0)
        DeletePointRange(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC), CurrentPoint, CurrentPoint);
}

void DeleteActivePointsCommand(HWND hwnd)
{
    EndArmedToolKeepingPick(hwnd, DeleteTakes::ActivePoints);
    DeleteActivePoints(SurfaceEraser(MainDrawContext.windowDC, MainDrawContext.memoryDC));
}

void DeleteCurrentFaceCommand(HWND hwnd)
{
    EndArmedTool(hwnd);
    // Faces follow the same pattern: a negative CurrentObject leaves nothing to delete.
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
    // Refuses while a status popup is already open, before anything has changed.
    if (StatusPopup)
        return;
    HWND popup = OpenStatusPopup();
    // If no popup can be made, the armed tool is left as it was.
    if (!popup)
        return;
    EndArmedTool(hwnd);
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    ShowCursor(TRUE);
    // ShowCursor(TRUE) before and ShowCursor(FALSE) after keep the cursor display count balanced
    // around the clean-up.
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
    // Posting the message means the redraw happens after this handler has returned and the popup
    // has closed.
    PostMessageA(hwnd, PM_REDRAW, 0, 0);
}

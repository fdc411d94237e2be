/*
 * Implements the Edit menu's picture commands with plain GDI and clipboard calls: the client area
 * copied to the clipboard as a bitmap, the clipboard's bitmap drawn into the window, and the
 * client area written to a BMP file named through the save dialog. The two clipboard commands take
 * the window's DC and release it before returning, and the hourglass is shown during the copy and
 * the save.
 */
#include "shell/editcmds.h"

#include "scene/util.h"
#include "shell/filecmds.h"
#include "view/bmpwrite.h"

namespace {

// Returns the cursor it replaced, so callers can put it back.
HCURSOR showHourglass() { return SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT))); }

// Filter in the open-file dialog's format: the description and the pattern each end in a NUL, and
// the literal's own NUL ends the list.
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
    // An empty client area gets no bitmap, and the copy is then skipped.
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
        InvalidateRect(hwnd, nullptr, TRUE);
    }
    // Still set only when the clipboard did not take the bitmap.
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
    // AskSaveFile answers 1 only when a name was chosen, and it leaves that name in
    // FileNameBuffer.
    if (AskSaveFile(hwnd, BMP_FILTER, "Save BMP File") != 1)
        return;
    HCURSOR previous = showHourglass();
    ShowCursor(TRUE);
    // It says itself when the file could not be written.
    SaveWindowBmp(hwnd, FileNameBuffer);
    ShowCursor(FALSE);
    SetCursor(previous);
}

// The Edit menu: the client area to the clipboard, the clipboard's picture
// into the window and the client area to a BMP file; deletions, database
// upkeep and the back faces. Mode Toggle is shell/modetoggle's.
#pragma once

#include <windows.h>

void CopyClientArea(HWND hwnd);
void PasteClipboardPicture(HWND hwnd);
void CopyClientAreaTo(HWND hwnd);
// Deletes the current point or face (nothing without one), the active
// points or the marked faces, after ending the armed tool.
void DeleteCurrentPointCommand(HWND hwnd);
void DeleteActivePointsCommand(HWND hwnd);
void DeleteCurrentFaceCommand(HWND hwnd);
void DeleteMarkedFacesCommand(HWND hwnd);
// Says the command is not there yet.
void ChangeRadiusCommand(HWND hwnd);
// Clean Database inside the "Status" popup; does nothing while a popup is
// already open, and does not run when none can be made.
void CleanDatabaseCommand(HWND hwnd);
void AddBackFacesCommand(HWND hwnd);
void RemoveBackFacesCommand(HWND hwnd);

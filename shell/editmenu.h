// The Edit, Tools and Environment menu commands that are not mouse-tool
// arming (shell/toolcmds) nor pictures (shell/editcmds): deletions, database
// upkeep, the dialog transforms, Twist, selecting all and the cursor.
#pragma once

#include <windows.h>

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
// Rotator (rotate true) or Scaler: the dialog, then the transform of the
// active points in scene coordinates.
void TransformActiveCommand(HWND hwnd, bool rotate);
// Marks the objects that use an active point, asks for the axis and arms
// Twist about it; Cancel takes the highlighting away again.
void ArmTwist(HWND hwnd);
// Sets (select true) or clears the active flag of every point in Point Mode,
// of every object in Object Mode.
void SelectAllCommand(HWND hwnd, bool select);
// The cursor to the middle of the selection; refused while the Mover is
// armed, which measures its moves from the cursor.
void CenterCursorCommand(HWND hwnd);

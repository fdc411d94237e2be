// The Rotator dialog: three angles in degrees and the pivot of a rotation
// (RotatorAngles, AboutCursor).
#pragma once

#include <stdint.h>
#include <windows.h>

INT_PTR CALLBACK FNIDD_ROTATORDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (the angles as typed and the pivot stored), 0 after Cancel,
// Close or "Unable to display dialog".
int16_t ShowRotatorDialog(HWND owner);

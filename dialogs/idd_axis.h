// The Rotation Axis dialog: the axis the Twist tool turns about.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "view/mousetool.h"  // RotationAxis

// The axis the checked buttons give: the first checked of x, y, z, and y
// when none is.
int16_t RotationAxisFromChecks(bool x, bool y, bool z);

INT_PTR CALLBACK FNIDD_AXISDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (RotationAxis set), 0 after Cancel, Close or "Unable to display
// dialog".
int16_t ShowRotAxisDialog(HWND owner);

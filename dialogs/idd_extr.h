// The Extrude dialog: the depth of an extrusion.
#pragma once

#include <stdint.h>
#include <windows.h>

// Depth typed in the last Extrude dialog, scene units (0 after Cancel).
extern double ExtrudeDepth;

INT_PTR CALLBACK FNIDD_EXTRUDEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (ExtrudeDepth set), 0 after Cancel (ExtrudeDepth 0), Close
// (unchanged) or "Unable to display dialog".
int16_t ShowExtrudeDialog(HWND owner);

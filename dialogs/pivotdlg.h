// What the Rotator and Scaler dialogs share: three numbers and the choice
// between the 3D cursor and the centre as the pivot.
#pragma once

#include <windows.h>

// Shows the three values and checks "Cursor" when AboutCursor is 1, else
// "Center".
void FillPivotDialog(HWND dialog, const double values[3]);
// Reads the three boxes through `convert` and AboutCursor from the buttons.
void ReadPivotDialog(HWND dialog, double values[3], double (*convert)(const char* text));
// OK of both dialogs: stores the boxes into `values` through `convert` and
// gives 1, or keeps the dialog open for a number too long to read.
INT_PTR AcceptPivotDialog(HWND dialog, double values[3], double (*convert)(const char* text));

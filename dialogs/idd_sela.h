// Objects By Attributes: selects everything that uses one of the chosen
// attributes, the points of those objects in Point Mode and the objects
// themselves in Object Mode.
#pragma once

#include <stdint.h>
#include <windows.h>

// One flag per attribute while the dialog is open (LastAttribute + 2
// entries): 1 = chosen.
extern int16_t* ChosenAttributeFlags;

// Point Mode: every point is deactivated, then the points of the objects
// of kinds 1-5 whose attribute is flagged are activated. Object Mode: every
// object is deselected, then those objects are selected. `count` is the
// number of flags.
void SelectByAttributes(const int16_t* flags, int32_t count, bool pointMode);

INT_PTR CALLBACK FNIDD_SELECT_BY_ATTRIBUTEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the dialog over `owner`: 1 after OK (the selection changed), 0 after
// Cancel or when it cannot be shown.
int16_t ShowSelectByAttributeDialog(HWND owner);

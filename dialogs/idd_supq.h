// The SuperQ dialog: exponents, scales and rotations of the superquadric
// that the Super Quadric tool has just made.
#pragma once

#include <stdint.h>
#include <windows.h>

#include "scene/records.h"

// The eight fields; rotations in degrees as typed.
struct SuperQValues {
    double eps0, eps1;
    double scale[3];
    double rotation[3];
};

// Negative exponents are refused; 0 is accepted.
bool SuperQValuesAccepted(const SuperQValues& values);
// Writes the values into the record, the rotations turned into radians, and
// makes it a superquadric on `center` with `attribute`.
void StoreSuperQ(SuperQuadricRec* record, const SuperQValues& values, int32_t center, int16_t attribute);

INT_PTR CALLBACK FNIDD_SUPERQDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Fills the object at NewObjectIndex around NewPointIndex: 1 after OK, 0
// after Cancel, Close or "Unable to display dialog".
int16_t ShowSuperQDialog(HWND owner);

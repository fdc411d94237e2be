// Select Attribute: picks one attribute number, which the Change Attributes
// commands then give to faces.
#pragma once

#include <stdint.h>
#include <windows.h>

// The number picked last; kept between uses.
extern int32_t ChosenAttribute;

// What OK does with the number field `text`: an empty field keeps `chosen`,
// otherwise its leading integer (16 bits) replaces it; 1 when the result
// names an attribute 0 .. lastAttribute, else 0 with `chosen` unchanged.
int16_t AcceptChosenAttribute(const char* text, int16_t lastAttribute, int32_t* chosen);

INT_PTR CALLBACK FNIDD_MODIFYATTRIBUTEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the dialog over `owner`: 1 when a valid number was confirmed (it is
// in ChosenAttribute), 0 otherwise.
int16_t ShowMattDialog(HWND owner);

// Edit > Change Attributes > Current Face: the picked attribute for the
// current object, unless it is a wave or light source.
void ChangeCurrentFaceAttribute(HWND hwnd);
// Edit > Change Attributes > Activated Faces: the picked attribute for every
// active object but the wave and light sources.
void ChangeActiveFacesAttribute(HWND hwnd);

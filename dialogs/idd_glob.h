// The GLOBAL dialog: the global settings record, the camera and the target.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "scene/records.h"

// One edit box of the dialog and the settings entry it edits: whole entries
// are shown with "%d" and stored through a 16-bit conversion, the others
// shown with "%1.3f" and stored as typed.
struct GlobalField {
    int control;
    size_t offset;  // within GlobalRec
    bool whole;
};
constexpr int GLOBAL_FIELD_COUNT = 27;
extern const GlobalField GlobalFields[GLOBAL_FIELD_COUNT];

// The text a box shows for a value. A whole value beyond the range of int
// (or not a number) is limited first, so no conversion overflows.
void FormatGlobalValue(double value, bool whole, char* text, size_t size);
// The value a box's text stores: text that is no number stores 0.
double ParseGlobalText(const char* text, bool whole);
// Stores the text of `control` into its entry of `settings`; false for a
// control that edits no entry.
bool StoreGlobalText(GlobalRec* settings, int control, const char* text);

INT_PTR CALLBACK FNIDD_GLOBALDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs IDD_GLOBAL over `owner`: 1 after OK (everything stored, the camera
// and the target moved), 0 after Cancel, Close or "Unable to display
// dialog". After OK in the camera view the view may have become
// orthographic (the camera now on the target): the caller updates the title.
int ShowGlobalDialog(HWND owner);

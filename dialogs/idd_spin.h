// The Spin dialog: the number of sections of a spin.
#pragma once

#include <stdint.h>
#include <windows.h>

// Sections typed in the last Spin dialog (0 after Cancel).
extern int16_t SpinSections;

// The sections a text gives: the leading whole number kept in 16 bits.
int16_t SpinSectionsFromText(const char* text);

INT_PTR CALLBACK FNIDD_SPINDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (SpinSections set), 0 after Cancel (SpinSections 0), Close
// (unchanged) or "Unable to display dialog".
int16_t ShowSpinDialog(HWND owner);

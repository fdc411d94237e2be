// The Lamp dialog: kind and colour of the light source that the Light Source
// tool has just made (CurrentLightSource).
#pragma once

#include <stdint.h>
#include <windows.h>

// A colour component 0..1 as its box shows it (truncated to a whole number;
// a value far out of range is limited before the conversion), and a typed
// number as the record stores it.
int LampShownComponent(double component);
double LampStoredComponent(double typed);

INT_PTR CALLBACK FNIDD_LAMPDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (colour and kind stored), 0 after Cancel, Close or "Unable to
// display dialog".
int16_t ShowLampDialog(HWND owner);

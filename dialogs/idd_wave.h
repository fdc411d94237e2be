// The Wave Source dialog: amplitude and damping of the wave source that the
// Wave Source tool has just made.
#pragma once

#include <stdint.h>
#include <windows.h>

// The refusals of an amplitude and a damping, in the order they are shown:
// the number of texts put into `messages` (0 when both are accepted).
int WaveRangeMessages(double amplitude, double damping, const char* messages[2]);

INT_PTR CALLBACK FNIDD_WAVEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// Fills the object at NewObjectIndex: 1 after OK, 0 after Cancel, Close or
// "Unable to display dialog".
int16_t ShowWaveDialog(HWND owner);

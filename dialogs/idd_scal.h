// The Scaler dialog: three factors and the pivot of a scaling
// (ScalerFactors, AboutCursor).
#pragma once

#include <stdint.h>
#include <windows.h>

// The factor a text gives: its absolute value, and 1 for 0 (also for text
// that is no number).
double ScalerFactorFromText(const char* text);

INT_PTR CALLBACK FNIDD_SCALERDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (factors and pivot stored), 0 after Cancel, Close or "Unable to
// display dialog".
int16_t ShowScalerDialog(HWND owner);

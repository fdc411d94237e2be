// The Coordinates dialog: a position typed for the next click of a placing
// tool, absolute or relative to CursorCopy.
#pragma once

#include <stdint.h>
#include <windows.h>

// Stores a typed position: absolute, it becomes TypedCoords and CursorCopy
// and AboutCursor 1; relative, each axis of CursorCopy moves by the typed
// value, TypedCoords gets the result and AboutCursor 0. A sum that is not a
// finite number leaves that axis where it was.
void ApplyTypedPosition(bool absolute, const double typed[3]);

INT_PTR CALLBACK FNIDD_CORDDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);
// 1 after OK (the globals above set), 0 after Cancel, Close or "Unable to
// display dialog" (nothing changed).
int16_t ShowCordDialog(HWND owner);

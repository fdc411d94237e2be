// Where the mouse is, for the commands and keys that start a tool's feedback
// at the pointer.
#pragma once

#include <stdint.h>
#include <windows.h>

// The mouse pointer in the window's client coordinates.
inline POINT ClientMouse(HWND hwnd)
{
    POINT at = {0, 0};
    GetCursorPos(&at);
    ScreenToClient(hwnd, &at);
    return at;
}

// A client coordinate as the 16-bit window position the tools keep.
inline int16_t ClampToShort(long v) { return static_cast<int16_t>(v < -32768 ? -32768 : v > 32767 ? 32767 : v); }

// The picture commands of the Edit menu: the client area to the clipboard,
// the clipboard's picture into the window, and the client area to a BMP file.
#pragma once

#include <windows.h>

void CopyClientArea(HWND hwnd);
void PasteClipboardPicture(HWND hwnd);
void CopyClientAreaTo(HWND hwnd);

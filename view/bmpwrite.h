// Writes the picture of a window's client area, as the screen shows it, to a
// BMP file.
#pragma once

#include <stdint.h>
#include <windows.h>

// The shape of the file for a client area of width x height pixels.
// bitsPerPixel 8: the palette display's own file, palette indices with a
// colour table of the paletteSize system colours and one zero entry.
// bitsPerPixel 24: a standard bottom-up 24-bit file without a
// colour table (paletteSize is ignored).
struct BmpLayout {
    int32_t width;
    int32_t height;
    uint16_t bitsPerPixel;
    uint32_t colourEntries;  // entries of 4 bytes in the colour table
    uint32_t rowSize;        // bytes of one stored row, padding included
    uint32_t pixelOffset;    // where the rows start
    uint32_t fileSize;
};
constexpr size_t BMP_HEADERS_SIZE = 54;
// False when the picture is empty or its file could not be described in the
// format's 32-bit fields.
bool ComputeBmpLayout(int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t paletteSize, BmpLayout* layout);
// The 14-byte file header and the 40-byte information header.
void FillBmpHeaders(const BmpLayout& layout, uint8_t headers[BMP_HEADERS_SIZE]);

// Writes the client area of `window` to `path` through a temporary file that
// replaces the old one only when the whole picture is written: 1 when the
// file was written, 0 when not (a warning says why, with the system's cause
// where it gave one, and the old file, if any, stays).
int16_t SaveWindowBmp(HWND window, const char* path);

// An information beep, then `text` in a "Warning" box owned by the window
// that has the focus.
int ShowWarning(const char* text);

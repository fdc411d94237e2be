/*
 * Captures a rectangle of the screen into a 24-bit DIB section and writes it as a BMP: a file
 * header, the info header, then the raw bottom-up rows. Returns false for an empty size, when the
 * bitmap cannot be made, or when opening, writing or closing the file fails. The memory DC and the
 * screen DC are released on every path that takes them.
 */
#include "tests/tools/screencap.h"

#include <stdio.h>
#include <windows.h>

bool SaveScreenBmp(const char* path, int left, int top, int width, int height)
{
    // A zero or negative size returns before any DC is taken.
    if (width <= 0 || height <= 0)
        return false;
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    bool written = false;
    if (bitmap) {
        HGDIOBJ old = SelectObject(memory, bitmap);
        BitBlt(memory, 0, 0, width, height, screen, left, top, SRCCOPY);
        // Makes sure BitBlt has finished writing the section's bits before they are read directly
        // through bits.
        GdiFlush();

        // Each row is padded to 4 bytes: a width of 3 gives 9 bytes, rounded up to 12.
        const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
        const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
        BITMAPFILEHEADER file = {};
        file.bfType = 0x4D42;
        file.bfOffBits = sizeof file + sizeof info.bmiHeader;
        file.bfSize = file.bfOffBits + imageBytes;
        FILE* out = fopen(path, "wb");
        written = out && fwrite(&file, sizeof file, 1, out) == 1 &&
                  fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                  fwrite(bits, 1, imageBytes, out) == imageBytes;
        // A failed close also counts as failure, since the data may not have reached the file.
        if (out && fclose(out) != 0)
            written = false;
        SelectObject(memory, old);
        DeleteObject(bitmap);
    }
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return written;
}

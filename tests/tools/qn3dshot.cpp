// Waits for the program's main window, saves the whole screen as a 24-bit
// BMP and ends the program. Used by scripts/screenshot.sh.
//   qn3dshot OUT.bmp [settle-ms]
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

#include <vector>

#include "resources/ids.h"

int main(int argc, char** argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: qn3dshot OUT.bmp [settle-ms]\n");
        return 2;
    }
    const DWORD settle = argc > 2 ? static_cast<DWORD>(atoi(argv[2])) : 2000;
    HWND main = nullptr;
    for (int tries = 0; tries < 300 && !main; ++tries) {
        main = FindWindowA("quarnel3d", nullptr);
        if (!main)
            Sleep(100);
    }
    if (!main) {
        fprintf(stderr, "qn3dshot: the main window did not appear\n");
        return 1;
    }
    Sleep(settle);

    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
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
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    GdiFlush();

    const DWORD rowBytes = (static_cast<DWORD>(width) * 3 + 3) & ~3u;
    const DWORD imageBytes = rowBytes * static_cast<DWORD>(height);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info.bmiHeader;
    file.bfSize = file.bfOffBits + imageBytes;
    FILE* out = fopen(argv[1], "wb");
    bool written = out && fwrite(&file, sizeof file, 1, out) == 1 &&
                   fwrite(&info.bmiHeader, sizeof info.bmiHeader, 1, out) == 1 &&
                   fwrite(bits, 1, imageBytes, out) == imageBytes;
    if (out && fclose(out) != 0)
        written = false;

    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    PostMessageA(main, WM_COMMAND, CMD_QUIT, 0);
    if (!written) {
        fprintf(stderr, "qn3dshot: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}

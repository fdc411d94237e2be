/*
 * Saves a window's client area to a BMP file. describeWindow reads the client size and, on an
 * 8-bit palette display, the system palette; ComputeBmpLayout turns these into row size, pixel
 * offset and file size, and FillBmpHeaders writes the 54 header bytes. The rows then come either
 * as palette indices through a one-row bitmap or as 24-bit colour through a DIB section. Every
 * write goes through one SafeFile, whose failed flag, once set, keeps CommitSafeFile from
 * replacing the old file.
 */
#include "view/bmpwrite.h"

#include <stdio.h>
#include <string.h>

#include <vector>

#include "platform/seams.h"
#include "plugins/support/safefile.h"

namespace {

// Little-endian, low byte first: 0x1234 is stored as 34 12.
void put16(uint8_t* at, uint16_t value)
{
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
}

void put32(uint8_t* at, uint32_t value)
{
    // Byte k holds bits 8k to 8k+7, so the least significant byte comes first.
    for (int k = 0; k < 4; ++k)
        at[k] = uint8_t(value >> (8 * k));
}

// Keeps the first failure of a run of writes, which go to the temporary
// file that takes the target's place only when all of them succeeded.
struct BmpFile {
    // Not owned: it points at the SafeFile that SaveWindowBmp opens and commits.
    SafeFile* safe;
    bool failed() const { return safe->failed; }
    void fail() { safe->failed = true; }
    void write(const void* data, size_t count) { WriteSafe(safe, data, count); }
};

// Reads the rows through a one-row bitmap as the palette display keeps
// them: each pixel is its palette index.
bool writePaletteRows(BmpFile& out, HDC windowDC, const BmpLayout& layout)
{
    HDC rowDC = CreateCompatibleDC(windowDC);
    HBITMAP row = CreateCompatibleBitmap(windowDC, layout.width, 1);
    // Device rows are padded to whole 16-bit words.
    std::vector<uint8_t> bits((size_t(layout.width) + 1) & ~size_t(1));
    // Only width bytes are copied into it, so the padding up to rowSize stays zero; width 5 reads
    // 6 device bytes and stores 8.
    std::vector<uint8_t> stored(layout.rowSize, 0);
    bool made = rowDC && row;
    if (made) {
        HGDIOBJ old = SelectObject(rowDC, row);
        // BMP rows go bottom first, so y runs from height-1 down to 0, and the loop stops once any
        // write has failed.
        for (int32_t y = layout.height - 1; y >= 0 && !out.failed(); --y) {
            BitBlt(rowDC, 0, 0, layout.width, 1, windowDC, 0, y, SRCCOPY);
            // A failed read marks the file failed, so the partial picture is never committed.
            if (GetBitmapBits(row, LONG(bits.size()), bits.data()) == 0) {
                out.fail();
                break;
            }
            memcpy(stored.data(), bits.data(), size_t(layout.width));
            out.write(stored.data(), stored.size());
        }
        SelectObject(rowDC, old);
    }
    if (row)
        DeleteObject(row);
    if (rowDC)
        DeleteDC(rowDC);
    // Reports only whether the DC and bitmap were made; a failed read or write shows in out's flag
    // instead.
    return made;
}

// Copies the client area into a 24-bit picture of our own and writes it
// bottom row first, a band of rows at a time.
bool writeColourRows(BmpFile& out, HDC windowDC, const BmpLayout& layout)
{
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = layout.width;
    info.bmiHeader.biHeight = layout.height;  // bottom-up, as the file stores it
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HDC copyDC = CreateCompatibleDC(windowDC);
    HBITMAP copy = CreateDIBSection(windowDC, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    // The pixel pointer is needed because the rows are written straight from the section's memory.
    const bool made = copyDC && copy && pixels;
    if (made) {
        HGDIOBJ old = SelectObject(copyDC, copy);
        // A failed copy still lets the write below run, but the failed flag keeps the old file.
        if (!BitBlt(copyDC, 0, 0, layout.width, layout.height, windowDC, 0, 0, SRCCOPY))
            out.fail();
        // Makes sure GDI has finished drawing into the section before its memory is read.
        GdiFlush();
        // The section's rows are already padded to four bytes, bottom row first.
        out.write(pixels, size_t(layout.rowSize) * size_t(layout.height));
        SelectObject(copyDC, old);
    }
    if (copy)
        DeleteObject(copy);
    if (copyDC)
        DeleteDC(copyDC);
    return made;
}

// What the file will hold, from the display behind the window.
bool describeWindow(HWND window, HDC dc, BmpLayout* layout, std::vector<PALETTEENTRY>* palette)
{
    RECT client;
    if (!GetClientRect(window, &client))
        return false;
    // An 8-bit file is made only on a palette device with exactly 8 bits per pixel; every other
    // display gets 24-bit.
    const bool palettes = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) && GetDeviceCaps(dc, BITSPIXEL) == 8;
    uint32_t entries = 0;
    if (palettes) {
        const int size = GetDeviceCaps(dc, SIZEPALETTE);
        // A reported size outside 1..256 leaves an empty palette, so the colour table holds only
        // the extra zero entry.
        entries = size > 0 && size <= 256 ? uint32_t(size) : 0;
        palette->assign(entries, PALETTEENTRY{});
        if (entries && GetSystemPaletteEntries(dc, 0, entries, palette->data()) != entries)
            return false;
    }
    return ComputeBmpLayout(client.right - client.left, client.bottom - client.top, palettes ? 8 : 24, entries,
                            layout);
}

}  // namespace

bool ComputeBmpLayout(int32_t width, int32_t height, uint16_t bitsPerPixel, uint32_t paletteSize, BmpLayout* layout)
{
    // Width and height must be positive, the depth 8 or 24, and the palette at most 256 entries.
    if (width <= 0 || height <= 0 || (bitsPerPixel != 8 && bitsPerPixel != 24) || paletteSize > 256)
        return false;
    const uint64_t rowBytes = uint64_t(width) * (bitsPerPixel / 8);
    const uint64_t rowSize = (rowBytes + 3) & ~uint64_t(3);
    // One zero entry follows the palette. Width 5, 8-bit, 256 colours: rowBytes 5, rowSize 8,
    // entries 257, offset 54+1028=1082, size 1082+8*height.
    const uint64_t entries = bitsPerPixel == 8 ? uint64_t(paletteSize) + 1 : 0;
    const uint64_t offset = BMP_HEADERS_SIZE + 4 * entries;
    const uint64_t size = offset + rowSize * uint64_t(height);
    // The file size field is 32 bits, so larger pictures are refused.
    if (size > 0xFFFFFFFFu)
        return false;
    layout->width = width;
    layout->height = height;
    layout->bitsPerPixel = bitsPerPixel;
    layout->colourEntries = uint32_t(entries);
    layout->rowSize = uint32_t(rowSize);
    layout->pixelOffset = uint32_t(offset);
    layout->fileSize = uint32_t(size);
    return true;
}

void FillBmpHeaders(const BmpLayout& layout, uint8_t headers[BMP_HEADERS_SIZE])
{
    memset(headers, 0, BMP_HEADERS_SIZE);
    headers[0] = 'B';
    headers[1] = 'M';
    put32(headers + 2, layout.fileSize);
    put32(headers + 10, layout.pixelOffset);
    // 40 is the information header's own size; one plane follows.
    put32(headers + 14, 40);
    put32(headers + 18, uint32_t(layout.width));
    put32(headers + 22, uint32_t(layout.height));
    put16(headers + 26, 1);
    put16(headers + 28, layout.bitsPerPixel);
    // Compression, image size, resolutions and colour counts stay 0.
}

int ShowWarning(const char* text)
{
    MessageBeep(MB_ICONASTERISK);
    AppMessageBox(GetFocus(), text, "Warning", MB_OK | MB_ICONINFORMATION);
    return 0;
}

int16_t SaveWindowBmp(HWND window, const char* path)
{
    // The wait cursor is restored after the DC is released, whatever the outcome.
    HCURSOR previous = SetCursor(LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_WAIT)));
    // Clears any earlier cause, so the warning shows only this attempt's.
    ForgetSaveFailure();
    HDC dc = GetDC(window);
    BmpLayout layout;
    std::vector<PALETTEENTRY> palette;
    const char* failure = nullptr;
    if (!dc || !describeWindow(window, dc, &layout, &palette)) {
        failure = "The window has no picture to save";
    } else if (SafeFile safe; OpenSafeFile(&safe, path)) {
        BmpFile out = {&safe};
        uint8_t headers[BMP_HEADERS_SIZE];
        FillBmpHeaders(layout, headers);
        out.write(headers, sizeof headers);
        bool rows;
        if (layout.bitsPerPixel == 8) {
            // Entries are blue, green, red and a reserved byte; the extra entry and the reserved
            // bytes stay zero.
            std::vector<uint8_t> table(size_t(layout.colourEntries) * 4, 0);
            for (size_t k = 0; k < palette.size(); ++k) {
                table[4 * k] = palette[k].peBlue;
                table[4 * k + 1] = palette[k].peGreen;
                table[4 * k + 2] = palette[k].peRed;
            }
            out.write(table.data(), table.size());
            rows = writePaletteRows(out, dc, layout);
        } else {
            rows = writeColourRows(out, dc, layout);
        }
        // Rows are false when the GDI objects could not be made, which also keeps the old file.
        if (!rows)
            out.fail();
        // Half a picture is worse than none: the old file stays.
        if (!CommitSafeFile(&safe))
            failure = "Can't write file";
    } else {
        failure = "Can't open file";
    }
    if (dc)
        ReleaseDC(window, dc);
    SetCursor(previous);
    if (failure) {
        char cause[SAFE_PATH_SIZE + 96];
        // The system's cause, if it gave one, goes on its own line under the failure text.
        const bool told = SaveFailureCause(cause, sizeof cause);
        ForgetSaveFailure();
        char text[SAFE_PATH_SIZE + 160];
        snprintf(text, sizeof text, "%s%s%s", failure, told ? "\n" : "", told ? cause : "");
        ShowWarning(text);
        return 0;
    }
    return 1;
}

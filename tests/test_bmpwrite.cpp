// The client area as a picture: Copy and Paste through the clipboard, and
// Copy To a BMP file.
#include <stdio.h>

#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/support/filetest.h"
#include "tests/support/testsupport.h"
#include "view/bmpwrite.h"
#include "view/surfaces.h"

using qntest::FileDialogStub;
using qntest::MainWindowTest;
using qntest::ScratchDir;

namespace {

// Assembles four bytes as a little-endian value; the last byte is widened to uint32_t before
// shifting by 24 so that a byte of 0x80 or more does not overflow a signed int.
uint32_t read32(const std::vector<uint8_t>& bytes, size_t at)
{
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& bytes, size_t at) { return uint16_t(bytes[at] | bytes[at + 1] << 8); }

// Reads the whole file byte by byte. A file that cannot be opened gives an empty vector, so the
// size assertions that follow fail instead of reading past the end.
std::vector<uint8_t> readFile(const std::string& path)
{
    std::vector<uint8_t> bytes;
    if (FILE* file = fopen(path.c_str(), "rb")) {
        int c;
        while ((c = fgetc(file)) != EOF)
            bytes.push_back(uint8_t(c));
        fclose(file);
    }
    return bytes;
}

struct LayoutCase {
    int32_t width, height;
    uint16_t bits;
    uint32_t palette;
    // Expected results for one picture. Rows round up to four bytes: 641 pixels at 8 bits gives
    // 641 bytes, padded to 644. The pixel offset is 54 header bytes plus four per colour entry, so
    // 257 entries give 54 + 1028 = 1082.
    uint32_t rowSize, pixelOffset, fileSize, colourEntries;
};

// Row sizes, offsets and sizes worked out by hand from the file layout.
const LayoutCase kLayouts[] = {
    {641, 480, 8, 256, 644, 1082, 1082 + 644 * 480, 257},  // three bytes of padding
    {640, 480, 8, 256, 640, 1082, 1082 + 640 * 480, 257},  // none
    {5, 2, 8, 16, 8, 122, 122 + 16, 17},
    {3, 1, 8, 0, 4, 58, 62, 1},                             // no palette: the zero entry only
    {641, 480, 24, 256, 1924, 54, 54 + 1924 * 480, 0},     // 1923 bytes of pixels, one of padding
    {640, 3, 24, 0, 1920, 54, 54 + 1920 * 3, 0},
    {1, 1, 24, 0, 4, 54, 58, 0},
};

// Checks each worked case against both the computed layout and the bytes that FillBmpHeaders
// writes, field by field at their file offsets.
TEST(BmpLayout, HeadersCarryTheRowsOffsetsAndSizes)
{
    for (const LayoutCase& c : kLayouts) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.bits);
        BmpLayout layout;
        ASSERT_TRUE(ComputeBmpLayout(c.width, c.height, c.bits, c.palette, &layout));
        EXPECT_EQ(layout.rowSize, c.rowSize);
        EXPECT_EQ(layout.colourEntries, c.colourEntries);
        std::vector<uint8_t> headers(BMP_HEADERS_SIZE);
        FillBmpHeaders(layout, headers.data());
        EXPECT_EQ(headers[0], 'B');
        EXPECT_EQ(headers[1], 'M');
        EXPECT_EQ(read32(headers, 2), c.fileSize);
        EXPECT_EQ(read32(headers, 6), 0u);
        EXPECT_EQ(read32(headers, 10), c.pixelOffset);
        EXPECT_EQ(read32(headers, 14), 40u);
        EXPECT_EQ(int32_t(read32(headers, 18)), c.width);
        EXPECT_EQ(int32_t(read32(headers, 22)), c.height);
        EXPECT_EQ(read16(headers, 26), 1);
        EXPECT_EQ(read16(headers, 28), c.bits);
        // Every header field from offset 30 up to BMP_HEADERS_SIZE must be zero.
        for (size_t at = 30; at < BMP_HEADERS_SIZE; at += 4)
            EXPECT_EQ(read32(headers, at), 0u) << "at " << at;
    }
}

TEST(BmpLayout, NoFileForAnEmptyOrOversizedPicture)
{
    const struct {
        int32_t width, height;
        uint16_t bits;
    } refused[] = {{0, 10, 24}, {10, 0, 24}, {-5, 10, 8}, {10, 10, 16}, {70000, 70000, 24}};
    for (const auto& c : refused) {
        BmpLayout layout;
        EXPECT_FALSE(ComputeBmpLayout(c.width, c.height, c.bits, 0, &layout)) << c.width << " x " << c.height;
    }
}

class PictureTest : public MainWindowTest {
protected:
    void SetUp() override
    {
        MainWindowTest::SetUp();
        GetClientRect(window(), &client);
        // The probes below reach (30, 25), so the client area must be larger than that for them to
        // land inside it.
        ASSERT_GT(client.right, 40);
        ASSERT_GT(client.bottom, 30);
    }
    // Grey everywhere, a red block at (10, 5)-(30, 25) and a blue pixel at
    // the right edge, half-way down (the status bar covers the bottom),
    // drawn straight into the window.
    void drawPattern()
    {
        HDC dc = GetDC(window());
        fill(dc, client, kGrey);
        fill(dc, RECT{10, 5, 30, 25}, kRed);
        SetPixel(dc, client.right - 1, client.bottom / 2, kBlue);
        ReleaseDC(window(), dc);
    }
    static void fill(HDC dc, const RECT& area, COLORREF colour)
    {
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &area, brush);
        DeleteObject(brush);
    }
    void command(unsigned id) { SendMessageA(window(), WM_COMMAND, id, 0); }

    static constexpr COLORREF kGrey = RGB(128, 128, 128);
    static constexpr COLORREF kRed = RGB(255, 0, 0);
    static constexpr COLORREF kBlue = RGB(0, 0, 255);
    RECT client;
};

// A 24-bit file's pixel at (x, y) counted from the top, as RGB().
COLORREF filePixel(const std::vector<uint8_t>& file, int x, int y)
{
    const int32_t width = int32_t(read32(file, 18));
    const int32_t height = int32_t(read32(file, 22));
    // Rows of 24-bit pixels are padded to a multiple of four bytes: a width of 641 gives 1923 + 3
    // = 1926, masked down to 1924.
    const size_t row = (size_t(width) * 3 + 3) & ~size_t(3);
    // Rows are stored bottom-up, so row y from the top is row height - 1 - y in the file. The
    // three bytes are blue, green, red, which is why they are swapped back into RGB().
    const size_t at = read32(file, 10) + row * size_t(height - 1 - y) + 3 * size_t(x);
    return RGB(file[at + 2], file[at + 1], file[at]);
}

TEST_F(PictureTest, CopyToWritesTheClientAreaAsTheScreenShowsIt)
{
    ScratchDir folder;
    const std::string path = folder.path() + "\\picture.bmp";
    FileDialogStub files;
    files.choose(path);
    drawPattern();

    command(CMD_EDIT_COPY_TO);

    ASSERT_EQ(files.calls().size(), 1u);
    EXPECT_TRUE(files.calls()[0].save);
    EXPECT_EQ(files.calls()[0].title, "Save BMP File");
    // The length is passed explicitly because the filter holds embedded NULs: 16 + 1 + 5 + 1 = 23
    // bytes. Constructing from the literal alone would stop at the first NUL.
    EXPECT_EQ(files.calls()[0].filter, std::string("BMP File (*.bmp)\0*.bmp\0", 23));
    // A successful save must show no message box, so each box that appears is reported as a
    // failure.
    for (const auto& box : boxes.boxes())
        ADD_FAILURE() << box.text;

    const std::vector<uint8_t> file = readFile(path);
    ASSERT_GE(file.size(), BMP_HEADERS_SIZE);
    // The size written in the header must match the actual file length.
    EXPECT_EQ(read32(file, 2), file.size());
    EXPECT_EQ(int32_t(read32(file, 18)), client.right);
    EXPECT_EQ(int32_t(read32(file, 22)), client.bottom);
    ASSERT_EQ(read16(file, 28), 24);
    const size_t row = (size_t(client.right) * 3 + 3) & ~size_t(3);
    // The file must end exactly after the last padded row, with no extra bytes.
    ASSERT_EQ(file.size(), read32(file, 10) + row * size_t(client.bottom));

    const struct {
        int x, y;
        COLORREF colour;
    } probes[] = {
        {0, 0, kGrey},   {10, 5, kRed},   {29, 24, kRed}, {30, 24, kGrey}, {29, 25, kGrey},
        {9, 5, kGrey},   {10, 4, kGrey},  {int(client.right) - 1, int(client.bottom) / 2, kBlue},
        {int(client.right) - 2, int(client.bottom) / 2, kGrey},
    };
    for (const auto& p : probes)
        EXPECT_EQ(filePixel(file, p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
}

TEST_F(PictureTest, CopyToAFolderThatDoesNotExistWarnsAndWritesNothing)
{
    ScratchDir folder;
    FileDialogStub files;
    files.choose(folder.path() + "\\missing\\picture.bmp");

    command(CMD_EDIT_COPY_TO);

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't open file\nThe folder does not exist.");
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_TRUE(folder.files().empty());
    // Calling SaveWindowBmp directly with a path in a missing folder also returns 0.
    EXPECT_EQ(SaveWindowBmp(window(), (folder.path() + "\\missing\\again.bmp").c_str()), 0);
}

TEST_F(PictureTest, CopyToCancelledWritesNothingAndSaysNothing)
{
    ScratchDir folder;
    FileDialogStub files;
    files.cancel();

    command(CMD_EDIT_COPY_TO);

    EXPECT_EQ(files.calls().size(), 1u);
    EXPECT_TRUE(boxes.boxes().empty());
    EXPECT_TRUE(folder.files().empty());
}

TEST_F(PictureTest, AWindowWithoutAClientAreaWritesNoFile)
{
    ScratchDir folder;
    // Resizing the window to zero size leaves it with an empty client area, which the next line
    // confirms.
    SetWindowPos(window(), nullptr, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    RECT now;
    GetClientRect(window(), &now);
    ASSERT_TRUE(now.right <= 0 || now.bottom <= 0);

    EXPECT_EQ(SaveWindowBmp(window(), (folder.path() + "\\empty.bmp").c_str()), 0);

    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Warning");
    EXPECT_TRUE(folder.files().empty());
}

// The clipboard's picture as pixels, with its size.
struct ClipboardPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;  // top-down, 0x00RRGGBB
    // Looks up a pixel in the top-down buffer and unpacks it into a COLORREF.
    COLORREF at(int x, int y) const
    {
        const uint32_t p = pixels[size_t(y) * size_t(width) + size_t(x)];
        return RGB(p >> 16 & 0xFF, p >> 8 & 0xFF, p & 0xFF);
    }
};

ClipboardPicture readClipboard(HWND owner)
{
    ClipboardPicture picture;
    // If the clipboard cannot be opened, the picture keeps a size of 0 x 0, so the size assertions
    // in the caller fail.
    if (!OpenClipboard(owner))
        return picture;
    if (HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP))) {
        BITMAP size;
        GetObjectA(bitmap, sizeof size, &size);
        picture.width = size.bmWidth;
        picture.height = size.bmHeight;
        picture.pixels.resize(size_t(size.bmWidth) * size_t(size.bmHeight));
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = size.bmWidth;
        // A negative height asks GetDIBits for top-down rows. With 32 bits per pixel and BI_RGB,
        // each little-endian uint32_t reads as 0x00RRGGBB.
        info.bmiHeader.biHeight = -size.bmHeight;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        // GetDIBits needs a device context to convert the bitmap, so the screen's DC is borrowed
        // and released straight after.
        HDC screen = GetDC(nullptr);
        GetDIBits(screen, bitmap, 0, UINT(size.bmHeight), picture.pixels.data(), &info, DIB_RGB_COLORS);
        ReleaseDC(nullptr, screen);
    }
    CloseClipboard();
    return picture;
}

TEST_F(PictureTest, CopyPutsTheClientAreaOnTheClipboard)
{
    drawPattern();

    command(CMD_EDIT_COPY);

    const ClipboardPicture picture = readClipboard(window());
    ASSERT_EQ(picture.width, client.right);
    ASSERT_EQ(picture.height, client.bottom);
    EXPECT_EQ(picture.at(0, 0), kGrey);
    EXPECT_EQ(picture.at(10, 5), kRed);
    EXPECT_EQ(picture.at(29, 24), kRed);
    EXPECT_EQ(picture.at(30, 25), kGrey);
    EXPECT_EQ(picture.at(client.right - 1, client.bottom / 2), kBlue);
}

TEST_F(PictureTest, PasteDrawsIntoTheWindowOnlyNotIntoTheBackingStore)
{
    drawPattern();
    command(CMD_EDIT_COPY);
    // Lets any queued messages run before the backing store is sampled.
    qntest::PumpUntilIdle();
    const COLORREF stored = GetPixel(MainDrawContext.memoryDC, 15, 10);
    // The pattern was drawn straight into the window, so the backing store must not already hold
    // red. Otherwise the final check could not tell a paste into the store apart from no change.
    ASSERT_NE(stored, kRed);
    HDC dc = GetDC(window());
    // Painting the window green means any red or grey found afterwards can only have come from the
    // pasted picture.
    fill(dc, client, RGB(0, 128, 0));
    ReleaseDC(window(), dc);

    command(CMD_EDIT_PASTE);

    dc = GetDC(window());
    EXPECT_EQ(GetPixel(dc, 15, 10), kRed);
    // A grey pixel away from the red block shows that the whole picture was pasted, not only the
    // block.
    EXPECT_EQ(GetPixel(dc, 2, 2), kGrey);
    ReleaseDC(window(), dc);
    // The backing store must still hold the pixel sampled before the paste.
    EXPECT_EQ(GetPixel(MainDrawContext.memoryDC, 15, 10), stored);
}

}  // namespace

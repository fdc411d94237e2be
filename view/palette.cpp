/*
 * Builds and releases the process-wide palette. BuildColorTables points ColorTable, BrushTable and
 * PenTable at static arrays, copies the 16 colours, and creates one solid brush and one one-pixel
 * pen per colour. FreeColorTables deletes those objects and sets the three pointers back to null.
 * BrushTable doubles as the "built" flag, so a second build frees the earlier handles before it
 * creates new ones.
 */
#include "view/palette.h"

COLORREF* ColorTable = nullptr;
HBRUSH* BrushTable = nullptr;
HPEN* PenTable = nullptr;

ColorIndex ACTIVATORCOLOR = YELLOW, SELECTEDPOINTCOLOR = YELLOW, DEACTIVATORCOLOR = RED,
           DESELECTEDPOINTCOLOR = RED, SELECTEDOBJECTCOLOR = MAGENTA, DESELECTEDOBJECTCOLOR = WHITE,
           BACKGROUNDCOLOR = BLACK, TEXTCOLOR = WHITE, VIEWERCOLOR = BLUE, TARGETCOLOR = BROWN,
           CURSORCOLOR = LIGHTCYAN, ORIGINCOLOR = BLUE, AXISCOLOR = BLUE;

namespace {

const COLORREF paletteColors[PALETTE_SIZE] = {
    RGB(0, 0, 0),       RGB(0, 0, 255),     RGB(0, 255, 0),     RGB(0, 255, 255),
    RGB(255, 0, 0),     RGB(255, 0, 255),   RGB(128, 42, 42),   RGB(192, 192, 192),
    RGB(96, 96, 96),    RGB(128, 128, 255), RGB(128, 255, 128), RGB(128, 255, 255),
    RGB(255, 128, 128), RGB(255, 128, 255), RGB(255, 255, 0),   RGB(255, 255, 255),
};

// The tables live for the whole process, so they are static: building the
// palette cannot run out of memory.
COLORREF colorStorage[PALETTE_SIZE];
HBRUSH brushStorage[PALETTE_SIZE];
HPEN penStorage[PALETTE_SIZE];

}  // namespace

COLORREF PaletteBrushColor(ColorIndex index)
{
    // Only the LIGHTGRAY brush departs from the table: it is mid grey (128) instead of the table's
    // 192, while its pen keeps 192.
    if (index == LIGHTGRAY)
        return RGB(128, 128, 128);
    return paletteColors[index];
}

void BuildColorTables()
{
    if (BrushTable)
        FreeColorTables();
    ColorTable = colorStorage;
    BrushTable = brushStorage;
    PenTable = penStorage;
    for (ColorIndex i = 0; i < PALETTE_SIZE; ++i)
        ColorTable[i] = paletteColors[i];
    for (ColorIndex i = 0; i < PALETTE_SIZE; ++i)
        BrushTable[i] = CreateSolidBrush(PaletteBrushColor(i));
    for (ColorIndex i = 0; i < PALETTE_SIZE; ++i)
        PenTable[i] = CreatePen(PS_SOLID, 1, paletteColors[i]);
}

void FreeColorTables()
{
    if (BrushTable)
        for (int i = 0; i < PALETTE_SIZE; ++i)
            if (BrushTable[i])
                DeleteObject(BrushTable[i]);
    if (PenTable)
        for (int i = 0; i < PALETTE_SIZE; ++i)
            if (PenTable[i])
                DeleteObject(PenTable[i]);
    // The slots are cleared as well as the pointers, so no deleted handle stays in storage. The
    // checks above also skip any slot whose creation returned null.
    for (int i = 0; i < PALETTE_SIZE; ++i) {
        brushStorage[i] = nullptr;
        penStorage[i] = nullptr;
    }
    ColorTable = nullptr;
    BrushTable = nullptr;
    PenTable = nullptr;
}

// The fixed 16-colour palette all drawing uses: a colour table, one solid
// brush and one one-pixel pen per colour.
#pragma once

#include <stdint.h>
#include <windows.h>

typedef int16_t ColorIndex;  // 0..15
enum : ColorIndex {
    BLACK, BLUE, GREEN, CYAN, RED, MAGENTA, BROWN, LIGHTGRAY,
    DARKGRAY, LIGHTBLUE, LIGHTGREEN, LIGHTCYAN, LIGHTRED, LIGHTMAGENTA, YELLOW, WHITE,
};
constexpr int PALETTE_SIZE = 16;

// Colour settings, named as their keys of the settings file.
extern ColorIndex ACTIVATORCOLOR, SELECTEDPOINTCOLOR, DEACTIVATORCOLOR, DESELECTEDPOINTCOLOR,
    SELECTEDOBJECTCOLOR, DESELECTEDOBJECTCOLOR, BACKGROUNDCOLOR, TEXTCOLOR, VIEWERCOLOR,
    TARGETCOLOR, CURSORCOLOR, ORIGINCOLOR, AXISCOLOR;

extern COLORREF* ColorTable;
extern HBRUSH* BrushTable;
extern HPEN* PenTable;

// The colour of a brush differs from the table and pen colour only for
// LIGHTGRAY, whose brush is darker.
COLORREF PaletteBrushColor(ColorIndex index);

void BuildColorTables();
// Deletes the brushes and pens and frees the tables; a second call does nothing.
void FreeColorTables();

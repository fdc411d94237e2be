// What the dialogs with colour bars share: the way a horizontal scroll bar
// moves, the colour numbers they show, and the swatch painted from a
// logical palette.
#pragma once

#include <windows.h>

// Where a horizontal bar goes for the scroll code `code` (SB_LINELEFT and
// the rest), starting from `current`: a line is 1, a page `page`, the thumb
// codes take `thumb`. The result always lies within low .. high, so a bar
// never reports a position outside its own range.
int NextBarPosition(int code, int current, int thumb, int low, int high, int page);

// The whole number a colour component (0..1) shows as: component x 255,
// truncated toward zero. Values far outside any colour are held at a bound
// first, so the conversion is always defined.
int ShownColour(double component);

// A shown colour number as a palette byte: held within 0..255.
BYTE ColourByte(long shown);

// Paints the rectangle `area` of `dc` with entry `entry` of `palette`, which
// is selected and realised into the device context for the painting and
// taken out again afterwards.
void PaintPaletteSwatch(HDC dc, const LOGPALETTE* palette, int entry, const RECT& area);

// The rectangle of dialog units (left, top) .. (right, bottom) in pixels of
// `dialog`.
RECT DialogUnitsRect(HWND dialog, int left, int top, int right, int bottom);

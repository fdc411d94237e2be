// What the dialogs with colour bars share: the way a horizontal scroll bar
// moves, the colour numbers they show, components edited as 0..255 in an
// edit box with a scroll bar beside it, and the swatch painted from a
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

constexpr int COLOUR_COMPONENT_MAX = 255;
constexpr int COLOUR_BAR_PAGE = 16;

// A 0..255 colour bar's position after a scroll code (NextBarPosition with
// the colour range and page).
int ColourBarStep(int code, int position, int thumb);

// A typed component as the box keeps it: above 255 it becomes 255 and the
// text must be replaced; below 0 it stays as typed.
struct TypedColour {
    int value;
    bool replaced;
};
TypedColour ClampTypedColour(long typed);

// A component read from its box: the leading whole number kept in 16 bits.
int ColourBoxValue(HWND dialog, int edit);

// Sets the bar's range to 0..255 and its position.
void InitColourBar(HWND dialog, int bar, int value);
// The box's text changed: clamps it (writing "255" back when its whole
// number was above), moves the bar and returns the value.
int ColourBoxUpdated(HWND dialog, int edit, int bar);
// The bar scrolled: moves it and writes its new position into the box,
// whose change notification follows.
void ColourBarScrolled(HWND dialog, HWND bar, int code, int thumb, int edit);

// Paints the rectangle (in dialog units) in the colour of the three boxes,
// through a one-entry palette of reserved entries, with a one-pixel border
// of the same colour. The device context is the caller's.
void PaintColourSwatch(HWND dialog, HDC dc, const RECT& dialogUnits, const int edits[3]);

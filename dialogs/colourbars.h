// Colour components edited as 0..255 in an edit box with a horizontal scroll
// bar beside it, and the swatch that shows the colour they make.
#pragma once

#include <windows.h>

constexpr int COLOUR_COMPONENT_MAX = 255;
constexpr int COLOUR_BAR_PAGE = 16;

// The bar's position after a scroll code, from `position` and, for the
// thumb codes, `thumb`: kept within 0..255; an unknown code keeps it.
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

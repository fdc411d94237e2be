/*
 * Shared helpers for the dialogs that edit colour components: scroll-bar stepping, conversion
 * between scene components and the shown 0..255 numbers, and painting a swatch through a temporary
 * logical palette. Bars step through NextBarPosition, which ColourBarStep wraps for the 0..255
 * range. A box edit goes through ColourBoxUpdated, which holds values above 255 and moves the bar,
 * while a bar scroll goes through ColourBarScrolled, which writes the box. PaintColourSwatch reads
 * the three boxes into a one-entry palette and hands it to PaintPaletteSwatch, which creates,
 * selects and realises the palette only for the painting.
 */
#include "dialogs/colourbars.h"

#include <math.h>
#include <stdint.h>
#include <stdio.h>

#include "dialogs/opener.h"

// Codes not listed, such as SB_ENDSCROLL, leave the position at current. For example, current 250
// with SB_PAGERIGHT and page 16 gives 266, which is then held at a high of 255.
int NextBarPosition(int code, int current, int thumb, int low, int high, int page)
{
    int position = current;
    switch (code) {
    case SB_LINELEFT:
        position = current - 1;
        break;
    case SB_LINERIGHT:
        position = current + 1;
        break;
    case SB_PAGELEFT:
        position = current - page;
        break;
    case SB_PAGERIGHT:
        position = current + page;
        break;
    case SB_LEFT:
        position = low;
        break;
    case SB_RIGHT:
        position = high;
        break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        position = thumb;
        break;
    default:
        break;
    }
    // Clamping runs for every code, so even an unknown code pulls an out-of-range current back
    // into low..high.
    if (position < low)
        position = low;
    if (position > high)
        position = high;
    return position;
}

int ShownColour(double component)
{
    // Scene values are finite, but a scaled one may still lie far outside
    // what an int holds.
    constexpr double LIMIT = 1e9;
    // The result truncates toward zero: 0.5 gives 127.5, shown as 127, and -0.01 gives -2.55,
    // shown as -2.
    double shown = component * 255.0;
    // Converting NaN to int would be undefined, so it shows as 0; infinities are caught by the
    // limits below.
    if (isnan(shown))
        return 0;
    if (shown > LIMIT)
        shown = LIMIT;
    if (shown < -LIMIT)
        shown = -LIMIT;
    return static_cast<int>(shown);
}

// For example, a shown 300 gives 255 and -3 gives 0.
BYTE ColourByte(long shown)
{
    if (shown < 0)
        return 0;
    if (shown > 255)
        return 255;
    return static_cast<BYTE>(shown);
}

void PaintPaletteSwatch(HDC dc, const LOGPALETTE* palette, int entry, const RECT& area)
{
    HPALETTE logical = CreatePalette(palette);
    // If the palette cannot be created, nothing is painted and no GDI state is changed.
    if (!logical)
        return;
    // The old palette is kept so the caller's device context can be restored at the end;
    // PALETTEINDEX below resolves through this realised palette.
    HPALETTE oldPalette = SelectPalette(dc, logical, FALSE);
    RealizePalette(dc);
    HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(entry));
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(entry));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
    // The pen and brush are put back out of the device context before they are deleted, because
    // GDI objects still selected into a DC must not be deleted.
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    SelectPalette(dc, oldPalette, FALSE);
    DeleteObject(logical);
}

RECT DialogUnitsRect(HWND dialog, int left, int top, int right, int bottom)
{
    RECT area = {left, top, right, bottom};
    // MapDialogRect converts the rectangle from dialog units using the dialog's font, in place.
    MapDialogRect(dialog, &area);
    return area;
}

int ColourBarStep(int code, int position, int thumb)
{
    return NextBarPosition(code, position, thumb, 0, COLOUR_COMPONENT_MAX, COLOUR_BAR_PAGE);
}

TypedColour ClampTypedColour(long typed)
{
    // Only the upper bound is enforced: 300 gives {255, true}, while -5 gives {-5, false}.
    if (typed > COLOUR_COMPONENT_MAX)
        return {COLOUR_COMPONENT_MAX, true};
    return {static_cast<int>(typed), false};
}

// The int16_t cast keeps the low 16 bits of the typed number, so 70000 reads as 4464.
int ColourBoxValue(HWND dialog, int edit) { return static_cast<int16_t>(ReadDialogLong(dialog, edit)); }

void InitColourBar(HWND dialog, int bar, int value)
{
    HWND control = GetDlgItem(dialog, bar);
    // The range is set without a redraw; the position call that follows redraws the bar.
    SetScrollRange(control, SB_CTL, 0, COLOUR_COMPONENT_MAX, FALSE);
    SetScrollPos(control, SB_CTL, value, TRUE);
}

int ColourBoxUpdated(HWND dialog, int edit, int bar)
{
    // The whole number decides, so a value beyond 16 bits is clamped too.
    const TypedColour typed = ClampTypedColour(ReadDialogLong(dialog, edit));
    // The text written back reads as 255, so any notification it raises does not need a second
    // replacement.
    if (typed.replaced)
        SetDlgItemTextA(dialog, edit, "255");
    SetScrollPos(GetDlgItem(dialog, bar), SB_CTL, typed.value, TRUE);
    return typed.value;
}

void ColourBarScrolled(HWND dialog, HWND bar, int code, int thumb, int edit)
{
    // The current position is read from the bar itself, so the bar holds the only state.
    const int position = ColourBarStep(code, GetScrollPos(bar, SB_CTL), thumb);
    SetScrollPos(bar, SB_CTL, position, TRUE);
    WriteDialogLong(dialog, edit, position);
}

void PaintColourSwatch(HWND dialog, HDC dc, const RECT& dialogUnits, const int edits[3])
{
    // This is a LOGPALETTE with exactly one entry, built on the stack; it matches LOGPALETTE's own
    // layout, which declares one entry.
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entry;
    } logical = {0x300, 1, {}};
    // Casting to BYTE keeps the low 8 bits, so a box showing -1 paints with 255 in that channel.
    logical.entry.peRed = static_cast<BYTE>(ColourBoxValue(dialog, edits[0]));
    logical.entry.peGreen = static_cast<BYTE>(ColourBoxValue(dialog, edits[1]));
    logical.entry.peBlue = static_cast<BYTE>(ColourBoxValue(dialog, edits[2]));
    logical.entry.peFlags = PC_RESERVED;
    RECT box = dialogUnits;
    MapDialogRect(dialog, &box);
    PaintPaletteSwatch(dc, reinterpret_cast<LOGPALETTE*>(&logical), 0, box);
}

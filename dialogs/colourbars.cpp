#include "dialogs/colourbars.h"

#include <stdint.h>
#include <stdio.h>

#include "dialogs/opener.h"

int ColourBarStep(int code, int position, int thumb)
{
    switch (code) {
    case SB_LINEUP:
        return position - 1 < 0 ? 0 : position - 1;
    case SB_LINEDOWN:
        return position + 1 > COLOUR_COMPONENT_MAX ? COLOUR_COMPONENT_MAX : position + 1;
    case SB_PAGEUP:
        return position - COLOUR_BAR_PAGE < 0 ? 0 : position - COLOUR_BAR_PAGE;
    case SB_PAGEDOWN:
        return position + COLOUR_BAR_PAGE > COLOUR_COMPONENT_MAX ? COLOUR_COMPONENT_MAX : position + COLOUR_BAR_PAGE;
    case SB_TOP:
        return 0;
    case SB_BOTTOM:
        return COLOUR_COMPONENT_MAX;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
        return thumb;
    default:
        return position;
    }
}

TypedColour ClampTypedColour(long typed)
{
    if (typed > COLOUR_COMPONENT_MAX)
        return {COLOUR_COMPONENT_MAX, true};
    return {static_cast<int>(typed), false};
}

int ColourBoxValue(HWND dialog, int edit) { return static_cast<int16_t>(ReadDialogLong(dialog, edit)); }

void InitColourBar(HWND dialog, int bar, int value)
{
    HWND control = GetDlgItem(dialog, bar);
    SetScrollRange(control, SB_CTL, 0, COLOUR_COMPONENT_MAX, FALSE);
    SetScrollPos(control, SB_CTL, value, TRUE);
}

int ColourBoxUpdated(HWND dialog, int edit, int bar)
{
    // The whole number decides, so a value beyond 16 bits is clamped too.
    const TypedColour typed = ClampTypedColour(ReadDialogLong(dialog, edit));
    if (typed.replaced)
        SetDlgItemTextA(dialog, edit, "255");
    SetScrollPos(GetDlgItem(dialog, bar), SB_CTL, typed.value, TRUE);
    return typed.value;
}

void ColourBarScrolled(HWND dialog, HWND bar, int code, int thumb, int edit)
{
    const int position = ColourBarStep(code, GetScrollPos(bar, SB_CTL), thumb);
    SetScrollPos(bar, SB_CTL, position, TRUE);
    WriteDialogLong(dialog, edit, position);
}

void PaintColourSwatch(HWND dialog, HDC dc, const RECT& dialogUnits, const int edits[3])
{
    struct {
        WORD version;
        WORD count;
        PALETTEENTRY entry;
    } logical = {0x300, 1, {}};
    logical.entry.peRed = static_cast<BYTE>(ColourBoxValue(dialog, edits[0]));
    logical.entry.peGreen = static_cast<BYTE>(ColourBoxValue(dialog, edits[1]));
    logical.entry.peBlue = static_cast<BYTE>(ColourBoxValue(dialog, edits[2]));
    logical.entry.peFlags = PC_RESERVED;
    HPALETTE palette = CreatePalette(reinterpret_cast<LOGPALETTE*>(&logical));
    if (!palette)
        return;
    HPALETTE oldPalette = SelectPalette(dc, palette, FALSE);
    RealizePalette(dc);

    RECT box = dialogUnits;
    MapDialogRect(dialog, &box);
    // A device without a palette resolves the index through the selected
    // palette as well; the plain colour is the same one.
    const bool indexed = (GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE) != 0;
    const COLORREF colour =
        indexed ? PALETTEINDEX(0) : RGB(logical.entry.peRed, logical.entry.peGreen, logical.entry.peBlue);
    HPEN pen = CreatePen(PS_SOLID, 1, colour);
    HBRUSH brush = CreateSolidBrush(colour);
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, box.left, box.top, box.right, box.bottom);
    SelectObject(dc, oldBrush);
    SelectObject(dc, oldPen);
    DeleteObject(brush);
    DeleteObject(pen);
    SelectPalette(dc, oldPalette, FALSE);
    DeleteObject(palette);
}

#include "dialogs/colourbars.h"

#include <math.h>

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
    double shown = component * 255.0;
    if (isnan(shown))
        return 0;
    if (shown > LIMIT)
        shown = LIMIT;
    if (shown < -LIMIT)
        shown = -LIMIT;
    return static_cast<int>(shown);
}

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
    if (!logical)
        return;
    HPALETTE oldPalette = SelectPalette(dc, logical, FALSE);
    RealizePalette(dc);
    HPEN pen = CreatePen(PS_SOLID, 1, PALETTEINDEX(entry));
    HBRUSH brush = CreateSolidBrush(PALETTEINDEX(entry));
    HGDIOBJ oldPen = SelectObject(dc, pen);
    HGDIOBJ oldBrush = SelectObject(dc, brush);
    Rectangle(dc, area.left, area.top, area.right, area.bottom);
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
    MapDialogRect(dialog, &area);
    return area;
}

/*
 * Edits the parameter records behind each texture code through one table, textureDescs. Each entry
 * ties a range of codes to a texture table, tells whether its record starts with a colour, and
 * lists up to five double or text fields by byte offset. ViewTexture turns a code's record into
 * what the dialog shows, and StoreTextureTexts writes typed texts back; both work only from the
 * table and touch no window. FillTextureFields and SaveTextureFields move values between those
 * functions and the controls. Moving the code bar saves the code being left before the next one is
 * shown, and OK saves once more.
 */
#include "dialogs/idd_text.h"

#include <stddef.h>
#include <stdio.h>
#include <string.h>

#include "dialogs/colourbars.h"
#include "dialogs/idd_attr.h"
#include "dialogs/opener.h"
#include "resources/ids.h"
#include "scene/util.h"

// FillTextureFields and SaveTextureFields always act on the code held here.
int16_t TextureEditCode = 0;

namespace {

// One field of a texture record: its caption, where its double lies in the
// record, and how it is shown. The image name is the one text field.
struct FieldDesc {
    const char* caption;
    size_t offset;
    const char* format;  // null: the text field
};

// The codes first .. last edit slot (code - first) of one table; `colour`
// says the record starts with its R, G, B.
struct TextureDesc {
    // An inclusive range: a code's slot is code - first, and descFor takes the first entry whose
    // range holds the code.
    int first, last;
    // Gives the slot's record as bytes, or null when its table is not allocated.
    char* (*record)(int slot);
    bool colour;
    // Entries past the ones written in textureDescs are zeroed, so a null caption marks a field
    // the code lacks.
    FieldDesc fields[TEXTURE_FIELDS];
};

const char* const SIX = "%f";

// Example: slot 3 of a table gives &table[3]; a null table gives null for every slot.
template <typename Rec> char* slotOf(Rec* table, int slot)
{
    return table ? reinterpret_cast<char*>(&table[slot]) : nullptr;
}
// The image map is a single record, so the slot is ignored; its entry's range holds only
// TEX_IFF_TILE, which always gives slot 0.
char* imageMap(int) { return reinterpret_cast<char*>(&ImageMap); }
char* marble(int slot) { return slotOf(MarbleTable, slot); }
char* wood(int slot) { return slotOf(WoodTable, slot); }
char* checkered(int slot) { return slotOf(CheckeredTable, slot); }
char* fractal(int slot) { return slotOf(FractalTable, slot); }
char* smoothBlend(int slot) { return slotOf(SmoothBlendTable, slot); }
char* snow(int slot) { return slotOf(SnowTable, slot); }
char* pebble(int slot) { return slotOf(PebbleTable, slot); }

// Each range covers ten codes, first through first + 9, except the image map's single code.
const TextureDesc textureDescs[] = {
    {TEX_IFF_TILE, TEX_IFF_TILE, imageMap, false,
     {{"Size X", offsetof(ImageMapRec, sizeX), SIX},
      {"Size Z", offsetof(ImageMapRec, sizeZ), SIX},
      {"Edge X", offsetof(ImageMapRec, edgeX), SIX},
      {"Edge Z", offsetof(ImageMapRec, edgeZ), SIX},
      {"ILBM Name", offsetof(ImageMapRec, name), nullptr}}},
    {TEX_MARBLE, TEX_MARBLE + 9, marble, true,
     {{"XScale", offsetof(MarbleRec, xScale), SIX},
      {"Turbulance", offsetof(MarbleRec, turbulence), SIX},
      {"Squeeze", offsetof(MarbleRec, squeeze), SIX}}},
    {TEX_WOOD, TEX_WOOD + 9, wood, true,
     {{"Thickness", offsetof(WoodRec, thickness), SIX},
      {"RingScale", offsetof(WoodRec, ringScale), SIX},
      {"Turbulance", offsetof(WoodRec, turbulence), SIX},
      {"Squeeze", offsetof(WoodRec, squeeze), SIX}}},
    {TEX_CHECKERED, TEX_CHECKERED + 9, checkered, true,
     {{"Size X", offsetof(CheckeredRec, sizeX), SIX},
      {"Size Y", offsetof(CheckeredRec, sizeY), SIX},
      {"Size Z", offsetof(CheckeredRec, sizeZ), SIX}}},
    {TEX_FRACTAL, TEX_FRACTAL + 9, fractal, false,
     {{"Recursion", offsetof(FractalRec, recursion), SIX},
      {"Scale X", offsetof(FractalRec, scaleX), SIX},
      {"Scale Y", offsetof(FractalRec, scaleY), SIX},
      {"Scale Z", offsetof(FractalRec, scaleZ), SIX},
      {"Final Att", offsetof(FractalRec, finalAtt), "%1.4f"}}},
    {TEX_SMOOTH_BLEND, TEX_SMOOTH_BLEND + 9, smoothBlend, true,
     {{"Start", offsetof(SmoothBlendRec, start), SIX},
      {"Range", offsetof(SmoothBlendRec, range), SIX}}},
    {TEX_SNOW, TEX_SNOW + 9, snow, false,
     {{"Start", offsetof(SnowRec, start), SIX},
      {"Range", offsetof(SnowRec, range), SIX},
      {"Factor", offsetof(SnowRec, factor), SIX},
      {"Threshold", offsetof(SnowRec, threshold), SIX}}},
    {TEX_PEBBLE, TEX_PEBBLE + 9, pebble, false,
     {{"Scale", offsetof(PebbleRec, scale), SIX},
      {"Zoom", offsetof(PebbleRec, zoom), SIX}}},
};

// Null for a code in no range; callers then show nothing, enable no field and store nothing.
const TextureDesc* descFor(int code)
{
    for (const TextureDesc& desc : textureDescs)
        if (code >= desc.first && code <= desc.last)
            return &desc;
    return nullptr;
}

char* recordFor(const TextureDesc& desc, int code)
{
    const int slot = code - desc.first;
    // A code inside an entry's range can still fall outside the table's TEXTURE_SLOTS entries;
    // that case gives null rather than a record past the table.
    if (slot < 0 || slot >= TEXTURE_SLOTS)
        return nullptr;
    return desc.record(slot);
}

double readDouble(const char* record, size_t offset)
{
    double value;
    // memcpy reads a double at any byte offset without casting the record pointer, so offsets from
    // offsetof can be used directly.
    memcpy(&value, record + offset, sizeof value);
    return value;
}

void writeDouble(char* record, size_t offset, double value)
{
    memcpy(record + offset, &value, sizeof value);
}

// Each colour's scroll bar has its edit's id + 1, and each field's caption has its edit's id - 1;
// scroll, colourTyped, setUp and FillTextureFields all rely on these steps.
const int colourEdits[3] = {IDC_TEXTURE_RED, IDC_TEXTURE_GREEN, IDC_TEXTURE_BLUE};
const int valueEdits[TEXTURE_FIELDS] = {IDC_TEXTURE_VALUE1, IDC_TEXTURE_VALUE2, IDC_TEXTURE_VALUE3,
                                        IDC_TEXTURE_VALUE4, IDC_TEXTURE_VALUE5};
// Colour bars run 0 .. 255 and move 16 per page; the code bar moves 5 per page.
constexpr int COLOUR_MAX = 255;
constexpr int COLOUR_PAGE = 16;
constexpr int CODE_PAGE = 5;

// The swatch, in dialog units.
constexpr int SWATCH_LEFT = 3, SWATCH_TOP = 32, SWATCH_RIGHT = 34, SWATCH_BOTTOM = 70;

void paintSwatch(HWND dialog, HDC dc)
{
    LOGPALETTE palette = {};
    // A one-entry palette in the 0x300 version that LOGPALETTE takes; PaintPaletteSwatch paints
    // entry 0 into the swatch rectangle, converted from dialog units.
    palette.palVersion = 0x300;
    palette.palNumEntries = 1;
    PALETTEENTRY& entry = palette.palPalEntry[0];
    // The colour comes from the three edits rather than the record, so the swatch shows typed
    // values before they are saved.
    entry.peRed = ColourByte(ReadDialogLong(dialog, IDC_TEXTURE_RED));
    entry.peGreen = ColourByte(ReadDialogLong(dialog, IDC_TEXTURE_GREEN));
    entry.peBlue = ColourByte(ReadDialogLong(dialog, IDC_TEXTURE_BLUE));
    entry.peFlags = PC_RESERVED;
    PaintPaletteSwatch(dc, &palette, 0,
                       DialogUnitsRect(dialog, SWATCH_LEFT, SWATCH_TOP, SWATCH_RIGHT, SWATCH_BOTTOM));
}

// Name, fields and swatch are refreshed together whenever TextureEditCode changes.
void showCode(HWND dialog)
{
    ShowTextureName(dialog, IDC_TEXTURE_NAME, TextureEditCode);
    FillTextureFields(dialog);
    DrawTextureSwatch(dialog);
}

void scroll(HWND dialog, HWND bar, int code, int thumb)
{
    const int id = GetDlgCtrlID(bar);
    const int current = GetScrollPos(bar, SB_CTL);
    if (id == IDC_TEXTURE_CODE_BAR) {
        // The new position is worked out first, but the bar and TextureEditCode move only after
        // the code being left has been saved; a field that cannot be read keeps the dialog on that
        // code.
        const int position = NextBarPosition(code, current, thumb, 0, TEXTURE_CODES - 1, CODE_PAGE);
        if (!SaveTextureFields(dialog))
            return;
        SetScrollPos(bar, SB_CTL, position, TRUE);
        TextureEditCode = static_cast<int16_t>(position);
        showCode(dialog);
        return;
    }
    for (int c = 0; c < 3; ++c) {
        // A colour bar is found from its edit, as the bar whose id is the edit's id + 1; any other
        // bar is ignored.
        if (colourEdits[c] + 1 != id)
            continue;
        const int position = NextBarPosition(code, current, thumb, 0, COLOUR_MAX, COLOUR_PAGE);
        SetScrollPos(bar, SB_CTL, position, TRUE);
        // The edit gets the bar's number, so the edit and the bar agree.
        WriteDialogLong(dialog, colourEdits[c], position);
        return;
    }
}

// A typed colour number above the colour range is shown as its top.
void colourTyped(HWND dialog, int id)
{
    long value = ReadDialogLong(dialog, id);
    // Example: a typed 300 is rewritten as 255 and the bar is set to 255; the value is capped only
    // from above.
    if (value > COLOUR_MAX) {
        value = COLOUR_MAX;
        SetDlgItemTextA(dialog, id, "255");
    }
    SetScrollPos(GetDlgItem(dialog, id + 1), SB_CTL, static_cast<int>(value), TRUE);
    DrawTextureSwatch(dialog);
}

bool isColourEdit(int id)
{
    return id == IDC_TEXTURE_RED || id == IDC_TEXTURE_GREEN || id == IDC_TEXTURE_BLUE;
}

}  // namespace

TextureView ViewTexture(int code)
{
    TextureView view = {};
    // Every caption starts as "", so unused fields clear their captions; values and colours start
    // zeroed.
    for (const char*& caption : view.captions)
        caption = "";
    const TextureDesc* desc = descFor(code);
    const char* record = desc ? recordFor(*desc, code) : nullptr;
    // A code in no range, or one whose table is missing, gives this empty view with a null record.
    if (!record)
        return view;
    view.record = record;
    view.colour = desc->colour;
    // Red, green and blue are the doubles at byte offsets 0, sizeof(double) and 2 *
    // sizeof(double); ShownColour turns each into the number shown.
    if (desc->colour)
        for (int c = 0; c < 3; ++c)
            view.colourShown[c] = ShownColour(readDouble(record, c * sizeof(double)));
    for (int k = 0; k < TEXTURE_FIELDS; ++k) {
        const FieldDesc& field = desc->fields[k];
        if (!field.caption)
            continue;
        view.captions[k] = field.caption;
        if (field.format)
            FormatDialogDouble(view.values[k], sizeof view.values[k], field.format, readDouble(record, field.offset));
        else  // a name read from a file may lack its terminator
            snprintf(view.values[k], sizeof view.values[k], "%.*s", IMAGE_NAME_SIZE - 1, record + field.offset);
    }
    return view;
}

bool TextureControlEnabled(int code, int id)
{
    const TextureDesc* desc = descFor(code);
    if (!desc)
        return false;
    // The ids IDC_TEXTURE_RED through IDC_TEXTURE_BLUE_BAR are the colour controls, usable only
    // for tables whose record starts with a colour.
    if (id >= IDC_TEXTURE_RED && id <= IDC_TEXTURE_BLUE_BAR)
        return desc->colour;
    // A field's caption and edit share one state: both are usable exactly when the entry names
    // that field.
    for (int k = 0; k < TEXTURE_FIELDS; ++k)
        if (id == valueEdits[k] - 1 || id == valueEdits[k])
            return desc->fields[k].caption != nullptr;
    return false;
}

void StoreTextureTexts(int code, const TextureTexts& texts)
{
    const TextureDesc* desc = descFor(code);
    char* record = desc ? recordFor(*desc, code) : nullptr;
    // A code in no range, or one whose table is missing, leaves every record as it was.
    if (!record)
        return;
    // Example: a typed 128 is stored as 128 / 255, about 0.502; this function divides any typed
    // value by 255 without limiting it.
    if (desc->colour)
        for (int c = 0; c < 3; ++c)
            writeDouble(record, c * sizeof(double), TextToDouble(texts.colours[c]) / 255.0);
    for (int k = 0; k < TEXTURE_FIELDS; ++k) {
        const FieldDesc& field = desc->fields[k];
        if (!field.caption)
            continue;
        // For the image name, snprintf cuts the text to IMAGE_NAME_SIZE - 1 characters and always
        // ends it with a terminator.
        if (field.format)
            writeDouble(record, field.offset, TextToDouble(texts.values[k]));
        else
            snprintf(record + field.offset, IMAGE_NAME_SIZE, "%s", texts.values[k]);
    }
}

void FillTextureFields(HWND dialog)
{
    const TextureView view = ViewTexture(TextureEditCode);
    for (int c = 0; c < 3; ++c)
        WriteDialogLong(dialog, colourEdits[c], view.colourShown[c]);
    WriteDialogLong(dialog, IDC_TEXTURE_CODE, TextureEditCode);
    // Every id in the range is passed to TextureControlEnabled, and an id it does not know comes
    // out disabled.
    for (int id = IDC_TEXTURE_RED; id <= IDC_TEXTURE_VALUE5; ++id)
        EnableWindow(GetDlgItem(dialog, id), TextureControlEnabled(TextureEditCode, id));
    for (int k = 0; k < TEXTURE_FIELDS; ++k) {
        // Captions and values are rewritten for all five fields, so a field the code lacks shows
        // empty text.
        SetDlgItemTextA(dialog, valueEdits[k] - 1, view.captions[k]);
        SetDlgItemTextA(dialog, valueEdits[k], view.values[k]);
    }
}

bool SaveTextureFields(HWND dialog)
{
    // The image name is text, held to its size by its field.
    int numbers[3 + TEXTURE_FIELDS];
    int count = 0;
    // The three colour edits are always checked, even for a code without a colour.
    for (int id : colourEdits)
        numbers[count++] = id;
    const TextureDesc* desc = descFor(TextureEditCode);
    // Number fields are those with a format; with no entry for the code, all five fields are
    // checked.
    for (int k = 0; k < TEXTURE_FIELDS; ++k)
        if (!desc || desc->fields[k].format)
            numbers[count++] = valueEdits[k];
    // Nothing has been read yet, so a refusal here stores nothing.
    if (!DialogNumbersFit(dialog, numbers, count))
        return false;
    char colours[3][DIALOG_TEXT_SIZE];
    char values[TEXTURE_FIELDS][IMAGE_NAME_SIZE];
    TextureTexts texts = {};
    for (int c = 0; c < 3; ++c) {
        GetDlgItemTextA(dialog, colourEdits[c], colours[c], sizeof colours[c]);
        texts.colours[c] = colours[c];
    }
    // Only the fifth field can be the image name, the one text field in textureDescs.
    for (int k = 0; k < TEXTURE_FIELDS; ++k) {
        // Numbers are read through the usual conversion buffer; the image
        // name keeps all that its field holds.
        const int size = k == TEXTURE_FIELDS - 1 ? IMAGE_NAME_SIZE : DIALOG_TEXT_SIZE;
        GetDlgItemTextA(dialog, valueEdits[k], values[k], size);
        texts.values[k] = values[k];
    }
    // Texts of fields the code lacks are read too, but StoreTextureTexts skips them by their null
    // caption.
    StoreTextureTexts(TextureEditCode, texts);
    return true;
}

void DrawTextureSwatch(HWND dialog)
{
    // Outside WM_PAINT the swatch is drawn on a DC fetched for the dialog and released right
    // after.
    HDC dc = GetDC(dialog);
    paintSwatch(dialog, dc);
    ReleaseDC(dialog, dc);
}

namespace {

// Every opening starts on code 0 with the colours at 0.
void setUp(HWND dialog)
{
    // Each colour bar, at its edit's id + 1, gets the range 0 .. 255 and position 0, and its edit
    // shows 0.
    for (int id : colourEdits) {
        HWND bar = GetDlgItem(dialog, id + 1);
        SetScrollRange(bar, SB_CTL, 0, COLOUR_MAX, FALSE);
        SetScrollPos(bar, SB_CTL, 0, FALSE);
        SetDlgItemTextA(dialog, id, "0");
    }
    HWND codeBar = GetDlgItem(dialog, IDC_TEXTURE_CODE_BAR);
    // One bar position per code, 0 through TEXTURE_CODES - 1, so the bar's position is the code.
    SetScrollRange(codeBar, SB_CTL, 0, TEXTURE_CODES - 1, FALSE);
    SetScrollPos(codeBar, SB_CTL, 0, TRUE);
    // Holds the typed image name one character short of IMAGE_NAME_SIZE, leaving room for its
    // terminator in the record.
    SendDlgItemMessageA(dialog, IDC_TEXTURE_VALUE5, EM_LIMITTEXT, IMAGE_NAME_SIZE - 1, 0);
    TextureEditCode = 0;
    showCode(dialog);
}

// OK closes only when every field was read and stored; otherwise the dialog stays on the same
// code.
INT_PTR accept(HWND dialog) { return SaveTextureFields(dialog) ? 1 : DIALOG_STAYS_OPEN; }

// The swatch, the bars and the colour boxes.
INT_PTR own(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        // Only the swatch: what was typed since the last save stays.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        paintSwatch(dialog, dc);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_HSCROLL:
        // For a scroll bar control, lParam is the bar's window; the thumb position comes from the
        // high word as a signed 16-bit value.
        scroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        // Every change to a colour edit re-checks the cap and moves the bar; other notifications
        // from these edits are still reported handled.
        if (!isColourEdit(id))
            return FALSE;
        if (HIWORD(wParam) == EN_UPDATE)
            colourTyped(dialog, id);
        return TRUE;
    }
    }
    return FALSE;
}

DialogFrame textureFrame()
{
    DialogFrame frame;
    frame.open = setUp;
    frame.accept = accept;
    frame.own = own;
    frame.helpId = IDC_TEXTURE_HELP;
    return frame;
}

const DialogFrame frame = textureFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_TEXTURE_EDITDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowTextureEditDialog(HWND owner)
{
    return RunDialog(owner, "IDD_TEXTURE_EDIT", FNIDD_TEXTURE_EDITDLGPROC) == 1 ? 1 : 0;
}

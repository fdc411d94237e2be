/*
 * Runs the Edit Attributes dialog over the global AttributeTable, with CurrentAttribute as the
 * record shown. fillControls fills the controls from the record. The colour and texture bars write
 * into the record at once, while SaveAttributeFields copies the boxes back through
 * StoreAttributeTexts before the shown record changes, before an attribute is added, and on OK.
 * DeleteAttribute keeps object references in step by renumbering them through moveObjects as
 * records shift down. A three-entry palette holds one swatch colour per group; it is allocated
 * when the dialog opens and freed on WM_DESTROY.
 */
#include "dialogs/idd_attr.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dialogs/colourbars.h"
#include "dialogs/opener.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "resources/ids.h"
#include "scene/util.h"

namespace {

// Codes 0..9 index this table directly.
const char* const singleTextureNames[] = {
    "Plain", "Y Axis Blend", "NOT USED", "Mottled Diffuse", "Wavy Surface",
    "Brick", "IFF Tile pattern", "NOT USED", "NOT USED", "NOT USED",
};
// The families of ten slots from code 10 on, in code order.
const char* const familyNames[] = {
    "Single Wave", "Marble", "Plain", "Wood", "Checkered", "Fractal", "Smooth Blend", "Snow", "Pebble",
};

// The nine colour edits in record order (diffuse, ambience, transparency;
// red, green, blue); each one's scroll bar has the next id.
const int colourEdits[9] = {
    IDC_ATTR_DIFFUSE_RED,       IDC_ATTR_DIFFUSE_GREEN,       IDC_ATTR_DIFFUSE_BLUE,
    IDC_ATTR_AMBIENCE_RED,      IDC_ATTR_AMBIENCE_GREEN,      IDC_ATTR_AMBIENCE_BLUE,
    IDC_ATTR_TRANSPARENCY_RED,  IDC_ATTR_TRANSPARENCY_GREEN,  IDC_ATTR_TRANSPARENCY_BLUE,
};
constexpr int COLOUR_GROUPS = 3;
constexpr int COLOUR_MAX = 255;
constexpr int COLOUR_PAGE = 16;
// The longest name kept, leaving room for the terminator; StoreAttributeTexts cuts typed names to
// this many characters.
constexpr int NAME_KEPT = ATTRIBUTE_NAME_SIZE - 1;

// Where each group's swatch is painted, in dialog units (the hidden frames
// of the template).
constexpr int SWATCH_LEFT = 12;
constexpr int SWATCH_WIDTH = 30;
constexpr int SWATCH_HEIGHT = 20;
// The top of each group's swatch, in record order; each swatch is SWATCH_HEIGHT dialog units tall.
const int swatchTops[COLOUR_GROUPS] = {51, 94, 138};

// One reserved palette entry per colour group, while the dialog is open.
LOGPALETTE* swatchPalette = nullptr;

// Every record access goes through here, so a missing table or an index outside 0..LastAttribute
// yields null instead of a read past the table.
AttributeRec* attributeAt(int index)
{
    if (!AttributeTable || index < 0 || index > LastAttribute)
        return nullptr;
    return AttributeTable[index];
}

// i runs over 0..8: i/3 picks the group and i%3 the channel, so 5 is ambience blue. Any i of 6 or
// more lands in transparency.
double colourOf(const AttributeRec& a, int i)
{
    const int c = i % 3;
    switch (i / 3) {
    case 0:
        return a.diffuse[c];
    case 1:
        return a.ambience[c];
    default:
        return a.transparency[c];
    }
}

void setColour(AttributeRec& a, int i, double value)
{
    const int c = i % 3;
    switch (i / 3) {
    case 0:
        a.diffuse[c] = value;
        break;
    case 1:
        a.ambience[c] = value;
        break;
    default:
        a.transparency[c] = value;
        break;
    }
}

// Gives every object of kinds 1-5 that uses attribute `from` attribute `to`.
void moveObjects(int16_t from, int16_t to)
{
    // Only kinds OBJ_SPHERE..OBJ_PARALLELOGRAM are touched, and for all of them the attribute is
    // read through the sphere member.
    for (int32_t i = 0; i <= LastObject; ++i) {
        ObjectRec* object = ObjectTable[i];
        if (!object || object->header.kind < OBJ_SPHERE || object->header.kind > OBJ_PARALLELOGRAM)
            continue;
        if (object->sphere.attribute == from)
            object->sphere.attribute = to;
    }
}

void showGroup(HWND dialog, int group, HDC dc)
{
    const AttributeRec* a = attributeAt(CurrentAttribute);
    if (!a || !swatchPalette)
        return;
    // The group's own palette entry is refreshed from the record before each paint, so the swatch
    // follows changes made by the bars.
    PALETTEENTRY& entry = swatchPalette->palPalEntry[group];
    BYTE* channels[3] = {&entry.peRed, &entry.peGreen, &entry.peBlue};
    for (int c = 0; c < 3; ++c)
        *channels[c] = ColourByte(ShownColour(colourOf(*a, group * 3 + c)));
    entry.peFlags = PC_RESERVED;
    const int top = swatchTops[group];
    PaintPaletteSwatch(dc, swatchPalette, group,
                       DialogUnitsRect(dialog, SWATCH_LEFT, top, SWATCH_LEFT + SWATCH_WIDTH, top + SWATCH_HEIGHT));
}

// The group's three numbers and its swatch, from the record.
void drawGroup(HWND dialog, int group)
{
    const AttributeRec* a = attributeAt(CurrentAttribute);
    if (!a)
        return;
    for (int c = 0; c < 3; ++c)
        WriteDialogLong(dialog, colourEdits[group * 3 + c], ShownColour(colourOf(*a, group * 3 + c)));
    // A DC of its own is taken so the swatch repaints at once instead of waiting for WM_PAINT.
    HDC dc = GetDC(dialog);
    showGroup(dialog, group, dc);
    ReleaseDC(dialog, dc);
}

void fillControls(HWND dialog)
{
    const AttributeRec* a = attributeAt(CurrentAttribute);
    if (!a)
        return;
    // A name read from a file may lack its terminator.
    char name[ATTRIBUTE_NAME_SIZE];
    // %.19s reads at most 19 characters, so the copy stops even when the record has no terminator.
    snprintf(name, sizeof name, "%.19s", a->name);
    SetDlgItemTextA(dialog, IDC_ATTR_NAME, name);
    WriteDialogLong(dialog, IDC_ATTR_TEXTURE, a->texture);
    ShowTextureName(dialog, IDC_ATTR_TEXTURE_NAME, a->texture);
    for (int i = 0; i < 9; ++i) {
        // Each colour bar's id is its edit's id plus one.
        HWND bar = GetDlgItem(dialog, colourEdits[i] + 1);
        SetScrollRange(bar, SB_CTL, 0, COLOUR_MAX, FALSE);
        SetScrollPos(bar, SB_CTL, ShownColour(colourOf(*a, i)), TRUE);
    }
    HWND textureBar = GetDlgItem(dialog, IDC_ATTR_TEXTURE_BAR);
    SetScrollRange(textureBar, SB_CTL, 0, TEXTURE_CODES - 1, FALSE);
    SetScrollPos(textureBar, SB_CTL, a->texture, TRUE);
    WriteDialogLong(dialog, IDC_ATTR_NUMBER, CurrentAttribute);
    HWND numberBar = GetDlgItem(dialog, IDC_ATTR_NUMBER_BAR);
    // The number bar's range follows LastAttribute, so calling this after an add or a delete
    // resizes it.
    SetScrollRange(numberBar, SB_CTL, 0, LastAttribute, FALSE);
    SetScrollPos(numberBar, SB_CTL, CurrentAttribute, TRUE);
    for (int group = 0; group < COLOUR_GROUPS; ++group)
        drawGroup(dialog, group);
    WriteDialogDouble(dialog, IDC_ATTR_FUZZ, "%1.3f", a->fuzz);
    WriteDialogDouble(dialog, IDC_ATTR_MIRROR, "%1.3f", a->mirror);
    WriteDialogDouble(dialog, IDC_ATTR_REFRACTION, "%1.3f", a->refraction);
}

void scroll(HWND dialog, HWND bar, int code, int thumb)
{
    const int id = GetDlgCtrlID(bar);
    int low = 0, high = 0;
    GetScrollRange(bar, SB_CTL, &low, &high);
    // The range comes from the bar itself, so this one routine serves the number, texture and
    // colour bars.
    const int position = NextBarPosition(code, GetScrollPos(bar, SB_CTL), thumb, low, high, COLOUR_PAGE);
    SetScrollPos(bar, SB_CTL, position, TRUE);

    if (id == IDC_ATTR_NUMBER_BAR) {
        WriteDialogLong(dialog, IDC_ATTR_NUMBER, position);
        if (position < 0 || position > LastAttribute)
            return;
        // Before the record changes, the boxes are saved into the current record. If they do not
        // fit, the bar and box are put back on the current record.
        if (!SaveAttributeFields(dialog)) {
            SetScrollPos(bar, SB_CTL, CurrentAttribute, TRUE);
            WriteDialogLong(dialog, IDC_ATTR_NUMBER, CurrentAttribute);
            return;
        }
        CurrentAttribute = static_cast<int16_t>(position);
        fillControls(dialog);
        return;
    }
    AttributeRec* a = attributeAt(CurrentAttribute);
    if (!a)
        return;
    if (id == IDC_ATTR_TEXTURE_BAR) {
        if (position < 0 || position >= TEXTURE_CODES)
            return;
        // A bar move changes the record at once; only the box and the name are updated from it.
        WriteDialogLong(dialog, IDC_ATTR_TEXTURE, position);
        a->texture = static_cast<int16_t>(position);
        ShowTextureName(dialog, IDC_ATTR_TEXTURE_NAME, a->texture);
        return;
    }
    for (int i = 0; i < 9; ++i) {
        if (colourEdits[i] + 1 == id) {
            // StoredColour divides by 255, so position 51 stores 0.2. drawGroup then rewrites the
            // group's three boxes from the record.
            setColour(*a, i, StoredColour(position));
            drawGroup(dialog, i / 3);
            return;
        }
    }
}

void addAttribute(HWND dialog)
{
    // The current boxes are saved first, so edits are not lost when the new record becomes
    // current.
    if (!SaveAttributeFields(dialog))
        return;
    if (AddAttribute() < 0) {
        AppMessageBox(dialog, "No more attributes can be made", "INFO", MB_OK | MB_ICONINFORMATION);
        return;
    }
    fillControls(dialog);
}

void paintSwatches(HWND dialog)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(dialog, &paint);
    for (int group = 0; group < COLOUR_GROUPS; ++group)
        showGroup(dialog, group, dc);
    EndPaint(dialog, &paint);
}

}  // namespace

void TextureName(int code, char* out, size_t size)
{
    if (!out || size == 0)
        return;
    out[0] = '\0';
    if (code < 0 || code >= TEXTURE_CODES)
        return;
    // For example, code 23 picks family 23/10-1 = 1 and gives "Marble 3"; codes 0..9 use the
    // single names.
    if (code < TEX_SINGLE_WAVE)
        snprintf(out, size, "%s", singleTextureNames[code]);
    else
        snprintf(out, size, "%s %d", familyNames[code / 10 - 1], code % 10);
}

void ShowTextureName(HWND dialog, int id, int16_t code)
{
    char name[32];
    TextureName(code, name, sizeof name);
    SetDlgItemTextA(dialog, id, name);
}

double StoredColour(long typed)
{
    // The int16_t cast keeps the low 16 bits before dividing: 255 gives 1.0, and 300 gives about
    // 1.18.
    return static_cast<int16_t>(typed) / 255.0;
}

void StoreAttributeTexts(int16_t index, const AttributeTexts& texts)
{
    AttributeRec* a = attributeAt(index);
    if (!a)
        return;
    snprintf(a->name, sizeof a->name, "%.*s", NAME_KEPT, texts.name);
    const int16_t texture = static_cast<int16_t>(TextToLong(texts.texture));
    // A typed 150 or -1 stores TEX_PLAIN.
    a->texture = texture < 0 || texture >= TEXTURE_CODES ? int16_t{TEX_PLAIN} : texture;
    for (int i = 0; i < 9; ++i)
        setColour(*a, i, StoredColour(TextToLong(texts.colours[i])));
    a->fuzz = TextToDouble(texts.fuzz);
    a->mirror = TextToDouble(texts.mirror);
    a->refraction = TextToDouble(texts.refraction);
}

void ClearAttribute(int16_t index)
{
    if (AttributeRec* a = attributeAt(index))
        memset(a, 0, sizeof *a);
}

int16_t AddAttribute()
{
    // NewAttribute supplies the slot, which is cleared and then named after its index, as in
    // "QuarnelAtt4".
    const int16_t index = NewAttribute();
    if (index < 0)
        return -1;
    ClearAttribute(index);
    snprintf(AttributeTable[index]->name, ATTRIBUTE_NAME_SIZE, "QuarnelAtt%d", index);
    return index;
}

void DeleteAttribute(int16_t index)
{
    if (!attributeAt(index))
        return;
    // With a single record left, it is cleared rather than freed, so the table is never empty.
    if (LastAttribute == 0) {
        ClearAttribute(0);
        CurrentAttribute = 0;
        return;
    }
    // Deleting 2 of records 0..4 works like this: users of 2 go to 0, records 3 and 4 are copied
    // down to 2 and 3 with their users renumbered, and slot 4 is freed.
    moveObjects(index, 0);
    if (index == LastAttribute) {
        FreeAttribute(index);
        // CurrentAttribute takes LastAttribute as it stands after FreeAttribute.
        CurrentAttribute = LastAttribute;
        return;
    }
    for (int16_t m = index; m < LastAttribute; ++m) {
        memcpy(AttributeTable[m], AttributeTable[m + 1], sizeof(AttributeRec));
        moveObjects(static_cast<int16_t>(m + 1), m);
    }
    FreeAttribute(LastAttribute);
    CurrentAttribute = 0;
}

bool SaveAttributeFields(HWND dialog)
{
    // The four number boxes come first, then the nine colour edits. All are checked before any
    // text is stored, so a failure leaves the record unchanged.
    int numbers[13] = {IDC_ATTR_TEXTURE, IDC_ATTR_FUZZ, IDC_ATTR_MIRROR, IDC_ATTR_REFRACTION};
    for (int i = 0; i < 9; ++i)
        numbers[4 + i] = colourEdits[i];
    if (!DialogNumbersFit(dialog, numbers))
        return false;
    char name[DIALOG_TEXT_SIZE], texture[DIALOG_TEXT_SIZE], colours[9][DIALOG_TEXT_SIZE];
    char fuzz[DIALOG_TEXT_SIZE], mirror[DIALOG_TEXT_SIZE], refraction[DIALOG_TEXT_SIZE];
    GetDlgItemTextA(dialog, IDC_ATTR_NAME, name, sizeof name);
    GetDlgItemTextA(dialog, IDC_ATTR_TEXTURE, texture, sizeof texture);
    // texts points into these local buffers, so it is only valid inside this call. The fuzz,
    // mirror and refraction buffers are filled after their pointers are taken but before they are
    // read.
    AttributeTexts texts = {name, texture, {}, fuzz, mirror, refraction};
    for (int i = 0; i < 9; ++i) {
        GetDlgItemTextA(dialog, colourEdits[i], colours[i], sizeof colours[i]);
        texts.colours[i] = colours[i];
    }
    GetDlgItemTextA(dialog, IDC_ATTR_FUZZ, fuzz, sizeof fuzz);
    GetDlgItemTextA(dialog, IDC_ATTR_MIRROR, mirror, sizeof mirror);
    GetDlgItemTextA(dialog, IDC_ATTR_REFRACTION, refraction, sizeof refraction);
    StoreAttributeTexts(CurrentAttribute, texts);
    return true;
}

namespace {

void openPalette(HWND)
{
    free(swatchPalette);
    // LOGPALETTE already declares one entry, so only COLOUR_GROUPS - 1 more are added. Any palette
    // left over from before is freed first.
    swatchPalette =
        static_cast<LOGPALETTE*>(AllocZeroed(sizeof(LOGPALETTE) + (COLOUR_GROUPS - 1) * sizeof(PALETTEENTRY)));
    if (swatchPalette) {
        swatchPalette->palVersion = 0x300;
        swatchPalette->palNumEntries = COLOUR_GROUPS;
    }
}

// Without its palette the dialog closes itself as if cancelled.
void fill(HWND dialog)
{
    if (!swatchPalette) {
        ShowAllocError("idd_attr", __LINE__);
        // Posting the click instead of calling the handler lets the dialog finish its
        // initialisation before the cancel is handled.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDC_ATTR_CANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDC_ATTR_CANCEL)));
        return;
    }
    fillControls(dialog);
}

INT_PTR accept(HWND dialog) { return SaveAttributeFields(dialog) ? 1 : DIALOG_STAYS_OPEN; }

// The swatches, the bars, Add and Delete, and the palette's end.
INT_PTR own(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT:
        paintSwatches(dialog);
        return TRUE;
    case WM_HSCROLL:
        // The thumb position travels in the high word and is read as a signed 16-bit value.
        scroll(dialog, reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return TRUE;
    case WM_COMMAND:
        switch (LOWORD(wParam)) {
        case IDC_ATTR_ADD:
            addAttribute(dialog);
            return TRUE;
        case IDC_ATTR_DELETE:
            // DeleteAttribute sets CurrentAttribute to the record to show, and the controls are
            // refilled from it; nothing typed is saved first.
            DeleteAttribute(CurrentAttribute);
            fillControls(dialog);
            return TRUE;
        }
        return FALSE;
    case WM_DESTROY:
        // The palette lives only as long as the dialog; this free pairs with openPalette.
        free(swatchPalette);
        swatchPalette = nullptr;
        return FALSE;
    }
    return FALSE;
}

DialogFrame attributeFrame()
{
    DialogFrame frame;
    frame.open = openPalette;
    frame.fill = fill;
    frame.accept = accept;
    frame.own = own;
    frame.okId = IDC_ATTR_OK;
    frame.cancelIds[0] = IDC_ATTR_CANCEL;
    frame.cancelIds[1] = IDCANCEL;
    frame.helpId = 0;
    return frame;
}

const DialogFrame frame = attributeFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_ATTRIBUTE_EDITDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowAttributeEditDialog(HWND owner)
{
    // Only a result of exactly 1 counts as OK; every other result maps to 0.
    return RunDialog(owner, "IDD_ATTRIBUTE_EDIT", FNIDD_ATTRIBUTE_EDITDLGPROC) == 1 ? 1 : 0;
}

/*
 * Edits the global render settings in *GlobalSettings through GlobalFields, a table that ties each
 * control to a double field by byte offset and marks whether it shows as a whole number. fill
 * formats each field into its box and sets the colour bars from those boxes. accept parses every
 * box back into the record inside InSceneSpace, copies the camera and target into the point table,
 * and asks the main window to redraw when the view may have moved. The colour boxes and bars keep
 * each other in step through the colourbars helpers, and each swatch is painted from its three
 * boxes.
 */
#include "dialogs/idd_glob.h"

#include <limits.h>
#include <math.h>
#include <stdint.h>
#include <stdio.h>
#include <string.h>

#include "dialogs/colourbars.h"
#include "dialogs/opener.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/camera.h"
#include "view/projection.h"

// offsetof gives the field's byte offset in GlobalRec; readEntry and writeEntry treat every listed
// field as a double.
#define GLOBAL_ENTRY(control, field, whole) {control, offsetof(GlobalRec, field), whole}

const GlobalField GlobalFields[GLOBAL_FIELD_COUNT] = {
    GLOBAL_ENTRY(IDC_GLOBAL_IMAGE_FROM, imageFrom, true),
    GLOBAL_ENTRY(IDC_GLOBAL_IMAGE_TO, imageTo, true),
    GLOBAL_ENTRY(IDC_GLOBAL_ROWS, rows, true),
    GLOBAL_ENTRY(IDC_GLOBAL_COLUMNS, columns, true),
    GLOBAL_ENTRY(IDC_GLOBAL_MODE, mode, true),
    GLOBAL_ENTRY(IDC_GLOBAL_BPP, bpp, true),
    GLOBAL_ENTRY(IDC_GLOBAL_AA_COUNT, antiAliasCount, true),
    GLOBAL_ENTRY(IDC_GLOBAL_AA_THRESHOLD, antiAliasThreshold, false),
    GLOBAL_ENTRY(IDC_GLOBAL_FROM_X, fromX, false),
    GLOBAL_ENTRY(IDC_GLOBAL_FROM_Y, fromY, false),
    GLOBAL_ENTRY(IDC_GLOBAL_FROM_Z, fromZ, false),
    GLOBAL_ENTRY(IDC_GLOBAL_AT_X, atX, false),
    GLOBAL_ENTRY(IDC_GLOBAL_AT_Y, atY, false),
    GLOBAL_ENTRY(IDC_GLOBAL_AT_Z, atZ, false),
    GLOBAL_ENTRY(IDC_GLOBAL_TILT, tilt, false),
    GLOBAL_ENTRY(IDC_GLOBAL_APERTURE, focusAperture, false),
    GLOBAL_ENTRY(IDC_GLOBAL_DISTANCE, focusDistance, false),
    GLOBAL_ENTRY(IDC_GLOBAL_REFRACTION, focusRefraction, false),
    GLOBAL_ENTRY(IDC_GLOBAL_BACKGROUND_R, backgroundR, true),
    GLOBAL_ENTRY(IDC_GLOBAL_BACKGROUND_G, backgroundG, true),
    GLOBAL_ENTRY(IDC_GLOBAL_BACKGROUND_B, backgroundB, true),
    GLOBAL_ENTRY(IDC_GLOBAL_HAZE_R, hazeR, true),
    GLOBAL_ENTRY(IDC_GLOBAL_HAZE_G, hazeG, true),
    GLOBAL_ENTRY(IDC_GLOBAL_HAZE_B, hazeB, true),
    GLOBAL_ENTRY(IDC_GLOBAL_DIFFUSE_R, diffuseR, true),
    GLOBAL_ENTRY(IDC_GLOBAL_DIFFUSE_G, diffuseG, true),
    GLOBAL_ENTRY(IDC_GLOBAL_DIFFUSE_B, diffuseB, true),
};

namespace {

double readEntry(const GlobalRec& settings, size_t offset)
{
    double value;
    // memcpy copies the raw bytes at the offset, so every field named in GlobalFields must be a
    // double.
    memcpy(&value, reinterpret_cast<const char*>(&settings) + offset, sizeof value);
    return value;
}

void writeEntry(GlobalRec* settings, size_t offset, double value)
{
    memcpy(reinterpret_cast<char*>(settings) + offset, &value, sizeof value);
}

// The three colour groups: their boxes, their bars and where their swatch
// lies (dialog units).
struct ColourGroup {
    int edits[3];
    int bars[3];
    RECT swatch;
};
// All three swatches share one row, with their left edges at 34, 131 and 228 dialog units.
constexpr int SWATCH_TOP = 164, SWATCH_BOTTOM = 177, SWATCH_WIDTH = 33;
const ColourGroup colourGroups[3] = {
    {{IDC_GLOBAL_HAZE_R, IDC_GLOBAL_HAZE_G, IDC_GLOBAL_HAZE_B},
     {IDC_GLOBAL_HAZE_R_BAR, IDC_GLOBAL_HAZE_G_BAR, IDC_GLOBAL_HAZE_B_BAR},
     {34, SWATCH_TOP, 34 + SWATCH_WIDTH, SWATCH_BOTTOM}},
    {{IDC_GLOBAL_BACKGROUND_R, IDC_GLOBAL_BACKGROUND_G, IDC_GLOBAL_BACKGROUND_B},
     {IDC_GLOBAL_BACKGROUND_R_BAR, IDC_GLOBAL_BACKGROUND_G_BAR, IDC_GLOBAL_BACKGROUND_B_BAR},
     {131, SWATCH_TOP, 131 + SWATCH_WIDTH, SWATCH_BOTTOM}},
    {{IDC_GLOBAL_DIFFUSE_R, IDC_GLOBAL_DIFFUSE_G, IDC_GLOBAL_DIFFUSE_B},
     {IDC_GLOBAL_DIFFUSE_R_BAR, IDC_GLOBAL_DIFFUSE_G_BAR, IDC_GLOBAL_DIFFUSE_B_BAR},
     {228, SWATCH_TOP, 228 + SWATCH_WIDTH, SWATCH_BOTTOM}},
};

// The group and component of a colour box or bar; false for other ids.
bool findColour(int id, bool bar, int* group, int* component)
{
    // Only the nine bar ids or the nine box ids are searched, so an id matches only in the kind
    // asked for.
    for (int g = 0; g < 3; ++g)
        for (int k = 0; k < 3; ++k)
            if ((bar ? colourGroups[g].bars[k] : colourGroups[g].edits[k]) == id) {
                *group = g;
                *component = k;
                return true;
            }
    return false;
}

void paintSwatch(HWND dialog, HDC dc, int group)
{
    PaintColourSwatch(dialog, dc, colourGroups[group].swatch, colourGroups[group].edits);
}

void fill(HWND dialog)
{
    const GlobalRec& settings = *GlobalSettings;
    for (const GlobalField& field : GlobalFields) {
        char text[DIALOG_TEXT_SIZE];
        FormatGlobalValue(readEntry(settings, field.offset), field.whole, text, sizeof text);
        SetDlgItemTextA(dialog, field.control, text);
    }
    // The bars follow the boxes as they were shown, clamped as typing clamps.
    for (const ColourGroup& group : colourGroups)
        for (int k = 0; k < 3; ++k)
            InitColourBar(dialog, group.bars[k], ClampTypedColour(ColourBoxValue(dialog, group.edits[k])).value);
}

bool sameFrom(const GlobalRec& a, const GlobalRec& b)
{
    // Exact equality: any change to a coordinate counts as a move.
    return a.fromX == b.fromX && a.fromY == b.fromY && a.fromZ == b.fromZ;
}

bool sameAt(const GlobalRec& a, const GlobalRec& b) { return a.atX == b.atX && a.atY == b.atY && a.atZ == b.atZ; }

INT_PTR accept(HWND dialog)
{
    // The camera and target points hold scene coordinates only outside the
    // camera view: the new values go in there, and the view is entered
    // again from them with the new tilt.
    int controls[GLOBAL_FIELD_COUNT];
    for (int i = 0; i < GLOBAL_FIELD_COUNT; ++i)
        controls[i] = GlobalFields[i].control;
    // Every field is checked before any is stored, so a box that does not fit leaves the settings
    // untouched.
    if (!DialogNumbersFit(dialog, controls))
        return DIALOG_STAYS_OPEN;
    // This copy is taken before parsing so the code can tell afterwards whether the camera or the
    // target moved.
    const GlobalRec before = *GlobalSettings;
    // A refused return to the camera view (the camera now on the target) is
    // named by the caller's title.
    const bool wasCamera = InSceneSpace([dialog] {
        for (const GlobalField& field : GlobalFields) {
            char text[DIALOG_TEXT_SIZE] = "";
            GetDlgItemTextA(dialog, field.control, text, sizeof text);
            // StoreGlobalText parses whole-number fields through 16 bits and all others as
            // doubles.
            StoreGlobalText(GlobalSettings, field.control, text);
        }
        const GlobalRec& now = *GlobalSettings;
        // The points are written while in scene space, so the view that is entered again is built
        // from them.
        PointRec* camera = PointTable[PT_CAMERA];
        camera->x = now.fromX;
        camera->y = now.fromY;
        camera->z = now.fromZ;
        PointRec* target = PointTable[PT_TARGET];
        target->x = now.atX;
        target->y = now.atY;
        target->z = now.atZ;
    });
    const GlobalRec& now = *GlobalSettings;
    // A redraw is posted when the camera view was left and entered again or either point changed,
    // and only when a main window exists.
    if ((wasCamera || !sameFrom(before, now) || !sameAt(before, now)) && MainWindow)
        PostMessageA(MainWindow, PM_REDRAW, 0, 0);
    return 1;
}

bool isQuietControl(int id)
{
    // Ids inside these ranges are answered TRUE so the frame takes no action for them; the ranges
    // depend on the order of the resource ids.
    return (id >= IDC_GLOBAL_GROUP_IMAGE && id <= IDC_GLOBAL_TILT) ||
           (id >= IDC_GLOBAL_IMAGE_FROM && id <= IDC_GLOBAL_HAZE_B_BAR) ||
           (id >= IDC_GLOBAL_BACKGROUND_R_BAR && id <= IDC_GLOBAL_BACKGROUND_B_BAR) ||
           (id >= IDC_GLOBAL_DIFFUSE_R_BAR && id <= IDC_GLOBAL_DIFFUSE_B_BAR) ||
           (id >= IDC_GLOBAL_APERTURE && id <= IDC_GLOBAL_AA_THRESHOLD);
}

// The swatches, the colour boxes with their bars, and the controls that
// are answered without an action.
INT_PTR own(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        for (int g = 0; g < 3; ++g)
            paintSwatch(dialog, dc, g);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_HSCROLL: {
        int group, component;
        HWND bar = reinterpret_cast<HWND>(lParam);
        if (!bar || !findColour(GetDlgCtrlID(bar), true, &group, &component))
            return FALSE;
        // The thumb position in the high word is read as a signed 16-bit value.
        ColourBarScrolled(dialog, bar, LOWORD(wParam), static_cast<int16_t>(HIWORD(wParam)),
                          colourGroups[group].edits[component]);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        int group, component;
        if (findColour(id, false, &group, &component)) {
            // Only EN_UPDATE moves the bar and repaints; other notifications from a colour box are
            // swallowed.
            if (HIWORD(wParam) == EN_UPDATE) {
                // ColourBoxUpdated may write "255" back. The swatch is then painted at once from
                // the boxes through a DC of its own.
                ColourBoxUpdated(dialog, id, colourGroups[group].bars[component]);
                HDC dc = GetDC(dialog);
                paintSwatch(dialog, dc, group);
                ReleaseDC(dialog, dc);
            }
            return TRUE;
        }
        return isQuietControl(id) ? TRUE : FALSE;
    }
    }
    return FALSE;
}

DialogFrame globalFrame()
{
    DialogFrame frame;
    frame.open = fill;
    frame.accept = accept;
    frame.own = own;
    frame.okId = IDC_GLOBAL_OK;
    frame.cancelIds[0] = IDC_GLOBAL_CANCEL;
    frame.helpId = 0;
    return frame;
}

const DialogFrame frame = globalFrame();

}  // namespace

void FormatGlobalValue(double value, bool whole, char* text, size_t size)
{
    if (!whole) {
        FormatDialogDouble(text, size, "%1.3f", value);
        return;
    }
    // A whole number is held within the int range before conversion, because casting an
    // out-of-range double to int is undefined. NaN shows as 0, and 3.9 shows as 3.
    double limited = isnan(value) ? 0.0 : value;
    if (limited > INT_MAX)
        limited = INT_MAX;
    if (limited < INT_MIN)
        limited = INT_MIN;
    snprintf(text, size, "%d", static_cast<int>(limited));
}

double ParseGlobalText(const char* text, bool whole)
{
    // Whole fields keep the low 16 bits of the typed number, so 70000 is stored as 4464 and 40000
    // as -25536.
    if (whole)
        return static_cast<int16_t>(TextToLong(text));
    return TextToDouble(text);
}

bool StoreGlobalText(GlobalRec* settings, int control, const char* text)
{
    for (const GlobalField& field : GlobalFields)
        if (field.control == control) {
            writeEntry(settings, field.offset, ParseGlobalText(text, field.whole));
            return true;
        }
    // A control not in GlobalFields stores nothing and returns false.
    return false;
}

INT_PTR CALLBACK FNIDD_GLOBALDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

// Only a result of exactly 1 counts as OK.
int ShowGlobalDialog(HWND owner) { return RunDialog(owner, "IDD_GLOBAL", FNIDD_GLOBALDLGPROC) == 1 ? 1 : 0; }

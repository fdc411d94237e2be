/*
 * Shows the lamp dialog through the shared dialog frame. Opening fills three colour boxes, their
 * bars and the kind radios from CurrentLightSource. While the dialog is up, the own handler keeps
 * bars, boxes and swatch in step. OK checks the numbers, then writes colour and kind back.
 * Components are stored as 0..1 and shown scaled by 255, so 0.5 shows as 127 (127.5 truncated).
 */
#include "dialogs/idd_lamp.h"

#include <limits.h>
#include <math.h>

#include "dialogs/colourbars.h"
#include "dialogs/opener.h"
#include "resources/ids.h"
#include "scene/util.h"

namespace {

constexpr double COMPONENT_SCALE = 255.0;
// Parallel to bars: index k names the same component in both arrays, in the order red, green,
// blue.
const int edits[3] = {IDC_LAMP_RED, IDC_LAMP_GREEN, IDC_LAMP_BLUE};
const int bars[3] = {IDC_LAMP_RED_BAR, IDC_LAMP_GREEN_BAR, IDC_LAMP_BLUE_BAR};
const RECT swatch = {21, 61, 41, 81};

void drawSwatch(HWND dialog)
{
    // Drawn at once through a borrowed device context; the WM_PAINT handler redraws it on every
    // repaint.
    HDC dc = GetDC(dialog);
    PaintColourSwatch(dialog, dc, swatch, edits);
    ReleaseDC(dialog, dc);
}

void fill(HWND dialog)
{
    for (int k = 0; k < 3; ++k) {
        // With no light source each box shows 0.
        const int shown = LampShownComponent(CurrentLightSource ? CurrentLightSource->color[k] : 0.0);
        WriteDialogLong(dialog, edits[k], shown);
        InitColourBar(dialog, bars[k], ClampTypedColour(shown).value);
    }
    // Any spherical value other than 1 checks Directional.
    const bool spherical = !CurrentLightSource || CurrentLightSource->spherical == 1;
    CheckRadio(dialog, IDC_LAMP_SPHERICAL, spherical);
    CheckRadio(dialog, IDC_LAMP_DIRECTIONAL, !spherical);
    drawSwatch(dialog);
}

INT_PTR accept(HWND dialog)
{
    if (!DialogNumbersFit(dialog, edits))
        return DIALOG_STAYS_OPEN;
    // The light source can be gone while the dialog was open; returning 0 closes it without
    // storing anything.
    if (!CurrentLightSource) {
        ShowObjectGone(dialog);
        return 0;
    }
    for (int k = 0; k < 3; ++k)
        CurrentLightSource->color[k] = LampStoredComponent(ReadDialogDouble(dialog, edits[k]));
    CurrentLightSource->spherical = IsRadioChecked(dialog, IDC_LAMP_SPHERICAL) ? 1 : 0;
    return 1;
}

int findComponent(const int (&ids)[3], int id)
{
    for (int k = 0; k < 3; ++k)
        if (ids[k] == id)
            return k;
    return -1;
}

// The swatch and the colour boxes with their bars.
INT_PTR own(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_PAINT: {
        // The swatch drawn before the dialog first showed is gone by then:
        // every repaint draws it afresh from the boxes.
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(dialog, &paint);
        PaintColourSwatch(dialog, dc, swatch, edits);
        EndPaint(dialog, &paint);
        return TRUE;
    }
    case WM_HSCROLL: {
        HWND bar = reinterpret_cast<HWND>(lParam);
        // A null lParam, or a bar that is not a colour bar, leaves the message unhandled.
        const int k = bar ? findComponent(bars, GetDlgCtrlID(bar)) : -1;
        if (k < 0)
            return FALSE;
        ColourBarScrolled(dialog, bar, LOWORD(wParam), static_cast<short>(HIWORD(wParam)), edits[k]);
        return TRUE;
    }
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        const int k = findComponent(edits, id);
        if (k < 0)
            return FALSE;
        // Other notifications from the colour boxes are claimed and ignored.
        if (HIWORD(wParam) == EN_UPDATE) {
            ColourBoxUpdated(dialog, id, bars[k]);
            drawSwatch(dialog);
        }
        return TRUE;
    }
    }
    return FALSE;
}

DialogFrame lampFrame()
{
    DialogFrame frame;
    // Filled at once, so the swatch is drawn from the boxes as they open.
    frame.open = fill;
    frame.accept = accept;
    frame.own = own;
    return frame;
}

const DialogFrame frame = lampFrame();

}  // namespace

int LampShownComponent(double component)
{
    double shown = isnan(component) ? 0.0 : component * COMPONENT_SCALE;
    // NaN shows 0, and a component of 1e10 (2.55e12 after scaling) is limited to INT_MAX, so the
    // cast never overflows.
    if (shown > INT_MAX)
        shown = INT_MAX;
    if (shown < INT_MIN)
        shown = INT_MIN;
    return static_cast<int>(shown);
}

double LampStoredComponent(double typed) { return typed / COMPONENT_SCALE; }

INT_PTR CALLBACK FNIDD_LAMPDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

// Any RunDialog result other than 1 becomes 0.
int16_t ShowLampDialog(HWND owner) { return RunDialog(owner, "IDD_LAMP", FNIDD_LAMPDLGPROC) == 1 ? 1 : 0; }

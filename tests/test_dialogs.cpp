// What every dialog shares: the opener, the number conversions, the frame
// that answers Cancel, Close and Help alike in all of them, and labels that
// show their whole text in whatever font the machine gives the dialogs.
#include <float.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <algorithm>
#include <string>
#include <vector>

#include "dialogs/idd_attr.h"
#include "dialogs/idd_axis.h"
#include "dialogs/idd_cord.h"
#include "dialogs/idd_extr.h"
#include "dialogs/idd_glob.h"
#include "dialogs/idd_lamp.h"
#include "dialogs/idd_liss.h"
#include "dialogs/idd_matt.h"
#include "dialogs/idd_rotr.h"
#include "dialogs/idd_scal.h"
#include "dialogs/idd_sela.h"
#include "dialogs/idd_spin.h"
#include "dialogs/idd_supq.h"
#include "dialogs/idd_text.h"
#include "dialogs/idd_wave.h"
#include "dialogs/opener.h"
#include "plugins/qnmsgs.h"
#include "render/idd_rend.h"
#include "resources/ids.h"
#include "shell/startup.h"
#include "tests/support/testsupport.h"
#include "tests/support/viewfixture.h"
#include "view/selection.h"
#include "view/transform.h"

namespace {

TEST(DialogNumberTest, ReadsTheLeadingNumberAndZeroForTheRest)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"12.5", 12.5},    {"  -3.25", -3.25}, {"1e3", 1000},  {"7abc", 7},     {"abc", 0},   {"", 0},
        {"0.001", 0.001},  {"inf", 0},         {"-INF", 0},    {"nan", 0},      {"1e999", 0}, {"2,5", 2},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TextToDouble(c.text), c.value) << '"' << c.text << '"';

    const struct {
        const char* text;
        long value;
    } integers[] = {{"42", 42}, {" -7 ", -7}, {"3.9", 3}, {"x", 0}, {"99999999999999999999", 0}};
    for (const auto& c : integers)
        EXPECT_EQ(TextToLong(c.text), c.value) << '"' << c.text << '"';
}

TEST(DialogNumberTest, ControlsShowAndGiveBackNumbers)
{
    HWND dialog = CreateWindowA("STATIC", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, nullptr, nullptr);
    HWND edit = CreateWindowA("EDIT", "", WS_CHILD, 0, 0, 80, 20, dialog, reinterpret_cast<HMENU>(101), nullptr,
                              nullptr);
    ASSERT_NE(edit, nullptr);
    WriteDialogDouble(dialog, 101, "%1.3f", 2.0 / 3.0);
    EXPECT_EQ(qntest::ControlText(dialog, 101), "0.667");
    EXPECT_EQ(ReadDialogDouble(dialog, 101), 0.667);
    WriteDialogLong(dialog, 101, -123456);
    EXPECT_EQ(ReadDialogLong(dialog, 101), -123456);
    // A text longer than the conversion buffer is read through its start.
    SetWindowTextA(edit, (std::string("5") + std::string(300, '0')).c_str());
    EXPECT_TRUE(isfinite(ReadDialogDouble(dialog, 101)));
    DestroyWindow(dialog);
}

// A number is shown in its format where that fits a dialog's text, and so
// that it reads back exactly where it does not.
TEST(DialogNumberTest, EveryNumberIsShownSoThatItReadsBack)
{
    const struct {
        double value;
        const char* format;
        const char* shown;
    } cases[] = {
        {0.12345, "%1.3f", "0.123"},
        {2.0 / 3.0, "%1.4f", "0.6667"},
        {-7.25, "%f", "-7.250000"},
        {1e15, "%1.3f", "1000000000000000.000"},
        {1e122, "%1.3f", nullptr},  // 127 characters: shown in full
        {1e124, "%1.3f", "1e+124"},
        {1e200, "%1.3f", "1e+200"},
        {-1e200, "%f", "-1e+200"},
        {1.5e300, "%1.4f", "1.5e+300"},
        {DBL_MAX, "%1.3f", "1.7976931348623157e+308"},
        {-DBL_MAX, "%f", "-1.7976931348623157e+308"},
    };
    for (const auto& c : cases) {
        char text[DIALOG_TEXT_SIZE];
        FormatDialogDouble(text, sizeof text, c.format, c.value);
        if (c.shown) {
            EXPECT_STREQ(text, c.shown) << c.value;
        } else {
            EXPECT_EQ(strlen(text), 127u) << c.value;
        }
        if (fabs(c.value) >= 1e15) {
            EXPECT_EQ(strtod(text, nullptr), c.value) << c.value;
        }
    }
    // A larger buffer shows no more than a dialog reads back.
    char large[4 * DIALOG_TEXT_SIZE];
    FormatDialogDouble(large, sizeof large, "%f", 1e200);
    EXPECT_STREQ(large, "1e+200");
}

TEST(DialogOpenerTest, ReportsADialogThatCannotBeShown)
{
    qntest::MessageBoxRecorder boxes;
    EXPECT_EQ(RunDialog(nullptr, "IDD_NO_SUCH_DIALOG", nullptr), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to display dialog");
    EXPECT_EQ(boxes.boxes()[0].caption, "System Error");
}

// Cancel, Close and Help in every dialog

template <typename T> void appendBytes(std::string* out, const T& value)
{
    out->append(reinterpret_cast<const char*>(&value), sizeof value);
}

// Everything a dialog can write: the records, the settings and texture
// tables, and the globals the dialogs leave for their commands.
std::string dialogState()
{
    std::string state;
    appendBytes(&state, LastPoint);
    appendBytes(&state, LastObject);
    appendBytes(&state, LastAttribute);
    for (int32_t i = 0; i <= LastPoint; ++i)
        if (PointTable[i])
            appendBytes(&state, *PointTable[i]);
    for (int32_t i = 0; i <= LastObject; ++i) {
        const ObjectRec* object = ObjectTable[i];
        if (object && object->header.kind >= 0 && object->header.kind < 8)
            state.append(reinterpret_cast<const char*>(object), ObjectKindSize[object->header.kind]);
    }
    for (int i = 0; i <= LastAttribute; ++i)
        if (AttributeTable[i])
            appendBytes(&state, *AttributeTable[i]);
    appendBytes(&state, *GlobalSettings);
    appendBytes(&state, ImageMap);
    for (int slot = 0; slot < TEXTURE_SLOTS; ++slot) {
        appendBytes(&state, MarbleTable[slot]);
        appendBytes(&state, WoodTable[slot]);
        appendBytes(&state, CheckeredTable[slot]);
        appendBytes(&state, FractalTable[slot]);
        appendBytes(&state, SmoothBlendTable[slot]);
        appendBytes(&state, SnowTable[slot]);
        appendBytes(&state, PebbleTable[slot]);
    }
    appendBytes(&state, CurrentAttribute);
    appendBytes(&state, RotationAxis);
    appendBytes(&state, RotatorAngles);
    appendBytes(&state, ScalerFactors);
    appendBytes(&state, AboutCursor);
    appendBytes(&state, TypedCoords);
    appendBytes(&state, CursorCopy);
    appendBytes(&state, SpinSections);
    appendBytes(&state, ExtrudeDepth);
    appendBytes(&state, LissaParameters);
    appendBytes(&state, ChosenAttribute);
    appendBytes(&state, RenderCommandLine);
    return state;
}

void typeText(HWND dialog, int id, const char* text) { SetDlgItemTextA(dialog, id, text); }
void doubleClickFirstLine(HWND dialog, int list)
{
    SendDlgItemMessageA(dialog, list, LB_SETCURSEL, 0, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_DBLCLK), reinterpret_cast<LPARAM>(GetDlgItem(dialog, list)));
}

int32_t newSuperQ, newWave;

struct DialogCase {
    const char* name;
    const char* resource;
    int (*show)(HWND owner);
    int cancelId;
    int helpId;  // 0: the dialog has no Help button
    // Makes a change that OK would store.
    void (*edit)(HWND dialog);
    // What Cancel itself clears; null when it clears nothing.
    void (*cancelClears)();
};

int showRotAxis(HWND owner) { return ShowRotAxisDialog(owner); }
int showCord(HWND owner) { return ShowCordDialog(owner); }
int showRotator(HWND owner) { return ShowRotatorDialog(owner); }
int showScaler(HWND owner) { return ShowScalerDialog(owner); }
int showSpin(HWND owner) { return ShowSpinDialog(owner); }
int showExtrude(HWND owner) { return ShowExtrudeDialog(owner); }
int showLamp(HWND owner) { return ShowLampDialog(owner); }
int showAttributes(HWND owner) { return ShowAttributeEditDialog(owner); }
int showMatt(HWND owner) { return ShowMattDialog(owner); }
int showSelect(HWND owner) { return ShowSelectByAttributeDialog(owner); }
int showTextures(HWND owner) { return ShowTextureEditDialog(owner); }
int showSuperQ(HWND owner)
{
    NewObjectIndex = newSuperQ;
    return ShowSuperQDialog(owner);
}
int showWave(HWND owner)
{
    NewObjectIndex = newWave;
    return ShowWaveDialog(owner);
}

const DialogCase dialogCases[] = {
    {"GLOBAL", "IDD_GLOBAL", ShowGlobalDialog, IDC_GLOBAL_CANCEL, 0, [](HWND d) { typeText(d, IDC_GLOBAL_FROM_X, "999"); },
     nullptr},
    {"SuperQ", "IDD_SUPERQ", showSuperQ, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_SUPERQ_EPS0, "3"); }, nullptr},
    {"Wave Source", "IDD_WAVE", showWave, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_WAVE_AMPLITUDE, "0.2"); },
     nullptr},
    {"Lamp", "IDD_LAMP", showLamp, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_LAMP_RED, "200"); }, nullptr},
    {"Spin", "IDD_SPIN", showSpin, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_SPIN_SECTIONS, "12"); },
     [] { SpinSections = 0; }},
    {"Extrude", "IDD_EXTRUDE", showExtrude, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_EXTRUDE_DEPTH, "4"); },
     [] { ExtrudeDepth = 0.0; }},
    {"Rotation Axis", "IDD_ROT_AXIS", showRotAxis, IDCANCEL, IDC_PARAM_HELP,
     [](HWND d) {
         CheckRadio(d, IDC_AXIS_X, false);
         CheckRadio(d, IDC_AXIS_Z, true);
     },
     nullptr},
    {"Rotator", "IDD_ROTATOR", showRotator, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_PIVOT_X, "45"); }, nullptr},
    {"Scaler", "IDD_SCALER", showScaler, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_PIVOT_X, "3"); }, nullptr},
    {"Coordinates", "IDD_CORD", showCord, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_CORD_X, "50"); }, nullptr},
    {"Lissajous", "IDD_LISSA", ShowLissaDialog, IDCANCEL, IDC_PARAM_HELP, [](HWND d) { typeText(d, IDC_LISSA_COUNT, "3"); },
     nullptr},
    {"Full Render", "IDD_FULL_RENDER", ShowFullRenderDialog, IDCANCEL, IDC_RENDER_HELP,
     [](HWND d) { typeText(d, IDC_RENDER_COMMAND_LINE, "other"); }, nullptr},
    {"Edit Attributes", "IDD_ATTRIBUTE_EDIT", showAttributes, IDC_ATTR_CANCEL, 0, [](HWND d) { typeText(d, IDC_ATTR_NAME, "changed"); },
     nullptr},
    {"Edit Attributes, Esc", "IDD_ATTRIBUTE_EDIT", showAttributes, IDCANCEL, 0, [](HWND d) { typeText(d, IDC_ATTR_NAME, "changed"); },
     nullptr},
    {"Select Attribute", "IDD_MATT", showMatt, IDCANCEL, 0, [](HWND d) { typeText(d, IDC_MATT_NUMBER, "1"); }, nullptr},
    {"Objects By Attributes", "IDD_SELECT_BY_ATTRIBUTE", showSelect, IDCANCEL, IDC_SELATT_HELP,
     [](HWND d) { doubleClickFirstLine(d, IDC_SELATT_LIST); }, nullptr},
    {"Edit Textures", "IDD_TEXTURE_EDIT", showTextures, IDCANCEL, IDC_TEXTURE_HELP,
     [](HWND d) {
         SendMessageA(d, WM_HSCROLL, MAKEWPARAM(SB_THUMBPOSITION, TEX_MARBLE + 5),
                      reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_TEXTURE_CODE_BAR)));
         typeText(d, IDC_TEXTURE_VALUE1, "9");
     },
     nullptr},
};

enum class Ending { Cancel, Close, Help };

class DialogFrameTest : public qntest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        dialogs.passThrough(true);
        // A sphere of attribute 0 (OK in Objects By Attributes would select
        // it), and the objects the parameter dialogs fill.
        const int32_t centre = AddPoint(10, 20, 30);
        AddSphere(centre, 5)->sphere.attribute = 0;
        newSuperQ = static_cast<int16_t>(NewObject(OBJ_SUPERQUADRIC));
        newWave = static_cast<int16_t>(NewObject(OBJ_WAVESOURCE));
        CurrentLightSource = &AddObject(OBJ_LIGHTSOURCE)->light;
        NewPointIndex = centre;
        PointMode = 0;
        AddAttribute();
        CurrentAttribute = 0;
        RotationAxis = 1;
        resetNumbers();
        ChosenAttribute = 0;
        snprintf(RenderCommandLine, sizeof RenderCommandLine, "%s", "kept");
        takeRedraws();
    }

    // The numbers that Cancel in Spin and Extrude clears.
    static void resetNumbers()
    {
        SpinSections = 5;
        ExtrudeDepth = 3.0;
    }

    bool takeRedraws()
    {
        MSG msg;
        bool posted = false;
        while (PeekMessageA(&msg, window(), PM_REDRAW, PM_REDRAW, PM_REMOVE))
            posted = true;
        return posted;
    }

    // Opens the dialog, makes its change and ends it the way `ending`
    // says; Help is pressed, then the dialog is closed. `openAfterHelp`
    // tells whether it was still open after Help. A dialog that does not
    // end is ended by the driver, which fails the test.
    int run(const DialogCase& c, Ending ending, bool* openAfterHelp)
    {
        bool edited = false, ended = false;
        qntest::DialogDriver driver([&](HWND dialog) {
            if (!edited) {
                edited = true;
                c.edit(dialog);
                if (ending == Ending::Help)
                    qntest::PressButton(dialog, c.helpId);
                return false;
            }
            if (!ended) {
                ended = true;
                *openAfterHelp = IsWindow(dialog) && IsWindowVisible(dialog);
                if (ending == Ending::Cancel)
                    qntest::PressButton(dialog, c.cancelId);
                else
                    SendMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            }
            return !IsWindowVisible(dialog);
        });
        return c.show(window());
    }
};

// Cancel ends a dialog with 0 and stores nothing (Spin and Extrude clear
// their number); Close ends it with 0 and stores nothing at all; Help
// leaves it open, asks for no help topic and stores nothing.
TEST_F(DialogFrameTest, CancelCloseAndHelpStoreNothing)
{
    for (const DialogCase& c : dialogCases) {
        for (Ending ending : {Ending::Cancel, Ending::Close, Ending::Help}) {
            const char* how = ending == Ending::Cancel ? "Cancel" : ending == Ending::Close ? "Close" : "Help";
            SCOPED_TRACE(std::string(c.name) + ", " + how);
            if (ending == Ending::Help && c.helpId == 0)
                continue;
            const std::string before = dialogState();
            std::string expected = before;
            if (ending == Ending::Cancel && c.cancelClears) {
                c.cancelClears();
                expected = dialogState();
                resetNumbers();
            }
            bool stillOpen = false;
            EXPECT_EQ(run(c, ending, &stillOpen), 0);
            ASSERT_FALSE(dialogs.shown().empty());
            EXPECT_EQ(dialogs.shown().back(), c.resource);
            EXPECT_TRUE(dialogState() == expected) << "the dialog stored something";
            if (ending == Ending::Help) {
                EXPECT_TRUE(stillOpen) << "Help leaves the dialog open";
            }
            EXPECT_TRUE(help.requests().empty());
            EXPECT_TRUE(boxes.boxes().empty());
            EXPECT_FALSE(takeRedraws());
            EXPECT_EQ(ChosenAttributeFlags, nullptr);
            resetNumbers();
        }
    }
}

// Labels read whole under any font

// A dialog resource's name as the templates give it, or its number.
struct DialogName {
    std::string text;
    const char* resource() const
    {
        return text[0] == '#' ? MAKEINTRESOURCEA(atoi(text.c_str() + 1)) : text.c_str();
    }
};

BOOL CALLBACK collectDialog(HMODULE, LPCSTR, LPSTR name, LONG_PTR names)
{
    reinterpret_cast<std::vector<DialogName>*>(names)->push_back(
        {IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<UINT_PTR>(name)) : std::string(name)});
    return TRUE;
}

// The dialogs are made with a procedure that does nothing, so that none of
// them needs records: the font stays the template's, as the real
// procedures leave it.
INT_PTR CALLBACK plainDialog(HWND, UINT msg, WPARAM, LPARAM) { return msg == WM_INITDIALOG; }

std::string classOf(HWND hwnd)
{
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    return name;
}

bool isStatic(HWND control)
{
    const std::string name = classOf(control);
    return _stricmp(name.c_str(), "Static") == 0 || _stricmp(name.c_str(), "BorStatic") == 0;
}

// The DrawText format a static control draws its text with, or -1 for a
// static that shows no text (frames, rectangles, pictures, owner drawn).
int textFormatOf(HWND control)
{
    if (!isStatic(control))
        return -1;
    const LONG style = GetWindowLongA(control, GWL_STYLE);
    int format;
    switch (style & SS_TYPEMASK) {
    case SS_LEFT:
    case SS_CENTER:
    case SS_RIGHT:
        format = DT_WORDBREAK | DT_EXPANDTABS;
        break;
    case SS_LEFTNOWORDWRAP:
        format = DT_EXPANDTABS;
        break;
    case SS_SIMPLE:
        format = DT_SINGLELINE;
        break;
    default:
        return -1;
    }
    // A vertically centred text is drawn on one line.
    if ((style & SS_CENTERIMAGE) && (style & SS_TYPEMASK) != SS_SIMPLE)
        format = (format & ~DT_WORDBREAK) | DT_SINGLELINE;
    if (style & SS_NOPREFIX)
        format |= DT_NOPREFIX;
    return format;
}

// Where a control lies in its dialog's client area.
RECT placeOf(HWND control, HWND dialog)
{
    RECT place;
    GetWindowRect(control, &place);
    MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT*>(&place), 2);
    return place;
}

// Controls that lie under the labels drawn over them: panels, group boxes
// and the statics that show no text.
bool isBackdrop(HWND control)
{
    const std::string name = classOf(control);
    if (name == "BorShade")
        return true;
    if (_stricmp(name.c_str(), "Button") == 0 || name == "BorBtn" || name == "BorCheck" || name == "BorRadio")
        return (GetWindowLongA(control, GWL_STYLE) & BS_TYPEMASK) == BS_GROUPBOX;
    return isStatic(control) && textFormatOf(control) < 0;
}

// What keeps a label's text from showing whole in `dialog`, or "" where
// nothing does: the text needs more room than the label has, reaches out
// of the dialog, or runs under another control.
std::string cutOf(HWND dialog, HWND label, int format)
{
    char text[512] = "";
    GetWindowTextA(label, text, sizeof text);
    if (!text[0])
        return "";
    RECT room;
    GetClientRect(label, &room);
    const LONG style = GetWindowLongA(label, GWL_STYLE);

    HDC dc = GetDC(label);
    HFONT font = reinterpret_cast<HFONT>(SendMessageA(label, WM_GETFONT, 0, 0));
    HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
    RECT need = {0, 0, room.right, 0};
    DrawTextA(dc, text, -1, &need, format | DT_CALCRECT);
    RECT line = {0, 0, 0, 0};
    DrawTextA(dc, text, -1, &line, (format & ~DT_WORDBREAK) | DT_CALCRECT);
    if (old)
        SelectObject(dc, old);
    ReleaseDC(label, dc);

    char said[768];
    if (need.right > room.right || need.bottom > room.bottom) {
        // A label one line high must hold its text on one line.
        const LONG wide = room.bottom < 2 * line.bottom ? line.right : need.right;
        snprintf(said, sizeof said,
                 "label \"%s\" is %ld x %ld px; its text is %ld px long on one line and takes %ld x %ld here: "
                 "%ld px short across, %ld px short down",
                 text, room.right, room.bottom, line.right, need.right, need.bottom, std::max(wide - room.right, 0L),
                 std::max(need.bottom - room.bottom, 0L));
        return said;
    }

    // The text's own rectangle in the dialog, placed as the label aligns it.
    RECT shown = placeOf(label, dialog);
    const LONG spare = room.right - need.right;
    const LONG type = style & SS_TYPEMASK;
    shown.left += type == SS_RIGHT ? spare : type == SS_CENTER ? spare / 2 : 0;
    shown.right = shown.left + need.right;
    shown.bottom = shown.top + need.bottom;

    RECT area;
    GetClientRect(dialog, &area);
    if (shown.left < area.left || shown.top < area.top || shown.right > area.right || shown.bottom > area.bottom) {
        snprintf(said, sizeof said, "label \"%s\" shows its text at %ld,%ld..%ld,%ld, outside the dialog's %ld x %ld",
                 text, shown.left, shown.top, shown.right, shown.bottom, area.right, area.bottom);
        return said;
    }
    for (HWND other = GetWindow(dialog, GW_CHILD); other; other = GetWindow(other, GW_HWNDNEXT)) {
        if (other == label || !(GetWindowLongA(other, GWL_STYLE) & WS_VISIBLE) || isBackdrop(other))
            continue;
        RECT place = placeOf(other, dialog), common;
        if (IntersectRect(&common, &shown, &place)) {
            char otherText[128] = "";
            GetWindowTextA(other, otherText, sizeof otherText);
            snprintf(said, sizeof said, "label \"%s\" runs %ld px under control %d (%s \"%s\")", text,
                     common.right - common.left, GetDlgCtrlID(other), classOf(other).c_str(), otherText);
            return said;
        }
    }
    return "";
}

// Every text label of every dialog template shows its whole text in the
// dialog's own font, whatever that font is: each text is measured against
// its own label, in the label's font.
TEST(DialogLabelTest, EveryLabelShowsItsWholeTextInTheDialogsFont)
{
    LoadCustomControls();
    std::vector<DialogName> names;
    EnumResourceNamesA(GetModuleHandleA(nullptr), RT_DIALOG, collectDialog, reinterpret_cast<LONG_PTR>(&names));
    ASSERT_FALSE(names.empty()) << "no dialog template in the program";

    int labels = 0;
    for (const DialogName& name : names) {
        HWND dialog = CreateDialogParamA(GetModuleHandleA(nullptr), name.resource(), nullptr, plainDialog, 0);
        EXPECT_NE(dialog, nullptr) << name.text << " cannot be made";
        if (!dialog)
            continue;
        for (HWND child = GetWindow(dialog, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
            const int format = textFormatOf(child);
            if (format < 0)
                continue;
            ++labels;
            const std::string cut = cutOf(dialog, child, format);
            EXPECT_TRUE(cut.empty()) << name.text << ": " << cut;
        }
        DestroyWindow(dialog);
    }
    // The measuring found the labels it is about.
    EXPECT_GT(labels, 0);
}

}  // namespace

// The surface dialogs: Edit Attributes, Select Attribute, Objects By
// Attributes and Edit Textures. Their logic is checked as tables; the real
// dialogs are opened from their commands and driven through their controls.
#include <math.h>
#include <string.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/colourbars.h"
#include "dialogs/idd_attr.h"
#include "dialogs/idd_matt.h"
#include "dialogs/idd_sela.h"
#include "dialogs/idd_text.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "tests/support/viewfixture.h"

using qntest::AllocFailure;
using qntest::ControlText;
using qntest::DialogDriver;
using qntest::PressButton;

namespace {

// Runs on ViewTest. ChosenAttribute is a global that outlives a dialog, so SetUp sets it back to 0
// for each test.
class SurfaceTest : public qntest::ViewTest {
protected:
    void SetUp() override
    {
        ViewTest::SetUp();
        ChosenAttribute = 0;
    }

    // Attributes 0 .. count-1 named "A0", "A1", ...
    static void MakeAttributes(int count)
    {
        // Attribute 0 already exists, so only 1..count-1 are made before all of them are named.
        for (int i = 1; i < count; ++i)
            ASSERT_EQ(NewAttribute(), i);
        for (int i = 0; i < count; ++i)
            snprintf(AttributeTable[i]->name, ATTRIBUTE_NAME_SIZE, "A%d", i);
    }

    // Light and wave sources store a centre point index where faces keep an attribute; these
    // helpers set that field.
    static ObjectRec* AddLight(int32_t centre)
    {
        ObjectRec* o = AddObject(OBJ_LIGHTSOURCE);
        o->light.center = centre;
        return o;
    }

    static ObjectRec* AddWave(int32_t centre)
    {
        ObjectRec* o = AddObject(OBJ_WAVESOURCE);
        o->wave.center = centre;
        return o;
    }

    // Opens a dialog with the menu command `id` and lets `step` drive it.
    void RunCommand(unsigned id, const DialogDriver::Step& step)
    {
        dialogs.passThrough(true);
        DialogDriver driver(step);
        SendMessageA(window(), WM_COMMAND, id, 0);
        EXPECT_TRUE(driver.done());
    }
};

// Sends WM_HSCROLL as a scroll bar control would, with the bar's handle in lParam so the dialog
// can tell which bar moved. thumb matters only for the thumb codes.
void Scroll(HWND dialog, int bar, int code, int thumb = 0)
{
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(GetDlgItem(dialog, bar)));
}

// Selects the line first, because the dialog reads the selection when it gets the LBN_DBLCLK
// notification.
void DoubleClickLine(HWND dialog, int list, int line)
{
    HWND box = GetDlgItem(dialog, list);
    SendMessageA(box, LB_SETCURSEL, line, 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(list, LBN_DBLCLK), reinterpret_cast<LPARAM>(box));
}

// Reads every line of a list box into a buffer of 256 characters.
std::vector<std::string> ListLines(HWND dialog, int list)
{
    std::vector<std::string> lines;
    const LRESULT count = SendDlgItemMessageA(dialog, list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char text[256] = "";
        SendDlgItemMessageA(dialog, list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
        lines.push_back(text);
    }
    return lines;
}

int ScrollPos(HWND dialog, int bar) { return GetScrollPos(GetDlgItem(dialog, bar), SB_CTL); }

// The colour at the middle of a rectangle of dialog units, read from the
// dialog's window.
COLORREF PixelAt(HWND dialog, int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    MapDialogRect(dialog, &r);
    HDC dc = GetDC(dialog);
    const COLORREF colour = GetPixel(dc, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
    ReleaseDC(dialog, dc);
    return colour;
}

// Paints a rectangle of dialog units black, as a window laid over it and
// taken away would leave it before the repaint.
void Blacken(HWND dialog, int left, int top, int right, int bottom)
{
    RECT r = {left, top, right, bottom};
    MapDialogRect(dialog, &r);
    HDC dc = GetDC(dialog);
    FillRect(dc, &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(dialog, dc);
}

// UpdateWindow sends WM_PAINT at once, so the screen is redrawn before the next pixel read.
void Repaint(HWND dialog)
{
    InvalidateRect(dialog, nullptr, TRUE);
    UpdateWindow(dialog);
}

// ---------------------------------------------------------------- tables

TEST(TextureNameTest, NamesEveryCodeAndNothingOutside)
{
    const struct {
        int code;
        const char* name;
    } cases[] = {
        {0, "Plain"},           {1, "Y Axis Blend"},     {2, "NOT USED"},        {3, "Mottled Diffuse"},
        {4, "Wavy Surface"},    {5, "Brick"},            {6, "IFF Tile pattern"}, {7, "NOT USED"},
        {9, "NOT USED"},        {10, "Single Wave 0"},   {19, "Single Wave 9"},  {25, "Marble 5"},
        {30, "Plain 0"},        {39, "Plain 9"},         {44, "Wood 4"},         {51, "Checkered 1"},
        {66, "Fractal 6"},      {77, "Smooth Blend 7"},  {88, "Snow 8"},         {90, "Pebble 0"},
        {99, "Pebble 9"},       {-1, ""},                {100, ""},              {32767, ""},
        {-32768, ""},
    };
    for (const auto& c : cases) {
        // Starts as "stale" so an out-of-range code is seen to overwrite the buffer.
        char name[32] = "stale";
        TextureName(c.code, name, sizeof name);
        EXPECT_STREQ(name, c.name) << c.code;
    }
    char small[5];
    // A buffer of five holds four characters of "Smooth Blend 0" and the terminator.
    TextureName(70, small, sizeof small);
    EXPECT_STREQ(small, "Smoo");
}

// StoredColour divides a typed number by 255, and ShownColour maps the stored value back to the
// same whole number for 0..255.
TEST(ColourTest, EveryColourNumberComesBackAsTyped)
{
    for (int k = 0; k <= 255; ++k) {
        EXPECT_EQ(StoredColour(k), k / 255.0) << k;
        EXPECT_EQ(ShownColour(StoredColour(k)), k) << k;
    }
    // A typed number keeps its 16 bits; the stored value is not checked.
    EXPECT_EQ(StoredColour(300), 300 / 255.0);
    // 65543 keeps its low 16 bits, which are 7.
    EXPECT_EQ(StoredColour(65536 + 7), 7 / 255.0);
    EXPECT_EQ(StoredColour(-1), -1 / 255.0);
    // Shown numbers truncate toward zero and stay defined for any double.
    EXPECT_EQ(ShownColour(-0.5 / 255), 0);
    // Values far out of range clamp to plus or minus one billion, and NaN shows as 0.
    EXPECT_EQ(ShownColour(1e300), 1000000000);
    EXPECT_EQ(ShownColour(-1e300), -1000000000);
    EXPECT_EQ(ShownColour(NAN), 0);
}

// NextBarPosition moves by 1 for line codes and by page for page codes, goes to an end for SB_LEFT
// and SB_RIGHT, takes thumb for the thumb codes and keeps current otherwise. Every result is
// clamped to low..high.
TEST(BarTest, EveryScrollCodeStaysWithinTheBar)
{
    const struct {
        int code, current, thumb, low, high, page, expected;
    } cases[] = {
        {SB_LINELEFT, 10, 0, 0, 255, 16, 9},       {SB_LINERIGHT, 10, 0, 0, 255, 16, 11},
        {SB_PAGELEFT, 10, 0, 0, 255, 16, 0},       {SB_PAGERIGHT, 10, 0, 0, 255, 16, 26},
        {SB_PAGERIGHT, 250, 0, 0, 255, 16, 255},   {SB_LINELEFT, 0, 0, 0, 255, 16, 0},
        {SB_LEFT, 100, 0, 0, 255, 16, 0},          {SB_RIGHT, 100, 0, 0, 255, 16, 255},
        {SB_THUMBPOSITION, 3, 77, 0, 255, 16, 77}, {SB_THUMBTRACK, 3, 78, 0, 255, 16, 78},
        {SB_ENDSCROLL, 42, 0, 0, 255, 16, 42},     {SB_PAGERIGHT, 97, 0, 0, 99, 5, 99},
        {SB_RIGHT, 10, 0, 0, 99, 5, 99},           {SB_PAGELEFT, 12, 0, 0, 99, 5, 7},
        {SB_RIGHT, 0, 0, 0, 3, 16, 3},             {SB_LINERIGHT, 3, 0, 0, 3, 16, 3},
        {SB_THUMBPOSITION, 0, 200, 0, 3, 16, 3},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextBarPosition(c.code, c.current, c.thumb, c.low, c.high, c.page), c.expected)
            << "code " << c.code << " from " << c.current << " in " << c.low << ".." << c.high;
}

// Objects using attributes 0..3, one each, and the two kinds without an
// attribute, centred on point 1 so that their first body bytes read as 1.
struct DeleteCase {
    // usedBy lists the new attribute of the object that used attribute 0, 1 and so on; current is
    // CurrentAttribute after the delete.
    int attributes;
    int16_t deleted;
    std::vector<std::string> names;  // what remains, in order
    std::vector<int16_t> usedBy;     // the attribute of the object that used 0, 1, ...
    int16_t current;
};

class DeleteAttributeTest : public SurfaceTest, public ::testing::WithParamInterface<DeleteCase> {};

// DeleteAttribute shifts the later attributes down one and renumbers the objects that use them.
// The objects of the deleted attribute go to 0, and sources without an attribute are left alone.
TEST_P(DeleteAttributeTest, MovesTheObjectsWithTheirAttributes)
{
    const DeleteCase& c = GetParam();
    MakeAttributes(c.attributes);
    AttributeTable[0]->diffuse[0] = 0.5;
    for (int p = 0; p < 3; ++p)
        AddPoint(p, 0, 0);
    std::vector<int32_t> users;
    for (int a = 0; a < c.attributes; ++a) {
        // Polygons and parallelograms alternate so that both face kinds are renumbered.
        ObjectRec* face = AddFace(a % 2 ? OBJ_PARALLELOGRAM : OBJ_POLYGON, 0, 1, 2);
        face->polygon.attribute = static_cast<int16_t>(a);
        users.push_back(LastObject);
    }
    AddLight(1);
    AddWave(1);
    // The deleted attribute is current; afterwards current is one lower, floored at 0 (1 gives 0,
    // 3 gives 2).
    CurrentAttribute = c.deleted;
    const int32_t memoryBefore = MemoryUsed;

    DeleteAttribute(c.deleted);

    ASSERT_EQ(LastAttribute, static_cast<int16_t>(c.names.size()) - 1);
    for (size_t i = 0; i < c.names.size(); ++i)
        EXPECT_STREQ(AttributeTable[i]->name, c.names[i].c_str()) << i;
    for (size_t i = 0; i < users.size(); ++i)
        EXPECT_EQ(ObjectTable[users[i]]->polygon.attribute, c.usedBy[i]) << "object of attribute " << i;
    // The sources' centres equal a shifted attribute number; they must stay 1, not be renumbered
    // to 0.
    EXPECT_EQ(ObjectTable[LastObject - 1]->light.center, 1);
    EXPECT_EQ(ObjectTable[LastObject]->wave.center, 1);
    EXPECT_EQ(CurrentAttribute, c.current);
    // 120 less for each attribute removed; deleting the only attribute removes none.
    EXPECT_EQ(MemoryUsed, memoryBefore - (c.attributes - static_cast<int32_t>(c.names.size())) * 120);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DeleteAttributeTest,
    ::testing::Values(DeleteCase{4, 1, {"A0", "A2", "A3"}, {0, 0, 1, 2}, 0},
                      DeleteCase{4, 0, {"A1", "A2", "A3"}, {0, 0, 1, 2}, 0},
                      DeleteCase{4, 3, {"A0", "A1", "A2"}, {0, 1, 2, 0}, 2},
                      DeleteCase{1, 0, {""}, {0}, 0}));

// Deleting the only attribute zeroes the record in place, keeping the same pointer, and does not
// give it the default name.
TEST_F(SurfaceTest, DeletingTheOnlyAttributeClearsItAndKeepsIt)
{
    AttributeRec* only = AttributeTable[0];
    memset(only, 0x55, sizeof *only);
    DeleteAttribute(0);
    ASSERT_EQ(LastAttribute, 0);
    EXPECT_EQ(AttributeTable[0], only);
    const std::vector<unsigned char> zero(sizeof *only, 0);
    EXPECT_EQ(memcmp(only, zero.data(), zero.size()), 0);
}

// AddAttribute makes the new attribute current with the default name and zeroed fields. When the
// table is full it answers -1 and changes nothing.
TEST_F(SurfaceTest, AddMakesAClearedNamedAttributeOrNothing)
{
    MakeAttributes(3);
    CurrentAttribute = 1;
    EXPECT_EQ(AddAttribute(), 3);
    EXPECT_EQ(LastAttribute, 3);
    EXPECT_EQ(CurrentAttribute, 3);
    EXPECT_STREQ(AttributeTable[3]->name, "QuarnelAtt3");
    EXPECT_EQ(AttributeTable[3]->diffuse[2], 0.0);
    EXPECT_EQ(AttributeTable[3]->texture, 0);

    // With a limit of 2 attributes, only one can be added after attribute 0.
    Restart({80000, 128000, 2});
    ASSERT_EQ(AddAttribute(), 1);
    CurrentAttribute = 0;
    EXPECT_EQ(AddAttribute(), -1);
    EXPECT_EQ(LastAttribute, 1);
    EXPECT_EQ(CurrentAttribute, 0);
}

// StoreAttributeTexts parses every field of the texts. Names are cut to 19 characters, textures
// outside 0..99 or unreadable become 0, and colours are divided by 255 without a cap. Numbers that
// cannot be read or are out of range become 0.
TEST_F(SurfaceTest, StoredFieldsFollowTheirRules)
{
    const struct {
        const char* name;
        const char* texture;
        const char* red;
        const char* fuzz;
        const char* storedName;
        int16_t storedTexture;
        double storedRed;
        double storedFuzz;
    } cases[] = {
        {"Gold", "25", "255", "0.25", "Gold", 25, 1.0, 0.25},
        {"Red", "150", "300", "abc", "Red", 0, 300 / 255.0, 0},
        {"Neg", "-1", "-5", "1e999", "Neg", 0, -5 / 255.0, 0},
        {"TwentyFiveCharactersLong!", "99", "7x", "-2.5", "TwentyFiveCharacter", 99, 7 / 255.0, -2.5},
        {"", "abc", "", "", "", 0, 0, 0},
    };
    for (const auto& c : cases) {
        // The nine colour texts fill diffuse, ambience and transparency in that order, three each,
        // so text 3 is ambience[0] and text 8 is transparency[2].
        AttributeTexts texts = {c.name,  c.texture, {c.red, "1", "2", "3", "4", "5", "6", "7", "8"},
                                c.fuzz, "0.5",     "1.5"};
        StoreAttributeTexts(0, texts);
        const AttributeRec& a = *AttributeTable[0];
        EXPECT_STREQ(a.name, c.storedName) << c.name;
        EXPECT_EQ(a.texture, c.storedTexture) << c.texture;
        EXPECT_EQ(a.diffuse[0], c.storedRed) << c.red;
        EXPECT_EQ(a.fuzz, c.storedFuzz) << c.fuzz;
        EXPECT_EQ(a.diffuse[1], 1 / 255.0);
        EXPECT_EQ(a.ambience[0], 3 / 255.0);
        EXPECT_EQ(a.transparency[2], 8 / 255.0);
        EXPECT_EQ(a.mirror, 0.5);
        EXPECT_EQ(a.refraction, 1.5);
    }
}

// AcceptChosenAttribute takes the typed number and LastAttribute, and accepts only
// 0..LastAttribute. Empty text keeps the earlier choice, but only if that choice is in range.
TEST(ChosenAttributeTest, OkAcceptsOnlyANumberThatNamesAnAttribute)
{
    const struct {
        const char* text;
        int32_t before;
        int16_t result;
        int32_t after;
    } cases[] = {
        {"", 0, 1, 0},     {"", 3, 1, 3},    {"", 5, 0, 5},   {"2", 0, 1, 2},  {"5", 1, 0, 1},
        {"-1", 1, 0, 1},   {"abc", 2, 1, 0}, {"3", 0, 1, 3},  {"4", 0, 0, 0},  {"65538", 0, 1, 2},
        {" 1x", 3, 1, 1},
    };
    for (const auto& c : cases) {
        int32_t chosen = c.before;
        EXPECT_EQ(AcceptChosenAttribute(c.text, 3, &chosen), c.result) << '"' << c.text << '"';
        EXPECT_EQ(chosen, c.after) << '"' << c.text << '"';
    }
}

// SelectByAttributes marks what uses a flagged attribute. In Point Mode it sets only point flags,
// to the points of matching faces; otherwise only object flags.
TEST_F(SurfaceTest, SelectingByAttributeTakesTheObjectsOfTheChosenOnes)
{
    MakeAttributes(4);
    for (int p = 0; p < 10; ++p)
        AddPoint(p, p, 0);
    AddFace(OBJ_POLYGON, 4, 5, 6)->polygon.attribute = 1;
    AddSphere(9, 1.0)->sphere.attribute = 0;
    AddLight(1);
    AddWave(2);
    // Attributes 50 and -3 lie outside the six flags, so these faces are never taken.
    AddFace(OBJ_POLYGON, 7, 8, 3)->polygon.attribute = 50;  // a number no attribute has
    AddFace(OBJ_POLYGON, 0, 1, 2)->polygon.attribute = -3;
    const int16_t flags[] = {0, 1, 0, 0, 0, 0};

    for (int32_t p = 0; p <= LastPoint; ++p)
        PointTable[p]->active = 1;
    ObjectTable[1]->header.active = 1;
    SelectByAttributes(flags, 6, true);
    std::vector<int32_t> active;
    for (int32_t p = 0; p <= LastPoint; ++p)
        if (PointTable[p]->active)
            active.push_back(p);
    // Point flags are cleared first; only the points of the face with attribute 1 end up set.
    EXPECT_EQ(active, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(ObjectTable[1]->header.active, 1) << "objects keep their flags in Point Mode";
    EXPECT_EQ(ObjectTable[0]->header.active, 0);

    for (int32_t p = 0; p <= LastPoint; ++p)
        PointTable[p]->active = 0;
    for (int32_t o = 0; o <= LastObject; ++o)
        ObjectTable[o]->header.active = 1;
    PointTable[8]->active = 1;
    SelectByAttributes(flags, 6, false);
    std::vector<int32_t> selected;
    for (int32_t o = 0; o <= LastObject; ++o)
        if (ObjectTable[o]->header.active)
            selected.push_back(o);
    // Only the sphere, with attribute 0, matches flags[0]... flags[0] is 0, so the face at index 0
    // with attribute 1 is the one taken.
    EXPECT_EQ(selected, (std::vector<int32_t>{0}));
    EXPECT_EQ(PointTable[8]->active, 1) << "points keep their flags in Object Mode";

    // The light and the wave sources sit on points whose numbers equal chosen
    // attributes; they are never taken.
    const int16_t theirs[] = {0, 1, 1, 0, 0, 0};
    SelectByAttributes(theirs, 6, false);
    EXPECT_EQ(ObjectTable[2]->header.active, 0);
    EXPECT_EQ(ObjectTable[3]->header.active, 0);

    const int16_t none[] = {0, 0, 0, 0, 0, 0};
    SelectByAttributes(none, 6, false);
    for (int32_t o = 0; o <= LastObject; ++o)
        EXPECT_EQ(ObjectTable[o]->header.active, 0) << o;
}

// What each code edits: the record, the colour, the captions and the
// controls that can be used.
struct TextureCase {
    // record returns the address ViewTexture should point at for the code, or null when the code
    // edits nothing.
    int code;
    const void* (*record)();
    bool colour;
    std::vector<std::string> captions;
};

// Enabled only for the codes whose records hold a colour.
const std::vector<int> colourControls = {IDC_TEXTURE_RED,        IDC_TEXTURE_RED_BAR,   IDC_TEXTURE_GREEN,
                                         IDC_TEXTURE_GREEN_BAR,  IDC_TEXTURE_BLUE,      IDC_TEXTURE_BLUE_BAR};

// ViewTexture picks the table from the tens digit of the code and the slot from the units digit.
// Captioned fields enable their caption and value controls, and colour codes also enable the six
// colour controls.
TEST_F(SurfaceTest, EachTextureCodeShowsItsRecordCaptionsAndControls)
{
    const TextureCase cases[] = {
        {0, [] { return static_cast<const void*>(nullptr); }, false, {}},
        {6, [] { return static_cast<const void*>(&ImageMap); }, false,
         {"Size X", "Size Z", "Edge X", "Edge Z", "ILBM Name"}},
        {25, [] { return static_cast<const void*>(&MarbleTable[5]); }, true, {"XScale", "Turbulance", "Squeeze"}},
        {45, [] { return static_cast<const void*>(&WoodTable[5]); }, true,
         {"Thickness", "RingScale", "Turbulance", "Squeeze"}},
        {55, [] { return static_cast<const void*>(&CheckeredTable[5]); }, true, {"Size X", "Size Y", "Size Z"}},
        {65, [] { return static_cast<const void*>(&FractalTable[5]); }, false,
         {"Recursion", "Scale X", "Scale Y", "Scale Z", "Final Att"}},
        {75, [] { return static_cast<const void*>(&SmoothBlendTable[5]); }, true, {"Start", "Range"}},
        {85, [] { return static_cast<const void*>(&SnowTable[5]); }, false, {"Start", "Range", "Factor", "Threshold"}},
        {95, [] { return static_cast<const void*>(&PebbleTable[5]); }, false, {"Scale", "Zoom"}},
        {99, [] { return static_cast<const void*>(&PebbleTable[9]); }, false, {"Scale", "Zoom"}},
        {15, [] { return static_cast<const void*>(nullptr); }, false, {}},
        {35, [] { return static_cast<const void*>(nullptr); }, false, {}},
        {100, [] { return static_cast<const void*>(nullptr); }, false, {}},
    };
    for (const TextureCase& c : cases) {
        const TextureView view = ViewTexture(c.code);
        EXPECT_EQ(view.record, c.record()) << c.code;
        EXPECT_EQ(view.colour, c.colour) << c.code;
        std::set<int> expected;
        if (c.colour)
            expected.insert(colourControls.begin(), colourControls.end());
        for (int k = 0; k < TEXTURE_FIELDS; ++k) {
            const std::string caption = k < static_cast<int>(c.captions.size()) ? c.captions[k] : "";
            EXPECT_EQ(view.captions[k], caption) << c.code << " field " << k + 1;
            if (caption.empty()) {
                EXPECT_STREQ(view.values[k], "") << c.code << " field " << k + 1;
            } else {
                // Captions and values are interleaved, so field k uses CAPTION1 + 2k and VALUE1 +
                // 2k.
                expected.insert(IDC_TEXTURE_CAPTION1 + 2 * k);
                expected.insert(IDC_TEXTURE_VALUE1 + 2 * k);
            }
        }
        for (int id = IDC_TEXTURE_RED; id <= IDC_TEXTURE_VALUE5; ++id)
            EXPECT_EQ(TextureControlEnabled(c.code, id), expected.count(id) == 1) << c.code << " control " << id;
    }
}

// Values typed for one code are stored in its own slot only, and are read back as text: six
// decimals for most fields, four for the fractal's final attribute.
TEST_F(SurfaceTest, TexturesTypedForOneCodeComeBackAfterAnother)
{
    // Wood has four fields, so the fifth text is ignored, and "abc" stores 0.
    const TextureTexts wood = {{"255", "128", "-3"}, {"1.5", "2", "abc", "-3.25", "ignored"}};
    StoreTextureTexts(45, wood);
    EXPECT_EQ(WoodTable[5].color[0], 1.0);
    EXPECT_EQ(WoodTable[5].color[1], 128 / 255.0);
    EXPECT_EQ(WoodTable[5].color[2], -3 / 255.0);
    EXPECT_EQ(WoodTable[5].thickness, 1.5);
    EXPECT_EQ(WoodTable[5].squeeze, -3.25);

    const TextureView other = ViewTexture(46);
    EXPECT_STREQ(other.values[0], "0.000000");
    EXPECT_EQ(other.colourShown[0], 0);

    const TextureView back = ViewTexture(45);
    EXPECT_EQ(back.colourShown[0], 255);
    EXPECT_EQ(back.colourShown[1], 128);
    EXPECT_EQ(back.colourShown[2], -3);
    const char* const values[] = {"1.500000", "2.000000", "0.000000", "-3.250000", ""};
    for (int k = 0; k < TEXTURE_FIELDS; ++k)
        EXPECT_STREQ(back.values[k], values[k]) << k;

    FractalTable[3].recursion = 3;
    FractalTable[3].finalAtt = 0.5;
    const TextureView fractal = ViewTexture(63);
    EXPECT_STREQ(fractal.values[0], "3.000000");
    EXPECT_STREQ(fractal.values[4], "0.5000");

    const std::string longName(300, 'n');
    const TextureTexts image = {{"9", "9", "9"}, {"1", "2", "3", "4", longName.c_str()}};
    StoreTextureTexts(6, image);
    // The image name is cut to 255 characters.
    EXPECT_EQ(std::string(ImageMap.name), longName.substr(0, 255));
    EXPECT_EQ(ImageMap.edgeZ, 4.0);
    EXPECT_STREQ(ViewTexture(6).values[4], longName.substr(0, 255).c_str());

    // Codes without parameters write nowhere.
    const std::vector<unsigned char> before(reinterpret_cast<unsigned char*>(MarbleTable),
                                            reinterpret_cast<unsigned char*>(MarbleTable + TEXTURE_SLOTS));
    // Code 15 and code 0 name no record, so the table bytes must be unchanged.
    StoreTextureTexts(15, wood);
    StoreTextureTexts(0, wood);
    EXPECT_EQ(memcmp(MarbleTable, before.data(), before.size()), 0);
    EXPECT_EQ(WoodTable[5].thickness, 1.5);
}

// ---------------------------------------------------------------- dialogs

TEST_F(SurfaceTest, EditAttributesStoresWhatOkFinds)
{
    std::string name, number, textureName;
    RunCommand(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, [&](HWND dialog) {
        name = ControlText(dialog, IDC_ATTR_NAME);
        number = ControlText(dialog, IDC_ATTR_NUMBER);
        textureName = ControlText(dialog, IDC_ATTR_TEXTURE_NAME);
        SetDlgItemTextA(dialog, IDC_ATTR_TEXTURE, "150");
        SetDlgItemTextA(dialog, IDC_ATTR_DIFFUSE_RED, "300");
        SetDlgItemTextA(dialog, IDC_ATTR_NAME, "Brass");
        SetDlgItemTextA(dialog, IDC_ATTR_MIRROR, "0.75");
        PressButton(dialog, IDC_ATTR_OK);
        return true;
    });
    EXPECT_EQ(dialogs.shown().back(), "IDD_ATTRIBUTE_EDIT");
    EXPECT_EQ(name, "QuarnelAtt0");
    EXPECT_EQ(number, "0");
    EXPECT_EQ(textureName, "Plain");
    const AttributeRec& a = *AttributeTable[0];
    // 150 lies outside 0..99, so it is stored as 0.
    EXPECT_EQ(a.texture, 0);
    EXPECT_EQ(a.diffuse[0], 300 / 255.0);
    EXPECT_STREQ(a.name, "Brass");
    EXPECT_EQ(a.mirror, 0.75);
}

// A bar writes its value into the record at once, while typed text is stored only by OK. Cancel
// therefore keeps the bar changes.
TEST_F(SurfaceTest, EditAttributesBarsActAtOnceAndCancelDropsOnlyTyping)
{
    AttributeTable[0]->diffuse[0] = 10 / 255.0;
    std::string greenShown, textureName, textureShown;
    RunCommand(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, [&](HWND dialog) {
        Scroll(dialog, IDC_ATTR_DIFFUSE_GREEN_BAR, SB_THUMBPOSITION, 200);
        greenShown = ControlText(dialog, IDC_ATTR_DIFFUSE_GREEN);
        // SB_RIGHT on the texture bar goes to its end, 99.
        Scroll(dialog, IDC_ATTR_TEXTURE_BAR, SB_RIGHT);
        textureName = ControlText(dialog, IDC_ATTR_TEXTURE_NAME);
        textureShown = ControlText(dialog, IDC_ATTR_TEXTURE);
        SetDlgItemTextA(dialog, IDC_ATTR_DIFFUSE_RED, "77");
        PressButton(dialog, IDC_ATTR_CANCEL);
        return true;
    });
    const AttributeRec& a = *AttributeTable[0];
    EXPECT_EQ(greenShown, "200");
    EXPECT_EQ(a.diffuse[1], 200 / 255.0);
    EXPECT_EQ(textureName, "Pebble 9");
    EXPECT_EQ(textureShown, "99");
    EXPECT_EQ(a.texture, 99);
    EXPECT_EQ(a.diffuse[0], 10 / 255.0) << "the typed red was never saved";
}

// Moving the number bar first stores the shown attribute's fields and then shows the next one.
// PAGERIGHT from 2 clamps at LastAttribute, 3.
TEST_F(SurfaceTest, TheAttributeBarSavesSwitchesAndStaysInItsRange)
{
    MakeAttributes(4);
    CurrentAttribute = 1;
    std::string nameAfterSwitch, numberAtEnd;
    int barAtEnd = -1;
    RunCommand(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_ATTR_NAME, "Edited");
        Scroll(dialog, IDC_ATTR_NUMBER_BAR, SB_LINERIGHT);
        nameAfterSwitch = ControlText(dialog, IDC_ATTR_NAME);
        Scroll(dialog, IDC_ATTR_NUMBER_BAR, SB_PAGERIGHT);
        numberAtEnd = ControlText(dialog, IDC_ATTR_NUMBER);
        barAtEnd = ScrollPos(dialog, IDC_ATTR_NUMBER_BAR);
        PressButton(dialog, IDC_ATTR_CANCEL);
        return true;
    });
    EXPECT_STREQ(AttributeTable[1]->name, "Edited");
    EXPECT_EQ(nameAfterSwitch, "A2");
    EXPECT_EQ(numberAtEnd, "3");
    EXPECT_EQ(barAtEnd, 3);
    EXPECT_EQ(CurrentAttribute, 3) << "the attribute chosen with the bar stays current";
}

// Add stores the shown fields before it makes attribute 2, and the number bar's range grows to
// match. Delete then removes attribute 1 and shows attribute 0.
TEST_F(SurfaceTest, AddAndDeleteFromTheDialog)
{
    MakeAttributes(2);
    CurrentAttribute = 1;
    std::string added, afterDelete;
    int barRange = -1;
    double fuzzSavedByAdd = -1;
    RunCommand(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_ATTR_FUZZ, "0.125");
        PressButton(dialog, IDC_ATTR_ADD);
        fuzzSavedByAdd = AttributeTable[1]->fuzz;
        added = ControlText(dialog, IDC_ATTR_NAME) + " " + ControlText(dialog, IDC_ATTR_NUMBER);
        int low = 0;
        GetScrollRange(GetDlgItem(dialog, IDC_ATTR_NUMBER_BAR), SB_CTL, &low, &barRange);
        Scroll(dialog, IDC_ATTR_NUMBER_BAR, SB_THUMBPOSITION, 1);
        PressButton(dialog, IDC_ATTR_DELETE);
        afterDelete = ControlText(dialog, IDC_ATTR_NAME) + " " + ControlText(dialog, IDC_ATTR_NUMBER);
        PressButton(dialog, IDC_ATTR_CANCEL);
        return true;
    });
    EXPECT_EQ(fuzzSavedByAdd, 0.125);
    EXPECT_EQ(added, "QuarnelAtt2 2");
    EXPECT_EQ(barRange, 2);
    EXPECT_EQ(afterDelete, "A0 0");
    ASSERT_EQ(LastAttribute, 1);
    // A1 was deleted, so the added attribute moved down to index 1.
    EXPECT_STREQ(AttributeTable[1]->name, "QuarnelAtt2");
    EXPECT_EQ(CurrentAttribute, 0);
    EXPECT_TRUE(boxes.boxes().empty());
}

// With no room, Add still stores the shown fields, keeps the attribute shown and reports the
// refusal in an INFO box.
TEST_F(SurfaceTest, AddWithNoRoomKeepsTheShownAttributeAndSaysSo)
{
    Restart({80000, 128000, 2});
    MakeAttributes(2);
    CurrentAttribute = 1;
    std::string shown;
    RunCommand(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_ATTR_NAME, "Kept");
        PressButton(dialog, IDC_ATTR_ADD);
        shown = ControlText(dialog, IDC_ATTR_NAME) + " " + ControlText(dialog, IDC_ATTR_NUMBER);
        PressButton(dialog, IDC_ATTR_CANCEL);
        return true;
    });
    EXPECT_EQ(shown, "Kept 1");
    EXPECT_EQ(LastAttribute, 1);
    EXPECT_EQ(CurrentAttribute, 1);
    EXPECT_STREQ(AttributeTable[1]->name, "Kept");
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
}

// The swatches are drawn from the record, and any channel above 255 shows as 255. Painting over a
// swatch and repainting must bring it back, and a bar move must redraw it at once.
TEST_F(SurfaceTest, SwatchesShowTheColoursAndSurviveARepaint)
{
    AttributeRec& a = *AttributeTable[0];
    a.diffuse[0] = 51 / 255.0, a.diffuse[1] = 102 / 255.0, a.diffuse[2] = 153 / 255.0;
    a.transparency[0] = 300 / 255.0;
    COLORREF diffuse = 0, transparency = 0, afterRepaint = 0, ambienceAfterBar = 0;
    RunCommand(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, [&](HWND dialog) {
        // These rectangles are dialog-unit positions of the diffuse, transparency and ambience
        // swatches.
        diffuse = PixelAt(dialog, 12, 51, 42, 71);
        transparency = PixelAt(dialog, 12, 138, 42, 158);
        Blacken(dialog, 12, 51, 42, 71);
        Repaint(dialog);
        afterRepaint = PixelAt(dialog, 12, 51, 42, 71);
        Scroll(dialog, IDC_ATTR_AMBIENCE_BLUE_BAR, SB_THUMBPOSITION, 240);
        ambienceAfterBar = PixelAt(dialog, 12, 94, 42, 114);
        PressButton(dialog, IDC_ATTR_CANCEL);
        return true;
    });
    EXPECT_EQ(diffuse, RGB(51, 102, 153));
    EXPECT_EQ(transparency, RGB(255, 0, 0));
    EXPECT_EQ(afterRepaint, RGB(51, 102, 153));
    EXPECT_EQ(ambienceAfterBar, RGB(0, 0, 240));
}

// When the dialog cannot get memory it shows one Error box and answers 0, as Cancel does.
TEST_F(SurfaceTest, EditAttributesWithoutMemoryClosesAsCancelled)
{
    dialogs.passThrough(true);
    AllocFailure failure(0, -1);
    EXPECT_EQ(ShowAttributeEditDialog(window()), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
}

// Each list line shows the attribute number after a space, then its name. Double-clicking a line
// puts its number in the field, and OK gives it to the current object and records it in
// ChosenAttribute.
TEST_F(SurfaceTest, SelectAttributeGivesTheCurrentFaceThePickedNumber)
{
    MakeAttributes(4);
    for (int p = 0; p < 3; ++p)
        AddPoint(p, 0, 0);
    AddFace(OBJ_POLYGON, 0, 1, 2);
    AddLight(2);
    PointMode = 0;
    CurrentObject = 0;
    std::vector<std::string> lines;
    std::string picked;
    RunCommand(CMD_ATTRIBUTES_CURRENT_FACE, [&](HWND dialog) {
        lines = ListLines(dialog, IDC_MATT_LIST);
        DoubleClickLine(dialog, IDC_MATT_LIST, 3);
        picked = ControlText(dialog, IDC_MATT_NUMBER);
        PressButton(dialog, IDOK);
        return true;
    });
    EXPECT_EQ(dialogs.shown().back(), "IDD_MATT");
    EXPECT_EQ(lines, (std::vector<std::string>{" 0 A0", " 1 A1", " 2 A2", " 3 A3"}));
    EXPECT_EQ(picked, "3");
    EXPECT_EQ(ObjectTable[0]->polygon.attribute, 3);
    EXPECT_EQ(ChosenAttribute, 3);

    // A light source has no attribute to change.
    CurrentObject = 1;
    RunCommand(CMD_ATTRIBUTES_CURRENT_FACE, [&](HWND dialog) {
        SetDlgItemTextA(dialog, IDC_MATT_NUMBER, "1");
        PressButton(dialog, IDOK);
        return true;
    });
    EXPECT_EQ(ObjectTable[1]->light.center, 2);
}

// Only active faces take the number, and only when it lies in 0..LastAttribute. Empty text reuses
// the last accepted choice.
TEST_F(SurfaceTest, SelectAttributeChangesTheActiveFacesOnlyForAValidNumber)
{
    MakeAttributes(4);
    for (int p = 0; p < 3; ++p)
        AddPoint(p, 0, 0);
    AddFace(OBJ_POLYGON, 0, 1, 2)->header.active = 1;
    AddFace(OBJ_POLYGON, 0, 1, 2);
    AddLight(0)->header.active = 1;
    PointMode = 0;
    const struct {
        const char* typed;
        int16_t active, other;
    } cases[] = {{"5", 0, 0}, {"2", 2, 0}, {"", 2, 0}, {"-1", 2, 0}, {"1", 1, 0}};
    for (const auto& c : cases) {
        RunCommand(CMD_ATTRIBUTES_ACTIVATED_FACES, [&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_MATT_NUMBER, c.typed);
            PressButton(dialog, IDOK);
            return true;
        });
        EXPECT_EQ(ObjectTable[0]->polygon.attribute, c.active) << '"' << c.typed << '"';
        EXPECT_EQ(ObjectTable[1]->polygon.attribute, c.other) << '"' << c.typed << '"';
        EXPECT_EQ(ObjectTable[2]->light.center, 0) << '"' << c.typed << '"';
    }

    // Attributes deleted since: the number chosen before no longer exists.
    DeleteAttribute(3);
    DeleteAttribute(2);
    ChosenAttribute = 3;
    RunCommand(CMD_ATTRIBUTES_ACTIVATED_FACES, [&](HWND dialog) {
        PressButton(dialog, IDOK);
        return true;
    });
    EXPECT_EQ(ObjectTable[0]->polygon.attribute, 1);
    EXPECT_TRUE(boxes.boxes().empty());
}

// Without objects the command shows a box and opens no dialog.
TEST_F(SurfaceTest, ActivatedFacesWithNoObjectsSaysSo)
{
    PointMode = 0;
    dialogs.passThrough(false);
    dialogs.clear();
    SendMessageA(window(), WM_COMMAND, CMD_ATTRIBUTES_ACTIVATED_FACES, 0);
    EXPECT_TRUE(dialogs.shown().empty());
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "There are no Objects in Database");
}

// Double-clicking a name adds it to the chosen list, and a second double-click removes it. Removal
// matches the exact text, so "Same" and "same" are kept apart.
TEST_F(SurfaceTest, ObjectsByAttributesTogglesItsSecondList)
{
    MakeAttributes(4);
    // An empty name is listed as the default name with its index.
    AttributeTable[2]->name[0] = '\0';
    snprintf(AttributeTable[1]->name, ATTRIBUTE_NAME_SIZE, "Same");
    snprintf(AttributeTable[3]->name, ATTRIBUTE_NAME_SIZE, "same");
    std::vector<std::string> names, once, twice, mixed;
    RunCommand(CMD_TOOLS_SELECT_BY_ATTRIBUTE, [&](HWND dialog) {
        names = ListLines(dialog, IDC_SELATT_LIST);
        DoubleClickLine(dialog, IDC_SELATT_LIST, 2);
        once = ListLines(dialog, IDC_SELATT_CHOSEN);
        DoubleClickLine(dialog, IDC_SELATT_LIST, 2);
        twice = ListLines(dialog, IDC_SELATT_CHOSEN);
        DoubleClickLine(dialog, IDC_SELATT_LIST, 3);
        DoubleClickLine(dialog, IDC_SELATT_LIST, 1);
        DoubleClickLine(dialog, IDC_SELATT_LIST, 1);
        mixed = ListLines(dialog, IDC_SELATT_CHOSEN);
        PressButton(dialog, IDCANCEL);
        return true;
    });
    EXPECT_EQ(names, (std::vector<std::string>{"A0", "Same", "QuarnelAtt2", "same"}));
    EXPECT_EQ(once, (std::vector<std::string>{"QuarnelAtt2"}));
    EXPECT_TRUE(twice.empty());
    EXPECT_EQ(mixed, (std::vector<std::string>{"same"})) << "the exact text goes, letter case included";
}

// Cancel leaves every flag alone and posts no redraw. Help does not close the dialog. OK applies
// the selection and posts PM_REDRAW.
TEST_F(SurfaceTest, ObjectsByAttributesSelectsOnOkOnly)
{
    MakeAttributes(2);
    for (int p = 0; p < 10; ++p)
        AddPoint(p, p, 0);
    AddFace(OBJ_POLYGON, 4, 5, 6)->polygon.attribute = 1;
    AddSphere(9, 1.0)->sphere.attribute = 0;
    PointTable[0]->active = 1;
    PointMode = 1;
    // Empties the queue first, so any redraw seen later came from the dialog.
    qntest::PumpUntilIdle();
    MSG redraw;

    RunCommand(CMD_TOOLS_SELECT_BY_ATTRIBUTE, [&](HWND dialog) {
        DoubleClickLine(dialog, IDC_SELATT_LIST, 1);
        PressButton(dialog, IDCANCEL);
        return true;
    });
    EXPECT_EQ(PointTable[0]->active, 1);
    EXPECT_EQ(PointTable[4]->active, 0);
    EXPECT_FALSE(PeekMessageA(&redraw, window(), PM_REDRAW, PM_REDRAW, PM_NOREMOVE)) << "Cancel repaints nothing";

    RunCommand(CMD_TOOLS_SELECT_BY_ATTRIBUTE, [&](HWND dialog) {
        DoubleClickLine(dialog, IDC_SELATT_LIST, 1);
        PressButton(dialog, IDC_SELATT_HELP);
        PressButton(dialog, IDOK);
        return true;
    });
    std::vector<int32_t> active;
    for (int32_t p = 0; p <= LastPoint; ++p)
        if (PointTable[p]->active)
            active.push_back(p);
    EXPECT_EQ(active, (std::vector<int32_t>{4, 5, 6}));
    EXPECT_EQ(dialogs.shown().back(), "IDD_SELECT_BY_ATTRIBUTE");
    EXPECT_TRUE(PeekMessageA(&redraw, window(), PM_REDRAW, PM_REDRAW, PM_NOREMOVE)) << "the new selection is shown";
}

// A memory failure shows one Error box and ends the dialog with 0.
TEST_F(SurfaceTest, ObjectsByAttributesWithoutMemoryEndsWithNothingDone)
{
    dialogs.passThrough(true);
    AllocFailure failure(0, -1);
    EXPECT_EQ(ShowSelectByAttributeDialog(window()), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].caption, "Error");
}

// The dialog opens on code 0, which has no record, so every colour and field control is disabled.
TEST_F(SurfaceTest, EditTexturesOpensOnPlainWithNothingToEdit)
{
    std::string name, code, red, caption1, value1;
    std::vector<int> enabled;
    RunCommand(CMD_ENVIRONMENT_EDIT_TEXTURES, [&](HWND dialog) {
        name = ControlText(dialog, IDC_TEXTURE_NAME);
        code = ControlText(dialog, IDC_TEXTURE_CODE);
        red = ControlText(dialog, IDC_TEXTURE_RED);
        caption1 = ControlText(dialog, IDC_TEXTURE_CAPTION1);
        value1 = ControlText(dialog, IDC_TEXTURE_VALUE1);
        for (int id = IDC_TEXTURE_RED; id <= IDC_TEXTURE_VALUE5; ++id)
            if (IsWindowEnabled(GetDlgItem(dialog, id)))
                enabled.push_back(id);
        PressButton(dialog, IDCANCEL);
        return true;
    });
    EXPECT_EQ(dialogs.shown().back(), "IDD_TEXTURE_EDIT");
    EXPECT_EQ(name, "Plain");
    EXPECT_EQ(code, "0");
    EXPECT_EQ(red, "0");
    EXPECT_EQ(caption1, "");
    EXPECT_EQ(value1, "");
    EXPECT_TRUE(enabled.empty());
}

// A typed colour above 255 is cut back to 255 in the field and on the bar. Leaving the code stores
// its fields, so coming back reads 255 from the table.
TEST_F(SurfaceTest, EditTexturesCapsATypedColourAndStoresIt)
{
    std::string capped, redAfterReturn, caption1;
    int barAfterTyping = -1;
    COLORREF swatch = 0, afterRepaint = 0;
    std::vector<int> enabled;
    RunCommand(CMD_ENVIRONMENT_EDIT_TEXTURES, [&](HWND dialog) {
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_THUMBPOSITION, 25);
        caption1 = ControlText(dialog, IDC_TEXTURE_CAPTION1);
        for (int id = IDC_TEXTURE_RED; id <= IDC_TEXTURE_VALUE5; ++id)
            if (IsWindowEnabled(GetDlgItem(dialog, id)))
                enabled.push_back(id);
        SetDlgItemTextA(dialog, IDC_TEXTURE_RED, "300");
        SetDlgItemTextA(dialog, IDC_TEXTURE_BLUE, "64");
        capped = ControlText(dialog, IDC_TEXTURE_RED);
        barAfterTyping = ScrollPos(dialog, IDC_TEXTURE_RED_BAR);
        swatch = PixelAt(dialog, 3, 32, 34, 70);
        Blacken(dialog, 3, 32, 34, 70);
        Repaint(dialog);
        afterRepaint = PixelAt(dialog, 3, 32, 34, 70);
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_LINERIGHT);
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_LINELEFT);
        redAfterReturn = ControlText(dialog, IDC_TEXTURE_RED);
        PressButton(dialog, IDCANCEL);
        return true;
    });
    EXPECT_EQ(caption1, "XScale");
    // Six colour controls plus three captioned fields, two controls each, make twelve.
    EXPECT_EQ(enabled, (std::vector<int>{102, 103, 104, 105, 106, 107, 108, 109, 110, 111, 112, 113}));
    EXPECT_EQ(capped, "255");
    EXPECT_EQ(barAfterTyping, 255);
    EXPECT_EQ(swatch, RGB(255, 0, 64));
    EXPECT_EQ(afterRepaint, RGB(255, 0, 64));
    EXPECT_EQ(redAfterReturn, "255");
    // The values were stored when the code changed, so Cancel keeps them.
    EXPECT_EQ(MarbleTable[5].color[0], 1.0);
    EXPECT_EQ(MarbleTable[5].color[2], 64 / 255.0);
}

// Changing the code stores the values of the code left. Cancel drops only what was typed for the
// code on screen.
TEST_F(SurfaceTest, EditTexturesCancelDropsOnlyTheCodeShown)
{
    std::string keptOverRepaint;
    RunCommand(CMD_ENVIRONMENT_EDIT_TEXTURES, [&](HWND dialog) {
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_THUMBTRACK, 21);
        SetDlgItemTextA(dialog, IDC_TEXTURE_VALUE1, "4.5");
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_LINERIGHT);
        SetDlgItemTextA(dialog, IDC_TEXTURE_VALUE1, "7.5");
        Repaint(dialog);
        keptOverRepaint = ControlText(dialog, IDC_TEXTURE_VALUE1);
        PressButton(dialog, IDCANCEL);
        return true;
    });
    // Code 21 was stored when the bar moved on; code 22's typing was dropped by Cancel.
    EXPECT_EQ(MarbleTable[1].xScale, 4.5);
    EXPECT_EQ(MarbleTable[2].xScale, 0.0);
    EXPECT_EQ(keptOverRepaint, "7.5") << "a repaint keeps what was typed";
}

// The code bar clamps at 99, from both a page step and SB_RIGHT. On code 6, OK stores the image
// name cut to 255 characters and the second field as sizeZ.
TEST_F(SurfaceTest, EditTexturesCodeBarAndImageName)
{
    const std::string longName(300, 'q');
    std::vector<std::string> codes;
    std::string caption5;
    RunCommand(CMD_ENVIRONMENT_EDIT_TEXTURES, [&](HWND dialog) {
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_THUMBPOSITION, 97);
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_PAGERIGHT);
        codes.push_back(ControlText(dialog, IDC_TEXTURE_CODE));
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_LEFT);
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_RIGHT);
        codes.push_back(ControlText(dialog, IDC_TEXTURE_CODE));
        codes.push_back(ControlText(dialog, IDC_TEXTURE_NAME));
        Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_THUMBPOSITION, 6);
        caption5 = ControlText(dialog, IDC_TEXTURE_CAPTION5);
        SetDlgItemTextA(dialog, IDC_TEXTURE_VALUE5, longName.c_str());
        SetDlgItemTextA(dialog, IDC_TEXTURE_VALUE2, "2.5");
        PressButton(dialog, IDOK);
        return true;
    });
    EXPECT_EQ(codes, (std::vector<std::string>{"99", "99", "Pebble 9"}));
    EXPECT_EQ(caption5, "ILBM Name");
    EXPECT_EQ(std::string(ImageMap.name), longName.substr(0, 255));
    EXPECT_EQ(ImageMap.sizeZ, 2.5);
}

}  // namespace

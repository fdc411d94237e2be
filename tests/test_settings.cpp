// The settings file and the palette.
#include <stdio.h>
#include <string.h>

#include <string>

#include "resources/ids.h"
#include "scene/util.h"
#include "shell/inifile.h"
#include "tests/support/testsupport.h"
#include "view/palette.h"
#include "view/toolbar.h"

using qntest::MessageBoxRecorder;
using qntest::ScratchDir;
using qntest::SettingsSnapshot;

namespace {

// Reads `contents` as qn3d.ini; every setting is put back afterwards.
class IniTest : public ::testing::Test {
protected:
    // The text is written into the scratch directory as qn3d.ini before ReadIniFile runs, so each
    // test reads only the text it passes in.
    void read(const std::string& contents)
    {
        dir.write("qn3d.ini", contents);
        ReadIniFile();
    }
    // Declared first, so it is built first and destroyed last: settings are put back only after
    // the recorder and the scratch directory are gone.
    SettingsSnapshot snapshot;
    ScratchDir dir;
    MessageBoxRecorder boxes;
};

TEST_F(IniTest, MissingFileSaysSoAndUsesDefaults)
{
    // Both settings are moved off their defaults first, so the checks below prove the read put the
    // defaults back rather than left them alone.
    BACKGROUNDCOLOR = WHITE;
    strcpy(QuickSaveFileName, "elsewhere");
    // No qn3d.ini has been written into the scratch directory, so the open fails.
    ReadIniFile();
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Can't Open INI file. Using Defaults");
    EXPECT_EQ(boxes.boxes()[0].caption, "INFO");
    EXPECT_EQ(boxes.boxes()[0].owner, nullptr);
    EXPECT_EQ(boxes.boxes()[0].style & MB_ICONMASK, UINT(MB_ICONINFORMATION));
    EXPECT_EQ(BACKGROUNDCOLOR, BLACK);
    EXPECT_STREQ(QuickSaveFileName, "c:\\$$$.qnd");
}

TEST_F(IniTest, ShippedFileHoldsTheBuiltInValues)
{
    // Read in binary, in 512-byte chunks, so the shipped file's line ends reach the parser
    // unchanged.
    FILE* shipped = fopen(qntest::SourcePath("resources/qn3d.ini").c_str(), "rb");
    ASSERT_NE(shipped, nullptr);
    std::string contents;
    char chunk[512];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, shipped)) > 0)
        contents.append(chunk, got);
    fclose(shipped);

    read(contents);
    EXPECT_TRUE(boxes.boxes().empty());
    // The thirteen entries pair up by position with the names in actual; the loop bound of 13 must
    // match both arrays.
    const ColorIndex expected[] = {YELLOW, YELLOW, RED,  RED,       MAGENTA, WHITE, BLACK,
                                   WHITE,  BLUE,   BROWN, LIGHTCYAN, BLUE,    BLUE};
    const ColorIndex actual[] = {ACTIVATORCOLOR, SELECTEDPOINTCOLOR, DEACTIVATORCOLOR, DESELECTEDPOINTCOLOR,
                                 SELECTEDOBJECTCOLOR, DESELECTEDOBJECTCOLOR, BACKGROUNDCOLOR, TEXTCOLOR,
                                 VIEWERCOLOR, TARGETCOLOR, CURSORCOLOR, ORIGINCOLOR, AXISCOLOR};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(actual[i], expected[i]) << i;
    EXPECT_STREQ(QuickSaveFileName, "c:\\$$$.qnd");
    EXPECT_EQ(RingSegments, 20);
    EXPECT_EQ(SphereSegments, 12);
    EXPECT_EQ(SuperQSegments, 16);
    EXPECT_EQ(MaxPoints, 80000);
    EXPECT_EQ(MaxObjects, 128000);
    EXPECT_EQ(MaxAttributes, 100);
}

TEST_F(IniTest, KeysAndWordsIgnoreCaseAndBlanks)
{
    // Keys and colour words are matched whatever their case, and blanks around a line are trimmed,
    // but the blank inside the file name is kept.
    read("  backgroundcolor  \n\tLightGray\t\nquicksavefilename\n  d:\\my scenes\\quick.qnd  \n"
         "fbutton\nsphere\n");
    EXPECT_EQ(BACKGROUNDCOLOR, LIGHTGRAY);
    EXPECT_STREQ(QuickSaveFileName, "d:\\my scenes\\quick.qnd");
    EXPECT_EQ(FloatButtons[0].command, 603);
}

TEST_F(IniTest, EmptyLineAfterAKeyCancelsIt)
{
    // The value line after the blank is then read as a key, and is none.
    read("TEXTCOLOR\n\nRED\nAXISCOLOR\nGREEN\n");
    EXPECT_EQ(TEXTCOLOR, WHITE);
    EXPECT_EQ(AXISCOLOR, GREEN);
}

TEST_F(IniTest, LastLineWithoutLineEndIsReadWhole)
{
    // The value has no line end after it and must still be taken whole.
    read("QUICKSAVEFILENAME\nc:\\scenes\\last.qnd");
    EXPECT_STREQ(QuickSaveFileName, "c:\\scenes\\last.qnd");
}

TEST_F(IniTest, KeyOnTheLastLineIsIgnored)
{
    // MAX_POINTS has no value line after it, so it stays at 80000.
    read("CURSORCOLOR\nRED\nMAX_POINTS");
    EXPECT_EQ(CURSORCOLOR, RED);
    EXPECT_EQ(MaxPoints, 80000);
}

TEST_F(IniTest, UnknownColourWordKeepsTheColour)
{
    // An unknown word leaves the setting at the value it last had: BLUE for the viewer, and YELLOW
    // for the target once "chartreuse" follows it.
    read("VIEWERCOLOR\nPURPLE\nTARGETCOLOR\nYELLOW\nTARGETCOLOR\nchartreuse\n");
    EXPECT_EQ(VIEWERCOLOR, BLUE);
    EXPECT_EQ(TARGETCOLOR, YELLOW);
}

// Each record whose index leaves 2 when divided by 3 is a row break, so buttons take records 0, 1,
// 3, 4, 6 and so on. Only 22 of the 25 words get a record.
TEST_F(IniTest, FloatButtonsFillTwentyTwoRecordsAroundTheRows)
{
    std::string contents;
    const char* const words[] = {"POINT", "SPHERE", "POLYGON", "ANNULUS", "SUPERQ"};
    for (int i = 0; i < 25; ++i)
        contents += std::string("FBUTTON\n") + words[i % 5] + "\n";
    read(contents);

    const uint16_t commands[] = {602, 603, 604, 605, 606};
    int n = 0;
    for (int record = 0; record < FLOAT_BUTTON_COUNT; ++record) {
        if (record % 3 == 2) {
            EXPECT_EQ(FloatButtons[record].style, TB_LAYOUT) << record;
            EXPECT_EQ(FloatButtons[record].command, TB_NEWROW) << record;
            continue;
        }
        EXPECT_EQ(FloatButtons[record].command, commands[n % 5]) << record;
        EXPECT_EQ(FloatButtons[record].style, TB_PUSHBUTTON);
        EXPECT_EQ(FloatButtons[record].state, TB_UP);
        EXPECT_EQ(FloatButtons[record].group, 1);
        ++n;
    }
    EXPECT_EQ(n, 22);
    // Records 0 to 30 hold 10 row breaks, so record 31 is the 22nd button, n = 21, and words[21 %
    // 5] is SPHERE.
    EXPECT_STREQ(FloatButtons[31].upBitmap, "BM_UP_SPHERE");  // the 22nd word
}

TEST_F(IniTest, FixedButtonsFillRecordsOneToTwenty)
{
    std::string contents;
    // Twenty zoom buttons and then AXIS as the 21st.
    for (int i = 0; i < 21; ++i)
        contents += i == 20 ? "BUTTON\nAXIS\n" : "BUTTON\nzoom\n";
    read(contents);
    // Record 0 is a layout offset, so buttons start at record 1; AXIS finds no record left and
    // changes none of records 1 to 20.
    EXPECT_EQ(FixedButtons[0].style, TB_LAYOUT);
    EXPECT_EQ(FixedButtons[0].command, TB_OFFSET);
    for (int record = 1; record <= 20; ++record) {
        EXPECT_EQ(FixedButtons[record].command, 707) << record;
        EXPECT_STREQ(FixedButtons[record].upBitmap, "BM_UP_ZOOM");
        EXPECT_STREQ(FixedButtons[record].downBitmap, "BM_DOWN_ZOOM");
    }
}

TEST_F(IniTest, UnknownToolWordUsesNoRecord)
{
    // POINTMERGE takes no record, so POINT lands in record 0; likewise "nothing" leaves record 1
    // free for CENTERCURSOR.
    read("FBUTTON\nPOINTMERGE\nFBUTTON\nPOINT\nBUTTON\nnothing\nBUTTON\nCENTERCURSOR\n");
    EXPECT_EQ(FloatButtons[0].command, 602);
    EXPECT_EQ(FloatButtons[1].command, CMD_NONE);
    EXPECT_EQ(FixedButtons[1].command, 312);
    EXPECT_STREQ(FixedButtons[1].upBitmap, "BM_UP_CENTER_CURSOR");
    EXPECT_EQ(FixedButtons[2].command, CMD_NONE);
}

// One read: a key, the line after it, and the value the matching setting must hold afterwards.
struct NumberCase {
    const char* key;
    const char* value;
    long expected;
};

class IniNumberTest : public IniTest, public ::testing::WithParamInterface<NumberCase> {};

// Any key not named here falls through to MaxAttributes, so a misspelt key in a case is checked
// against that setting.
long numberSetting(const std::string& key)
{
    if (key == "RINGSEGMENTS")
        return RingSegments;
    if (key == "SPHERESEGMENTS")
        return SphereSegments;
    if (key == "SUPERQSEGMENTS")
        return SuperQSegments;
    if (key == "MAX_POINTS")
        return MaxPoints;
    if (key == "MAX_OBJECTS")
        return MaxObjects;
    return MaxAttributes;
}

TEST_P(IniNumberTest, TakesTheLeadingInteger)
{
    const NumberCase& c = GetParam();
    read(std::string(c.key) + "\n" + c.value + "\n");
    EXPECT_EQ(numberSetting(c.key), c.expected) << c.key << " " << c.value;
}

// Worked cases: 1023 plus its remainder 3 is 1026, capped at 1024. 99999999999 saturates at
// 2147483647, and MAX_ATTRIBUTES stops at 32767. MAX_OBJECTS takes 120000 for 0, not its built-in
// 128000.
INSTANTIATE_TEST_SUITE_P(
    Values, IniNumberTest,
    ::testing::Values(
        // Segment counts round up by their remainder of 4.
        NumberCase{"SPHERESEGMENTS", "0", 20}, NumberCase{"RINGSEGMENTS", "13", 14},
        NumberCase{"RINGSEGMENTS", "14", 16}, NumberCase{"RINGSEGMENTS", "15", 18},
        NumberCase{"SUPERQSEGMENTS", "16", 16}, NumberCase{"SUPERQSEGMENTS", "18", 20},
        NumberCase{"SPHERESEGMENTS", "many", 20}, NumberCase{"SPHERESEGMENTS", "-6", 20},
        NumberCase{"RINGSEGMENTS", "24 segments", 24}, NumberCase{"RINGSEGMENTS", "70000", 1024},
        NumberCase{"SUPERQSEGMENTS", "1023", 1024},
        // Capacities: 0 or less takes the fallback, too small a value is
        // raised to what the reserved records need.
        NumberCase{"MAX_POINTS", "10", 10}, NumberCase{"MAX_POINTS", "0", 80000},
        NumberCase{"MAX_POINTS", "-5", 80000}, NumberCase{"MAX_POINTS", "2", 3},
        NumberCase{"MAX_POINTS", "+250000", 250000}, NumberCase{"MAX_POINTS", "99999999999", 2147483647},
        NumberCase{"MAX_OBJECTS", "0", 120000}, NumberCase{"MAX_OBJECTS", "1", 2},
        NumberCase{"MAX_OBJECTS", "500", 500}, NumberCase{"MAX_ATTRIBUTES", "0", 100},
        NumberCase{"MAX_ATTRIBUTES", "40000", 32767}, NumberCase{"MAX_ATTRIBUTES", "250", 250}));

TEST_F(IniTest, AbsentMaxObjectsKeepsItsBuiltInValue)
{
    // Only a MAX_OBJECTS line can change it; its fallback for 0 differs from this built-in value.
    read("MAX_POINTS\n500\n");
    EXPECT_EQ(MaxObjects, 128000);
}

TEST_F(IniTest, LaterKeyOverridesEarlier)
{
    // Both a number and a colour take the value from their last line.
    read("MAX_POINTS\n500\nMAX_POINTS\n600\nTEXTCOLOR\nRED\nTEXTCOLOR\nBLUE\n");
    EXPECT_EQ(MaxPoints, 600);
    EXPECT_EQ(TEXTCOLOR, BLUE);
}

TEST_F(IniTest, OverlongLineContinuesAsTheNextLine)
{
    // 300 characters: the first 254 are one line, the rest the next.
    read("QUICKSAVEFILENAME\n" + std::string(254, 'q') + "TEXTCOLOR\nRED\n");
    // The first 254 characters fill the name; the tail that begins with TEXTCOLOR is read as a
    // line of its own.
    EXPECT_EQ(strlen(QuickSaveFileName), 254u);
    EXPECT_EQ(TEXTCOLOR, RED);  // the tail "TEXTCOLOR" was read as a key
}

TEST(IniLineTest, TrimsAndReportsEmptyLines)
{
    ScratchDir dir;
    // A key with blanks around it, an empty line, a line of only blanks and a tab, and a last line
    // with no line end.
    dir.write("lines.txt", "  key  \n\n   \t \nlast");
    // Opened by bare name, so it is looked up in the directory the scratch directory just wrote
    // to.
    FILE* file = fopen("lines.txt", "r");
    ASSERT_NE(file, nullptr);
    char buffer[INI_LINE_SIZE];
    // Returns 1 for a line that still has text once trimmed, and 0 for a blank line or at end of
    // file.
    EXPECT_EQ(ReadIniLine(file, buffer), 1);
    EXPECT_STREQ(buffer, "key");
    EXPECT_EQ(ReadIniLine(file, buffer), 0);
    EXPECT_EQ(ReadIniLine(file, buffer), 0);
    // A line of only blanks comes back as an empty string.
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(ReadIniLine(file, buffer), 1);
    EXPECT_STREQ(buffer, "last");
    // At end of file it keeps returning 0.
    EXPECT_EQ(ReadIniLine(file, buffer), 0);
    EXPECT_EQ(ReadIniLine(file, buffer), 0);
    fclose(file);
}

TEST(ColorNameTest, NamesEveryColourInAnyCase)
{
    // Listed in colour index order, so words[i] must name colour i; the case of each word varies
    // on purpose.
    const char* const words[] = {"black", "BLUE", "Green", "cyan", "RED", "magenta", "Brown", "lightgray",
                                 "DarkGray", "LIGHTBLUE", "lightgreen", "LightCyan", "lightred",
                                 "LIGHTMAGENTA", "yellow", "White"};
    for (ColorIndex i = 0; i < PALETTE_SIZE; ++i)
        EXPECT_EQ(ParseColorName(words[i]), i) << words[i];
    EXPECT_EQ(ParseColorName("GREY"), -1);
    EXPECT_EQ(ParseColorName(""), -1);
    // Neither a near spelling nor a longer word that begins with a colour name is accepted.
    EXPECT_EQ(ParseColorName("REDDISH"), -1);
}

TEST(PaletteTest, BrushesAndPensDrawThePaletteColours)
{
    // Each colour as the table and the pen give it, and as its brush fills.
    const struct {
        const char* word;
        // The pen and the colour table entry give this colour; brush is what a fill with the brush
        // shows, and differs only for LIGHTGRAY.
        COLORREF colour;
        COLORREF brush;
    } palette[PALETTE_SIZE] = {
        {"BLACK", RGB(0, 0, 0), RGB(0, 0, 0)},
        {"BLUE", RGB(0, 0, 255), RGB(0, 0, 255)},
        {"GREEN", RGB(0, 255, 0), RGB(0, 255, 0)},
        {"CYAN", RGB(0, 255, 255), RGB(0, 255, 255)},
        {"RED", RGB(255, 0, 0), RGB(255, 0, 0)},
        {"MAGENTA", RGB(255, 0, 255), RGB(255, 0, 255)},
        {"BROWN", RGB(128, 42, 42), RGB(128, 42, 42)},
        {"LIGHTGRAY", RGB(192, 192, 192), RGB(128, 128, 128)},
        {"DARKGRAY", RGB(96, 96, 96), RGB(96, 96, 96)},
        {"LIGHTBLUE", RGB(128, 128, 255), RGB(128, 128, 255)},
        {"LIGHTGREEN", RGB(128, 255, 128), RGB(128, 255, 128)},
        {"LIGHTCYAN", RGB(128, 255, 255), RGB(128, 255, 255)},
        {"LIGHTRED", RGB(255, 128, 128), RGB(255, 128, 128)},
        {"LIGHTMAGENTA", RGB(255, 128, 255), RGB(255, 128, 255)},
        {"YELLOW", RGB(255, 255, 0), RGB(255, 255, 0)},
        {"WHITE", RGB(255, 255, 255), RGB(255, 255, 255)},
    };
    // Must run before BrushTable, PenTable or ColorTable are used.
    BuildColorTables();
    // The left 20 by 20 pixels take the brush fill; column 30 takes the pen's line.
    qntest::DibSurface surface(40, 20);
    for (const auto& c : palette) {
        SCOPED_TRACE(c.word);
        const ColorIndex i = ParseColorName(c.word);
        ASSERT_GE(i, 0);
        RECT box = {0, 0, 20, 20};
        FillRect(surface.dc(), &box, BrushTable[i]);
        HGDIOBJ old = SelectObject(surface.dc(), PenTable[i]);
        MoveToEx(surface.dc(), 30, 0, nullptr);
        LineTo(surface.dc(), 30, 20);
        // The old pen is selected back before the next colour's pen is used.
        SelectObject(surface.dc(), old);
        EXPECT_EQ(surface.pixel(5, 5), c.brush);
        EXPECT_EQ(surface.pixel(30, 10), c.colour);
        EXPECT_EQ(ColorTable[i], c.colour);
        EXPECT_EQ(PaletteBrushColor(i), c.brush);
    }

    // Frees the tables and sets them to null.
    FreeColorTables();
    EXPECT_EQ(BrushTable, nullptr);
    FreeColorTables();  // a second call does nothing
    EXPECT_EQ(PenTable, nullptr);
}

}  // namespace

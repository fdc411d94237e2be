// What every dialog shares: the opener and the number conversions.
#include <float.h>
#include <math.h>
#include <stdlib.h>
#include <string.h>

#include "dialogs/opener.h"
#include "tests/support/testsupport.h"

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

}  // namespace

// What every dialog shares: the opener and the number conversions.
#include <math.h>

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

TEST(DialogOpenerTest, ReportsADialogThatCannotBeShown)
{
    qntest::MessageBoxRecorder boxes;
    EXPECT_EQ(RunDialog(nullptr, "IDD_NO_SUCH_DIALOG", nullptr), 0);
    ASSERT_EQ(boxes.boxes().size(), 1u);
    EXPECT_EQ(boxes.boxes()[0].text, "Unable to display dialog");
    EXPECT_EQ(boxes.boxes()[0].caption, "System Error");
}

}  // namespace

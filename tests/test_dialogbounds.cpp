// The limits of the surface dialogs' numbers, driven through the real
// dialogs: the texture code typed in Edit Attributes and the page step of
// the Edit Textures code bar.
#include <string>
#include <vector>

#include "resources/ids.h"
#include "tests/support/viewfixture.h"

using qntest::ControlText;
using qntest::DialogDriver;
using qntest::PressButton;

namespace {

class DialogBoundsTest : public qntest::ViewTest {
protected:
    // Opens a dialog with the menu command `id` and lets `step` drive it.
    void RunCommand(unsigned id, const DialogDriver::Step& step)
    {
        dialogs.passThrough(true);
        DialogDriver driver(step);
        SendMessageA(window(), WM_COMMAND, id, 0);
        EXPECT_TRUE(driver.done());
    }
};

void Scroll(HWND dialog, int bar, int code, int thumb = 0)
{
    SendMessageA(dialog, WM_HSCROLL, MAKEWPARAM(code, thumb), reinterpret_cast<LPARAM>(GetDlgItem(dialog, bar)));
}

// Texture codes run from 0 to 99; a typed code outside them is stored as 0.
TEST_F(DialogBoundsTest, EditAttributesKeepsTextureCodesFrom0To99)
{
    const struct {
        const char* typed;
        int16_t stored;
    } cases[] = {{"0", 0}, {"1", 1}, {"98", 98}, {"99", 99}, {"100", 0}, {"101", 0}, {"-1", 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        AttributeTable[0]->texture = 55;
        RunCommand(CMD_ENVIRONMENT_EDIT_ATTRIBUTE, [&](HWND dialog) {
            SetDlgItemTextA(dialog, IDC_ATTR_TEXTURE, c.typed);
            PressButton(dialog, IDC_ATTR_OK);
            return true;
        });
        EXPECT_EQ(AttributeTable[0]->texture, c.stored);
    }
}

// The code bar steps by one on its arrows and by five on a page, within 0..99.
TEST_F(DialogBoundsTest, EditTexturesPagesTheCodesByFive)
{
    const struct {
        int from, code;
        const char* shown;
    } cases[] = {
        {0, SB_PAGERIGHT, "5"},   {5, SB_PAGERIGHT, "10"}, {12, SB_PAGELEFT, "7"}, {3, SB_PAGELEFT, "0"},
        {96, SB_PAGERIGHT, "99"}, {40, SB_LINERIGHT, "41"}, {40, SB_LINELEFT, "39"},
    };
    std::vector<std::string> shown;
    RunCommand(CMD_ENVIRONMENT_EDIT_TEXTURES, [&](HWND dialog) {
        for (const auto& c : cases) {
            Scroll(dialog, IDC_TEXTURE_CODE_BAR, SB_THUMBPOSITION, c.from);
            Scroll(dialog, IDC_TEXTURE_CODE_BAR, c.code);
            shown.push_back(ControlText(dialog, IDC_TEXTURE_CODE));
        }
        PressButton(dialog, IDCANCEL);
        return true;
    });
    ASSERT_EQ(shown.size(), sizeof cases / sizeof cases[0]);
    for (size_t i = 0; i < shown.size(); ++i)
        EXPECT_EQ(shown[i], cases[i].shown) << "from " << cases[i].from << " by code " << cases[i].code;
}

}  // namespace

// The menu resource against the command tables: every item the user can
// choose reaches a command, and the tables hold nothing the menu lacks.
#include <windows.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/ids.h"
#include "shell/commands.h"
#include "shell/filemenu.h"
#include "shell/modetoggle.h"
#include "shell/toolbars.h"
#include "view/mousetool.h"
#include "view/toolstate.h"

namespace {

struct Item {
    std::string path;  // the item's text under its popups' texts, for the messages
    int menu;          // position of its top-level popup
    UINT id;
    bool grayed;
};

void collect(HMENU menu, const std::string& prefix, int top, std::vector<Item>& items)
{
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        char text[128] = "";
        MENUITEMINFOA info = {};
        info.cbSize = sizeof info;
        info.fMask = MIIM_ID | MIIM_SUBMENU | MIIM_STATE | MIIM_FTYPE | MIIM_STRING;
        info.dwTypeData = text;
        info.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &info));
        if (info.fType & MFT_SEPARATOR)
            continue;
        const std::string path = prefix + text;
        if (info.hSubMenu)
            collect(info.hSubMenu, path + " > ", top < 0 ? i : top, items);
        else
            items.push_back({path, top, info.wID, (info.fState & MFS_GRAYED) != 0});
    }
}

HMENU loadMenu() { return LoadMenuA(GetModuleHandleA(nullptr), "QUARNEL3D"); }

std::vector<Item> menuItems()
{
    HMENU menu = loadMenu();
    std::vector<Item> items;
    if (menu) {
        collect(menu, "", -1, items);
        DestroyMenu(menu);
    }
    return items;
}

std::map<UINT, Item> itemsById(const std::vector<Item>& items)
{
    std::map<UINT, Item> byId;
    for (const Item& item : items)
        byId.emplace(item.id, item);
    return byId;
}

// The commands that no menu item carries.
bool programOnly(unsigned id) { return id == CMD_NONE || id == CMD_QUIT; }

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        items = menuItems();
        ASSERT_FALSE(items.empty());
    }
    std::vector<Item> items;
};

// Each item runs through exactly one table: the file commands' or the
// command table, which gives it its refusals and its help keyword.
TEST_F(MenuTest, EveryItemIsDispatched)
{
    for (const Item& item : items) {
        const bool command = FindCommand(item.id) != nullptr;
        const bool file = FindFileCommand(item.id) != nullptr;
        EXPECT_TRUE(command != file) << item.path << " (" << item.id << ")";
    }
}

// Two items with one id would do the same thing, and F1 on either would
// show one topic.
TEST_F(MenuTest, IdsAreUnique)
{
    std::set<UINT> seen;
    for (const Item& item : items)
        EXPECT_TRUE(seen.insert(item.id).second) << item.path << " repeats " << item.id;
}

// Nothing in the tables is out of the user's reach: every row but the
// program's own commands is an item of the menu.
TEST_F(MenuTest, EveryRowIsAnItem)
{
    const std::map<UINT, Item> byId = itemsById(items);
    for (int i = 0; i < COMMAND_COUNT; ++i)
        if (!programOnly(Commands[i].id)) {
            EXPECT_EQ(byId.count(Commands[i].id), 1u) << "command " << Commands[i].id;
        }
    for (const FileCommand& file : FileCommands)
        EXPECT_EQ(byId.count(file.id), 1u) << "file command " << file.id;
}

// The numbers keep their menus' ranges (File > Save 1xx, File > Open 2xx,
// File 29x, Tools 3xx with Position Cursor 501, Edit 4xx, Environment 50x,
// Objects 6xx, View 7xx, Render 9xx, Help 100x): a constant that lost its
// number lands outside.
TEST_F(MenuTest, IdsLieInTheirMenusRanges)
{
    struct Range {
        UINT low, high;
    };
    const std::vector<std::vector<Range>> ranges = {
        {{101, 199}, {201, 289}, {290, 299}},  // File
        {{400, 499}},                          // Edit
        {{300, 399}, {CMD_TOOLS_POSITION_CURSOR, CMD_TOOLS_POSITION_CURSOR}},
        {{502, 599}},    // Environment
        {{600, 699}},    // Objects
        {{700, 799}},    // View
        {{900, 999}},    // Render
        {{1000, 1099}},  // Help
    };
    for (const Item& item : items) {
        ASSERT_LT(size_t(item.menu), ranges.size()) << item.path;
        bool inside = false;
        for (const Range& range : ranges[item.menu])
            inside = inside || (item.id >= range.low && item.id <= range.high);
        EXPECT_TRUE(inside) << item.path << " has " << item.id;
    }
    // A file command opens in the Open range and saves in the Save range.
    for (const FileCommand& file : FileCommands)
        EXPECT_EQ(file.save, file.id < 200) << file.id;
}

// An item that would do nothing is never offered: the resource greys every
// command without a handler, and the Object Mode items, as the program
// starts in Point Mode.
TEST_F(MenuTest, ItemsWithoutHandlersStartGreyed)
{
    for (const Item& item : items) {
        const Command* command = FindCommand(item.id);
        if (command && !command->run) {
            EXPECT_TRUE(item.grayed) << item.path;
        }
    }
}

// Mode Toggle greys in Object Mode every item that Point Mode alone lets
// run; the resource's own state is the Point Mode one.
TEST_F(MenuTest, ModeGreysThePointModeCommands)
{
    HMENU menu = loadMenu();
    ASSERT_NE(menu, nullptr);
    HWND window = CreateWindowA("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, nullptr, menu, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    const uint8_t keptMode = PointMode;

    PointMode = 1;
    ShowModeInMenu(window);
    for (const Item& item : items)
        EXPECT_EQ((GetMenuState(menu, item.id, MF_BYCOMMAND) & MF_GRAYED) != 0, item.grayed) << item.path;

    PointMode = 0;
    ShowModeInMenu(window);
    for (int i = 0; i < COMMAND_COUNT; ++i)
        if (Commands[i].guards & POINT_MODE_ONLY) {
            EXPECT_TRUE(GetMenuState(menu, Commands[i].id, MF_BYCOMMAND) & MF_GRAYED) << Commands[i].id;
        }

    PointMode = keptMode;
    DestroyWindow(window);
}

// F1 on two items never shows one topic, and no keyword is out of reach.
TEST(CommandTableTest, HelpKeywordsAreUniqueMenuItems)
{
    const std::map<UINT, Item> byId = itemsById(menuItems());
    std::set<std::string> keywords;
    for (int i = 0; i < COMMAND_COUNT; ++i) {
        const char* keyword = Commands[i].helpKeyword;
        if (!keyword)
            continue;
        EXPECT_TRUE(keywords.insert(keyword).second) << keyword;
        EXPECT_EQ(byId.count(Commands[i].id), 1u) << keyword;
    }
}

// A toolbar button sends its id like a menu item: each one reaches a
// command that does something (the unassigned button excepted).
TEST(CommandTableTest, EveryToolbarButtonIsACommand)
{
    for (const ToolbarWindow& bar : Toolbars) {
        for (int i = 0; i < bar.count; ++i) {
            const ToolButton& button = bar.buttons[i];
            if ((button.style & TB_LAYOUT) || button.command == CMD_NONE)
                continue;
            const Command* command = FindCommand(button.command);
            ASSERT_NE(command, nullptr) << bar.caption << " button " << button.command;
            EXPECT_NE(command->run, nullptr) << bar.caption << " button " << button.command;
        }
    }
}

}  // namespace

// The menu resource and the command ids: every item carries the id that the
// toolbars, the settings file and the help keywords use for it.
#include <windows.h>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "resources/ids.h"

namespace {

struct Item {
    std::string path;  // the item's text, under its popups' texts
    UINT id;           // 0 for a popup
    bool grayed;

    bool operator==(const Item& other) const
    {
        return path == other.path && id == other.id && grayed == other.grayed;
    }
};

void PrintTo(const Item& item, std::ostream* out)
{
    *out << '{' << item.path << ", " << item.id << (item.grayed ? ", grayed}" : "}");
}

void collect(HMENU menu, const std::string& prefix, std::vector<Item>& items)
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
        const bool grayed = (info.fState & MFS_GRAYED) != 0;
        if (info.hSubMenu) {
            items.push_back({path, 0, grayed});
            collect(info.hSubMenu, path + " > ", items);
        } else {
            items.push_back({path, info.wID, grayed});
        }
    }
}

// The whole main menu, in order, with the ids written out: a wrong constant
// in the shared header moves an item away from its number.
TEST(MenuTest, EveryItemHasItsCommandId)
{
    HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), "QUARNEL3D");
    ASSERT_NE(menu, nullptr);
    std::vector<Item> items;
    collect(menu, "", items);
    DestroyMenu(menu);

    const std::vector<Item> expected = {
        {"&File", 0, false},
        {"&File > &New", 290, false},
        {"&File > &Open", 0, false},
        {"&File > &Open > &Quarnel Render 3D...", 201, false},
        {"&File > &Open > &Sculpt3D/4D...", 202, false},
        {"&File > &Open > &DXF...", 203, false},
        {"&File > &Open > VideoScape &Obj...", 204, false},
        {"&File > &Open > &3D_WorkShop...", 205, false},
        {"&File > &Open > Sc&ript...", 206, false},
        {"&File > &Open > &Imagine 2.0...", 208, false},
        {"&File > &Open > &LightWave...", 209, false},
        {"&File > &Open > 3D St&udio...", 210, false},
        {"&File > &Open > &NapCad3D...", 212, false},
        {"&File > &Open > &RAW...", 217, false},
        {"&File > &Open > &Wavefront...", 218, false},
        {"&File > &Open > N&FF...", 221, false},
        {"&File > &Open > &Envisage...", 223, false},
        {"&File > &Open > Sculptura...", 224, false},
        {"&File > &Save", 0, false},
        {"&File > &Save > &Quarnel Render 3D...", 101, false},
        {"&File > &Save > &Sculpt3D/4D...", 102, false},
        {"&File > &Save > &DXF...", 103, false},
        {"&File > &Save > VideoScape &OBJ...", 104, false},
        {"&File > &Save > &3D-WorkShop...", 105, false},
        {"&File > &Save > Sc&ript...", 106, false},
        {"&File > &Save > &Imagine 2.0...", 108, false},
        {"&File > &Save > &LightWave...", 109, false},
        {"&File > &Save > 3D St&udio...", 110, false},
        {"&File > &Save > &Tart...", 115, false},
        {"&File > &Save > DBW V&2.0...", 114, false},
        {"&File > &Save > &RAW...", 117, false},
        {"&File > &Save > &Wavefront...", 118, false},
        {"&File > &Save > P&OV 1.0...", 119, false},
        {"&File > &Save > &Vivid 2.0...", 120, false},
        {"&File > &Save > N&FF...", 121, false},
        {"&File > &Save > &Envisage...", 123, false},
        {"&File > &Save > Sculptura...", 124, false},
        {"&File > &Info", 291, false},
        {"&File > E&xit", 292, false},
        {"&Edit", 0, false},
        {"&Edit > &Copy", 414, false},
        {"&Edit > &Paste", 415, false},
        {"&Edit > C&opy To", 416, false},
        {"&Edit > Paste &From", 417, true},
        {"&Edit > &Mode Toggle", 401, false},
        {"&Edit > &Delete", 0, false},
        {"&Edit > &Delete > Current Point", 402, false},
        {"&Edit > &Delete > Activated Points", 403, false},
        {"&Edit > &Delete > Current Face", 404, true},
        {"&Edit > &Delete > Activated Faces", 405, true},
        {"&Edit > Change &Radius", 406, true},
        {"&Edit > Change &Attributes", 0, false},
        {"&Edit > Change &Attributes > &Current Face", 407, false},
        {"&Edit > Change &Attributes > &Activated Faces", 408, false},
        {"&Edit > C&lean Database", 411, false},
        {"&Edit > Pol&ygon FACES", 0, false},
        {"&Edit > Pol&ygon FACES > &Add Back Faces", 412, false},
        {"&Edit > Pol&ygon FACES > &Remove Back Faces", 413, false},
        {"&Tools", 0, false},
        {"&Tools > Toolbo&x Tools", 301, false},
        {"&Tools > Pointmer&ge", 302, false},
        {"&Tools > &Rotator", 303, false},
        {"&Tools > &Scaler", 304, false},
        {"&Tools > &Mover", 305, false},
        {"&Tools > &Twist", 306, false},
        {"&Tools > &Activator", 307, false},
        {"&Tools > &Deactivator", 308, false},
        {"&Tools > S&elect All", 309, false},
        {"&Tools > Dese&lect All", 310, false},
        {"&Tools > Select by Attrib&ute...", 311, false},
        {"&Tools > &Position Cursor", 501, false},
        {"&Tools > &Center Cursor", 312, false},
        {"&Tools > &Fixed Toolbar", 313, false},
        {"&Tools > Fl&oat Toolbar", 314, false},
        {"&Tools > Status &Bar", 315, false},
        {"En&vironment", 0, false},
        {"En&vironment > Camera &Position", 502, false},
        {"En&vironment > Camera &Target", 503, false},
        {"En&vironment > &Set Global...", 504, false},
        {"En&vironment > Edit &Attribute...", 505, false},
        {"En&vironment > Edit T&extures...", 506, false},
        {"&Objects", 0, false},
        {"&Objects > Toolbo&x Objects", 601, false},
        {"&Objects > &Point", 602, false},
        {"&Objects > &Sphere", 603, false},
        {"&Objects > P&olygon", 604, false},
        {"&Objects > &Annulus", 605, false},
        {"&Objects > Super &Quadric", 606, false},
        {"&Objects > Pa&rallelogram", 607, false},
        {"&Objects > Lissa&jous...", 608, false},
        {"&Objects > &Wave Source", 609, false},
        {"&Objects > &Light Source", 610, false},
        {"&Objects > Sp&in", 611, false},
        {"&Objects > E&xtrude", 612, false},
        {"&Objects > &Duplicate", 613, false},
        {"V&iew", 0, false},
        {"V&iew > Toolbo&x View", 701, false},
        {"V&iew > &Redraw", 702, false},
        {"V&iew > &Front", 703, false},
        {"V&iew > &Top", 704, false},
        {"V&iew > &Side", 705, false},
        {"V&iew > &Camera", 706, false},
        {"V&iew > Zoom &Window", 707, false},
        {"V&iew > &Preview", 711, false},
        {"V&iew > Point C&loud", 712, false},
        {"V&iew > &Dimension", 0, false},
        {"V&iew > &Dimension > &2D", 713, true},
        {"V&iew > &Dimension > &3D", 714, true},
        {"V&iew > &Coordinates", 715, false},
        {"V&iew > &Axes", 716, false},
        {"&Render", 0, false},
        {"&Render > &Hidden Line", 901, false},
        {"&Render > &Quick", 902, false},
        {"&Render > &Phong", 903, true},
        {"&Render > &Gouraud", 904, true},
        {"&Render > &Render...", 905, false},
        {"&Help", 0, false},
        {"&Help > &Index", 1001, false},
        {"&Help > &About", 1002, false},
    };
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i)
        EXPECT_EQ(items[i], expected[i]) << "item " << i;
}

}  // namespace

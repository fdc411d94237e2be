#include "view/toolbar.h"

#include "resources/ids.h"

namespace {

constexpr ToolButton button(const char* up, const char* down, uint16_t command)
{
    return ToolButton{up, down, TB_PUSHBUTTON, command, TB_UP, 1, nullptr};
}
constexpr ToolButton newRow() { return ToolButton{nullptr, nullptr, TB_LAYOUT, TB_NEWROW, 0, 0, nullptr}; }
constexpr ToolButton dummy() { return button("BM_UP_DUMMY", "BM_DOWN_DUMMY", CMD_NONE); }

}  // namespace

ToolButton ToolsButtons[TOOLS_BUTTON_COUNT] = {
    button("BM_UP_POINTMERGE", "BM_DOWN_POINTMERGE", 302),
    button("BM_UP_ROT", "BM_DOWN_ROT", 303),
    button("BM_UP_SCALE", "BM_DOWN_SCALE", 304),
    button("BM_UP_MOVE", "BM_DOWN_MOVE", 305),
    newRow(),
    button("BM_UP_TWIST", "BM_DOWN_TWIST", 306),
    button("BM_UP_ACTIVATOR", "BM_DOWN_ACTIVATOR", 307),
    button("BM_UP_DEACTIVATOR", "BM_DOWN_DEACTIVATOR", 308),
    button("BM_UP_CENTER_CURSOR", "BM_DOWN_CENTER_CURSOR", 312),
};

ToolButton ObjectsButtons[OBJECTS_BUTTON_COUNT] = {
    button("BM_UP_POINT", "BM_DOWN_POINT", 602),
    button("BM_UP_SPHERE", "BM_DOWN_SPHERE", 603),
    button("BM_UP_POLY", "BM_DOWN_POLY", 604),
    button("BM_UP_ANNULUS", "BM_DOWN_ANNULUS", 605),
    newRow(),
    button("BM_UP_SUPERQ", "BM_DOWN_SUPERQ", 606),
    button("BM_UP_PARALLELOGRAM", "BM_DOWN_PARALLELOGRAM", 607),
    button("BM_UP_WAVE", "BM_DOWN_WAVE", 609),
    button("BM_UP_LIGHT", "BM_DOWN_LIGHT", 610),
    newRow(),
    button("BM_UP_SPIN", "BM_DOWN_SPIN", 611),
    button("BM_UP_EXTRUDE", "BM_DOWN_EXTRUDE", 612),
    button("BM_UP_DUPLICATE", "BM_DOWN_DUPLICATE", 613),
};

ToolButton ViewButtons[VIEW_BUTTON_COUNT] = {
    button("BM_UP_FRONT", "BM_DOWN_FRONT", 703),
    button("BM_UP_SIDE", "BM_DOWN_SIDE", 705),
    button("BM_UP_TOP", "BM_DOWN_TOP", 704),
    button("BM_UP_CAMERA", "BM_DOWN_CAMERA", 706),
    newRow(),
    button("BM_UP_ZOOM", "BM_DOWN_ZOOM", 707),
    button("BM_UP_COORDINATES", "BM_DOWN_COORDINATES", 715),
    button("BM_UP_AXIS", "BM_DOWN_AXIS", 716),
};

// Eleven rows of two buttons, filled by the FBUTTON settings.
ToolButton FloatButtons[FLOAT_BUTTON_COUNT] = {
    dummy(), dummy(), newRow(), dummy(), dummy(), newRow(), dummy(), dummy(), newRow(),
    dummy(), dummy(), newRow(), dummy(), dummy(), newRow(), dummy(), dummy(), newRow(),
    dummy(), dummy(), newRow(), dummy(), dummy(), newRow(), dummy(), dummy(), newRow(),
    dummy(), dummy(), newRow(), dummy(), dummy(),
};

// The strip under the menu bar: an offset record, then twenty buttons filled
// by the BUTTON settings.
ToolButton FixedButtons[FIXED_BUTTON_COUNT] = {
    ToolButton{nullptr, nullptr, TB_LAYOUT, TB_OFFSET, 1, 0, nullptr},
    dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(),
    dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(), dummy(),
};

// The toolbar windows come with their own work; until then none can be made.
HWND CreateToolbarWindow(HWND, DWORD, const char*) { return nullptr; }

#include "view/toolbar.h"

#include "resources/ids.h"

HWND FixedToolbar = nullptr, FloatToolbar = nullptr, ToolsToolbox = nullptr, ObjectsToolbox = nullptr,
     ViewToolbox = nullptr;

namespace {

constexpr ToolButton button(const char* up, const char* down, uint16_t command)
{
    return ToolButton{up, down, TB_PUSHBUTTON, command, TB_UP, 1, nullptr};
}
constexpr ToolButton newRow() { return ToolButton{nullptr, nullptr, TB_LAYOUT, TB_NEWROW, 0, 0, nullptr}; }
constexpr ToolButton dummy() { return button("BM_UP_DUMMY", "BM_DOWN_DUMMY", CMD_NONE); }

}  // namespace

ToolButton ToolsButtons[TOOLS_BUTTON_COUNT] = {
    button("BM_UP_POINTMERGE", "BM_DOWN_POINTMERGE", CMD_TOOLS_POINTMERGE),
    button("BM_UP_ROT", "BM_DOWN_ROT", CMD_TOOLS_ROTATOR),
    button("BM_UP_SCALE", "BM_DOWN_SCALE", CMD_TOOLS_SCALER),
    button("BM_UP_MOVE", "BM_DOWN_MOVE", CMD_TOOLS_MOVER),
    newRow(),
    button("BM_UP_TWIST", "BM_DOWN_TWIST", CMD_TOOLS_TWIST),
    button("BM_UP_ACTIVATOR", "BM_DOWN_ACTIVATOR", CMD_TOOLS_ACTIVATOR),
    button("BM_UP_DEACTIVATOR", "BM_DOWN_DEACTIVATOR", CMD_TOOLS_DEACTIVATOR),
    button("BM_UP_CENTER_CURSOR", "BM_DOWN_CENTER_CURSOR", CMD_TOOLS_CENTER_CURSOR),
};

ToolButton ObjectsButtons[OBJECTS_BUTTON_COUNT] = {
    button("BM_UP_POINT", "BM_DOWN_POINT", CMD_OBJECTS_POINT),
    button("BM_UP_SPHERE", "BM_DOWN_SPHERE", CMD_OBJECTS_SPHERE),
    button("BM_UP_POLY", "BM_DOWN_POLY", CMD_OBJECTS_POLYGON),
    button("BM_UP_ANNULUS", "BM_DOWN_ANNULUS", CMD_OBJECTS_ANNULUS),
    newRow(),
    button("BM_UP_SUPERQ", "BM_DOWN_SUPERQ", CMD_OBJECTS_SUPER_QUADRIC),
    button("BM_UP_PARALLELOGRAM", "BM_DOWN_PARALLELOGRAM", CMD_OBJECTS_PARALLELOGRAM),
    button("BM_UP_WAVE", "BM_DOWN_WAVE", CMD_OBJECTS_WAVE_SOURCE),
    button("BM_UP_LIGHT", "BM_DOWN_LIGHT", CMD_OBJECTS_LIGHT_SOURCE),
    newRow(),
    button("BM_UP_SPIN", "BM_DOWN_SPIN", CMD_OBJECTS_SPIN),
    button("BM_UP_EXTRUDE", "BM_DOWN_EXTRUDE", CMD_OBJECTS_EXTRUDE),
    button("BM_UP_DUPLICATE", "BM_DOWN_DUPLICATE", CMD_OBJECTS_DUPLICATE),
};

ToolButton ViewButtons[VIEW_BUTTON_COUNT] = {
    button("BM_UP_FRONT", "BM_DOWN_FRONT", CMD_VIEW_FRONT),
    button("BM_UP_SIDE", "BM_DOWN_SIDE", CMD_VIEW_SIDE),
    button("BM_UP_TOP", "BM_DOWN_TOP", CMD_VIEW_TOP),
    button("BM_UP_CAMERA", "BM_DOWN_CAMERA", CMD_VIEW_CAMERA),
    newRow(),
    button("BM_UP_ZOOM", "BM_DOWN_ZOOM", CMD_VIEW_ZOOM_WINDOW),
    button("BM_UP_COORDINATES", "BM_DOWN_COORDINATES", CMD_VIEW_COORDINATES),
    button("BM_UP_AXIS", "BM_DOWN_AXIS", CMD_VIEW_AXES),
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

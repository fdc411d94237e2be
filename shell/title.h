// The window title and the status bar's view, mode and message fields, and
// the table of the mouse tools that names the armed tool in both.
#pragma once

#include <stdint.h>
#include <windows.h>

constexpr const char* BaseTitle = "Quarnel Render 3D";

// One mouse tool flag (1 while the tool is armed) and what the title says of
// it. In title order: when several parts are set, the status bar's message
// field shows the last. A flag may have a row per mode, and a tool that the
// title does not name has a row without a part, so that every tool flag is
// here once at least.
struct ToolRow {
    uint8_t* flag;
    enum Mode : int8_t { ANY_MODE = -1, OBJECT_MODE = 0, POINT_MODE = 1 } mode;  // the part's mode
    const char* titlePart;                                                       // " - ...", or null
    uint8_t* busy;  // the busy flag the armed tool holds (CommandBusy, AddBusy), or null
};
constexpr int TOOL_ROW_COUNT = 23;
extern const ToolRow ToolRows[TOOL_ROW_COUNT];

// Rebuilds the window title and the status bar's view, mode and message
// fields from the view, the mode and the armed tool.
int UpdateTitle(HWND hwnd);

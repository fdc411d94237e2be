// Toolbar button records and the static tables the five toolbars show.
#pragma once

#include <stdint.h>
#include <windows.h>

// Between the main window and its toolbars.
enum : unsigned {
    PM_TOOLBARCLOSED = 1025,   // toolbar -> its "NOTIFY" window, wParam = the toolbar
    PM_SETBUTTONS = 1026,      // wParam = record count, lParam = the records
    PM_CHECKMENUITEMS = 1029,  // wParam = the menu
    PM_REFLECTCOMMAND = 1030,  // wParam = the command id
};

// One entry of a toolbar table: a button, or a layout record (style
// TB_LAYOUT) whose command is TB_OFFSET (state, group = x, y offset) or
// TB_NEWROW.
struct ToolButton {
    const char* upBitmap;
    const char* downBitmap;
    uint16_t style;
    uint16_t command;
    uint16_t state;  // TB_UP or TB_DOWN for a button
    uint16_t group;
    HWND window;
};

constexpr uint16_t TB_PUSHBUTTON = 0x000A;  // push button (2) drawn flat (8)
constexpr uint16_t TB_LAYOUT = 0x8000;
constexpr uint16_t TB_OFFSET = 1;
constexpr uint16_t TB_NEWROW = 2;
constexpr uint16_t TB_UP = 2;
constexpr uint16_t TB_DOWN = 1;

// The five toolbar windows, 0 when closed.
extern HWND FixedToolbar, FloatToolbar, ToolsToolbox, ObjectsToolbox, ViewToolbox;

constexpr int TOOLS_BUTTON_COUNT = 9;
constexpr int OBJECTS_BUTTON_COUNT = 13;
constexpr int VIEW_BUTTON_COUNT = 8;
constexpr int FLOAT_BUTTON_COUNT = 32;
constexpr int FIXED_BUTTON_COUNT = 21;

extern ToolButton ToolsButtons[TOOLS_BUTTON_COUNT];
extern ToolButton ObjectsButtons[OBJECTS_BUTTON_COUNT];
extern ToolButton ViewButtons[VIEW_BUTTON_COUNT];
extern ToolButton FloatButtons[FLOAT_BUTTON_COUNT];
extern ToolButton FixedButtons[FIXED_BUTTON_COUNT];

// Creates an empty toolbar window over the owner's client origin; 0 when it
// cannot be made.
HWND CreateToolbarWindow(HWND owner, DWORD style, const char* caption);
// Makes a button window for every button record of `table`, rows left to
// right, and sets "TALL" and "WIDE" when they are not set yet.
void LayoutToolbarButtons(HWND toolbar, ToolButton* table, int count);
// Follows the mouse from a press on `button` until its release: 1 when it
// was released over the button (a click), 0 otherwise.
int TrackButtonClick(HWND button);

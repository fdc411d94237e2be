// The table of the main window's commands: every id of the menu, of the
// toolbars and of the program itself, but the File > Open and File > Save
// items, whose rows are the file commands' own (shell/filemenu).
#pragma once

#include <stdint.h>
#include <windows.h>

// The shared refusals a command is subject to; a command may have a mode
// refusal and a busy refusal, and the mode is tested first.
enum CommandGuard : unsigned {
    NO_GUARD = 0,
    POINT_MODE_ONLY = 1,     // refused in Object Mode
    OBJECT_MODE_ONLY = 2,    // refused in Point Mode
    ADD_BUSY_GUARD = 4,      // refused while an Add tool, Pointmerge or a drag holds AddBusy
    COMMAND_BUSY_GUARD = 8,  // refused while a command tool holds CommandBusy
    // refused while Parallelogram, Polygon, Spin or Extrude is armed: their
    // unfinished shape holds points the command would carry off
    SHAPE_BUSY_GUARD = 16,
};

struct Command {
    unsigned id;
    void (*run)(HWND hwnd, unsigned id);  // null: the command does nothing
    unsigned guards;                      // CommandGuard bits
    const char* helpKeyword;              // F1 on the menu item, or null
    // The dispatcher answers 0 itself instead of passing the message on to
    // the default window procedure.
    bool answersZero;
};

extern const Command Commands[];
extern const int COMMAND_COUNT;

// The row of command `id`, or null.
const Command* FindCommand(unsigned id);
// The help keyword of a command id, null when it has none.
const char* HelpKeyword(int id);
// F1 on a highlighted menu item: the help topic of its keyword; nothing for
// an item without one.
void ShowMenuHelp(HWND hwnd, int16_t id);

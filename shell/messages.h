// Private window messages and command ids shared by the program and the
// plug-ins. Values are fixed: plug-ins built apart send them.
#pragma once

// To the main window.
enum : unsigned {
    PM_REDRAW = 7024,
    PM_FINISHINIT = 7025,
    PM_SHOWHELP = 7027,
    PM_NEWPOINT = 7028,
    PM_NEWOBJECT = 7029,
    PM_NEWATTRIBUTE = 7030,
    PM_FIXATTRIBUTENAMES = 7031,
    PM_DECOMPOSE = 7032,
    PM_FREEDECOMPOSITION = 7033,
};

// Between the main window and its toolbars.
enum : unsigned {
    PM_TOOLBARCLOSED = 1025,
    PM_SETBUTTONS = 1026,
    PM_CHECKMENUITEMS = 1029,
    PM_REFLECTCOMMAND = 1030,
};

// WM_COMMAND ids of the "Status" progress popup; the text is in lParam.
enum : unsigned {
    STATUS_LINE_1 = 100,
    STATUS_LINE_2 = 101,
    STATUS_LINE_3 = 102,
};

// Command ids with a meaning of their own.
enum : unsigned {
    CMD_NONE = 99,    // unassigned toolbar button
    CMD_EXIT = 292,   // "E&xit"; also closes the progress popup
    CMD_QUIT = 293,   // end without asking
};

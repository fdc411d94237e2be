// Private messages of the main window and the command ids of the "Status"
// progress popup, shared by the program and the plug-ins. Values are fixed:
// plug-ins built apart send them.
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

// WM_COMMAND ids of the "Status" progress popup; the text is in lParam. The
// host closes the popup with CMD_EXIT (resources/ids.h).
enum : unsigned {
    STATUS_LINE_1 = 100,
    STATUS_LINE_2 = 101,
    STATUS_LINE_3 = 102,
};

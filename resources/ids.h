// Resource ids shared by the resource scripts and the code.
#pragma once

// Command ids with a meaning of their own.
#define CMD_NONE 99   // unassigned toolbar button
#define CMD_EXIT 292  // "E&xit"; also closes the progress popup
#define CMD_QUIT 293  // end without asking

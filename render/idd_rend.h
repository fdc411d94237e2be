// The Full Render dialog: the command line of an external renderer, typed
// by the user and started as a new process.
#pragma once

#include <windows.h>

// The last command line: at most RENDER_LINE_MAX characters, kept for the
// life of the program and shown again at every opening.
constexpr int RENDER_LINE_SIZE = 256;
constexpr int RENDER_LINE_MAX = 254;
extern char RenderCommandLine[RENDER_LINE_SIZE];

INT_PTR CALLBACK FNIDD_RENDERDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Runs the dialog over `owner`: 1 after OK (the line is stored), 0 after
// Cancel, Close, or "Unable to display dialog".
int ShowFullRenderDialog(HWND owner);

// Render > Render...: the dialog, then the line started without waiting;
// a start that fails is told with its error code.
void FullRenderCommand(HWND hwnd);

// Small services every part of the program calls.
#pragma once

#include <stdint.h>
#include <windows.h>

// The program's main window and instance, 0 until they exist.
extern HWND MainWindow;
extern HINSTANCE AppInstance;

// Busy flags of the operations that pump messages. While one of the first
// three is set, the main window passes input to the default window procedure
// and Esc sets AbortRequested; InputHeld holds input the same way but Esc
// does nothing (Clean Database, plug-in loads and saves).
extern uint8_t HiddenLineBusy, QuickRenderBusy, OperationBusy;
extern uint8_t InputHeld;
extern uint8_t AbortRequested;

// "Unable to Allocate memory <module> <line>", caption "Error"; the program
// goes on.
void ShowAllocError(const char* module, int line);

// Dispatches every pending message during long work. Does nothing inside a
// message sent from another thread, and pumps at most every ~15 ms so that
// long loops are not dominated by looking at an empty queue. A WM_QUIT taken
// from the queue is posted again for the message loop.
int PumpMessages();

// Moves hwnd, without resizing or activating it, so that its centre lies on
// the centre of hwndOver.
void CenterWindow(HWND hwndOver, HWND hwnd);

// Copies the whole bitmap to (x, y) of hdc with the raster operation.
BOOL DrawBitmap(HDC hdc, HBITMAP bitmap, int x, int y, DWORD rop);

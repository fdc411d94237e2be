// What every dialog shares: the modal opener and the conversions between
// the dialogs' text fields and numbers.
#pragma once

#include <stddef.h>
#include <windows.h>

// Runs the dialog template `resource` modally over `owner` and returns its
// result, or 0 after "Unable to display dialog" when it cannot be shown.
INT_PTR RunDialog(HWND owner, const char* resource, DLGPROC procedure, LPARAM param = 0);

// The leading number of a text, as the standard conversions read it; text
// that is no number, or no finite one, reads as 0.
double TextToDouble(const char* text);
long TextToLong(const char* text);

constexpr int DIALOG_TEXT_SIZE = 128;
// A control's text as a number, read through a DIALOG_TEXT_SIZE buffer.
double ReadDialogDouble(HWND dialog, int id);
long ReadDialogLong(HWND dialog, int id);
// The text a dialog shows for a number: `format` ("%1.3f" and the like)
// when its text fits `size` and DIALOG_TEXT_SIZE, which then reads back as
// the number with the decimals shown; a number too large for that (1e200
// has 201 digits) is shown in the shortest exponent form that reads back to
// it exactly.
void FormatDialogDouble(char* text, size_t size, const char* format, double value);
// Shows a number in a control through FormatDialogDouble.
void WriteDialogDouble(HWND dialog, int id, const char* format, double value);
// True when every control of `ids` holds a text that the DIALOG_TEXT_SIZE
// buffer reads whole. Otherwise says so in a box owned by the dialog,
// selects the first such text and gives false: the caller stores nothing.
bool DialogNumbersFit(HWND dialog, const int* ids, int count);
template <int N> bool DialogNumbersFit(HWND dialog, const int (&ids)[N]) { return DialogNumbersFit(dialog, ids, N); }
void WriteDialogLong(HWND dialog, int id, long value);

// The record of object `index` when it exists and is of `kind`, else null:
// a dialog that fills the object a tool made checks it is still there.
union ObjectRec* LiveObject(long index, int kind);
// Told when the object a dialog was to fill is gone; the dialog then ends
// with 0.
void ShowObjectGone(HWND dialog);

// Ends the dialog with 0 on the window's close command; false for other
// system commands.
bool EndOnClose(HWND dialog, WPARAM command);
// The parameter dialogs' Cancel (ends the dialog with 0) and Help (nothing
// happens, the command is still answered); FALSE for every other command.
INT_PTR AnswerCancelAndHelp(HWND dialog, int command);
// Sets or clears the check of a radio button, and reads it.
void CheckRadio(HWND dialog, int id, bool checked);
bool IsRadioChecked(HWND dialog, int id);

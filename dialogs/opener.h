// What every dialog shares: the modal opener and the conversions between
// the dialogs' text fields and numbers.
#pragma once

#include <stddef.h>
#include <windows.h>

#include "resources/ids.h"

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

// The frame every dialog runs in. It centres the dialog over the main
// window, has it set up and filled, and answers OK, Cancel, Help and the
// window's close command the same way for all; a dialog brings only the
// steps that are its own.
//
// The result an accept step gives to keep the dialog open: a refusal the
// user has been told of, or a number to correct.
constexpr INT_PTR DIALOG_STAYS_OPEN = -1;

struct DialogFrame {
    // Set up at once, after the centring and before the dialog shows.
    void (*open)(HWND dialog) = nullptr;
    // Fills the controls once the dialog has been made: the dialog posts
    // itself PM_FINISHINIT for it. It may end the dialog (with 0) when it
    // cannot fill it.
    void (*fill)(HWND dialog) = nullptr;
    // OK: stores what the dialog shows and gives its result, or
    // DIALOG_STAYS_OPEN.
    INT_PTR (*accept)(HWND dialog) = nullptr;
    // What Cancel does before the dialog ends with 0. The window's close
    // command ends it with 0 without this step.
    void (*cancel)(HWND dialog) = nullptr;
    // Every message the frame does not answer; FALSE when the dialog does
    // not answer it either.
    INT_PTR (*own)(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam) = nullptr;
    int okId = IDOK;
    int cancelIds[2] = {IDCANCEL, 0};  // 0: none
    // The Help button: answered, and nothing happens (no dialog has a help
    // topic). 0 for a dialog without one.
    int helpId = IDC_PARAM_HELP;
};

// The dialog procedure every dialog runs through its frame.
INT_PTR RunDialogFrame(const DialogFrame& frame, HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam);

// Sets or clears the check of a radio button, and reads it.
void CheckRadio(HWND dialog, int id, bool checked);
bool IsRadioChecked(HWND dialog, int id);

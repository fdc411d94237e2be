/*
 * Gives every dialog its modal opener, the conversions between control text and numbers, and the
 * shared message handling of RunDialogFrame. A dialog procedure passes its DialogFrame to
 * RunDialogFrame, which calls open at once and posts PM_FINISHINIT so that fill runs after
 * creation. On OK it calls accept, and any result other than DIALOG_STAYS_OPEN ends the dialog
 * with that result. Accept steps call DialogNumbersFit before reading, because the Read functions
 * go through a DIALOG_TEXT_SIZE buffer and would cut a longer text.
 */
#include "dialogs/opener.h"

#include <errno.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>

#include "platform/seams.h"
#include "platform/services.h"
#include "plugins/qnmsgs.h"
#include "resources/ids.h"
#include "scene/util.h"

INT_PTR RunDialog(HWND owner, const char* resource, DLGPROC procedure, LPARAM param)
{
    const INT_PTR result = AppDialogBox(AppInstance, resource, owner, procedure, param);
    // A result of -1 means the dialog could not be shown; it becomes 0, the same as Cancel, so
    // callers need no third case.
    if (result == -1) {
        AppMessageBox(nullptr, "Unable to display dialog", "System Error", MB_OK | MB_SYSTEMMODAL | MB_ICONSTOP);
        return 0;
    }
    return result;
}

// The program never changes its locale, so the C library converts in the
// "C" locale: a point is the decimal separator whatever the user's settings.
double TextToDouble(const char* text)
{
    const double value = strtod(text, nullptr);
    // strtod gives an infinity on overflow and also parses "inf" and "nan"; all of these read as
    // 0, so "1e999" gives 0.
    return isfinite(value) ? value : 0.0;
}

long TextToLong(const char* text)
{
    // strtol sets errno only on error, so it is cleared first; on overflow strtol gives LONG_MAX
    // or LONG_MIN with ERANGE, and "99999999999999999999" reads as 0.
    errno = 0;
    const long value = strtol(text, nullptr, 10);
    return errno == ERANGE ? 0 : value;
}

double ReadDialogDouble(HWND dialog, int id)
{
    char text[DIALOG_TEXT_SIZE] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return TextToDouble(text);
}

long ReadDialogLong(HWND dialog, int id)
{
    char text[DIALOG_TEXT_SIZE] = "";
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return TextToLong(text);
}

void FormatDialogDouble(char* text, size_t size, const char* format, double value)
{
    if (!text || size == 0)
        return;
    // Never more than a dialog reads back.
    if (size > DIALOG_TEXT_SIZE)
        size = DIALOG_TEXT_SIZE;
    const int length = snprintf(text, size, format, value);
    // snprintf returns the full length it needed, so a length below size means nothing was cut;
    // "%1.3f" of 1e200 needs over 200 characters against at most 128 and falls through to the
    // loop.
    if (length >= 0 && static_cast<size_t>(length) < size)
        return;
    // 17 significant digits always read back to the same double; fewer
    // are shown where they do.
    for (int digits = 1; digits <= 17; ++digits) {
        snprintf(text, size, "%.*g", digits, value);
        // The fewest digits that parse back win: 0.1 stops at one digit as "0.1", and 1e200 stops
        // at one digit as "1e+200".
        if (strtod(text, nullptr) == value)
            return;
    }
}

void WriteDialogDouble(HWND dialog, int id, const char* format, double value)
{
    char text[DIALOG_TEXT_SIZE];
    FormatDialogDouble(text, sizeof text, format, value);
    SetDlgItemTextA(dialog, id, text);
}

bool DialogNumbersFit(HWND dialog, const int* ids, int count)
{
    for (int i = 0; i < count; ++i) {
        HWND control = GetDlgItem(dialog, ids[i]);
        // A missing control is skipped; a text of 127 characters still fits with its terminator,
        // 128 does not.
        if (!control || GetWindowTextLengthA(control) < DIALOG_TEXT_SIZE)
            continue;
        char text[96];
        snprintf(text, sizeof text, "A number may have at most %d characters!", DIALOG_TEXT_SIZE - 1);
        AppMessageBox(dialog, text, "INFO", MB_OK | MB_ICONINFORMATION);
        SetFocus(control);
        // Selecting the whole text lets the user retype the number at once.
        SendMessageA(control, EM_SETSEL, 0, -1);
        return false;
    }
    return true;
}

void WriteDialogLong(HWND dialog, int id, long value)
{
    char text[DIALOG_TEXT_SIZE];
    snprintf(text, sizeof text, "%ld", value);
    SetDlgItemTextA(dialog, id, text);
}

ObjectRec* LiveObject(long index, int kind)
{
    if (!ObjectTable || index < 0 || index > LastObject)
        return nullptr;
    ObjectRec* object = ObjectTable[index];
    // A slot that is empty or holds another kind gives null, just like an index outside
    // 0..LastObject.
    return object && object->header.kind == kind ? object : nullptr;
}

void ShowObjectGone(HWND dialog)
{
    AppMessageBox(dialog, "The new object no longer exists", "Error", MB_OK | MB_ICONSTOP);
}

INT_PTR RunDialogFrame(const DialogFrame& frame, HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_INITDIALOG:
        if (MainWindow)
            CenterWindow(MainWindow, dialog);
        if (frame.open)
            frame.open(dialog);
        // The posted message is handled only after WM_INITDIALOG returns, so fill works on a
        // finished dialog and may end it.
        if (frame.fill)
            PostMessageA(dialog, PM_FINISHINIT, 0, 0);
        return TRUE;
    case PM_FINISHINIT:
        // Without a fill step the message goes on to own.
        if (!frame.fill)
            break;
        frame.fill(dialog);
        return TRUE;
    case WM_COMMAND: {
        const int id = LOWORD(wParam);
        if (id == frame.okId) {
            const INT_PTR result = frame.accept ? frame.accept(dialog) : 1;
            if (result != DIALOG_STAYS_OPEN)
                EndDialog(dialog, result);
            return TRUE;
        }
        for (int cancelId : frame.cancelIds) {
            // A 0 entry marks an unused slot and must never match a control whose id is 0.
            if (cancelId == 0 || id != cancelId)
                continue;
            if (frame.cancel)
                frame.cancel(dialog);
            EndDialog(dialog, 0);
            return TRUE;
        }
        if (frame.helpId != 0 && id == frame.helpId)
            return TRUE;
        break;
    }
    case WM_SYSCOMMAND:
        // The low four bits of a system command are used by the system, so they are masked; other
        // system commands return FALSE for default handling and never reach own.
        if ((wParam & 0xFFF0) != SC_CLOSE)
            return FALSE;
        EndDialog(dialog, 0);
        return TRUE;
    }
    // Also reached by WM_COMMAND for any other control and by PM_FINISHINIT when there is no fill.
    return frame.own ? frame.own(dialog, msg, wParam, lParam) : FALSE;
}

void CheckRadio(HWND dialog, int id, bool checked)
{
    SendDlgItemMessageA(dialog, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool IsRadioChecked(HWND dialog, int id)
{
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

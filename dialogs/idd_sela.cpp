/*
 * Lets the user pick attributes by double-clicking a list of all of them, then selects by those
 * picks. fill lists attributes 0 .. LastAttribute, one line each in that order, and allocates a
 * zeroed flag per attribute. Each double-click flips the flag of the highlighted line and adds its
 * text to the second list or removes it from there. OK passes the flags to SelectByAttributes, and
 * OK, Cancel and WM_DESTROY each free the flags, so none outlive the dialog.
 */
#include "dialogs/idd_sela.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "platform/services.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/toolstate.h"

// Allocated by fill and freed by freeFlags; toggleLine and accept both check it for null before
// use.
int16_t* ChosenAttributeFlags = nullptr;

namespace {

// Number of entries in ChosenAttributeFlags; it is set only once allocation succeeds and reset to
// 0 along with the flags, so index checks against it fail while there are no flags.
int32_t flagCount = 0;
// Size of every list-line buffer. fillList cuts names to 19 characters, well within it, and lines
// of this length or more are skipped when read back.
constexpr int LINE_SIZE = 32;

void fillList(HWND dialog)
{
    for (int i = 0; i <= LastAttribute; ++i) {
        // A missing attribute, or one with an empty name, still gets a line so that line i stays
        // attribute i; attribute 7 then shows as QuarnelAtt7.
        const AttributeRec* a = AttributeTable[i];
        char line[LINE_SIZE];
        if (!a || a->name[0] == '\0')
            snprintf(line, sizeof line, "QuarnelAtt%d", i);
        else
            snprintf(line, sizeof line, "%.19s", a->name);  // a name from a file may lack its end
        SendDlgItemMessageA(dialog, IDC_SELATT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
}

// Removes the first line of the list whose text is `text`, letter case
// included.
void removeLine(HWND list, const char* text)
{
    const LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        // Lines too long for the buffer are passed over, so LB_GETTEXT never writes past `line`.
        if (SendMessageA(list, LB_GETTEXTLEN, i, 0) >= LINE_SIZE)
            continue;
        char line[LINE_SIZE] = "";
        SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(line));
        // With duplicate names the first matching line is removed, which reads the same as the
        // line meant.
        if (strcmp(line, text) == 0) {
            SendMessageA(list, LB_DELETESTRING, i, 0);
            return;
        }
    }
}

void toggleLine(HWND dialog)
{
    HWND list = GetDlgItem(dialog, IDC_SELATT_LIST);
    const LRESULT index = SendMessageA(list, LB_GETCURSEL, 0, 0);
    // The highlighted index is used as the attribute number, which holds while the list keeps
    // fillList's order; with no selection (LB_ERR) or no flags, nothing happens.
    if (index == LB_ERR || index < 0 || index >= flagCount || !ChosenAttributeFlags)
        return;
    if (SendMessageA(list, LB_GETTEXTLEN, index, 0) >= LINE_SIZE)
        return;
    char text[LINE_SIZE] = "";
    SendMessageA(list, LB_GETTEXT, index, reinterpret_cast<LPARAM>(text));
    HWND chosen = GetDlgItem(dialog, IDC_SELATT_CHOSEN);
    // The flag decides the direction, so a second double-click on the same attribute undoes the
    // first.
    if (ChosenAttributeFlags[index]) {
        ChosenAttributeFlags[index] = 0;
        removeLine(chosen, text);
    } else {
        ChosenAttributeFlags[index] = 1;
        SendMessageA(chosen, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
}

// Can run any number of times: after the first call, free gets null and the count stays 0.
void freeFlags()
{
    free(ChosenAttributeFlags);
    ChosenAttributeFlags = nullptr;
    flagCount = 0;
}

// Point numbers outside 0 .. LastPoint, or without a record, are ignored.
void activatePoint(int32_t point)
{
    if (point >= 0 && point <= LastPoint && PointTable[point])
        PointTable[point]->active = 1;
}

}  // namespace

void SelectByAttributes(const int16_t* flags, int32_t count, bool pointMode)
{
    // Only the table of the current mode is cleared; active marks in the other table are left as
    // they were.
    if (pointMode) {
        for (int32_t i = 0; i <= LastPoint; ++i)
            if (PointTable[i])
                PointTable[i]->active = 0;
    } else {
        for (int32_t i = 0; i <= LastObject; ++i)
            if (ObjectTable[i])
                ObjectTable[i]->header.active = 0;
    }
    for (int32_t i = 0; i <= LastObject; ++i) {
        ObjectRec* object = ObjectTable[i];
        // Only kinds OBJ_SPHERE through OBJ_PARALLELOGRAM are matched, and the attribute of every
        // one of them is read through the sphere member; other kinds are never selected here.
        if (!object || object->header.kind < OBJ_SPHERE || object->header.kind > OBJ_PARALLELOGRAM)
            continue;
        const int16_t attribute = object->sphere.attribute;
        // An attribute outside 0 .. count-1 matches nothing, so an out-of-range attribute number
        // never indexes past the flags.
        if (attribute < 0 || attribute >= count || !flags[attribute])
            continue;
        if (!pointMode) {
            object->header.active = 1;
            continue;
        }
        // When LoadObjectPointRefs fails, the object's points stay inactive. Otherwise each point
        // listed in ObjectPointRefs is activated, and a point shared by two objects is simply
        // activated twice.
        if (!LoadObjectPointRefs(i))
            continue;
        for (PackedI32* ref : ObjectPointRefs)
            activatePoint(*ref);
    }
}

namespace {

// The flags start with nothing chosen at every opening; without them the
// dialog ends with nothing done.
void fill(HWND dialog)
{
    // Lines are added before the flags are allocated, so the list is filled even when the dialog
    // then ends for lack of memory; freeFlags first drops any flags left from before.
    fillList(dialog);
    freeFlags();
    ChosenAttributeFlags = static_cast<int16_t*>(AllocZeroed((LastAttribute + 2) * sizeof(int16_t)));
    if (!ChosenAttributeFlags) {
        ShowAllocError("idd_sela", __LINE__);
        EndDialog(dialog, 0);
        return;
    }
    flagCount = LastAttribute + 2;
    SendDlgItemMessageA(dialog, IDC_SELATT_LIST, LB_SETCURSEL, 0, 0);
}

INT_PTR accept(HWND)
{
    // Without flags (allocation failed) the selection is not changed, yet the result is still 1.
    if (ChosenAttributeFlags)
        SelectByAttributes(ChosenAttributeFlags, flagCount, PointMode != 0);
    freeFlags();
    return 1;
}

// Double-clicks in the list of attributes, and the flags' end.
INT_PTR own(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    switch (msg) {
    case WM_COMMAND:
        // Commands from other controls return FALSE, as not handled; every notification from the
        // attribute list is reported handled, but only LBN_DBLCLK acts.
        if (LOWORD(wParam) != IDC_SELATT_LIST)
            return FALSE;
        if (HIWORD(wParam) == LBN_DBLCLK)
            toggleLine(dialog);
        return TRUE;
    case WM_DESTROY:
        // Frees the flags however the dialog closes; the FALSE result still reports the message as
        // not handled.
        freeFlags();
        return FALSE;
    }
    return FALSE;
}

DialogFrame selectFrame()
{
    DialogFrame frame;
    frame.fill = fill;
    frame.accept = accept;
    frame.cancel = [](HWND) { freeFlags(); };
    frame.own = own;
    frame.helpId = IDC_SELATT_HELP;
    return frame;
}

const DialogFrame frame = selectFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_SELECT_BY_ATTRIBUTEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowSelectByAttributeDialog(HWND owner)
{
    return RunDialog(owner, "IDD_SELECT_BY_ATTRIBUTE", FNIDD_SELECT_BY_ATTRIBUTEDLGPROC) == 1 ? 1 : 0;
}

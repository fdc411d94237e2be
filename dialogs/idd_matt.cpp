/*
 * Lets the user choose an attribute number from a list of every attribute, then applies it. A
 * double-click copies a line's position into the number box, and OK checks that number against
 * LastAttribute before storing it in ChosenAttribute. Only when the dialog returns 1 do the two
 * change functions apply it.
 */
#include "dialogs/idd_matt.h"

#include <stdio.h>
#include <string.h>

#include "dialogs/opener.h"
#include "platform/seams.h"
#include "resources/ids.h"
#include "scene/util.h"
#include "view/toolstate.h"

// Kept between uses; a Cancel or a refused number leaves it unchanged.
int32_t ChosenAttribute = 0;

namespace {

bool hasAttribute(const ObjectRec* object)
{
    // Only kinds from OBJ_SPHERE through OBJ_PARALLELOGRAM, by value, count; a null object does
    // not.
    return object && object->header.kind >= OBJ_SPHERE && object->header.kind <= OBJ_PARALLELOGRAM;
}

void fillList(HWND dialog)
{
    for (int i = 0; i <= LastAttribute; ++i) {
        const AttributeRec* a = AttributeTable[i];
        char line[32];
        // A name read from a file may lack its terminator.
        snprintf(line, sizeof line, "%2d %.19s", i, a ? a->name : "");
        SendDlgItemMessageA(dialog, IDC_MATT_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    }
}

void pickLine(HWND dialog)
{
    const LRESULT line = SendDlgItemMessageA(dialog, IDC_MATT_LIST, LB_GETCURSEL, 0, 0);
    if (line == LB_ERR)
        return;
    // The selected line's position is written as the number, so the lines are expected to stay in
    // the order they were added.
    WriteDialogLong(dialog, IDC_MATT_NUMBER, static_cast<long>(line));
}

}  // namespace

int16_t AcceptChosenAttribute(const char* text, int16_t lastAttribute, int32_t* chosen)
{
    int32_t number = *chosen;
    // Empty text keeps the previous choice. With lastAttribute 5, "3" stores 3 and returns 1,
    // while "9" or "-1" returns 0 and stores nothing.
    if (text[0] != '\0')
        number = static_cast<int16_t>(TextToLong(text));
    if (number < 0 || number > lastAttribute)
        return 0;
    *chosen = number;
    return 1;
}

namespace {

INT_PTR accept(HWND dialog)
{
    const int numberField[] = {IDC_MATT_NUMBER};
    if (!DialogNumbersFit(dialog, numberField))
        return DIALOG_STAYS_OPEN;
    char text[DIALOG_TEXT_SIZE] = "";
    GetDlgItemTextA(dialog, IDC_MATT_NUMBER, text, sizeof text);
    // An out-of-range number returns 0 rather than keeping the dialog open.
    return AcceptChosenAttribute(text, LastAttribute, &ChosenAttribute);
}

// A double-click on a line picks its number.
INT_PTR own(HWND dialog, UINT msg, WPARAM wParam, LPARAM)
{
    if (msg != WM_COMMAND || LOWORD(wParam) != IDC_MATT_LIST)
        return FALSE;
    if (HIWORD(wParam) == LBN_DBLCLK)
        pickLine(dialog);
    return TRUE;
}

DialogFrame mattFrame()
{
    DialogFrame frame;
    frame.open = fillList;
    frame.accept = accept;
    frame.own = own;
    frame.helpId = 0;
    return frame;
}

const DialogFrame frame = mattFrame();

}  // namespace

INT_PTR CALLBACK FNIDD_MODIFYATTRIBUTEDLGPROC(HWND dialog, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return RunDialogFrame(frame, dialog, msg, wParam, lParam);
}

int16_t ShowMattDialog(HWND owner)
{
    return RunDialog(owner, "IDD_MATT", FNIDD_MODIFYATTRIBUTEDLGPROC) == 1 ? 1 : 0;
}

void ChangeCurrentFaceAttribute(HWND hwnd)
{
    if (ShowMattDialog(hwnd) != 1)
        return;
    // A CurrentObject outside the table changes nothing, though the choice is already stored.
    if (CurrentObject < 0 || CurrentObject > LastObject)
        return;
    ObjectRec* object = ObjectTable[CurrentObject];
    if (hasAttribute(object))
        object->sphere.attribute = static_cast<int16_t>(ChosenAttribute);
}

void ChangeActiveFacesAttribute(HWND hwnd)
{
    if (LastObject < 0) {
        AppMessageBox(hwnd, "There are no Objects in Database", "Info", MB_OK | MB_ICONINFORMATION);
        return;
    }
    if (ShowMattDialog(hwnd) != 1)
        return;
    for (int32_t i = 0; i <= LastObject; ++i) {
        ObjectRec* object = ObjectTable[i];
        // Objects that carry no attribute, or are not active, are skipped.
        if (hasAttribute(object) && object->header.active)
            object->sphere.attribute = static_cast<int16_t>(ChosenAttribute);
    }
}

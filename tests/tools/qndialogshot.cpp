// Opens the GLOBAL dialog and then makes a Lissajous tube in the running
// program, saving a 24-bit BMP of each: the dialog alone and the main
// window with the tube. Used by scripts/dialogshots.sh.
//   qndialogshot GLOBAL.bmp TUBE.bmp
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <windows.h>

#include "resources/ids.h"
#include "tests/tools/screencap.h"

namespace {

// Polls 300 times at 100 ms, about 30 seconds in all, for a visible top-level window with this
// class and caption; a null caption matches any caption. Gives null when the time runs out.
HWND waitFor(const char* className, const char* caption)
{
    for (int tries = 0; tries < 300; ++tries) {
        HWND found = FindWindowA(className, caption);
        if (found && IsWindowVisible(found))
            return found;
        Sleep(100);
    }
    return nullptr;
}

// Takes the window's whole screen rectangle, frame and caption included, from the screen, so
// whatever lies on top of the window there is captured too.
bool saveWindow(HWND window, const char* path)
{
    RECT r;
    GetWindowRect(window, &r);
    const bool written = SaveScreenBmp(path, r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!written)
        fprintf(stderr, "qndialogshot: cannot write %s\n", path);
    return written;
}

// Enumeration callback: posts IDOK to every visible top-level BorDlg window, so a dialog open at
// start is dismissed. Returning TRUE keeps the enumeration going through all windows.
BOOL CALLBACK closeIntro(HWND window, LPARAM)
{
    char name[32] = "";
    GetClassNameA(window, name, sizeof name);
    if (IsWindowVisible(window) && strcmp(name, "BorDlg") == 0)
        PostMessageA(window, WM_COMMAND, IDOK, 0);
    return TRUE;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: qndialogshot GLOBAL.bmp TUBE.bmp\n");
        return 2;
    }
    HWND main = waitFor("quarnel3d", nullptr);
    if (!main) {
        fprintf(stderr, "qndialogshot: the main window did not appear\n");
        return 1;
    }
    // Gives the program time to put up its start-up dialog before closing it is tried.
    Sleep(1500);
    EnumWindows(closeIntro, 0);
    Sleep(500);

    bool ok = true;
    PostMessageA(main, WM_COMMAND, CMD_ENVIRONMENT_SET_GLOBAL, 0);
    HWND global = waitFor("BorDlg", "GLOBAL");
    if (global) {
        // Colours typed into the three groups, so the swatches show them.
        const struct {
            int id;
            const char* text;
        } typed[] = {{IDC_GLOBAL_HAZE_R, "200"},       {IDC_GLOBAL_HAZE_G, "200"},       {IDC_GLOBAL_HAZE_B, "220"},
                     {IDC_GLOBAL_BACKGROUND_R, "30"},  {IDC_GLOBAL_BACKGROUND_G, "60"},  {IDC_GLOBAL_BACKGROUND_B, "140"},
                     {IDC_GLOBAL_DIFFUSE_R, "230"},    {IDC_GLOBAL_DIFFUSE_G, "120"},    {IDC_GLOBAL_DIFFUSE_B, "40"}};
        for (const auto& t : typed)
            SetDlgItemTextA(global, t.id, t.text);
        // Lets the dialog repaint its swatches with the typed colours before the capture.
        Sleep(800);
        // The call stands before ok, so the save runs whatever ok already holds.
        ok = saveWindow(global, argv[1]) && ok;
        PostMessageA(global, WM_COMMAND, IDC_GLOBAL_CANCEL, 0);
        Sleep(500);
    } else {
        fprintf(stderr, "qndialogshot: no GLOBAL dialog\n");
        ok = false;
    }

    PostMessageA(main, WM_COMMAND, CMD_OBJECTS_LISSAJOUS, 0);
    HWND lissa = waitFor("BorDlg", "LISSA");
    if (lissa) {
        SetDlgItemTextA(lissa, IDC_LISSA_COUNT, "160");
        SetDlgItemTextA(lissa, IDC_LISSA_R, "180");
        SendDlgItemMessageA(lissa, IDC_LISSA_SPHERE, BM_SETCHECK, BST_UNCHECKED, 0);
        SendDlgItemMessageA(lissa, IDC_LISSA_TRIANGLE, BM_SETCHECK, BST_CHECKED, 0);
        PostMessageA(lissa, WM_COMMAND, IDOK, 0);
        // Waits for the tube to be built and painted before the main window is captured.
        Sleep(2500);
        ok = saveWindow(main, argv[2]) && ok;
    } else {
        fprintf(stderr, "qndialogshot: no LISSA dialog\n");
        ok = false;
    }
    // Quit is posted whether or not the shots worked, so the program under test does not stay
    // open.
    PostMessageA(main, WM_COMMAND, CMD_QUIT, 0);
    return ok ? 0 : 1;
}

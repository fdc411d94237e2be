// The keyboard commands come with the editing tools; until then keys get the
// default processing.
#include "view/keys.h"

LRESULT OnKeyDown(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT OnChar(DrawContext*, HWND, UINT, WPARAM, LPARAM) { return 0; }

LRESULT OnSysKeyDown(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

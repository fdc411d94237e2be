// The keyboard commands come with the editing tools; until then keys get the
// default processing, and Esc ends a point drag.
#include "shell/keys.h"

#include "view/mousetool.h"

namespace {
constexpr WPARAM ESCAPE_CHARACTER = 27;
}

LRESULT OnKeyDown(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

LRESULT OnChar(DrawContext* ctx, HWND hwnd, UINT, WPARAM wParam, LPARAM)
{
    if (wParam == ESCAPE_CHARACTER)
        CancelPointDrag(ctx, hwnd);
    return 0;
}

LRESULT OnSysKeyDown(DrawContext*, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

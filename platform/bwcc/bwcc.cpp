// Our custom-control library. Loading it registers, for every module of the
// process, the classes the dialog templates name: the dialog class "BorDlg"
// and the controls "BorBtn", "BorRadio", "BorCheck", "BorShade" and
// "BorStatic". They behave as the standard dialog, button and static
// classes, with a plain look of their own.
//
// Bitmap buttons: a "BorBtn" whose id plus 1000 (in 16 bits) names a bitmap
// of the dialog's module shows that bitmap instead of a text, sized to it.
#include <windows.h>

namespace {

// The standard BUTTON procedure, stored when "BorBtn" is registered; buttonProc passes messages on
// to it for all three button classes, which are all copies of the BUTTON class.
WNDPROC standardButton = nullptr;
// The standard STATIC procedure, stored when "BorStatic" is registered.
WNDPROC standardStatic = nullptr;
// Created in registerAll from the button-face colour; it is the background of "BorDlg", the fill
// of "BorShade" and the brush dialogProc hands out for colour messages, and unregisterAll deletes
// it.
HBRUSH faceBrush = nullptr;

constexpr char BITMAP_PROP[] = "BorBitmap";

HBITMAP bitmapOf(HWND hwnd) { return static_cast<HBITMAP>(GetPropA(hwnd, BITMAP_PROP)); }

// For a child window the hMenu of the create data carries the control id, so id 5 looks for bitmap
// 1005; an id of 65000 gives 66000, which wraps to 464 in 16 bits. The dialog's module is tried
// after the instance the control was created with, and without a bitmap the button stays a text
// button.
void attachBitmap(HWND hwnd, const CREATESTRUCTA* create)
{
    const WORD resource = static_cast<WORD>(reinterpret_cast<UINT_PTR>(create->hMenu) + 1000);
    HBITMAP bitmap = LoadBitmapA(create->hInstance, MAKEINTRESOURCEA(resource));
    if (!bitmap && create->hwndParent)
        bitmap = LoadBitmapA(reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(create->hwndParent, GWLP_HINSTANCE)),
                             MAKEINTRESOURCEA(resource));
    if (!bitmap)
        return;
    // The handle is kept as a window property so that painting and destruction find it; the window
    // then takes the bitmap's width and height.
    SetPropA(hwnd, BITMAP_PROP, bitmap);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    SetWindowPos(hwnd, nullptr, 0, 0, info.bmWidth, info.bmHeight, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Always copies the whole bitmap to the top-left corner, whatever part needs repainting; the
// memory DC gets its old object back before it is deleted, so the bitmap is not left selected in
// it.
void paintBitmap(HWND hwnd, HBITMAP bitmap)
{
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    HDC source = CreateCompatibleDC(dc);
    HGDIOBJ old = SelectObject(source, bitmap);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    BitBlt(dc, 0, 0, info.bmWidth, info.bmHeight, source, 0, 0, SRCCOPY);
    SelectObject(source, old);
    DeleteDC(source);
    EndPaint(hwnd, &paint);
}

LRESULT CALLBACK buttonProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CREATE:
        attachBitmap(hwnd, reinterpret_cast<CREATESTRUCTA*>(lParam));
        break;
    case WM_PAINT:
        if (HBITMAP bitmap = bitmapOf(hwnd)) {
            paintBitmap(hwnd, bitmap);
            return 0;
        }
        break;
    // With a bitmap, reporting the background as erased leaves all drawing to WM_PAINT.
    case WM_ERASEBKGND:
        if (bitmapOf(hwnd))
            return 1;
        break;
    // The last message a window gets: the property is removed and the bitmap freed before the
    // standard procedure finishes the destruction.
    case WM_NCDESTROY:
        if (HBITMAP bitmap = bitmapOf(hwnd)) {
            RemovePropA(hwnd, BITMAP_PROP);
            DeleteObject(bitmap);
        }
        break;
    }
    // Every message not answered above, WM_CREATE included once the bitmap is attached, goes on to
    // the standard button procedure.
    return CallWindowProcA(standardButton, hwnd, msg, wParam, lParam);
}

LRESULT CALLBACK staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    return CallWindowProcA(standardStatic, hwnd, msg, wParam, lParam);
}

// A recessed panel that groups the controls drawn over it.
LRESULT CALLBACK shadeProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    // HTTRANSPARENT hands mouse input to the windows beneath, so the panel never takes a click.
    case WM_NCHITTEST:
        return HTTRANSPARENT;
    case WM_ERASEBKGND:
        return 1;
    // The whole client area is filled with the face brush and given a sunken edge; erasing is
    // skipped because this fill covers it.
    case WM_PAINT: {
        PAINTSTRUCT paint;
        HDC dc = BeginPaint(hwnd, &paint);
        RECT area;
        GetClientRect(hwnd, &area);
        FillRect(dc, &area, faceBrush);
        DrawEdge(dc, &area, EDGE_SUNKEN, BF_RECT);
        EndPaint(hwnd, &paint);
        return 0;
    }
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

// The dialog class: the standard dialog behaviour on a plain grey face.
LRESULT CALLBACK dialogProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    switch (msg) {
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
        // For static and button colours a non-zero default answer wins; otherwise, and always for
        // the dialog itself, the text background is set to the face colour and the shared face
        // brush is returned.
        const LRESULT own = DefDlgProcA(hwnd, msg, wParam, lParam);
        if (own && msg != WM_CTLCOLORDLG)
            return own;
        SetBkColor(reinterpret_cast<HDC>(wParam), GetSysColor(COLOR_BTNFACE));
        return reinterpret_cast<LRESULT>(faceBrush);
    }
    }
    return DefDlgProcA(hwnd, msg, wParam, lParam);
}

// Copies the system class named `standard` (a null instance names the system's classes) under a
// new name and procedure, keeping its other settings; the old procedure goes to *original when
// asked for. False when the system class is unknown or registration fails.
bool registerLike(HINSTANCE instance, const char* standard, const char* name, WNDPROC procedure, WNDPROC* original)
{
    WNDCLASSA wc = {};
    if (!GetClassInfoA(nullptr, standard, &wc))
        return false;
    if (original)
        *original = wc.lpfnWndProc;
    // CS_GLOBALCLASS lets every module of the process create windows of the class.
    wc.style |= CS_GLOBALCLASS;
    wc.lpfnWndProc = procedure;
    wc.hInstance = instance;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

// A class of its own, with the arrow cursor and double clicks; windowBytes reserves the extra
// window memory a dialog class needs (DLGWINDOWEXTRA for "BorDlg").
bool registerOwn(HINSTANCE instance, const char* name, WNDPROC procedure, int windowBytes, HBRUSH background)
{
    WNDCLASSA wc = {};
    wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
    wc.lpfnWndProc = procedure;
    wc.cbWndExtra = windowBytes;
    wc.hInstance = instance;
    wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    wc.hbrBackground = background;
    wc.lpszClassName = name;
    return RegisterClassA(&wc) != 0;
}

const char* const classNames[] = {"BorDlg", "BorBtn", "BorRadio", "BorCheck", "BorShade", "BorStatic"};

// Stops at the first class that fails; DllMain then returns FALSE and the library does not load.
// "BorBtn" is the one that fills standardButton for all three button classes.
bool registerAll(HINSTANCE instance)
{
    faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
    return registerOwn(instance, "BorDlg", dialogProc, DLGWINDOWEXTRA, faceBrush) &&
           registerLike(instance, "BUTTON", "BorBtn", buttonProc, &standardButton) &&
           registerLike(instance, "BUTTON", "BorRadio", buttonProc, nullptr) &&
           registerLike(instance, "BUTTON", "BorCheck", buttonProc, nullptr) &&
           registerOwn(instance, "BorShade", shadeProc, 0, nullptr) &&
           registerLike(instance, "STATIC", "BorStatic", staticProc, &standardStatic);
}

// Unregisters each class of classNames by name, so the list must match what registerAll registers;
// the brush is deleted only after the classes that use it are gone.
void unregisterAll(HINSTANCE instance)
{
    for (const char* name : classNames)
        UnregisterClassA(name, instance);
    if (faceBrush)
        DeleteObject(faceBrush);
    faceBrush = nullptr;
}

}  // namespace

// Registers on process attach and unregisters on detach; thread notifications do nothing and
// return TRUE.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason == DLL_PROCESS_ATTACH)
        return registerAll(instance) ? TRUE : FALSE;
    if (reason == DLL_PROCESS_DETACH)
        unregisterAll(instance);
    return TRUE;
}

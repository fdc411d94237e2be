/*
 * Holds the program-wide window, instance and busy flags, with small helpers around them: the
 * allocation-error box through AppMessageBox, a throttled message pump for long work, window
 * centring and bitmap copying. The pump keeps its last tick in a function-level static, so every
 * caller shares one ~15 ms interval.
 */
#include "platform/services.h"

#include <stdint.h>
#include <stdio.h>

#include "platform/seams.h"

HWND MainWindow = nullptr;
HINSTANCE AppInstance = nullptr;
uint8_t HiddenLineBusy = 0, QuickRenderBusy = 0, OperationBusy = 0;
uint8_t InputHeld = 0;
uint8_t AbortRequested = 0;

void ShowAllocError(const char* module, int line)
{
    char text[128];
    // The text is cut to 128 bytes by snprintf when the module name is long.
    snprintf(text, sizeof text, "Unable to Allocate memory %s %d", module, line);
    AppMessageBox(nullptr, text, "Error", MB_OK | MB_ICONSTOP);
}

int PumpMessages()
{
    // Tick of the last pump; it stays 0 until the first call, which therefore always pumps.
    static ULONGLONG lastPump = 0;
    constexpr ULONGLONG PUMP_INTERVAL_MS = 15;
    if (InSendMessage())
        return 0;
    const ULONGLONG now = GetTickCount64();
    if (lastPump != 0 && now - lastPump < PUMP_INTERVAL_MS)
        return 0;
    lastPump = now;

    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        // The quit is posted again and the loop stops, so the messages behind it wait for the main
        // loop.
        if (msg.message == WM_QUIT) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            break;
        }
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return 0;
}

void CenterWindow(HWND hwndOver, HWND hwnd)
{
    RECT over, own;
    GetWindowRect(hwndOver, &over);
    GetWindowRect(hwnd, &own);
    // 16-bit arithmetic, as the window positions of the original layout.
    const int16_t width = static_cast<int16_t>(own.right - own.left);
    const int16_t height = static_cast<int16_t>(own.bottom - own.top);
    // Example: over a window from 0 to 800 wide, a window 200 wide gets x = 400 - 100 = 300;
    // values beyond 16 bits wrap.
    const int16_t x = static_cast<int16_t>((over.left + over.right) / 2 - width / 2);
    const int16_t y = static_cast<int16_t>((over.top + over.bottom) / 2 - height / 2);
    SetWindowPos(hwnd, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

BOOL DrawBitmap(HDC hdc, HBITMAP bitmap, int x, int y, DWORD rop)
{
    // FALSE when no memory DC could be made, otherwise BitBlt's result; GetObjectA sizes the copy
    // to the whole bitmap, and the old object is put back before the DC is deleted.
    HDC source = CreateCompatibleDC(hdc);
    if (!source)
        return FALSE;
    HGDIOBJ old = SelectObject(source, bitmap);
    BITMAP info = {};
    GetObjectA(bitmap, sizeof info, &info);
    const BOOL done = BitBlt(hdc, x, y, info.bmWidth, info.bmHeight, source, 0, 0, rop);
    SelectObject(source, old);
    DeleteDC(source);
    return done;
}

// What the benchmark programs share: quiet message boxes, timing, medians
// and message pumping.
#pragma once

#include <stdio.h>
#include <windows.h>

#include <algorithm>
#include <vector>

// Benchmarks run unattended: a message box is printed, not shown.
inline int quietBox(HWND, const char* text, const char*, UINT)
{
    fprintf(stderr, "message: %s\n", text);
    return IDOK;
}

inline double seconds(LARGE_INTEGER from, LARGE_INTEGER to, LARGE_INTEGER frequency)
{
    return double(to.QuadPart - from.QuadPart) / double(frequency.QuadPart);
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline void pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

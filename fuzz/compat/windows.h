// The few Windows types that the headers of the portable code name, for the
// native (non-Windows) build of the record store and the scene-format logic.
// Handles are opaque pointers; nothing here may be called, only declared.
#pragma once

#include <stddef.h>
#include <stdint.h>

#ifdef _WIN32
#error "the native build only: Windows builds use the real header"
#endif

#define WINAPI
#define CALLBACK

typedef int BOOL;
typedef unsigned int UINT;
typedef uint32_t DWORD;
typedef int32_t LONG;
typedef uint64_t ULONGLONG;
typedef intptr_t INT_PTR;
typedef intptr_t LONG_PTR;
typedef uintptr_t UINT_PTR;
typedef uintptr_t ULONG_PTR;
typedef UINT_PTR WPARAM;
typedef LONG_PTR LPARAM;
typedef LONG_PTR LRESULT;
typedef const char* LPCSTR;

struct HWND__;
struct HINSTANCE__;
struct HDC__;
struct HBITMAP__;
typedef HWND__* HWND;
typedef HINSTANCE__* HINSTANCE;
typedef HDC__* HDC;
typedef HBITMAP__* HBITMAP;

typedef INT_PTR(CALLBACK* DLGPROC)(HWND, UINT, WPARAM, LPARAM);
struct tagOFNA;
typedef tagOFNA OPENFILENAMEA;

enum : UINT {
    MB_OK = 0x00,
    MB_ICONINFORMATION = 0x40,
};

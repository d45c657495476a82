#pragma once
// The few Windows scalar types the code above the platform layer names.
#include <cstdint>

using BOOL = int;
using BYTE = uint8_t;
using WORD = uint16_t;
using DWORD = uint32_t;
using UINT = unsigned int;
using LONG = int32_t;
using LONGLONG = int64_t;
using WCHAR = wchar_t;
using HANDLE = void*;

#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

using ULONG = uint32_t;
using HRESULT = int32_t;
using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

union LARGE_INTEGER {
    LONGLONG QuadPart;
};

// Handles are opaque pointers handed out by the stand-ins.
#ifndef ENGINE_HWND_DEFINED
#define ENGINE_HWND_DEFINED
using HWND = void*;
#endif
using HINSTANCE = void*;
using HMODULE = void*;

#ifndef ENGINE_RECT_DEFINED
#define ENGINE_RECT_DEFINED
struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};
#endif

struct POINT {
    LONG x;
    LONG y;
};

#ifndef ENGINE_GUID_DEFINED
#define ENGINE_GUID_DEFINED
struct GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
};
inline bool operator==(const GUID& a, const GUID& b) {
    if (a.Data1 != b.Data1 || a.Data2 != b.Data2 || a.Data3 != b.Data3) return false;
    for (int i = 0; i < 8; ++i)
        if (a.Data4[i] != b.Data4[i]) return false;
    return true;
}
#endif

// Path buffers of the Windows calls hold at most this many units, terminator included.
#ifndef MAX_PATH
#define MAX_PATH 260
#endif

// The failure value of the handle-returning calls that do not use null (FindFirstFile).
#ifndef INVALID_HANDLE_VALUE
#define INVALID_HANDLE_VALUE (reinterpret_cast<HANDLE>(static_cast<intptr_t>(-1)))
#endif

#pragma once
// What the program asks of the system about itself and its surroundings:
// screen size, system version, the executable's path, the process id,
// environment variables and the listing of files that match a pattern.
#include "platform/win32/WinThread.h"
#include "platform/win32/WinTypes.h"

constexpr int SM_CXSCREEN = 0;
constexpr int SM_CYSCREEN = 1;

// The desktop's size, and the other metrics the windowing layer knows
// (WinWindow.h); 0 for any other index.
int GetSystemMetrics(int index);

constexpr BYTE VER_NT_WORKSTATION = 1;

// The extended version record: the basic one followed by the service pack
// and product fields.
struct OSVERSIONINFOEXA : OSVERSIONINFOA {
    WORD wServicePackMajor;
    WORD wServicePackMinor;
    WORD wSuiteMask;
    BYTE wProductType;
    BYTE wReserved;
};

// Takes either record size in dwOSVersionInfoSize, filling what that size
// covers: an NT-family workstation, version 6.1, no service pack. FALSE for
// any other size.
BOOL GetVersionExA(OSVERSIONINFOEXA* info);

// The executable's full path for any module handle (the built-in modules are
// part of it). Writes at most `size` - 1 units and the terminator; returns the
// units written, or `size` when the path was cut; 0 on failure.
DWORD GetModuleFileNameW(HMODULE module, wchar_t* path, DWORD size);

DWORD GetCurrentProcessId();

// The variable's bytes as the environment holds them. The length without the
// terminator when it fits in `size` units; otherwise the size needed,
// terminator included, and `value` untouched. 0 when the variable is missing
// or empty.
DWORD GetEnvironmentVariableA(const char* name, char* value, DWORD size);
// The same with the value decoded from UTF-8.
DWORD GetEnvironmentVariableW(const wchar_t* name, wchar_t* value, DWORD size);

struct FILETIME {
    DWORD dwLowDateTime;
    DWORD dwHighDateTime;
};

struct WIN32_FIND_DATAA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
    DWORD dwReserved0;
    DWORD dwReserved1;
    char cFileName[MAX_PATH];
    char cAlternateFileName[14];
};

// Lists the entries of one folder whose names match the pattern's last
// component ("*" any run, "?" one character, ignoring ASCII case). Entries come
// sorted by name ignoring case, as NTFS lists them, so the order does not
// depend on the file system. Names are Latin-1 ('?' for other characters);
// names too long for cFileName are left out. Fills the first match and returns
// a handle for FindNextFileA, or INVALID_HANDLE_VALUE when nothing matches.
HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found);
// FALSE when the listing is done.
BOOL FindNextFileA(HANDLE search, WIN32_FIND_DATAA* found);
BOOL FindClose(HANDLE search);

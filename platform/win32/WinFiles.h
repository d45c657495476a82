#pragma once
// The Windows and C-runtime file calls the framework makes, on wide paths.
#include <cstdio>

#include "platform/win32/WinTypes.h"

// Sharing modes of _wfsopen.
#define _SH_DENYRW 0x10
#define _SH_DENYWR 0x20
#define _SH_DENYRD 0x30
#define _SH_DENYNO 0x40
#define _SH_SECURE 0x80

// Current folder: characters written without the terminator, or the size
// needed with it when the buffer is too small; 0 on failure.
DWORD GetCurrentDirectoryW(DWORD bufferLength, wchar_t* buffer);
BOOL SetCurrentDirectoryW(const wchar_t* path);
wchar_t* _wgetcwd(wchar_t* buffer, int maxLength);
int _wchdir(const wchar_t* path);
BOOL CreateDirectoryW(const wchar_t* path, void* securityAttributes);
BOOL DeleteFileW(const wchar_t* path);
// Opens a C stream; the sharing mode is advisory on Linux, where readers
// never lock each other out.
FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int shareFlag);

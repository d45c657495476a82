#pragma once
// A file's attributes, size and times as the Windows file call reports them;
// times are Windows file times (100-nanosecond intervals since 1601-01-01 UTC).
#include "platform/win32/WinSystemInfo.h"
#include "platform/win32/WinTypes.h"

enum GET_FILEEX_INFO_LEVELS { GetFileExInfoStandard = 0 };

struct WIN32_FILE_ATTRIBUTE_DATA {
    DWORD dwFileAttributes;
    FILETIME ftCreationTime;
    FILETIME ftLastAccessTime;
    FILETIME ftLastWriteTime;
    DWORD nFileSizeHigh;
    DWORD nFileSizeLow;
};

// The name is Latin-1, with "\" or "/" separators; FALSE when nothing is at
// that path.
BOOL GetFileAttributesExA(const char* name, GET_FILEEX_INFO_LEVELS level, void* information);

namespace Platform {

// Seconds and nanoseconds since 1970-01-01 UTC as a Windows file time.
FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds);

}  // namespace Platform

/*
 * Fills the Windows attribute record from stat. The Latin-1 name is turned into UTF-8, then wide,
 * then a native path. stat follows links to the file itself. Each Unix time is converted by
 * UnixTimeToFileTime into 100-ns ticks counted from 1601.
 */
#include "platform/win32/WinFileTimes.h"

#include <sys/stat.h>

#include "platform/win32/Latin1Text.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinFileOps.h"

namespace {

// 100-ns intervals between 1601-01-01 and 1970-01-01.
constexpr int64_t kEpochDifference = 116444736000000000LL;

}  // namespace

BOOL GetFileAttributesExA(const char* name, GET_FILEEX_INFO_LEVELS level, void* information) {
    // Only the standard level is served; any other level, a null or empty name, or a null output
    // fails before the file system is asked.
    if (!name || !*name || !information || level != GetFileExInfoStandard) return FALSE;
    const std::string native =
        Platform::NativePath(Platform::Utf8ToWide(Platform::Latin1ToUtf8(name)));
    struct stat info {};
    // stat follows symlinks, unlike lstat, so a dangling link here gives FALSE.
    if (::stat(native.c_str(), &info) != 0) return FALSE;
    auto* data = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(information);
    data->dwFileAttributes =
        S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
    // The creation time is filled from st_ctim, which stat defines as the last status change.
    data->ftCreationTime = Platform::UnixTimeToFileTime(info.st_ctim.tv_sec, info.st_ctim.tv_nsec);
    data->ftLastAccessTime =
        Platform::UnixTimeToFileTime(info.st_atim.tv_sec, info.st_atim.tv_nsec);
    data->ftLastWriteTime = Platform::UnixTimeToFileTime(info.st_mtim.tv_sec, info.st_mtim.tv_nsec);
    // The size is split into 32-bit halves: 5 GiB (0x140000000) gives High 1 and Low 0x40000000.
    const uint64_t bytes = static_cast<uint64_t>(info.st_size);
    data->nFileSizeHigh = static_cast<DWORD>(bytes >> 32);
    data->nFileSizeLow = static_cast<DWORD>(bytes);
    return TRUE;
}

namespace Platform {

FILETIME UnixTimeToFileTime(int64_t seconds, int64_t nanoseconds) {
    // Example: seconds 1 and nanoseconds 550 give 10000000 + 5 + kEpochDifference ticks; the
    // division drops anything under 100 ns.
    const uint64_t ticks =
        static_cast<uint64_t>(seconds * 10000000LL + nanoseconds / 100 + kEpochDifference);
    // The low 32 bits go in the first member and the high 32 bits in the second.
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

}  // namespace Platform

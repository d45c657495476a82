/*
 * Current-folder, folder, delete and open calls over wide paths. Each converts its path with
 * Platform::NativePath and calls the matching POSIX or C function, mapping the outcome to
 * TRUE/FALSE, 0/-1 or a pointer/null. ReadCwd reads the working folder into a growing buffer and
 * widens it, serving both current-folder readers.
 */
#include "platform/win32/WinFiles.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "platform/win32/PathEncoding.h"

namespace {
// getcwd fails with ERANGE on a short buffer; the buffer doubles from 256 bytes, and after a 1 MiB
// failure one last try at 2 MiB is made before giving up.
bool ReadCwd(std::wstring& out) {
    std::vector<char> buf(256);
    for (;;) {
        if (::getcwd(buf.data(), buf.size())) {
            out = Platform::Utf8ToWide(buf.data());
            return true;
        }
        if (errno != ERANGE || buf.size() > (1u << 20)) return false;
        buf.resize(buf.size() * 2);
    }
}
}  // namespace

DWORD GetCurrentDirectoryW(DWORD bufferLength, wchar_t* buffer) {
    std::wstring cwd;
    if (!ReadCwd(cwd)) return 0;
    // A null or short buffer returns the size needed with the terminator: for "/home" (5 units), a
    // length of 5 returns 6, while a length of 6 writes the name and returns 5.
    if (!buffer || bufferLength < cwd.size() + 1) return static_cast<DWORD>(cwd.size() + 1);
    cwd.copy(buffer, cwd.size());
    buffer[cwd.size()] = L'\0';
    return static_cast<DWORD>(cwd.size());
}

wchar_t* _wgetcwd(wchar_t* buffer, int maxLength) {
    std::wstring cwd;
    // maxLength counts wide characters including the terminator; a short buffer sets ERANGE and
    // returns null.
    if (!buffer || maxLength <= 0 || !ReadCwd(cwd)) return nullptr;
    if (cwd.size() + 1 > static_cast<size_t>(maxLength)) {
        errno = ERANGE;
        return nullptr;
    }
    cwd.copy(buffer, cwd.size());
    buffer[cwd.size()] = L'\0';
    return buffer;
}

BOOL SetCurrentDirectoryW(const wchar_t* path) {
    if (!path) return FALSE;
    return ::chdir(Platform::NativePath(path).c_str()) == 0 ? TRUE : FALSE;
}

// 0 on success and -1 on failure, from the same chdir.
int _wchdir(const wchar_t* path) { return SetCurrentDirectoryW(path) ? 0 : -1; }

// Security attributes are ignored, and the process umask can narrow mode 0700 further.
BOOL CreateDirectoryW(const wchar_t* path, void*) {
    if (!path || !*path) return FALSE;
    // The user's folders stay private to the user.
    return ::mkdir(Platform::NativePath(path).c_str(), 0700) == 0 ? TRUE : FALSE;
}

BOOL DeleteFileW(const wchar_t* path) {
    if (!path || !*path) return FALSE;
    // unlink removes files only, so a folder path fails.
    return ::unlink(Platform::NativePath(path).c_str()) == 0 ? TRUE : FALSE;
}

// The share flag is ignored; the mode, such as L"rb", is converted to UTF-8 and handed to fopen
// unchanged.
FILE* _wfsopen(const wchar_t* path, const wchar_t* mode, int) {
    if (!path || !mode || !*path) return nullptr;
    std::string narrowMode = Platform::WideToUtf8(mode);
    return std::fopen(Platform::NativePath(path).c_str(), narrowMode.c_str());
}

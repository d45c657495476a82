/*
 * Answers system queries: screen metrics from the windowing layer, the version record, the
 * executable's path, environment variables and directory searches. FindFirstFileA reads a whole
 * folder at once, keeps the names that match the wildcard and sorts them without regard to ASCII
 * case. It stores their records in a Search under a handle, FindNextFileA hands them out in order,
 * and FindClose frees them. Names are UTF-8 on disk and reach the caller as Latin-1. Outputs
 * follow CopyOut: the length written without the terminator, or the size needed with it.
 */
#include "platform/win32/WinSystemInfo.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win32/HandleTable.h"
#include "platform/win32/Latin1Text.h"
#include "platform/win32/PathEncoding.h"
#include "platform/win32/WinFileOps.h"
#include "platform/win32/WinWindow.h"

namespace {

bool ReadExecutablePath(std::string& path) {
    // A result as long as the buffer may be cut, so the buffer doubles from 256 until readlink
    // leaves room; the search ends when the 2 MiB buffer also fills.
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (length < 0) return false;
        if (static_cast<size_t>(length) < buffer.size()) {
            path.assign(buffer.data(), static_cast<size_t>(length));
            return true;
        }
        if (buffer.size() > (1u << 20)) return false;
        buffer.resize(buffer.size() * 2);
    }
}

// Copies `text` with its terminator when it fits in `size` units; otherwise
// answers the size needed.
template <class Char>
DWORD CopyOut(const std::basic_string<Char>& text, Char* out, DWORD size) {
    // "abc" with size 3 writes nothing and returns 4; with size 4 it writes "abc" and a zero and
    // returns 3.
    if (!out || text.size() + 1 > size) return static_cast<DWORD>(text.size() + 1);
    std::copy(text.begin(), text.end(), out);
    out[text.size()] = Char(0);
    return static_cast<DWORD>(text.size());
}

unsigned char UpperByte(unsigned char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<unsigned char>(c - 'a' + 'A') : c;
}

// "*" matches any run, "?" one character; letters ignore ASCII case.
bool MatchesPattern(const std::string& name, const std::string& pattern) {
    // starP and starN remember the last '*' and the name position it began at, for backtracking.
    // '.' matches only itself, so "*.*" needs a dot in the name.
    size_t n = 0, p = 0;
    size_t starP = std::string::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && pattern[p] == '*') {
            starP = p++;
            starN = n;
        } else if (p < pattern.size() &&
                   (pattern[p] == '?' || UpperByte(static_cast<unsigned char>(pattern[p])) ==
                                             UpperByte(static_cast<unsigned char>(name[n])))) {
            ++p;
            ++n;
        } else if (starP != std::string::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == '*') ++p;
    return p == pattern.size();
}

// Compares uppercase bytes, so "apple" sorts before "Banana"; std::sort is not stable, so names
// differing only in case keep no fixed order.
bool LessNoCase(const std::string& a, const std::string& b) {
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return UpperByte(static_cast<unsigned char>(x)) < UpperByte(static_cast<unsigned char>(y));
    });
}

// Filled once by FindFirstFileA; next is the index FindNextFileA hands out.
struct Search {
    std::vector<WIN32_FIND_DATAA> entries;
    size_t next = 0;
};

std::mutex gSearchMutex;
Platform::HandleTable<HANDLE, Search> gSearches;  // guarded by gSearchMutex

}  // namespace

int GetSystemMetrics(int index) {
    // The windowing layer keeps the desktop (and follows display changes).
    int value = 0;
    // 0 for any index the windowing layer does not answer.
    return Platform::WindowingMetric(index, &value) ? value : 0;
}

BOOL GetVersionExA(OSVERSIONINFOEXA* info) {
    if (!info) return FALSE;
    const DWORD size = info->dwOSVersionInfoSize;
    // Only the two known record sizes are taken. The base call fills the shared leading part under
    // the plain size, and the caller's size is put back afterwards.
    if (size != sizeof(OSVERSIONINFOEXA) && size != sizeof(OSVERSIONINFOA)) return FALSE;
    info->dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
    const BOOL ok = GetVersionExA(static_cast<OSVERSIONINFOA*>(info));
    info->dwOSVersionInfoSize = size;
    if (!ok) return FALSE;
    // The extended fields report no service pack, no suites and a workstation.
    if (size == sizeof(OSVERSIONINFOEXA)) {
        info->wServicePackMajor = 0;
        info->wServicePackMinor = 0;
        info->wSuiteMask = 0;
        info->wProductType = VER_NT_WORKSTATION;
        info->wReserved = 0;
    }
    return TRUE;
}

DWORD GetModuleFileNameW(HMODULE, wchar_t* path, DWORD size) {
    std::string native;
    // 0 for no buffer, a zero size or an unreadable link.
    if (!path || size == 0 || !ReadExecutablePath(native)) return 0;
    const std::wstring wide = Platform::Utf8ToWide(native);
    // A path of 10 units needs a size of at least 11 for the terminator.
    if (wide.size() < size) {
        wide.copy(path, wide.size());
        path[wide.size()] = L'\0';
        return static_cast<DWORD>(wide.size());
    }
    // Cut to fit, terminated, as newer Windows does.
    wide.copy(path, size - 1);
    path[size - 1] = L'\0';
    return size;
}

DWORD GetCurrentProcessId() {
    return static_cast<DWORD>(::getpid());
}

DWORD GetEnvironmentVariableA(const char* name, char* value, DWORD size) {
    if (!name) return 0;
    const char* found = std::getenv(name);
    // An unset variable and an empty one both give 0.
    if (!found || !*found) return 0;
    return CopyOut(std::string(found), value, size);
}

DWORD GetEnvironmentVariableW(const wchar_t* name, wchar_t* value, DWORD size) {
    if (!name) return 0;
    const char* found = std::getenv(Platform::WideToUtf8(name).c_str());
    if (!found || !*found) return 0;
    return CopyOut(Platform::Utf8ToWide(found), value, size);
}

HANDLE FindFirstFileA(const char* pattern, WIN32_FIND_DATAA* found) {
    if (!pattern || !found) return INVALID_HANDLE_VALUE;
    const std::string text = pattern;
    // Splits at the last '/' or '\\': "data\\*.sav" gives folder "data\\" and pattern "*.sav".
    // With no separator the current folder is searched; a pattern ending in a separator is
    // refused.
    const size_t cut = text.find_last_of("/\\");
    const std::string folder = cut == std::string::npos ? "." : text.substr(0, cut + 1);
    const std::string namePattern = cut == std::string::npos ? text : text.substr(cut + 1);
    if (namePattern.empty()) return INVALID_HANDLE_VALUE;

    std::wstring wideFolder;
    // Each byte becomes one wide unit, reading the folder as Latin-1, before NativePath turns it
    // into a native path.
    for (char c : folder) wideFolder += static_cast<wchar_t>(static_cast<unsigned char>(c));
    std::string native = Platform::NativePath(wideFolder);
    if (native.empty()) native = ".";
    DIR* dir = ::opendir(native.c_str());
    if (!dir) return INVALID_HANDLE_VALUE;

    std::vector<std::pair<std::string, std::string>> matches;  // Latin-1 name, native name
    while (dirent* entry = ::readdir(dir)) {
        // Names are matched and returned in Latin-1, with the native name kept for stat. Names too
        // long for cFileName are skipped, and "." and ".." also match "*".
        const std::string name = Platform::Utf8ToLatin1(entry->d_name);
        if (name.size() + 1 > MAX_PATH || !MatchesPattern(name, namePattern)) continue;
        matches.emplace_back(name, entry->d_name);
    }
    ::closedir(dir);
    // No match gives INVALID_HANDLE_VALUE, and no handle is kept.
    if (matches.empty()) return INVALID_HANDLE_VALUE;
    std::sort(matches.begin(), matches.end(),
              [](const auto& a, const auto& b) { return LessNoCase(a.first, b.first); });

    auto search = std::make_unique<Search>();
    for (const auto& match : matches) {
        WIN32_FIND_DATAA data{};
        struct stat info {};
        const std::string full = native + "/" + match.second;
        // When stat fails, the entry is reported as a normal file of size zero.
        if (::stat(full.c_str(), &info) == 0) {
            data.dwFileAttributes =
                S_ISDIR(info.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_NORMAL;
            const uint64_t bytes = static_cast<uint64_t>(info.st_size);
            // 5 GiB (0x140000000) gives high 1 and low 0x40000000.
            data.nFileSizeHigh = static_cast<DWORD>(bytes >> 32);
            data.nFileSizeLow = static_cast<DWORD>(bytes);
        } else {
            data.dwFileAttributes = FILE_ATTRIBUTE_NORMAL;
        }
        // Fits, since names of MAX_PATH bytes or more were skipped.
        std::memcpy(data.cFileName, match.first.c_str(), match.first.size() + 1);
        search->entries.push_back(data);
    }
    *found = search->entries[0];
    search->next = 1;
    // Only adding the handle takes the lock; the Search is built without it.
    std::lock_guard<std::mutex> lock(gSearchMutex);
    return gSearches.Add(std::move(search));
}

BOOL FindNextFileA(HANDLE handle, WIN32_FIND_DATAA* found) {
    if (!found) return FALSE;
    std::lock_guard<std::mutex> lock(gSearchMutex);
    Search* search = gSearches.Find(handle);
    if (!search) return FALSE;
    // FALSE once every record is handed out; the handle stays valid until FindClose.
    if (search->next >= search->entries.size()) return FALSE;
    *found = search->entries[search->next++];
    return TRUE;
}

BOOL FindClose(HANDLE handle) {
    std::lock_guard<std::mutex> lock(gSearchMutex);
    // FALSE for an unknown or already closed handle.
    return gSearches.Remove(handle) ? TRUE : FALSE;
}

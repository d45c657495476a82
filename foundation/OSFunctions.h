#pragma once
// Free operating-system functions that the foundation itself needs: the
// current folder, folders and files on wide paths, sleeping and the clock.
// The OS services built on top of them add the rest.
#include <cstdint>
#include <cstdio>
#include <string>

namespace Engine {

void SleepMs(uint32_t milliseconds);
// Milliseconds of the system clock; wraps after 2^32 ms, so callers compare
// two readings by unsigned difference.
uint32_t GetTickMs();

// Makes `path` the current folder; 0 on success, as the C runtime answers.
int ChangeDirectory(const std::wstring& path);
// The current folder through the C runtime into `buffer` of `length` units;
// the buffer, or null when it fails or does not fit.
wchar_t* GetWorkingFolderCrt(wchar_t* buffer, int length);
// The current folder from the system: units written, or the size needed
// (terminator included) when `length` is too small; 0 on failure.
uint32_t GetWorkingFolder(uint32_t length, wchar_t* buffer);
bool SetWorkingFolder(const std::wstring& path);
// Creates one folder; false when it exists or cannot be made.
bool MakeFolder(const std::wstring& path);
bool DeleteFileAt(const std::wstring& path);

// Opens a C stream on the path made absolute against the current folder,
// readers shared and writers exclusive; null on any failure.
FILE* OpenFileWidePath(const std::wstring& path, const std::wstring& mode);
// Widens both byte for byte and calls OpenFileWidePath.
FILE* OpenFileNarrow(const std::string& path, const std::string& mode);

}  // namespace Engine

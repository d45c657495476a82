#pragma once
// The Windows and C-runtime file calls used to replace user files safely:
// attributes (does a file exist), rename over an existing file, and flushing a
// stream's data to the disk.
#include <cstdint>
#include <cstdio>

#include "platform/win32/WinTypes.h"

#define INVALID_FILE_ATTRIBUTES 0xFFFFFFFFu
#define FILE_ATTRIBUTE_DIRECTORY 0x10u
#define FILE_ATTRIBUTE_NORMAL 0x80u

#define MOVEFILE_REPLACE_EXISTING 0x1u
#define MOVEFILE_WRITE_THROUGH 0x8u

// INVALID_FILE_ATTRIBUTES when nothing (not even a broken link) is at the path.
DWORD GetFileAttributesW(const wchar_t* path);
// Without MOVEFILE_REPLACE_EXISTING an existing target makes the move fail.
// MOVEFILE_WRITE_THROUGH returns only once the new name is on the disk.
BOOL MoveFileExW(const wchar_t* existingPath, const wchar_t* newPath, DWORD flags);
int _fileno(FILE* stream);
// Writes the file's buffered data to the disk; 0 on success.
int _commit(int fd);

namespace Platform {

// Test hook: writes that would make any file larger than `bytes` fail, as
// on a full disk. A negative value lifts the limit.
void SetFileSizeLimitForTests(int64_t bytes);

}  // namespace Platform

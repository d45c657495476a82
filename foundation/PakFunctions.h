#pragma once
// The C-style file functions every file read of the system goes through:
// routed to the active pak interface, or straight to the real file system
// when there is none.
#include <cstddef>
#include <string>

#include "foundation/PakFileHandle.h"

namespace Engine {

PakFileHandle* PakFOpen(const char* name, const char* mode);
// Without an interface the wide name is opened as it is; with one, both are
// cut to their low bytes first.
PakFileHandle* PakFOpenW(const wchar_t* name, const wchar_t* mode);
int PakFClose(PakFileHandle* handle);
// SEEK_END counts back from the end: the position becomes size - offset.
int PakFSeek(PakFileHandle* handle, int offset, int origin);
int PakFTell(PakFileHandle* handle);
size_t PakFRead(void* buffer, size_t size, size_t count, PakFileHandle* handle);
bool PakFEof(PakFileHandle* handle);
// False when there is no active interface.
bool PakFileExists(const char* name);

}  // namespace Engine

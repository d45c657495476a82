#pragma once
// Seeking a real file the way pak entries seek.
#include <cstdio>

namespace Engine {

// fseek, except that SEEK_END takes the position size - offset, clamped to
// 0..size, as for archive entries, so callers see one rule wherever a file
// lies. 0 on success, -1 on failure.
int SeekLooseFile(FILE* file, int offset, int origin);

}  // namespace Engine

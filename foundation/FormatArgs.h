#pragma once
// printf into a caller's buffer.
#include <cstdarg>
#include <cstddef>

#include "foundation/Strings.h"

namespace Engine {

// C99 vsnprintf: writes at most `size` - 1 characters and the terminator
// (nothing when `size` is 0) and returns the length the whole text needs,
// or a negative value on a format error.
int FormatArgs(char* buffer, size_t size, const char* format, va_list args)
    ENGINE_PRINTF_FORMAT(3, 0);

}  // namespace Engine

/*
 * Forwards to vsnprintf, refusing a null format with -1 before any formatting.
 */
#include "foundation/FormatArgs.h"

#include <cstdio>

namespace Engine {

int FormatArgs(char* buffer, size_t size, const char* format, va_list args) {
    if (!format) return -1;
    // A zero size passes a null buffer, so only the needed length comes back.
    return std::vsnprintf(size ? buffer : nullptr, size, format, args);
}

}  // namespace Engine

/*
 * Real-file seeking where SEEK_END moves back from the end and is clamped, the way pak entries
 * seek.
 */
#include "foundation/PakLooseFile.h"

#include <cstdint>

namespace Engine {

int SeekLooseFile(FILE* file, int offset, int origin) {
    if (!file) return -1;
    if (origin != SEEK_END) return std::fseek(file, offset, origin);
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long size = std::ftell(file);
    if (size < 0) return -1;
    // Example: size 100 and offset 30 give 70, while offset -5 gives 105, which is clamped to 100.
    int64_t target = static_cast<int64_t>(size) - offset;
    if (target < 0) target = 0;
    if (target > size) target = size;
    return std::fseek(file, static_cast<long>(target), SEEK_SET);
}

}  // namespace Engine

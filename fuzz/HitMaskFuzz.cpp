// Reads the input as the 1-bit hit mask that may lie beside an image.
#include <cstdint>
#include <string>
#include <vector>

#include "fuzz/FuzzMemoryFile.h"
#include "graphics/HitMaskBmp.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string& path = FuzzSupport::WriteMemoryFile(data, size);
    std::vector<uint32_t> bits;
    int width = 0;
    int height = 0;
    if (Engine::ReadHitMaskBmp(path, bits, width, height)) {
        // Every map bit must lie inside the array.
        const uint64_t needed =
            (static_cast<uint64_t>(width) * static_cast<uint64_t>(height) + 31) / 32;
        if (bits.size() < needed) __builtin_trap();
    }
    return 0;
}

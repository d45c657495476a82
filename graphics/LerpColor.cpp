/*
 * Blends two packed colours one byte at a time and truncates each result.
 */
#include "graphics/LerpColor.h"

#include "graphics/FloatToInt.h"

namespace Engine {

void LerpColor(uint32_t first, uint32_t second, uint32_t& out, float t) {
    uint32_t result = 0;
    for (int shift = 24; shift >= 0; shift -= 8) {
        const int a = static_cast<int>((first >> shift) & 0xFFu);
        const int b = static_cast<int>((second >> shift) & 0xFFu);
        const float blended = static_cast<float>(a) + static_cast<float>(b - a) * t;
        // Example: bytes 0x10 and 0x30 at t = 0.5 give 16 + 32 * 0.5 = 32, that is 0x20.
        const int value = TruncateOr(blended, 0);
        result |= (static_cast<uint32_t>(value) & 0xFFu) << shift;
    }
    out = result;
}

}  // namespace Engine

#pragma once
// Colour with four integer channels and its packed 0xAARRGGBB word, the form
// every renderer draw call receives. Channels are meaningful in 0..255 and
// are not clamped.
#include <cstdint>

namespace Engine {

struct Color {
    int32_t r;
    int32_t g;
    int32_t b;
    int32_t a;

    // Opaque black.
    constexpr Color() : r(0), g(0), b(0), a(255) {}
    // From 0xAARRGGBB.
    constexpr explicit Color(uint32_t packed)
        : r(static_cast<int32_t>((packed >> 16) & 0xFFu)),
          g(static_cast<int32_t>((packed >> 8) & 0xFFu)),
          b(static_cast<int32_t>(packed & 0xFFu)),
          a(static_cast<int32_t>(packed >> 24)) {}
    constexpr Color(int32_t r_, int32_t g_, int32_t b_) : r(r_), g(g_), b(b_), a(255) {}
    constexpr Color(int32_t r_, int32_t g_, int32_t b_, int32_t a_) : r(r_), g(g_), b(b_), a(a_) {}

    // 0xAARRGGBB from the low eight bits of each channel.
    uint32_t ToPackedArgb() const;
};

// Channel-wise product scaled back to 0..255, truncated toward zero.
Color ModulateColors(const Color& c1, const Color& c2);
bool ColorsDiffer(const Color& c1, const Color& c2);

}  // namespace Engine

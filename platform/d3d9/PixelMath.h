#pragma once
// The exact integer arithmetic of the pipeline, shared by the rasteriser's
// general path and its span kernels so both give the same words.
#include <cmath>
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

namespace SoftD3D {

// Channels a, r, g, b (0..255 each) as one word.
inline uint32_t Pack(const int (&c)[4]) {
    return (uint32_t(c[0]) << 24) | (uint32_t(c[1]) << 16) | (uint32_t(c[2]) << 8) | uint32_t(c[3]);
}

// a * b / 255, rounded to nearest.
inline int Mul255(int a, int b) {
    return (a * b + 127) / 255;
}

// Mul255 per channel of two words: a texel modulated by a colour.
inline uint32_t Modulate(uint32_t a, uint32_t b) {
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8)
        out |= uint32_t(Mul255(int((a >> shift) & 0xFF), int((b >> shift) & 0xFF))) << shift;
    return out;
}

// (s * a + d * (255 - a) + 127) / 255 for each channel, the source-alpha
// blend, two channels at a time in 16-bit lanes: a lane stays below 65536,
// and (x + 1 + (x >> 8)) >> 8 is x / 255 for every such x.
inline uint32_t BlendSourceAlpha(uint32_t src, uint32_t dst, uint32_t alpha) {
    constexpr uint32_t kLanes = 0x00FF00FFu;
    constexpr uint32_t kRound = 0x007F007Fu;
    constexpr uint32_t kOnes = 0x00010001u;
    const uint32_t inverse = 255 - alpha;
    const uint32_t rb = (src & kLanes) * alpha + (dst & kLanes) * inverse + kRound;
    const uint32_t ag = ((src >> 8) & kLanes) * alpha + ((dst >> 8) & kLanes) * inverse + kRound;
    const uint32_t rbQuotient = ((rb + kOnes + ((rb >> 8) & kLanes)) >> 8) & kLanes;
    const uint32_t agQuotient = ((ag + kOnes + ((ag >> 8) & kLanes)) >> 8) & kLanes;
    return rbQuotient | (agQuotient << 8);
}

// The alpha test.
inline bool Compare(DWORD func, int value, int reference) {
    switch (func) {
        case D3DCMP_NEVER:
            return false;
        case D3DCMP_LESS:
            return value < reference;
        case D3DCMP_EQUAL:
            return value == reference;
        case D3DCMP_LESSEQUAL:
            return value <= reference;
        case D3DCMP_GREATER:
            return value > reference;
        case D3DCMP_NOTEQUAL:
            return value != reference;
        case D3DCMP_GREATEREQUAL:
            return value >= reference;
        default:
            return true;
    }
}

// A screen position the fixed-point edge functions can hold.
inline bool UsableScreenPosition(double v) {
    return std::isfinite(v) && std::fabs(v) < 1.0e6;
}

inline int64_t FloorDiv(int64_t a, int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}
inline int64_t CeilDiv(int64_t a, int64_t b) {
    return -FloorDiv(-a, b);
}

// Rounded half away from zero; the caller keeps |value| below 2^62.
inline int64_t RoundToInt64(double value) {
    int64_t whole = int64_t(value);  // toward zero; value - whole is exact
    const double fraction = value - double(whole);
    if (fraction >= 0.5)
        ++whole;
    else if (fraction <= -0.5)
        --whole;
    return whole;
}

}  // namespace SoftD3D

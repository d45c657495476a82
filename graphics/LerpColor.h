#pragma once
#include <cstdint>

namespace Engine {

// Blends two packed colours byte by byte: out = first + (second - first) * t
// per byte, truncated toward zero, low eight bits kept. t is not clamped; a
// byte whose value does not fit an int (t huge or NaN) comes out 0.
void LerpColor(uint32_t first, uint32_t second, uint32_t& out, float t);

}  // namespace Engine

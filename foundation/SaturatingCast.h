#pragma once
// Floating-point values (as read from files) to integers without undefined
// behaviour: NaN gives 0, a value beyond the integer's range its nearest
// limit; every other value truncates toward zero exactly as a plain cast.
#include <cmath>
#include <limits>
#include <type_traits>

namespace Engine {

template <class Int, class Float>
Int SaturatingCast(Float value) {
    static_assert(std::is_integral<Int>::value, "the result is an integer");
    static_assert(std::is_floating_point<Float>::value, "the value is a floating-point number");
    using Limits = std::numeric_limits<Int>;
    if (std::isnan(value)) return 0;
    // 2^digits is one past the largest value and exact in every floating type;
    // for signed types its negative is the smallest value.
    const Float pastMax = std::ldexp(Float(1), Limits::digits);
    if (value >= pastMax) return Limits::max();
    if (Limits::is_signed ? value < -pastMax : value <= Float(-1)) return Limits::min();
    return static_cast<Int>(value);
}

// a + b and a - b for positions that may sit at an integer's limit (a
// saturated position read from a file): the exact result, saturated to int.
inline int SaturatingAdd(int a, int b) {
    return SaturatingCast<int>(static_cast<double>(a) + static_cast<double>(b));
}

inline int SaturatingSubtract(int a, int b) {
    return SaturatingCast<int>(static_cast<double>(a) - static_cast<double>(b));
}

}  // namespace Engine

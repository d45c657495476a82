#pragma once
// Float to int conversion that cannot hit undefined behaviour: drawing code
// converts coordinates that may come from degenerate transforms (NaN,
// infinities, huge values).

namespace Engine {

// Truncates toward zero into `out` and returns true when the value fits an
// int; returns false and leaves `out` alone for NaN and values out of range.
inline bool TruncateToInt(float value, int& out) {
    // -2147483904 is the float just below INT_MIN; 2^31 is just above INT_MAX.
    if (value > -2147483904.0f && value < 2147483648.0f) {
        out = static_cast<int>(value);
        return true;
    }
    return false;
}

// The truncated value, or `fallback` when it does not fit.
inline int TruncateOr(float value, int fallback) {
    int out = fallback;
    return TruncateToInt(value, out) ? out : fallback;
}

}  // namespace Engine

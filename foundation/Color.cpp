#include "foundation/Color.h"

namespace Engine {

namespace {

// 1/255 as single precision, held as a double; slightly above 1/255, so a
// channel modulated by 255 keeps its value after truncation.
constexpr double kInverse255 = 0.003921568859368563;

// Truncates toward zero. Channels are not clamped, so an out-of-range
// product saturates instead of overflowing the integer.
int32_t TruncateToChannel(long double value) {
    if (value >= 2147483648.0L) return INT32_MAX;
    if (value <= -2147483649.0L) return INT32_MIN;
    return static_cast<int32_t>(value);
}

int32_t ModulateChannel(int32_t c1, int32_t c2) {
    const long double k = kInverse255;
    return TruncateToChannel((c1 * k) * (c2 * k) * 255.0L);
}

}  // namespace

uint32_t Color::ToPackedArgb() const {
    return ((static_cast<uint32_t>(a) & 0xFFu) << 24) | ((static_cast<uint32_t>(r) & 0xFFu) << 16) |
           ((static_cast<uint32_t>(g) & 0xFFu) << 8) | (static_cast<uint32_t>(b) & 0xFFu);
}

Color ModulateColors(const Color& c1, const Color& c2) {
    return Color(ModulateChannel(c1.r, c2.r), ModulateChannel(c1.g, c2.g),
                 ModulateChannel(c1.b, c2.b), ModulateChannel(c1.a, c2.a));
}

bool ColorsDiffer(const Color& c1, const Color& c2) {
    return c1.r != c2.r || c1.g != c2.g || c1.b != c2.b || c1.a != c2.a;
}

}  // namespace Engine

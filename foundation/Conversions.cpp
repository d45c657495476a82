/*
 * Parses text into bool, int and float. On failure each stores the caller's default. Ints try the
 * "0x" hex form before decimal; decimal and float overflow are caught with errno and range checks
 * instead of wrapping, while hex wraps.
 */
#include "foundation/Conversions.h"

#include <cerrno>
#include <cfloat>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace Engine {

namespace {
// Only the text side is lowercased, so `word` must be lowercase; lengths must match, e.g. "TRUE"
// matches "true" but "truex" does not.
bool EqualsNoCase(const std::string& text, const char* word) {
    size_t i = 0;
    for (; word[i]; ++i) {
        if (i >= text.size()) return false;
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != word[i]) return false;
    }
    return i == text.size();
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

bool StringToBool(const std::string& text, bool& result, bool defaultValue) {
    if (EqualsNoCase(text, "true") || text == "1") {
        result = true;
        return true;
    }
    if (EqualsNoCase(text, "false") || text == "0") {
        result = false;
        return true;
    }
    result = defaultValue;
    return false;
}

bool ParseHexInt(const std::string& text, int& result) {
    // A text shorter than two characters compares unequal, so "" and "0" are left to the decimal
    // path.
    if (text.compare(0, 2, "0x") != 0) return false;
    uint32_t value = 0;  // unsigned, so overflow wraps instead of being undefined
    for (size_t i = 2; i < text.size(); ++i) {
        const int digit = HexDigit(text[i]);
        // Stops at the first non-hex character: "0x1g" gives 1 and "0x" alone gives 0.
        if (digit < 0) break;
        value = value * 16u + static_cast<uint32_t>(digit);
    }
    result = static_cast<int>(value);
    return true;
}

bool StringToInt(const std::string& text, int& result, int defaultValue) {
    if (ParseHexInt(text, result)) return true;
    // Reads like atoi (leading blanks, stops at the first non-digit) but sees
    // values that do not fit instead of wrapping them.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), nullptr, 10);
    // strtoll returns 0 without error for a text with no digits, so "abc" succeeds with 0.
    if (errno == ERANGE || value < INT_MIN || value > INT_MAX) {
        result = defaultValue;
        return false;
    }
    result = static_cast<int>(value);
    return true;
}

bool StringToFloat(const std::string& text, float& result, float defaultValue) {
    // Reads like atof; values beyond double or float report failure.
    errno = 0;
    const double value = std::strtod(text.c_str(), nullptr);
    // A finite double beyond FLT_MAX such as 1e300 fails; infinity itself ("inf") passes the
    // isfinite test and is stored.
    if (errno == ERANGE || (std::isfinite(value) && std::fabs(value) > FLT_MAX)) {
        result = defaultValue;
        return false;
    }
    result = static_cast<float>(value);
    return true;
}

float ClampFloat(float value, float minimum, float maximum) {
    if (value < minimum) return minimum;
    if (value > maximum) return maximum;
    return value;
}

}  // namespace Engine

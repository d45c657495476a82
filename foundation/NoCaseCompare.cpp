/*
 * Every case-insensitive comparison goes through one template that lowers each unit with a
 * passed-in function and compares the results as longs; the overloads differ only in how they
 * lower. PathsEqual walks both strings with separate indexes, skipping separators on each side
 * independently.
 */
#include "foundation/NoCaseCompare.h"

#include <algorithm>

namespace Engine {

namespace {

inline unsigned LowerAscii(unsigned c) {
    // Only A-Z move; bytes above 127 and wide units outside that range come back unchanged.
    return (c >= 'A' && c <= 'Z') ? c + ('a' - 'A') : c;
}

inline bool IsSeparator(char c) {
    return c == '/' || c == '\\';
}

template <class Text, class Lower>
int CompareLowered(const Text& a, const Text& b, size_t count, Lower lower) {
    // Compares over the shorter length capped at count; "abc" against "ABD" with count 2 gives 0.
    const size_t length = std::min(std::min(a.size(), b.size()), count);
    for (size_t i = 0; i < length; ++i) {
        const long x = static_cast<long>(lower(a[i]));
        const long y = static_cast<long>(lower(b[i]));
        if (x != y) return x < y ? -1 : 1;
    }
    // After an equal prefix the shorter text sorts first, measured only up to count: "ab" against
    // "abc" gives -1, but with count 2 they are equal.
    const size_t endA = std::min(a.size(), count);
    const size_t endB = std::min(b.size(), count);
    if (endA == endB) return 0;
    return endA < endB ? -1 : 1;
}

}  // namespace

int CompareNoCase(const std::string& a, const std::string& b) {
    // npos as count means no cap, because min with any size yields the size.
    return CompareNoCaseN(a, b, std::string::npos);
}

int CompareNoCaseN(const std::string& a, const std::string& b, size_t count) {
    return CompareLowered(a, b, count,
                          [](char c) { return LowerAscii(static_cast<unsigned char>(c)); });
}

int CompareNoCaseWide(const std::wstring& a, const std::wstring& b) {
    return CompareLowered(a, b, std::wstring::npos,
                          [](wchar_t c) { return LowerAscii(static_cast<unsigned>(c)); });
}

int CompareNoCaseWide(const std::wstring& a, const std::wstring& b, const std::locale& locale) {
    const auto& ctype = std::use_facet<std::ctype<wchar_t>>(locale);
    return CompareLowered(a, b, std::wstring::npos,
                          [&ctype](wchar_t c) { return static_cast<unsigned>(ctype.tolower(c)); });
}

bool PathsEqual(const std::string& a, const std::string& b) {
    size_t i = 0, j = 0;
    for (;;) {
        while (i < a.size() && IsSeparator(a[i])) ++i;
        while (j < b.size() && IsSeparator(b[j])) ++j;
        // Once either side runs out after skipping separators, the paths are equal only if both
        // did, so "ab/" and "ab" match.
        if (i == a.size() || j == b.size()) return i == a.size() && j == b.size();
        if (LowerAscii(static_cast<unsigned char>(a[i])) !=
            LowerAscii(static_cast<unsigned char>(b[j])))
            return false;
        ++i;
        ++j;
    }
}

}  // namespace Engine

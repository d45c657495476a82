#pragma once
// Comparisons that ignore letter case, as the C runtime's classic locale
// does (only A-Z and a-z pair up), and path equality that ignores separators.
#include <cstddef>
#include <locale>
#include <string>

namespace Engine {

// Negative, 0 or positive, over the lowered bytes taken as unsigned.
int CompareNoCase(const std::string& a, const std::string& b);
// The same over at most `count` characters of each.
int CompareNoCaseN(const std::string& a, const std::string& b, size_t count);
// Over the lowered units; ASCII letters only.
int CompareNoCaseWide(const std::wstring& a, const std::wstring& b);
// Units lowered by the locale's rules (the system locale of a player's
// language, without switching the process locale).
int CompareNoCaseWide(const std::wstring& a, const std::wstring& b, const std::locale& locale);

// Letter by letter, ignoring case; every "/" and "\" on either side is
// skipped rather than matched, so "a/b", "A\B", "ab" and "/ab/" are equal.
bool PathsEqual(const std::string& a, const std::string& b);

}  // namespace Engine

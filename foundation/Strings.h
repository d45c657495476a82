#pragma once
// Text helpers: trimming, cutting and splitting, byte-wise narrow/wide
// conversion, UTF-8 and printf-style formatting into strings.
#include <cstdarg>
#include <string>
#include <vector>

#if defined(__GNUC__) || defined(__clang__)
#define ENGINE_PRINTF_FORMAT(fmt, args) __attribute__((format(printf, fmt, args)))
#else
#define ENGINE_PRINTF_FORMAT(fmt, args)
#endif

namespace Engine {

// Shared character sets: the default trim set " \t\r\n" and a single blank.
struct WhitespaceChars {
    static const std::string Default;
    static const std::wstring DefaultW;
    static const std::string Blank;
    static const std::wstring BlankW;
};

std::string TrimRight(const std::string& text, const std::string& set = WhitespaceChars::Default);
std::wstring TrimRight(const std::wstring& text,
                       const std::wstring& set = WhitespaceChars::DefaultW);
std::string TrimLeft(const std::string& text, const std::string& set = WhitespaceChars::Default);
std::wstring TrimLeft(const std::wstring& text,
                      const std::wstring& set = WhitespaceChars::DefaultW);
std::string TrimString(const std::string& text, const std::string& set = WhitespaceChars::Default);
std::wstring TrimString(const std::wstring& text,
                        const std::wstring& set = WhitespaceChars::DefaultW);

// Returns the text before the first `separator` and removes it, with the
// separator, from `text`; with no separator the whole text is returned and
// `text` becomes empty. `trim` trims both by the default set.
std::string CutToken(std::string& text, const std::string& separator, bool trim);
std::wstring CutToken(std::wstring& text, const std::wstring& separator, bool trim);

// Clears `out` and fills it with the tokens between separators; an empty
// text gives no token, a trailing separator gives a final empty one.
void SplitString(const std::string& text, std::vector<std::string>& out, const char* separator,
                 bool trim);
void SplitString(const std::wstring& text, std::vector<std::wstring>& out, const wchar_t* separator,
                 bool trim);
// Appends to `out` the maximal runs free of any character of `delimiters`.
void SplitByAnyOf(const std::string& text, std::vector<std::string>& out,
                  const std::string& delimiters);

// Byte-wise: each byte zero-extended to one unit.
std::wstring WidenString(const std::string& text);
std::wstring StringToWString(const std::string& text);
// Byte-wise: each unit cut to its low byte.
std::string NarrowString(const std::wstring& text);
std::string WStringToString(const std::wstring& text);
// UTF-8, one unit at a time (surrogates are not paired).
std::string WideToUtf8(const std::wstring& text);

std::string ToUpper(const std::string& text);
std::string ToLower(const std::string& text);

// printf into a new string, cut to its first 2048 characters.
std::string StringPrintf(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);
// printf into a new string of any length.
std::string FormatString(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);
std::string VFormatString(const char* format, va_list args) ENGINE_PRINTF_FORMAT(1, 0);
// printf into a new string, cut to its first 2048 characters.
std::string FormatShortString(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);
std::string VFormatShortString(const char* format, va_list args) ENGINE_PRINTF_FORMAT(1, 0);

}  // namespace Engine

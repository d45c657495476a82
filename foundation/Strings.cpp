/*
 * Implements the string helpers as templates over the character type on std::basic_string_view,
 * with thin char and wchar_t wrappers. Trimming and splitting work on views and copy only their
 * results, while CutToken edits the caller's string. Narrow/wide conversion is byte-wise, and
 * WideToUtf8 encodes each unit on its own. Formatting goes through vsnprintf, either into a fixed
 * 2049-byte stack buffer or, for FormatString, a stack attempt followed by one exact-size pass
 * into the string.
 */
#include "foundation/Strings.h"

#include <cctype>
#include <cstdint>
#include <cstdio>
#include <string_view>

namespace Engine {

namespace {
// Literals, so that the helpers work even from other files' static
// initialisers, which may run before the constants below are built.
constexpr char kTrimSet[] = " \t\r\n";
constexpr wchar_t kTrimSetW[] = L" \t\r\n";
}  // namespace

// These dynamically built objects are the header's default trim sets, so the helpers here pass
// kTrimSet and kTrimSetW instead.
const std::string WhitespaceChars::Default = kTrimSet;
const std::wstring WhitespaceChars::DefaultW = kTrimSetW;
const std::string WhitespaceChars::Blank = " ";
const std::wstring WhitespaceChars::BlankW = L" ";

namespace {

template <typename C>
using View = std::basic_string_view<C>;

template <typename C>
View<C> TrimRightView(View<C> text, View<C> set) {
    const size_t last = text.find_last_not_of(set);
    // A text that is empty or made only of set characters yields the empty view, so "  " trims to
    // "".
    return last == View<C>::npos ? View<C>() : text.substr(0, last + 1);
}

template <typename C>
View<C> TrimLeftView(View<C> text, View<C> set) {
    const size_t first = text.find_first_not_of(set);
    return first == View<C>::npos ? View<C>() : text.substr(first);
}

template <typename C>
View<C> TrimView(View<C> text, View<C> set) {
    return TrimLeftView(TrimRightView(text, set), set);
}

template <typename C>
std::basic_string<C> CutTokenT(std::basic_string<C>& text, View<C> separator, bool trim,
                               View<C> trimSet) {
    std::basic_string<C> token;
    const size_t pos = text.find(separator);
    if (pos == std::basic_string<C>::npos) {
        // With no separator, swapping hands over the whole text and leaves text empty without a
        // copy.
        token.swap(text);
    } else {
        token = text.substr(0, pos);
        // The separator is removed too: cutting "a=b=c" at "=" returns "a" and leaves "b=c".
        text.erase(0, pos + separator.size());
    }
    if (trim) {
        token = std::basic_string<C>(TrimView(View<C>(token), trimSet));
        // The remainder is trimmed as well, so the next cut starts at a character outside the trim
        // set.
        text = std::basic_string<C>(TrimView(View<C>(text), trimSet));
    }
    return token;
}

// The same steps as cutting tokens off a copy of the text with CutToken, on a
// view so that nothing is copied but the tokens.
template <typename C>
void SplitStringT(const std::basic_string<C>& text, std::vector<std::basic_string<C>>& out,
                  const C* separator, bool trim, View<C> trimSet) {
    // A null separator acts like an empty one, and the whole (trimmed) text becomes the single
    // token.
    const View<C> sep = separator ? View<C>(separator) : View<C>();
    View<C> rest(text);
    if (trim) rest = TrimView(rest, trimSet);
    out.clear();
    // When trimming, this also catches a text made only of trim characters, which gives no tokens.
    if (rest.empty()) return;
    // An empty separator would match everywhere without consuming anything.
    if (!sep.empty()) {
        // The loop stops once rest is empty, so "a,b," with "," yields "a" and "b" here, and the
        // final empty token comes from the append below.
        for (size_t pos; !rest.empty() && (pos = rest.find(sep)) != View<C>::npos;) {
            View<C> token = rest.substr(0, pos);
            rest.remove_prefix(pos + sep.size());
            if (trim) {
                token = TrimView(token, trimSet);
                // Trimming the rest each round means " a , b " with "," gives the tokens "a" and
                // "b".
                rest = TrimView(rest, trimSet);
            }
            out.emplace_back(token);
        }
    }
    // Whatever follows the last separator, even if empty, becomes the last token.
    out.emplace_back(rest);
}

// Never more than this many characters from the short formatters.
constexpr int kShortLimit = 2048;
// FormatString keeps everything up to the largest size it ever grows to.
constexpr size_t kLongLimit = 1310720;

// Formats into a local buffer of kShortLimit + 1 bytes: one pass, no heap
// beyond the returned string, and nothing shared between threads.
std::string FormatShort(const char* format, va_list args) {
    char buffer[kShortLimit + 1];
    // vsnprintf returns the full length the text would need but writes at most kShortLimit
    // characters plus a terminator, so a 3000-character result keeps its first 2048.
    const int written = std::vsnprintf(buffer, sizeof buffer, format, args);
    // A negative return means a formatting error and gives the empty string.
    if (written < 0) return std::string();
    return std::string(buffer, written < kShortLimit ? written : kShortLimit);
}

}  // namespace

std::string TrimRight(const std::string& text, const std::string& set) {
    return std::string(TrimRightView<char>(text, set));
}
std::wstring TrimRight(const std::wstring& text, const std::wstring& set) {
    return std::wstring(TrimRightView<wchar_t>(text, set));
}
std::string TrimLeft(const std::string& text, const std::string& set) {
    return std::string(TrimLeftView<char>(text, set));
}
std::wstring TrimLeft(const std::wstring& text, const std::wstring& set) {
    return std::wstring(TrimLeftView<wchar_t>(text, set));
}
std::string TrimString(const std::string& text, const std::string& set) {
    return std::string(TrimView<char>(text, set));
}
std::wstring TrimString(const std::wstring& text, const std::wstring& set) {
    return std::wstring(TrimView<wchar_t>(text, set));
}

std::string CutToken(std::string& text, const std::string& separator, bool trim) {
    return CutTokenT<char>(text, separator, trim, kTrimSet);
}
std::wstring CutToken(std::wstring& text, const std::wstring& separator, bool trim) {
    return CutTokenT<wchar_t>(text, separator, trim, kTrimSetW);
}

void SplitString(const std::string& text, std::vector<std::string>& out, const char* separator,
                 bool trim) {
    SplitStringT<char>(text, out, separator, trim, kTrimSet);
}
void SplitString(const std::wstring& text, std::vector<std::wstring>& out, const wchar_t* separator,
                 bool trim) {
    SplitStringT<wchar_t>(text, out, separator, trim, kTrimSetW);
}

void SplitByAnyOf(const std::string& text, std::vector<std::string>& out,
                  const std::string& delimiters) {
    // Leading delimiters are skipped and each new search starts past a whole run of delimiters, so
    // no empty tokens appear: "a,,b" with "," appends "a" and "b". out is not cleared first.
    size_t start = text.find_first_not_of(delimiters);
    while (start != std::string::npos) {
        const size_t end = text.find_first_of(delimiters, start);
        if (end == std::string::npos) {
            out.push_back(text.substr(start));
            return;
        }
        out.push_back(text.substr(start, end - start));
        start = text.find_first_not_of(delimiters, end);
    }
}

std::wstring WidenString(const std::string& text) {
    std::wstring out(text.size(), L'\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<wchar_t>(static_cast<unsigned char>(text[i]));
    return out;
}

std::wstring StringToWString(const std::string& text) {
    return WidenString(text);
}

std::string NarrowString(const std::wstring& text) {
    std::string out(text.size(), '\0');
    for (size_t i = 0; i < text.size(); ++i)
        out[i] = static_cast<char>(static_cast<uint32_t>(text[i]) & 0xFF);
    return out;
}

std::string WStringToString(const std::wstring& text) {
    return NarrowString(text);
}

std::string WideToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t unit : text) {
        uint32_t u = static_cast<uint32_t>(unit);
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u < 0x800) {
            // Example: U+00E9 gives 0xC0 | 3 = 0xC3, then 0x80 | 0x29 = 0xA9.
            out += static_cast<char>(0xC0 | (u >> 6));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u < 0x10000) {
            // Surrogate units included: each gets its own 3-byte form.
            out += static_cast<char>(0xE0 | (u >> 12));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else if (u <= 0x10FFFF) {
            // 32-bit units can hold a whole code point: its 4-byte form.
            out += static_cast<char>(0xF0 | (u >> 18));
            out += static_cast<char>(0x80 | ((u >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (u & 0x3F));
        } else {
            // Past Unicode's end there is nothing to encode.
            out += "\xEF\xBF\xBD";
        }
    }
    return out;
}

std::string ToUpper(const std::string& text) {
    std::string out(text);
    // std::toupper needs a value representable as unsigned char (or EOF), hence the cast; the
    // results follow the current C locale.
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

std::string ToLower(const std::string& text) {
    std::string out(text);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

std::string StringPrintf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatShort(format, args);
    va_end(args);
    return text;
}

std::string VFormatString(const char* format, va_list args) {
    // Texts of up to 160 characters never touch the heap.
    char local[161];
    va_list again;
    // The first vsnprintf consumes args, so the second pass needs its own copy.
    va_copy(again, args);
    const int needed = std::vsnprintf(local, sizeof local, format, args);
    if (needed < 0) {
        va_end(again);
        return std::string();
    }
    // needed excludes the terminator, so a 160-character text fits the 161-byte buffer exactly.
    if (static_cast<size_t>(needed) < sizeof local) {
        va_end(again);
        return std::string(local, needed);
    }
    // Measured: format once more at the needed size, cut at the largest size
    // this formatter ever grows to.
    const size_t length = static_cast<size_t>(needed) < kLongLimit ? needed : kLongLimit;
    std::string text(length, '\0');
    std::vsnprintf(&text[0], length + 1, format, again);
    va_end(again);
    return text;
}

std::string FormatString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = VFormatString(format, args);
    va_end(args);
    return text;
}

std::string VFormatShortString(const char* format, va_list args) {
    return FormatShort(format, args);
}

std::string FormatShortString(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = FormatShort(format, args);
    va_end(args);
    return text;
}

}  // namespace Engine

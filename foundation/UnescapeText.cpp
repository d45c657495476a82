/*
 * Builds a new string and swaps it in, consuming two characters per match, so the three characters
 * \, \, n give a backslash and an n, not a line feed.
 */
#include "foundation/UnescapeText.h"

namespace Engine {

void UnescapeText(std::wstring& text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        const wchar_t next = i + 1 < text.size() ? text[i + 1] : L'\0';
        if (c == L'\\' && next == L'\\') {
            out += L'\\';
            i += 2;
        } else if (c == L'\\' && (next == L'n' || next == L'N')) {
            out += L'\n';
            i += 2;
        } else if (c == L' ' && next == L' ') {
            out += L' ';
            i += 2;
        } else {
            out += c;
            ++i;
        }
    }
    text.swap(out);
}

}  // namespace Engine

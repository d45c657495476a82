/*
 * Converts between Latin-1 bytes and UTF-8 by going through wide text, in which each byte value is
 * its own code point.
 */
#include "platform/win32/Latin1Text.h"

#include "platform/win32/PathEncoding.h"

namespace Platform {

std::string Latin1ToUtf8(const std::string& text) {
    std::wstring wide;
    wide.reserve(text.size());
    // The unsigned char cast keeps bytes 0x80 to 0xFF positive, so 0xE9 becomes U+00E9 rather than
    // a negative value.
    for (char c : text) wide += static_cast<wchar_t>(static_cast<unsigned char>(c));
    return WideToUtf8(wide);
}

std::string Utf8ToLatin1(const std::string& text) {
    const std::wstring wide = Utf8ToWide(text);
    std::string out;
    out.reserve(wide.size());
    // Each wide character becomes one byte, for example U+00E9 gives 0xE9, while U+20AC gives '?'.
    for (wchar_t c : wide) out += (static_cast<uint32_t>(c) <= 0xFF) ? static_cast<char>(c) : '?';
    return out;
}

}  // namespace Platform

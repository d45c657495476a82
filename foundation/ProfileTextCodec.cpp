#include "foundation/ProfileTextCodec.h"

#include <cstdint>

namespace Engine {

namespace {

const uint32_t Replacement = 0xFFFD;
const uint32_t EscapeBase = 0xDC00;  // escaped bytes are U+DC80 to U+DCFF

// Appends `value` in one to six bytes.
void AppendSequence(std::string& out, uint32_t value) {
    if (value < 0x80) {
        out += static_cast<char>(value);
        return;
    }
    const int extra = value < 0x800       ? 1
                      : value < 0x10000   ? 2
                      : value < 0x200000  ? 3
                      : value < 0x4000000 ? 4
                                          : 5;
    static const unsigned char leads[] = {0, 0xC0, 0xE0, 0xF0, 0xF8, 0xFC};
    out += static_cast<char>(leads[extra] | (value >> (6 * extra)));
    for (int shift = 6 * (extra - 1); shift >= 0; shift -= 6)
        out += static_cast<char>(0x80 | ((value >> shift) & 0x3F));
}

// The length of the sequence a lead byte opens (1 to 6), or 0 for a byte that
// cannot lead one.
int SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if (lead < 0xC0) return 0;
    if (lead < 0xE0) return 2;
    if (lead < 0xF0) return 3;
    if (lead < 0xF8) return 4;
    if (lead < 0xFC) return 5;
    if (lead < 0xFE) return 6;
    return 0;
}

// Decodes the sequence at `at`; false when it is cut off or a continuation
// byte is wrong.
bool ReadSequence(const std::string& bytes, size_t at, int length, uint32_t& value) {
    if (length == 0 || bytes.size() - at < static_cast<size_t>(length)) return false;
    const unsigned char lead = static_cast<unsigned char>(bytes[at]);
    value = length == 1 ? lead : lead & (0x7F >> length);
    for (int k = 1; k < length; ++k) {
        const unsigned char next = static_cast<unsigned char>(bytes[at + k]);
        if ((next & 0xC0) != 0x80) return false;
        value = (value << 6) | (next & 0x3F);
    }
    return true;
}

}  // namespace

std::string EncodeProfileText(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t unit : text) {
        const uint32_t value = static_cast<uint32_t>(unit);
        AppendSequence(out, value > 0x7FFFFFFF ? Replacement : value);
    }
    return out;
}

std::wstring DecodeProfileText(const std::string& bytes) {
    std::wstring out;
    out.reserve(bytes.size());
    size_t at = 0;
    while (at < bytes.size()) {
        const int length = SequenceLength(static_cast<unsigned char>(bytes[at]));
        uint32_t value;
        if (!ReadSequence(bytes, at, length, value)) break;
        out += static_cast<wchar_t>(value);
        at += length;
    }
    return out;
}

std::wstring KeyToStoredText(const std::string& key) {
    std::wstring out;
    out.reserve(key.size());
    size_t at = 0;
    while (at < key.size()) {
        const unsigned char lead = static_cast<unsigned char>(key[at]);
        int length = SequenceLength(lead);
        uint32_t value = 0;
        // Only the shortest form of a scalar value counts as valid, so that
        // writing the value again gives the same bytes.
        const bool valid = length >= 1 && length <= 4 && ReadSequence(key, at, length, value) &&
                           value <= 0x10FFFF && !(value >= 0xD800 && value < 0xE000) &&
                           (length == 1 || value >= (length == 2   ? 0x80u
                                                     : length == 3 ? 0x800u
                                                                   : 0x10000u));
        if (!valid) {
            value = EscapeBase + lead;
            length = 1;
        }
        out += static_cast<wchar_t>(value);
        at += length;
    }
    return out;
}

std::string StoredTextToKey(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (wchar_t unit : text) {
        uint32_t value = static_cast<uint32_t>(unit);
        if (value >= EscapeBase + 0x80 && value <= EscapeBase + 0xFF) {
            out += static_cast<char>(value - EscapeBase);
            continue;
        }
        // Units that no valid key text holds (surrogates, values past
        // U+10FFFF) come only from damaged files.
        if (value > 0x10FFFF || (value >= 0xD800 && value < 0xE000)) value = Replacement;
        AppendSequence(out, value);
    }
    return out;
}

}  // namespace Engine

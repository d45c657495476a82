/*
 * Turns a file name into the upper-cased, backslash-separated lookup key of the pak directory. It
 * drops a leading ".\" and, for drive-letter names, the current folder. Case folding touches only
 * a-z.
 */
#include "foundation/PakPath.h"

#include <string>

#include "foundation/OSFunctions.h"

namespace Engine {

namespace {

char UpperByte(char c) {
    return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

bool EqualIgnoringCase(const char* a, const char* b, size_t length) {
    for (size_t i = 0; i < length; ++i)
        if (UpperByte(a[i]) != UpperByte(b[i])) return false;
    return true;
}

// The current folder plus "\" as 8-bit text, or empty when it cannot be read.
std::string CurrentFolderPrefix() {
    // Each wide character keeps only its low 8 bits.
    wchar_t buffer[kPakPathBufferSize];
    if (!GetWorkingFolderCrt(buffer, static_cast<int>(kPakPathBufferSize))) return {};
    std::string folder;
    for (const wchar_t* p = buffer; *p; ++p)
        folder += static_cast<char>(static_cast<uint32_t>(*p) & 0xFF);
    folder += '\\';
    return folder;
}

}  // namespace

bool NormalizePakPath(const char* input, char* output) {
    const char* in = input;
    if (in[0] == '.' && in[1] == '\\') in += 2;

    // Only a name with a drive letter loses the prefix: "C:\game\data\a.png", with the current
    // folder "C:\game", leaves "data\a.png".
    if (in[0] != '\0' && in[1] == ':') {
        const std::string folder = CurrentFolderPrefix();
        if (!folder.empty()) {
            size_t length = 0;
            while (length < folder.size() && in[length] != '\0') ++length;
            if (length == folder.size() && EqualIgnoringCase(in, folder.c_str(), length))
                in += length;
        }
    }

    size_t out = 0;
    bool afterSeparator = false;
    for (; *in; ++in) {
        const char c = *in;
        if (c == '\\' || c == '/') {
            if (!afterSeparator) {
                // The "+ 1" keeps room for the terminator, so at most 255 bytes of name are
                // written.
                if (out + 1 >= kPakPathBufferSize) return false;
                output[out++] = '\\';
                afterSeparator = true;
            }
            continue;
        }
        // Example: "data\sub\..\a.png" becomes "DATA\A.PNG", while "sub\..\a" empties the output
        // and is refused.
        if (c == '.' && afterSeparator && in[1] == '.') {
            // Back over the separator, then to just after the previous one.
            if (out > 0 && output[out - 1] == '\\') --out;
            while (out > 0 && output[out - 1] != '\\') --out;
            if (out == 0) return false;
            ++in;  // the second "."
            afterSeparator = true;
            continue;
        }
        if (out + 1 >= kPakPathBufferSize) return false;
        output[out++] = UpperByte(c);
        afterSeparator = false;
    }
    output[out] = '\0';
    return true;
}

}  // namespace Engine

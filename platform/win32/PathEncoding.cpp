/*
 * Converts between wide text and UTF-8 by hand and never fails, replacing each bad unit with
 * U+FFFD. NativePath builds on WideToUtf8: it turns a Windows-style path into one with "/"
 * separators. If that path does not exist, it walks the components and replaces each missing one
 * with a same-named directory entry that differs only in ASCII case. Exists and FindNoCase are the
 * only file-system probes.
 */
#include "platform/win32/PathEncoding.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <vector>

namespace Platform {

namespace {
void AppendUtf8(std::string& out, uint32_t cp) {
    // Values above U+10FFFF become U+FFFD, which is possible where wchar_t is 32 bits. Surrogates
    // are screened by the caller.
    if (cp > 0x10FFFF) cp = 0xFFFD;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // Three-byte form, for example U+20AC gives E2 82 AC.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool Exists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

// Finds an entry of `dir` whose name equals `name` ignoring ASCII case.
bool FindNoCase(const std::string& dir, const std::string& name, std::string& found) {
    // An empty directory means the current one. The first match in readdir order wins, so when
    // several names differ only in case, the directory's order decides.
    DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
    if (!d) return false;
    bool ok = false;
    while (dirent* e = ::readdir(d)) {
        if (::strcasecmp(e->d_name, name.c_str()) == 0) {
            found = e->d_name;
            ok = true;
            break;
        }
    }
    ::closedir(d);
    return ok;
}
}  // namespace

std::string WideToUtf8(const std::wstring& text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t cp = static_cast<uint32_t>(text[i]);
        // A 16-bit surrogate pair (text that came from UTF-16) joins into one code point.
        if (cp >= 0xD800 && cp < 0xDC00 && i + 1 < text.size()) {
            uint32_t low = static_cast<uint32_t>(text[i + 1]);
            if (low >= 0xDC00 && low < 0xE000) {
                // Example: D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600, and the low
                // unit is consumed.
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++i;
            }
        }
        // A surrogate left unpaired, whether a lone high unit or a stray low one, becomes U+FFFD.
        if (cp >= 0xD800 && cp < 0xE000) cp = 0xFFFD;
        AppendUtf8(out, cp);
    }
    return out;
}

std::wstring Utf8ToWide(const std::string& text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t cp = 0;
        size_t len = 0;
        if (c < 0x80) { cp = c; len = 1; }
        else if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; }
        else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; }
        else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; }
        // Continuation bytes 0x80 to 0xBF and bytes 0xF8 to 0xFF as leads leave len at 0 and fail
        // here, as does a sequence cut off at the end of the text.
        bool ok = len > 0 && i + len <= n;
        for (size_t k = 1; ok && k < len; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + k]);
            if ((cc & 0xC0) != 0x80) ok = false;
            else cp = (cp << 6) | (cc & 0x3F);
        }
        // Minimum value for each length, indexed by len. It rejects overlong forms, for example C0
        // 80 decodes to 0, which is below 0x80. Surrogates and values above U+10FFFF are rejected
        // as well.
        static const uint32_t kMin[] = {0, 0, 0x80, 0x800, 0x10000};
        if (ok && (cp < kMin[len] || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000))) ok = false;
        if (!ok) {
            out += static_cast<wchar_t>(0xFFFD);
            // Only the lead byte is skipped, so the next byte is tried as a new lead. Each bad
            // byte yields one U+FFFD.
            ++i;
            continue;
        }
        out += static_cast<wchar_t>(cp);
        i += len;
    }
    return out;
}

std::string NativePath(const std::wstring& path) {
    std::string mapped = WideToUtf8(path);
    for (char& c : mapped)
        if (c == '\\') c = '/';
    // Nothing is looked up when the path is empty or already exists as written.
    if (mapped.empty() || Exists(mapped)) return mapped;

    // Walk the components, replacing each missing one by a case-insensitive match.
    std::string resolved;
    size_t pos = 0;
    // A leading "/" keeps the path absolute. From here on, resolved is either empty or ends in "/"
    // before each component is added.
    if (mapped[0] == '/') {
        resolved = "/";
        pos = 1;
    }
    while (pos <= mapped.size()) {
        size_t next = mapped.find('/', pos);
        if (next == std::string::npos) next = mapped.size();
        std::string part = mapped.substr(pos, next - pos);
        if (!part.empty()) {
            std::string candidate = resolved + part;
            std::string found;
            // "." and ".." are kept as written. A component with no match also stays as written,
            // and later components are then looked up under it.
            if (!Exists(candidate) && part != "." && part != ".." &&
                FindNoCase(resolved, part, found))
                candidate = resolved + found;
            resolved = candidate;
        }
        // Separators are copied as they come, so doubled and trailing slashes survive. Example:
        // "Data\Maps\x.BIN", with data/maps/X.bin on disk, resolves component by component to
        // "data/maps/X.bin".
        if (next < mapped.size()) resolved += '/';
        pos = next + 1;
    }
    return resolved;
}

}  // namespace Platform

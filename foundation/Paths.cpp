/*
 * Path string helpers for narrow and wide callers. Templates over the string type split paths at
 * the last '\' or '/', and thin wrappers choose the width. Joining works on '/' internally and
 * returns '\' separators. Relative paths, folder creation and the working folder build on these
 * helpers. The user data folder is a global that is set once and handed out by copy.
 */
#include "foundation/Paths.h"

#include <vector>

#include "foundation/OSFunctions.h"
#include "foundation/Strings.h"

namespace Engine {

namespace {

std::wstring g_userDataFolder;  // written once at start-up, read afterwards

template <typename C>
bool IsSeparator(C c) {
    return c == C('\\') || c == C('/');
}

template <typename S>
size_t LastSeparator(const S& path) {
    // Walks back from the end, and gives npos when the path has no separator.
    for (size_t i = path.size(); i-- > 0;)
        if (IsSeparator(path[i])) return i;
    return S::npos;
}

template <typename S>
S GetFileNameT(const S& path, bool dropExtension) {
    const size_t sep = LastSeparator(path);
    S name = sep == S::npos ? path : path.substr(sep + 1);
    if (dropExtension) {
        // Only the file name is searched, so "a.b\c" keeps "c", and "x.tar.gz" loses just ".gz".
        const size_t dot = name.rfind(typename S::value_type('.'));
        if (dot != S::npos) name.erase(dot);
    }
    return name;
}

template <typename S>
S GetFileDirT(const S& path, bool keepSeparator) {
    const size_t sep = LastSeparator(path);
    if (sep == S::npos) return S();
    // Example: "a\b\c.txt" gives "a\b", or "a\b\" with keepSeparator; a bare name gives an empty
    // folder.
    return path.substr(0, keepSeparator ? sep + 1 : sep);
}

template <typename S>
S RemoveTrailingSlashT(const S& path) {
    if (!path.empty() && IsSeparator(path.back())) return path.substr(0, path.size() - 1);
    return path;
}

void ReplaceAll(std::wstring& text, wchar_t from, wchar_t to) {
    for (wchar_t& c : text)
        if (c == from) c = to;
}

wchar_t AsciiLower(wchar_t c) {
    return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c;
}

}  // namespace

std::string GetFileName(const std::string& path, bool dropExtension) {
    return GetFileNameT(path, dropExtension);
}
std::wstring GetFileNameW(const std::wstring& path, bool dropExtension) {
    return GetFileNameT(path, dropExtension);
}

std::string GetFileDir(const std::string& path, bool keepSeparator) {
    return GetFileDirT(path, keepSeparator);
}
std::wstring GetFileDirW(const std::wstring& path, bool keepSeparator) {
    return GetFileDirT(path, keepSeparator);
}

std::string RemoveExtension(const std::string& path) {
    const size_t dot = path.rfind('.');
    // Whole paths such as ".cfg" or ".." are returned as they are.
    if (dot == std::string::npos || dot == 0 || path[dot - 1] == '.') return path;
    // A "." in a folder name, or one that starts the file name, is no extension.
    const size_t sep = LastSeparator(path);
    if (sep != std::string::npos && dot <= sep + 1) return path;
    // Example: "img\a.png" becomes "img\a", while "v1.2\readme" is left unchanged.
    return path.substr(0, dot);
}

std::string RemoveTrailingSlash(const std::string& path) {
    return RemoveTrailingSlashT(path);
}
std::wstring RemoveTrailingSlashW(const std::wstring& path) {
    return RemoveTrailingSlashT(path);
}

std::wstring GetPathFromW(const std::wstring& path, const std::wstring& folder) {
    if (path.empty()) return std::wstring();
    // A leading separator or a drive colon counts as absolute, and such paths come back untouched,
    // separators included.
    if (path.size() >= 2 && (IsSeparator(path[0]) || path[1] == L':')) return path;

    // Example: folder "C:\game" with path "data\..\img\a.png" joins to
    // "C:/game/data/../img/a.png". The "/data/.." span is erased, giving "C:\game\img\a.png".
    std::wstring joined = folder + L"/" + path;
    ReplaceAll(joined, L'\\', L'/');
    for (size_t p; (p = joined.find(L"//")) != std::wstring::npos;) joined.erase(p, 1);
    for (size_t p; (p = joined.find(L"/./")) != std::wstring::npos;) joined.erase(p, 2);
    for (size_t p; (p = joined.find(L"/../")) != std::wstring::npos;) {
        const size_t parent = p == 0 ? std::wstring::npos : joined.rfind(L'/', p - 1);
        // A ".." with no folder before it stays in the result and stops any further folding.
        if (parent == std::wstring::npos) break;
        joined.erase(parent, p + 3 - parent);  // "/name/.." goes, the "/" after stays
    }
    ReplaceAll(joined, L'/', L'\\');
    return joined;
}

std::string GetPathFrom(const std::string& path, const std::string& folder) {
    return NarrowString(GetPathFromW(WidenString(path), WidenString(folder)));
}

std::wstring GetWorkingDirectory() {
    std::vector<wchar_t> buffer(256);
    // The folder may change between asking its size and reading it: retry a few times.
    for (int attempt = 0; attempt < 4; ++attempt) {
        // The code treats 0 as failure and a result below the buffer size as the length read.
        // Anything else is taken as the size needed.
        const uint32_t result =
            GetWorkingFolder(static_cast<uint32_t>(buffer.size()), buffer.data());
        if (result == 0) return std::wstring();
        if (result < buffer.size()) return std::wstring(buffer.data(), result);
        buffer.resize(result);
    }
    return std::wstring();
}

std::wstring MakeAbsolutePath(const std::wstring& path) {
    const std::wstring folder = GetWorkingDirectory();
    // Without a folder to resolve against, "data/x" must not become "\data\x".
    if (folder.empty()) return path;
    return GetPathFromW(path, folder);
}

std::string& NormalizePath(std::string& path) {
    if (path.find("./") == std::string::npos && path.find(".\\") == std::string::npos) return path;
    std::vector<std::string> parts;
    SplitByAnyOf(path, parts, "\\/");
    std::vector<std::string> kept;
    // Example: "a\.\b\..\c" becomes "a\c". A leading "..", or one that follows another "..", is
    // kept.
    for (const std::string& part : parts) {
        if (part == ".") continue;
        if (part == ".." && !kept.empty() && kept.back() != "..") {
            kept.pop_back();
            continue;
        }
        kept.push_back(part);
    }
    path.clear();
    for (size_t i = 0; i < kept.size(); ++i) {
        // Parts are rejoined with '\', whatever separators the input used.
        if (i) path += '\\';
        path += kept[i];
    }
    return path;
}

std::wstring GetRelativePath(const std::wstring& from, const std::wstring& to) {
    size_t common = 0;
    while (common < from.size() && common < to.size() &&
           AsciiLower(from[common]) == AsciiLower(to[common]))
        ++common;
    // Paths with no common first character, such as paths on different drives, give an empty
    // result.
    if (common == 0) return std::wstring();

    // Step back to a separator of `to` that ends a folder both paths share: at
    // the end of the common run `from` must end there or hold a separator too,
    // or "data2\" and "data\x" would be taken for the same folder.
    auto sharedBoundary = [&](size_t i) {
        return i < to.size() && IsSeparator(to[i]) &&
               (i < common || i >= from.size() || IsSeparator(from[i]));
    };
    // Example: from "C:\game\data\" to "C:\game\img\a.png", common stops at 8 and the boundary is
    // the '\' at 7. One "..\" for "data\" then gives ".\..\img\a.png".
    size_t n = common;
    while (n > 0 && !sharedBoundary(n)) --n;
    if (!sharedBoundary(n)) return std::wstring();

    std::wstring result = to.substr(n + 1);
    for (size_t i = n + 1; i < from.size(); ++i)
        if (IsSeparator(from[i]) && !IsSeparator(from[i - 1])) result.insert(0, L"..\\");
    return L".\\" + result;
}

void MakeDirectories(const std::wstring& path) {
    for (size_t i = 0; i < path.size(); ++i)
        if (IsSeparator(path[i])) MakeFolder(path.substr(0, i));
    MakeFolder(path);
}

void SetUserDataFolder(const std::wstring& path) {
    g_userDataFolder = path;
    // The trailing '\' lets callers append file names directly; an empty path stays empty.
    if (!path.empty() && !IsSeparator(path.back())) g_userDataFolder += L'\\';
}

std::wstring GetUserDataFolder() {
    return g_userDataFolder;
}

}  // namespace Engine

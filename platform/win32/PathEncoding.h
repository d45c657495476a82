#pragma once
// Wide text meets the operating system as UTF-8 (never by narrowing bytes).
// Windows paths meet it with "/" separators, and a name that misses exactly is
// matched ignoring case, as Windows would.
#include <string>

namespace Platform {

std::string WideToUtf8(const std::wstring& text);
// Undecodable bytes become U+FFFD.
std::wstring Utf8ToWide(const std::string& text);

// The native path for a Windows-style wide path: "\" becomes "/"; when the
// exact path is missing, each missing component is looked up ignoring ASCII
// case. Returns the mapped path unchanged when nothing better is found.
std::string NativePath(const std::wstring& path);

}  // namespace Platform

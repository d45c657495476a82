#pragma once
// 8-bit text that the program narrowed from wide text holds Latin-1 bytes;
// where it meets the system (clipboard, message boxes, links) it becomes UTF-8.
#include <string>

namespace Platform {

std::string Latin1ToUtf8(const std::string& text);
// Characters above U+00FF, and undecodable bytes, become '?'.
std::string Utf8ToLatin1(const std::string& text);

}  // namespace Platform

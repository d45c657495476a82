#pragma once
// Escapes of texts read from scene files.
#include <string>

namespace Engine {

// In place, left to right, pairs never overlapping: "\\" becomes "\", "\n"
// and "\N" a line feed, two blanks one blank. Any other "\" stays.
void UnescapeText(std::wstring& text);

}  // namespace Engine

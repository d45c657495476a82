#pragma once
#include <string>

namespace Engine {

// Removes a leading "L#" (the mark of a text-table key) from a text longer
// than two characters; true when it did. "L#" alone is kept as written.
bool StripTextKeyPrefix(std::string& text);

}  // namespace Engine

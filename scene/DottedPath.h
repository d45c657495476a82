#pragma once
// Dotted clip paths ("_root.panel.button"): split in place into components
// held in a table that the caller owns, so lookups may nest and run on
// several threads.
#include <array>
#include <cstdint>
#include <string>

namespace Engine {

constexpr int32_t kMaxPathComponents = 100;
using PathComponents = std::array<const char*, kMaxPathComponents>;

// Every "." of `text` becomes a terminating zero and starts a new component;
// two dots in a row, or a leading dot, give an empty component; a trailing
// dot adds none. Returns the number of components: 0 for an empty text and
// for a path of more than kMaxPathComponents components, which therefore
// finds nothing. The components point into `text`.
int32_t SplitDottedPath(std::string& text, PathComponents& components);

}  // namespace Engine

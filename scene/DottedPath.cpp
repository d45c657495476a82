/*
 * Splits a dotted path in place, writing a zero over each dot and recording each component's start
 * in the caller's table, with no allocation.
 */
#include "scene/DottedPath.h"

namespace Engine {

int32_t SplitDottedPath(std::string& text, PathComponents& components) {
    if (text.empty()) return 0;
    char* const begin = &text[0];
    char* const end = begin + text.size();
    int32_t count = 0;
    components[count++] = begin;
    for (char* p = begin; p != end; ++p) {
        if (*p != '.') continue;
        *p = '\0';
        if (p + 1 == end) break;
        if (count == kMaxPathComponents) return 0;
        components[count++] = p + 1;
    }
    return count;
}

}  // namespace Engine

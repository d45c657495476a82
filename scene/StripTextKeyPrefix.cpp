/*
 * Removes a two-character L# prefix in place, so "L#x" becomes "x".
 */
#include "scene/StripTextKeyPrefix.h"

namespace Engine {

bool StripTextKeyPrefix(std::string& text) {
    if (text.size() <= 2 || text[0] != 'L' || text[1] != '#') return false;
    text.erase(0, 2);
    return true;
}

}  // namespace Engine

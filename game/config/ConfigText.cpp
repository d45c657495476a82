/*
 * Thin wrappers over boost::lexical_cast and plain string tests, used when configuration records
 * parse their texts.
 */
#include "game/config/ConfigText.h"

#include <boost/lexical_cast.hpp>
#include <cstring>

namespace ConfigText {

const char* const kTrimSet = " \t\r\n";

bool TryInt(const std::string& text, int& out) {
    return boost::conversion::try_lexical_convert(text, out);
}

bool TryFloat(const std::string& text, float& out) {
    return boost::conversion::try_lexical_convert(text, out);
}

float ToFloat(const std::string& text) {
    return boost::lexical_cast<float>(text);
}

bool StartsWith(const std::string& text, const char* prefix) {
    // A text shorter than the prefix compares unequal, and an empty prefix always matches.
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

bool SplitParenthesis(const std::string& token, std::string& name, std::string& inner) {
    const size_t open = token.find('(');
    if (open == std::string::npos) {
        name = token;
        inner.clear();
        return false;
    }
    name = token.substr(0, open);
    // Everything after "(" but the last character, whatever that is.
    inner = open + 1 < token.size() ? token.substr(open + 1, token.size() - open - 2) : "";
    return true;
}

}  // namespace ConfigText

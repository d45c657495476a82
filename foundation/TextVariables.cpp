#include "foundation/TextVariables.h"

#include <set>

#include "foundation/ITextTable.h"
#include "foundation/Strings.h"

namespace Engine {

namespace {

// The distinct tokens from each "$(" to the first ")" after it, sorted.
template <class String>
std::set<String> CollectTokens(const String& text, const String& open,
                               typename String::value_type close) {
    std::set<String> tokens;
    size_t position = 0;
    for (;;) {
        const size_t start = text.find(open, position);
        if (start == String::npos) break;
        const size_t end = text.find(close, start + open.size());
        if (end == String::npos) break;  // no later ")" can close any "$(" either
        tokens.insert(text.substr(start, end - start + 1));
        position = end + 1;
    }
    return tokens;
}

template <class String>
void ReplaceAll(String& text, const String& token, const String& replacement) {
    // Searching on after the inserted text, so a text that holds its own
    // token cannot make this loop forever.
    size_t position = 0;
    while ((position = text.find(token, position)) != String::npos) {
        text.replace(position, token.size(), replacement);
        position += replacement.size();
    }
}

bool LookUp(const std::string& id, std::wstring& text) {
    ITextTable* table = GetTextTable();
    return table && table->TryGetText(id, text);
}

}  // namespace

std::wstring ExpandVariablesW(const std::wstring& text) {
    std::wstring result = text;
    for (const std::wstring& token : CollectTokens<std::wstring>(text, L"$(", L')')) {
        std::wstring value;
        if (LookUp(NarrowString(token.substr(2, token.size() - 3)), value))
            ReplaceAll(result, token, value);
    }
    return result;
}

std::string ExpandVariables(const std::string& text) {
    std::string result = text;
    for (const std::string& token : CollectTokens<std::string>(text, "$(", ')')) {
        std::wstring value;
        if (LookUp(token.substr(2, token.size() - 3), value))
            ReplaceAll(result, token, WideToUtf8(value));
    }
    return result;
}

}  // namespace Engine

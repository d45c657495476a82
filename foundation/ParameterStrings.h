#pragma once
// Parameter strings of event reports: name=value pairs separated by ";", such
// as "id=main;action=enter". Values may be bare text or quoted strings with
// backslash escapes.
#include <string>
#include <vector>

namespace Engine {

struct NamedValue {
    std::string mName;
    std::string mValue;
};

// In the order of the string.
using ParameterList = std::vector<NamedValue>;

struct ParameterToken {
    enum Type { Name, Assign, Separator, QuotedString, BareValue };
    Type mType;
    std::string mText;
};

using ParameterTokens = std::vector<ParameterToken>;

// The game's event hook: the parameters are parsed and dropped; nothing else
// happens and no failure is reported.
void ReportEvent(const std::string& eventName, const std::string& parameters);

// Clears `out` and fills it from `text`. On failure the list is empty and
// `error` (when given) holds the message, which is empty for some failures.
bool ParseParameters(ParameterList& out, const std::string& text, std::string* error);
// Clears `tokens` and splits `text`; false with a message for an open string.
bool TokenizeParameters(const std::string& text, std::string& error, ParameterTokens& tokens);
// Pairs from `position` on, each "name=value" followed by ";" or the end.
bool ParseParameterPairs(ParameterList& out, const ParameterTokens& tokens, size_t& position,
                         std::string& error);
bool ParseParameterPair(ParameterList& out, const ParameterTokens& tokens, size_t& position,
                        std::string& error);

}  // namespace Engine

#pragma once
// Conversions of configuration texts. Whole-text conversions accept a text
// only when all of it is the number: no blanks, nothing after the digits.
#include <string>

namespace ConfigText {

// Blanks, tabs and line ends: what configuration lists are trimmed of.
extern const char* const kTrimSet;

bool TryInt(const std::string& text, int& out);
bool TryFloat(const std::string& text, float& out);
// As TryFloat, but a text that does not convert raises
// boost::bad_lexical_cast (the caller drops the whole record).
float ToFloat(const std::string& text);

// True when `text` starts with `prefix`, case included.
bool StartsWith(const std::string& text, const char* prefix);

// Splits "text(inner)" at the first "(": `name` gets what precedes it and
// `inner` the rest without its last character (normally the ")"). False,
// with `name` the whole token, when there is no "(".
bool SplitParenthesis(const std::string& token, std::string& name, std::string& inner);

}  // namespace ConfigText

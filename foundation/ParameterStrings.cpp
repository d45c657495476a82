/*
 * Parses event parameter strings in two stages. A character-level state machine first splits the
 * text into Name, Assign, Separator, QuotedString and BareValue tokens. A pass over those tokens
 * then builds name/value pairs. ParseParameters runs both stages and is the only one that hands
 * errors to the caller; the lower functions just fill a message. ReportEvent traces each event,
 * then sends its parameters through ParseParameters.
 */
#include "foundation/ParameterStrings.h"

#include "foundation/Strings.h"
#include "platform/win32/TestProbes.h"

namespace Engine {

namespace {

// Character classes of the classic C locale.
bool IsSpace(char c) {
    // Covers tab, newline, vertical tab, form feed and carriage return (9 to 13), as well as
    // space.
    return c == ' ' || (c >= '\t' && c <= '\r');
}
bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// The character that a backslash followed by `c` stands for; 0 when the pair
// is no escape.
char Escaped(char c) {
    switch (c) {
        case '"':
        case '\'':
        case '\\':
            return c;
        case 'n':
            return '\n';
        case 'r':
            return '\r';
        case 't':
            return '\t';
        default:
            // Any other pair, such as "\q", is kept in the string as both characters.
            return 0;
    }
}

bool IsValueToken(ParameterToken::Type type) {
    return type == ParameterToken::Name || type == ParameterToken::QuotedString ||
           type == ParameterToken::BareValue;
}

}  // namespace

void ReportEvent(const std::string& eventName, const std::string& parameters) {
    // Tests follow the program through its events (off unless asked for).
    Platform::TraceTestEvent(eventName, parameters);
    ParameterList ignored;
    ParseParameters(ignored, parameters, nullptr);
}

bool TokenizeParameters(const std::string& text, std::string& error, ParameterTokens& tokens) {
    enum State { Between, InName, InValue, InString };
    tokens.clear();
    State state = Between;
    std::string current;
    // The last character actually consumed, which InString reads to spot escapes; a character that
    // is reread does not update it.
    char previous = 0;
    size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        // Set when a character ends a name or bare value: that character is handled again in
        // Between without advancing, so a ';' or '=' still becomes its own token.
        bool reread = false;
        switch (state) {
            case Between:
                if (IsSpace(c)) break;
                if (c == '=') {
                    tokens.push_back({ParameterToken::Assign, "="});
                } else if (c == ';') {
                    tokens.push_back({ParameterToken::Separator, ";"});
                } else if (c == '"') {
                    current.clear();
                    state = InString;
                } else if (IsLetter(c) || c == '_') {
                    current.assign(1, c);
                    state = InName;
                } else {
                    // A value such as "a.png" began as the name "a".
                    current.clear();
                    if (!tokens.empty() && tokens.back().mType == ParameterToken::Name) {
                        current = tokens.back().mText;
                        tokens.pop_back();
                    }
                    current += c;
                    state = InValue;
                }
                break;
            case InName:
                if (IsLetter(c) || IsDigit(c) || c == '_') {
                    current += c;
                } else {
                    tokens.push_back({ParameterToken::Name, current});
                    state = Between;
                    reread = true;
                }
                break;
            case InValue:
                // Bare values run to the next ';' or the end, spaces and '=' included, so "a=1
                // b=2" yields the single value "1 b=2".
                if (c == ';') {
                    tokens.push_back({ParameterToken::BareValue, current});
                    state = Between;
                    reread = true;
                } else {
                    current += c;
                }
                break;
            case InString:
                // The raw previous character decides, so a quote after an
                // escaped backslash counts as escaped too.
                if (c == '"' && previous != '\\') {
                    tokens.push_back({ParameterToken::QuotedString, current});
                    state = Between;
                } else if (previous == '\\' && Escaped(c) && !current.empty()) {
                    // The backslash already appended is overwritten, so a quoted "a\n" becomes 'a'
                    // followed by a newline.
                    current.back() = Escaped(c);
                } else {
                    current += c;
                }
                break;
        }
        if (!reread) {
            previous = c;
            ++i;
        }
    }
    // A name or bare value that reaches the end of the text is still emitted; only an unclosed
    // string fails.
    switch (state) {
        case InName:
            tokens.push_back({ParameterToken::Name, current});
            break;
        case InValue:
            tokens.push_back({ParameterToken::BareValue, current});
            break;
        case InString:
            error = StringPrintf("Failed to parse parameters \"%s\". String \"%s\" is not closed.",
                                 text.c_str(), current.c_str());
            return false;
        case Between:
            break;
    }
    return true;
}

bool ParseParameterPair(ParameterList& out, const ParameterTokens& tokens, size_t& position,
                        std::string& error) {
    // A list that does not start with a name, as in "=x" or ";a=1", fails with an empty message.
    if (position >= tokens.size() || tokens[position].mType != ParameterToken::Name) {
        error.clear();
        return false;
    }
    NamedValue pair{tokens[position++].mText, std::string()};
    if (position >= tokens.size() || tokens[position].mType != ParameterToken::Assign) {
        error = "Syntax error: unexpected symbol.";
        return false;
    }
    ++position;
    // The value is optional: "a=" or "a=;b=1" gives "a" an empty value. A bare word such as "main"
    // arrives as a Name token and is taken as the value.
    if (position < tokens.size() && IsValueToken(tokens[position].mType))
        pair.mValue = tokens[position++].mText;
    out.push_back(std::move(pair));
    return true;
}

bool ParseParameterPairs(ParameterList& out, const ParameterTokens& tokens, size_t& position,
                         std::string& error) {
    for (;;) {
        if (!ParseParameterPair(out, tokens, position, error)) return false;
        // Anything but a separator ends the list; what follows is ignored.
        if (position >= tokens.size() || tokens[position].mType != ParameterToken::Separator)
            return true;
        // A trailing ";", as in "a=1;", ends the list with success.
        if (++position >= tokens.size()) return true;
    }
}

bool ParseParameters(ParameterList& out, const std::string& text, std::string* error) {
    out.clear();
    ParameterTokens tokens;
    std::string message;
    if (!TokenizeParameters(text, message, tokens)) {
        if (error) *error = message;
        return false;
    }
    // Empty or all-space text yields no tokens and an empty list.
    if (tokens.empty()) return true;
    size_t position = 0;
    if (!ParseParameterPairs(out, tokens, position, message)) {
        // Pairs parsed before the failing one are dropped, so the caller never sees a partial
        // list.
        out.clear();
        if (error) *error = message;
        return false;
    }
    return true;
}

}  // namespace Engine

/*
 * Reads the application's command-line switches into StartupOptions, and splits, locates and
 * rebuilds raw command text. Apply looks at one argument at a time. It matches exact strings, plus
 * a "-lang=" prefix whose code IsLanguageCode must accept. SplitCommandOptions turns a whole text
 * into name/value pairs, FindArgumentText cuts the program path off a raw line, and
 * ComposeCommandLine builds such a line from argc/argv. The helpers share no state.
 */
#include "app/StartupOptions.h"

namespace Engine {

namespace {

const char kLanguagePrefix[] = "-lang=";
constexpr size_t kMaxLanguageCodeLength = 16;

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

bool IsCodeCharacter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' ||
           c == '-';
}

}  // namespace

bool StartupOptions::Apply(const std::string& argument) {
    if (argument == "-atlas_only") {
        atlasOnly = true;
        return true;
    }
    if (argument == "-native_only" || argument == "-dds_only") {
        nativeOnly = true;
        return true;
    }
    // The prefix length is sizeof minus the terminating null, so 6. A shorter argument such as
    // "-lang" compares unequal and is not taken.
    if (argument.compare(0, sizeof kLanguagePrefix - 1, kLanguagePrefix) == 0) {
        const std::string code = argument.substr(sizeof kLanguagePrefix - 1);
        // A refused code keeps whatever an earlier argument stored: "-lang=de" then "-lang=x y"
        // leaves "de".
        if (IsLanguageCode(code)) languageCode = code;
        return true;
    }
    return false;
}

bool IsLanguageCode(const std::string& code) {
    // The length bound is inclusive: 16 characters pass and 17 fail.
    if (code.empty() || code.size() > kMaxLanguageCodeLength) return false;
    for (char c : code)
        if (!IsCodeCharacter(c)) return false;
    return true;
}

std::vector<CommandOption> SplitCommandOptions(const std::string& text) {
    std::vector<CommandOption> options;
    std::string name;
    std::string value;
    bool inQuotes = false;
    bool inValue = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        bool ended = false;
        if (c == '"') {
            inQuotes = !inQuotes;
            // A closing quote ends the token even with no blank after it, so `"a"b` yields a, then
            // b.
            ended = !inQuotes;
        } else if (IsBlank(c) && !inQuotes) {
            ended = true;
        } else if (c == '=') {
            inValue = true;
        } else {
            (inValue ? value : name) += c;
        }
        // The last character also flushes, so a final token needs no trailing blank and an
        // unclosed `"ab` still yields ab. Runs of blanks flush empty names, which add nothing.
        if (!ended && i + 1 != text.size()) continue;
        if (!name.empty()) options.emplace_back(name, value);
        // Emptied also after a token without a name, so that "=5" cannot
        // carry its value into the options after it.
        name.clear();
        value.clear();
        inValue = false;
    }
    return options;
}

bool FindArgumentText(const std::string& commandLine, std::string& arguments) {
    size_t position = 0;
    if (!commandLine.empty() && commandLine[0] == '"') {
        const size_t closing = commandLine.find('"', 1);
        // An unclosed quote leaves no way to tell where the path ends.
        if (closing == std::string::npos) return false;
        position = closing + 1;
    }
    while (position < commandLine.size() && !IsBlank(commandLine[position])) ++position;
    // Covers "game.exe" with nothing after it.
    if (position >= commandLine.size()) return false;
    // Only the one blank after the path is skipped; any further blanks stay at the start of the
    // arguments.
    arguments = commandLine.substr(position + 1);
    return true;
}

std::string ComposeCommandLine(int argc, const char* const* argv) {
    std::string line;
    for (int i = 0; i < argc && argv != nullptr; ++i) {
        const std::string argument = argv[i] != nullptr ? argv[i] : "";
        if (i > 0) line += ' ';
        const bool quoted =
            i == 0 || argument.empty() || argument.find_first_of(" \t") != std::string::npos;
        line += quoted ? "\"" + argument + "\"" : argument;
    }
    return line;
}

}  // namespace Engine

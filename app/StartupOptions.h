#pragma once
// The application's command-line options and the helpers that read a raw
// command text. Arguments are compared exactly, case included:
//   "-atlas_only"                 atlas images only
//   "-native_only", "-dds_only"   native (compressed) textures only
//   "-lang=<code>"                the language archive to prefer
// Anything else is left to the service locator (renderer switches) or
// ignored.
#include <string>
#include <utility>
#include <vector>

namespace Engine {

struct StartupOptions {
    bool atlasOnly = false;
    bool nativeOnly = false;
    std::string languageCode;

    // One argument; false when it is none of the options above. A "-lang="
    // code that IsLanguageCode refuses is ignored (true, nothing stored).
    bool Apply(const std::string& argument);
};

// The code names archive and folder paths ("Game_<code>.pak"), so only short
// codes of ASCII letters, digits, "_" and "-" are taken: "de", "pt_br".
bool IsLanguageCode(const std::string& code);

using CommandOption = std::pair<std::string, std::string>;

// Splits a command text into (name, value) options. Blanks outside double
// quotes and closing quotes end a token; "=" starts the value and is not
// kept; quotes are not kept. A token with an empty name yields nothing.
std::vector<CommandOption> SplitCommandOptions(const std::string& text);

// The text after the program path of a raw command line: a quoted path runs
// to its closing quote, then everything after the first blank. False when a
// quote is never closed or nothing follows the path.
bool FindArgumentText(const std::string& commandLine, std::string& arguments);

// The process's command line as the system hands it out: the program path in
// double quotes, then the arguments separated by blanks, those with blanks
// in double quotes.
std::string ComposeCommandLine(int argc, const char* const* argv);

}  // namespace Engine

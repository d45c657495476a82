// The command line comes from whoever starts the program. Whatever it holds,
// the argument text is found or refused, every option has a name, and a
// language code is taken only when it is a short plain code.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/StartupOptions.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);

    std::string arguments;
    if (Engine::FindArgumentText(text, arguments) && arguments.size() >= text.size()) std::abort();
    for (const Engine::CommandOption& option : Engine::SplitCommandOptions(text))
        if (option.first.empty()) std::abort();

    Engine::StartupOptions options;
    options.Apply(text);
    options.Apply("-lang=" + text);
    if (!options.languageCode.empty() && !Engine::IsLanguageCode(options.languageCode))
        std::abort();
    return 0;
}

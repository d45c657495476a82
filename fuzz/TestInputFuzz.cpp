// The test input channel reads whatever a test writes to it. Every line is
// either refused with a reason or becomes events that stay in range: pointer
// events at the parsed coordinates, key presses balanced by releases.
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>

#include "platform/win32/TestInputChannel.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::istringstream lines(std::string(reinterpret_cast<const char*>(data), size));
    for (std::string line; std::getline(lines, line);) {
        Platform::TestInputCommand command;
        std::string error;
        if (!Platform::ParseTestInputLine(line, command, error)) {
            if (error.empty() || command.kind != Platform::TestInputCommand::Kind::kNone)
                std::abort();
            continue;
        }
        if (command.x < 0 || command.y < 0 || command.x > 65535 || command.y > 65535) std::abort();
        int held = 0;
        for (const SDL_Event& event : Platform::TestInputEvents(command, 1)) {
            if (event.type == SDL_KEYDOWN) ++held;
            if (event.type == SDL_KEYUP) --held;
            if (event.type == SDL_MOUSEBUTTONDOWN &&
                (event.button.x != command.x || event.button.y != command.y))
                std::abort();
            if (held < 0) std::abort();
        }
        if (held != 0) std::abort();
    }
    return 0;
}

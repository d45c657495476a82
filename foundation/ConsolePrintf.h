#pragma once
// printf-style lines for the optional debug console window.
#include <cstdint>
#include <memory>

namespace Engine {

// The debug console as the formatting side sees it. `text` lives in a
// per-thread buffer that is reused by the next line: copy it before returning.
class IDebugConsole {
public:
    virtual ~IDebugConsole() = default;
    virtual void Send(const char* text, intptr_t messageParam) = 0;
};

// The service locator registers its console here (null when it has none).
void SetDebugConsole(std::shared_ptr<IDebugConsole> console);
std::shared_ptr<IDebugConsole> GetDebugConsole();

// Formats into the calling thread's 2048-byte buffer and sends the text with
// `messageParam`. Nothing is formatted without a console or format; a text
// longer than 2047 characters is not sent.
void ConsolePrintf(intptr_t messageParam, const char* format, ...)
    __attribute__((format(printf, 2, 3)));

}  // namespace Engine

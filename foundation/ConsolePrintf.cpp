/*
 * Formats printf-style text into a per-thread buffer and hands it to the registered console, which
 * is stored and read through atomic shared_ptr operations so any thread can print while another
 * replaces it.
 */
#include "foundation/ConsolePrintf.h"

#include <cstdarg>
#include <cstdio>

namespace Engine {

namespace {
// Read from any thread, so it is only touched through the atomic functions.
std::shared_ptr<IDebugConsole> gConsole;

constexpr int kBufferSize = 2048;
}  // namespace

void SetDebugConsole(std::shared_ptr<IDebugConsole> console) {
    std::atomic_store(&gConsole, std::move(console));
}

std::shared_ptr<IDebugConsole> GetDebugConsole() {
    return std::atomic_load(&gConsole);
}

void ConsolePrintf(intptr_t messageParam, const char* format, ...) {
    std::shared_ptr<IDebugConsole> console = GetDebugConsole();
    if (!console || !format) return;

    thread_local char buffer[kBufferSize] = {};
    va_list args;
    va_start(args, format);
    int length = std::vsnprintf(buffer, kBufferSize, format, args);
    va_end(args);
    // Negative means a format error; above 2047 means the text was truncated.
    if (length < 0 || length > kBufferSize - 1) return;
    console->Send(buffer, messageParam);
}

}  // namespace Engine

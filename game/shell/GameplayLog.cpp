#include "game/shell/GameplayLog.h"

#include <cstdarg>
#include <cstdio>

#include "foundation/OSFunctions.h"
#include "foundation/Paths.h"
#include "platform/win32/WinTime.h"

namespace {

TGameplayLog& ProcessLog() {
    static TGameplayLog log;
    return log;
}

}  // namespace

void TGameplayLog::AppendLine(const char* text) {
    if (!text) return;
    const uint32_t now = timeGetTime();
    if (!mStarted) {
        mStarted = true;
        mStart = now;
    }
    const uint32_t elapsed = now - mStart;
    const unsigned minutes = elapsed / 60000;
    const unsigned seconds = elapsed / 1000 % 60;
    const unsigned hundredths = elapsed / 10 % 100;

    // No user folder yet: never the current folder instead.
    const std::wstring folder = Engine::GetUserDataFolder();
    if (folder.empty()) return;
    // The full wide path: the platform layer turns it into UTF-8, so a user
    // folder with any letters gets its log.
    FILE* file = Engine::OpenFileWidePath(folder + L"GameplayLog.txt", L"a");
    if (!file) return;
    std::fprintf(file, "[%3u:%02u.%02u]:%s: %s\n", minutes, seconds, hundredths, " ", text);
    std::fflush(file);
    std::fclose(file);
}

void WriteGameplayLog(const char* format, ...) {
    if (!format) return;
    char message[TGameplayLog::kMaxMessageLength + 1];
    va_list args;
    va_start(args, format);
    const int written = std::vsnprintf(message, sizeof message, format, args);
    va_end(args);
    if (written < 0) return;
    GameplayLogWrite(message);
}

void GameplayLogWrite(const char* text) {
    AppendGameplayLogLine(text);
}

void AppendGameplayLogLine(const char* text) {
    ProcessLog().AppendLine(text);
}

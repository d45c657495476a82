#pragma once
// The gameplay log: "GameplayLog.txt" in the user data folder, one line per
// notable moment, time-stamped from the run's first line:
// "[mmm:ss.hh]: : message". It is only ever appended to. Main thread only.
#include <cstdint>
#include <string>

#include "foundation/Strings.h"

class TGameplayLog {
public:
    // Longest message; longer ones are cut.
    static constexpr int kMaxMessageLength = 2047;

    // Writes one line; a line that cannot be written (no folder, no right to
    // write) is dropped silently, and the next line tries again.
    void AppendLine(const char* text);

private:
    // timeGetTime at the first line; elapsed time is the unsigned 32-bit
    // difference, so the clock may wrap.
    bool mStarted = false;
    uint32_t mStart = 0;
};

// The process's log.
void WriteGameplayLog(const char* format, ...) ENGINE_PRINTF_FORMAT(1, 2);
void GameplayLogWrite(const char* text);
// The text is written as it is, "%" included.
void AppendGameplayLogLine(const char* text);

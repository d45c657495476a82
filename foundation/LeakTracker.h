#pragma once
// The memory-leak tracker. Nothing in the system registers a block in it and
// nothing turns its report on, so it never writes a report.
#include <map>
#include <string>

#include "platform/win32/WinThread.h"

namespace Engine {

class LeakTracker {
public:
    // Turns the tracking switch on.
    LeakTracker();
    // Writes the report when the report switch is on; turns tracking off.
    ~LeakTracker();

    LeakTracker(const LeakTracker&) = delete;
    LeakTracker& operator=(const LeakTracker&) = delete;

private:
    struct Block {
        int size;
        std::string file;
        int line;
    };

    std::map<const void*, Block> mBlocks;
    CRITICAL_SECTION mLock;
};

bool IsLeakTrackingOn();
bool IsLeakReportOn();
// Runs only while the report switch is on; with no block ever registered it
// has nothing to write.
void WriteLeakReport();

}  // namespace Engine

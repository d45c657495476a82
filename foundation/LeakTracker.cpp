#include "foundation/LeakTracker.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<bool> gTrackingOn{false};
// Off for the whole run: nothing in the system turns it on.
const bool kReportOn = false;
}  // namespace

LeakTracker::LeakTracker() {
    InitializeCriticalSection(&mLock);
    gTrackingOn = true;
}

LeakTracker::~LeakTracker() {
    if (IsLeakReportOn()) {
        EnterCriticalSection(&mLock);
        WriteLeakReport();
        LeaveCriticalSection(&mLock);
    }
    gTrackingOn = false;
    DeleteCriticalSection(&mLock);
}

bool IsLeakTrackingOn() {
    return gTrackingOn;
}
bool IsLeakReportOn() {
    return kReportOn;
}

void WriteLeakReport() {
    if (!IsLeakReportOn()) return;
}

// Built before the entry function and destroyed after it.
static LeakTracker gLeakTracker;

}  // namespace Engine

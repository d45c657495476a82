#pragma once
// Critical-section locks (reentrant for their holder) and interlocked words.
#include "platform/win32/WinThread.h"

namespace Engine {

CRITICAL_SECTION* InitLock(CRITICAL_SECTION* section);
void DestroyLock(CRITICAL_SECTION* section);
void AcquireLock(CRITICAL_SECTION* section);
void ReleaseLock(CRITICAL_SECTION* section);

// Stores `value` and returns the previous value.
LONG AtomicExchange(volatile LONG* word, LONG value);
// Stores `newValue` when the word equals `comparand`; returns the previous
// value. (InterlockedCompareExchange takes these two the other way round.)
LONG AtomicCompareExchange(volatile LONG* word, LONG comparand, LONG newValue);

// Holds a lock for the current scope.
class ScopedLock {
public:
    explicit ScopedLock(CRITICAL_SECTION* section) : mSection(section) { AcquireLock(mSection); }
    ~ScopedLock() { ReleaseLock(mSection); }
    ScopedLock(const ScopedLock&) = delete;
    ScopedLock& operator=(const ScopedLock&) = delete;

private:
    CRITICAL_SECTION* mSection;
};

}  // namespace Engine

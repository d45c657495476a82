/*
 * Thin wrappers over Win32 critical sections and interlocked operations, so the rest of the system
 * uses one set of names.
 */
#include "foundation/Locks.h"

namespace Engine {

CRITICAL_SECTION* InitLock(CRITICAL_SECTION* section) {
    InitializeCriticalSection(section);
    // Returns the section it was given.
    return section;
}

void DestroyLock(CRITICAL_SECTION* section) {
    DeleteCriticalSection(section);
}
void AcquireLock(CRITICAL_SECTION* section) {
    EnterCriticalSection(section);
}
void ReleaseLock(CRITICAL_SECTION* section) {
    LeaveCriticalSection(section);
}

LONG AtomicExchange(volatile LONG* word, LONG value) {
    return InterlockedExchange(word, value);
}

LONG AtomicCompareExchange(volatile LONG* word, LONG comparand, LONG newValue) {
    // Arguments are swapped here to match the Win32 order of destination, exchange value,
    // comparand.
    return InterlockedCompareExchange(word, newValue, comparand);
}

}  // namespace Engine

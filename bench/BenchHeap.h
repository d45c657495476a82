#pragma once
// The same allocator state for ours and the peer. By default glibc hands
// freed memory back to the system (it trims the heap top and unmaps blocks
// from 128 KB up), so each round of a race allocates fresh pages and pays a
// page fault for every one it touches, tens of microseconds apiece on a
// loaded machine; which side pays more then depends on sizes and order, not
// on the reader. A game's heap is warm: keeping freed memory in the process
// and warming it with one round of each side times the work the player
// waits for.
#include <malloc.h>
#include <sys/resource.h>

namespace BenchHeap {

// Call first thing in main, before anything is allocated and freed.
inline void KeepFreedMemory() {
    mallopt(M_MMAP_THRESHOLD, 32 * 1024 * 1024);  // glibc's largest
    mallopt(M_TRIM_THRESHOLD, 1024 * 1024 * 1024);
}

// Minor page faults of this process so far.
inline long MinorFaults() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_minflt;
}

// Page faults of one call of `work`.
template <class Work>
long FaultsOf(Work&& work) {
    const long before = MinorFaults();
    work();
    return MinorFaults() - before;
}

}  // namespace BenchHeap

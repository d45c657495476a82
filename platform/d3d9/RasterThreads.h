#pragma once
// The threads the software device rasterises on: a frame's draws are
// replayed band by band, each band of target rows on one thread. A pixel is
// always drawn by one thread, in draw order, so the picture is the same
// whatever the number of threads.
#include <cstdint>
#include <functional>

namespace SoftD3D {

// Threads used for each flush of queued draws; 0 (the default) means as
// many as the work pays for, at most one per processor core. 1 draws on the
// calling thread alone.
void SetRasterizerThreads(int threads);
int RasterizerThreads();

// The threads to use for about `pixels` pixels of work: the number set, or
// by default one for each million or so, at most one per core. Waking
// a thread costs more than a small job gains from it.
int ThreadsFor(int64_t pixels);

// Calls work(0) ... work(count - 1), spread over at most `threads` threads,
// the calling thread among them, and returns when all have returned.
void RunBands(int count, int threads, const std::function<void(int)>& work);

}  // namespace SoftD3D

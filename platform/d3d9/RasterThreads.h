#pragma once
// The threads the software device rasterises on: a frame's draws are
// replayed band by band, each band of target rows on one thread. A pixel is
// always drawn by one thread, in draw order, so the picture is the same
// whatever the number of threads.
#include <functional>

namespace SoftD3D {

// Threads used for each flush of queued draws; 0 (the default) means one
// per processor core. 1 draws on the calling thread alone.
void SetRasterizerThreads(int threads);
int RasterizerThreads();

// Calls work(0) ... work(count - 1), spread over the rasteriser threads and
// the calling thread, and returns when all have returned.
void RunBands(int count, const std::function<void(int)>& work);

}  // namespace SoftD3D

#pragma once
// The one worker thread: it loads the queued groups one after another
// through the application's blocking group load while the loading screen
// shows progress. The state is process-wide. The busy flag, changed only by
// interlocked operations, keeps the main thread from queueing or starting a
// run while one is going on; the load queue and the expected total are
// written by the main thread only while no run is going on, and read by the
// loader only during its run.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class cResGroup;

// Starts a run over the queued groups: 0 when nothing is queued, else whether
// the thread started. Waits while a run is going on. When the thread cannot
// be started the pass ends at once and the queue is kept for the next start.
int32_t StartResourceLoader();
// The thread body; the argument is not used.
void ResourceLoaderThread(void* argument);

namespace ResourceLoader {

// Sleeps in 1 ms steps while a run is going on.
void WaitUntilIdle();
// Appends the group to the queue and adds its count to the expected total.
// Only while idle.
void Enqueue(const std::shared_ptr<cResGroup>& group, int32_t resourceCount);
// Whether a group of that name is in the run going on.
bool IsInProgress(const std::string& name);
// The records the queued groups will load.
int32_t GetExpectedTotal();
// Whether the calling thread is the loader thread.
bool IsLoaderThread();

}  // namespace ResourceLoader

}  // namespace Engine

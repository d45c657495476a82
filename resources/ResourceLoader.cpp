#include "resources/ResourceLoader.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include "app/AppBase.h"
#include "foundation/Locks.h"
#include "foundation/OSFunctions.h"
#include "foundation/Threads.h"
#include "resources/ResGroup.h"

namespace Engine {

namespace {

struct QueueEntry {
    std::string name;
    // Shared, so that a group whose holders and manager went stays valid
    // until its run has ended.
    std::shared_ptr<cResGroup> group;
};

struct LoaderState {
    LoaderState() { InitLock(&loaderLock); }

    // Held by the loader thread for its whole run.
    CRITICAL_SECTION loaderLock;
    // 1 from the start of a run until the thread has finished it.
    volatile LONG busy = 0;
    // The queue and the expected total: main thread while idle, loader
    // thread during its run. The lock only orders the two.
    std::mutex queueLock;
    std::vector<QueueEntry> queue;
    int32_t expectedTotal = 0;
    // The names of the run going on. A lock of its own, not the loader lock,
    // so that TryUnload on the main thread never waits for a whole run.
    std::mutex progressLock;
    std::vector<std::string> inProgress;
};

// Never destroyed: a detached loader thread may still leave its locks while
// the process's statics are torn down.
LoaderState& Loader() {
    static LoaderState* state = new LoaderState();
    return *state;
}

thread_local bool tLoaderThread = false;

bool IsBusy() {
    return AtomicCompareExchange(&Loader().busy, 1, 1) != 0;
}

}  // namespace

namespace ResourceLoader {

void WaitUntilIdle() {
    while (IsBusy()) SleepMs(1);
}

void Enqueue(const std::shared_ptr<cResGroup>& group, int32_t resourceCount) {
    LoaderState& state = Loader();
    std::lock_guard<std::mutex> lock(state.queueLock);
    state.expectedTotal += resourceCount;
    state.queue.push_back(QueueEntry{group->GetName(), group});
}

bool IsInProgress(const std::string& name) {
    LoaderState& state = Loader();
    std::lock_guard<std::mutex> lock(state.progressLock);
    return std::find(state.inProgress.begin(), state.inProgress.end(), name) !=
           state.inProgress.end();
}

int32_t GetExpectedTotal() {
    LoaderState& state = Loader();
    std::lock_guard<std::mutex> lock(state.queueLock);
    return state.expectedTotal;
}

bool IsLoaderThread() {
    return tLoaderThread;
}

}  // namespace ResourceLoader

int32_t StartResourceLoader() {
    LoaderState& state = Loader();
    ResourceLoader::WaitUntilIdle();
    int32_t total = 0;
    {
        std::lock_guard<std::mutex> lock(state.queueLock);
        if (state.queue.empty()) return 0;
        total = state.expectedTotal;
    }
    AtomicExchange(&state.busy, 1);
    AppBase* application = AppBase::GetInstance();
    if (application != nullptr) application->BeginLoading(total);
    if (StartThread(ResourceLoaderThread, nullptr, 0)) return 1;
    // No thread: the pass ends here and the queue waits for the next start,
    // instead of leaving the flag set and every later queueing call asleep.
    AtomicExchange(&state.busy, 0);
    if (application != nullptr) application->OnLoadingDone();
    return 0;
}

void ResourceLoaderThread(void* /*argument*/) {
    LoaderState& state = Loader();
    tLoaderThread = true;
    AcquireLock(&state.loaderLock);
    std::vector<QueueEntry> queue;
    {
        std::lock_guard<std::mutex> lock(state.queueLock);
        queue = state.queue;
    }
    {
        std::lock_guard<std::mutex> lock(state.progressLock);
        for (const QueueEntry& entry : queue) state.inProgress.push_back(entry.name);
    }
    for (const QueueEntry& entry : queue) entry.group->LoadNow();
    for (const QueueEntry& entry : queue) entry.group->ForgetLoaderState();
    {
        std::lock_guard<std::mutex> lock(state.progressLock);
        state.inProgress.clear();
    }
    {
        std::lock_guard<std::mutex> lock(state.queueLock);
        state.queue.clear();
        state.expectedTotal = 0;
    }
    // The groups go before the flag drops: once it is 0 the main thread may
    // destroy the manager and the application.
    queue.clear();
    if (AppBase* application = AppBase::GetInstance()) application->OnLoadingDone();
    AtomicExchange(&state.busy, 0);
    ReleaseLock(&state.loaderLock);
}

}  // namespace Engine

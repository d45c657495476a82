#include "platform/d3d9/RasterThreads.h"

#if defined(__linux__)
#include <sched.h>
#endif

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace SoftD3D {
namespace {

std::atomic<int> gThreads{0};

// Pixels of work worth waking one more thread for: a wake and its sleep cost
// about as much as drawing tens of thousands of pixels on a loaded machine,
// and a frame's work is done well within a refresh on few threads.
constexpr int64_t kPixelsPerThread = 1024 * 1024;

// Worker threads shared by every device, started as they are first needed.
// One batch of bands runs at a time. Bands are handed out one by one, so the
// calling thread never waits for a worker that has not woken yet: it takes
// the bands left over itself and waits only for bands already begun. Only as
// many workers are woken as the batch may use.
class BandPool {
public:
    ~BandPool() {
        {
            std::lock_guard<std::mutex> lock(mMutex);
            mStopping = true;
        }
        mWake.notify_all();
        for (std::thread& worker : mWorkers) worker.join();
    }

    void Run(int count, int threads, const std::function<void(int)>& work) {
        std::lock_guard<std::mutex> batch(mBatchMutex);
        const int helpers = std::min(threads, count) - 1;
        uint64_t generation;
        {
            std::lock_guard<std::mutex> lock(mMutex);
            while (int(mWorkers.size()) < helpers) mWorkers.emplace_back([this] { Serve(); });
            mWork = &work;
            mCount = count;
            mNext = 0;
            mFinished = 0;
            mHelpers = helpers;
            mJoined = 0;
            generation = ++mGeneration;
        }
        for (int i = 0; i < helpers; ++i) mWake.notify_one();
        Work(generation);
        std::unique_lock<std::mutex> lock(mMutex);
        mDone.wait(lock, [this] { return mFinished == mCount; });
        mWork = nullptr;
    }

private:
    // Runs bands of the batch `generation` until none is left to begin.
    void Work(uint64_t generation) {
        for (;;) {
            const std::function<void(int)>* work;
            int band;
            {
                std::lock_guard<std::mutex> lock(mMutex);
                if (mGeneration != generation || !mWork || mNext >= mCount) return;
                work = mWork;
                band = mNext++;
            }
            (*work)(band);
            std::lock_guard<std::mutex> lock(mMutex);
            if (++mFinished == mCount) mDone.notify_all();
        }
    }

    void Serve() {
        uint64_t seen = 0;
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(mMutex);
                // Only mHelpers workers join a batch, whichever wake first.
                mWake.wait(
                    lock, [&] { return mStopping || (mGeneration != seen && mJoined < mHelpers); });
                if (mStopping) return;
                seen = mGeneration;
                ++mJoined;
            }
            Work(seen);
        }
    }

    std::mutex mBatchMutex;  // one batch at a time
    std::mutex mMutex;       // guards everything below
    std::condition_variable mWake, mDone;
    std::vector<std::thread> mWorkers;
    const std::function<void(int)>* mWork = nullptr;  // null between batches
    int mCount = 0;
    int mNext = 0;      // the next band to begin
    int mFinished = 0;  // bands done
    int mHelpers = 0;   // workers the batch may use
    int mJoined = 0;    // workers that joined it
    uint64_t mGeneration = 0;
    bool mStopping = false;
};

BandPool& Pool() {
    static BandPool pool;
    return pool;
}

}  // namespace

void SetRasterizerThreads(int threads) {
    gThreads = std::max(threads, 0);
}

int RasterizerThreads() {
    const int set = gThreads;
    if (set > 0) return set;
#if defined(__linux__)
    // The cores this process may run on, not every core of the machine.
    cpu_set_t cores;
    if (sched_getaffinity(0, sizeof cores, &cores) == 0) return std::max(1, CPU_COUNT(&cores));
#endif
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int ThreadsFor(int64_t pixels) {
    const int set = gThreads;
    if (set > 0) return set;
    return int(std::clamp<int64_t>(pixels / kPixelsPerThread, 1, RasterizerThreads()));
}

void RunBands(int count, int threads, const std::function<void(int)>& work) {
    if (threads <= 1 || count <= 1) {
        for (int band = 0; band < count; ++band) work(band);
        return;
    }
    Pool().Run(count, threads, work);
}

}  // namespace SoftD3D

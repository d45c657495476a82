#pragma once
// A run-time resource group: one per group name, kept in the manager's
// registry. The main thread queues, holds and unloads it; the loader thread
// marks it loaded, so the flags and the holder count are atomic.
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

namespace Engine {

class ResourceManager;

// How groups reach their manager: they may outlive it (screens hold them),
// so the manager clears the pointer when it goes.
struct ResourceManagerLink {
    std::mutex mutex;
    ResourceManager* manager = nullptr;
};

class cResGroup : public std::enable_shared_from_this<cResGroup> {
public:
    cResGroup(std::string name, std::shared_ptr<ResourceManagerLink> link);
    // With no holders left, tries to unload.
    ~cResGroup();
    cResGroup(const cResGroup&) = delete;
    cResGroup& operator=(const cResGroup&) = delete;

    const std::string& GetName() const { return mName; }
    bool IsLoadedFlag() const { return mLoaded; }
    bool IsQueued() const { return mQueued; }
    int32_t GetHolders() const { return mHolders; }

    // Waits while a loader run is going on, then queues the group unless it
    // is loaded or queued. Always true.
    bool QueueForLoading();
    // False while the group is in the loader's run, held more than once or
    // queued; true when it was not loaded or has been released.
    bool TryUnload();
    // Loads the group on the calling thread unless it is loaded; it is then
    // loaded and not queued, whatever the result.
    void LoadNow();
    void AddHolder() { ++mHolders; }
    // Set when the group's load has ended, whatever its result.
    void MarkLoaded();
    // The loader thread's per-thread state in the manager goes with its run.
    void ForgetLoaderState();

    static bool QueueHeld(const std::shared_ptr<cResGroup>& group);
    static bool IsLoaded(const std::shared_ptr<cResGroup>& group);
    // Tries to unload, gives back one holder and empties the handle.
    static void ReleaseHolder(std::shared_ptr<cResGroup>& group);

private:
    const std::string mName;
    std::shared_ptr<ResourceManagerLink> mLink;
    std::atomic<bool> mLoaded{false};
    std::atomic<bool> mQueued{false};
    std::atomic<int32_t> mHolders{0};
};

}  // namespace Engine

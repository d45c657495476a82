/*
 * Tracks one group's load state for screens and the loader. The manager's GetGroup counts holders
 * up and ReleaseHolder counts them down. Queuing hands the group and its resource count to
 * ResourceLoader, and unloading deletes the group's resources through the manager. The manager is
 * reached only through the link, whose pointer is read under its mutex and skipped once cleared.
 */
#include "resources/ResGroup.h"

#include "app/AppBase.h"
#include "resources/ResourceLoader.h"
#include "resources/ResourceManager.h"

namespace Engine {

cResGroup::cResGroup(std::string name, std::shared_ptr<ResourceManagerLink> link)
    : mName(std::move(name)), mLink(std::move(link)) {}

cResGroup::~cResGroup() {
    // The count is cleared so the final unload is decided by the loader run and the loaded and
    // queued flags alone.
    mHolders = 0;
    TryUnload();
}

bool cResGroup::QueueForLoading() {
    ResourceLoader::WaitUntilIdle();
    if (mLoaded || mQueued) return true;
    int32_t count = 0;
    {
        std::lock_guard<std::mutex> lock(mLink->mutex);
        if (mLink->manager != nullptr) count = mLink->manager->CountGroupResources(mName);
    }
    // The queue keeps the group alive until its run has ended.
    ResourceLoader::Enqueue(shared_from_this(), count);
    mQueued = true;
    return true;
}

bool cResGroup::TryUnload() {
    if (ResourceLoader::IsInProgress(mName)) return false;
    if (!mLoaded) return true;
    // The limit is above 1 because ReleaseHolder calls this before taking its own holder away, so
    // the last holder arrives with a count of 1.
    if (mHolders > 1 || mQueued) return false;
    {
        // DeleteGroup takes the resource lock only, never the device lock,
        // so holding the link across it cannot block a frame.
        std::lock_guard<std::mutex> lock(mLink->mutex);
        if (mLink->manager != nullptr) mLink->manager->DeleteGroup(mName);
    }
    mLoaded = false;
    return true;
}

void cResGroup::LoadNow() {
    if (mLoaded) return;
    if (AppBase* application = AppBase::GetInstance()) {
        application->LoadGroupBlocking(mName);
    } else {
        // No application (tools, tests): the manager loads it without progress.
        ResourceManager* manager = nullptr;
        {
            std::lock_guard<std::mutex> lock(mLink->mutex);
            manager = mLink->manager;
        }
        // The pointer is copied out so the load runs without the link's mutex held.
        if (manager != nullptr) manager->LoadGroup(mName);
    }
    MarkLoaded();
}

void cResGroup::MarkLoaded() {
    mLoaded = true;
    mQueued = false;
}

void cResGroup::ForgetLoaderState() {
    std::lock_guard<std::mutex> lock(mLink->mutex);
    if (mLink->manager != nullptr) mLink->manager->ForgetThreadState();
}

bool cResGroup::QueueHeld(const std::shared_ptr<cResGroup>& group) {
    return group ? group->QueueForLoading() : false;
}

bool cResGroup::IsLoaded(const std::shared_ptr<cResGroup>& group) {
    return group ? group->IsLoadedFlag() : false;
}

void cResGroup::ReleaseHolder(std::shared_ptr<cResGroup>& group) {
    if (!group) return;
    group->TryUnload();
    --group->mHolders;
    group.reset();
}

}  // namespace Engine

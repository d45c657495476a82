/*
 * Constructs and tears down the manager, keeps each thread's parse and error state, and frees
 * payloads by group. Freeing always runs in two stages: payloads are moved into a PayloadBin while
 * the resource lock and then the record lock are held, and LetGo frees them after both locks are
 * left, returning sound slots under the sound lock. The destructor waits for a loader run and
 * detaches the link that groups use to reach the manager.
 */
#include "resources/ResourceManager.h"

#include "app/SoundManager.h"
#include "foundation/XMLParser.h"
#include "graphics/Font.h"
#include "graphics/Image.h"
#include "graphics/SimpleFont.h"
#include "resources/ResGroup.h"
#include "resources/ResInstance.h"
#include "resources/ResourceLoader.h"
#include "resources/ResourceLock.h"

namespace Engine {

CRITICAL_SECTION* ResourceLock() {
    // Never destroyed: the loader thread may hold it while statics go.
    static CRITICAL_SECTION* section = InitLock(new CRITICAL_SECTION);
    return section;
}

ResourceManager::ResourceManager() : mLink(std::make_shared<ResourceManagerLink>()) {
    mLink->manager = this;
}

ResourceManager::~ResourceManager() {
    // The loader uses this manager until its run ends.
    if (!ResourceLoader::IsLoaderThread()) ResourceLoader::WaitUntilIdle();
    {
        std::lock_guard<std::mutex> lock(mLink->mutex);
        mLink->manager = nullptr;
    }
    PayloadBin bin;
    {
        ScopedLock payloads(ResourceLock());
        std::lock_guard<std::mutex> lock(mRecordLock);
        // An empty name matches every record, so all payloads go, whatever their group.
        ReleaseInMap(mImages, std::string(), bin);
        ReleaseInMap(mSounds, std::string(), bin);
        ReleaseInMap(mFonts, std::string(), bin);
        ReleaseInMap(mMusic, std::string(), bin);
        ReleaseInMap(mParticles, std::string(), bin);
    }
    LetGo(bin);
    mInstances.clear();
    mGroups.clear();
    mGroupLists.clear();
}

// A thread's entry is created on its first call.
ResourceManager::ThreadState& ResourceManager::State() {
    std::lock_guard<std::mutex> lock(mStateLock);
    // Map nodes stay put while others are added, and only the owning thread
    // reads or writes its own entry.
    return mStates[std::this_thread::get_id()];
}

void ResourceManager::ForgetThreadState() {
    std::lock_guard<std::mutex> lock(mStateLock);
    mStates.erase(std::this_thread::get_id());
}

bool ResourceManager::FormatError(const std::string& message) {
    ThreadState& state = State();
    // A quiet thread records neither the failure flag nor the text.
    if (state.quiet) return false;
    state.failed = true;
    if (state.parser == nullptr) {
        state.error = message;
        return false;
    }
    state.error = "ResourceManager::" + message + " on Line " +
                  std::to_string(state.parser->GetCurrentLine());
    const std::string file = state.parser->GetFileName();
    if (!file.empty()) state.error += " in File '" + file + "'";
    return false;
}

std::string ResourceManager::GetLastError() {
    return State().error;
}

bool ResourceManager::IsLoadFailed() {
    return State().failed;
}

std::shared_ptr<SoundManager> ResourceManager::Sounds() {
    // With no source set, LoadSound finds no slot and returns false.
    return mSoundSource ? mSoundSource() : nullptr;
}

template <class Record>
void ResourceManager::ReleaseInMap(ResMap<Record>& map, const std::string& name,
                                   PayloadBin& bin) {
    for (auto& entry : map)
        if (name.empty() || entry.second->mGroup == name) entry.second->ReleasePayload(bin);
}

void ResourceManager::LetGo(PayloadBin& bin) {
    if (!bin.sounds.empty()) {
        // Releasing under the sound lock keeps a freed slot from being chosen by LoadSound partway
        // through.
        std::lock_guard<std::mutex> lock(mSoundLock);
        if (const std::shared_ptr<SoundManager> sounds = Sounds())
            for (int32_t id : bin.sounds) sounds->ReleaseSound(id);
    }
    bin.sounds.clear();
    // Images and fonts may take the device lock as they go.
    bin.objects.clear();
}

// Records stay declared; only the payloads of records whose group equals the name are freed.
void ResourceManager::DeleteGroup(const std::string& name) {
    PayloadBin bin;
    {
        ScopedLock payloads(ResourceLock());
        std::lock_guard<std::mutex> lock(mRecordLock);
        ReleaseInMap(mImages, name, bin);
        ReleaseInMap(mSounds, name, bin);
        ReleaseInMap(mFonts, name, bin);
        ReleaseInMap(mMusic, name, bin);
        ReleaseInMap(mParticles, name, bin);
    }
    LetGo(bin);
}

}  // namespace Engine

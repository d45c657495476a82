// Group loads step by step on the calling thread, the group registry and the
// shared group instances.
#include "graphics/Image.h"
#include "resources/ResGroup.h"
#include "resources/ResInstance.h"
#include "resources/ResourceLoader.h"
#include "resources/ResourceLock.h"
#include "resources/ResourceManager.h"

namespace Engine {

// Points the calling thread's state at the start of the group's list; operator[] makes an empty
// list for an unknown name, so the first step finds nothing.
void ResourceManager::StartLoadGroup(const std::string& name) {
    ThreadState& state = State();
    state.error.clear();
    state.failed = false;
    state.sectionId = name;
    state.groupName = name;
    state.hasGroup = true;
    state.readPosition = 0;
    std::lock_guard<std::mutex> lock(mRecordLock);
    mGroupLists[name];
}

bool ResourceManager::LoadNextResource() {
    ThreadState& state = State();
    if (state.failed || !state.hasGroup) return false;
    for (;;) {
        BaseRes* record = nullptr;
        {
            std::lock_guard<std::mutex> lock(mRecordLock);
            // The record lock is held only to fetch the next record, so loads run without it; the
            // list is re-read each step, and the position moves past every record fetched.
            const GroupList& list = mGroupLists[state.groupName];
            if (state.readPosition >= list.size()) return false;
            record = list[state.readPosition++];
        }
        // Each image costs a step, loaded or not; sounds with an id other than -1, fonts that
        // already have a font and other kinds are passed over inside the loop.
        switch (record->mKind) {
            case ResourceKind::Image:
                EnsureImageLoaded(static_cast<ImageRes&>(*record), 0);
                return true;
            case ResourceKind::Sound: {
                auto& sound = static_cast<SoundRes&>(*record);
                if (sound.mSoundId != -1) break;
                LoadSound(sound);
                return true;
            }
            case ResourceKind::Font: {
                auto& font = static_cast<FontRes&>(*record);
                bool loaded = false;
                {
                    ScopedLock payloads(ResourceLock());
                    // The font pointer is read under the resource lock, which is released before
                    // LoadFont.
                    loaded = font.mFont != nullptr;
                }
                if (loaded) break;
                LoadFont(font);
                return true;
            }
            default:
                break;
        }
    }
}

bool ResourceManager::LoadGroup(const std::string& name) {
    ThreadState& state = State();
    state.error.clear();
    state.failed = false;
    {
        std::lock_guard<std::mutex> lock(mRecordLock);
        // An unknown group fails here instead of being made empty by StartLoadGroup.
        if (mGroupLists.find(name) == mGroupLists.end()) return false;
    }
    StartLoadGroup(name);
    while (LoadNextResource()) {
    }
    // A step returns false once failed is set, which ends the loop with the failure reported here.
    return !state.failed;
}

int32_t ResourceManager::CountGroupResources(const std::string& name) {
    std::lock_guard<std::mutex> lock(mRecordLock);
    int32_t count = 0;
    const auto countIn = [&](const auto& map) {
        for (const auto& entry : map)
            if (name.empty() || entry.second->mGroup == name) ++count;
    };
    countIn(mImages);
    countIn(mSounds);
    countIn(mFonts);
    return count;
}

std::shared_ptr<cResGroup> ResourceManager::FindGroup(const std::string& name) {
    std::lock_guard<std::mutex> lock(mRecordLock);
    for (const std::shared_ptr<cResGroup>& group : mGroups)
        if (group->GetName() == name) return group;
    return nullptr;
}

std::shared_ptr<cResGroup> ResourceManager::CreateGroup(const std::string& name) {
    // A name already registered yields null, not a second group.
    if (FindGroup(name)) return nullptr;
    auto group = std::make_shared<cResGroup>(name, mLink);
    std::lock_guard<std::mutex> lock(mRecordLock);
    mGroups.push_back(group);
    return group;
}

std::shared_ptr<cResGroup> ResourceManager::GetGroup(const std::string& name) {
    std::shared_ptr<cResGroup> group = FindGroup(name);
    if (!group) group = CreateGroup(name);
    // Each call adds a holder, whether the group was found or created; the cResInstance that keeps
    // the result gives it back on destruction.
    group->AddHolder();
    return group;
}

std::shared_ptr<cResInstance> ResourceManager::CreateGroupInstance(const std::string& name) {
    return std::make_shared<cResInstance>(GetGroup(name));
}

// The cache holds weak pointers, so screens share one instance while any of them holds it; once
// the last lets go, the next request makes a fresh instance and takes a new holder.
std::shared_ptr<cResInstance> ResourceManager::GetGroupInstance(const std::string& name) {
    {
        std::lock_guard<std::mutex> lock(mRecordLock);
        const auto cached = mInstances.find(name);
        if (cached != mInstances.end())
            if (std::shared_ptr<cResInstance> instance = cached->second.lock()) return instance;
    }
    std::shared_ptr<cResInstance> instance = CreateGroupInstance(name);
    std::lock_guard<std::mutex> lock(mRecordLock);
    mInstances[name] = instance;
    return instance;
}

std::shared_ptr<ResourceGroup> ResourceManager::GetGroupByName(const std::string& name) {
    return GetGroupInstance(name);
}

void ResourceManager::LoadGroupNow(const std::shared_ptr<ResourceGroup>& group) {
    // Only the manager's own instances are loaded; any other ResourceGroup is ignored.
    if (auto* instance = dynamic_cast<cResInstance*>(group.get())) instance->LoadNow();
}

void ResourceManager::StartResourceLoader() {
    Engine::StartResourceLoader();
}

void ResourceManager::WaitForResourceLoader() {
    // The loader thread skips the wait, which would be on its own run.
    if (!ResourceLoader::IsLoaderThread()) ResourceLoader::WaitUntilIdle();
}

}  // namespace Engine

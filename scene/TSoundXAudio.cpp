/*
 * Resolves a path to a sound id through the resource manager and takes an instance from the sound
 * manager, keeping both in a SharedSound that clones hold through one shared pointer. PlayOnce,
 * StopSound and SetVolume act on that shared instance. PlayOnce first replaces an instance the
 * manager has released, carrying over the last volume set. SetSound releases the shared instance
 * for every holder before this content takes a record of its own.
 */
#include "scene/TSoundXAudio.h"

#include "app/IResourceManager.h"
#include "app/SoundInstance.h"
#include "app/SoundManager.h"
#include "app/System.h"

namespace Engine {

struct TSoundXAudio::SharedSound {
    SharedSound(std::shared_ptr<SoundInstance> sound, int32_t id)
        : instance(std::move(sound)), soundId(id) {}
    SharedSound(const SharedSound&) = delete;
    SharedSound& operator=(const SharedSound&) = delete;
    ~SharedSound() { Release(); }

    void Release() {
        // The check keeps an instance already released, by the manager or by SetSound, from being
        // released twice.
        if (instance && !instance->IsReleased()) instance->Release();
    }

    std::shared_ptr<SoundInstance> instance;  // never empty
    int32_t soundId;
    float volume = 1.0f;  // the last fade volume given
};

namespace {

std::shared_ptr<SoundInstance> NewInstance(int32_t soundId) {
    // -1 is what SoundIdOf gives without a resource manager.
    if (soundId < 0) return nullptr;
    const std::shared_ptr<SoundManager> sounds = System::GetSoundManager();
    return sounds ? sounds->GetSoundInstance(static_cast<uint32_t>(soundId)) : nullptr;
}

int32_t SoundIdOf(const std::string& path) {
    const std::shared_ptr<IResourceManager> resources = System::GetResourceManager();
    return resources ? resources->GetSoundId(path) : -1;
}

}  // namespace

TSoundXAudio::TSoundXAudio(const std::string& path) {
    TakeSound(path);
}

TSoundXAudio::~TSoundXAudio() = default;

std::unique_ptr<TClipContent> TSoundXAudio::Clone() const {
    return std::make_unique<TSoundXAudio>(*this);
}

std::shared_ptr<SoundInstance> TSoundXAudio::GetInstance() const {
    return mSound ? mSound->instance : nullptr;
}

void TSoundXAudio::SetSound(const std::string& path) {
    // mPath changes only when an instance is taken, so the path compared is the last one that gave
    // an instance.
    if (path == mPath) return;
    if (mSound) {
        // The copies sharing it lose it too.
        mSound->Release();
        mStarted = false;
    }
    // Other copies keep the old record, now with a released instance, which their next PlayOnce
    // replaces.
    mSound.reset();
    TakeSound(path);
}

void TSoundXAudio::TakeSound(const std::string& path) {
    const int32_t soundId = SoundIdOf(path);
    if (std::shared_ptr<SoundInstance> instance = NewInstance(soundId)) {
        // A new record, so this content no longer shares with its earlier copies.
        mSound = std::make_shared<SharedSound>(std::move(instance), soundId);
        mPath = path;
    }
}

void TSoundXAudio::PlayOnce() {
    if (!mSound) return;
    if (mSound->instance->IsReleased()) {
        // Its channel went back to the manager when the last play ended.
        std::shared_ptr<SoundInstance> fresh = NewInstance(mSound->soundId);
        if (!fresh) return;
        // The fresh instance starts at the volume last stored by SetVolume.
        fresh->SetFadeVolume(mSound->volume);
        // Swapping it inside the shared record gives every copy the new instance.
        mSound->instance = std::move(fresh);
    }
    mSound->instance->Play(false, true);
    mStarted = true;
}

void TSoundXAudio::StopSound() {
    if (mSound) mSound->instance->Stop();
    mStarted = false;
}

void TSoundXAudio::SetVolume(float volume) {
    if (!mSound) return;
    mSound->instance->SetFadeVolume(volume);
    // The instance's own value is read back rather than the argument, so a later fresh instance
    // gets the kept value, e.g. 1.5 comes back as 1.
    mSound->volume = mSound->instance->GetFadeVolume();
}

}  // namespace Engine

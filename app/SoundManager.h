#pragma once
// Sound effects: up to 256 decoded sounds in numbered slots (ids 0..255),
// played through at most 32 channels. The platform services make it; the
// resource manager loads sounds into it; the application, particle systems
// and sound clips play instances of it.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {

class SoundInstance;

class SoundManager {
public:
    virtual ~SoundManager() = default;
    // True also when the system's sound library is missing (sound stays
    // off); false when the device cannot be made.
    virtual bool Initialize() = 0;
    virtual bool IsInitialized() = 0;
    // The id of the slot loaded from path, loading it into the highest free
    // slot when none is; -1 on failure.
    virtual int32_t FindSoundByFile(const std::string& path) = 0;
    // path comes without extension; ".ogg", ".wav" and ".au" are tried.
    virtual bool LoadSound(uint32_t id, const std::string& path) = 0;
    virtual void ReleaseSound(int32_t id) = 0;
    // The effects volume, kept in [0, 1].
    virtual void SetVolume(float volume) = 0;
    virtual bool SetBaseVolume(uint32_t id, float volume) = 0;
    virtual bool SetBasePan(uint32_t id, int32_t pan) = 0;
    // Empty when the sound is not loaded or no channel is free.
    virtual std::shared_ptr<SoundInstance> GetSoundInstance(uint32_t id) = 0;
    // The sound's length in seconds.
    virtual float ProbeInstance(int32_t id) = 0;
    virtual void ReleaseSounds() = 0;
    virtual void ReleaseChannels() = 0;
    virtual float GetMasterVolume() = 0;
    // Stored as given; the application passes 0 while muted.
    virtual void SetMasterVolume(float volume) = 0;
    virtual void DoNothing() = 0;
    virtual void StopAllSounds() = 0;
    // The lowest free id; -1 when all are in use.
    virtual int32_t GetFreeSoundId() = 0;
    virtual int32_t GetNumSounds() = 0;
    virtual void SetMuted(bool muted) = 0;
    // Once per frame.
    virtual void UpdateFades(float dt) = 0;
};

}  // namespace Engine

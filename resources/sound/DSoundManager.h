#pragma once
// Sound effects over DirectSound, loaded at run time from "dsound.dll":
// 256 slots of decoded sounds and 32 channels of instances. Without the
// library or a device it runs silent: loads succeed and instances play
// nothing.
//
// Threads: the loader thread loads sounds while the main thread plays them;
// the slot tables and the channels are guarded by mLock. Decoding runs
// outside the lock; only the finished buffer is put into its slot under it.
#include <array>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>

#include "app/SoundManager.h"

struct IDirectSound;
struct IDirectSoundBuffer;

namespace Engine {

class DSoundInstance;

class DSoundManager : public SoundManager {
public:
    static constexpr int32_t kSoundCount = 256;
    static constexpr int32_t kChannelCount = 32;

    DSoundManager();
    ~DSoundManager() override;
    DSoundManager(const DSoundManager&) = delete;
    DSoundManager& operator=(const DSoundManager&) = delete;

    bool Initialize() override;
    bool IsInitialized() override;
    int32_t FindSoundByFile(const std::string& path) override;
    bool LoadSound(uint32_t id, const std::string& path) override;
    void ReleaseSound(int32_t id) override;
    void SetVolume(float volume) override;
    bool SetBaseVolume(uint32_t id, float volume) override;
    bool SetBasePan(uint32_t id, int32_t pan) override;
    std::shared_ptr<SoundInstance> GetSoundInstance(uint32_t id) override;
    float ProbeInstance(int32_t id) override;
    void ReleaseSounds() override;
    void ReleaseChannels() override;
    float GetMasterVolume() override;
    void SetMasterVolume(float volume) override;
    void DoNothing() override;
    void StopAllSounds() override;
    int32_t GetFreeSoundId() override;
    int32_t GetNumSounds() override;
    void SetMuted(bool muted) override;
    void UpdateFades(float dt) override;

    // The readers: each puts the file's samples into the slot's buffer and
    // answers false when the file is missing, of another kind or damaged
    // (the slot is then left empty).
    bool LoadOGG(uint32_t id, const std::string& path);
    bool LoadWAV(uint32_t id, const std::string& path);
    bool LoadAU(uint32_t id, const std::string& path);

    // For the instances: the device (null without one) and the factors
    // that multiply every instance's volume.
    IDirectSound* GetDevice();
    void GetVolumeFactors(float& effects, float& master, float& mute);

private:
    int32_t FindFreeChannel();
    void ReleaseFinishedChannels();
    void ApplyVolumeToChannels();
    void ReleaseDevice();
    // A static PCM buffer of the readers' description, or null when the
    // device refuses it.
    IDirectSoundBuffer* CreateBuffer(uint16_t channels, uint32_t rate, uint16_t bits,
                                     uint32_t bytes);
    // Unlocks a reader's buffer; when that worked and the reader filled it,
    // puts it into the slot (releasing what was there) and answers true,
    // else lets it go.
    bool KeepBuffer(uint32_t id, IDirectSoundBuffer* buffer, uint8_t* data, uint32_t bytes,
                    bool filled);

    std::recursive_mutex mLock;
    std::array<IDirectSoundBuffer*, kSoundCount> mBuffers{};               // guarded by mLock
    std::array<std::string, kSoundCount> mFileNames;                       // guarded by mLock
    std::array<float, kSoundCount> mBaseVolumes{};                         // guarded by mLock
    std::array<int32_t, kSoundCount> mBasePans{};                          // guarded by mLock
    std::array<std::shared_ptr<DSoundInstance>, kChannelCount> mChannels;  // guarded by mLock
    float mMasterVolume = 1.0f;
    float mEffectsVolume = 1.0f;
    float mMuteFactor = 1.0f;
    uint32_t mLastSweepTime = 0;
    IDirectSound* mDevice = nullptr;  // set by Initialize on the main thread
    void* mModule = nullptr;          // "dsound.dll" while loaded
};

// The factory of the service locator's sound manager.
std::shared_ptr<SoundManager> CreateDSoundManager();

}  // namespace Engine

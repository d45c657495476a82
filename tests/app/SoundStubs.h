/*
 * Gives tests do-nothing implementations of the engine's sound interfaces, so a fake can derive
 * from one and override only the calls it records. Every method answers with a fixed value, and no
 * state is kept between calls.
 */
#pragma once
// Sound manager and instance that accept every call and do nothing; fakes
// override only what their test watches.
#include <memory>
#include <string>

#include "app/SoundInstance.h"
#include "app/SoundManager.h"

namespace EngineTest {

class SoundInstanceStub : public Engine::SoundInstance {
public:
    void Release() override {}
    void SetVolume(float) override {}
    void SetPan(int32_t) override {}
    void AdjustPitch(float) override {}
    void SetFadeVolume(float) override {}
    void SetPanOffset(int32_t) override {}
    float GetDuration() override { return 0.0f; }
    // Play always reports false, so a caller sees a sound that did not start.
    bool Play(bool, bool) override { return false; }
    void Stop() override {}
    void Pause() override {}
    bool IsPlaying() override { return false; }
    bool IsReleased() override { return false; }
    float GetFadeVolume() override { return 1.0f; }
    void FadeTick(float) override {}
    void SetFadeStep(float) override {}
};

// FakeSound in the locator tests derives from this stub and adds only its log entries.
class SoundManagerStub : public Engine::SoundManager {
public:
    bool Initialize() override { return true; }
    bool IsInitialized() override { return false; }
    // Lookups find nothing: FindSoundByFile gives -1 and GetSoundInstance gives a null pointer, so
    // any caller in a test must cope with a missing sound.
    int32_t FindSoundByFile(const std::string&) override { return -1; }
    bool LoadSound(uint32_t, const std::string&) override { return true; }
    void ReleaseSound(int32_t) override {}
    void SetVolume(float) override {}
    bool SetBaseVolume(uint32_t, float) override { return true; }
    bool SetBasePan(uint32_t, int32_t) override { return true; }
    std::shared_ptr<Engine::SoundInstance> GetSoundInstance(uint32_t) override { return nullptr; }
    float ProbeInstance(int32_t) override { return 0.0f; }
    void ReleaseSounds() override {}
    void ReleaseChannels() override {}
    float GetMasterVolume() override { return 1.0f; }
    void SetMasterVolume(float) override {}
    void DoNothing() override {}
    void StopAllSounds() override {}
    int32_t GetFreeSoundId() override { return 0; }
    int32_t GetNumSounds() override { return 0; }
    void SetMuted(bool) override {}
    void UpdateFades(float) override {}
};

}  // namespace EngineTest

#pragma once
// A sound instance over its own duplicate of a slot's DirectSound buffer.
// Without a buffer (no device, an empty slot, a failed duplicate) every call
// is accepted and nothing is heard. Used on the main thread; the manager
// calls into its channels' instances under its own lock.
#include <cstdint>

#include "app/SoundInstance.h"

struct IDirectSoundBuffer;

namespace Engine {

class DSoundManager;

class DSoundInstance : public SoundInstance {
public:
    // source may be null (no device).
    DSoundInstance(DSoundManager* manager, IDirectSoundBuffer* source);
    ~DSoundInstance() override;
    DSoundInstance(const DSoundInstance&) = delete;
    DSoundInstance& operator=(const DSoundInstance&) = delete;

    void Release() override;
    void SetVolume(float volume) override;
    void SetPan(int32_t pan) override;
    void AdjustPitch(float semitones) override;
    void SetFadeVolume(float volume) override;
    void SetPanOffset(int32_t offset) override;
    float GetDuration() override;
    bool Play(bool looping, bool autoRelease) override;
    void Stop() override;
    void Pause() override;
    bool IsPlaying() override;
    bool IsReleased() override;
    float GetFadeVolume() override;
    void FadeTick(float dt) override;
    void SetFadeStep(float step) override;

    // Stop as StopAllSounds does it: the auto-release flag stays, so a
    // stopped one-shot is still released by the next sweep.
    void StopKeepingAutoRelease();
    // Sends fade x volume x the manager's factors to the buffer again.
    void ApplyVolume();

private:
    void ApplyPan();

    DSoundManager* mManager;
    IDirectSoundBuffer* mSource = nullptr;  // the slot's buffer, referenced
    IDirectSoundBuffer* mBuffer = nullptr;  // our duplicate, the one played
    bool mAutoRelease = false;
    bool mHasPlayed = false;
    bool mReleased = false;
    bool mPaused = false;
    int32_t mPan = 0;
    float mVolume = 1.0f;
    int32_t mPanOffset = 0;
    float mFadeVolume = 1.0f;
    uint32_t mBaseFrequency = 44100;
    float mFadeStep = 0.0f;
};

}  // namespace Engine

#pragma once
// One sound effect held on a channel of the sound manager, with its own
// volume, pan, pitch and fade. Without a device or a buffer every call is
// accepted and nothing is heard.
#include <cstdint>

namespace Engine {

class SoundInstance {
public:
    virtual ~SoundInstance() = default;
    virtual void Release() = 0;
    virtual void SetVolume(float volume) = 0;
    virtual void SetPan(int32_t pan) = 0;
    virtual void AdjustPitch(float semitones) = 0;
    virtual void SetFadeVolume(float volume) = 0;
    virtual void SetPanOffset(int32_t offset) = 0;
    virtual float GetDuration() = 0;
    virtual bool Play(bool looping, bool autoRelease) = 0;
    virtual void Stop() = 0;
    virtual void Pause() = 0;
    virtual bool IsPlaying() = 0;
    virtual bool IsReleased() = 0;
    virtual float GetFadeVolume() = 0;
    // The fade step is per call, not per second; dt is not used.
    virtual void FadeTick(float dt) = 0;
    virtual void SetFadeStep(float step) = 0;
};

}  // namespace Engine

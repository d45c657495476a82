#pragma once
// One playing sound effect on a channel of the sound manager, as the
// application plays it.

namespace Engine {

class ISoundInstance {
public:
    virtual ~ISoundInstance() = default;
    virtual void SetPanOffset(int pan) = 0;
    // Clamped to 0..1 by the instance.
    virtual void SetVolume(float volume) = 0;
    virtual void Play(bool looping, bool releaseWhenDone) = 0;
};

}  // namespace Engine

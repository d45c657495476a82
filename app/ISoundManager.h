#pragma once
// The sound-effect manager as the application shell uses it. The service
// locator makes it with no device; window set-up initialises it once the
// window exists, and the locator releases it at shutdown.
#include <cstdint>
#include <memory>

namespace Engine {

class ISoundInstance;

class ISoundManager {
public:
    virtual ~ISoundManager() = default;
    // True also when the system's sound library is missing (sound stays
    // off); false when the device cannot be made.
    virtual bool Initialize() = 0;
    // Empty when the sound is not loaded or no channel is free.
    virtual std::shared_ptr<ISoundInstance> GetSoundInstance(uint32_t soundId) = 0;
    virtual void SetVolume(float volume) = 0;
    // Applied again to every channel.
    virtual void SetMasterVolume(float volume) = 0;
    // The fade-out step of every channel; once per frame.
    virtual void UpdateFades(float seconds) = 0;
};

}  // namespace Engine

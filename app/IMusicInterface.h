#pragma once
// The music player as the application shell uses it. The service locator
// makes it with no device opened and releases it at shutdown.

namespace Engine {

class IMusicInterface {
public:
    virtual ~IMusicInterface() = default;
    // Clamped to 0..1 and applied again to every track.
    virtual void SetVolume(float volume) = 0;
    virtual void SetMasterVolume(float volume) = 0;
    virtual void PauseAllMusic() = 0;
    // Resumes only the tracks that PauseAllMusic paused.
    virtual void ResumeAllMusic() = 0;
    // Stops and rewinds every track and clears its fade.
    virtual void StopAllMusic() = 0;
    // Group pauses, the next track of a group, fades; once per frame.
    virtual void Update(float seconds) = 0;
};

}  // namespace Engine

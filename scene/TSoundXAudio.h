#pragma once
// A sound effect carried by a clip: one instance of the sound manager that
// timelines and game code start, stop, switch and fade. It draws nothing
// and its update does nothing; the sound plays on its own.
//
// Copies (a clip copied from a library symbol) share the instance, so
// stopping one stops the others; the instance is released once, when the
// last content sharing it goes, or at once when one of them switches sound.
// After a one-shot play the sound manager releases the instance; the next
// PlayOnce asks for a new instance of the same sound, so that mute, volume
// changes and the channel limit reach it.
#include <cstdint>
#include <memory>
#include <string>

#include "scene/TClipContent.h"

namespace Engine {

class SoundInstance;

class TSoundXAudio : public TUpdatable {
public:
    // The sound of that path, loaded by the resource manager when no
    // resource declares it. Holds no instance when the sound cannot be had
    // or no channel is free; every operation then does nothing.
    explicit TSoundXAudio(const std::string& path);
    ~TSoundXAudio() override;

    // A copy sharing the instance.
    std::unique_ptr<TClipContent> Clone() const override;

    // Nothing for the current path; otherwise releases the instance and
    // takes one of the new sound.
    void SetSound(const std::string& path);
    void PlayOnce();
    void StopSound();
    // The fade volume, kept in [0, 1] by the instance.
    void SetVolume(float volume);
    std::string GetPath() const { return mPath; }

    bool IsStarted() const { return mStarted; }
    // Empty without an instance.
    std::shared_ptr<SoundInstance> GetInstance() const;

private:
    // The instance the copies share, with what is needed to take a new one
    // of the same sound.
    struct SharedSound;

    // A new instance of the sound of `path`; the path is kept only with one.
    void TakeSound(const std::string& path);

    std::shared_ptr<SharedSound> mSound;
    std::string mPath;
    bool mStarted = false;
};

}  // namespace Engine

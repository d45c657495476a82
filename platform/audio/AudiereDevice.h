#pragma once
// The music library's device: one source of the process's audio output that
// mixes the streams opened on it. Its lock is the one every stream call
// takes, and the audio thread holds it while it pulls the streams. Tests and
// benchmarks make a device the output does not pull and mix it themselves.
#include <cstddef>
#include <mutex>
#include <vector>

#include "platform/audio/Audiere.h"
#include "platform/audio/AudiereCounted.h"
#include "platform/audio/AudioOutput.h"

namespace audiere {

class Stream;

class MixingDevice final : public Counted<AudioDevice>, public Platform::AudioSource {
public:
    // No reference taken, not yet heard.
    static MixingDevice* Create();
    // False when no audio output can be opened.
    bool AttachToOutput();

    // Adds every playing stream's next `frames` output frames to `mix`.
    void MixInto(float* mix, size_t frames) override;

    std::mutex& StreamLock() { return mMutex; }
    void AddStream(Stream* stream);
    void RemoveStream(Stream* stream);

private:
    MixingDevice() = default;
    ~MixingDevice() override;

    bool mAttached = false;  // set once, before any stream exists
    std::mutex mMutex;
    std::vector<Stream*> mStreams;  // guarded by mMutex
};

}  // namespace audiere

#pragma once
// The one audio output of the process: 44.1 kHz, 16-bit stereo. Sources join
// and leave it; the output pulls every source once per block and sums them.
// It opens with the first source and closes with the last: a second open
// device would clash under some drivers (the disk driver writes one file).
#include <cstddef>
#include <cstdint>

namespace Platform {

constexpr uint32_t kAudioOutputRate = 44100;

class AudioSource {
public:
    virtual ~AudioSource() = default;
    // Adds `frames` stereo frames (left, right) to `mix`, in 16-bit sample
    // units. Runs on the audio thread.
    virtual void MixInto(float* mix, size_t frames) = 0;
};

// False when no audio device can be opened (no driver).
bool AttachAudioSource(AudioSource* source);
// Returns once the audio thread no longer uses the source.
void DetachAudioSource(AudioSource* source);

// The summed mix as 16-bit samples, clamped.
void MixToPcm16(const float* mix, int16_t* out, size_t samples);

}  // namespace Platform

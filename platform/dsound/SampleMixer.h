#pragma once
// The mixing of one sound buffer into the output: a plain function over a
// voice's state, so that tests mix into memory and the audio thread into the
// output block alike.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/win32/WinTypes.h"

namespace SoftDSound {

// The samples a buffer and its duplicates share: 8-bit unsigned or 16-bit
// signed PCM, one or two channels interleaved.
struct SampleBlock {
    std::vector<uint8_t> bytes;
    uint16_t channels = 1;
    uint16_t bits = 16;
    uint32_t frames = 0;  // whole frames in bytes
};

struct Voice {
    std::shared_ptr<SampleBlock> block;
    uint64_t position = 0;   // in frames, 32.32 fixed point
    uint32_t frequency = 0;  // Hz at which the block's frames are played
    float gainLeft = 1.0f;
    float gainRight = 1.0f;
    bool playing = false;
    bool looping = false;
};

// Hundredths of a decibel as a linear factor: 10^(v/2000); the DirectSound
// minimum (-10000) is silence.
float AttenuationGain(LONG hundredths);
// Per-channel gains of a volume and a pan: the pan attenuates the opposite
// channel by its own amount.
void ChannelGains(LONG volume, LONG pan, float& left, float& right);

// Adds up to `frames` output frames of the voice at `outputRate` to the
// interleaved stereo `mix` (16-bit sample units), resampling linearly. A
// looping voice wraps; a one-shot voice that reaches its end stops and
// rewinds.
void MixVoice(Voice& voice, float* mix, size_t frames, uint32_t outputRate);

}  // namespace SoftDSound

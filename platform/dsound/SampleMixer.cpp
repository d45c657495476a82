/*
 * Mixes one voice into an interleaved stereo float buffer. MixVoice checks the voice, derives a
 * 32.32 step from its frequency and the output rate, and picks a Mix instantiation by sample width
 * and channel count. Mix walks the position, hands whole-frame runs at the output rate to
 * MixAligned and interpolates linearly otherwise, then wraps or stops at the block's end and
 * stores the position back. AttenuationGain and ChannelGains turn volume and pan into the factors
 * Mix applies.
 */
#include "platform/dsound/SampleMixer.h"

#include <cmath>
#include <cstring>

namespace SoftDSound {

namespace {

constexpr LONG kSilence = -10000;
// One frame in 32.32 fixed point; a step equal to it plays one source frame per output frame.
constexpr uint64_t kOne = uint64_t(1) << 32;
constexpr float kFraction = 1.0f / 4294967296.0f;

template <int Bits>
inline float Sample(const uint8_t* data, size_t index) {
    if (Bits == 16) {
        int16_t value;
        std::memcpy(&value, data + index * 2, sizeof value);
        return static_cast<float>(value);
    }
    // 8-bit data is unsigned: 0 becomes -32768, 128 becomes silence and 255 becomes 32512, on the
    // 16-bit scale.
    return (static_cast<float>(data[index]) - 128.0f) * 256.0f;
}

// Played at the output rate from a whole frame: no interpolation needed.
template <int Bits, int Channels>
size_t MixAligned(const uint8_t* data, uint32_t first, float* mix, size_t frames, float left,
                  float right) {
    for (size_t n = 0; n < frames; ++n) {
        const size_t index = (first + n) * Channels;
        const float a = Sample<Bits>(data, index);
        const float b = Channels == 2 ? Sample<Bits>(data, index + 1) : a;
        mix[2 * n] += a * left;
        mix[2 * n + 1] += b * right;
    }
    return frames;
}

template <int Bits, int Channels>
void Mix(Voice& voice, float* mix, size_t frames, uint64_t step) {
    const SampleBlock& block = *voice.block;
    const uint8_t* data = block.bytes.data();
    const uint64_t end = uint64_t(block.frames) << 32;
    const float left = voice.gainLeft, right = voice.gainRight;
    uint64_t position = voice.position;
    size_t n = 0;
    while (n < frames) {
        if (position >= end) {
            if (!voice.looping) {
                voice.playing = false;
                position = 0;
                break;
            }
            // A looping voice that overran wraps by the excess: with end at 100 frames, position
            // 103.5 resumes at 3.5.
            position %= end;
        }
        const uint32_t index = static_cast<uint32_t>(position >> 32);
        if (step == kOne && (position & 0xFFFFFFFFu) == 0) {
            // The run stops at the block's end, so the wrap check above runs again. With 100
            // frames, index 90 and 50 frames still wanted, 10 are mixed now.
            size_t run = block.frames - index;
            if (run > frames - n) run = frames - n;
            n += MixAligned<Bits, Channels>(data, index, mix + 2 * n, run, left, right);
            position += uint64_t(run) << 32;
            continue;
        }
        // Between two frames; past the last one a loop goes on at its start.
        uint32_t next = index + 1;
        // A one-shot voice's last frame interpolates with itself and so holds its value.
        if (next >= block.frames) next = voice.looping ? 0 : index;
        // t is the fraction between the two frames; a low word of 0x80000000 gives 0.5.
        const float t = static_cast<float>(position & 0xFFFFFFFFu) * kFraction;
        const float a0 = Sample<Bits>(data, size_t(index) * Channels);
        const float a1 = Sample<Bits>(data, size_t(next) * Channels);
        const float a = a0 + (a1 - a0) * t;
        float b = a;
        if (Channels == 2) {
            const float b0 = Sample<Bits>(data, size_t(index) * 2 + 1);
            const float b1 = Sample<Bits>(data, size_t(next) * 2 + 1);
            b = b0 + (b1 - b0) * t;
        }
        mix[2 * n] += a * left;
        mix[2 * n + 1] += b * right;
        position += step;
        ++n;
    }
    voice.position = position;
}

}  // namespace

float AttenuationGain(LONG hundredths) {
    if (hundredths <= kSilence) return 0.0f;
    if (hundredths >= 0) return 1.0f;
    // For example, -600 gives 10^-0.3, about 0.5.
    return std::pow(10.0f, static_cast<float>(hundredths) / 2000.0f);
}

void ChannelGains(LONG volume, LONG pan, float& left, float& right) {
    const float gain = AttenuationGain(volume);
    // A positive pan attenuates only the left channel. Pan 1000 leaves the right at gain and the
    // left at gain times about 0.32.
    left = pan > 0 ? gain * AttenuationGain(-pan) : gain;
    right = pan < 0 ? gain * AttenuationGain(pan) : gain;
}

void MixVoice(Voice& voice, float* mix, size_t frames, uint32_t outputRate) {
    // A zero frame count or rate would divide by zero, in the modulo in Mix or in the step here,
    // so such a voice is stopped instead.
    if (!voice.playing || !voice.block || voice.block->frames == 0 || outputRate == 0) {
        voice.playing = false;
        return;
    }
    // For example, 22050 Hz at 44100 gives 2^31, half a source frame per output frame.
    const uint64_t step = (uint64_t(voice.frequency) << 32) / outputRate;
    const bool stereo = voice.block->channels == 2;
    if (voice.block->bits == 16) {
        if (stereo)
            Mix<16, 2>(voice, mix, frames, step);
        else
            Mix<16, 1>(voice, mix, frames, step);
    } else {
        if (stereo)
            Mix<8, 2>(voice, mix, frames, step);
        else
            Mix<8, 1>(voice, mix, frames, step);
    }
}

}  // namespace SoftDSound

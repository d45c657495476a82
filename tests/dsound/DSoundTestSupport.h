/*
 * Pcm fills a PCM format whose block align and byte rate follow from channels, rate and bits, and
 * Describe wraps that format in a buffer description holding its address. The fixture makes a
 * SoftDSound device in SetUp. Buffer creates a buffer on that device, copies bytes in under a
 * whole-buffer lock and records it. TearDown releases every recorded buffer and then the device.
 * Mix pulls interleaved stereo 16-bit frames from the device whenever a test asks for them.
 */
#pragma once
// A device that no audio output pulls, so a test mixes it into memory alone,
// and buffers filled with the samples a case needs.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dsound/DSound.h"
#include "platform/dsound/SoundDevice.h"

namespace DSoundTest {

// Buffers built by Buffer carry all of these flags, so volume, pan and frequency calls on them
// reach the range checks and do not fail with DSERR_CONTROLUNAVAIL.
constexpr DWORD kAllControls = DSBCAPS_STATIC | DSBCAPS_LOCSOFTWARE | DSBCAPS_CTRLFREQUENCY |
                               DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME | DSBCAPS_GLOBALFOCUS;

inline WAVEFORMATEX Pcm(WORD channels, DWORD rate, WORD bits) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = channels;
    format.nSamplesPerSec = rate;
    format.wBitsPerSample = bits;
    // Example: Pcm(2, 22050, 16) gives nBlockAlign 2 * 16 / 8 = 4 and nAvgBytesPerSec 22050 * 4 =
    // 88200.
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = rate * format.nBlockAlign;
    return format;
}

// The description stores the address of `format`, so the format must stay alive for as long as the
// description is used.
inline DSBUFFERDESC Describe(WAVEFORMATEX& format, DWORD bytes, DWORD flags = kAllControls) {
    DSBUFFERDESC desc{};
    desc.dwSize = sizeof desc;
    desc.dwFlags = flags;
    desc.dwBufferBytes = bytes;
    desc.lpwfxFormat = &format;
    return desc;
}

class DeviceFixture : public ::testing::Test {
protected:
    void SetUp() override { mDevice = SoftDSound::SoundDevice::Create(); }
    void TearDown() override {
        for (IDirectSoundBuffer* buffer : mBuffers) buffer->Release();
        mDevice->Release();
    }

    // A buffer holding `bytes` as its samples; the fixture releases it.
    IDirectSoundBuffer* Buffer(WAVEFORMATEX format, const std::vector<uint8_t>& bytes) {
        DSBUFFERDESC desc = Describe(format, static_cast<DWORD>(bytes.size()));
        IDirectSoundBuffer* buffer = nullptr;
        EXPECT_EQ(DS_OK, mDevice->CreateSoundBuffer(&desc, &buffer, nullptr));
        void* data = nullptr;
        DWORD size = 0;
        // DSBLOCK_ENTIREBUFFER ignores the offset and length, so `size` comes back as the whole
        // buffer, which was created at bytes.size().
        EXPECT_EQ(DS_OK, buffer->Lock(0, 0, &data, &size, nullptr, nullptr, DSBLOCK_ENTIREBUFFER));
        std::memcpy(data, bytes.data(), size);
        EXPECT_EQ(DS_OK, buffer->Unlock(data, size, nullptr, 0));
        mBuffers.push_back(buffer);
        return buffer;
    }
    IDirectSoundBuffer* Buffer16(WORD channels, DWORD rate, const std::vector<int16_t>& samples) {
        std::vector<uint8_t> bytes(samples.size() * 2);
        std::memcpy(bytes.data(), samples.data(), bytes.size());
        return Buffer(Pcm(channels, rate, 16), bytes);
    }

    // `frames` stereo frames of the device's mix.
    std::vector<int16_t> Mix(size_t frames) {
        // Two samples per frame, left then right, which is why out[0] and out[1] are read as the
        // two sides.
        std::vector<int16_t> out(frames * 2);
        mDevice->Mix(out.data(), frames);
        return out;
    }

    SoftDSound::SoundDevice* mDevice = nullptr;
    // Only buffers made through Buffer are recorded here; a test that creates a buffer directly
    // must release it itself.
    std::vector<IDirectSoundBuffer*> mBuffers;
};

}  // namespace DSoundTest

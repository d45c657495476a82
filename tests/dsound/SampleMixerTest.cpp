// The mix of buffers into memory: gains, pan, resampling, looping and the
// shared samples of duplicates.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "DSoundTestSupport.h"
#include "platform/dsound/SampleMixer.h"

namespace {

using namespace DSoundTest;

// A ramp 0, 100, 200, ... of `frames` mono samples.
std::vector<int16_t> Ramp(size_t frames) {
    std::vector<int16_t> samples(frames);
    for (size_t i = 0; i < frames; ++i) samples[i] = static_cast<int16_t>(100 * i);
    return samples;
}

class SampleMixerTest : public DeviceFixture {};

TEST_F(SampleMixerTest, FullVolumePassesSamplesUnchanged) {
    // The extremes of int16 pass through too, so full volume neither scales nor clips.
    const std::vector<int16_t> stereo = {1000, -1000, 32767, -32768, 5, -5};
    Buffer16(2, 44100, stereo)->Play(0, 0, 0);
    const std::vector<int16_t> out = Mix(3);
    EXPECT_EQ(stereo, out);
    // Played to its end, the one-shot stops and adds nothing more.
    EXPECT_EQ(std::vector<int16_t>(4, 0), Mix(2));
    // Preset to a non-zero value, so a GetStatus that wrote nothing would fail the check.
    DWORD status = 1;
    mBuffers[0]->GetStatus(&status);
    EXPECT_EQ(0u, status);
}

TEST_F(SampleMixerTest, EightBitMonoIsCentredAndGoesToBothSides) {
    Buffer(Pcm(1, 44100, 8), {128, 255, 0, 192})->Play(0, 0, 0);
    // 8-bit samples are unsigned, centred on 128 and scaled by 256: 255 gives 127 * 256 = 32512, 0
    // gives -32768 and 192 gives 16384. The mono sample goes to both sides.
    EXPECT_EQ((std::vector<int16_t>{0, 0, 32512, 32512, -32768, -32768, 16384, 16384}), Mix(4));
}

TEST_F(SampleMixerTest, VolumeAndPanAttenuateInHundredthsOfADecibel) {
    struct Case {
        LONG volume, pan;
        int16_t left, right;
    };
    // Gain is 10^(hundredths / 2000): -602 halves 20000 to 10000, and -2000 gives a tenth. A
    // negative pan lowers only the right side and a positive one only the left. In the last case,
    // volume and pan each halve the left side, giving 5000.
    const Case cases[] = {
        {-602, 0, 10000, 10000},                         // about half
        {-2000, 0, 2000, 2000},                          // a tenth
        {-10000, 0, 0, 0},       {0, -10000, 20000, 0},  // the right side silenced
        {0, 10000, 0, 20000},    {0, -602, 20000, 10000}, {-602, 602, 5000, 10000},
    };
    for (const Case& c : cases) {
        IDirectSoundBuffer* buffer = Buffer16(1, 44100, {20000, 20000});
        buffer->SetVolume(c.volume);
        buffer->SetPan(c.pan);
        buffer->Play(0, 0, 0);
        const std::vector<int16_t> out = Mix(1);
        // Stopped because one of its two frames is still unplayed and would otherwise mix into the
        // next case.
        buffer->Stop();
        EXPECT_NEAR(c.left, out[0], 2) << c.volume << " " << c.pan;
        EXPECT_NEAR(c.right, out[1], 2) << c.volume << " " << c.pan;
    }
}

TEST_F(SampleMixerTest, DoubleFrequencyPlaysTwiceAsFast) {
    IDirectSoundBuffer* buffer = Buffer16(1, 22050, Ramp(8));
    buffer->SetFrequency(88200);
    buffer->Play(0, 0, 0);
    // The expected values step two frames per output frame: 0, 200, 400, 600. The fifth output
    // frame lies past the 8-frame ramp, and the one-shot adds nothing there.
    const std::vector<int16_t> out = Mix(5);
    EXPECT_EQ((std::vector<int16_t>{0, 0, 200, 200, 400, 400, 600, 600, 0, 0}), out);
}

TEST_F(SampleMixerTest, HalfFrequencyInterpolatesBetweenFrames) {
    IDirectSoundBuffer* buffer = Buffer16(1, 22050, Ramp(3));
    buffer->Play(0, 0, 0);
    // The values advance half a frame per output frame and interpolate between frames. At 2.5,
    // where no next frame exists, the last frame's 200 is held.
    const std::vector<int16_t> out = Mix(6);
    EXPECT_EQ((std::vector<int16_t>{0, 0, 50, 50, 100, 100, 150, 150, 200, 200, 200, 200}), out);
}

TEST_F(SampleMixerTest, LoopingVoiceWrapsAndStopsOnlyWhenStopped) {
    IDirectSoundBuffer* buffer = Buffer16(1, 44100, Ramp(3));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    std::vector<int16_t> left;
    const std::vector<int16_t> out = Mix(7);
    for (size_t i = 0; i < out.size(); i += 2) left.push_back(out[i]);
    // Seven frames of a three-frame loop wrap twice and start a third pass.
    EXPECT_EQ((std::vector<int16_t>{0, 100, 200, 0, 100, 200, 0}), left);
    // Stop keeps the position; a rewind starts over.
    buffer->Stop();
    EXPECT_EQ(std::vector<int16_t>(2, 0), Mix(1));
    buffer->Play(0, 0, DSBPLAY_LOOPING);
    // While stopped, mixing gives silence and the position stays at frame 7 mod 3 = 1, so playing
    // again resumes at 100.
    EXPECT_EQ(100, Mix(1)[0]);
    // The position is in bytes: byte 4 of 16-bit mono is frame 2, which holds 200.
    buffer->SetCurrentPosition(4);
    EXPECT_EQ(200, Mix(1)[0]);
}

TEST_F(SampleMixerTest, DuplicatePlaysOnAfterItsSourceIsReleased) {
    WAVEFORMATEX format = Pcm(1, 44100, 16);
    DSBUFFERDESC desc = Describe(format, 6);
    IDirectSoundBuffer* source = nullptr;
    ASSERT_EQ(DS_OK, mDevice->CreateSoundBuffer(&desc, &source, nullptr));
    void* data = nullptr;
    DWORD bytes = 0;
    source->Lock(0, 0, &data, &bytes, nullptr, nullptr, DSBLOCK_ENTIREBUFFER);
    const int16_t samples[3] = {300, 400, 500};
    std::memcpy(data, samples, sizeof samples);
    source->Unlock(data, bytes, nullptr, 0);
    // The source's -602 would halve the samples. The duplicate is set back to 0 below, and the
    // full values expected show that it keeps its own volume.
    source->SetVolume(-602);

    IDirectSoundBuffer* duplicate = nullptr;
    ASSERT_EQ(DS_OK, mDevice->DuplicateSoundBuffer(source, &duplicate));
    // The source is fully released while the duplicate lives, yet the duplicate still plays the
    // shared samples afterwards.
    EXPECT_EQ(0u, source->Release());
    duplicate->SetVolume(0);
    duplicate->Play(0, 0, 0);
    const std::vector<int16_t> out = Mix(3);
    EXPECT_EQ((std::vector<int16_t>{300, 300, 400, 400, 500, 500}), out);
    EXPECT_EQ(0u, duplicate->Release());
}

TEST_F(SampleMixerTest, VoicesAddAndTheSumIsClamped) {
    Buffer16(1, 44100, {30000, -30000, 100})->Play(0, 0, 0);
    Buffer16(1, 44100, {30000, -30000, 100})->Play(0, 0, 0);
    // The two voices add before clamping: 60000 becomes 32767 and -60000 becomes -32768, while 200
    // is within range.
    EXPECT_EQ((std::vector<int16_t>{32767, 32767, -32768, -32768, 200, 200}), Mix(3));
}

// -4000 gives 10^-2 = 0.01, while -10000 is expected to give exactly 0 rather than 10^-5.
TEST(SampleMixerGainTest, AttenuationIsTenToTheHundredthsOverTwoThousand) {
    EXPECT_FLOAT_EQ(1.0f, SoftDSound::AttenuationGain(0));
    EXPECT_NEAR(0.5f, SoftDSound::AttenuationGain(-602), 0.001f);
    EXPECT_NEAR(0.01f, SoftDSound::AttenuationGain(-4000), 1e-6f);
    EXPECT_EQ(0.0f, SoftDSound::AttenuationGain(-10000));
}

}  // namespace

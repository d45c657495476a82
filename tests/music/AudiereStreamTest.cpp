// The music library stand-in on a device no audio output pulls: the test
// pulls it as the audio thread would, in blocks of 1024 frames, and holds
// what comes out to a plain decode of the same file.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "MusicFiles.h"
#include "music/AudiereMusicSource.h"
#include "music/TAudiereFile.h"
#include "platform/audio/AudiereDevice.h"
#include "support/TempFolder.h"

namespace MusicTest {
namespace {

using audiere::RefPtr;

class AudiereStreamTest : public ::testing::Test {
protected:
    // The stream advances only when Pull calls MixInto, because no audio output drains this
    // device.
    AudiereStreamTest() : device(audiere::MixingDevice::Create()) {}

    // The file as a stream on the unheard device; null when it does not open.
    RefPtr<audiere::OutputStream> Open(const std::string& name, const std::string& bytes,
                                       audiere::FileFormat format = audiere::FF_AUTODETECT) {
        // mPath keeps the file just written, so a test can decode the same bytes directly.
        mPath = folder.Write(name, bytes);
        RefPtr<Engine::TAudiereFile> file(new Engine::TAudiereFile(mPath));
        RefPtr<audiere::SampleSource> source(
            audiere::AdrOpenSampleSourceFromFile(file.get(), format));
        // An empty pointer when no decoder accepts the bytes in the given format.
        if (!source) return {};
        return audiere::AdrOpenSound(device.get(), source.get(), true);
    }
    // The next `frames` frames of the device's mix, as 16-bit samples.
    std::vector<int16_t> Pull(size_t frames) {
        // The output is interleaved stereo, two samples per frame, whatever the file's channel
        // count.
        std::vector<int16_t> out(frames * 2);
        std::vector<float> mix;
        // Works in blocks of 1024 frames, with a shorter last block: 30000 frames is 29 full
        // blocks and one of 304.
        for (size_t done = 0; done < frames; done += 1024) {
            const size_t block = std::min<size_t>(1024, frames - done);
            // The buffer is zeroed before each block so no samples from the previous block stay in
            // it.
            mix.assign(block * 2, 0.0f);
            device->MixInto(mix.data(), block);
            Platform::MixToPcm16(mix.data(), out.data() + done * 2, block * 2);
        }
        return out;
    }
    // Frame indices are doubled to get sample indices, because the samples are interleaved stereo.
    static std::vector<int16_t> Slice(const std::vector<int16_t>& samples, size_t fromFrame,
                                      size_t frames) {
        return std::vector<int16_t>(samples.begin() + fromFrame * 2,
                                    samples.begin() + (fromFrame + frames) * 2);
    }

    TestSupport::TempFolder folder;
    RefPtr<audiere::MixingDevice> device;
    std::string mPath;
};

// At full volume the pulled samples must equal a direct decode exactly, for both formats and both
// channel counts.
TEST_F(AudiereStreamTest, AtFullVolumeTheStreamIsTheFileDecoded) {
    struct Case {
        Format format;
        int channels;
    };
    for (const Case c :
         {Case{Format::Ogg, 2}, Case{Format::Mp3, 2}, Case{Format::Ogg, 1}, Case{Format::Mp3, 1}}) {
        SCOPED_TRACE(testing::Message() << Extension(c.format) << " " << c.channels);
        const size_t frames = 30000;
        RefPtr<audiere::OutputStream> stream =
            Open(std::string("tone") + Extension(c.format),
                 ToneFile(c.format, 440, 44100, frames, c.channels));
        ASSERT_TRUE(stream);
        EXPECT_EQ(static_cast<int>(frames), stream->getLength());
        std::vector<int16_t> expected = DirectDecode(c.format, mPath);
        ASSERT_EQ(frames * c.channels, expected.size());
        // A mono decode is copied to both channels to match the device's stereo mix.
        if (c.channels == 1) {
            std::vector<int16_t> stereo;
            for (int16_t s : expected) stereo.insert(stereo.end(), {s, s});
            expected = stereo;
        }
        stream->play();
        EXPECT_EQ(expected, Pull(frames));
        // Then silence: the stream ends, stops and rewinds.
        EXPECT_EQ(std::vector<int16_t>(2048, 0), Pull(1024));
        EXPECT_FALSE(stream->isPlaying());
        // Playing again after the end starts over at frame 0, as the match with the first 1024
        // frames shows.
        stream->play();
        EXPECT_EQ(Slice(expected, 0, 1024), Pull(1024));
    }
}

TEST_F(AudiereStreamTest, PositionsStopsAndRepeatAreExactToTheFrame) {
    const size_t frames = 20000;
    RefPtr<audiere::OutputStream> stream =
        Open("tone.ogg", ToneFile(Format::Ogg, 300, 44100, frames, 2));
    ASSERT_TRUE(stream);
    const std::vector<int16_t> expected = DirectDecode(Format::Ogg, mPath);
    Engine::AudiereMusicSource source(stream.get());

    source.SetPosition(1000);
    source.Play();
    // Positions are in frames: starting at 1000 and pulling 3000 frames leaves the stream at frame
    // 4000.
    EXPECT_EQ(Slice(expected, 1000, 3000), Pull(3000));
    // Stop keeps the position.
    source.Stop();
    // 1000 stopped frames are 2000 zero samples, and the position does not move.
    EXPECT_EQ(std::vector<int16_t>(2000, 0), Pull(1000));
    source.Play();
    EXPECT_EQ(Slice(expected, 4000, 500), Pull(500));
    source.SetPosition(0);
    // A position set while the stream plays applies from the next pull.
    EXPECT_EQ(Slice(expected, 0, 500), Pull(500));

    // Repeat runs on from the first frame in the same pull.
    source.SetPosition(static_cast<int32_t>(frames) - 700);
    source.SetRepeat(true);
    // The expected audio is the last 700 frames followed by two full passes, all from a single
    // pull of 700 + 2 × 20000 frames, after which the stream is still playing.
    std::vector<int16_t> looped = Slice(expected, frames - 700, 700);
    for (int i = 0; i < 2; ++i) looped.insert(looped.end(), expected.begin(), expected.end());
    EXPECT_EQ(looped, Pull(700 + 2 * frames));
    EXPECT_TRUE(source.IsPlaying());
    EXPECT_EQ(static_cast<int32_t>(frames), source.GetLength());
}

// A volume above 1 acts as 1, while a negative volume and NaN both give silence. Repeat keeps
// enough frames available, and a tolerance of 1 allows for rounding.
TEST_F(AudiereStreamTest, VolumeScalesTheSamplesAndIsClampedToOne) {
    RefPtr<audiere::OutputStream> stream =
        Open("tone.ogg", ToneFile(Format::Ogg, 500, 44100, 5000, 2));
    ASSERT_TRUE(stream);
    const std::vector<int16_t> expected = DirectDecode(Format::Ogg, mPath);
    stream->setRepeat(true);
    stream->play();
    struct Case {
        float volume;
        float scale;
    };
    for (const Case c :
         {Case{2.0f, 1.0f}, Case{0.5f, 0.5f}, Case{-1.0f, 0.0f}, Case{std::nanf(""), 0.0f}}) {
        SCOPED_TRACE(c.volume);
        // Rewinding before each case lines the pulled samples up with the decode from frame 0.
        stream->reset();
        stream->setVolume(c.volume);
        const std::vector<int16_t> got = Pull(1000);
        for (size_t i = 0; i < got.size(); ++i)
            ASSERT_NEAR(expected[i] * c.scale, got[i], 1.0) << i;
    }
}

// 11025 frames at 22.05 kHz should fill 22050 frames at the 44.1 kHz output rate; the extra 4096
// frames show the stream has ended.
TEST_F(AudiereStreamTest, OtherRatesAreResampledToTheOutputsRate) {
    // Half a second at 22.05 kHz lasts half a second of output.
    const size_t frames = 11025;
    RefPtr<audiere::OutputStream> stream =
        Open("low.mp3", ToneFile(Format::Mp3, 441, 22050, frames, 1));
    ASSERT_TRUE(stream);
    EXPECT_EQ(static_cast<int>(frames), stream->getLength());
    stream->play();
    const std::vector<int16_t> out = Pull(2 * frames + 4096);
    size_t last = 0, crossings = 0;
    for (size_t i = 0; i + 2 < out.size(); i += 2) {
        // last ends up as the final frame with a nonzero left sample.
        if (out[i] != 0) last = i / 2;
        // Counts sign changes of the left channel within the first 22050 frames. 441 Hz for 0.5 s
        // is 220.5 cycles, with two crossings per cycle.
        if (i >= 2 && (out[i - 2] < 0) != (out[i] < 0) && i / 2 < 2 * frames) ++crossings;
    }
    EXPECT_NEAR(2.0 * frames, static_cast<double>(last), 4.0);
    // 441 Hz for half a second: 441 crossings.
    EXPECT_NEAR(441.0, static_cast<double>(crossings), 6.0);
    EXPECT_FALSE(stream->isPlaying());
}

TEST_F(AudiereStreamTest, BadBytesOpenNoSource) {
    const std::string ogg = ToneFile(Format::Ogg, 440, 44100, 4000, 2);
    const std::string mp3 = ToneFile(Format::Mp3, 440, 44100, 4000, 2);
    struct Case {
        const char* name;
        std::string bytes;
        audiere::FileFormat format;
    };
    for (const Case& c : {Case{"empty", "", audiere::FF_AUTODETECT},
                          Case{"text", std::string(3000, 'x'), audiere::FF_AUTODETECT},
                          Case{"ogg header only", ogg.substr(0, 60), audiere::FF_AUTODETECT},
                          Case{"mp3 read as ogg", mp3, audiere::FF_OGG},
                          Case{"ogg read as mp3", ogg, audiere::FF_MP3}}) {
        SCOPED_TRACE(c.name);
        // Each bad input, including a right file read with the wrong forced format, must give no
        // stream.
        EXPECT_FALSE(Open("bad", c.bytes, c.format));
    }
    // A file cut short plays what it holds and ends.
    RefPtr<audiere::OutputStream> cut = Open("cut.ogg", ogg.substr(0, ogg.size() / 2));
    // A file cut in half may not open at all; only when it does must it stop, since 8000 frames is
    // more than its 4000.
    if (cut) {
        cut->play();
        Pull(8000);
        EXPECT_FALSE(cut->isPlaying());
    }
}

// Opening with null arguments gives a device, a forced failure gives null, and opening a sound or
// source with null arguments also gives null.
TEST_F(AudiereStreamTest, DeviceOpensOnTheOutputUnlessForcedToFail) {
    {
        RefPtr<audiere::AudioDevice> opened(audiere::AdrOpenDevice(nullptr, nullptr));
        EXPECT_TRUE(opened);
    }
    audiere::ForceOpenDeviceFailure(true);
    EXPECT_EQ(nullptr, audiere::AdrOpenDevice(nullptr, nullptr));
    audiere::ForceOpenDeviceFailure(false);
    EXPECT_EQ(nullptr, audiere::AdrOpenSound(nullptr, nullptr, true));
    EXPECT_EQ(nullptr, audiere::AdrOpenSampleSourceFromFile(nullptr, audiere::FF_AUTODETECT));
}

}  // namespace
}  // namespace MusicTest

// The WAV, AU and Ogg readers on fixtures written by the tests, damaged ones
// included.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SoundTestSupport.h"
#include "platform/win32/WinFileTimes.h"

namespace {

using namespace SoundTest;

// The six samples every WAV fixture carries. Each case that loads must play them back unchanged,
// so a reader that skips, reorders or mis-decodes a chunk shows up as a different vector.
const std::vector<int16_t> kSamples = {100, -200, 300, -400, 500, -600};

// Builds raw bytes from ints, each cut to a char, so AU payloads can be written as numbers.
std::string Bytes(std::initializer_list<int> values) {
    std::string out;
    for (int v : values) out += static_cast<char>(v);
    return out;
}

// Flips each byte with the key. Applying it twice restores the input: with key 0x5A, 0x64 is
// stored as 0x3E, and a reader that undoes an "xor" chunk gets 0x64 back.
std::string Xored(const std::string& bytes, uint8_t key) {
    std::string out = bytes;
    for (char& c : out) c = static_cast<char>(c ^ key);
    return out;
}

// Adds to the shared manager fixture a way to read a file's last-write time, which the "dep"
// chunks are checked against.
class SoundReaderTest : public SoundManagerFixture {
protected:
    // On failure the expectation fails and the zero-initialised stamp is returned.
    FILETIME StampOf(const std::string& path) {
        WIN32_FILE_ATTRIBUTE_DATA data{};
        EXPECT_TRUE(GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data));
        return data.ftLastWriteTime;
    }
};

TEST_F(SoundReaderTest, WavChunks) {
    const std::string raw = Samples16(kSamples);
    const std::string present = Write("present.txt", "x");
    const FILETIME stamp = StampOf(present);
    // This file is never written, so a "dep" that names it refers to a file that does not exist.
    const std::string missing = mFolder.File("missing.txt");
    // A name of 300 bytes: the first 255 name a missing file and are
    // followed by a zero stamp; the rest is never read as the stamp.
    std::string longName = "/missing-folder/" + std::string(239, 'n');
    // After Le16(300) come 255 name bytes, 8 zero bytes and 37 filler bytes, 300 in all. A reader
    // that took all 300 as the name would meet the two Le32(1) as a nonzero stamp and fail, as
    // "dep missing, stamp" does.
    const Chunk longDep = {"dep ", Le16(300) + longName + std::string(8, '\0') +
                                       std::string(37, '\x7F') + Le32(1) + Le32(1)};
    // Chunks are written by Wav in this order, so each case tests where a chunk may stand.
    struct Case {
        const char* what;
        std::vector<Chunk> chunks;
        bool loads;
        bool rate22050 = false;  // then played up an octave
    };
    // "fmt after data" loads as 22050 Hz like "no fmt", so an fmt met after the data does not
    // count. The two huge declared sizes must fail rather than read past the file.
    const Case cases[] = {
        {"fmt, xor, data", {Fmt(1, 44100, 16), Xor(0x5A), Data(Xored(raw, 0x5A))}, true},
        {"xor after data", {Fmt(1, 44100, 16), Data(raw), Xor(0x5A)}, true},
        {"fmt after data", {Data(raw), Fmt(2, 44100, 8)}, true, true},
        {"no fmt: mono 16-bit 22050 Hz", {Data(raw)}, true, true},
        {"format tag 3", {Fmt(1, 44100, 16, 3), Data(raw)}, false},
        {"odd chunk without pad byte", {{"junk", "abc"}, Fmt(1, 44100, 16), Data(raw)}, true},
        {"dep matching",
         {Dep(present, stamp.dwLowDateTime, stamp.dwHighDateTime), Fmt(1, 44100, 16), Data(raw)},
         true},
        {"dep stale",
         {Dep(present, stamp.dwLowDateTime + 1, stamp.dwHighDateTime), Fmt(1, 44100, 16),
          Data(raw)},
         false},
        {"dep missing, zero stamp", {Dep(missing, 0, 0), Fmt(1, 44100, 16), Data(raw)}, true},
        {"dep missing, stamp", {Dep(missing, 0, 1), Fmt(1, 44100, 16), Data(raw)}, false},
        {"dep name of 300 bytes", {longDep, Fmt(1, 44100, 16), Data(raw)}, true},
        {"chunk size 0xFFFFFFF0",
         {Fmt(1, 44100, 16), {"junk", "abc", 0xFFFFFFF0}, Data(raw)},
         false},
        {"data past the end", {Fmt(1, 44100, 16), {"data", raw, 0x10000000}}, false},
        {"no data", {Fmt(1, 44100, 16)}, false},
        {"five channels", {Fmt(5, 44100, 16), Data(raw)}, false},
    };
    // Every case reuses one file name and slot 9.
    for (const Case& c : cases) {
        const std::string path = Write("case.wav", Wav(c.chunks));
        EXPECT_EQ(c.loads, mManager->LoadWAV(9, path)) << c.what;
        // A failed load must leave the manager holding no sounds.
        if (!c.loads) {
            EXPECT_EQ(0, mManager->GetNumSounds()) << c.what;
            continue;
        }
        // Cases read at 22050 Hz are raised 12 semitones, an octave, so they too must give one
        // stored sample per mixed frame and equal kSamples.
        EXPECT_EQ(kSamples, Played(9, kSamples.size(), c.rate22050 ? 12.0f : 0.0f)) << c.what;
        // Six 16-bit samples are 12 bytes. Mono 16-bit at 44100 Hz is 88200 bytes a second, so the
        // length is 12/88200, and at 22050 Hz it is 12/44100.
        EXPECT_FLOAT_EQ(c.rate22050 ? 12.0f / 44100 : 12.0f / 88200, mManager->ProbeInstance(9))
            << c.what;
        // Emptying the slot lets the next failing case check for zero sounds.
        mManager->ReleaseSound(9);
    }
}

// Only "RIFF" at the start and "WAVE" at offset 8 are accepted. The same bytes fail in slot 256
// but load in slot 0, so slot 256 is outside what the manager takes.
TEST_F(SoundReaderTest, WavNeedsRiffWave) {
    const std::string body = Wav({Fmt(1, 44100, 16), Data(Samples16(kSamples))});
    EXPECT_FALSE(mManager->LoadWAV(0, Write("a.wav", "RIFX" + body.substr(4))));
    EXPECT_FALSE(
        mManager->LoadWAV(0, Write("b.wav", body.substr(0, 8) + "WAVF" + body.substr(12))));
    EXPECT_FALSE(mManager->LoadWAV(0, mFolder.File("none.wav")));
    EXPECT_FALSE(mManager->LoadWAV(256, Write("c.wav", body)));
    EXPECT_TRUE(mManager->LoadWAV(0, Write("c.wav", body)));
}

// The dep names a missing file with a nonzero stamp, so the WAV is refused and LoadSound goes on
// to the AU. Signed byte 0xC0 is -64, and shifted up 8 bits it plays as -16384.
TEST_F(SoundReaderTest, StaleWavFallsThroughToTheAuFile) {
    const std::string path =
        Sound("alarm", ".wav", Wav({Dep(mFolder.File("gone"), 5, 5), Data(Samples16(kSamples))}));
    Write("alarm.au", Au(2, 44100, 1, Bytes({0xC0, 0xC0, 0xC0, 0xC0})));
    ASSERT_TRUE(mManager->LoadSound(1, path));
    EXPECT_EQ(std::vector<int16_t>(4, -16384), Played(1, 4));
}

// The result must come from the Ogg, since its 441 frames at 44100 Hz last 0.01 s, unlike the
// six-sample WAV.
TEST_F(SoundReaderTest, OggComesBeforeWav) {
    const std::string path = Sound("both", ".ogg", EncodeOgg(Tone(440, 44100, 441), 1, 44100));
    Write("both.wav", Wav({Fmt(1, 44100, 16), Data(Samples16(kSamples))}));
    ASSERT_TRUE(mManager->LoadSound(1, path));
    EXPECT_FLOAT_EQ(0.01f, mManager->ProbeInstance(1));
}

// Plays are left samples from the start. "8-bit linear is signed" shows bytes read as signed and
// shifted up 8 bits: 0x7F gives 32512 and 0x80 gives -32768.
TEST_F(SoundReaderTest, AuEncodings) {
    struct Case {
        const char* what;
        std::string file;
        bool loads;
        std::vector<int16_t> plays;
    };
    const std::string muLaw = Bytes({0xFF, 0x7F, 0x80, 0x00, 0xF0, 0xEF, 0x70});
    const Case cases[] = {
        {"mu-law", Au(1, 44100, 1, muLaw), true, {0, 0, 31616, -31616, 120, 128, -120}},
        {"8-bit linear is signed",
         Au(2, 44100, 1, Bytes({0x00, 0x7F, 0x80, 0x40})),
         true,
         {0, 32512, -32768, 16384}},
        {"data after a longer header",
         Au(2, 44100, 1, Bytes({0x10, 0x20, 0x30, 0x40}), 40),
         true,
         {4096, 8192, 12288, 16384}},
        {"16-bit linear", Au(3, 44100, 1, Bytes({0x10, 0x20, 0x30, 0x40})), false, {}},
        {"no magic", "xsnd" + Au(1, 44100, 1, muLaw).substr(4), false, {}},
        {"data past the end", Au(1, 44100, 1, muLaw).substr(0, 27), false, {}},
        {"offset past the end", Au(1, 44100, 1, muLaw, 24).replace(4, 4, Be32(5000)), false, {}},
        {"three channels", Au(1, 44100, 3, muLaw.substr(0, 6)), false, {}},
        {"65537 channels", Au(2, 44100, 65537, Bytes({0x10, 0x20, 0x30, 0x40})), false, {}},
        {"rate 0", Au(1, 0, 1, muLaw), false, {}},
    };
    // Slot 3 is released after every case, loaded or not.
    for (const Case& c : cases) {
        EXPECT_EQ(c.loads, mManager->LoadAU(3, Write("case.au", c.file))) << c.what;
        if (c.loads) {
            EXPECT_EQ(c.plays, Played(3, c.plays.size())) << c.what;
        }
        mManager->ReleaseSound(3);
    }
}

TEST_F(SoundReaderTest, OggStereoFillsFourBytesAFrame) {
    const size_t frames = 4410;
    const std::vector<int16_t> tone = Tone(441, 22050, frames, 2);
    ASSERT_TRUE(mManager->LoadOGG(2, Write("tone.ogg", EncodeOgg(tone, 2, 22050))));
    // 4410 frames x 4 bytes at 22050 x 4 bytes a second.
    EXPECT_FLOAT_EQ(0.2f, mManager->ProbeInstance(2));
    // Raised an octave like the 22050 Hz WAVs. The peak is taken after the first 1000 frames and
    // must lie within 10% of 16000.
    const std::vector<int16_t> played = Played(2, 2000, 12.0f);
    const int16_t peak = *std::max_element(played.begin() + 1000, played.end());
    EXPECT_NEAR(16000, peak, 1600);

    // A file that only starts like an Ogg fails, and so does a missing one.
    EXPECT_FALSE(mManager->LoadOGG(2, Write("junk.ogg", "OggS but not really")));
    EXPECT_FALSE(mManager->LoadOGG(2, mFolder.File("none.ogg")));
}

// Each fixture is written cut to every length from 0 up to whole and read into slot 5.
TEST_F(SoundReaderTest, EveryFixtureCutAtEveryLengthLoadsOnlyWhole) {
    const std::string raw = Samples16(kSamples);
    struct Fixture {
        const char* what;
        std::string bytes;
        // A member pointer to the fixture's own reader, so one loop drives all three formats.
        bool (Engine::DSoundManager::*read)(uint32_t, const std::string&);
    };
    const Fixture fixtures[] = {
        {"wav", Wav({Fmt(2, 22050, 16), Xor(3), {"junk", "abc"}, Data(raw)}),
         &Engine::DSoundManager::LoadWAV},
        {"wav dep", Wav({Dep(mFolder.File("gone"), 0, 0), Data(raw)}),
         &Engine::DSoundManager::LoadWAV},
        {"au", Au(1, 8000, 1, Bytes({1, 2, 3, 4, 5})), &Engine::DSoundManager::LoadAU},
        {"ogg", EncodeOgg(Tone(300, 11025, 600, 2), 2, 11025), &Engine::DSoundManager::LoadOGG},
    };
    for (const Fixture& f : fixtures) {
        for (size_t length = 0; length <= f.bytes.size(); ++length) {
            const std::string path = Write("cut.bin", f.bytes.substr(0, length));
            const bool loaded = (mManager.get()->*f.read)(5, path);
            if (length == f.bytes.size()) {
                EXPECT_TRUE(loaded) << f.what;
            } else if (loaded) {
                // An Ogg stream may end early at a page boundary and still be
                // whole; the other formats need every byte.
                EXPECT_STREQ("ogg", f.what) << length;
            }
            // Each length starts with slot 5 empty.
            mManager->ReleaseSound(5);
        }
    }
}

}  // namespace

// The music back-end on generated files, with the dummy audio driver (the
// streams are not pulled while nothing plays).
#include <gtest/gtest.h>

#include "MusicFiles.h"
#include "MusicLocator.h"
#include "foundation/PakInterface.h"
#include "foundation/PakWriter.h"
#include "music/AudiereMusicInterface.h"
#include "support/TempFolder.h"

namespace MusicTest {
namespace {

// TearDown clears any forced open failure and releases the shared device, so a test that takes the
// device away does not affect the next one. Each test gets a new temporary folder.
class AudiereMusicInterfaceTest : public ::testing::Test {
protected:
    void TearDown() override {
        audiere::ForceOpenDeviceFailure(false);
        Engine::AudiereMusicInterface::ReleaseSharedDevice();
    }

    TestSupport::TempFolder folder;
};

// "music\\menu" exists as both .ogg and .mp3, and its length of 8000/44100 shows that the ogg was
// picked. "music\\level" exists only as mp3, and a full name with an extension is used as given. A
// name with no match returns false and leaves id 4 with no track.
TEST_F(AudiereMusicInterfaceTest, PathWithoutExtensionIsFoundAsOggThenMp3InTheArchive) {
    Engine::PakWriter writer;
    writer.AddFile("music\\menu.ogg", ToneFile(Format::Ogg, 440, 44100, 8000, 2));
    writer.AddFile("music\\menu.mp3", ToneFile(Format::Mp3, 440, 44100, 4410, 2));
    writer.AddFile("music\\level.mp3", ToneFile(Format::Mp3, 440, 44100, 4410, 1));
    writer.AddFile("music\\exact.ogg", ToneFile(Format::Ogg, 440, 44100, 2000, 1));
    const std::string archive = folder.Write("music.pak", writer.Build());
    Engine::PakInterface pak;
    ASSERT_TRUE(pak.AddPakFile(archive, ""));

    Engine::AudiereMusicInterface music;
    ASSERT_TRUE(music.HasDevice());
    EXPECT_TRUE(music.LoadMusic(1, "music\\menu"));
    EXPECT_TRUE(music.LoadMusic(2, "music\\level"));
    EXPECT_TRUE(music.LoadMusic(3, "music\\exact.ogg"));
    EXPECT_FALSE(music.LoadMusic(4, "music\\missing"));
    EXPECT_FLOAT_EQ(8000.0f / 44100, music.GetMusicLength(1));
    // 4410 frames at 44100 Hz is 0.1 s.
    EXPECT_FLOAT_EQ(0.1f, music.GetMusicLength(2));
    EXPECT_FLOAT_EQ(2000.0f / 44100, music.GetMusicLength(3));
    EXPECT_EQ(nullptr, music.FindTrack(4));
}

// 441000 frames at 44100 Hz is exactly 10 s, so EXPECT_EQ is used with no float tolerance, for
// both formats.
TEST_F(AudiereMusicInterfaceTest, LengthsAreExactInBothFormats) {
    Engine::AudiereMusicInterface music;
    for (const Format format : {Format::Ogg, Format::Mp3}) {
        SCOPED_TRACE(Extension(format));
        const std::string path = folder.Write(std::string("ten") + Extension(format),
                                              ToneFile(format, 440, 44100, 441000, 2));
        // Each format gets its own id, since a second load under one id keeps the first track.
        const int32_t id = format == Format::Ogg ? 1 : 2;
        ASSERT_TRUE(music.LoadMusic(id, path));
        EXPECT_EQ(10.0f, music.GetMusicLength(id));
        EXPECT_EQ(44100, music.FindTrack(id)->mSampleRate);
    }
}

// The second load under id 7 still reports success, but the length stays at the first file's 44100
// frames, which is 1 s.
TEST_F(AudiereMusicInterfaceTest, SecondLoadUnderOneIdKeepsTheFirstTrack) {
    Engine::AudiereMusicInterface music;
    const std::string longer = folder.Write("a.ogg", ToneFile(Format::Ogg, 440, 44100, 44100, 2));
    const std::string shorter = folder.Write("b.ogg", ToneFile(Format::Ogg, 440, 44100, 4410, 2));
    ASSERT_TRUE(music.LoadMusic(7, longer));
    EXPECT_TRUE(music.LoadMusic(7, shorter));
    EXPECT_FLOAT_EQ(1.0f, music.GetMusicLength(7));
}

// A stream with no frames, a run of repeated bytes and an empty file each fail to load, and each
// failure leaves id 1 with no track.
TEST_F(AudiereMusicInterfaceTest, StreamsWithoutFramesOrUnreadableAreRefused) {
    Engine::AudiereMusicInterface music;
    struct Case {
        const char* name;
        std::string bytes;
    };
    for (const Case& c : {Case{"silent.ogg", ToneWriter::EncodeOgg({}, 2, 44100)},
                          Case{"junk.mp3", std::string(5000, '\x55')}, Case{"empty.ogg", ""}}) {
        SCOPED_TRACE(c.name);
        EXPECT_FALSE(music.LoadMusic(1, folder.Write(c.name, c.bytes)));
        EXPECT_EQ(nullptr, music.FindTrack(1));
    }
}

TEST_F(AudiereMusicInterfaceTest, ResourcesLoadThroughTheResourceManager) {
    folder.Write("music/theme.ogg", ToneFile(Format::Ogg, 440, 44100, 4410, 2));
    MusicLocator locator;
    {
        Engine::AudiereMusicInterface music;
        EXPECT_FALSE(music.LoadMusicResource(1, "MUSIC_THEME"));  // no manager yet
    }
    // The manifest maps each resource name to a path with no extension. MUSIC_GONE points at a
    // file that was never written, so below it fails like a name that is not listed.
    ASSERT_TRUE(locator.UseManifest(folder.Write(
        "manifest.xml", MusicManifest(MusicRecord("MUSIC_THEME", folder.File("music/theme")) +
                                      MusicRecord("MUSIC_GONE", folder.File("music/gone"))))));
    Engine::AudiereMusicInterface music;
    EXPECT_TRUE(music.LoadMusicResource(1, "MUSIC_THEME"));
    EXPECT_FLOAT_EQ(0.1f, music.GetMusicLength(1));
    EXPECT_FALSE(music.LoadMusicResource(2, "MUSIC_GONE"));
    EXPECT_FALSE(music.LoadMusicResource(3, "MUSIC_UNKNOWN"));
    // The group track gets a new id: neither -1, the failure value, nor the id 1 already taken.
    const int32_t id = music.AddGroupTrackResource("MUSIC_THEME");
    EXPECT_NE(-1, id);
    EXPECT_NE(1, id);
}

TEST_F(AudiereMusicInterfaceTest, WithoutADeviceNothingLoadsAndUpdateDoesNothing) {
    folder.Write("music/theme.ogg", ToneFile(Format::Ogg, 440, 44100, 4410, 2));
    MusicLocator locator;
    ASSERT_TRUE(locator.UseManifest(folder.Write(
        "manifest.xml", MusicManifest(MusicRecord("MUSIC_THEME", folder.File("music/theme"))))));
    // The device is released first so that the next constructor really tries to open one and hits
    // the forced failure.
    Engine::AudiereMusicInterface::ReleaseSharedDevice();
    audiere::ForceOpenDeviceFailure(true);
    Engine::AudiereMusicInterface music;
    EXPECT_FALSE(music.HasDevice());
    EXPECT_FALSE(music.LoadMusicResource(1, "MUSIC_THEME"));
    EXPECT_FALSE(music.LoadMusic(1, folder.File("music/theme")));
    EXPECT_EQ(-1, music.AddGroupTrackResource("MUSIC_THEME"));
    // Every other call is accepted and does nothing.
    music.SetResumeDelay(0.5f);
    music.Update(1.0f);
    music.PlayMusic(1, 0, false);
    music.SelectGroup("Menu");
    music.PauseAllMusic();
    music.ResumeAllMusic();
    music.StopAllMusic();
    EXPECT_FALSE(music.IsPlaying(1));

    // A later open tries again.
    audiere::ForceOpenDeviceFailure(false);
    // Once the flag is cleared, opening succeeds, so an earlier failure is not remembered.
    EXPECT_TRUE(Engine::AudiereMusicInterface::OpenDevice());
}

}  // namespace
}  // namespace MusicTest

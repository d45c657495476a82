// The application's settings in the global settings profile, and the volume
// and mute operations they feed.
#include <gtest/gtest.h>

#include "AppBaseTestSupport.h"
#include "app/ICursorManager.h"

namespace AppBaseTest {
namespace {

// A cursor manager whose custom-cursor switch is the base's own.
class SwitchCursor : public Engine::ICursorManager {
public:
    // Both OS cursor hooks do nothing, so these tests depend only on the inherited custom-cursor
    // switch.
    void CreateOsCursors() override {}
    void DestroyOsCursors() override {}
};

using AppAudioTest = AppFixture;

// Unlike AppAudioTest, this fixture puts a real global settings profile, kept in the fixture's
// temporary folder, and a cursor manager on the locator before any application is made.
class AppSettingsTest : public AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        UseSettings();
        cursor_ = std::make_shared<SwitchCursor>();
        // This must happen before MakeApp, because the application's constructor reads the
        // locator.
        locator_.SetCursorManager(cursor_);
    }

    // Volumes are stored as whole percentages, the form WriteSettings writes; a stored 57 reads as
    // 0.57.
    void StoreVolumes(int master, int music, int sfx) {
        settings_->SetInt("MasterVolume", master);
        settings_->SetInt("MusicVolume", music);
        settings_->SetInt("SfxVolume", sfx);
    }

    // Reads from the in-memory profile and returns -999 for a missing key, a value that none of
    // these tests store.
    int Setting(const std::string& key) {
        int value = -999;
        settings_->GetInt(key, &value, -999);
        return value;
    }

    std::shared_ptr<SwitchCursor> cursor_;
};

// Each percent p from 0 to 100 is read as a fraction and must be written back as exactly p, so any
// rounding loss in the percent-to-float-to-percent conversion fails the test at that value.
TEST_F(AppSettingsTest, EveryVolumeFromZeroToHundredIsWrittenBackUnchanged) {
    TestAppBase& app = MakeApp();
    for (int percent = 0; percent <= 100; ++percent) {
        // Music gets 100 - percent, so a mix-up between the music key and the other two shows at
        // every step except 50.
        StoreVolumes(percent, 100 - percent, percent);
        app.ReadSettings();
        app.WriteSettings();
        ASSERT_EQ(Setting("MasterVolume"), percent);
        ASSERT_EQ(Setting("MusicVolume"), 100 - percent);
        ASSERT_EQ(Setting("SfxVolume"), percent);
    }
    StoreVolumes(57, 57, 57);
    app.ReadSettings();
    EXPECT_FLOAT_EQ(app.MasterVolume(), 0.57f);
    EXPECT_FLOAT_EQ(app.MusicVolume(), 0.57f);
    EXPECT_FLOAT_EQ(app.SfxVolume(), 0.57f);
    // Reading stores the volumes without handing them to the devices.
    EXPECT_TRUE(sound_->log.empty());
    EXPECT_TRUE(music_->log.empty());
}

TEST_F(AppSettingsTest, StoredVolumesOutsideTheRangeAreClampedAndTextFallsBackToFull) {
    struct Case {
        const char* stored;
        float read;
        int written;
    };
    // Stored numbers are clamped to 0..100, so 150 and the largest int read as 1.0 and -20 reads
    // as 0.0. Text that is not a number, such as "loud", reads as full volume, and each read value
    // is written back as its percent: 1.0 becomes 100.
    const Case cases[] = {
        {"150", 1.0f, 100},        {"-20", 0.0f, 0},   {"loud", 1.0f, 100}, {"", 1.0f, 100},
        {"2147483647", 1.0f, 100}, {"100", 1.0f, 100}, {"0", 0.0f, 0},
    };
    TestAppBase& app = MakeApp();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        // Text is stored under keys the application reads as integers, so the read goes through
        // the profile's own text-to-number conversion.
        for (const char* key : {"MasterVolume", "MusicVolume", "SfxVolume"})
            settings_->SetString(key, c.stored);
        app.ReadSettings();
        EXPECT_FLOAT_EQ(app.MasterVolume(), c.read);
        EXPECT_FLOAT_EQ(app.MusicVolume(), c.read);
        EXPECT_FLOAT_EQ(app.SfxVolume(), c.read);
        app.WriteSettings();
        EXPECT_EQ(Setting("MasterVolume"), c.written);
        EXPECT_EQ(Setting("MusicVolume"), c.written);
        EXPECT_EQ(Setting("SfxVolume"), c.written);
    }
}

// These defaults differ from the constructor's defaults, which AppAudioTest shows as 0.75 for
// music and for sound effects.
TEST_F(AppSettingsTest, MissingKeysReadTheDefaults) {
    TestAppBase& app = MakeApp();
    app.ReadSettings();
    EXPECT_FLOAT_EQ(app.MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(app.MusicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(app.SfxVolume(), 1.0f);
    EXPECT_EQ(app.MuteCount(), 0);
    EXPECT_TRUE(cursor_->UsesCustomCursors());
}

// Muted holds a count. Stored 3 falls to 2 and then 1, and master stays at 0 each time; 1 is
// written. The third unsilence reaches 0, master returns to 1, and 0 is written.
TEST_F(AppSettingsTest, MutedCountsItsUnsilenceRequests) {
    settings_->SetInt("Muted", 3);
    TestAppBase& app = MakeApp();
    app.ReadSettings();
    EXPECT_EQ(app.MuteCount(), 3);
    app.UnsilenceAudio(false);
    app.UnsilenceAudio(false);
    // Each unsilence that leaves the count above zero still sends master 0 again.
    EXPECT_EQ(sound_->log, (Log{"master 0", "master 0"}));
    app.WriteSettings();
    EXPECT_EQ(Setting("Muted"), 1);
    sound_->log.clear();
    app.UnsilenceAudio(false);
    EXPECT_EQ(app.MuteCount(), 0);
    EXPECT_EQ(sound_->log, (Log{"master 1"}));
    app.WriteSettings();
    EXPECT_EQ(Setting("Muted"), 0);
}

TEST_F(AppSettingsTest, AStoredMuteSurvivesLosingAndRegainingTheFocus) {
    settings_->SetInt("Muted", 1);
    TestAppBase& app = MakeApp();
    app.ReadSettings();
    // Losing the focus adds an automatic mute on top of the stored one, but the written value
    // stays 1, so the stored count leaves out the focus mute.
    app.SetActive(false);
    app.WriteSettings();
    EXPECT_EQ(Setting("Muted"), 1);
    // Regaining the focus takes away only the automatic mute; the stored one remains.
    app.SetActive(true);
    EXPECT_EQ(app.MuteCount(), 1);
    app.WriteSettings();
    EXPECT_EQ(Setting("Muted"), 1);
    // A mute that only the lost focus holds is not stored.
    app.UnsilenceAudio(false);
    app.SetActive(false);
    app.WriteSettings();
    EXPECT_EQ(Setting("Muted"), 0);
}

// A stored -2 reads as 0, so the next SilenceAudio mutes at once instead of first climbing back
// through negative counts.
TEST_F(AppSettingsTest, ANegativeStoredMuteCountsAsNone) {
    settings_->SetInt("Muted", -2);
    TestAppBase& app = MakeApp();
    app.ReadSettings();
    EXPECT_EQ(app.MuteCount(), 0);
    sound_->log.clear();
    app.SilenceAudio(false);
    EXPECT_EQ(sound_->log, (Log{"master 0"}));
}

// The application does not keep this switch itself. ReadSettings sets it on the cursor manager and
// WriteSettings reads it back from there, so a change made directly on the manager is what gets
// stored.
TEST_F(AppSettingsTest, CustomCursorsSwitchIsReadIntoAndWrittenFromTheCursorManager) {
    settings_->SetInt("CustomCursors", 0);
    TestAppBase& app = MakeApp();
    app.ReadSettings();
    EXPECT_FALSE(cursor_->UsesCustomCursors());
    cursor_->SetUseCustomCursors(true);
    app.WriteSettings();
    EXPECT_EQ(Setting("CustomCursors"), 1);
}

// StoredInt loads a fresh profile from disk, so these checks show the values were written to the
// file and not only set in memory. Stopping also writes the volumes, and the default master is
// written as 100.
TEST_F(AppSettingsTest, InProgressIsOneOnDiskWhileRunningAndZeroAfterACleanStop) {
    TestAppBase& app = MakeApp();
    app.StartSession();
    EXPECT_EQ(StoredInt("InProgress"), 1);
    app.StopApplication();
    EXPECT_EQ(StoredInt("InProgress"), 0);
    EXPECT_EQ(StoredInt("MasterVolume"), 100);
}

// AppAudioTest puts no profile manager on the locator, so the constructor's volumes stay as they
// are: master 1.0, music and sound effects 0.75.
TEST_F(AppAudioTest, WithoutAProfileManagerSettingsAreNeitherReadNorWritten) {
    TestAppBase& app = MakeApp();
    app.ReadSettings();
    app.WriteSettings();
    EXPECT_FLOAT_EQ(app.MasterVolume(), 1.0f);
    EXPECT_FLOAT_EQ(app.MusicVolume(), 0.75f);
    EXPECT_FLOAT_EQ(app.SfxVolume(), 0.75f);
}

TEST_F(AppAudioTest, SessionStartAppliesTheVolumesSoundEffectsFirst) {
    TestAppBase& app = MakeApp();
    app.StartSession();
    // Each device receives its own volume first and the master volume after it.
    EXPECT_EQ(sound_->log, (Log{"sfx 0.75", "master 1"}));
    EXPECT_EQ(music_->log, (Log{"music 0.75", "master 1"}));
}

TEST_F(AppAudioTest, SilenceAndUnsilenceReachSoundAndMusic) {
    TestAppBase& app = MakeApp();
    // Master is set to 0.5 before muting, so the later log can show that the value set while
    // muted, 0.25, is the one restored.
    app.ApplyMasterVolume(0.5f);
    sound_->log.clear();
    music_->log.clear();

    app.SilenceAudio(true);
    app.SilenceAudio(false);
    // Every call is counted; a true argument also counts the call as automatic, so one of these
    // two mutes is automatic.
    EXPECT_EQ(app.MuteCount(), 2);
    EXPECT_EQ(app.AutoMuteCount(), 1);
    EXPECT_EQ(sound_->log, (Log{"master 0", "master 0"}));
    // Each mute, not only the first, sends master 0 to both devices and pauses the music.
    EXPECT_EQ(music_->log, (Log{"master 0", "pause", "master 0", "pause"}));

    // The master volume is stored while muted and heard once unmuted.
    app.ApplyMasterVolume(0.25f);
    // These two calls bring both counts down to zero.
    app.UnsilenceAudio(true);
    app.UnsilenceAudio(false);
    sound_->log.clear();
    music_->log.clear();
    // At a count of 0 nothing is counted, but the volume and music come back.
    app.UnsilenceAudio(true);
    EXPECT_EQ(app.MuteCount(), 0);
    EXPECT_EQ(app.AutoMuteCount(), 0);
    EXPECT_EQ(sound_->log, (Log{"master 0.25"}));
    EXPECT_EQ(music_->log, (Log{"master 0.25", "resume"}));
}

// With both devices removed from the locator, volume and mute calls only update the stored fields,
// and playing a sound returns null.
TEST_F(AppAudioTest, WithoutDevicesVolumesAreOnlyStored) {
    locator_.SetSoundManager(nullptr);
    locator_.SetMusicInterface(nullptr);
    TestAppBase& app = MakeApp();
    app.ApplyMusicVolume(0.3f);
    app.ApplySfxVolume(0.4f);
    app.SilenceAudio(true);
    EXPECT_FLOAT_EQ(app.MusicVolume(), 0.3f);
    EXPECT_FLOAT_EQ(app.SfxVolume(), 0.4f);
    EXPECT_EQ(app.PlaySoundIdSimple(7, false), nullptr);
}

TEST_F(AppAudioTest, SoundsPlayOnAFreeChannelAndReleaseThemselves) {
    TestAppBase& app = MakeApp();
    // Sound 4 gets an instance, which is played looping and set to release itself when it
    // finishes.
    EXPECT_NE(app.PlaySoundIdSimple(4, true), nullptr);
    // The name goes through the resource manager's GetSoundId, which answers 7 for any non-empty
    // name.
    app.PlaySoundNamedSimple("SOUND_CLICK");
    EXPECT_EQ(sound_->log,
              (Log{"instance 4", "play looping released", "instance 7", "play released"}));

    sound_->log.clear();
    // With no channel free the sound manager returns no instance, so nothing is played and null
    // comes back.
    sound_->channelFree = false;
    EXPECT_EQ(app.PlaySoundIdSimple(4, false), nullptr);
    // An empty id has no sound.
    app.PlaySoundNamedSimple("");
    // Only the request for sound 4 reaches the sound manager; GetSoundId answers -1 for the empty
    // name, and no instance is asked for.
    EXPECT_EQ(sound_->log, (Log{"instance 4"}));
}

}  // namespace
}  // namespace AppBaseTest

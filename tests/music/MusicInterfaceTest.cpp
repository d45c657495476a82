// Tracks, volumes and fades over fake streams, updated by a fixed dt.
#include <gtest/gtest.h>

#include "MusicTestSupport.h"

namespace MusicTest {
namespace {

// Drives a single 10 s track, plus tracks added per test, through the fake interface's play,
// pause, stop, fade and volume calls, stepping Update by kDt. Each test checks the track's own
// volume and the fake source's state and recorded calls. That source is never played or moved
// except through these calls.
constexpr float kDt = 0.05f;
// Update steps in `seconds`.
int Steps(float seconds) {
    // Rounds to the nearest step, so Steps(1) is 20 even if 1 / kDt comes out just under 20.
    return static_cast<int>(seconds / kDt + 0.5f);
}

class MusicInterfaceTest : public ::testing::Test {
protected:
    // 10 * kRate frames at kRate is 10 s.
    void SetUp() override { music.AddTrack(1, 10 * kRate, kRate); }

    FakeSource& one() { return music.Source(1); }

    FakeMusicInterface music;
};

TEST_F(MusicInterfaceTest, PlayMusicContinuesAtOffsetMinusOneAndRestartsAtZero) {
    // A true third argument leaves repeat off, and false turns it on.
    music.PlayMusic(1, 0, true);
    EXPECT_TRUE(one().mPlaying);
    EXPECT_FALSE(one().mRepeat);
    EXPECT_FLOAT_EQ(1.0f, one().mVolume);
    one().mPosition = 700;  // played on
    music.PauseMusic(1);
    // Offset -1 continues from the saved position 700, and offset 0 below rewinds to 0.
    music.PlayMusic(1, -1, false);
    EXPECT_TRUE(one().mPlaying);
    EXPECT_TRUE(one().mRepeat);
    EXPECT_EQ(700, one().mPosition);
    music.PlayMusic(1, 0, false);
    EXPECT_EQ(0, one().mPosition);
    // A fade under way is ended.
    music.FadeOut(1, true, 2.0);
    // Playing again ends the fade, so a second later the volume is still 1.
    music.PlayMusic(1, -1, false);
    music.Run(Steps(1), kDt);
    EXPECT_FLOAT_EQ(1.0f, music.TrackVolume(1));
}

TEST_F(MusicInterfaceTest, FadeInRisesToItsTargetOverTheDurationAndEndsAtOnceWhenThere) {
    // The rise is target / duration: 0.8 / 2 s = 0.4 per second, so 0.4 after 1 s.
    music.FadeIn(1, -1, 2.0, false, 0.8f);
    EXPECT_TRUE(one().mPlaying);
    EXPECT_FLOAT_EQ(0.0f, one().mVolume);
    music.Run(Steps(1), kDt);
    EXPECT_NEAR(0.4f, music.TrackVolume(1), 1e-4);
    EXPECT_NEAR(0.4f, one().mVolume, 1e-4);
    // One step past the 2 s reaches 0.8, which clears the fade and its speed.
    music.Run(Steps(1) + 1, kDt);
    EXPECT_FLOAT_EQ(0.8f, music.TrackVolume(1));
    EXPECT_FALSE(music.FindTrack(1)->mFadingToTarget);
    EXPECT_EQ(0.0f, music.FindTrack(1)->mFadeSpeed);

    // A fade-in on a track already playing at its target keeps 0.8 and ends after one update.
    music.FadeIn(1, -1, 2.0, false, 0.8f);
    music.Update(kDt);
    EXPECT_FLOAT_EQ(0.8f, music.TrackVolume(1));
    EXPECT_EQ(0.0f, music.FindTrack(1)->mFadeSpeed);
}

TEST_F(MusicInterfaceTest, FadeOutStopsAndRewindsAfterOneUnitPerDuration) {
    struct Case {
        float from;
        float secondsToSilence;
    };
    // Fade-out runs at one volume unit per duration: from 1.0 over 2 s, and from 0.5 over 1 s.
    for (const Case c : {Case{1.0f, 2.0f}, Case{0.5f, 1.0f}}) {
        SCOPED_TRACE(c.from);
        music.PlayMusic(1, 0, false);
        music.SetTrackVolume(1, c.from);
        one().mPosition = 500;
        music.FadeOut(1, true, 2.0);
        music.Run(Steps(c.secondsToSilence) - 1, kDt);
        EXPECT_TRUE(one().mPlaying);
        EXPECT_GT(music.TrackVolume(1), 0.0f);
        // Two more steps reach silence, which stops the source and rewinds it to 0.
        music.Run(2, kDt);
        EXPECT_FALSE(one().mPlaying);
        EXPECT_EQ(0, one().mPosition);
        EXPECT_EQ(0.0f, music.TrackVolume(1));
    }
}

TEST_F(MusicInterfaceTest, FadeTrackToMovesByTargetOverDurationAndTowardsZeroByItsStart) {
    struct Case {
        float from;
        float target;
        float duration;
        float afterOneSecond;
    };
    // Speed is target / duration, or start / duration when the target is 0: 0.5 per s takes 1.0 to
    // 0.5, 0.2 per s takes 0.2 to 0.4, 1/3 per s takes 1.0 to 2/3, and 0.3 per s takes 0.6 to 0.3.
    for (const Case c : {Case{1.0f, 0.5f, 1.0f, 0.5f}, Case{0.2f, 0.8f, 4.0f, 0.4f},
                         Case{1.0f, 0.0f, 3.0f, 2.0f / 3.0f}, Case{0.6f, 0.0f, 2.0f, 0.3f}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.target);
        music.PlayMusic(1, 0, false);
        music.SetTrackVolume(1, c.from);
        music.FadeTrackTo(1, c.target, c.duration);
        music.Run(Steps(1), kDt);
        EXPECT_NEAR(c.afterOneSecond, music.TrackVolume(1), 1e-4);
        music.Run(Steps(c.duration), kDt);
        EXPECT_FLOAT_EQ(c.target, music.TrackVolume(1));
        EXPECT_EQ(0.0f, music.FindTrack(1)->mFadeSpeed);
        // A fade to silence leaves the track playing.
        EXPECT_TRUE(one().mPlaying);
    }
}

TEST_F(MusicInterfaceTest, FadesRunOnlyWhilePlaying) {
    music.SetTrackVolume(1, 1.0f);
    // The track is stopped, so the fade-out changes nothing.
    music.FadeOut(1, true, 1.0);
    music.Run(Steps(2), kDt);
    EXPECT_FLOAT_EQ(1.0f, music.TrackVolume(1));
    music.PlayMusic(1, -1, false);
    music.FadeIn(1, -1, 1.0, false, 1.0f);
    // Paused, the fade-in leaves the volume where it was.
    music.PauseMusic(1);
    music.Run(Steps(2), kDt);
    EXPECT_FLOAT_EQ(1.0f, music.TrackVolume(1));
}

TEST_F(MusicInterfaceTest, MusicVolumeIsClampedAndMasterVolumeIsNot) {
    music.PlayMusic(1, 0, false);
    music.SetTrackVolume(1, 0.5f);
    // The source gets track × music × master volume: music 2 is clamped to 1, giving 0.5; master 2
    // is not, giving 1.0; music -1 is clamped to 0, giving 0.
    music.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(1.0f, music.GetVolume());
    EXPECT_FLOAT_EQ(0.5f, one().mVolume);
    music.SetMasterVolume(2.0f);
    EXPECT_FLOAT_EQ(2.0f, music.GetMasterVolume());
    EXPECT_FLOAT_EQ(1.0f, one().mVolume);
    music.SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(0.0f, one().mVolume);
    // A music volume change ends a fade to a target.
    music.SetVolume(0.5f);
    music.FadeTrackTo(1, 1.0f, 1.0f);
    music.SetVolume(0.5f);
    EXPECT_FALSE(music.FindTrack(1)->mFadingToTarget);
}

TEST_F(MusicInterfaceTest, PausedTracksResumeOnceEachAndTheDelayedResumeWaits) {
    music.AddTrack(2, 10 * kRate, kRate);
    music.AddTrack(3, 10 * kRate, kRate);
    music.PlayMusic(1, 0, false);
    music.PlayMusic(2, 0, false);
    music.PauseAllMusic();
    EXPECT_FALSE(one().mPlaying);
    EXPECT_FALSE(music.Source(2).mPlaying);
    // Resuming one track by hand clears its pause, so ResumeAllMusic sends it no call.
    music.ResumeMusic(1);
    one().mCalls.clear();
    music.ResumeAllMusic();
    EXPECT_TRUE(one().mCalls.empty());
    EXPECT_TRUE(music.Source(2).mPlaying);
    // Never paused by a call: stays stopped.
    EXPECT_FALSE(music.Source(3).mPlaying);

    music.PauseAllMusic();
    // After PauseAllMusic, the delayed resume waits the full 3 s: one step short, the tracks are
    // still paused, and two more steps start them.
    music.SetResumeDelay(3.0f);
    music.Run(Steps(3) - 1, kDt);
    EXPECT_FALSE(one().mPlaying);
    music.Run(2, kDt);
    EXPECT_TRUE(one().mPlaying);
    EXPECT_TRUE(music.Source(2).mPlaying);
}

TEST_F(MusicInterfaceTest, LengthIsFramesOverRateAndUnknownIdsAreIgnored) {
    // 441000 frames at 44100 is 10 s, as are track 1's 10000 at kRate; an unknown id gives 0.
    music.AddTrack(2, 441000, 44100);
    EXPECT_FLOAT_EQ(10.0f, music.GetMusicLength(2));
    EXPECT_FLOAT_EQ(10.0f, music.GetMusicLength(1));
    EXPECT_EQ(0.0f, music.GetMusicLength(99));

    // Every call with an unloaded id is ignored and leaves track 1 untouched.
    music.PlayMusic(99, 0, false);
    music.FadeIn(99, 0, 1.0, false, 1.0f);
    music.FadeTrackTo(99, 0.0f, 1.0f);
    music.SetTrackVolume(99, 1.0f);
    music.PauseMusic(99);
    music.ResumeMusic(99);
    music.StopMusic(99);
    music.UnloadMusic(99);
    EXPECT_FALSE(music.IsPlaying(99));
    EXPECT_TRUE(one().mCalls.empty());
}

TEST_F(MusicInterfaceTest, StopAllAndUnloadAll) {
    music.AddTrack(2, 10 * kRate, kRate);
    music.FadeIn(1, 0, 1.0, false, 1.0f);
    music.PlayMusic(2, 0, false);
    music.Source(2).mPosition = 300;
    // Stop-all stops and rewinds every track, sets its volume to 0 and ends its fade.
    music.StopAllMusic();
    EXPECT_FALSE(one().mPlaying);
    EXPECT_EQ(0, music.Source(2).mPosition);
    EXPECT_EQ(0.0f, music.TrackVolume(2));
    EXPECT_FALSE(music.FindTrack(1)->mFadingToTarget);
    // Unloading removes every track, so FindTrack gives null.
    music.UnloadAllMusic();
    EXPECT_EQ(nullptr, music.FindTrack(1));
    EXPECT_EQ(nullptr, music.FindTrack(2));
}

}  // namespace
}  // namespace MusicTest

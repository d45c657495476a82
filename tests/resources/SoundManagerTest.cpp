// The sound manager's slots, channels, sweep, volumes, fades and pitch, on a
// device mixed into memory.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

#include "SoundTestSupport.h"
#include "app/SoundInstance.h"
#include "platform/dsound/DSound.h"
#include "platform/win32/WinModules.h"

namespace {

using namespace SoundTest;

// Fixture on the memory-mixed device; mManager, Mix, Wav44 and mNow come from SoundManagerFixture.
class SoundManagerTest : public SoundManagerFixture {
protected:
    // Slot 0 holds a steady 20000 of 100 frames, played looping; the left
    // side of the mix then shows the instance's combined gain.
    std::shared_ptr<Engine::SoundInstance> SteadyLoop() {
        EXPECT_TRUE(mManager->LoadSound(0, Wav44("steady", std::vector<int16_t>(100, 20000))));
        auto instance = mManager->GetSoundInstance(0);
        instance->Play(true, false);
        return instance;
    }
    // Mixes one output frame and returns its left sample, so each call moves playback on by one
    // frame.
    int16_t Level() { return Mix(1)[0]; }
};

// GetFreeSoundId hands out the lowest free slot, but FindSoundByFile loads new files into the
// highest free slot, counting down: b takes 255 and c takes 254.
TEST_F(SoundManagerTest, SlotsHandOutLowestFreeIdButFilesFillFromTheTop) {
    const std::string a = Wav44("a", {1, 2, 3, 4});
    const std::string b = Wav44("b", {5, 6, 7, 8});
    EXPECT_EQ(0, mManager->GetFreeSoundId());
    ASSERT_TRUE(mManager->LoadSound(0, a));
    ASSERT_TRUE(mManager->LoadSound(1, a));
    EXPECT_EQ(2, mManager->GetFreeSoundId());

    EXPECT_EQ(255, mManager->FindSoundByFile(b));
    // A file that does not load takes no slot and leaves no name behind.
    EXPECT_EQ(-1, mManager->FindSoundByFile(mFolder.File("missing")));
    EXPECT_EQ(-1, mManager->FindSoundByFile(mFolder.File("missing")));
    EXPECT_EQ(254, mManager->FindSoundByFile(Wav44("c", {9, 9})));
    // The same path again is found, not loaded again.
    EXPECT_EQ(255, mManager->FindSoundByFile(b));
    // Slots 0, 1, 254 and 255 are in use.
    EXPECT_EQ(4, mManager->GetNumSounds());
    EXPECT_EQ(-1, mManager->FindSoundByFile(""));

    mManager->ReleaseSound(1);
    EXPECT_EQ(1, mManager->GetFreeSoundId());
    EXPECT_EQ(3, mManager->GetNumSounds());
    // Ids outside 0..255 are ignored or refused; 256 is the first invalid one.
    mManager->ReleaseSound(-1);
    mManager->ReleaseSound(256);
    EXPECT_FALSE(mManager->LoadSound(256, a));
    EXPECT_FALSE(mManager->SetBaseVolume(256, 1.0f));
    EXPECT_FALSE(mManager->SetBasePan(256, 0));
    EXPECT_EQ(nullptr, mManager->GetSoundInstance(256));
    EXPECT_EQ(nullptr, mManager->GetSoundInstance(7));  // an empty slot

    // ReleaseSounds empties every slot.
    mManager->ReleaseSounds();
    EXPECT_EQ(0, mManager->GetNumSounds());
}

// A RIFF file with no usable chunks and a file that does not exist both fail, and neither takes a
// slot, not even through FindSoundByFile.
TEST_F(SoundManagerTest, UnreadableSoundLeavesItsSlotEmpty) {
    const std::string junk = Sound("junk", ".wav", "RIFF....WAVEjunk");
    EXPECT_FALSE(mManager->LoadSound(3, junk));
    EXPECT_FALSE(mManager->LoadSound(3, mFolder.File("nothing")));
    EXPECT_EQ(0, mManager->GetNumSounds());
    EXPECT_EQ(-1, mManager->FindSoundByFile(junk));
}

TEST_F(SoundManagerTest, ProbeGivesTheLengthInSeconds) {
    ASSERT_TRUE(mManager->LoadSound(4, Wav44("half", std::vector<int16_t>(22050, 0))));
    // 22050 frames at 44100 frames a second last 0.5 s; an empty or invalid slot gives 0.
    EXPECT_FLOAT_EQ(0.5f, mManager->ProbeInstance(4));
    EXPECT_EQ(0.0f, mManager->ProbeInstance(5));
    EXPECT_EQ(0.0f, mManager->ProbeInstance(-1));
    EXPECT_EQ(0.0f, mManager->ProbeInstance(256));
    EXPECT_EQ(0.0f, mManager->ProbeInstance(std::numeric_limits<int32_t>::max()));
}

// 32 channels exist. Looping instances never finish, so the 33rd request gets nothing, and
// releasing one frees exactly one channel.
TEST_F(SoundManagerTest, ThirtyThreeLoopsFindNoChannelUntilOneIsReleased) {
    ASSERT_TRUE(mManager->LoadSound(0, Wav44("loop", {1, 2, 3, 4})));
    std::vector<std::shared_ptr<Engine::SoundInstance>> playing;
    for (int i = 0; i < 32; ++i) {
        playing.push_back(mManager->GetSoundInstance(0));
        ASSERT_NE(nullptr, playing.back());
        ASSERT_TRUE(playing.back()->Play(true, true));
    }
    EXPECT_EQ(nullptr, mManager->GetSoundInstance(0));
    playing[7]->Release();
    EXPECT_NE(nullptr, mManager->GetSoundInstance(0));
    EXPECT_EQ(nullptr, mManager->GetSoundInstance(0));
}

// A sweep runs only when more than 1000 ms have passed on the unsigned millisecond clock. Across
// the wrap, 0xFFFFFF00 plus 1001 is 0x2E9 (745); 0x2E7 is only 999 ms later.
TEST_F(SoundManagerTest, SweepDropsFinishedOneShotsOnceASecondOnTheWrappingClock) {
    struct Case {
        DWORD start, later;
        bool sweeps;
    };
    const Case cases[] = {
        {0, 1000, false},
        {0, 1001, true},
        {0xFFFFFF00u, 0x000002E9u, true},  // 1001 ms across the wrap
        {0xFFFFFF00u, 0x000002E7u, false},
    };
    ASSERT_TRUE(mManager->LoadSound(0, Wav44("short", {1, 2})));
    for (const Case& c : cases) {
        mManager->ReleaseChannels();
        // Sweeps now, so the next sweep is due a second after start.
        mNow = c.start;
        mManager->GetSoundInstance(0);
        mManager->ReleaseChannels();
        // At start+1 the next requests fall within the same second, so none of them sweeps.
        mNow = c.start + 1;

        auto first = mManager->GetSoundInstance(0);
        auto second = mManager->GetSoundInstance(0);
        auto oneShot = mManager->GetSoundInstance(0);
        oneShot->Play(false, true);
        // The two-frame one-shot ends within four mixed frames.
        Mix(4);  // played to its end
        first->Release();
        mNow = c.later;
        // The search takes the first channel; only a sweep looks further.
        auto next = mManager->GetSoundInstance(0);
        // A count of 1 means the manager dropped its reference and only the test holds it; 2 means
        // a channel still holds it.
        EXPECT_EQ(c.sweeps ? 1 : 2, oneShot.use_count()) << c.later;
        (void)second;
        (void)next;
    }
}

// StopAllSounds halts both, but the sweep at 5000 ms frees only the instance played with the
// second argument true and marks it released; the looping one keeps its channel.
TEST_F(SoundManagerTest, StopAllSoundsKeepsAutoReleaseSoASweepDropsOneShotsOnly) {
    ASSERT_TRUE(mManager->LoadSound(0, Wav44("long", std::vector<int16_t>(1000, 5))));
    auto looping = mManager->GetSoundInstance(0);
    auto oneShot = mManager->GetSoundInstance(0);
    looping->Play(true, false);
    oneShot->Play(false, true);
    mManager->StopAllSounds();
    EXPECT_FALSE(looping->IsPlaying());
    EXPECT_FALSE(oneShot->IsPlaying());
    mNow = 5000;
    mManager->GetSoundInstance(0);
    EXPECT_EQ(1, oneShot.use_count());
    EXPECT_EQ(2, looping.use_count());
    EXPECT_TRUE(oneShot->IsReleased());
    EXPECT_FALSE(looping->IsReleased());
}

TEST_F(SoundManagerTest, InstanceStopRewindsAndPauseKeepsThePlace) {
    ASSERT_TRUE(mManager->LoadSound(0, Wav44("steps", {10, 20, 30, 40, 50, 60})));
    auto instance = mManager->GetSoundInstance(0);
    instance->Play(false, true);
    // Two mixed frames play the first two samples.
    EXPECT_EQ((std::vector<int16_t>{10, 20}), Left(Mix(2)));
    instance->Pause();
    EXPECT_FALSE(instance->IsReleased());  // paused: not finished
    instance->Play(false, false);
    EXPECT_EQ((std::vector<int16_t>{30}), Left(Mix(1)));
    instance->Stop();
    instance->Play(false, false);
    EXPECT_EQ((std::vector<int16_t>{10}), Left(Mix(1)));
    // Six 2-byte mono samples are 12 bytes; over 88200 bytes a second that is 6/44100 s.
    EXPECT_FLOAT_EQ(12.0f / 88200.0f, instance->GetDuration());
}

// Each UpdateFades call subtracts the step regardless of elapsed time: 0.75, 0.5, 0.25, then 0,
// where the instance is released and silent.
TEST_F(SoundManagerTest, FadeStepIsPerCallAndReleasesOnTheFourthTick) {
    auto instance = SteadyLoop();
    instance->SetFadeStep(0.25f);
    mManager->UpdateFades(10.0f);  // the step ignores the time
    EXPECT_FLOAT_EQ(0.75f, instance->GetFadeVolume());
    mManager->UpdateFades(0.0f);
    EXPECT_FLOAT_EQ(0.5f, instance->GetFadeVolume());
    // Half volume becomes an attenuation of 6.05 dB, so 20000 drops to about 9966.
    EXPECT_NEAR(20000 * std::pow(10.0, -605 / 2000.0), Level(), 2);
    mManager->UpdateFades(0.0f);
    EXPECT_FALSE(instance->IsReleased());
    mManager->UpdateFades(0.0f);
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_FALSE(instance->IsPlaying());
    EXPECT_EQ(0, Level());
}

// Manager, master and instance volumes combine into one attenuation; values above 1 are heard as
// 1, below 0 as 0, and mute silences all.
TEST_F(SoundManagerTest, VolumesCombineIntoTheBufferAttenuation) {
    auto instance = SteadyLoop();
    const double half = 20000 * std::pow(10.0, -605 / 2000.0);
    EXPECT_EQ(20000, Level());

    mManager->SetVolume(1.5f);  // kept at 1
    EXPECT_EQ(20000, Level());
    mManager->SetVolume(0.5f);
    EXPECT_NEAR(half, Level(), 2);
    mManager->SetVolume(-1.0f);  // kept at 0
    EXPECT_EQ(0, Level());
    mManager->SetVolume(1.0f);

    mManager->SetMasterVolume(1.5f);
    EXPECT_FLOAT_EQ(1.5f, mManager->GetMasterVolume());
    EXPECT_EQ(20000, Level());
    mManager->SetMasterVolume(0.5f);
    EXPECT_NEAR(half, Level(), 2);
    mManager->SetMasterVolume(1.0f);

    mManager->SetMuted(true);
    EXPECT_EQ(0, Level());
    mManager->SetMuted(false);
    EXPECT_EQ(20000, Level());

    // Stored as given, heard clamped.
    for (float v : {std::nanf(""), -3.0f, 2.0f, std::numeric_limits<float>::infinity()}) {
        instance->SetVolume(v);
        // NaN fails "v > 1", so it is heard like a negative volume, as silence.
        EXPECT_EQ(v > 1.0f ? 20000 : 0, Level()) << v;
    }
}

// A base pan of -10000 silences the right side; the later offset of +10000 brings the pan to 0,
// where both sides play at full level.
TEST_F(SoundManagerTest, BaseVolumeAndPanApplyToLaterInstances) {
    ASSERT_TRUE(mManager->LoadSound(2, Wav44("steady", std::vector<int16_t>(100, 20000))));
    ASSERT_TRUE(mManager->SetBasePan(2, -10000));
    ASSERT_TRUE(mManager->SetBaseVolume(2, 0.5f));
    auto instance = mManager->GetSoundInstance(2);
    instance->Play(true, false);
    std::vector<int16_t> frame = Mix(1);
    EXPECT_NEAR(20000 * std::pow(10.0, -605 / 2000.0), frame[0], 2);
    EXPECT_EQ(0, frame[1]);
    // The offset adds to the pan.
    instance->SetPanOffset(10000);
    instance->SetVolume(1.0f);
    frame = Mix(1);
    EXPECT_EQ(20000, frame[0]);
    EXPECT_EQ(20000, frame[1]);
}

// The ramp is recorded at 22050 Hz; +12 semitones doubles that to 44100 Hz, so 60 output frames
// replay the first 60 samples exactly.
TEST_F(SoundManagerTest, PitchIsSemitonesOnTheBaseFrequencyClampedTo100Hz) {
    // A 22050 Hz ramp: up an octave it plays at the output rate unchanged.
    std::vector<int16_t> ramp;
    for (int i = 0; i < 100; ++i) ramp.push_back(static_cast<int16_t>(300 * i));
    ASSERT_TRUE(mManager->LoadSound(
        0, Sound("ramp", ".wav", Wav({Fmt(1, 22050, 16), Data(Samples16(ramp))}))));
    const std::vector<int16_t> octave = Played(0, 60, 12.0f);
    EXPECT_EQ(std::vector<int16_t>(ramp.begin(), ramp.begin() + 60), octave);

    // At 100 Hz one frame of the ramp lasts 441 output frames.
    const std::vector<int16_t> slow = Played(0, 4411, -100.0f);
    // At 100 Hz each source frame spans 441 output frames, so output frame 4410 lands on source
    // frame 10, value 3000.
    EXPECT_NEAR(3000, slow[4410], 3);
    // Frame 50 lies between samples 0 and 300, giving about 34 by linear interpolation.
    EXPECT_NEAR(300 * 50 / 441.0, slow[50], 2);
}

// A loader thread reloads slots 0..3 fifty times while the main thread requests instances, plays,
// mixes, changes the master volume and releases channels; all four slots end up loaded.
TEST_F(SoundManagerTest, LoaderThreadLoadsWhileTheMainThreadPlays) {
    const std::string path = Wav44("shared", std::vector<int16_t>(64, 1000));
    std::thread loader([&] {
        for (int round = 0; round < 50; ++round)
            for (uint32_t id = 0; id < 4; ++id) EXPECT_TRUE(mManager->LoadSound(id, path));
    });
    for (int round = 0; round < 200; ++round) {
        // The instance can be null, so it is checked before use.
        if (auto instance = mManager->GetSoundInstance(round % 4)) {
            instance->Play(round % 2 == 0, true);
            instance->SetVolume(0.5f);
        }
        Mix(16);
        mManager->SetMasterVolume(round % 3 == 0 ? 0.5f : 1.0f);
        if (round % 50 == 0) mManager->ReleaseChannels();
    }
    loader.join();
    EXPECT_EQ(4, mManager->GetNumSounds());
}

// With dsound.dll absent, Initialize still returns true but IsInitialized stays false; loads
// report success yet store nothing, and instances are silent, with zero durations.
TEST(SoundManagerWithoutDirectSound, RunsSilentAndUnloadsTheLibrary) {
    SoundLocator locator;
    Platform::SetModuleAbsent("dsound.dll", true);
    {
        Engine::DSoundManager manager;
        EXPECT_TRUE(manager.Initialize());
        EXPECT_FALSE(manager.IsInitialized());
        EXPECT_TRUE(manager.LoadSound(0, "anything"));
        EXPECT_EQ(0, manager.GetNumSounds());
        auto instance = manager.GetSoundInstance(0);
        ASSERT_NE(nullptr, instance);
        EXPECT_FALSE(instance->Play(false, true));
        instance->SetVolume(0.5f);
        instance->AdjustPitch(3.0f);
        EXPECT_EQ(0.0f, instance->GetDuration());
        EXPECT_FALSE(instance->IsPlaying());
        EXPECT_EQ(0.0f, manager.ProbeInstance(0));
    }
    Platform::SetModuleAbsent("dsound.dll", false);

    {
        Engine::DSoundManager manager;
        EXPECT_TRUE(manager.Initialize());
        EXPECT_TRUE(manager.IsInitialized());
        // One load of the library after Initialize.
        EXPECT_EQ(1, Platform::ModuleLoadCount("dsound.dll"));
        manager.Initialize();  // again: the first load is given back
        EXPECT_EQ(1, Platform::ModuleLoadCount("dsound.dll"));
    }
    // Destroying the manager unloads the library.
    EXPECT_EQ(0, Platform::ModuleLoadCount("dsound.dll"));
}

// Entry point that reports no driver and hands back no object.
HRESULT WINAPI FailToCreate(const GUID*, IDirectSound** out, void*) {
    *out = nullptr;
    return DSERR_NODRIVER;
}

// When DirectSoundCreate fails, Initialize returns false, loads still report success and instances
// stay silent; the library is unloaded once the manager is gone.
TEST(SoundManagerWithoutDirectSound, NoDriverFailsInitializeAndStaysSilent) {
    SoundLocator locator;
    {
        Engine::DSoundManager manager;
        Platform::RegisterModule("dsound.dll",
                                 {{"DirectSoundCreate", Platform::ModuleEntry(&FailToCreate)}});
        EXPECT_FALSE(manager.Initialize());
        EXPECT_FALSE(manager.IsInitialized());
        EXPECT_TRUE(manager.LoadSound(0, "anything"));
        auto instance = manager.GetSoundInstance(0);
        ASSERT_NE(nullptr, instance);
        EXPECT_FALSE(instance->Play(false, true));
    }
    EXPECT_EQ(0, Platform::ModuleLoadCount("dsound.dll"));
    // Restores the regular dsound.dll registration for the tests that follow.
    Platform::RegisterDirectSoundModule();
}

}  // namespace

/*
 * Tests TSoundXAudio as clip content against the sound manager of SoundContentFixture, checking
 * the mixed output level and the manager's free channels. Tests play, stop, switch or copy the
 * content and read Level() for what is audible. FreeChannels counts channels by taking instances
 * until none is given, then releasing them all again. The copy tests show that a deep copy shares
 * one instance with its original, and that the instance is released when the last holder goes or
 * when any holder switches sound. They also show that replaying after the end gets a new instance
 * from the manager.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SoundContentFixture.h"
#include "scene/Clip.h"
#include "scene/TSoundXAudio.h"

namespace Engine {
namespace {

using ClipPtr = std::shared_ptr<Clip>;

// A beep of 100 frames at level 8000 and a hum at 4000.
class SoundContentTest : public Testing::SoundContentFixture {
protected:
    void SetUp() override {
        SoundContentFixture::SetUp();
        // Two 100-frame sounds at constant levels 8000 and 4000, so Level() shows which one, if
        // any, is playing.
        beep = Wav44("beep", std::vector<int16_t>(100, 8000));
        hum = Wav44("hum", std::vector<int16_t>(100, 4000));
    }

    // Channels a new instance could still take (taken and given back here).
    int FreeChannels() {
        // Takes every instance the manager will give for the beep's id, then releases all of them.
        // The count is the number of free channels, and the manager is left as it was: 32 when
        // nothing is held.
        std::vector<std::shared_ptr<SoundInstance>> taken;
        const auto id = static_cast<uint32_t>(mManager->FindSoundByFile(beep));
        while (auto instance = mManager->GetSoundInstance(id)) taken.push_back(instance);
        for (auto& instance : taken) instance->Release();
        return static_cast<int>(taken.size());
    }
    // A clip carrying the sound of `path`, and a deep copy of it.
    static std::pair<ClipPtr, ClipPtr> ClipAndCopy(const std::string& path) {
        ClipPtr clip = Clip::CreateNamed("sound");
        clip->SetContent(std::make_shared<TSoundXAudio>(path));
        return {clip, clip->CloneDeep()};
    }

    std::string beep;
    std::string hum;
};

TEST_F(SoundContentTest, PlaysStopsAndKeepsItsPath) {
    TSoundXAudio sound(beep);
    EXPECT_EQ(sound.GetPath(), beep);
    // Nothing is heard from a new content until PlayOnce.
    EXPECT_EQ(Level(), 0);
    sound.PlayOnce();
    EXPECT_TRUE(sound.IsStarted());
    EXPECT_EQ(Level(), 8000);
    sound.StopSound();
    EXPECT_FALSE(sound.IsStarted());
    EXPECT_EQ(Level(), 0);
}

TEST_F(SoundContentTest, SetSoundWithTheSamePathChangesNothing) {
    TSoundXAudio sound(beep);
    sound.PlayOnce();
    const std::shared_ptr<SoundInstance> instance = sound.GetInstance();
    // Setting the same path again keeps the instance and leaves it playing. Setting a different
    // path stops and releases the old instance and records the new path.
    sound.SetSound(beep);
    EXPECT_EQ(sound.GetInstance(), instance);
    EXPECT_TRUE(sound.IsStarted());
    EXPECT_EQ(Level(), 8000);

    sound.SetSound(hum);
    EXPECT_FALSE(sound.IsStarted());
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_EQ(sound.GetPath(), hum);
    sound.PlayOnce();
    EXPECT_EQ(Level(), 4000);
}

TEST_F(SoundContentTest, VolumeIsTheFadeVolumeKeptToOne) {
    TSoundXAudio sound(beep);
    // The volume goes to the instance's fade volume, capped at 1.0: 2.0 is stored as 1.0, while
    // 0.25 passes unchanged.
    sound.SetVolume(2.0f);
    EXPECT_FLOAT_EQ(sound.GetInstance()->GetFadeVolume(), 1.0f);
    sound.SetVolume(0.25f);
    EXPECT_FLOAT_EQ(sound.GetInstance()->GetFadeVolume(), 0.25f);
}

TEST_F(SoundContentTest, MissingSoundHoldsNothingAndDoesNothing) {
    // A path with no file gives no instance and an empty path. Every call on it does nothing, and
    // all 32 channels stay free.
    TSoundXAudio sound(mFolder.File("missing"));
    EXPECT_EQ(sound.GetInstance(), nullptr);
    EXPECT_EQ(sound.GetPath(), "");
    sound.PlayOnce();
    sound.SetVolume(0.5f);
    sound.StopSound();
    EXPECT_FALSE(sound.IsStarted());
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(FreeChannels(), 32);
}

TEST_F(SoundContentTest, CopiesShareTheInstance) {
    auto [clip, copy] = ClipAndCopy(beep);
    auto original = GetClipContentAs<TSoundXAudio>(clip);
    auto copied = GetClipContentAs<TSoundXAudio>(copy);
    ASSERT_TRUE(original && copied);
    // The deep copy holds the same instance, so stopping through the copy silences what the
    // original started.
    EXPECT_EQ(copied->GetInstance(), original->GetInstance());

    original->PlayOnce();
    EXPECT_EQ(Level(), 8000);
    copied->StopSound();
    EXPECT_EQ(Level(), 0);
}

TEST_F(SoundContentTest, DestroyingTheLastContentFreesItsChannel) {
    ClipPtr clip = Clip::CreateNamed("sound");
    clip->SetContent(std::make_shared<TSoundXAudio>(beep));
    const std::shared_ptr<SoundInstance> instance =
        GetClipContentAs<TSoundXAudio>(clip)->GetInstance();
    GetClipContentAs<TSoundXAudio>(clip)->PlayOnce();
    // Playing holds one channel, leaving 31. Dropping the only clip has to release the instance,
    // silence it and give the channel back.
    EXPECT_EQ(FreeChannels(), 31);

    clip.reset();
    EXPECT_TRUE(instance->IsReleased());
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(FreeChannels(), 32);
}

TEST_F(SoundContentTest, DestroyingOneCopyLeavesTheOtherPlaying) {
    auto [clip, copy] = ClipAndCopy(beep);
    auto original = GetClipContentAs<TSoundXAudio>(clip);
    original->PlayOnce();
    // Dropping one copy must not release the instance the other copy is still playing.
    copy.reset();
    EXPECT_FALSE(original->GetInstance()->IsReleased());
    EXPECT_EQ(Level(), 8000);
}

TEST_F(SoundContentTest, SwitchingOneCopyReleasesTheSharedInstanceForAll) {
    auto [clip, copy] = ClipAndCopy(beep);
    auto original = GetClipContentAs<TSoundXAudio>(clip);
    auto copied = GetClipContentAs<TSoundXAudio>(copy);
    const std::shared_ptr<SoundInstance> shared = original->GetInstance();
    original->PlayOnce();
    // Switching the copy also releases the instance the original was playing, so everything goes
    // silent. The one channel still held is the copy's new hum instance.
    copied->SetSound(hum);
    EXPECT_TRUE(shared->IsReleased());
    EXPECT_NE(copied->GetInstance(), shared);
    EXPECT_EQ(Level(), 0);
    EXPECT_EQ(FreeChannels(), 31);  // only the copy's new instance
}

TEST_F(SoundContentTest, PlayingAgainAfterTheEndTakesANewChannel) {
    TSoundXAudio sound(beep);
    sound.SetVolume(0.5f);
    sound.PlayOnce();
    // 200 frames outlast the 100-frame beep.
    Mix(200);  // played to its end: the manager lets the instance go
    const std::shared_ptr<SoundInstance> first = sound.GetInstance();

    // Replaying takes a new instance, which keeps the 0.5 volume set before the first play.
    sound.PlayOnce();
    EXPECT_NE(sound.GetInstance(), first);
    EXPECT_FLOAT_EQ(sound.GetInstance()->GetFadeVolume(), 0.5f);
    EXPECT_NE(Level(), 0);
    // Within the manager's reach: muting silences it, and it holds a channel.
    mManager->SetMuted(true);
    EXPECT_EQ(Level(), 0);
    mManager->SetMuted(false);
    EXPECT_EQ(FreeChannels(), 31);
}

TEST_F(SoundContentTest, NoFreeChannelOnReplayPlaysNothing) {
    TSoundXAudio sound(beep);
    sound.PlayOnce();
    Mix(200);
    std::vector<std::shared_ptr<SoundInstance>> taken;
    const auto id = static_cast<uint32_t>(mManager->FindSoundByFile(beep));
    while (auto instance = mManager->GetSoundInstance(id)) taken.push_back(instance);
    ASSERT_EQ(taken.size(), 32u);  // the ended one's channel was taken too

    sound.PlayOnce();
    EXPECT_EQ(Level(), 0);
}

}  // namespace
}  // namespace Engine

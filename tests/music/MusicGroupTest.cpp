// Music groups over fake streams: groups are built as a definitions scene
// would hold them, one clip with a child per track or flag.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "MusicTestSupport.h"
#include "foundation/RandomGenerator.h"
#include "scene/Clip.h"

namespace MusicTest {
namespace {

// Builds music groups as clips, one named clip whose children name track resources or flags and
// whose positions set play counts, parses them through the fake interface, then steps Update by
// kDt and checks the current group track, the time left and the calls each fake source received.
// The fixture seeds the random generator and registers five 3 s tracks and one 60 s track, each
// reachable by a resource name. Follow records a track only when the current group track id
// changes, so a track restarted under the same id leaves no entry.
constexpr float kDt = 0.05f;

// One child clip: a track resource or flag name, and the position that the play-count test reads.
struct Child {
    std::string name;
    float x = 0.0f;
    float y = 0.0f;
};

// The returned clip owns its children; children are added in order, so flags and tracks keep the
// order they are listed in.
Engine::Clip::ClipPtr GroupClip(const std::string& name, const std::vector<Child>& children) {
    Engine::Clip::ClipPtr group = Engine::Clip::CreateNamed(name);
    for (const Child& c : children) {
        Engine::Clip::ClipPtr clip = group->AddChildNamed(nullptr, c.name);
        clip->SetPosition(c.x, c.y);
    }
    return group;
}

class MusicGroupTest : public ::testing::Test {
protected:
    // A fixed seed makes the random track order and play counts the same on every run.
    void SetUp() override {
        Engine::SeedRandom(7);
        // Tracks "a" to "e", 3 s each, and "long", 60 s.
        for (const char* name : {"a", "b", "c", "d", "e"}) {
            // The file gives the fake its length and the resource maps a group child's name to
            // that file, so a child named "a" loads through LoadMusicResource.
            music.AddFile(std::string("music/") + name, 3.0f);
            music.AddResource(name, std::string("music/") + name);
        }
        music.AddFile("music/long", 60.0f);
        music.AddResource("long", "music/long");
    }

    // The temporary clip only needs to live through parsing; it is destroyed at the end of the
    // statement.
    void Define(const std::string& name, const std::vector<Child>& children) {
        music.ParseGroupClip(*GroupClip(name, children));
    }
    // Gives "" when no group track is current, since ResourceOf has no entry for that id.
    std::string Current() const { return music.ResourceOf(music.GetCurrentGroupTrack()); }
    // Source uses map::at, so this throws if the current id was never loaded into a fake source.
    FakeSource& CurrentSource() { return music.Source(music.GetCurrentGroupTrack()); }
    // Updates for `seconds` and lists every track that became the current
    // group track meanwhile.
    std::vector<std::string> Follow(float seconds) {
        std::vector<std::string> started;
        int32_t last = music.GetCurrentGroupTrack();
        // The step count truncates seconds / kDt, so rounding can cost one step.
        for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
            music.Update(kDt);
            if (music.GetCurrentGroupTrack() != last) started.push_back(Current());
            last = music.GetCurrentGroupTrack();
        }
        return started;
    }

    FakeMusicInterface music;
};

TEST_F(MusicGroupTest, InOrderGroupPlaysEachTrackForItsLengthInTurn) {
    Define("Menu", {{"InOrder"}, {"a"}, {"b"}, {"c"}});
    music.SelectGroup("Menu");
    EXPECT_EQ("a", Current());
    EXPECT_TRUE(music.IsGroupPlaying());
    EXPECT_FLOAT_EQ(3.0f, music.GetGroupTimeLeft());
    // Each track for its length, once: its fade-out begins 2 s before the
    // end of its time, and its end starts the next.
    const std::vector<std::string> started = Follow(12.0f);
    // Only at least five starts are required; after "c" the order wraps back to "a".
    ASSERT_GE(started.size(), 5u);
    EXPECT_EQ((std::vector<std::string>{"b", "c", "a", "b", "c"}),
              std::vector<std::string>(started.begin(), started.begin() + 5));
}

TEST_F(MusicGroupTest, PlayCountsComeFromTheTrackClipsPosition) {
    struct Case {
        Child track;
        std::set<int> plays;
    };
    // Each case pairs a track's x and y with the play counts seen over 40 seeds: x alone (y at 0
    // or below) gives its whole part, at least 1, so 3 gives 3, 0 and 0.9 give 1, and 2.9 gives 2;
    // x of 2 with y of 4 gives only 2 or 3.
    for (const Case& c : {Case{{"a", 2, 4}, {2, 3}}, Case{{"a", 3, 0}, {3}}, Case{{"a", 0, 0}, {1}},
                          Case{{"a", 0.9f, -5}, {1}}, Case{{"a", 2.9f, 1}, {2}}}) {
        SCOPED_TRACE(testing::Message() << c.track.x << ", " << c.track.y);
        std::set<int> seen;
        for (uint32_t seed = 1; seed <= 40; ++seed) {
            Engine::SeedRandom(seed);
            // A fresh interface per seed, so nothing from the fixture or an earlier seed affects
            // the draw.
            FakeMusicInterface fresh;
            fresh.AddFile("music/a", 3.0f);
            fresh.AddResource("a", "music/a");
            fresh.ParseGroupClip(*GroupClip("G", {c.track}));
            fresh.SelectGroup("G");
            // Plays are read back from the time left: 6 s left with a 3 s track rounds to 2.
            seen.insert(static_cast<int>(fresh.GetGroupTimeLeft() / 3.0f + 0.5f));
        }
        EXPECT_EQ(c.plays, seen);
    }
}

TEST_F(MusicGroupTest, FlagNamesAreExactButMakePauseIgnoresCase) {
    struct Case {
        const char* flag;
        bool randomOrder;
        bool fade;
        bool pause;
    };
    // The spellings that set a flag: InOrder as written, all lower case or with only its initial
    // capital; NoFade only with a capital N; MakePause in any case. Defaults are random order,
    // fade on and no pause.
    for (const Case c :
         {Case{"InOrder", false, true, false}, Case{"inorder", false, true, false},
          Case{"Inorder", false, true, false}, Case{"INORDER", true, true, false},
          Case{"NoFade", true, false, false}, Case{"Nofade", true, false, false},
          Case{"noFade", true, true, false}, Case{"MakePause", true, true, true},
          Case{"makepause", true, true, true}, Case{"MAKEPAUSE", true, true, true}}) {
        SCOPED_TRACE(c.flag);
        Define("G", {{c.flag}, {"a"}});
        const Engine::MusicGroup* group = music.FindGroup("G");
        ASSERT_NE(nullptr, group);
        EXPECT_EQ(c.randomOrder, group->mRandomOrder);
        EXPECT_EQ(c.fade, group->mFade);
        EXPECT_EQ(c.pause, group->mPause);
        // A flag in another spelling is a track name no resource has.
        EXPECT_EQ(1u, group->mEntries.size());
    }
}

TEST_F(MusicGroupTest, PausingGroupIsSilentForFourSecondsWithEverythingElseFrozen) {
    Define("G", {{"MakePause"}, {"a"}});
    // Track 1 is 100 s at kRate and stands outside the group.
    music.AddTrack(1, 100 * kRate, kRate);
    music.SelectGroup("G");
    const int32_t track = music.GetCurrentGroupTrack();
    // A track outside the group, fading in, and a delayed resume.
    music.FadeIn(1, 0, 10.0, false, 1.0f);
    music.SetResumeDelay(100.0f);
    while (!music.IsGroupPausing()) music.Update(kDt);
    EXPECT_FALSE(music.Source(track).mPlaying);
    const float volume = music.TrackVolume(1);
    // 3.9 s of the pause: the group source stays silent and track 1's fade-in does not advance.
    for (int i = 0; i < static_cast<int>(3.9f / kDt); ++i) music.Update(kDt);
    EXPECT_TRUE(music.IsGroupPausing());
    EXPECT_FALSE(music.Source(track).mPlaying);
    EXPECT_FLOAT_EQ(volume, music.TrackVolume(1));
    // Three more steps take the pause past 4 s; it ends and the only entry, the same track id,
    // plays again.
    music.Run(3, kDt);
    EXPECT_FALSE(music.IsGroupPausing());
    EXPECT_TRUE(music.Source(track).mPlaying);
    EXPECT_EQ(track, music.GetCurrentGroupTrack());
    music.Update(kDt);
    // Once the pause is over, the frozen fade-in resumes.
    EXPECT_GT(music.TrackVolume(1), volume);
}

TEST_F(MusicGroupTest, LoneTrackWithoutFadeIsRestartedByPlayNotStopped) {
    Define("G", {{"NoFade"}, {"a"}});
    music.SelectGroup("G");
    FakeSource& source = CurrentSource();
    // Without fade the track starts at full volume instead of rising from 0.
    EXPECT_FLOAT_EQ(1.0f, music.TrackVolume(music.GetCurrentGroupTrack()));
    // 2900 frames at kRate is 2.9 s, so the 61 steps below run past the 3 s of group time.
    source.mPosition = 2900;
    source.mCalls.clear();
    music.Run(static_cast<int>(3.0f / kDt) + 1, kDt);
    // The track's end shows as a rewind and Play only, with no Stop.
    EXPECT_EQ((std::vector<std::string>{"SetPosition", "Play"}), source.mCalls);
    EXPECT_EQ(0, source.mPosition);
    EXPECT_TRUE(source.mPlaying);
}

TEST_F(MusicGroupTest, WithoutFadeSeveralTracksAreCutOneToTheNext) {
    Define("G", {{"NoFade"}, {"InOrder"}, {"a"}, {"b"}});
    music.SelectGroup("G");
    FakeSource& a = CurrentSource();
    // "a" ends at 3 s and "b" starts at full volume while "a" is stopped.
    EXPECT_EQ((std::vector<std::string>{"b"}), Follow(3.1f));
    EXPECT_FALSE(a.mPlaying);
    EXPECT_FLOAT_EQ(1.0f, music.TrackVolume(music.GetCurrentGroupTrack()));
}

TEST_F(MusicGroupTest, SelectingTheSameGroupDoesNothingAndAnotherFadesAcross) {
    Define("Menu", {{"long"}});
    Define("Level", {{"b"}});
    music.SelectGroup("Menu");
    const int32_t menuTrack = music.GetCurrentGroupTrack();
    FakeSource& menu = music.Source(menuTrack);
    music.Run(static_cast<int>(2.0f / kDt), kDt);
    menu.mCalls.clear();
    // Selecting the group already current sends its source no calls and keeps the track.
    music.SelectGroup("Menu");
    EXPECT_TRUE(menu.mCalls.empty());
    EXPECT_EQ(menuTrack, music.GetCurrentGroupTrack());

    // An unknown group name leaves the current group as it was.
    music.SelectGroup("Nowhere");
    EXPECT_EQ("Menu", music.GetCurrentGroup().mName);
    music.SelectGroup("Level");
    // A new group ends "playing" at once while the old track fades out.
    EXPECT_FALSE(music.IsGroupPlaying());
    music.Run(static_cast<int>(1.0f / kDt), kDt);
    // 1 s into a 2 s fade from full volume leaves 0.5.
    EXPECT_NEAR(0.5f, music.TrackVolume(menuTrack), 1e-3);
    EXPECT_EQ(menuTrack, music.GetCurrentGroupTrack());
    // The new group's track starts only once the fade-out ends, about 1 s later.
    EXPECT_EQ((std::vector<std::string>{"b"}), Follow(1.1f));
    EXPECT_FALSE(menu.mPlaying);
    // The new track fades in over 2 s.
    music.Run(static_cast<int>(0.5f / kDt), kDt);
    const float rising = music.TrackVolume(music.GetCurrentGroupTrack());
    EXPECT_GT(rising, 0.0f);
    EXPECT_LT(rising, 0.5f);
}

TEST_F(MusicGroupTest, SelectGroupCopiesTheGroupAndNamesLoadOncePerNaming) {
    Define("Menu", {{"a"}, {"b"}});
    Define("Level", {{"a"}});
    // Each definition loads its own track for a resource, so "a" gets a different id in each
    // group, from 100000 up.
    const int32_t menuA = music.FindGroup("Menu")->mEntries[0].mTrackId;
    const int32_t levelA = music.FindGroup("Level")->mEntries[0].mTrackId;
    EXPECT_NE(menuA, levelA);
    EXPECT_GE(menuA, 100000);
    EXPECT_EQ("a", music.ResourceOf(levelA));

    // Selecting copies the group, so changes to the table do not reach the current group.
    music.SelectGroup("Menu");
    // A second definition of the same name replaces the table's group, not
    // the current one.
    Define("Menu", {{"NoFade"}, {"c"}});
    EXPECT_EQ(2u, music.GetCurrentGroup().mEntries.size());
    EXPECT_TRUE(music.GetCurrentGroup().mFade);
    const Engine::MusicGroup* replaced = music.FindGroup("Menu");
    ASSERT_EQ(1u, replaced->mEntries.size());
    EXPECT_FALSE(replaced->mFade);
    EXPECT_EQ("c", music.ResourceOf(replaced->mEntries[0].mTrackId));
}

TEST_F(MusicGroupTest, PlayGroupTrackIsIgnoredWhileAGroupPlays) {
    Define("G", {{"InOrder"}, {"long"}, {"b"}});
    music.SelectGroup("G");
    const int32_t b = music.GetCurrentGroup().mEntries[1].mTrackId;
    // While a group track plays, PlayGroupTrack leaves the current track alone.
    music.PlayGroupTrack(b);
    EXPECT_EQ("long", Current());
    music.StopGroupMusic(false);
    // After a hard stop the same call starts "b" and the group plays again.
    music.PlayGroupTrack(b);
    EXPECT_EQ("b", Current());
    EXPECT_TRUE(music.IsGroupPlaying());
}

TEST_F(MusicGroupTest, StopGroupMusicFadesOnToTheNextTrackOrStopsForGood) {
    Define("G", {{"InOrder"}, {"long"}, {"b"}});
    music.SelectGroup("G");
    FakeSource& first = CurrentSource();
    music.Run(static_cast<int>(2.0f / kDt), kDt);
    // A stop with fade gives up the time left at once, shown as -1, and lets the next entry start
    // when the fade ends.
    music.StopGroupMusic(true);
    EXPECT_EQ(-1.0f, music.GetGroupTimeLeft());
    EXPECT_EQ((std::vector<std::string>{"b"}), Follow(2.1f));
    EXPECT_FALSE(first.mPlaying);

    FakeSource& second = CurrentSource();
    // A stop without fade stops the source at once, clears the current track to -1, and starts
    // nothing after it.
    music.StopGroupMusic(false);
    EXPECT_EQ(-1, music.GetCurrentGroupTrack());
    EXPECT_FALSE(second.mPlaying);
    EXPECT_TRUE(Follow(20.0f).empty());
    EXPECT_FALSE(music.IsGroupPlaying());
}

TEST_F(MusicGroupTest, StopGroupMusicDuringAPauseEndsPlayback) {
    Define("G", {{"MakePause"}, {"a"}});
    music.SelectGroup("G");
    while (!music.IsGroupPausing()) music.Update(kDt);
    music.StopGroupMusic(false);
    // 10 s is well past the 4 s pause; no track comes back after it.
    music.Run(static_cast<int>(10.0f / kDt), kDt);
    EXPECT_EQ(-1, music.GetCurrentGroupTrack());
    EXPECT_FALSE(music.IsGroupPausing());
}

TEST_F(MusicGroupTest, QueuedTrackSharingOneIdStillChangesTracks) {
    // Track 1 is 3 s at kRate; queued ids are added to the current group's entries.
    music.AddTrack(1, 3 * kRate, kRate);
    music.QueueTrack(1);
    music.QueueTrack(1);
    music.QueueTrack(42);  // not loaded: no entry
    ASSERT_EQ(2u, music.GetCurrentGroup().mEntries.size());
    // No group track plays yet, so this starts track 1.
    music.PlayGroupTrack(1);
    EXPECT_EQ(1, music.GetCurrentGroupTrack());
    // Past the fade-out, the next draw has only the same id to start.
    FakeSource& source = music.Source(1);
    source.mCalls.clear();
    // 2.5 s takes the track past its 3 s group time, less the 2 s fade-out, so a new draw is made;
    // it can only choose id 1.
    music.Run(static_cast<int>(2.5f / kDt), kDt);
    EXPECT_EQ(1, music.GetCurrentGroupTrack());
    EXPECT_TRUE(music.IsGroupPlaying());
    EXPECT_TRUE(source.mPlaying);
    // Even with the same id drawn, the change is carried out: one Stop, then one Play.
    EXPECT_EQ(1, std::count(source.mCalls.begin(), source.mCalls.end(), "Stop"));
    EXPECT_EQ(1, std::count(source.mCalls.begin(), source.mCalls.end(), "Play"));
}

TEST_F(MusicGroupTest, RandomGroupNeverRepeatsTheTrackJustPlayed) {
    Define("G", {{"NoFade"}, {"a"}, {"b"}, {"c"}});
    music.SelectGroup("G");
    std::vector<std::string> order{Current()};
    // 90 s of 3 s tracks gives about 30 draws; a repeat would keep the id and be missed by Follow,
    // which the size bound limits.
    for (const std::string& name : Follow(3.0f * 30)) order.push_back(name);
    ASSERT_GE(order.size(), 25u);
    for (size_t i = 1; i < order.size(); ++i) EXPECT_NE(order[i - 1], order[i]);
    EXPECT_EQ(3u, std::set<std::string>(order.begin(), order.end()).size());
}

TEST_F(MusicGroupTest, GroupTimeCountsTheApplicationsFrameTimeWhileTheTrackPlays) {
    Define("G", {{"long"}});
    music.SelectGroup("G");
    // mFrameTime overrides dt, so each update takes 0.5 s from the 60 s of group time instead of
    // 0.05 s.
    music.mFrameTime = 0.5f;
    music.Update(kDt);
    EXPECT_FLOAT_EQ(59.5f, music.GetGroupTimeLeft());
    // While its track is paused, the group time does not count down.
    music.PauseMusic(music.GetCurrentGroupTrack());
    music.Update(kDt);
    EXPECT_FLOAT_EQ(59.5f, music.GetGroupTimeLeft());
    music.ResumeMusic(music.GetCurrentGroupTrack());
    music.Update(kDt);
    EXPECT_FLOAT_EQ(59.0f, music.GetGroupTimeLeft());
}

TEST_F(MusicGroupTest, MissingTracksAreLeftOutAndAnEmptyGroupStartsNothing) {
    Define("Menu", {{"long"}});
    Define("Broken", {{"missing"}, {"also missing"}});
    // Children naming no resource are left out, leaving no entries.
    EXPECT_TRUE(music.FindGroup("Broken")->mEntries.empty());
    music.SelectGroup("Menu");
    const int32_t menuTrack = music.GetCurrentGroupTrack();
    // Selecting the empty group still fades out the menu track but starts nothing in its place.
    music.SelectGroup("Broken");
    music.Run(static_cast<int>(5.0f / kDt), kDt);
    EXPECT_FALSE(music.Source(menuTrack).mPlaying);
    EXPECT_FALSE(music.IsGroupPlaying());

    // AddGroupTrackResource gives -1 for an unknown resource, otherwise the new track id appended
    // to the current group.
    EXPECT_EQ(-1, music.AddGroupTrackResource("missing"));
    const int32_t added = music.AddGroupTrackResource("b");
    ASSERT_NE(-1, added);
    EXPECT_EQ(added, music.GetCurrentGroup().mEntries.back().mTrackId);
}

TEST_F(MusicGroupTest, FadeAllToSetsTheNextGroupTracksVolumeBetweenTracks) {
    Define("G", {{"InOrder"}, {"a"}, {"long"}});
    music.SelectGroup("G");
    music.Run(static_cast<int>(1.5f / kDt), kDt);  // a is fading out
    ASSERT_FALSE(music.IsGroupPlaying());
    // Sent between tracks, FadeAllTo sets the level the next group track reaches.
    music.FadeAllTo(0.25f, 1.0f);
    EXPECT_EQ((std::vector<std::string>{"long"}), Follow(1.0f));
    music.Run(static_cast<int>(2.5f / kDt), kDt);
    // 2.5 s more lets "long" finish its rise, and it settles at 0.25 instead of 1.
    EXPECT_FLOAT_EQ(0.25f, music.TrackVolume(music.GetCurrentGroupTrack()));
}

}  // namespace
}  // namespace MusicTest

// The "Animation" element and its timelines, keyframes and named frames.
#include <gtest/gtest.h>

#include <string>

#include "SceneTestFiles.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/SceneMessages.h"
#include "scene/TTimeAnimation.h"

namespace Engine {
namespace {

// Each test writes its scene file through mFiles and keeps the loaded scene in mScene, so a test
// can read GetLastError after a failed load. The helpers wrap a fragment in the root, Animation
// and Timelines layers, so each case writes only the part it checks.
class TimelineLoaderTest : public ::testing::Test {
protected:
    // Loads a root holding `elements`; false when the load failed.
    bool LoadRoot(const std::string& elements) {
        // Written only by LoadScene through the pointer below. mScene is kept even when the load
        // fails, which is how ATimelineWithoutIdFailsTheLoad reads the error.
        bool loaded = false;
        mScene = SceneTest::LoadScene(mFiles.AddScene("t.xml", "<root>" + elements + "</root>"),
                                      &loaded);
        return loaded;
    }
    // The animation of "_root.a" after loading `inside` in an "Animation".
    std::shared_ptr<TTimeAnimation> LoadAnimation(const std::string& inside,
                                                  const std::string& attributes = "") {
        // EXPECT_TRUE is used here because gtest's ASSERT macros only compile in functions
        // returning void. Callers check the returned pointer instead.
        EXPECT_TRUE(LoadRoot("<Animation name='a' " + attributes + ">" + inside + "</Animation>"))
            << mScene->GetLastError();
        // The clip's path is the root's name, a dot and the name 'a' given above. GetClipContentAs
        // gives the clip's content as a TTimeAnimation.
        return GetClipContentAs<TTimeAnimation>(mScene->FindClip("_root.a"));
    }
    // The only keyframe of a timeline "T" with `properties`.
    TKeyframeAttributes LoadKey(const std::string& properties) {
        const auto animation = LoadAnimation("<Timelines><Timeline Id='T'><KeyFrame>" + properties +
                                             "</KeyFrame></Timeline></Timelines>");
        // The counts are checked before indexing. A wrong count then becomes a failure that names
        // the fragment, not an out-of-range read. The default key returned makes the caller's
        // check fail as well.
        if (!animation || animation->GetTimelines().size() != 1 ||
            animation->GetTimelines()[0]->mKeyframes.size() != 1) {
            ADD_FAILURE() << properties;
            return TKeyframeAttributes();
        }
        return animation->GetTimelines()[0]->mKeyframes[0];
    }
    // The only named frame "F" with `attributes`.
    TNamedFrame LoadNamedFrame(const std::string& attributes) {
        const auto animation = LoadAnimation("<Timelines><NamedFrames><NamedFrame Name='F' " +
                                             attributes + "/></NamedFrames></Timelines>");
        // Named frames are kept in lists by name (see at("F")[0]). The test expects exactly one
        // frame under "F".
        if (!animation || animation->GetNamedFrameNumber("F") != 1) {
            ADD_FAILURE() << attributes;
            return TNamedFrame();
        }
        return animation->GetNamedFrames().at("F")[0];
    }

    SceneTest::SceneFiles mFiles;
    std::shared_ptr<Scene> mScene;
};

// The keys are not sorted by time. A KeyFrame nested in an unknown element is still read as part
// of the timeline.
TEST_F(TimelineLoaderTest, ATimelineKeepsItsKeyframesInFileOrder) {
    const auto animation = LoadAnimation(
        "<Timelines>"
        "  <Timeline Id='Door'>"
        "    <KeyFrame><Time value='30'/><Position x='5' y='6'/></KeyFrame>"
        "    <Other><KeyFrame><Time value='7'/></KeyFrame></Other>"
        "    <KeyFrame><Time value='0'/><Position x='1' y='2'/></KeyFrame>"
        "  </Timeline>"
        "</Timelines>");
    ASSERT_TRUE(animation);
    ASSERT_EQ(animation->GetTimelines().size(), 1u);
    const TTimeline& timeline = *animation->GetTimelines()[0];
    EXPECT_EQ(timeline.mId, "Door");
    // An unknown element is passed over item by item: its keyframe counts.
    ASSERT_EQ(timeline.mKeyframes.size(), 3u);
    // The times stay 30, 7, 0, as written in the file.
    EXPECT_EQ(timeline.mKeyframes[0].mTime, 30);
    EXPECT_EQ(timeline.mKeyframes[1].mTime, 7);
    EXPECT_EQ(timeline.mKeyframes[2].mTime, 0);
    const TKeyframeAttributes& key = timeline.mKeyframes[0];
    EXPECT_EQ(key.mPosition->x, 5);
    EXPECT_EQ(key.mPosition->y, 6);
    // Only the properties present in the KeyFrame are set. Every other optional stays empty.
    EXPECT_FALSE(key.mScale || key.mPivot || key.mRotation || key.mOpacity || key.mShow ||
                 key.mImagePath || key.mState || key.mFile || key.mVolume || key.mText ||
                 key.mTextColor);
    // Built when the timeline was added.
    EXPECT_EQ(key.mAppliers, std::vector<EKeyframeApplier::TYPE>{EKeyframeApplier::Position});
}

// Each fragment is loaded as the only key of a fresh timeline and judged by its check. The lambdas
// capture nothing, so they convert to the plain function pointer Check.
TEST_F(TimelineLoaderTest, KeyframePropertiesAndTheirDefaults) {
    using Check = bool (*)(const TKeyframeAttributes&);
    const struct {
        const char* properties;
        Check check;
    } cases[] = {
        {"", [](const TKeyframeAttributes& k) { return k.mTime == 0 && k.mInterpolation == 0; }},
        {"<Time/>", [](const TKeyframeAttributes& k) { return k.mTime == -1; }},
        {"<Time value=''/>", [](const TKeyframeAttributes& k) { return k.mTime == -1; }},
        {"<Time value='0x10'/><Time value='12'/>",
         [](const TKeyframeAttributes& k) { return k.mTime == 12; }},
        {"<Time value='abc'/>", [](const TKeyframeAttributes& k) { return k.mTime == 0; }},
        {"<Time value='99999999999'/>", [](const TKeyframeAttributes& k) { return k.mTime == -1; }},
        {"<Interpolation value='2'/>",
         [](const TKeyframeAttributes& k) { return k.mInterpolation == 2; }},
        {"<Scale x='2'/>",
         [](const TKeyframeAttributes& k) {
             // A Scale with only x still sets the vector, and the missing y reads 0. Pivot and the
             // other vectors behave the same way.
             return k.mScale && k.mScale->x == 2 && k.mScale->y == 0;
         }},
        {"<Pivot y='-3.5'/>",
         [](const TKeyframeAttributes& k) {
             // Compared with -3.5f, since the stored values are floats.
             return k.mPivot && k.mPivot->x == 0 && k.mPivot->y == -3.5f;
         }},
        {"<Rotation value='1.5'/>",
         [](const TKeyframeAttributes& k) { return k.mRotation && *k.mRotation == 1.5f; }},
        {"<Rotation/>",
         [](const TKeyframeAttributes& k) { return k.mRotation && *k.mRotation == 0; }},
        {"<Opacity/>", [](const TKeyframeAttributes& k) { return k.mOpacity && *k.mOpacity == 1; }},
        {"<Opacity value='0.25'/>",
         [](const TKeyframeAttributes& k) { return k.mOpacity && *k.mOpacity == 0.25f; }},
        {"<Show/>", [](const TKeyframeAttributes& k) { return k.mShow && *k.mShow; }},
        {"<Show value='false'/>",
         [](const TKeyframeAttributes& k) { return k.mShow && !*k.mShow; }},
        {"<Show value='maybe'/>", [](const TKeyframeAttributes& k) { return k.mShow && *k.mShow; }},
        {"<ImagePath value='door_open'/>",
         [](const TKeyframeAttributes& k) { return k.mImagePath == std::string("door_open"); }},
        {"<ImagePath/>",
         [](const TKeyframeAttributes& k) { return k.mImagePath == std::string(); }},
        {"<Text value='GREETING'/>",
         [](const TKeyframeAttributes& k) { return k.mText == std::string("GREETING"); }},
        {"<TextColor value='0x80FF0000'/>",
         [](const TKeyframeAttributes& k) {
             // For '0x80FF0000' the test expects a = 128, r = 255 and g = 0.
             return k.mTextColor && k.mTextColor->a == 128 && k.mTextColor->r == 255 &&
                    k.mTextColor->g == 0;
         }},
        {"<TextColor/>",
         [](const TKeyframeAttributes& k) {
             // An empty TextColor element gives opaque white, which packs to 0xFFFFFFFF.
             return k.mTextColor && k.mTextColor->ToPackedArgb() == 0xFFFFFFFFu;
         }},
        {"<File value='sounds/creak'/>",
         [](const TKeyframeAttributes& k) { return k.mFile == std::string("sounds/creak"); }},
        {"<Volume value='0.5'/>",
         [](const TKeyframeAttributes& k) { return k.mVolume && *k.mVolume == 0.5f; }},
        {"<Volume/>", [](const TKeyframeAttributes& k) { return k.mVolume && *k.mVolume == 0; }},
        {"<State value='2'/>", [](const TKeyframeAttributes& k) { return k.mState && *k.mState; }},
        {"<State/>", [](const TKeyframeAttributes& k) { return k.mState && *k.mState; }},
        {"<State value='4'/>", [](const TKeyframeAttributes& k) { return k.mState && !*k.mState; }},
        {"<State value='3'/>", [](const TKeyframeAttributes& k) { return !k.mState; }},
        {"<State value='2'/><State value='3'/>",
         [](const TKeyframeAttributes& k) { return !k.mState; }},
        {"<Unknown value='1'/>text",
         [](const TKeyframeAttributes& k) { return k.mAppliers.empty(); }},
    };
    // Each case runs LoadKey, which loads a new scene into mScene. A failure names the fragment,
    // so cases cannot affect one another. Cases worth noting: with no Time element the time is 0,
    // but an empty or valueless Time gives -1, as does an overflowing one. Text that is not a
    // number gives 0. A second Time element replaces the first. State values 2 and 4 give true and
    // false, 3 leaves State unset, and a later 3 clears an earlier 2. Unknown elements and stray
    // text leave the key with no appliers.
    for (const auto& c : cases) EXPECT_TRUE(c.check(LoadKey(c.properties))) << c.properties;
}

// Expected values for each attribute string. Time defaults to -1, and an empty Time keeps that
// default. Command names are matched without case, and 'Play' gives None. mHasDelay is true only
// for a delay above zero: 5 sets it, while 0 and -3 leave it false although mDelay keeps -3.
// random_delay accepts 'true' or '1'. mCountdown is -1 after every load.
TEST_F(TimelineLoaderTest, NamedFrameAttributes) {
    const struct {
        const char* attributes;
        int32_t time;
        int32_t command;
        const char* params;
        int32_t delay;
        bool hasDelay;
        bool randomDelay;
    } cases[] = {
        {"", -1, ENamedFrameCommand::None, "", 0, false, false},
        {"Time='12' Command='gotoandplay' CommandParams='loop'", 12,
         ENamedFrameCommand::GotoAndPlay, "loop", 0, false, false},
        {"Command='Play'", -1, ENamedFrameCommand::None, "", 0, false, false},
        {"Command='stop' Time=''", -1, ENamedFrameCommand::Stop, "", 0, false, false},
        {"delay='5' random_delay='true'", -1, ENamedFrameCommand::None, "", 5, true, true},
        {"delay='0' random_delay='1'", -1, ENamedFrameCommand::None, "", 0, false, true},
        {"delay='-3'", -1, ENamedFrameCommand::None, "", -3, false, false},
        {"delay='' random_delay=''", -1, ENamedFrameCommand::None, "", 0, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.attributes);
        const TNamedFrame frame = LoadNamedFrame(c.attributes);
        EXPECT_EQ(frame.mTime, c.time);
        EXPECT_EQ(frame.mCommand, c.command);
        EXPECT_EQ(frame.mCommandParams, c.params);
        EXPECT_EQ(frame.mDelay, c.delay);
        EXPECT_EQ(frame.mCountdown, -1);
        EXPECT_EQ(frame.mHasDelay, c.hasDelay);
        EXPECT_EQ(frame.mRandomDelay, c.randomDelay);
    }
}

// Both a missing Id and an empty one stop the load, even when the timeline holds a key. The scene
// then reports kMissingTimelineId.
TEST_F(TimelineLoaderTest, ATimelineWithoutIdFailsTheLoad) {
    for (const char* timeline : {"<Timeline/>", "<Timeline Id=''><KeyFrame/></Timeline>"}) {
        EXPECT_FALSE(LoadRoot(std::string("<Animation name='a'><Timelines>") + timeline +
                              "</Timelines></Animation>"))
            << timeline;
        EXPECT_EQ(mScene->GetLastError(), SceneMessages::kMissingTimelineId);
    }
}

// A NamedFrames element placed directly in the Animation is ignored, not read. Loading still goes
// on to the clip that follows.
TEST_F(TimelineLoaderTest, NamedFramesAreReadOnlyInsideTimelines) {
    const auto animation = LoadAnimation(
        "<NamedFrames><NamedFrame Name='outside' Time='1'/></NamedFrames>"
        "<Timelines><NamedFrames><NamedFrame Name='inside' Time='2'/></NamedFrames></Timelines>"
        "<clip name='after'/>");
    ASSERT_TRUE(animation);
    EXPECT_FALSE(animation->HasNamedFrame("outside"));
    EXPECT_TRUE(animation->HasNamedFrame("inside"));
    EXPECT_TRUE(mScene->FindClip("_root.a.after"));
}

// Timelines under a plain clip give that clip no content, and none of their timelines or named
// frames is kept. The clip's later child and the next sibling still load.
TEST_F(TimelineLoaderTest, TimelinesOutsideAnAnimationAreDropped) {
    ASSERT_TRUE(LoadRoot(
        "<clip name='c'><Timelines><Timeline Id='x'><KeyFrame/></Timeline>"
        "<NamedFrames><NamedFrame Name='n'/></NamedFrames></Timelines><clip name='inner'/></clip>"
        "<clip name='next'/>"))
        << mScene->GetLastError();
    EXPECT_EQ(mScene->FindClip("_root.c")->GetContent(), nullptr);
    EXPECT_TRUE(mScene->FindClip("_root.c.inner"));
    EXPECT_TRUE(mScene->FindClip("_root.next"));
}

// The Animation clip reads the same attributes as a plain clip. It also starts playing at frame 0.
// For group='10' the test expects a group mask of 2, and for color '0x80FFFFFF' an alpha of 128.
TEST_F(TimelineLoaderTest, TheAnimationClipTakesTheCommonAttributes) {
    const auto animation = LoadAnimation("<clip name='child'/>",
                                         "transx='10' transy='20' color='0x80FFFFFF' "
                                         "visible='false' group='10' drawAbsolute='true'");
    ASSERT_TRUE(animation);
    const auto clip = mScene->FindClip("_root.a");
    EXPECT_EQ(animation->GetOwnerClip(), clip);
    EXPECT_TRUE(animation->IsPlaying());
    EXPECT_EQ(animation->GetCurrentFrame(), 0);
    EXPECT_EQ(clip->GetPositionV().x, 10);
    EXPECT_EQ(clip->GetPositionV().y, 20);
    EXPECT_EQ(clip->GetDrawColor().a, 128);
    EXPECT_FALSE(clip->IsVisible());
    EXPECT_EQ(clip->GetGroupMask(), 2u);
    EXPECT_TRUE(clip->IsDrawAbsolute());
    EXPECT_TRUE(mScene->FindClip("_root.a.child"));
}

// platform='ipad' excludes the Animation, so its children and Timelines are never read. An Id-less
// Timeline would otherwise fail the load (see ATimelineWithoutIdFailsTheLoad). The load still
// succeeds, and the sibling after it is created.
TEST_F(TimelineLoaderTest, AnExcludedAnimationIsSkippedWhole) {
    ASSERT_TRUE(
        LoadRoot("<Animation name='a' platform='ipad'><clip name='child'/>"
                 "<Timelines><Timeline/></Timelines></Animation><clip name='next'/>"))
        << mScene->GetLastError();
    EXPECT_FALSE(mScene->FindClip("_root.a"));
    EXPECT_FALSE(mScene->FindClip("_root.child"));
    EXPECT_TRUE(mScene->FindClip("_root.next"));
}

TEST_F(TimelineLoaderTest, AJumpToFrameRunsWhileLoadingWithTheClipsInPlace) {
    // The named frames follow the clips they animate: the jump applies the
    // frame to clips already found by their paths from the root.
    const auto animation = LoadAnimation(
        "<clip name='PIVOT_Door'><clip name='Door'/></clip>"
        "<Timelines>"
        "  <Timeline Id='Door'>"
        "    <KeyFrame><Time value='0'/><Position x='0' y='0'/></KeyFrame>"
        "    <KeyFrame><Time value='20'/><Position x='200' y='0'/></KeyFrame>"
        "  </Timeline>"
        "  <NamedFrames>"
        "    <NamedFrame Name='begin' Time='0'/>"
        "    <NamedFrame Name='open' Time='10' Command='stop'/>"
        "  </NamedFrames>"
        "</Timelines>",
        "jumpto='open'");
    ASSERT_TRUE(animation);
    EXPECT_EQ(animation->GetJumpToName(), "open");
    EXPECT_EQ(animation->GetCurrentFrame(), 10);
    EXPECT_FALSE(animation->IsPlaying());
    // The timeline 'Door' moves the clip PIVOT_Door. Frame 10 lies between the keys at 0 and 20,
    // and progress runs over 19 steps: 10 / 19 of 200 is about 105.26.
    EXPECT_FLOAT_EQ(mScene->FindClip("_root.a.PIVOT_Door")->GetPositionV().x, 10 * 200 / 19.0f);
}

}  // namespace
}  // namespace Engine

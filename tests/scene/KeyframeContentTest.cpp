/*
 * Tests how keyframe attributes on a timeline for the clip named Door drive the content attached
 * to that clip. The content covered is image placement by pivot and position, image switching by
 * path, text given as a table key or as literal text, text colour, and a sound's file, start, stop
 * and volume. Each test builds an AnimatedDoor tree, attaches content with SetContentFrom and adds
 * a timeline built from keys. It then moves the animation with GotoFrame, Update or StepFrames and
 * reads the content back. The sound tests share a fixture that owns the door and the sound, and
 * detaches the sound before the mixing fixture tears down.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ContentTestSupport.h"
#include "SoundContentFixture.h"
#include "TimelineTestFixture.h"
#include "scene/TImageExRenderable.h"
#include "scene/TRenderableString.h"
#include "scene/TSoundXAudio.h"

namespace Engine {
namespace {

using Testing::AnimatedDoor;
using Testing::KeyAt;
using Testing::MakeTimeline;

TEST(KeyframeContentTest, APivotActsAboutAPointOfTheImage) {
    // Pivot (16, 16), Position (100, 50) over a 32 x 32 image: the image's
    // centre lands on the position, turned about position + pivot.
    // Contents hold their images weakly.
    const auto square = std::make_shared<Testing::ContentImage>(32, 32);
    const auto wide = std::make_shared<Testing::ContentImage>(32, 20);
    AnimatedDoor tree;
    tree.door->SetContentFrom(std::make_shared<TImageExRenderable>(square));
    TKeyframeAttributes key = KeyAt(0);
    key.mPivot = Vector2(16, 16);
    key.mPosition = Vector2(100, 50);
    tree.animation->AddTimeline(MakeTimeline("Door", {key}));
    tree.animation->GotoFrame(0);
    // The pivot clip takes position plus pivot, 100 + 16 = 116 and 50 + 16 = 66, while the door
    // inside it stays at the origin.
    EXPECT_EQ(tree.pivot->GetPositionV().x, 116);
    EXPECT_EQ(tree.pivot->GetPositionV().y, 66);
    EXPECT_EQ(tree.door->GetPositionV().x, 0);
    EXPECT_EQ(tree.door->GetPositionV().y, 0);

    // Position alone: the anchor (the image's middle) goes to the position.
    AnimatedDoor plain;
    plain.door->SetContentFrom(std::make_shared<TImageExRenderable>(wide));
    TKeyframeAttributes moved = KeyAt(0);
    moved.mPosition = Vector2(100, 50);
    plain.animation->AddTimeline(MakeTimeline("Door", {moved}));
    plain.animation->GotoFrame(0);
    // With no pivot the anchor is the middle of the 32 x 20 image, (16, 10), so the pivot clip
    // lands at 100 + 16 = 116 and 50 + 10 = 60.
    EXPECT_EQ(plain.pivot->GetPositionV().x, 116);
    EXPECT_EQ(plain.pivot->GetPositionV().y, 60);
}

TEST(KeyframeContentTest, ImagePathSwitchesTheImageFromTheKeyItStartsAt) {
    auto resources = std::make_shared<Testing::ImageResources>();
    resources->images["closed"] = std::make_shared<Testing::ContentImage>(8, 8);
    resources->images["open"] = std::make_shared<Testing::ContentImage>(16, 16);
    Testing::ResourceLocator locator(resources);
    AnimatedDoor tree;
    auto image = std::make_shared<TImageExRenderable>("closed");
    tree.door->SetContentFrom(image);
    TKeyframeAttributes closed = KeyAt(0);
    closed.mImagePath = "closed";
    TKeyframeAttributes open = KeyAt(10);
    open.mImagePath = "open";
    tree.animation->AddTimeline(MakeTimeline("Door", {closed, open}));

    // Frame 9 still lies in the interval led by the closed key, so the id stays closed; only frame
    // 10 applies the open key, and the width of 16 shows the new image was really loaded.
    tree.animation->GotoFrame(9);
    EXPECT_EQ(image->GetImageId(), "closed");
    tree.animation->GotoFrame(10);
    EXPECT_EQ(image->GetImageId(), "open");
    EXPECT_EQ(image->GetWidth(), 16);

    // A text target is no image: nothing happens to it.
    AnimatedDoor other;
    Testing::GridFont font;
    other.door->SetContentFrom(std::make_shared<TRenderableString>("", &font));
    other.animation->AddTimeline(MakeTimeline("Door", {closed, open}));
    other.animation->GotoFrame(10);
    // The log records every image lookup from both trees; the text door adds none to the three
    // left by the image door.
    EXPECT_EQ(resources->asked, (std::vector<std::string>{"closed", "closed", "open"}));
}

TEST(KeyframeContentTest, TextIsAKeyOfTheTableOrTheTextItself) {
    const struct {
        const char* text;
        const char* key;
        const wchar_t* shown;
    } cases[] = {{"GREETING", "GREETING", L"Hello"},
                 {"plain words", "", L"plain words"},
                 // Even with a text of that key in the table.
                 {"null", "", L"null"}};
    Testing::TextTable table({{"GREETING", L"Hello"}, {"null", L"not shown"}});
    Testing::GridFont font;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        AnimatedDoor tree;
        auto text = std::make_shared<TRenderableString>("", &font);
        tree.door->SetContentFrom(text);
        TKeyframeAttributes key = KeyAt(0);
        key.mText = c.text;
        tree.animation->AddTimeline(MakeTimeline("Door", {key}));
        tree.animation->GotoFrame(0);
        // A text found in the table becomes the key and shows the table's entry; one not found
        // leaves the key empty and shows the text itself, such as "plain words".
        EXPECT_EQ(text->GetTextKey(), c.key);
        EXPECT_EQ(text->GetText(), c.shown);
    }
}

TEST(KeyframeContentTest, TextColourBecomesTheTextsColour) {
    AnimatedDoor tree;
    Testing::GridFont font;
    auto text = std::make_shared<TRenderableString>("", &font);
    tree.door->SetContentFrom(text);
    TKeyframeAttributes key = KeyAt(0);
    // The assertions read the packed value with alpha in the top byte and red next: 0x80 gives
    // alpha 128, 0xFF gives red 255, and green is 0.
    key.mTextColor = Color(0x80FF0000u);
    tree.animation->AddTimeline(MakeTimeline("Door", {key}));
    tree.animation->GotoFrame(0);
    EXPECT_EQ(text->GetTextColor().r, 255);
    EXPECT_EQ(text->GetTextColor().g, 0);
    EXPECT_EQ(text->GetTextColor().a, 128);
}

// A door carrying a sound; a beep and a hum of 100 frames at levels 8000
// and 4000.
class KeyframeSoundTest : public Testing::SoundContentFixture {
protected:
    // Each test starts with the hum loaded into the door's sound; the beep is used only where a
    // key names it as its file.
    void SetUp() override {
        SoundContentFixture::SetUp();
        beep = Wav44("beep", std::vector<int16_t>(100, 8000));
        hum = Wav44("hum", std::vector<int16_t>(100, 4000));
        sound = std::make_shared<TSoundXAudio>(hum);
        tree.door->SetContentFrom(sound);
    }
    void TearDown() override {
        // The door drops its content before the test's own reference and the fixture's teardown,
        // so the sound is no longer attached when the fixture tears down.
        tree.door->SetContent(nullptr);
        sound.reset();
        SoundContentFixture::TearDown();
    }

    std::string beep;
    std::string hum;
    AnimatedDoor tree;
    std::shared_ptr<TSoundXAudio> sound;
};

// Runs one timeline twice, once by single-frame updates and once by a single large update, and
// checks that the start key fires in both.
TEST_F(KeyframeSoundTest, ASoundStartsOnceOnItsKeyAlsoOnACatchUpStep) {
    TKeyframeAttributes start = KeyAt(30);
    start.mFile = beep;
    start.mState = true;
    // The start runs with the appliers of the key the interval leads to.
    TKeyframeAttributes later = KeyAt(90);
    // The volume of 1.0 on this key is what the start at 30 plays with, so the beep mixes at its
    // full level of 8000.
    later.mVolume = 1.0f;
    tree.animation->AddTimeline(MakeTimeline("Door", {KeyAt(0), start, later}));
    for (const bool catchUp : {false, true}) {
        SCOPED_TRACE(catchUp ? "catch-up" : "one step a call");
        tree.animation->Restart();
        if (catchUp) {
            tree.animation->Update(0.6f);  // 35 steps, the one over frame 30 exact-only
        } else {
            // Each of the 31 calls is a hair over 1/60 s, so each one covers at least one frame
            // and the run passes frame 30.
            for (int i = 0; i < 31; ++i) tree.animation->Update(1.0f / 60.0f + 1e-6f);
        }
        EXPECT_GT(tree.animation->GetCurrentFrame(), 30);
        EXPECT_EQ(sound->GetPath(), beep);
        EXPECT_EQ(Level(), 8000);
        Mix(200);  // to its end
        // After Mix has run the 100 samples past their end, 20 more frames keep the level at 0, so
        // the key does not start the sound again.
        for (int i = 0; i < 20; ++i) tree.animation->Update(1.0f / 60.0f);
        EXPECT_EQ(Level(), 0);
        // Puts the hum back so the second pass starts from the same file as the first.
        sound->SetSound(hum);
    }
}

TEST_F(KeyframeSoundTest, StateFalseStopsTheSound) {
    TKeyframeAttributes start = KeyAt(0);
    start.mState = true;
    TKeyframeAttributes stop = KeyAt(5);
    stop.mState = false;
    tree.animation->AddTimeline(MakeTimeline("Door", {start, stop}));
    // The first step applies the key at 0 and starts the hum at its level of 4000; stepping on to
    // frame 5 applies the stop key.
    tree.animation->StepFrames(1);
    EXPECT_EQ(Level(), 4000);
    tree.animation->StepFrames(5);
    EXPECT_EQ(Level(), 0);
}

TEST_F(KeyframeSoundTest, VolumeMovesOnlyBetweenTwoKeysThatCarryIt) {
    TKeyframeAttributes quiet = KeyAt(0);
    quiet.mVolume = 0.2f;
    TKeyframeAttributes loud = KeyAt(10);
    loud.mVolume = 1.0f;
    TKeyframeAttributes bare = KeyAt(20);
    bare.mState = false;
    tree.animation->AddTimeline(MakeTimeline("Door", {quiet, loud, bare}));
    // SetVolume sets what GetFadeVolume reports wherever no interval between two volume keys
    // overrides it, as the check on frame 15 shows.
    sound->SetVolume(0.5f);

    // On frame 9 the progress towards the key at 10 is already 1, so the fade volume is the loud
    // key's 1.0; on frame 0 it is the quiet key's 0.2.
    tree.animation->GotoFrame(9);
    EXPECT_FLOAT_EQ(sound->GetInstance()->GetFadeVolume(), 1.0f);
    tree.animation->GotoFrame(0);
    EXPECT_FLOAT_EQ(sound->GetInstance()->GetFadeVolume(), 0.2f);
    // Towards the key without a volume the fade volume is left alone.
    sound->SetVolume(0.5f);
    tree.animation->GotoFrame(15);
    EXPECT_FLOAT_EQ(sound->GetInstance()->GetFadeVolume(), 0.5f);
}

}  // namespace
}  // namespace Engine

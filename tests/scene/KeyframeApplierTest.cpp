/*
 * Checks how keyframes act through the AnimatedDoor fixture, whose pivot clip sits above the
 * animated door. The first tests cover which appliers a key builds and in what order. The rest
 * cover how position, pivot, rotation, scale, show, opacity and text colour move the pivot clip or
 * the door as GotoFrame interpolates between keys. They also check that smooth overshoot is
 * clamped and that FindParentClipByPath picks the pivot clip the appliers act on.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TimelineTestFixture.h"
#include "scene/KeyframeInterpolation.h"
#include "scene/KeyframeTarget.h"

namespace Engine {
namespace {

using Testing::AnimatedDoor;
using Testing::KeyAt;
using Testing::MakeTimeline;

constexpr int32_t kSmooth = EKeyframeInterpolation::Smooth;

TEST(KeyframeApplierTest, AppliersFollowTheAttributesInTheirFixedOrder) {
    TKeyframeAttributes all = KeyAt(0);
    all.mShow = true;
    all.mScale = Vector2(1, 1);
    all.mPivot = Vector2(1, 1);
    all.mRotation = 1.0f;
    all.mOpacity = 1.0f;
    all.mImagePath = "img";
    all.mVolume = 1.0f;
    all.mText = "t";
    all.mTextColor = Color(0xFFFFFFFFu);
    // The applier list comes out in this fixed order whatever fields are set; mPivot adds no entry
    // of its own.
    TTimeAnimation::BuildKeyframeAppliers(all);
    using A = EKeyframeApplier;
    EXPECT_EQ(all.mAppliers,
              (std::vector<A::TYPE>{A::Position, A::Rotation, A::Scale, A::ImagePath, A::Opacity,
                                    A::Text, A::TextColor, A::Sound, A::Show}));

    TKeyframeAttributes sound = KeyAt(0);
    // mState alone, set false, yields just the Sound applier; a key carrying nothing yields none.
    sound.mState = false;
    TTimeAnimation::BuildKeyframeAppliers(sound);
    EXPECT_EQ(sound.mAppliers, std::vector<A::TYPE>{A::Sound});
    TKeyframeAttributes none = KeyAt(0);
    TTimeAnimation::BuildKeyframeAppliers(none);
    EXPECT_TRUE(none.mAppliers.empty());
}

TEST(KeyframeApplierTest, PositionAndPivotPlaceThePivotClipAndTheTarget) {
    struct Case {
        const char* name;
        std::optional<Vector2> position, pivot;
        Vector2 pivotAt, targetAt;
    };
    // The door starts at (3, 4) inside a pivot clip at (10, 20).
    const Case cases[] = {
        {"both", Vector2(100, 50), Vector2(16, 16), Vector2(116, 66), Vector2(-16, -16)},
        {"position only: the target keeps its offset", Vector2(100, 50), std::nullopt,
         Vector2(97, 46), Vector2(3, 4)},
        {"pivot only: the target's origin stays put", std::nullopt, Vector2(5, 5), Vector2(18, 29),
         Vector2(-5, -5)},
    };
    // Both: the pivot clip goes to position plus pivot, (116, 66), and the door to minus the
    // pivot. Position only: the pivot clip goes to (100 − 3, 50 − 4). Pivot only: the pivot clip
    // goes to (10 + 3 + 5, 20 + 4 + 5) and the door to (−5, −5), so the door's origin stays at
    // (13, 24).
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedDoor tree;
        tree.pivot->SetPositionV(Vector2(10, 20));
        tree.door->SetPositionV(Vector2(3, 4));
        TKeyframeAttributes key = KeyAt(0);
        key.mPosition = c.position;
        key.mPivot = c.pivot;
        tree.animation->AddTimeline(MakeTimeline("Door", {key}));
        tree.animation->GotoFrame(0);
        EXPECT_FLOAT_EQ(tree.pivot->GetPositionV().x, c.pivotAt.x);
        EXPECT_FLOAT_EQ(tree.pivot->GetPositionV().y, c.pivotAt.y);
        EXPECT_FLOAT_EQ(tree.door->GetPositionV().x, c.targetAt.x);
        EXPECT_FLOAT_EQ(tree.door->GetPositionV().y, c.targetAt.y);
    }
}

TEST(KeyframeApplierTest, RotationScaleAndShowActOnThePivotClip) {
    AnimatedDoor tree;
    TKeyframeAttributes first = KeyAt(0);
    first.mRotation = 0.0f;
    first.mScale = Vector2(1, 1);
    first.mShow = false;
    TKeyframeAttributes second = KeyAt(10);
    second.mRotation = 1.8f;
    second.mScale = Vector2(2, 3);
    second.mShow = true;
    tree.animation->AddTimeline(MakeTimeline("Door", {first, second}));

    tree.animation->GotoFrame(0);
    EXPECT_FALSE(tree.pivot->IsVisible());
    EXPECT_TRUE(tree.door->IsVisible());
    // The expected values put t at (frame − key) / (next key − key − 1): frame 3 between keys 0
    // and 10 is 3/9, giving rotation 1.8/3 = 0.6 and scales 1 + 1/3 and 1 + 2/3.
    tree.animation->GotoFrame(3);
    EXPECT_FLOAT_EQ(tree.pivot->GetRotation(), 0.6f);
    EXPECT_FLOAT_EQ(tree.pivot->GetScale().x, 1 + 1 / 3.0f);
    EXPECT_FLOAT_EQ(tree.pivot->GetScale().y, 1 + 2 / 3.0f);
    // Show is taken from the key the interval starts at.
    EXPECT_FALSE(tree.pivot->IsVisible());
    tree.animation->GotoFrame(10);
    EXPECT_TRUE(tree.pivot->IsVisible());
    EXPECT_FLOAT_EQ(tree.pivot->GetRotation(), 1.8f);
    // Rotation lands on the pivot clip; the door keeps 0.
    EXPECT_EQ(tree.door->GetRotation(), 0.0f);
}

TEST(KeyframeApplierTest, OpacityBecomesThePivotClipsAlphaClamped) {
    const struct {
        float opacity;
        int32_t alpha;
    } cases[] = {{0.5f, 127}, {1.0f, 255}, {0.0f, 0}, {2.5f, 255}, {-1.0f, 0}};
    // Alpha is opacity × 255 with the fraction dropped (0.5 gives 127), clamped to 0..255.
    for (const auto& c : cases) {
        AnimatedDoor tree;
        tree.pivot->SetColor(Color(10, 20, 30, 40));
        TKeyframeAttributes key = KeyAt(0);
        key.mOpacity = c.opacity;
        tree.animation->AddTimeline(MakeTimeline("Door", {key}));
        tree.animation->GotoFrame(0);
        // The own colour is replaced by white.
        const Color color = tree.pivot->GetDrawColor();
        EXPECT_EQ(color.a, c.alpha) << c.opacity;
        EXPECT_EQ(color.r, 255);
        EXPECT_EQ(color.b, 255);
    }
}

TEST(KeyframeApplierTest, AKeyWithoutOpacityContributesTheCurrentAlpha) {
    AnimatedDoor tree;
    TKeyframeAttributes first = KeyAt(0);  // carries nothing
    TKeyframeAttributes second = KeyAt(10);
    second.mOpacity = 0.0f;
    tree.animation->AddTimeline(MakeTimeline("Door", {first, second}));
    tree.pivot->SetColor(Color(255, 255, 255, 102));
    tree.animation->GotoFrame(0);
    // The first key has no opacity, so the start value is the clip's current alpha of 102. Frame 3
    // is a third of the way, 102 × 2/3 = 68, and frame 9 already reaches the second key.
    EXPECT_NEAR(tree.pivot->GetDrawColor().a, 102, 1);
    // A third of the way from whatever the clip shows now.
    tree.animation->GotoFrame(3);
    EXPECT_NEAR(tree.pivot->GetDrawColor().a, 68, 1);
    tree.animation->GotoFrame(9);
    EXPECT_EQ(tree.pivot->GetDrawColor().a, 0);
}

TEST(KeyframeApplierTest, SmoothOvershootIsClamped) {
    // Opacity 0, 0.8, 1, 0 smooth: between the middle keys the curve rises
    // above 1 and would wrap when packed.
    AnimatedDoor tree;
    const float opacities[] = {0.0f, 0.8f, 1.0f, 0.0f};
    const float reds[] = {0, 200, 255, 0};
    std::vector<TKeyframeAttributes> keys;
    for (int32_t i = 0; i < 4; ++i) {
        TKeyframeAttributes key = KeyAt(i * 10);
        key.mInterpolation = kSmooth;
        key.mOpacity = opacities[i];
        key.mTextColor = Color(static_cast<int32_t>(reds[i]), 0, 0, 255);
        keys.push_back(key);
    }
    tree.animation->AddTimeline(MakeTimeline("Door", keys));
    // Frame 17 lies 7/9 of the way from the key at 10 to the one at 20.
    tree.animation->GotoFrame(17);
    // Unclamped: about 1.04 and 266.
    const float t = 7.0f / 9.0f;
    EXPECT_GT(CatmullRom(0.0f, 0.8f, 1.0f, 0.0f, t), 1.0f);
    EXPECT_GT(CatmullRom(0, 200, 255, 0, t), 255.0f);
    // Alpha on the pivot clip and text red on the door both clamp to 255.
    EXPECT_EQ(tree.pivot->GetDrawColor().a, 255);
    EXPECT_EQ(tree.door->GetDrawColor().r, 255);
}

TEST(KeyframeApplierTest, TextColourMovesOnlyTowardsKeysThatCarryIt) {
    AnimatedDoor tree;
    TKeyframeAttributes red = KeyAt(0);
    red.mTextColor = Color(255, 0, 0, 255);
    TKeyframeAttributes plain = KeyAt(10);
    TKeyframeAttributes blue = KeyAt(18);
    blue.mTextColor = Color(0, 0, 255, 255);
    tree.animation->AddTimeline(MakeTimeline("Door", {red, plain, blue}));

    tree.door->SetColor(Color(1, 2, 3, 4));
    tree.animation->GotoFrame(5);  // leads to the key without a colour
    // With no colour in the next key, the door's own colour stays.
    EXPECT_EQ(tree.door->GetDrawColor().r, 1);
    EXPECT_EQ(tree.door->GetDrawColor().a, 4);

    // Leads to blue, starting from the door's own colour (the key at 10
    // has none); the pivot keeps its colour.
    tree.door->SetColor(Color(90, 0, 0, 255));
    tree.animation->GotoFrame(14);  // t = 4/7
    const Color color = tree.door->GetDrawColor();
    EXPECT_EQ(color.r, 38);   // 90 - 90 x 4/7 = 38.57
    EXPECT_EQ(color.b, 145);  // 255 x 4/7 = 145.71
    EXPECT_EQ(color.a, 255);
    EXPECT_EQ(tree.pivot->GetDrawColor().r, 255);
}

TEST(KeyframeApplierTest, ThePivotClipIsFoundByPathFromTheTop) {
    AnimatedDoor tree;
    // The door's pivot clip is the pivot, and the pivot's is the owner; the root answers itself,
    // and null gives null.
    EXPECT_EQ(FindParentClipByPath(tree.door), tree.pivot);
    EXPECT_EQ(FindParentClipByPath(tree.pivot), tree.owner);
    EXPECT_EQ(FindParentClipByPath(tree.root), tree.root);
    EXPECT_EQ(FindParentClipByPath(nullptr), nullptr);

    // A clip that a path cannot reach (a name with a dot) has no pivot.
    auto dotted = Clip::CreateNamed("a.b");
    auto inner = Clip::CreateNamed("c");
    dotted->AddChild(inner);
    EXPECT_EQ(FindParentClipByPath(inner), nullptr);

    // A second "anim" placed first wins the path, and its pivot clip is
    // the one the appliers move.
    auto decoy = Clip::CreateNamed("decoy");
    ASSERT_TRUE(tree.root->InsertChildBefore(tree.owner, decoy));
    decoy->SetName("anim");
    auto decoyPivot = Clip::CreateNamed("PIVOT_Door");
    decoy->AddChild(decoyPivot);
    // The decoy now precedes the owner and carries the name "anim", so the path resolves to its
    // PIVOT_Door. The rotation below lands there, and the fixture's pivot stays at 0.
    EXPECT_EQ(FindParentClipByPath(tree.door), decoyPivot);
    TKeyframeAttributes key = KeyAt(0);
    key.mRotation = 1.0f;
    tree.animation->AddTimeline(MakeTimeline("Door", {key}));
    tree.animation->GotoFrame(0);
    EXPECT_EQ(decoyPivot->GetRotation(), 1.0f);
    EXPECT_EQ(tree.pivot->GetRotation(), 0.0f);
}

}  // namespace
}  // namespace Engine

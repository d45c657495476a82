/*
 * Checks what copying a timeline animation carries over. A deep copy of the animated clip gets its
 * own animation, bound to the copied clip and its copied children, so updating or stopping the
 * copy leaves the source's frame, pivot and playing state untouched. A bare Clone of the animation
 * keeps the source's owner clip, current frame, playing state and named-frame countdowns, and so
 * moves the source's own clips.
 */
#include <gtest/gtest.h>

#include "TimelineTestFixture.h"

namespace Engine {
namespace {

using Testing::AnimatedDoor;
using Testing::MakeTimeline;
using Testing::MoveKey;
using Testing::NamedFrame;

TEST(TimelineCopyTest, ADeepCopyOfAnAnimatedClipAnimatesItself) {
    // The animated clip "anim" plays the part of a library symbol.
    AnimatedDoor symbol;
    symbol.animation->AddTimeline(MakeTimeline("Door", {MoveKey(0, 0), MoveKey(10, 90)}));
    symbol.animation->AddNamedFrame(NamedFrame("end", 10, "stop"));

    auto scene = Clip::CreateNamed("_root");
    auto copy = symbol.owner->CloneDeep();
    ASSERT_TRUE(scene->AddChild(copy));
    auto copied = GetClipContentAs<TTimeAnimation>(copy);
    ASSERT_NE(copied, nullptr);
    ASSERT_NE(copied, symbol.animation);
    // The copy's animation is rebound to the copied clip, while the source stays bound to its own
    // owner.
    EXPECT_EQ(copied->GetOwnerClip(), copy);
    EXPECT_EQ(symbol.animation->GetOwnerClip(), symbol.owner);

    copy->Update(0.1f);
    // Updating the copy moves only the copy's pivot. The source's pivot and frame stay at 0.
    EXPECT_FLOAT_EQ(copy->FindChild("PIVOT_Door")->GetPositionV().x, 40);
    EXPECT_EQ(symbol.pivot->GetPositionV().x, 0);
    EXPECT_EQ(symbol.animation->GetCurrentFrame(), 0);

    // Play and stop reach the copy's own tree.
    copied->Stop();
    EXPECT_FALSE(copied->IsPlaying());
    EXPECT_TRUE(symbol.animation->IsPlaying());
}

TEST(TimelineCopyTest, ABareCloneKeepsItsOwnerAndItsState) {
    AnimatedDoor tree;
    tree.animation->AddTimeline(MakeTimeline("Door", {MoveKey(0, 0), MoveKey(10, 90)}));
    tree.animation->AddNamedFrame(NamedFrame("tick", 50, "", "", 5));
    // Jumping to the named frame sets its countdown to 5, which the clone must carry over.
    tree.animation->GotoNamedFrame("tick", 0);  // arms the countdown
    tree.animation->GotoFrame(4);
    tree.animation->Stop();

    // Clone returns the base content type, so it is cast back to reach the animation's methods.
    auto clone = std::unique_ptr<TTimeAnimation>(
        static_cast<TTimeAnimation*>(tree.animation->Clone().release()));
    EXPECT_EQ(clone->GetOwnerClip(), tree.owner);
    EXPECT_EQ(clone->GetCurrentFrame(), 4);
    EXPECT_FALSE(clone->IsPlaying());
    EXPECT_EQ(clone->GetNamedFrames().at("tick")[0].mCountdown, 5);
    // It animates its source's clips with its own frame.
    clone->GotoFrame(9);
    // The clone drives the source's pivot to the frame 9 position, while the source's own frame
    // stays at 4.
    EXPECT_EQ(tree.pivot->GetPositionV().x, 90);
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 4);
}

}  // namespace
}  // namespace Engine

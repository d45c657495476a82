/*
 * Tests named frames on a TTimeAnimation: frames with a name, a time, an optional command with a
 * target name and an optional repeat delay. Stepping over a named frame runs its command and its
 * handler. A command may jump to another named frame, stop or play, and the tested chains of jumps
 * end when they come back to a frame they already visited. Other tests cover lookups and jumps by
 * name and index, handler replacement and removal, the jump-to name, the reach of Play, Stop and
 * Restart into nested animations under pivot clips, and an animation whose owner clip is gone.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TimelineTestFixture.h"
#include "foundation/CRandom.h"
#include "scene/TTimeAnimation.h"

namespace Engine {
namespace {

using Testing::AddAnimatedClip;
using Testing::AnimatedDoor;
using Testing::MakeTimeline;
using Testing::MoveKey;
using Testing::NamedFrame;

TEST(NamedFrameTest, CommandKeywordsAreExact) {
    const struct {
        const char* keyword;
        int32_t command;
    } cases[] = {{"play", ENamedFrameCommand::Play},
                 {"stop", ENamedFrameCommand::Stop},
                 {"goto", ENamedFrameCommand::Goto},
                 {"gotoandplay", ENamedFrameCommand::GotoAndPlay},
                 {"gotoandstop", ENamedFrameCommand::GotoAndStop},
                 {"Play", ENamedFrameCommand::None},
                 {"", ENamedFrameCommand::None},
                 {"stop ", ENamedFrameCommand::None}};
    for (const auto& c : cases) {
        TNamedFrame frame;
        // Keywords match only exactly and in lower case: a capital, a trailing space or an empty
        // string gives None.
        frame.SetCommand(c.keyword);
        EXPECT_EQ(frame.mCommand, c.command) << c.keyword;
    }
}

TEST(NamedFrameTest, GotoAndStopWhilePlayingLeavesTheFrameAfterTheTarget) {
    AnimatedDoor tree;
    tree.animation->AddTimeline(MakeTimeline("Door", {MoveKey(0, 0), MoveKey(20, 190)}));
    tree.animation->AddNamedFrame(NamedFrame("jump", 5, "gotoandstop", "end"));
    tree.animation->AddNamedFrame(NamedFrame("end", 20));
    // Five steps bring the frame to 5; the sixth runs the gotoandstop there, jumps to end at 20
    // and stops, then the step still adds one, giving 21, while the pivot shows that key's x of
    // 190.
    tree.animation->StepFrames(5);
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 5);
    tree.animation->StepFrames(1);
    // The step still counts after the jump.
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 21);
    EXPECT_FALSE(tree.animation->IsPlaying());
    EXPECT_EQ(tree.pivot->GetPositionV().x, 190);
    // Stopped: frames stay.
    tree.animation->Update(0.5f);
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 21);
}

TEST(NamedFrameTest, OneFrameFiresAStepTheFirstInNameOrder) {
    AnimatedDoor tree;
    std::vector<std::string> fired;
    for (const char* name : {"b", "a", "c"}) {
        tree.animation->AddNamedFrame(NamedFrame(name, 3));
        tree.animation->AddNamedFrameHandler(name, [&fired, name] { fired.push_back(name); });
    }
    // Three names share frame 3, and stepping past it runs only the handler of a, the first in
    // name order.
    tree.animation->StepFrames(10);
    EXPECT_EQ(fired, std::vector<std::string>{"a"});
}

TEST(NamedFrameTest, ADelayedFrameRepeatsWhetherPlayingOrNot) {
    AnimatedDoor tree;
    // Stops the animation and comes back every 30 steps.
    tree.animation->AddNamedFrame(NamedFrame("loop", 2, "stop", "", 30));
    std::vector<int32_t> steps;
    int32_t step = 0;
    tree.animation->AddNamedFrameHandler("loop", [&] { steps.push_back(step); });
    // The frame at 2 is run by the third step and stops the animation, then repeats every 30
    // steps, at 33, 63 and 93; step 100 is 7 steps into the next wait, leaving a countdown of 30 -
    // 7 = 23.
    for (step = 1; step <= 100; ++step) {
        tree.animation->StepFrames(1);
        EXPECT_FALSE(tree.animation->IsPlaying() && step > 3);
    }
    EXPECT_EQ(steps, (std::vector<int32_t>{3, 33, 63, 93}));
    // Each repeat jumps back to its time; the stopped animation stays there.
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 2);
    EXPECT_EQ(tree.animation->GetNamedFrames().at("loop")[0].mCountdown, 23);
}

TEST(NamedFrameTest, ARandomDelaySpacesRepeatsFromHalfToOneAndAHalfDelays) {
    AnimatedDoor tree;
    // A random delay of 30 spaces the runs by Rand() % 30 + 15 steps, from 15 to 44.
    tree.animation->AddNamedFrame(NamedFrame("blink", 0, "", "", 30, true));
    std::vector<int32_t> steps;
    int32_t step = 0;
    tree.animation->AddNamedFrameHandler("blink", [&] { steps.push_back(step); });
    SeedRand(12345);
    for (step = 1; step <= 2000; ++step) tree.animation->StepFrames(1);

    // The spacings are those drawn from the generator, in order.
    SeedRand(12345);
    ASSERT_GT(steps.size(), 40u);
    bool varied = false;
    for (size_t i = 1; i < steps.size(); ++i) {
        const int32_t spacing = steps[i] - steps[i - 1];
        EXPECT_GE(spacing, 15);
        EXPECT_LE(spacing, 44);
        EXPECT_EQ(spacing, Rand() % 30 + 15);
        varied = varied || spacing != steps[1] - steps[0];
    }
    EXPECT_TRUE(varied);
}

TEST(NamedFrameTest, LookupsAndJumpsByName) {
    AnimatedDoor tree;
    TTimeAnimation& animation = *tree.animation;
    animation.AddNamedFrame(NamedFrame("step", 10));
    animation.AddNamedFrame(NamedFrame("step", 30));
    animation.AddNamedFrame(NamedFrame("step", 20));
    animation.AddNamedFrame(NamedFrame("once", 7));

    // Three frames share the name step, added in the order 10, 30, 20; indexes follow that order,
    // so index 2 is frame 20, and an out-of-range index or an unknown name gives -1.
    EXPECT_EQ(animation.GetNamedFrameNumber("step"), 3);
    EXPECT_EQ(animation.GetNamedFrameNumber("once"), 1);
    EXPECT_EQ(animation.GetNamedFrameNumber("none"), -1);
    EXPECT_TRUE(animation.HasNamedFrame("once"));
    EXPECT_FALSE(animation.HasNamedFrame("none"));
    const struct {
        const char* name;
        int32_t index;
        int32_t time;
    } times[] = {{"step", 0, 10},  {"step", 2, 20}, {"step", 3, -1},
                 {"step", -1, -1}, {"none", 0, -1}, {"once", 0, 7}};
    for (const auto& c : times)
        EXPECT_EQ(animation.GetNamedFrameNumberAt(c.name, c.index), c.time)
            << c.name << " " << c.index;

    // The first frame after the current one in order of addition; the first
    // of all when none lies after it.
    const struct {
        int32_t from;
        const char* name;
        int32_t index;
        int32_t frameAfter;
    } jumps[] = {{0, "step", 0, 10},  {10, "step", 1, 30}, {25, "step", 1, 30},
                 {30, "step", 0, 10}, {100, "once", 0, 7}, {3, "none", -1, 3}};
    // From 10 the next step frame is 30 at index 1, as it is from 25; from 30 none lies after, so
    // the jump goes to index 0 at 10; an unknown name returns -1 and keeps the frame at 3.
    for (const auto& c : jumps) {
        animation.GotoFrame(c.from);
        EXPECT_EQ(animation.GotoNextNamedFrame(c.name), c.index) << c.name << " " << c.from;
        EXPECT_EQ(animation.GetCurrentFrame(), c.frameAfter);
    }
    // Out of range: nothing happens.
    animation.GotoNamedFrame("step", 3);
    animation.GotoNamedFrame("step", -1);
    EXPECT_EQ(animation.GetCurrentFrame(), 3);
}

TEST(NamedFrameTest, HandlersAreAddedReplacedAndRemoved) {
    AnimatedDoor tree;
    TTimeAnimation& animation = *tree.animation;
    animation.AddNamedFrame(NamedFrame("hit", 1));
    std::vector<std::string> calls;

    // A handler for a name with no frame is refused and creates no frame; a second handler
    // replaces the first, and nullptr removes it while still returning true.
    EXPECT_FALSE(animation.AddNamedFrameHandler("none", [&] { calls.push_back("none"); }));
    EXPECT_FALSE(animation.HasNamedFrame("none"));
    EXPECT_TRUE(animation.AddNamedFrameHandler("hit", [&] { calls.push_back("first"); }));
    EXPECT_TRUE(animation.AddNamedFrameHandler("hit", [&] { calls.push_back("second"); }));
    animation.GotoNamedFrame("hit", 0);
    EXPECT_TRUE(animation.AddNamedFrameHandler("hit", nullptr));
    animation.GotoNamedFrame("hit", 0);
    EXPECT_EQ(calls, std::vector<std::string>{"second"});
}

TEST(NamedFrameTest, AHandlerMayRemoveItselfOrAddFrames) {
    AnimatedDoor tree;
    TTimeAnimation& animation = *tree.animation;
    animation.AddNamedFrame(NamedFrame("finish", 2));
    int32_t calls = 0;
    animation.AddNamedFrameHandler("finish", [&] {
        ++calls;
        // Drops the callable that is running, and grows the frame list it
        // came from.
        animation.AddNamedFrameHandler("finish", nullptr);
        for (int32_t i = 0; i < 50; ++i) animation.AddNamedFrame(NamedFrame("finish", 100 + i));
    });
    // The handler runs once on the third step, clearing itself and adding 50 frames, so 51 finish
    // frames remain and a later jump to the first one calls nothing.
    animation.StepFrames(3);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(animation.GetNamedFrameNumber("finish"), 51);
    animation.GotoNamedFrame("finish", 0);
    EXPECT_EQ(calls, 1);
}

TEST(NamedFrameTest, JumpChainsThatLeadBackEnd) {
    struct Case {
        const char* name;
        std::vector<TNamedFrame> frames;
        bool handlerJumpsBack;
        int32_t frameAfterStep;
        int32_t handlerCalls;
    };
    // A self goto makes one call and ends at 5; a to b to a makes two calls and ends back at a; a
    // to b to c to b makes three calls and ends at b on 10; the step then adds one.
    const Case cases[] = {
        {"a frame going to itself", {NamedFrame("a", 5, "goto", "a")}, false, 6, 1},
        {"two frames going to each other",
         {NamedFrame("a", 5, "goto", "b"), NamedFrame("b", 10, "gotoandplay", "a")},
         false,
         6,
         2},
        {"a handler jumping to its own frame", {NamedFrame("a", 5)}, true, 6, 1},
        {"a chain through a third frame",
         {NamedFrame("a", 5, "goto", "b"), NamedFrame("b", 10, "goto", "c"),
          NamedFrame("c", 15, "goto", "b")},
         false,
         11,
         3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedDoor tree;
        TTimeAnimation& animation = *tree.animation;
        // With 0 at frame 0 and 99 at frame 100, progress is frame / 99, so x equals the frame,
        // and the check below reads the frame the chain ended on.
        animation.AddTimeline(MakeTimeline("Door", {MoveKey(0, 0), MoveKey(100, 99)}));
        int32_t calls = 0;
        for (const TNamedFrame& frame : c.frames) {
            animation.AddNamedFrame(frame);
            const std::string name = frame.mName;
            animation.AddNamedFrameHandler(name, [&, name] {
                ++calls;
                if (c.handlerJumpsBack) animation.GotoNextNamedFrame(name);
            });
        }
        animation.StepFrames(6);
        EXPECT_EQ(animation.GetCurrentFrame(), c.frameAfterStep);
        EXPECT_EQ(calls, c.handlerCalls);
        // The frame the chain ended on was applied.
        EXPECT_EQ(tree.pivot->GetPositionV().x, static_cast<float>(c.frameAfterStep - 1));

        // A chain started from outside ends the same way, and the next
        // chain may run the frames again.
        calls = 0;
        animation.GotoNextNamedFrame(c.frames[0].mName);
        EXPECT_EQ(calls, c.handlerCalls);
    }
}

TEST(NamedFrameTest, AJumpToNameJumpsWhenTheFrameIsAdded) {
    AnimatedDoor tree;
    // The jump-to name acts when a frame of that name is added: adding other leaves frame 0, while
    // adding start jumps to 25 and runs its stop.
    tree.animation->SetJumpToName("start");
    tree.animation->AddNamedFrame(NamedFrame("other", 40));
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 0);
    tree.animation->AddNamedFrame(NamedFrame("start", 25, "stop"));
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 25);
    EXPECT_FALSE(tree.animation->IsPlaying());

    // Without a jump-to name an unnamed frame is no jump target.
    AnimatedDoor plain;
    plain.animation->AddNamedFrame(NamedFrame("", 25, "stop"));
    EXPECT_EQ(plain.animation->GetCurrentFrame(), 0);
    EXPECT_TRUE(plain.animation->IsPlaying());
}

TEST(NamedFrameTest, PlayStopAndRestartReachAnimationsInPivotClipsOnly) {
    AnimatedDoor tree;
    // anim / PIVOT_Door / Door' holds a nested animation, whose own pivot
    // holds a third; anim / Other / Door holds one that must not follow.
    auto pivotPeer = tree.pivot;
    // nested sits in the door's pivot clip, leaf in the PIVOT_Leaf clip under nested's owner, and
    // unrelated under the sibling clip Other.
    auto nested = AddAnimatedClip(pivotPeer, "Nested");
    auto nestedPivot = Clip::CreateNamed("PIVOT_Leaf");
    nested->GetOwnerClip()->AddChild(nestedPivot);
    auto leaf = AddAnimatedClip(nestedPivot, "Leaf");
    auto other = Clip::CreateNamed("Other");
    tree.owner->AddChild(other);
    auto unrelated = AddAnimatedClip(other, "Door");

    const std::vector<TTimeAnimation*> followers = {tree.animation.get(), nested.get(), leaf.get()};
    // Each animation starts on frame 9, so that Restart's return to 0 can be seen.
    for (TTimeAnimation* animation : followers) animation->GotoFrame(9);
    unrelated->GotoFrame(9);

    tree.animation->Stop();
    for (TTimeAnimation* animation : followers) EXPECT_FALSE(animation->IsPlaying());
    EXPECT_TRUE(unrelated->IsPlaying());

    unrelated->Stop();
    tree.animation->Play();
    for (TTimeAnimation* animation : followers) EXPECT_TRUE(animation->IsPlaying());
    EXPECT_FALSE(unrelated->IsPlaying());

    tree.animation->Stop();
    // Restart plays again from frame 0 on every follower even after Stop, and leaves the unrelated
    // animation at 9.
    tree.animation->Restart();
    for (TTimeAnimation* animation : followers) {
        EXPECT_TRUE(animation->IsPlaying());
        EXPECT_EQ(animation->GetCurrentFrame(), 0);
    }
    EXPECT_EQ(unrelated->GetCurrentFrame(), 9);
}

TEST(NamedFrameTest, WithoutItsOwnerAnAnimationChangesNothing) {
    auto animation = std::make_shared<TTimeAnimation>();
    {
        AnimatedDoor tree;
        animation = tree.animation;
        animation->AddTimeline(MakeTimeline("Door", {MoveKey(0, 0), MoveKey(10, 90)}));
        animation->GotoFrame(4);
        animation->Stop();
        // Clearing the owner's content and leaving the block lets the tree go while the test still
        // holds the animation.
        tree.owner->SetContent(nullptr);
    }
    EXPECT_EQ(animation->GetOwnerClip(), nullptr);
    // With no owner clip, Restart and Play leave the frame and the stopped state as they were;
    // GotoFrame still sets frame 5, and Update leaves it there.
    animation->Restart();
    EXPECT_EQ(animation->GetCurrentFrame(), 4);
    EXPECT_FALSE(animation->IsPlaying());
    animation->Play();
    EXPECT_FALSE(animation->IsPlaying());
    animation->Stop();
    animation->GotoFrame(5);
    animation->Update(1.0f);
    EXPECT_EQ(animation->GetCurrentFrame(), 5);
}

}  // namespace
}  // namespace Engine

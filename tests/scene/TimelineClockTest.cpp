#include <gtest/gtest.h>

#include <limits>

#include "TimelineTestFixture.h"
#include "scene/TTimeAnimation.h"

namespace Engine {
namespace {

using Testing::AnimatedDoor;
using Testing::MakeTimeline;
using Testing::MoveKey;

constexpr float kStep = 1.0f / 60.0f;

// Keys at 0, 2 and 100: a step applies frame 0 or 2 whenever it reaches
// them, any other frame only when it is the last step of its call.
struct ClockCase {
    const char* name;
    float dt;
    int32_t frameAfter;
    std::vector<int32_t> placed;
};

TEST(TimelineClockTest, StepsAreTruncatedCappedAndExactButTheLast) {
    const ClockCase cases[] = {
        // 0.05 / 0.016666668 is just under 3.
        {"three steps' time", 0.05f, 2, {0, 1}},
        {"a tenth of a second", 0.1f, 5, {0, 2, 4}},
        {"less than a step", 0.01f, 0, {}},
        // A 2 s stall: 119 steps due, 61 taken, every one exact-only.
        {"a stall", 2.0f, 61, {0, 2}},
    };
    for (const ClockCase& c : cases) {
        SCOPED_TRACE(c.name);
        AnimatedDoor tree;
        tree.animation->AddTimeline(
            MakeTimeline("Door", {MoveKey(0, 0), MoveKey(2, 20), MoveKey(100, 1000)}));
        tree.animation->Update(c.dt);
        EXPECT_EQ(tree.animation->GetCurrentFrame(), c.frameAfter);
        // Each apply places the door once.
        EXPECT_EQ(tree.placed, c.placed);
    }
}

TEST(TimelineClockTest, TimeLeftOverCarriesToTheNextCall) {
    AnimatedDoor tree;
    tree.animation->Update(0.05f);
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 2);
    // About 0.0167 s was kept: a little more completes the third step.
    tree.animation->Update(0.001f);
    EXPECT_EQ(tree.animation->GetCurrentFrame(), 3);

    // After a stall the excess is dropped: the next call starts near 0.
    AnimatedDoor stalled;
    stalled.animation->Update(2.0f);
    EXPECT_EQ(stalled.animation->GetCurrentFrame(), 61);
    stalled.animation->Update(0.0f);
    EXPECT_EQ(stalled.animation->GetCurrentFrame(), 61);
    stalled.animation->Update(kStep);
    EXPECT_EQ(stalled.animation->GetCurrentFrame(), 62);
}

TEST(TimelineClockTest, TimesThatCountNoStepsAreDropped) {
    const float times[] = {std::numeric_limits<float>::quiet_NaN(),
                           std::numeric_limits<float>::infinity(), 1e30f, -1.0f};
    for (const float dt : times) {
        SCOPED_TRACE(dt);
        AnimatedDoor tree;
        tree.animation->Update(dt);
        EXPECT_LE(tree.animation->GetCurrentFrame(), 61);
        EXPECT_GE(tree.animation->GetCurrentFrame(), 0);
        // The clock still runs afterwards.
        const int32_t before = tree.animation->GetCurrentFrame();
        tree.animation->Update(0.1f);
        EXPECT_GE(tree.animation->GetCurrentFrame(), before + 4);
    }
}

TEST(TimelineClockTest, StepFramesAppliesExactKeysOnlyAndKeepsTheTime) {
    struct {
        int32_t count;
        int32_t frameAfter;
        std::vector<int32_t> placed;
    } const cases[] = {{0, 0, {}}, {-1, 0, {}}, {5, 5, {0, 2}}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.count);
        AnimatedDoor tree;
        tree.animation->AddTimeline(
            MakeTimeline("Door", {MoveKey(0, 0), MoveKey(2, 20), MoveKey(100, 1000)}));
        tree.animation->Update(0.01f);  // below one step: kept
        tree.animation->StepFrames(c.count);
        EXPECT_EQ(tree.animation->GetCurrentFrame(), c.frameAfter);
        EXPECT_EQ(tree.placed, c.placed);
        // The kept 0.01 s and 0.01 s more make one step.
        tree.animation->Update(0.01f);
        EXPECT_EQ(tree.animation->GetCurrentFrame(), c.frameAfter + 1);
    }
}

TEST(TimelineClockTest, FramesOutsideATimelineLeaveItsTargetAlone) {
    AnimatedDoor tree;
    tree.animation->AddTimeline(MakeTimeline("Door", {MoveKey(10, 100), MoveKey(20, 200)}));
    tree.pivot->SetPositionV(Vector2(7, 7));
    for (const int32_t frame : {0, 9, 21, 500}) {
        tree.animation->GotoFrame(frame);
        EXPECT_EQ(tree.pivot->GetPositionV().x, 7) << frame;
    }
    EXPECT_TRUE(tree.placed.empty());
    tree.animation->GotoFrame(20);
    EXPECT_EQ(tree.pivot->GetPositionV().x, 200);
}

TEST(TimelineClockTest, ATimelineWithoutItsClipsIsSkipped) {
    AnimatedDoor tree;
    tree.animation->AddTimeline(MakeTimeline("Window", {MoveKey(0, 100)}));
    tree.animation->AddTimeline(MakeTimeline("Door", {MoveKey(0, 50)}));
    tree.animation->AddTimeline(MakeTimeline("Empty", {}));
    tree.animation->GotoFrame(0);
    EXPECT_EQ(tree.pivot->GetPositionV().x, 50);
}

}  // namespace
}  // namespace Engine

// The nurse's action queue: badges, their clicks, and how entries leave.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrdersTestSupport.h"

namespace OrdersTest {
namespace {

using Strings = std::vector<std::string>;

// Checks the badge queue of nurse orders. It covers how badges are numbered and placed, how a
// click toggles a badge's cancel mark, and how cancelled, refused, unreachable and immediately
// completed entries leave the queue. Orders are queued with a badge anchor point, and the session
// is stepped with Update(0.05f) frames or RunUntilIdle. In the Badges() expectations, "!" marks a
// cancelled entry and "-" the hidden one.
class OrderQueueTest : public OrdersFixture {
protected:
    // An order without an owner, its badge anchored at (x, y).
    void Queue(const std::string& name, float x, float y) {
        session->QueueActionForClip(name, nullptr, std::make_shared<Engine::Vector2>(x, y));
    }
};

TEST_F(OrderQueueTest, FivePointerOrdersShowOneTwoThreeFiveWithTheFifthHidden) {
    OpenInPlay();
    const auto patient = WaitingPatient(1);
    ASSERT_NE(patient, nullptr);
    app_->sounds.clear();
    for (int i = 0; i < 5; ++i) {
        Move(150, 620);
        Click(150, 620);
    }
    EXPECT_EQ(Names(), Strings(5, "PatientAtReception00Seat01Nurse"));
    // The fifth click's badge is kept but hidden, so five entries still exist.
    EXPECT_EQ(Badges(), (Strings{"1", "2", "3", "5", "-"}));
    EXPECT_EQ(Sounds("SOUND_H_ADD_TASK"), 5);
    EXPECT_EQ(RequestQueueChildren(), 5);
    // Above the patient's head (node 150, 650; figure 40 x 60), stacking up
    // by a badge height; the hidden fifth keeps its place in the stack.
    for (size_t i = 0; i < 5; ++i) {
        // x = 150 + 40 / 2 = 170. y = 650 − 60 = 590 for the first badge, and each later badge
        // sits kBadgeHeight higher.
        EXPECT_FLOAT_EQ(BadgeAt(i).x, 170.0f) << i;
        EXPECT_FLOAT_EQ(BadgeAt(i).y, 590.0f - kBadgeHeight * static_cast<float>(i)) << i;
    }
    // The names are unique among the live badges.
    std::vector<std::string> names;
    for (const auto& entry : session->GetActions()) names.push_back(entry->mBadge->GetName());
    std::sort(names.begin(), names.end());
    // After sorting, std::unique returns end() only when no two names are equal.
    EXPECT_EQ(std::unique(names.begin(), names.end()), names.end());
}

TEST_F(OrderQueueTest, ACancelledEntryIsDroppedWithoutAWalkAndTheRestRenumber) {
    OpenInPlay();
    Queue("PillsDef", 600.0f, 200.0f);
    Queue("ChartDef", 600.0f, 200.0f);
    Queue("PillsDef", 600.0f, 200.0f);
    EXPECT_EQ(Badges(), (Strings{"1", "2", "3"}));
    // The second badge stands one height above the first.
    Click(605, 190);
    EXPECT_EQ(Badges(), (Strings{"1", "2!", "3"}));
    EXPECT_EQ(session->GetActions().size(), 3u);

    // Records the smallest x once she has reached x 700 or beyond, to catch any walk back toward
    // the cancelled chart order.
    float leftmostAfterPills = 1e9f;
    bool atPills = false;
    for (int i = 0; i < 400 && !session->GetActions().empty(); ++i) {
        session->Update(0.05f);
        const float x = nurse->GetClip()->GetWorldPositionV().x;
        if (x >= 700.0f) atPills = true;
        if (atPills) leftmostAfterPills = std::min(leftmostAfterPills, x);
        if (session->GetActions().size() == 2) {
            // The first left on arrival; the rest renumbered from 1.
            EXPECT_EQ(Badges(), (Strings{"1!", "2"}));
        }
    }
    ASSERT_TRUE(RunUntilIdle());
    // Both pills orders ran, and the cancelled chart order handed out nothing.
    EXPECT_EQ(nurse->CountItemsOfType(Pills), 2);
    EXPECT_EQ(nurse->CountItemsOfType(Chart), 0);
    // Exactly 700: after reaching the pills she never moves left of it.
    EXPECT_FLOAT_EQ(leftmostAfterPills, 700.0f);
    EXPECT_EQ(RequestQueueChildren(), 0);
}

TEST_F(OrderQueueTest, AFrontEntryCancelledOnTheWayLeavesOnArrivalWithoutItsJob) {
    OpenInPlay();
    Queue("PillsDef", 600.0f, 200.0f);
    session->Update(0.05f);
    ASSERT_TRUE(nurse->IsMoving());
    Click(605, 205);
    EXPECT_EQ(Badges(), (Strings{"1!"}));
    session->Update(0.05f);
    EXPECT_TRUE(nurse->IsMoving()) << "she keeps walking there";
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(nurse->GetNode(), Node("Floor00Pills"));
    // The cancelled entry leaves on arrival without handing out pills.
    EXPECT_EQ(nurse->CountItemsOfType(Pills), 0);
}

TEST_F(OrderQueueTest, ARefusalCancelsEveryEntryOnceAndTheyLeaveOnePerFrame) {
    OpenInPlay();
    // Room 01 is empty and she carries nothing: the job is refused there.
    session->QueueActionForClip("Room01Def", nullptr, nullptr);
    for (int i = 0; i < 3; ++i) Queue("PillsDef", 600.0f, 200.0f);
    ASSERT_EQ(session->GetActions().size(), 4u) << session->GetRooms().size();
    app_->sounds.clear();
    int frames = 0;
    // Frames run until the refusal sound plays, with a bound of 400 frames.
    while (Sounds("SOUND_H_CLEAR_ACTIONS") == 0 && frames < 400) {
        session->Update(0.05f);
        ++frames;
    }
    ASSERT_EQ(Sounds("SOUND_H_CLEAR_ACTIONS"), 1);
    // The refusal frame already dropped the first of the three.
    std::vector<size_t> sizes{session->GetActions().size()};
    // The single refusal marked every remaining entry cancelled.
    for (const auto& entry : session->GetActions()) EXPECT_TRUE(entry->mCancelled);
    for (int i = 0; i < 3; ++i) {
        session->Update(0.05f);
        sizes.push_back(session->GetActions().size());
    }
    // After the refusal frame 2 entries remain, then one leaves per frame: 1, then 0, and the
    // queue stays empty after that.
    EXPECT_EQ(sizes, (std::vector<size_t>{2, 1, 0, 0}));
    EXPECT_EQ(Sounds("SOUND_H_CLEAR_ACTIONS"), 1);
    EXPECT_EQ(nurse->CountItemsOfType(Pills), 0);
    // She stays at room 01, where the refusal happened, and the cancelled pills orders gave her
    // nothing.
    EXPECT_EQ(nurse->GetNode(), Node("Floor00Room01"));
}

TEST_F(OrderQueueTest, ClearActionsKeepsTheEntriesUntilTheNurseStandsAndCancelAllRemovesThem) {
    OpenInPlay();
    for (int i = 0; i < 3; ++i) Queue("PillsDef", 600.0f, 200.0f);
    session->Update(0.05f);
    ASSERT_TRUE(nurse->IsMoving());
    // ClearActions marks each entry cancelled and sets the stop flag, but keeps the entries while
    // she is still moving.
    session->ClearActions();
    EXPECT_EQ(Badges(), (Strings{"1!", "2!", "3!"}));
    EXPECT_TRUE(session->GetNurseStopFlag());
    EXPECT_EQ(session->GetActions().size(), 3u);
    // CancelAllActions removes the entries at once, together with their children under the request
    // queue.
    session->CancelAllActions();
    EXPECT_TRUE(session->GetActions().empty());
    EXPECT_EQ(RequestQueueChildren(), 0);
    // An empty queue completes nothing.
    bool ran = false;
    session->CompleteFrontAction([&ran] { ran = true; });
    EXPECT_FALSE(ran);
}

TEST_F(OrderQueueTest, BadgesKeepInsideTheRightAndTopEdges) {
    struct Case {
        const char* name;
        float x, y;
        std::vector<Engine::Vector2> expected;
    };
    // At the right edge, 1015 is held at 999. At the top, y 40 is kept and the stack grows
    // downward by 16 instead of upward.
    const Case cases[] = {
        {"inside", 500.0f, 400.0f, {{500.0f, 400.0f}, {500.0f, 384.0f}, {500.0f, 368.0f}}},
        {"right edge", 1015.0f, 400.0f, {{999.0f, 400.0f}, {999.0f, 384.0f}, {999.0f, 368.0f}}},
        {"top edge", 300.0f, 40.0f, {{300.0f, 40.0f}, {300.0f, 56.0f}, {300.0f, 72.0f}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPlay();
        for (int i = 0; i < 3; ++i) Queue("PillsDef", c.x, c.y);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FLOAT_EQ(BadgeAt(i).x, c.expected[i].x) << i;
            EXPECT_FLOAT_EQ(BadgeAt(i).y, c.expected[i].y) << i;
        }
        Close();
    }
}

TEST_F(OrderQueueTest, ABadgeClickHitsItsBadgeAtAnyWindowSize) {
    struct Case {
        const char* name;
        int width, height;
    };
    // The raw window pixels of the second badge's middle would land on no
    // badge (doubled) or on the first one (letterboxed by 128 pixels).
    const Case cases[] = {{"same size", 1024, 768},
                          {"doubled", 2048, 1536},
                          {"letterboxed", 1280, 768}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case changes the window size before the level opens, so the click below must be
        // converted from window pixels back to level coordinates to hit the badge.
        SetWindow(c.width, c.height);
        OpenInPlay();
        Queue("PillsDef", 400.0f, 300.0f);
        Queue("PillsDef", 272.0f, 316.0f);
        // (282, 308) lies inside the second badge, anchored at (272, 316) in level coordinates.
        Click(282, 308);
        EXPECT_EQ(Badges(), (Strings{"1", "2!"}));
        Close();
    }
}

TEST_F(OrderQueueTest, AnOrderNoPathReachesIsDroppedAndTheNextStartsInTheNextFrame) {
    OpenInPlay();
    Queue("IceCreamDef", 600.0f, 200.0f);
    Queue("PillsDef", 600.0f, 200.0f);
    ASSERT_EQ(session->GetActions().size(), 2u);
    // The ice cream order has no path and is dropped during this frame.
    session->Update(0.05f);
    ASSERT_EQ(Names(), Strings{"PillsDef"});
    // The pills order only starts moving her in the following frame.
    EXPECT_FALSE(nurse->IsMoving());
    session->Update(0.05f);
    EXPECT_TRUE(nurse->IsMoving());
    ASSERT_TRUE(RunUntilIdle());
    EXPECT_EQ(nurse->CountItemsOfType(Pills), 1);
    // Only the reachable pills order handed out its item.
    EXPECT_EQ(nurse->CountItemsOfType(IceCream), 0);
}

TEST_F(OrderQueueTest, AnOrderWhereSheStandsCompletesAtOnce) {
    OpenInPlay();
    ASSERT_EQ(nurse->GetNode(), Node("Floor00Chart"));
    Queue("ChartDef", 600.0f, 200.0f);
    // She already stands at the chart point, so one frame completes the order with no walk.
    session->Update(0.05f);
    EXPECT_TRUE(session->GetActions().empty());
    EXPECT_EQ(nurse->CountItemsOfType(Chart), 1);
}

}  // namespace
}  // namespace OrdersTest

// The joiner: the final callback after both steps, whichever ends last, and
// the edge cases of a part ended early or twice.
#include <gtest/gtest.h>

#include <string>

#include "game/characters/JoinCall.h"

namespace {

TEST(JoinCall, FinalRunsOnceAfterBothInEitherOrder) {
    for (const bool secondFirst : {false, true}) {
        SCOPED_TRACE(secondFirst);
        std::string trace;
        auto join = JoinCall::Create([&trace] { trace += "F"; });
        auto one = join->AddPart1([&trace] { trace += "1"; });
        auto two = join->AddPart2([&trace] { trace += "2"; });
        EXPECT_EQ(join->GetPending(), 3);
        if (secondFirst) {
            two();
            one();
            EXPECT_EQ(trace, "21F");
        } else {
            one();
            two();
            EXPECT_EQ(trace, "12F");
        }
        EXPECT_EQ(join->GetPending(), 0);
    }
}

TEST(JoinCall, EveryJoinLeavingTheMaskEmptyRunsTheFinal) {
    int finals = 0;
    std::string trace;
    auto join = JoinCall::Create([&] {
        ++finals;
        trace += "F";
    });
    // One part ended before the second is added: the final runs already.
    auto one = join->AddPart1(nullptr);
    one();
    EXPECT_EQ(finals, 1);
    auto two = join->AddPart2([&trace] { trace += "2"; });
    EXPECT_EQ(join->GetPending(), 2);
    two();
    EXPECT_EQ(finals, 2);
    // A callback called twice finds its bit clear and runs the final again.
    two();
    EXPECT_EQ(finals, 3);
    EXPECT_EQ(trace, "F2F2F");
}

TEST(JoinCall, StepCallbackRunsBetweenClearingAndFinal) {
    int pendingSeen = -1;
    bool finalSeenStep = false;
    bool stepRan = false;
    std::shared_ptr<JoinCall> join;
    join = JoinCall::Create([&] { finalSeenStep = stepRan; });
    auto one = join->AddPart1([&] {
        stepRan = true;
        pendingSeen = join->GetPending();
    });
    one();
    EXPECT_EQ(pendingSeen, 0);
    EXPECT_TRUE(finalSeenStep);
}

TEST(JoinCall, CallbacksKeepTheJoinAlive) {
    int finals = 0;
    JoinCall::Callback one, two;
    {
        auto join = JoinCall::Create([&finals] { ++finals; });
        one = join->AddPart1(nullptr);
        two = join->AddPart2(nullptr);
    }
    one();
    EXPECT_EQ(finals, 0);
    two();
    EXPECT_EQ(finals, 1);
    // Dropping the last callback frees the join (LeakSanitizer checks).
    one = nullptr;
    two = nullptr;
}

}  // namespace

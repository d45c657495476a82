// The intruder: in at a ground-floor entrance, from spot to spot, stopped by
// the player and sent out, and outside for good without an entrance or a
// spot.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/CRandom.h"
#include "game/characters/TCuravelIntruder.h"
#include "tests/game/world/moves/MovesTestSupport.h"

namespace {

// Each test uses MovesLevel's level; Make creates an intruder from the "Characters.Intruder" clip
// and adds it to game->intruders only when Create returned one, so a null result is passed back
// without being registered.
class Intruder : public MovesTest::MovesLevel {
protected:
    std::shared_ptr<TCuravelIntruder> Make() {
        auto intruder = TCuravelIntruder::Create(game, Clip("Characters.Intruder"));
        if (intruder) game->intruders.push_back(intruder);
        return intruder;
    }

    // The target of every walk that starts within `seconds`: a walk starts
    // when the wait is drawn again.
    std::vector<std::string> Targets(const std::shared_ptr<TCuravelIntruder>& intruder,
                                     float seconds) {
        std::vector<std::string> targets;
        // The wait is sampled after every half-second step; a rise means it was drawn again, which
        // counts as a new walk. For example, a wait of 0.4 that becomes 12.0 on the next sample
        // records one target, and "-" is recorded if no target is set at that moment.
        float wait = intruder->GetWaitTime();
        for (float t = 0.0f; t < seconds; t += 0.5f) {
            game->Step(0.5f);
            if (intruder->GetWaitTime() > wait)
                targets.push_back(intruder->GetTarget() ? intruder->GetTarget()->mName : "-");
            wait = intruder->GetWaitTime();
        }
        return targets;
    }
};

TEST_F(Intruder, ComesInAndWalksBetweenSpots) {
    const struct { bool twoSpots; } rows[] = {{false}, {true}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.twoSpots);
        Rebuild();
        // With SpotB renamed to a name the intruder does not look for, SpotA is the only spot
        // left, so every walk must target it.
        if (!row.twoSpots) Rename("Floor00SpotB", "Plant");
        Engine::SeedRand(7);
        const auto intruder = Make();
        ASSERT_TRUE(intruder);
        // The first wait is 5 to 25 s.
        EXPECT_GE(intruder->GetWaitTime(), 5.0f);
        EXPECT_LE(intruder->GetWaitTime(), 25.1f);
        EXPECT_FALSE(intruder->GetTarget());
        // 240 s of 0.5 s steps is 480 steps; with first waits of 5 to 25 s, at least six walks
        // should start.
        const auto targets = Targets(intruder, 240.0f);
        ASSERT_GE(targets.size(), 6u);
        for (size_t i = 0; i < targets.size(); ++i) {
            if (!row.twoSpots) {
                EXPECT_EQ(targets[i], "Floor00SpotA") << i;
            } else {
                EXPECT_TRUE(targets[i] == "Floor00SpotA" || targets[i] == "Floor00SpotB") << i;
                // With two spots, no two walks in a row share a target, so each walk goes to the
                // other spot.
                if (i > 0) {
                    EXPECT_NE(targets[i], targets[i - 1]) << i;
                }
            }
        }
    }
}

TEST_F(Intruder, StoppedItWaitsUntilSentOut) {
    Engine::SeedRand(3);
    const auto intruder = Make();
    ASSERT_TRUE(StepUntil([&] { return intruder->GetTarget() && !intruder->IsMoving(); }, 0.5f));
    const auto spot = intruder->GetTarget();
    EXPECT_EQ(intruder->GetNode(), spot);
    intruder->Stop();
    // 200 steps of 0.5 s is 100 s; while stopped, the wait must not count down at all.
    const float wait = intruder->GetWaitTime();
    game->Run(200, 0.5f);
    EXPECT_FLOAT_EQ(intruder->GetWaitTime(), wait);
    EXPECT_FALSE(intruder->IsMoving());
    EXPECT_EQ(intruder->GetNode(), spot);

    intruder->SendOut();
    // SendOut on a stopped intruder clears its target and the stop, and starts a walk that ends on
    // the entrance node.
    EXPECT_TRUE(intruder->IsMoving());
    EXPECT_FALSE(intruder->GetTarget());
    EXPECT_FALSE(intruder->IsStopped());
    ASSERT_TRUE(StepUntil([&] { return !intruder->IsMoving(); }, 0.1f));
    EXPECT_EQ(intruder->GetNode(), Node("Floor00Entrance"));
    // Outside, sending it out again does nothing; later it comes back in.
    intruder->SendOut();
    EXPECT_FALSE(intruder->IsMoving());
    EXPECT_TRUE(StepUntil([&] { return intruder->GetTarget() != nullptr; }, 0.5f, 100));
}

TEST_F(Intruder, SendOutWhileWalkingDoesNothing) {
    Engine::SeedRand(11);
    const auto intruder = Make();
    // Seed 11 is stepped until a walk is under way, so that SendOut is called mid-walk.
    ASSERT_TRUE(StepUntil([&] { return intruder->IsMoving(); }, 0.5f));
    const auto target = intruder->GetTarget();
    ASSERT_TRUE(target);
    // In at the ground floor's entrance, never the other floor's.
    ASSERT_FALSE(intruder->GetPath().empty());
    EXPECT_EQ(intruder->GetPath().front(), Node("Floor00Entrance"));
    // While walking, SendOut keeps the target, and the walk still ends on it.
    intruder->SendOut();
    EXPECT_EQ(intruder->GetTarget(), target);
    ASSERT_TRUE(StepUntil([&] { return !intruder->IsMoving(); }, 0.1f));
    EXPECT_EQ(intruder->GetNode(), target);
}

TEST_F(Intruder, StaysOutsideWithoutGroundEntranceOrSpot) {
    const struct {
        const char* what;
        std::vector<const char*> renamed;
    } rows[] = {
        {"no Floor00 entrance", {"Floor00Entrance"}},
        {"no Intruder node", {"Floor00SpotA", "Floor00SpotB"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Rebuild();
        // Renaming the nodes to "Gone" hides them from the intruder's lookups, as if the level
        // lacked them.
        for (const char* name : row.renamed) Rename(name, "Gone");
        const auto intruder = Make();
        ASSERT_TRUE(intruder);
        int restarts = 0;
        float wait = intruder->GetWaitTime();
        for (int i = 0; i < 240; ++i) {
            game->Step(0.5f);
            // As in Targets, a rise in the wait marks one restart; 240 steps of 0.5 s cover 120 s.
            if (intruder->GetWaitTime() > wait) ++restarts;
            wait = intruder->GetWaitTime();
            // Even while it restarts, the wait never goes above about 25 s.
            EXPECT_LE(wait, 25.1f);
        }
        // 120 s: the wait restarts every 15 to 25 s and it never comes in.
        EXPECT_GE(restarts, 4);
        EXPECT_FALSE(intruder->GetTarget());
        EXPECT_FALSE(intruder->GetNode());
        EXPECT_FALSE(intruder->IsMoving());
    }
}

}  // namespace

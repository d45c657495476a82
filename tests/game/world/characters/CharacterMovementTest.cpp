// Walking the fixture level's graph: speeds, several nodes in one update,
// re-planning, node handlers, elevator rides between floors, unreachable
// targets and characters that go while they wait or ride. A frame updates
// the character, then the elevator (lift 100, doors 300 per second).
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "CharacterTestSupport.h"
#include "game/config/TCharacterConfig.h"
#include "game/world/TElevator.h"
#include "game/world/WorldTestSupport.h"
#include "scene/TGraph.h"

namespace {

using NodePtr = TCharacter::NodePtr;

// Each test gets the elevator level, a game over it with elevator 1, and a "Walker" placed idle on
// Floor00A. Fields and helpers are public so the case table's lambdas can change the level.
class Walking : public ::testing::Test {
public:  // the table of unreachable targets spoils the level through these
    void SetUp() override {
        scene = WorldTest::LoadFixtureScene("ElevatorLevel.xml");
        game = WorldTest::MakeGame(scene);
        elevator = game->elevators[1];
        characters = scene->FindClip("_root.Characters");
        clip = scene->FindClip("_root.Characters.Walker");
        walker = Spawn(clip, "Walker");
        walker->PlaceAtNode(Node("Floor00A"));
        // Idle keeps the walker held on its node by Update, as the first test shows.
        walker->SetAction(EAction::Idle, 0);
    }
    std::shared_ptr<CharacterTest::CountingCharacter> Spawn(const std::shared_ptr<Engine::Clip>& c,
                                                           const std::string& record) {
        // The character record is taken from the game's config by name; "Still" is the record with
        // speed 0.
        return CharacterTest::Make(game, c, game->config->GetCharacterConfig(record));
    }
    NodePtr Node(const std::string& name) const {
        return scene->GetGraphs().front().FindNodeByName(name);
    }
    // The world position stays comparable while the clip is reparented into a cabin slot.
    Engine::Vector2 Where() const { return clip->GetWorldPositionV(); }
    void Frame(float dt) {
        // The walker may have been reset by a test; the elevator still updates without it.
        if (walker) walker->Update(dt);
        elevator->Update(dt);
    }
    // Frames of 0.05 s until `done`; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds = 30.0f) {
        // done is checked before each 0.05 s frame and once more at the end. The default of 30 s
        // allows up to 600 frames.
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            if (done()) return true;
            Frame(0.05f);
        }
        return done();
    }
    // The cabin leaves for floor 2 first, so a character finds it away.
    void SendCabinAway() {
        elevator->AddRequestKind0(2, 0, nullptr);
        // The tests treat state 1 as the cabin travelling; after this, a caller on floor 0 finds
        // it gone.
        ASSERT_TRUE(RunUntil([&] { return elevator->GetState() == 1; }));
    }
    std::function<void()> Count(int& counter) {
        // The lambda keeps a reference, so the counter must outlive the walk that may call it.
        return [&counter] { ++counter; };
    }

    std::shared_ptr<Engine::Scene> scene;
    std::shared_ptr<WorldTest::FakeGame> game;
    std::shared_ptr<TElevator> elevator;
    std::shared_ptr<Engine::Clip> characters;
    std::shared_ptr<Engine::Clip> clip;
    std::shared_ptr<CharacterTest::CountingCharacter> walker;
};

TEST_F(Walking, StandingCharactersAreHeldOnTheirNode) {
    clip->SetPositionV(Engine::Vector2(7.0f, 7.0f));
    walker->Update(0.1f);
    // An idle walker moved away by hand is put back on Floor00A at (100, 400) by the next update.
    EXPECT_FLOAT_EQ(Where().x, 100.0f);
    EXPECT_FLOAT_EQ(Where().y, 400.0f);
    // Action None: nothing at all.
    walker->SetAction(EAction::None, 0);
    clip->SetPositionV(Engine::Vector2(7.0f, 7.0f));
    walker->Update(0.1f);
    EXPECT_FLOAT_EQ(Where().x, 7.0f);
}

TEST_F(Walking, SpeedZeroWalksOnePixelPerSecond) {
    walker = Spawn(clip, "Still");
    walker->PlaceAtNode(Node("Floor00A"));
    walker->SetAction(EAction::Idle, 0);
    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), nullptr));
    walker->Update(2.0f);
    // With speed 0 the walker still moves 1 pixel per second, so 2 s toward Floor00B, to the
    // right, gives x 102.
    EXPECT_FLOAT_EQ(Where().x, 102.0f);
    EXPECT_EQ(walker->GetAction(), uint32_t(EAction::Walk));
    EXPECT_EQ(walker->GetDirection(), uint32_t(EDirection::Right));
    EXPECT_EQ(walker->GetAnimationClip()->GetName(), "AnimWalkRight");
    // Paused, the walk stands still and plays Idle until resumed.
    walker->PauseWalk();
    walker->Update(2.0f);
    EXPECT_FLOAT_EQ(Where().x, 102.0f);
    EXPECT_EQ(walker->GetAction(), uint32_t(EAction::Idle));
    walker->ResumeWalk();
    walker->Update(2.0f);
    EXPECT_FLOAT_EQ(Where().x, 104.0f);
}

TEST_F(Walking, SeveralNodesInOneUpdate) {
    // Floor00F is placed again, so the walk starts 50 + 50 away from Floor00A.
    walker->PlaceAtNode(Node("Floor00F"));
    int arrived = 0;
    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), Count(arrived)));
    EXPECT_EQ(walker->GetNextNode(), Node("Floor00E"));
    // F-E-A-B is 50 + 50 + 200: all three nodes and the arrival in one update.
    walker->Update(10.0f);
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(walker->GetNode(), Node("Floor00B"));
    EXPECT_FLOAT_EQ(Where().x, 300.0f);
    EXPECT_FLOAT_EQ(Where().y, 400.0f);
    EXPECT_EQ(walker->GetAction(), uint32_t(EAction::Idle));
    // Part of the way: the time left after a node goes on to the next.
    walker->PlaceAtNode(Node("Floor00F"));
    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), nullptr));
    walker->Update(1.5f);
    // At the walker's 100 pixels per second, 1.5 s covers F to E (50), E to A (50) and 50 of A to
    // B. That ends at x 150, with B next.
    EXPECT_FLOAT_EQ(Where().x, 150.0f);
    EXPECT_EQ(walker->GetNextNode(), Node("Floor00B"));
}

TEST_F(Walking, ZeroLengthSegmentsArePassed) {
    int arrived = 0;
    ASSERT_TRUE(walker->MoveTo(Node("Floor00G"), Count(arrived)));
    // G sits on B's spot, so the last segment has length 0. 2.5 s covers the 200 pixels from A,
    // and the walk still ends on G.
    ASSERT_EQ(walker->GetPath().size(), 3u);  // A, B, G on B's spot
    walker->Update(2.5f);
    EXPECT_EQ(arrived, 1);
    EXPECT_EQ(walker->GetNode(), Node("Floor00G"));
}

TEST_F(Walking, WalkStartingOnAShaftNodeDoesNotSpin) {
    walker->PlaceAtNode(Node("Floor00S"));
    int arrived = 0;
    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), Count(arrived)));
    // Started on the shaft node, the walker stays at x 500 through ten seconds of updates, still
    // moving and never arriving.
    for (int i = 0; i < 10; ++i) walker->Update(1.0f);
    EXPECT_EQ(arrived, 0);
    EXPECT_TRUE(walker->IsMoving());
    EXPECT_FLOAT_EQ(Where().x, 500.0f);
    // Re-planning frees it.
    walker->PlaceAtNode(Node("Floor00B"));
    // Placing the walker on a node ends the stuck walk.
    EXPECT_FALSE(walker->IsMoving());
}

TEST_F(Walking, MoveToWhereItIsOrIsGoing) {
    int here = 0, first = 0, second = 0;
    // A walk to the node the walker already stands on calls its callback at once and never starts
    // moving.
    EXPECT_TRUE(walker->MoveTo(Node("Floor00A"), Count(here)));
    EXPECT_EQ(here, 1);
    EXPECT_FALSE(walker->IsMoving());

    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), Count(first)));
    walker->Update(0.5f);
    // A second walk to the target already being walked to calls the new callback at once. The walk
    // continues, and the first callback is dropped and never runs.
    EXPECT_TRUE(walker->MoveTo(Node("Floor00B"), Count(second)));
    EXPECT_EQ(second, 1);
    EXPECT_TRUE(walker->IsMoving());
    walker->Update(5.0f);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    EXPECT_EQ(walker->GetNode(), Node("Floor00B"));
}

TEST_F(Walking, NodeHandlerStopsOnTheReachedNode) {
    walker->PlaceAtNode(Node("Floor00F"));
    std::string seen;
    // The handler gets the character, the node left, the node reached and the one after it.
    // Returning false stops on the reached node.
    walker->SetNodeHandler([&](const std::shared_ptr<TCharacter>& who, const NodePtr& from,
                               const NodePtr& to, const NodePtr& after) {
        EXPECT_EQ(who, walker);
        seen += from->mName + ">" + to->mName + ">" + (after ? after->mName : "-");
        return false;
    });
    int arrived = 0;
    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), Count(arrived)));
    walker->Update(10.0f);
    // The handler runs once, on reaching E with A after it. Stopping there still calls the arrival
    // callback and leaves the walker idle at E's y of 450.
    EXPECT_EQ(seen, "Floor00F>Floor00E>Floor00A");
    EXPECT_EQ(arrived, 1);
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_EQ(walker->GetNode(), Node("Floor00E"));
    EXPECT_FLOAT_EQ(Where().y, 450.0f);
    EXPECT_EQ(walker->GetAction(), uint32_t(EAction::Idle));
    // An empty handler lets every node pass.
    walker->SetNodeHandler(nullptr);
    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), nullptr));
    walker->Update(10.0f);
    EXPECT_EQ(walker->GetNode(), Node("Floor00B"));
}

TEST_F(Walking, RideBetweenFloors) {
    SendCabinAway();
    int arrived = 0;
    ASSERT_TRUE(walker->MoveTo(Node("Floor02C"), Count(arrived)));
    // With the cabin away, the walker reaches the shaft side at x 300 and waits there, and a call
    // request is queued.
    ASSERT_TRUE(RunUntil([&] { return walker->IsWaitingForElevator(); }));
    // It waits beside the shaft; the path's front is the shaft's last node.
    EXPECT_FLOAT_EQ(Where().x, 300.0f);
    EXPECT_EQ(walker->GetPath().front(), Node("Floor02S"));
    EXPECT_TRUE(elevator->HasCallRequest(0, 0));
    // On boarding, the path moves on to Floor02B. The clip goes into place 0's slot, and a ride
    // request to floor 2 is queued.
    ASSERT_TRUE(RunUntil([&] { return walker->IsRidingElevator(); }));
    EXPECT_EQ(walker->GetPath().front(), Node("Floor02B"));
    EXPECT_EQ(walker->GetElevatorPlace(), 0);
    EXPECT_EQ(clip->GetParent(), elevator->GetPlaces()[0].mSlot);
    EXPECT_TRUE(elevator->HasRideRequest(2, 0));
    // It rides with the cabin.
    ASSERT_TRUE(RunUntil([&] { return elevator->GetState() == 1; }));
    // One more second puts the cabin mid-trip, so the clip's y is checked against the moving
    // cabin.
    RunUntil([] { return false; }, 1.0f);
    EXPECT_NEAR(Where().y, elevator->GetCabinY(), 1e-3f);
    // On leaving the cabin, the clip returns to the characters layer at (300, 0), facing left, and
    // its place is freed.
    ASSERT_TRUE(RunUntil([&] { return !walker->IsRidingElevator(); }));
    EXPECT_EQ(clip->GetParent(), characters);
    EXPECT_FLOAT_EQ(Where().x, 300.0f);
    EXPECT_FLOAT_EQ(Where().y, 0.0f);
    EXPECT_EQ(walker->GetDirection(), uint32_t(EDirection::Left));
    EXPECT_TRUE(elevator->HasFreePlaces(2));
    ASSERT_TRUE(RunUntil([&] { return arrived == 1; }));
    EXPECT_EQ(walker->GetNode(), Node("Floor02C"));
    EXPECT_FLOAT_EQ(Where().x, 100.0f);
}

TEST_F(Walking, FullCabinQueuesTheCallAgain) {
    const auto r1 = Engine::Clip::Create("R1", scene);
    const auto r2 = Engine::Clip::Create("R2", scene);
    characters->AddChild(r1);
    characters->AddChild(r2);
    // Board returns the place index; two riders fill places 0 and 1.
    ASSERT_EQ(elevator->Board(r1, 1), 0);
    ASSERT_EQ(elevator->Board(r2, 1), 1);
    ASSERT_TRUE(walker->MoveTo(Node("Floor01D"), nullptr));
    ASSERT_TRUE(RunUntil([&] { return walker->IsWaitingForElevator(); }));
    RunUntil([] { return false; }, 1.0f);
    EXPECT_TRUE(walker->IsWaitingForElevator());
    EXPECT_TRUE(elevator->HasCallRequest(0, 0));
    // While the cabin is full, the walker keeps waiting and its call stays the only request.
    EXPECT_EQ(elevator->GetRequests().size(), 1u);
    // Freeing place 1 lets the waiting walker board into that place, while r1 stays in place 0.
    ASSERT_TRUE(elevator->ReleasePlace(1, true));
    ASSERT_TRUE(RunUntil([&] { return walker->IsRidingElevator(); }));
    EXPECT_EQ(walker->GetElevatorPlace(), 1);
    ASSERT_TRUE(RunUntil([&] { return walker->GetNode() == Node("Floor01D"); }));
    EXPECT_EQ(r1->GetParent(), elevator->GetPlaces()[0].mSlot);
}

TEST_F(Walking, StopAndDetachWhileRiding) {
    int arrived = 0;
    ASSERT_TRUE(walker->MoveTo(Node("Floor02C"), Count(arrived)));
    ASSERT_TRUE(RunUntil([&] { return elevator->GetState() == 1; }));
    RunUntil([] { return false; }, 1.0f);
    const Engine::Vector2 before = Where();
    // Detaching mid-ride frees the place, ends the walk and drops the node. The clip goes back
    // into its layer at the same world position.
    walker->StopAndDetach();
    EXPECT_FALSE(walker->IsRidingElevator());
    EXPECT_FALSE(walker->IsMoving());
    EXPECT_FALSE(walker->GetNode());
    EXPECT_EQ(clip->GetParent(), characters);
    EXPECT_NEAR(Where().x, before.x, 1e-3f);
    EXPECT_NEAR(Where().y, before.y, 1e-3f);
    EXPECT_TRUE(elevator->HasFreePlaces(2));
    // The ride's end leaves the place alone: another rider has it now.
    const auto other = Engine::Clip::Create("Other", scene);
    characters->AddChild(other);
    ASSERT_TRUE(RunUntil([&] { return elevator->GetState() == 0; }));
    // The new rider takes place 0, the place the detached walker had. The later end of the
    // walker's ride must leave it there.
    ASSERT_EQ(elevator->Board(other, 1), 0);
    RunUntil([] { return false; }, 5.0f);
    EXPECT_EQ(other->GetParent(), elevator->GetPlaces()[0].mSlot);
    EXPECT_EQ(arrived, 0);
}

TEST_F(Walking, ReplanningWhileWaitingLeavesTheShaft) {
    SendCabinAway();
    ASSERT_TRUE(walker->MoveTo(Node("Floor02C"), nullptr));
    ASSERT_TRUE(RunUntil([&] { return walker->IsWaitingForElevator(); }));
    int back = 0;
    // A new walk from the waiting spot stops the wait at once. The cabin arriving later does not
    // board the walker.
    ASSERT_TRUE(walker->MoveTo(Node("Floor00A"), Count(back)));
    EXPECT_FALSE(walker->IsWaitingForElevator());
    ASSERT_TRUE(RunUntil([&] { return back == 1; }));
    RunUntil([] { return false; }, 2.0f);
    EXPECT_FALSE(walker->IsRidingElevator());
    EXPECT_EQ(clip->GetParent(), characters);
    EXPECT_EQ(walker->GetNode(), Node("Floor00A"));
}

// Each case spoils one thing MoveTo needs. The cases are: no target, a start off the graph, an
// unlinked node, a shaft id too short or without floor digits, no elevator, and a floor the
// elevator lacks.
TEST_F(Walking, UnreachableTargetsAnswerFalse) {
    const struct {
        const char* name;
        std::function<void(Walking&)> spoil;
        const char* target;
    } cases[] = {
        {"no target", [](Walking&) {}, nullptr},
        {"no start", [](Walking& t) { t.walker->PlaceAt(1.0f, 1.0f); }, "Floor00B"},
        {"no link", [](Walking&) {}, "Floor00X"},
        {"short shaft id", [](Walking& t) { t.Node("Floor01S")->mId = "ElevatorShaft01"; },
         "Floor02C"},
        {"digits missing", [](Walking& t) { t.Node("Floor02S")->mId = "ElevatorShaft01FloorXY"; },
         "Floor02C"},
        {"no elevator", [](Walking& t) { t.game->elevators.clear(); }, "Floor02C"},
        {"no such floor", [](Walking& t) { t.Node("Floor02S")->mId = "ElevatorShaft01Floor07"; },
         "Floor02C"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp is called again to restore the level before each case. The console scope starts
        // after it, so only the MoveTo warning is counted.
        SetUp();
        WorldTest::ConsoleScope console;
        c.spoil(*this);
        int arrived = 0;
        EXPECT_FALSE(walker->MoveTo(c.target ? Node(c.target) : nullptr, Count(arrived)));
        EXPECT_EQ(console.Warnings(), 1);
        EXPECT_FALSE(walker->IsMoving());
        RunUntil([] { return false; }, 2.0f);
        EXPECT_EQ(arrived, 0);
    }
    // A walk in progress goes on, without its callback.
    SetUp();
    int first = 0, second = 0;
    ASSERT_TRUE(walker->MoveTo(Node("Floor00B"), Count(first)));
    walker->Update(0.5f);
    // A failed MoveTo during a walk leaves the walk running but drops its callback, so neither
    // counter moves.
    EXPECT_FALSE(walker->MoveTo(Node("Floor00X"), Count(second)));
    EXPECT_TRUE(walker->IsMoving());
    walker->Update(5.0f);
    EXPECT_EQ(walker->GetNode(), Node("Floor00B"));
    EXPECT_EQ(first + second, 0);
}

TEST_F(Walking, CharacterGoneWhileWaitingOrRiding) {
    for (const bool riding : {false, true}) {
        SetUp();
        SendCabinAway();
        ASSERT_TRUE(walker->MoveTo(Node("Floor02C"), nullptr));
        ASSERT_TRUE(RunUntil([&] {
            return riding ? walker->IsRidingElevator() : walker->IsWaitingForElevator();
        }));
        // The walker is dropped while waiting or while riding. Frame skips it from then on, but
        // its elevator place, clip parent and requests must still be released.
        walker.reset();
        RunUntil([] { return false; }, 10.0f);
        // The cabin's place is freed and the clip is back in its layer.
        EXPECT_TRUE(elevator->HasFreePlaces(2)) << riding;
        EXPECT_EQ(clip->GetParent(), characters) << riding;
        EXPECT_TRUE(elevator->GetRequests().empty()) << riding;
    }
}

}  // namespace

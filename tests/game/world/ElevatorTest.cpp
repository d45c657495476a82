// The elevator over the fixture level: three floors (children in the order
// 2, 0, 1; floor 1 without doors), two places, lift speed 100 and door
// speed 300 (a door travels 30 in 0.1 s).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "WorldTestSupport.h"
#include "game/world/TDoorBase.h"
#include "game/world/TElevator.h"
#include "scene/Clip.h"

namespace {

using ClipPtr = std::shared_ptr<Engine::Clip>;

// Each test gets a freshly loaded fixture scene, a fake game built over it and that game's
// elevator under key 1. Tests that call SetUp() again replace all three, and lambdas that capture
// `this` then read the new elevator.
class ElevatorScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The scene comes first because MakeGame builds the game, elevators included, from it.
        scene = WorldTest::LoadFixtureScene("ElevatorLevel.xml");
        game = WorldTest::MakeGame(scene);
        elevator = game->elevators[1];
        ASSERT_TRUE(elevator);
    }

    // Updates in steps of 0.05 s until `done` holds; false after `seconds`.
    bool RunUntil(const std::function<bool()>& done, float seconds = 20.0f) {
        // The predicate is checked before each update, so a condition that already holds costs no
        // update. With the default 20 s this makes about 400 updates of 0.05 s each.
        for (float t = 0.0f; t < seconds; t += 0.05f) {
            if (done()) return true;
            elevator->Update(0.05f);
        }
        // One last check covers the state left by the final update.
        return done();
    }
    void Run(float seconds) {
        // The predicate never holds, so this always runs the whole span and drops the result:
        // Run(2.0f) is about 40 updates.
        RunUntil([] { return false; }, seconds);
    }
    // A callback that writes `tag` and the floor into the log.
    TElevator::Callback Note(const std::string& tag) {
        // The tag is captured by value, so the callback outlives the call to Note. Entries look
        // like "call2 ", with a trailing space, and the tests compare whole log strings against
        // that format.
        return [this, tag](const std::shared_ptr<TElevator>& at, int32_t floor) {
            EXPECT_EQ(at, elevator);
            log += tag + std::to_string(floor) + " ";
        };
    }
    std::shared_ptr<TDoorBase> Door(int floorIndex) const {
        // The index is a position in GetFloors(). Here it also equals the floor number, so Door(1)
        // is empty because floor 1 has no doors.
        return elevator->GetFloors()[floorIndex].mLeftDoor;
    }
    // A rider clip in "Characters".
    ClipPtr Rider(const std::string& name) {
        // The rider is placed at (42, 17) and parented to "Characters" so that Board has a place
        // to take it from and to leave a placeholder.
        ClipPtr clip = Engine::Clip::Create(name, scene);
        clip->SetPositionV(Engine::Vector2(42.0f, 17.0f));
        scene->FindClip("_root.Characters")->AddChild(clip);
        return clip;
    }
    void FillCabin() {
        // This waits until the cabin idles (state 0) with floor 0's door open. It then boards two
        // riders of count 1, which take places 0 and 1 and leave none free.
        ASSERT_TRUE(RunUntil([this] { return elevator->GetState() == 0 && Door(0)->IsOpen(); }));
        ASSERT_EQ(elevator->Board(Rider("R1"), 1), 0);
        ASSERT_EQ(elevator->Board(Rider("R2"), 1), 1);
    }

    std::shared_ptr<Engine::Scene> scene;
    std::shared_ptr<WorldTest::FakeGame> game;
    std::shared_ptr<TElevator> elevator;
    std::string log;
};

TEST_F(ElevatorScenario, LayoutSortsFloorsAndStartsAtTheLowest) {
    ASSERT_EQ(elevator->GetFloors().size(), 3u);
    EXPECT_EQ(elevator->GetFloorNumber(0), 0);
    EXPECT_EQ(elevator->GetFloorNumber(1), 1);
    EXPECT_EQ(elevator->GetFloorNumber(2), 2);
    EXPECT_FALSE(elevator->GetFloors()[1].mLeftDoor);
    EXPECT_EQ(elevator->GetPlaces().size(), 2u);
    EXPECT_EQ(elevator->GetWidth(), 60);
    EXPECT_EQ(elevator->GetHeight(), 400);
    EXPECT_EQ(elevator->GetCurrentFloor(), 0);
    // Y falls as the cabin rises: floor 0 is at 400 and floor 2 at 0.
    EXPECT_FLOAT_EQ(elevator->GetCabinY(), 400.0f);
    // Its doors started opening at once: 0.1 s at 300 covers their 30.
    EXPECT_TRUE(Door(0)->IsOpen());
    EXPECT_TRUE(Door(2)->IsClosed());
    // HasFreePlaces takes a count: with both places free, 2 holds and 3 does not, and 0 answers
    // false.
    EXPECT_FALSE(elevator->HasFreePlaces(0));
    EXPECT_TRUE(elevator->HasFreePlaces(2));
    EXPECT_FALSE(elevator->HasFreePlaces(3));
}

TEST_F(ElevatorScenario, CallToTheFloorWhereItIdlesRunsWithoutClosing) {
    ASSERT_TRUE(RunUntil([this] { return Door(0)->IsOpen(); }));
    // The call targets the floor where the cabin already idles with its door open, so one update
    // runs the callback and removes the request.
    elevator->AddRequestKind0(0, 0, Note("call"));
    elevator->Update(0.05f);
    EXPECT_EQ(log, "call0 ");
    EXPECT_TRUE(Door(0)->IsOpen());
    EXPECT_TRUE(elevator->GetRequests().empty());
}

TEST_F(ElevatorScenario, CallUpwardsPassesAnEmptyFloor) {
    elevator->AddRequestKind0(2, 0, Note("call"));
    // The lift only starts (state 1) once floor 0's door has closed. Floor 1 has no request, so
    // the cabin passes it.
    ASSERT_TRUE(RunUntil([this] { return elevator->GetState() == 1; }));
    EXPECT_TRUE(Door(0)->IsClosed());
    // Half-way between floors 0 and 1 after two seconds of lift.
    Run(2.0f);
    // Starting from Y 400, two seconds at speed 100 cover 200. The tolerance of 5 absorbs the 0.05
    // s steps.
    EXPECT_NEAR(elevator->GetCabinY(), 200.0f, 5.0f);
    EXPECT_EQ(elevator->GetState(), 1);
    ASSERT_TRUE(RunUntil([this] { return !log.empty(); }));
    EXPECT_EQ(log, "call2 ");
    EXPECT_EQ(elevator->GetCurrentFloor(), 2);
    EXPECT_FLOAT_EQ(elevator->GetCabinY(), 0.0f);
    EXPECT_TRUE(Door(2)->IsOpen());
    EXPECT_EQ(elevator->GetState(), 0);
}

TEST_F(ElevatorScenario, CallOnTheWayStopsOnlyWithAFreePlace) {
    for (const bool full : {false, true}) {
        // SetUp does not clear `log`, so both are reset here for each pass. With a full cabin the
        // call at floor 1 is skipped and the ride to 2 ends first; with free places the call on
        // the way is served first.
        SetUp();
        log.clear();
        if (full) FillCabin();
        elevator->AddRequestKind1(2, 0, Note("ride"));
        ASSERT_TRUE(RunUntil([this] { return elevator->GetState() == 1; }));
        elevator->AddRequestKind0(1, 0, Note("call"));
        ASSERT_TRUE(RunUntil([this] { return !log.empty(); })) << full;
        EXPECT_EQ(log, full ? "ride2 " : "call1 ") << full;
    }
}

TEST_F(ElevatorScenario, RidersLeaveBeforeWaitingCharactersBoard) {
    FillCabin();
    elevator->AddRequestKind1(2, 0, Note("ride"));
    // The call records whether one place is free when it runs ("+" or "-"). The second ride frees
    // place 0, so the call sees a free place only because both rides ran before it.
    elevator->AddRequestKind0(2, 0, [this](const std::shared_ptr<TElevator>& at, int32_t floor) {
        log += "call" + std::to_string(floor) + (at->HasFreePlaces(1) ? "+ " : "- ");
    });
    elevator->AddRequestKind1(2, 0, [this](const std::shared_ptr<TElevator>& at, int32_t floor) {
        log += "ride" + std::to_string(floor) + " ";
        EXPECT_TRUE(at->ReleasePlace(0, false));
    });
    // "ride2 ride2 " is exactly 12 characters, so this waits for the call's entry as well.
    ASSERT_TRUE(RunUntil([this] { return log.size() > 12; }));
    EXPECT_EQ(log, "ride2 ride2 call2+ ");
}

TEST_F(ElevatorScenario, FullCabinServesRidesFirst) {
    FillCabin();
    elevator->AddRequestKind0(2, 0, Note("call"));
    elevator->AddRequestKind1(1, 0, Note("ride"));
    ASSERT_TRUE(RunUntil([this] { return !log.empty(); }));
    // The call was queued first, but with no free place the ride to floor 1 is served first.
    EXPECT_EQ(log, "ride1 ");
    // With a place free again the call keeps its turn.
    SetUp();
    log.clear();
    ASSERT_TRUE(RunUntil([this] { return Door(0)->IsOpen(); }));
    elevator->AddRequestKind0(2, 0, Note("call"));
    elevator->AddRequestKind1(1, 0, Note("ride"));
    // "ride1 " is 6 characters, so this waits for the second entry too.
    ASSERT_TRUE(RunUntil([this] { return log.size() > 6; }));
    EXPECT_EQ(log, "ride1 call2 ");  // floor 1 is on the way
}

TEST_F(ElevatorScenario, BoardingAndReleasingPlaces) {
    const ClipPtr rider = Rider("Nurse");
    ClipPtr characters = scene->FindClip("_root.Characters");
    const ClipPtr after = Engine::Clip::Create("After", scene);
    characters->AddChild(after);
    // The world position before boarding is kept to show later that riding moved the rider.
    const Engine::Vector2 world = rider->GetWorldPositionV();

    // Not idle yet? The cabin idles from the start; board, then refuse again.
    ASSERT_EQ(elevator->Board(rider, 1), 0);
    // Boarding returns the place index. The same rider boarding again is refused with -1.
    EXPECT_EQ(elevator->Board(rider, 1), -1);
    EXPECT_EQ(rider->GetParent(), elevator->GetPlaces()[0].mSlot);
    EXPECT_FLOAT_EQ(rider->GetPositionV().x, 0.0f);
    // The placeholder keeps the rider's turn in the draw order.
    EXPECT_EQ(characters->IndexOfChildNamed("NurseElevatorShaft01"),
              characters->IndexOfChildNamed("After") - 1);

    elevator->AddRequestKind1(2, 0, nullptr);
    ASSERT_TRUE(RunUntil([this] { return elevator->GetState() == 1; }));
    // While moving (state 1), a release with false is refused; the same place is released with
    // true.
    EXPECT_FALSE(elevator->ReleasePlace(0, false));
    EXPECT_FALSE(elevator->ReleasePlace(1, true));   // free
    EXPECT_FALSE(elevator->ReleasePlace(7, true));   // no such place
    const Engine::Vector2 riding = rider->GetWorldPositionV();
    ASSERT_TRUE(elevator->ReleasePlace(0, true));
    EXPECT_EQ(rider->GetParent(), characters);
    // The rider returns to the placeholder's slot in the order and the placeholder is removed.
    EXPECT_EQ(characters->IndexOfChildNamed("Nurse"), characters->IndexOfChildNamed("After") - 1);
    EXPECT_EQ(characters->IndexOfChildNamed("NurseElevatorShaft01"), -1);
    // Left where the cabin had carried it, on the screen.
    EXPECT_NEAR(rider->GetWorldPositionV().x, riding.x, 1e-3f);
    EXPECT_NEAR(rider->GetWorldPositionV().y, riding.y, 1e-3f);
    // The riding position differs from the boarding one, so keeping it proves the world position
    // was carried over.
    EXPECT_NE(riding.y, world.y);
    EXPECT_TRUE(elevator->HasFreePlaces(2));

    // A count of two takes both places with one release.
    ASSERT_TRUE(RunUntil([this] { return elevator->GetState() == 0; }));
    // A count of 2 fills both places under index 0. Place 1 then refuses a release and releasing 0
    // frees both.
    EXPECT_EQ(elevator->Board(rider, 2), 0);
    EXPECT_FALSE(elevator->HasFreePlaces(1));
    EXPECT_FALSE(elevator->ReleasePlace(1, false));  // no release of its own
    EXPECT_TRUE(elevator->ReleasePlace(0, false));
    EXPECT_TRUE(elevator->HasFreePlaces(2));
}

TEST_F(ElevatorScenario, CallbacksRunFromCopiesAndMayQueueMore) {
    ASSERT_TRUE(RunUntil([this] { return Door(0)->IsOpen(); }));
    // This callback queues two more requests while the update runs its callbacks.
    elevator->AddRequestKind0(0, 0, [this](const std::shared_ptr<TElevator>& at, int32_t) {
        log += "first ";
        at->AddRequestKind0(0, 0, Note("again"));
        at->AddRequestKind1(2, 0, Note("ride"));
    });
    elevator->AddRequestKind0(0, 0, Note("second"));
    elevator->Update(0.05f);
    // "second" still runs in the same update, while the requests added during it wait. The 2 left
    // are "again" and "ride".
    EXPECT_EQ(log, "first second0 ");
    EXPECT_EQ(elevator->GetRequests().size(), 2u);
    elevator->Update(0.05f);
    EXPECT_EQ(log, "first second0 again0 ");
}

TEST_F(ElevatorScenario, UnknownFloorsAndMissingConfigurationDoNothing) {
    // With floors 0 to 2 only, requests for 5 and -1 are dropped when added.
    elevator->AddRequestKind0(5, 0, Note("call"));
    elevator->AddRequestKind1(-1, 0, Note("ride"));
    EXPECT_TRUE(elevator->GetRequests().empty());
    elevator->AddRequestKind0(2, 0, Note("call"));
    // An empty TConfig stops all movement: the cabin stays idle at Y 400 and keeps its request.
    game->config = std::make_shared<TConfig>();
    Run(10.0f);
    EXPECT_EQ(elevator->GetState(), 0);
    EXPECT_FLOAT_EQ(elevator->GetCabinY(), 400.0f);
    EXPECT_EQ(elevator->GetRequests().size(), 1u);
}

TEST(ElevatorNames, NumbersAndFloorsFromNames) {
    EXPECT_EQ(TElevator::NumberFromName("ElevatorShaft07"), 7);
    // Only two digits after "ElevatorShaft" give a number; one digit or letters give 0.
    EXPECT_EQ(TElevator::NumberFromName("ElevatorShaft7"), 0);
    EXPECT_EQ(TElevator::NumberFromName("ElevatorShaftXY"), 0);
    // ConsoleScope counts console warnings, so each case's difference shows how many it logged.
    WorldTest::ConsoleScope console;
    const struct {
        const char* name;
        bool floor;
        int number;
        int warnings;
    } cases[] = {{"Floor00", true, 0, 0},        {"Floor03", true, 3, 0},
                 {"Floor12", true, 12, 0},       {"Floor", false, 0, 0},
                 {"Floors", false, 0, 1},        {"Floor1a", false, 0, 1},
                 {"Floor-1", false, 0, 1},       {"Floor99999999999", false, 0, 1},
                 {"LeftDoor", false, 0, 0}};
    for (const auto& c : cases) {
        const int before = console.Warnings();
        // The number starts at -5 and is only compared on success, since a failed parse may leave
        // it untouched.
        int32_t number = -5;
        EXPECT_EQ(TElevator::ParseFloorName(c.name, number), c.floor) << c.name;
        if (c.floor) {
            EXPECT_EQ(number, c.number) << c.name;
        }
        EXPECT_EQ(console.Warnings() - before, c.warnings) << c.name;
    }
}

TEST(ElevatorLayout, IncompleteLayoutsServeNoFloor) {
    const char* const removals[] = {"_root.ElevatorShaft01.Elevator.Slot1",
                                    "_root.ElevatorShaft01.Elevator", "_root.ElevatorShaft01"};
    // Cut 0 strips every child of the cabin, 1 removes the cabin and 2 the whole shaft. Each cut
    // reloads the scene, since cuts change it.
    for (int cut = 0; cut < 3; ++cut) {
        auto scene = WorldTest::LoadFixtureScene("ElevatorLevel.xml");
        if (cut == 0) {  // no places at all
            const auto cabin = scene->FindClip("_root.ElevatorShaft01.Elevator");
            while (cabin->GetChildCount() > 0) cabin->RemoveChild(cabin->GetChildAt(0));
        } else {
            const auto clip = scene->FindClip(removals[cut]);
            clip->GetParent()->RemoveChild(clip);
        }
        auto game = WorldTest::MakeGame(scene);
        // Even without its shaft, the game holds an elevator under key 1 that has no floors;
        // requests are dropped, Update does nothing and Board returns -1.
        const auto elevator = game->elevators[1];
        EXPECT_TRUE(elevator->GetFloors().empty()) << cut;
        elevator->AddRequestKind0(0, 0, [](const std::shared_ptr<TElevator>&, int32_t) {});
        EXPECT_TRUE(elevator->GetRequests().empty());
        elevator->Update(1.0f);
        EXPECT_EQ(elevator->Board(Engine::Clip::CreateNamed("x"), 1), -1);
    }
}

}  // namespace

// Doors: a sliding door and the ambulance car driven by scripts of commands
// and updates, the queue rules on arrival, and the name rule.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/TCuravelAmbulanceCar.h"
#include "game/world/TSlidingDoor.h"
#include "scene/Clip.h"

namespace {

using ClipPtr = std::shared_ptr<Engine::Clip>;

ClipPtr Child(const ClipPtr& parent, const std::string& name, float x) {
    ClipPtr child = Engine::Clip::CreateNamed(name);
    child->SetPositionV(Engine::Vector2(x, 0.0f));
    parent->AddChild(child);
    return child;
}

// A door clip with its image and stops at these x positions (no "End" stop
// when `end` is 0).
ClipPtr DoorClip(const std::string& name, float open, float close, float end = 0.0f) {
    ClipPtr clip = Engine::Clip::CreateNamed(name);
    Child(clip, "Image", 0.0f);
    Child(clip, "Open", open);
    Child(clip, "Close", close);
    if (end != 0.0f) Child(clip, "End", end);
    return clip;
}

// One step of a script: an operation, then what must hold after it (-1 and
// nullptr leave a column unchecked).
struct Step {
    char op;      // S SetState, O/C queue with completion `name`, U update,
                  // D disable, E enable, P speed
    float arg;
    char name;    // the completion's letter, 0 for none
    int state;    // the door's state (the car state for the car)
    float x;      // the image's x
    const char* log;  // completions run so far, in order
    int queued;
};

struct DoorCase {
    const char* name;
    bool car;
    int initial;
    std::vector<Step> steps;
};

constexpr float kNo = -1000.0f;

class DoorScripts : public ::testing::TestWithParam<DoorCase> {};

TEST_P(DoorScripts, FollowTheScript) {
    const DoorCase& c = GetParam();
    // Sliding doors: "Open" at 0 and "Close" 120 away. The car: "Close" at
    // -200, "Open" at 100, "End" at 400.
    const ClipPtr clip = c.car ? DoorClip("Car", 100.0f, -200.0f, 400.0f)
                               : DoorClip("LeftDoor", 0.0f, 120.0f);
    std::shared_ptr<TDoorBase> door;
    std::shared_ptr<TCuravelAmbulanceCar> car;
    if (c.car)
        door = car = TCuravelAmbulanceCar::Create(clip, nullptr, c.initial);
    else
        door = TSlidingDoor::Create(clip, nullptr, c.initial);
    std::string log;
    int index = 0;
    for (const Step& step : c.steps) {
        SCOPED_TRACE(::testing::Message() << "step " << index++ << " '" << step.op << "'");
        const char letter = step.name;
        auto completion = [&log, letter] { log += letter; };
        switch (step.op) {
        case 'S': car ? car->MoveToState(int(step.arg)) : door->SetState(int(step.arg)); break;
        case 'O': door->QueueOpen(letter ? std::function<void()>(completion) : nullptr); break;
        case 'C': door->QueueClose(letter ? std::function<void()>(completion) : nullptr); break;
        case 'U': door->Update(step.arg); break;
        case 'D': door->Disable(); break;
        case 'E': door->Enable(); break;
        case 'P': door->SetSpeed(step.arg); break;
        }
        if (step.state >= 0) {
            EXPECT_EQ(car ? car->GetCarState() : door->GetState(), step.state);
        }
        if (step.x != kNo) {
            EXPECT_NEAR(door->GetImage()->GetPositionV().x, step.x, 1e-3f);
        }
        if (step.log) {
            EXPECT_EQ(log, step.log);
        }
        if (step.queued >= 0) {
            EXPECT_EQ(int(door->GetQueuedCommandCount()), step.queued);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Doors, DoorScripts,
    ::testing::Values(
        DoorCase{"OpensFromClosedInFourSteps", false, 1,
                 {{'S', 0, 0, 2, 90, "", 1},
                  {'U', 0.1f, 0, 2, 60, "", 1},
                  {'U', 0.1f, 0, 2, 30, "", 1},
                  {'U', 0.1f, 0, 0, 0, "", 0}}},
        DoorCase{"SameKindCompletesTogetherInQueueOrder", false, 1,
                 {{'O', 0, 'A', 1, 120, "", 1},
                  {'O', 0, 'B', 1, 120, "", 2},
                  {'C', 0, 'C', 1, 120, "", 3},
                  {'U', 0.2f, 0, 2, 60, "", 3},
                  {'U', 0.2f, 0, 0, 0, "AB", 1},
                  {'U', 0.2f, 0, 3, 60, "AB", 1},
                  {'U', 0.2f, 0, 1, 120, "ABC", 0}}},
        DoorCase{"OpenOnAnOpenDoorCompletesInTheNextUpdate", false, 0,
                 {{'O', 0, 'A', 0, 0, "", 1}, {'U', 0.001f, 0, 0, 0, "A", 0}}},
        DoorCase{"DisabledDoorKeepsItsQueueAndState", false, 1,
                 {{'O', 0, 'A', 1, 120, "", 1},
                  {'U', 0.1f, 0, 2, 90, "", 1},
                  {'D', 0, 0, 2, 90, "", 1},
                  {'U', 5.0f, 0, 2, 90, "", 1},
                  {'E', 0, 0, 2, 90, "", 1},
                  {'U', 5.0f, 0, 0, 0, "A", 0}}},
        DoorCase{"SpeedAtOrBelowZeroBecomesAHundredth", false, 1,
                 {{'P', -5.0f, 0, 1, 120, "", 0},
                  {'O', 0, 'A', 1, 120, "", 1},
                  {'U', 100.0f, 0, 2, 119, "", 1}}},
        DoorCase{"DoorWithoutCompletionsStillArrives", false, 1,
                 {{'O', 0, 0, 1, 120, "", 1}, {'U', 1.0f, 0, 0, 0, "", 0}}},
        DoorCase{"CarDrivesInAndAwayThenWaitsAtClose", true, 1,
                 {{'O', 0, 'A', 1, -200, "", 1},
                  {'U', 0.5f, 0, 2, -50, "", 1},
                  {'U', 1.0f, 0, 0, 100, "A", 0},
                  {'C', 0, 'B', 0, 100, "A", 1},
                  {'U', 0.5f, 0, 3, 250, "A", 1},
                  {'U', 1.0f, 0, 1, -200, "AB", 0},
                  {'S', 0, 0, 2, -170, "AB", 1}}}),
    [](const ::testing::TestParamInfo<DoorCase>& info) { return std::string(info.param.name); });

TEST(DoorQueue, CompletionsQueueingMoreCommands) {
    // An open completion queues another open, which is dropped with the
    // arrived kind, and a close, which runs next.
    const ClipPtr clip = DoorClip("D", 0.0f, 120.0f);
    const auto door = TSlidingDoor::Create(clip, nullptr, 1);
    std::string log;
    door->QueueOpen([&] {
        log += "A";
        door->QueueOpen([&] { log += "B"; });
        door->QueueClose([&] { log += "C"; });
        // A nested update waits for the owner's next one.
        door->SetState(0);
    });
    door->Update(1.0f);
    EXPECT_EQ(log, "A");
    EXPECT_TRUE(door->HasPendingClose());
    EXPECT_EQ(door->GetQueuedCommandCount(), 1u);
    door->Update(1.0f);
    EXPECT_EQ(log, "AC");
    EXPECT_TRUE(door->IsClosed());
}

TEST(DoorQueue, DestroyedFromItsOwnCompletion) {
    const ClipPtr clip = DoorClip("D", 0.0f, 120.0f);
    auto door = TSlidingDoor::Create(clip, nullptr, 1);
    int ran = 0;
    door->QueueOpen([&] { ++ran; door.reset(); });
    door->QueueOpen([&] { ++ran; });
    TDoorBase* raw = door.get();
    raw->Update(1.0f);
    EXPECT_EQ(ran, 2);
    EXPECT_FALSE(door);
}

TEST(DoorQueue, MissingPartsNeverMove) {
    const ClipPtr clip = Engine::Clip::CreateNamed("D");
    Child(clip, "Image", 7.0f);
    Child(clip, "Open", 0.0f);
    const auto door = TSlidingDoor::Create(clip, nullptr, 1);
    int ran = 0;
    door->QueueOpen([&] { ++ran; });
    door->SetState(0);
    door->Update(10.0f);
    EXPECT_EQ(ran, 0);
    EXPECT_EQ(door->GetQueuedCommandCount(), 1u);
    EXPECT_FLOAT_EQ(clip->FindChild("Image")->GetPositionV().x, 7.0f);
    const auto none = TSlidingDoor::Create(nullptr, nullptr, 1);
    none->Update(1.0f);
    EXPECT_EQ(none->GetName(), "");
}

TEST(DoorName, TrailingDoorIsTakenOff) {
    const struct {
        const char* clip;
        const char* name;
    } cases[] = {{"LeftDoor", "Left"}, {"DoorLeft", "DoorLeft"}, {"DoorDoor", "DoorDoor"},
                 {"Door", ""}, {"Curtain", "Curtain"}};
    for (const auto& c : cases) {
        const ClipPtr clip = DoorClip(c.clip, 0.0f, 1.0f);
        const auto door = TSlidingDoor::Create(clip, nullptr, 1);
        EXPECT_EQ(door->GetName(), c.name) << c.clip;
    }
}

}  // namespace

// The room base: the door request queue driven by scripts over real
// sliding doors, the door queries, named doors, the door order, the part
// lookup through the layers, and the hit-test origin.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/world/TRoomBase.h"
#include "game/world/TSlidingDoor.h"
#include "scene/Clip.h"

namespace {

using ClipPtr = std::shared_ptr<Engine::Clip>;

// Doors slide 100 px at 300 px/s: five frames of 0.1 s from the request.
constexpr float kFrame = 0.1f;

ClipPtr Child(const ClipPtr& parent, const std::string& name, float x = 0.0f, float y = 0.0f) {
    ClipPtr child = Engine::Clip::CreateNamed(name);
    child->SetPositionV(Engine::Vector2(x, y));
    parent->AddChild(child);
    return child;
}

ClipPtr DoorClip(const ClipPtr& room, const std::string& name) {
    ClipPtr clip = Child(room, name);
    Child(clip, "Image");
    Child(clip, "Open", 100.0f);
    Child(clip, "Close");
    return clip;
}

// Logs its hooks: < opening, > closing, [ opened, ] closed.
class LoggingRoom : public TRoomBase {
public:
    void OnDoorsOpening() override { log += '<'; }
    void OnDoorsClosing() override { log += '>'; }
    void OnDoorsOpened() override { log += '['; }
    void OnDoorsClosed() override { log += ']'; }
    bool HitTestLocal(int32_t x, int32_t y) override {
        hits.emplace_back(x, y);
        return true;
    }
    std::string log;
    std::vector<std::pair<int32_t, int32_t>> hits;
};

// A room "Room03" inside "Level" with closed doors Left (key 0) and Right
// (key 0), or none.
struct RoomRig {
    explicit RoomRig(bool doors) {
        room = std::make_shared<LoggingRoom>();
        clip = Child(level, "Room03", 10.9f, -20.9f);
        room->Init(room, nullptr, clip, nullptr);
        if (!doors) return;
        room->AddDoor(TSlidingDoor::Create(DoorClip(clip, "LeftDoor"), nullptr, 1), 0);
        room->AddDoor(TSlidingDoor::Create(DoorClip(clip, "RightDoor"), nullptr, 1), 0);
    }
    ClipPtr level = Engine::Clip::CreateNamed("Level");
    ClipPtr clip;
    std::shared_ptr<LoggingRoom> room;
};

struct QueueCase {
    const char* name;
    bool doors;
    // o/c queue an open/close request whose completion logs the next
    // character; n queues an open whose completion queues an open logging
    // 'z'; D disables the left door; U is one frame.
    const char* script;
    const char* log;
    bool open;  // the door queries at the end
    bool closed;
};

class RoomQueue : public ::testing::TestWithParam<QueueCase> {};

TEST_P(RoomQueue, FollowsTheScript) {
    const QueueCase& c = GetParam();
    RoomRig rig(c.doors);
    TRoomBase& room = *rig.room;
    std::string& log = rig.room->log;
    for (const char* op = c.script; *op; ++op) {
        switch (*op) {
            case 'o': {
                const char letter = *++op;
                room.QueueOpenDoors([&log, letter] { log += letter; });
                break;
            }
            case 'c': {
                const char letter = *++op;
                room.QueueCloseDoors([&log, letter] { log += letter; });
                break;
            }
            case 'n':
                room.QueueOpenDoors([&] { room.QueueOpenDoors([&log] { log += 'z'; }); });
                break;
            case 'D':
                room.FindDoor("Left")->Disable();
                break;
            case 'U':
                room.Update(kFrame);
                log += '|';
                break;
        }
    }
    EXPECT_EQ(log, c.log);
    EXPECT_EQ(room.GetPendingRequestCount(), 0u);
    EXPECT_EQ(room.AreDoorsOpen(), c.open);
    EXPECT_EQ(room.AreDoorsClosed(), c.closed);
    EXPECT_FALSE(room.IsAnyDoorOpening());
    EXPECT_FALSE(room.IsAnyDoorClosing());
}

INSTANTIATE_TEST_SUITE_P(
    Scripts, RoomQueue,
    ::testing::Values(
        QueueCase{"NoDoorsCompleteNextFrame", false, "oaU", "<[a|", true, true},
        QueueCase{"NoDoorsCloseToo", false, "caU", ">]a|", true, true},
        QueueCase{"OpenWaitsForTheDoors", true, "oaUUUUU", "<|<|<|<|<[a|", true, false},
        QueueCase{"TwoOpensCompleteTogether", true, "oaobUUUUU", "<|<|<|<|<[ab|", true, false},
        QueueCase{"OpenThenClose", true, "oacbUUUUUUUUUU", "<|<|<|<|<[a|>|>|>|>|>]b|", false, true},
        QueueCase{"CompletionQueuesMore", true, "nUUUUU", "<|<|<|<|<[z|", true, false},
        QueueCase{"CloseOnClosedDoors", true, "caU", ">]a|", false, true},
        QueueCase{"DisabledDoorHoldsNothingBack", true, "DoaUUUUU", "<|<|<|<|<[a|", true, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoomDoors, DisabledDoorIsSkippedButStillFoundAndTagged) {
    RoomRig rig(true);
    TRoomBase& room = *rig.room;
    const auto left = room.FindDoor("Left");
    left->Disable();
    room.QueueOpenDoors(nullptr);
    for (int i = 0; i < 5; ++i) room.Update(kFrame);
    EXPECT_TRUE(left->IsClosed());
    EXPECT_EQ(left->GetQueuedCommandCount(), 0u);
    EXPECT_TRUE(room.FindDoor("Right")->IsOpen());
    EXPECT_TRUE(room.AreDoorsOpen());
    EXPECT_FALSE(room.AreDoorsClosed());

    bool ran = false;
    EXPECT_FALSE(room.OpenDoor("Left", [&] { ran = true; }));
    EXPECT_FALSE(ran);
    room.SetDoorsTag(7);
    EXPECT_EQ(room.GetDoorsTag(), 7);
    EXPECT_EQ(left->GetTag(), 7);
    EXPECT_EQ(room.FindDoor("Right")->GetTag(), 7);

    // The queries see the disabled door's pending command only once enabled.
    left->QueueOpen(nullptr);
    EXPECT_FALSE(room.IsAnyDoorOpening());
    left->Enable();
    EXPECT_TRUE(room.IsAnyDoorOpening());
    EXPECT_FALSE(room.IsAnyDoorClosing());
}

TEST(RoomDoors, NamedDoorCommands) {
    RoomRig rig(true);
    TRoomBase& room = *rig.room;
    std::string log;
    // A closed door closes at once; an open command waits for the arrival.
    EXPECT_TRUE(room.CloseDoor("Left", [&] { log += 'c'; }));
    EXPECT_EQ(log, "c");
    EXPECT_TRUE(room.OpenDoor("Left", [&] { log += 'o'; }));
    EXPECT_TRUE(room.IsAnyDoorOpening());
    EXPECT_EQ(log, "c");
    for (int i = 0; i < 5; ++i) room.Update(kFrame);
    EXPECT_EQ(log, "co");
    EXPECT_TRUE(room.FindDoor("Left")->IsOpen());
    EXPECT_TRUE(room.FindDoor("Right")->IsClosed());
    // Already open: the completion runs at once.
    EXPECT_TRUE(room.OpenDoor("Left", [&] { log += 'O'; }));
    EXPECT_EQ(log, "coO");
    EXPECT_FALSE(room.OpenDoor("Middle", [&] { log += 'x'; }));
    EXPECT_FALSE(room.CloseDoor("Middle", [&] { log += 'x'; }));
    EXPECT_EQ(log, "coO");
    EXPECT_FALSE(room.FindDoor("Middle"));
}

TEST(RoomDoors, AddDoorKeepsKeysDescendingAndStable) {
    RoomRig rig(false);
    TRoomBase& room = *rig.room;
    // Four doors of one name: the first in list order wins every lookup.
    std::vector<std::shared_ptr<TDoorBase>> doors;
    for (const char* holder : {"Minus5", "FirstZero", "One", "SecondZero"})
        doors.push_back(
            TSlidingDoor::Create(DoorClip(Child(rig.clip, holder), "XDoor"), nullptr, 1));
    room.AddDoor(doors[0], -5);
    room.AddDoor(doors[1], 0);
    room.AddDoor(doors[2], 1);
    room.AddDoor(doors[3], 0);
    // Expected list order: key 1, then the zeros in the order added (-5
    // counts as 0 and came first).
    const std::vector<int> order{2, 0, 1, 3};
    EXPECT_EQ(room.FindDoor("X"), doors[2]);
    for (size_t i = 0; i < order.size(); ++i) {
        const auto& expected = doors[static_cast<size_t>(order[i])];
        ASSERT_TRUE(room.OpenDoor("X", nullptr)) << i;
        EXPECT_EQ(expected->GetQueuedCommandCount(), 1u) << i;
        expected->Disable();
        // Disabled doors stay reachable by name lookup only.
        EXPECT_EQ(room.FindDoor("X"), doors[2]);
    }
    EXPECT_FALSE(room.OpenDoor("X", nullptr));
}

TEST(RoomParts, FindPartLooksThroughEachLayerThenRoom) {
    const ClipPtr level = Engine::Clip::CreateNamed("Level");
    const ClipPtr clip = Child(level, "Room03");
    Child(clip, "Own");
    Child(Child(clip, "Room"), "Deep");
    Child(Child(clip, "Nested"), "Leaf");
    const ClipPtr doors = Child(level, "Room03Doors");
    Child(doors, "InDoors");
    Child(doors, "Own");  // the room clip comes first
    Child(Child(level, "Room03Overlay"), "InOverlay");
    const ClipPtr top = Child(level, "Room03VeryOverlay");
    Child(top, "InTop");
    Child(top, "InOverlay");  // the overlay comes first
    Child(level, "Room04Doors");

    TRoomBase room;
    room.Init(nullptr, nullptr, clip, nullptr);
    EXPECT_EQ(room.GetDoorsLayer(), doors);
    EXPECT_EQ(room.GetVeryOverlayLayer(), top);
    const struct {
        const char* name;
        const char* parent;
    } rows[] = {{"Own", "Room03"},
                {"Nested.Leaf", "Nested"},
                {"InDoors", "Room03Doors"},
                {"InOverlay", "Room03Overlay"},
                {"InTop", "Room03VeryOverlay"},
                {"Deep", "Room"},
                {"Missing", nullptr}};
    for (const auto& row : rows) {
        const ClipPtr part = room.FindPart(row.name);
        if (!row.parent) {
            EXPECT_FALSE(part) << row.name;
            continue;
        }
        ASSERT_TRUE(part) << row.name;
        EXPECT_EQ(part->GetParent()->GetName(), row.parent) << row.name;
    }

    // A room without a parent has no layers; one without a clip no parts.
    TRoomBase alone;
    alone.Init(nullptr, nullptr, Engine::Clip::CreateNamed("Room05"), nullptr);
    EXPECT_FALSE(alone.GetDoorsLayer());
    TRoomBase empty;
    empty.Init(nullptr, nullptr, nullptr, nullptr);
    EXPECT_FALSE(empty.FindPart("Room"));
    EXPECT_FALSE(empty.HitTest(0, 0));
}

TEST(RoomHitTest, WorldOriginIsTruncatedTowardZero) {
    RoomRig rig(false);
    // World position (10.9, -20.9) counts as (10, -20).
    EXPECT_TRUE(rig.room->HitTest(10, -20));
    EXPECT_TRUE(rig.room->HitTestHover(13, 5));
    const std::vector<std::pair<int32_t, int32_t>> expected{{0, 0}, {3, 25}};
    EXPECT_EQ(rig.room->hits, expected);
    // The base room itself answers false.
    TRoomBase plain;
    plain.Init(nullptr, nullptr, rig.clip, nullptr);
    EXPECT_FALSE(plain.HitTest(10, -20));
    EXPECT_FALSE(plain.HitTestHover(10, -20));
}

}  // namespace

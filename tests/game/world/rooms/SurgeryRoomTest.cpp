// The surgery room on the harness: the curtain following the patient, its
// sounds once per change of direction, the sign, and the countdown read
// from the doctor; and the doctor's operation time.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/config/TRoomConfig.h"
#include "game/world/TCuravelProgressBar.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "game/world/TDoorBase.h"
#include "tests/game/world/rooms/RoomTestSupport.h"

namespace {

constexpr float kFrame = 0.1f;

// Registers the surgery room and one doctor with the session, because the countdown is read from
// the doctor. The curtain is then looked up by name among the room's doors.
class SurgeryRoom : public RoomTest::RoomLevel {
protected:
    void SetUp() override {
        RoomLevel::SetUp();
        // No upgrade bought: operations last 8 s.
        game->config->GetRoomConfig("SurgeryRoom")->SetLevel(-1);
        room = TCuravelSurgeryRoom::Create(game, Clip("Surgery.SurgeryRoom"));
        game->surgeryRoom = room;
        game->doctors.push_back(TCuravelDoctor::Create(game, Clip("Characters.Doctor")));
        patient = MakeCharacter("OldManA", "PatientOldMan");
        curtain = room->FindDoor("Curtain");
    }
    // Frames until the room has no request left (at most 5 s).
    void Settle() {
        // Steps 0.1 s frames until the door request queue drains. The cap of 50 frames ends the
        // loop even if a request never completes, so the test cannot hang.
        for (int i = 0; i < 50 && room->GetPendingRequestCount() > 0; ++i) game->Step(kFrame);
    }
    const std::vector<std::string>& Sounds() const { return game->screen->sounds; }

    std::shared_ptr<TCuravelSurgeryRoom> room;
    std::shared_ptr<TCharacter> patient;
    std::shared_ptr<TDoorBase> curtain;
};

// The curtain starts disabled and open, and a surgery time of -1 means no countdown has been
// started.
TEST_F(SurgeryRoom, SetUp) {
    ASSERT_TRUE(curtain);
    EXPECT_TRUE(curtain->IsDisabled());
    EXPECT_TRUE(curtain->IsOpen());
    EXPECT_TRUE(room->FindDoor("Left")->IsClosed());
    EXPECT_TRUE(room->FindDoor("Right")->IsClosed());
    EXPECT_EQ(room->GetHealthClip(), Clip("Surgery.SurgeryRoomHealth.Health"));
    ASSERT_TRUE(room->GetProgressBar());
    EXPECT_FALSE(room->GetProgressBar()->IsVisible());
    EXPECT_FLOAT_EQ(room->GetSurgeryTime(), -1.0f);
    EXPECT_FALSE(room->HitTest(600, 100));
}

// With no occupant, only the left and right doors move. The curtain stays out of the requests and
// no curtain sound is played.
TEST_F(SurgeryRoom, EmptyRoomMovesOnlyTheDoorsSilently) {
    room->QueueOpenDoors(nullptr);
    Settle();
    EXPECT_TRUE(room->AreDoorsOpen());
    room->QueueCloseDoors(nullptr);
    Settle();
    EXPECT_TRUE(room->AreDoorsClosed());
    EXPECT_TRUE(curtain->IsDisabled());
    EXPECT_TRUE(curtain->IsOpen());
    EXPECT_TRUE(Sounds().empty());
}

// Once an occupant is set, the curtain joins the close request. Two queued closes both complete in
// order, yet the curtain's show sound plays only once, and the open that follows plays the hide
// sound once.
TEST_F(SurgeryRoom, CurtainSoundsOncePerDirection) {
    room->QueueOpenDoors(nullptr);
    Settle();
    room->SetOccupant(patient);
    std::string log;
    room->QueueCloseDoors([&] { log += 'a'; });
    room->QueueCloseDoors([&] { log += 'b'; });
    Settle();
    EXPECT_EQ(log, "ab");
    EXPECT_FALSE(curtain->IsDisabled());
    EXPECT_TRUE(curtain->IsClosed());
    EXPECT_EQ(Sounds(), std::vector<std::string>{"SOUND_H_CURTAIN_SHOW"});
    room->QueueOpenDoors(nullptr);
    Settle();
    EXPECT_TRUE(curtain->IsOpen());
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"SOUND_H_CURTAIN_SHOW", "SOUND_H_CURTAIN_HIDE"}));
    // The patient leaves: the next request leaves the curtain out again.
    room->SetOccupant(nullptr);
    room->QueueCloseDoors(nullptr);
    Settle();
    EXPECT_TRUE(curtain->IsDisabled());
    EXPECT_TRUE(curtain->IsOpen());
    // Still two sounds: with the curtain disabled again, the close adds no curtain sound.
    EXPECT_EQ(Sounds().size(), 2u);
}

// The sign shows only while the doors are closed and the room is empty. It stays visible on the
// request frame and disappears when the doors begin to move. It returns one frame after they
// settle closed, and setting an occupant hides it again.
TEST_F(SurgeryRoom, SignShowsWhileClosedAndEmpty) {
    const auto sign = room->GetSign();
    ASSERT_TRUE(sign);
    game->Step(kFrame);
    EXPECT_TRUE(sign->IsVisible());
    // The doors start moving on the frame after the request.
    room->QueueOpenDoors(nullptr);
    game->Step(kFrame);
    EXPECT_TRUE(sign->IsVisible());
    game->Step(kFrame);
    EXPECT_FALSE(sign->IsVisible());
    Settle();
    EXPECT_FALSE(sign->IsVisible());
    room->QueueCloseDoors(nullptr);
    for (int i = 0; i < 3; ++i) {
        game->Step(kFrame);
        EXPECT_FALSE(sign->IsVisible()) << i;
    }
    Settle();
    game->Step(kFrame);
    EXPECT_TRUE(sign->IsVisible());
    room->SetOccupant(patient);
    game->Step(kFrame);
    EXPECT_FALSE(sign->IsVisible());
}

// Worked numbers: the 8 s operation runs 20 frames of 0.1 s, which is 2 s and gives 2 / 8 = 0.25.
// With the patient gone, another 2 s leave both the bar and the 6 s remaining unchanged. The next
// 100 frames (10 s) exceed the 6 s left, so time left stops at 0 and the bar at 1.
TEST_F(SurgeryRoom, CountdownRunsOnlyWithThePatientInside) {
    const auto bar = room->GetProgressBar();
    room->SetOccupant(patient);
    room->StartSurgeryTimer();
    EXPECT_FLOAT_EQ(room->GetSurgeryTime(), 8.0f);
    EXPECT_TRUE(bar->IsVisible());
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.0f);
    game->Run(20, kFrame);
    EXPECT_NEAR(bar->GetProgress(), 0.25f, 1e-4f);
    room->SetOccupant(nullptr);
    game->Run(20, kFrame);
    EXPECT_NEAR(bar->GetProgress(), 0.25f, 1e-4f);
    EXPECT_NEAR(room->GetTimeLeft(), 6.0f, 1e-4f);
    room->SetOccupant(patient);
    game->Run(100, kFrame);
    EXPECT_FLOAT_EQ(room->GetTimeLeft(), 0.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 1.0f);
    room->HideSurgeryTimer();
    EXPECT_FALSE(bar->IsVisible());
}

// Occupancy alone starts nothing. With no doctor registered, StartSurgeryTimer leaves the surgery
// time at -1 and the bar hidden.
TEST_F(SurgeryRoom, NoCountdownBeforeTheStartOrWithoutADoctor) {
    const auto bar = room->GetProgressBar();
    room->SetOccupant(patient);
    game->Run(10, kFrame);
    EXPECT_FLOAT_EQ(room->GetSurgeryTime(), -1.0f);
    EXPECT_FLOAT_EQ(bar->GetProgress(), 0.0f);
    EXPECT_FALSE(bar->IsVisible());
    game->doctors.clear();
    EXPECT_FALSE(game->GetDoctor(0));
    room->StartSurgeryTimer();
    game->Run(10, kFrame);
    EXPECT_FLOAT_EQ(room->GetSurgeryTime(), -1.0f);
    EXPECT_FALSE(bar->IsVisible());
}

// A null clip and a room clip with no parent both yield a room without health clip, sign or
// curtain. Every call on such a room still runs, leaves no pending request and plays no sound.
TEST_F(SurgeryRoom, MissingClipOrParentGivesABareRoom) {
    const auto detached = Engine::Clip::CreateNamed("SurgeryRoom");
    detached->AddChild(Engine::Clip::CreateNamed("Sign"));
    for (const auto& clip : {std::shared_ptr<Engine::Clip>(), detached}) {
        const auto bare = TCuravelSurgeryRoom::Create(game, clip);
        ASSERT_TRUE(bare);
        EXPECT_FALSE(bare->GetHealthClip());
        EXPECT_FALSE(bare->GetSign());
        EXPECT_FALSE(bare->FindDoor("Curtain"));
        bare->SetOccupant(patient);
        bare->QueueCloseDoors(nullptr);
        bare->StartSurgeryTimer();
        bare->Update(kFrame);
        bare->HideSurgeryTimer();
        EXPECT_EQ(bare->GetPendingRequestCount(), 0u);
    }
    EXPECT_TRUE(Sounds().empty());
}

using Staff = RoomTest::RoomLevel;

// The doctor's operation time is 8 s with no surgery room. With one, upgrade level -1 keeps 8 s
// and level 0 halves it to 4 s.
TEST_F(Staff, DoctorOperationTimeFollowsTheSurgeryRoomUpgrade) {
    const auto doctor = TCuravelDoctor::Create(game, Clip("Characters.Doctor"));
    ASSERT_TRUE(doctor);
    EXPECT_EQ(doctor->GetAction(), EAction::Idle);
    // Without a surgery room the time is the base.
    EXPECT_FLOAT_EQ(doctor->GetSurgeryTime(), 8.0f);
    game->surgeryRoom = TCuravelSurgeryRoom::Create(game, Clip("Surgery.SurgeryRoom"));
    const auto config = game->config->GetRoomConfig("SurgeryRoom");
    const struct {
        int level;
        float time;
    } rows[] = {{-1, 8.0f}, {0, 4.0f}};
    for (const auto& row : rows) {
        config->SetLevel(row.level);
        EXPECT_FLOAT_EQ(doctor->GetSurgeryTime(), row.time) << row.level;
    }
}

// A visitor starts idle and takes the "Visitor" character record from the config.
TEST_F(Staff, VisitorIsAnIdleCharacter) {
    const auto visitor = TCuravelVisitor::Create(game, Clip("Characters.Visitor"));
    ASSERT_TRUE(visitor);
    EXPECT_EQ(visitor->GetAction(), EAction::Idle);
    EXPECT_EQ(visitor->GetConfig(), game->config->GetCharacterConfig("Visitor"));
}

}  // namespace

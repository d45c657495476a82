// The pointer on the level: waiting patients highlighted, clicked and
// dragged onto rooms, intruders caught with a click.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "OrdersTestSupport.h"
#include "foundation/CRandom.h"

namespace OrdersTest {
namespace {

using Strings = std::vector<std::string>;

// Drives pointer input through the fixture's Move, Press, Release and Click helpers. It checks how
// the session highlights, drags and drops waiting patients and how it catches intruders. A press
// on a hovered patient starts a drag: the patient's clip moves to the session's drag layer, and
// the widget manager follows touch moves until the release. Depending on how far the pointer moved
// and what lies under it, the release queues an order to the patient's nurse node, keeps holding,
// seats the patient in a room, or returns it to its seat.
class OrderPointerTest : public OrdersFixture {
protected:
    // True while a drag holds the pointer capture.
    bool Capturing() const { return screens.widgetManager->FollowsTouchMoves(); }
    Engine::Vector2 At(const std::shared_ptr<TCuravelPatient>& patient) const {
        return patient->GetClip()->GetWorldPositionV();
    }
    // Press on the patient (standing at its seat, 150, 650) after hovering it.
    void Grab(int x = 150, int y = 620) {
        Move(x, y);
        Press(x, y);
    }
};

TEST_F(OrderPointerTest, ReleasesOrderTheNurseKeepHoldingOrDropOnARoom) {
    struct Case {
        const char* name;
        std::vector<Engine::Vector2> moves;  // offsets from the press point
        bool wetRoom01;
        bool occupyRoom05;
        const char* queued;  // "" when nothing
        int room;            // the patient's room after the release, 0 none
        bool held;
    };
    // Room01 covers (300..399, 300..379), Room02 (420..519), Room05 (540..639).
    const Case cases[] = {
        {"press and release", {}, false, false, "PatientAtReception00Seat01Nurse", 0, false},
        {"a 1.4 move keeps holding", {{1.0f, 1.0f}}, false, false, "", 0, true},
        {"a drag onto room 01", {{100.0f, -200.0f}, {200.0f, -280.0f}}, false, false, "", 1, false},
        {"a drag onto a wet room", {{200.0f, -280.0f}}, true, false, "", 0, false},
        {"room 05 taken: its pair takes it", {{440.0f, -280.0f}}, false, true, "", 2, false},
        {"a drag onto no room", {{600.0f, -500.0f}}, false, false, "", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OpenInPlay();
        const auto patient = WaitingPatient(1);
        ASSERT_NE(patient, nullptr);
        if (c.wetRoom01) Room(1)->StartWaterSplash();
        if (c.occupyRoom05) SeatedPatient(5, "Other");
        const Engine::Vector2 home = At(patient);
        const auto parent = patient->GetClip()->GetParent();
        Grab();
        ASSERT_EQ(session->GetDraggedPatient(), patient);
        EXPECT_TRUE(Capturing());
        EXPECT_EQ(patient->GetClip()->GetParent(), session->GetDragLayer());
        // x and y end at the last offset, which is where the release happens.
        int x = 150, y = 620;
        for (const auto& offset : c.moves) {
            x = 150 + static_cast<int>(offset.x);
            y = 620 + static_cast<int>(offset.y);
            Move(x, y);
        }
        if (!c.moves.empty()) {
            // The patient follows the pointer with its grab offset.
            EXPECT_FLOAT_EQ(At(patient).x, home.x + static_cast<float>(x - 150));
        }
        Release(x, y);
        EXPECT_FALSE(Capturing());
        EXPECT_EQ(Names(), *c.queued ? Strings{c.queued} : Strings{});
        EXPECT_EQ(session->GetDraggedPatient() == patient, c.held);
        const auto room = patient->GetRoom();
        EXPECT_EQ(room ? room->GetRoomNumber() : 0, c.room);
        if (c.room != 0) {
            EXPECT_EQ(Room(c.room)->GetOccupant(), patient);
        }
        if (!c.held) {
            // Once released, the clip leaves the drag layer for its original parent.
            EXPECT_EQ(patient->GetClip()->GetParent(), parent);
            EXPECT_FALSE(patient->IsDragged());
        }
        if (!c.held && c.room == 0) {
            // A patient not seated anywhere is put back exactly at its home position.
            EXPECT_FLOAT_EQ(At(patient).x, home.x);
            EXPECT_FLOAT_EQ(At(patient).y, home.y);
        }
        if (c.held) {
            // The next press-and-release with a larger move drops it.
            Press(x, y);
            Move(350, 340);
            Release(350, 340);
            EXPECT_EQ(patient->GetRoom(), Room(1));
            EXPECT_EQ(session->GetDraggedPatient(), nullptr);
        }
        Close();
    }
}

TEST_F(OrderPointerTest, TheLowerOfTwoOverlappingPatientsIsHighlightedAndDragged) {
    OpenInPlay();
    const auto first = WaitingPatient(1);   // its seat at (150, 650)
    const auto second = WaitingPatient(2);  // (170, 660): lower, so in front
    ASSERT_TRUE(first && second);
    // (160, 620) lies over both figures. The patient seated lower is drawn in front and wins both
    // the highlight and the drag.
    Move(160, 620);
    EXPECT_FALSE(first->IsPicked());
    EXPECT_TRUE(second->IsPicked());
    Press(160, 620);
    EXPECT_EQ(session->GetDraggedPatient(), second);
    // Where only the first is under the pointer, it alone is highlighted.
    Release(160, 620);
    Move(135, 620);
    EXPECT_TRUE(first->IsPicked());
    EXPECT_FALSE(second->IsPicked());
    // Away from both, none.
    Move(600, 100);
    EXPECT_FALSE(first->IsPicked());
    EXPECT_FALSE(second->IsPicked());
}

TEST_F(OrderPointerTest, APatientOutOfPatienceWhileHeldGoesBackToItsSeat) {
    for (const bool onMove : {true, false}) {
        SCOPED_TRACE(onMove ? "next move" : "release");
        OpenInPlay();
        const auto patient = WaitingPatient(1);
        ASSERT_NE(patient, nullptr);
        const Engine::Vector2 home = At(patient);
        Grab();
        Move(250, 500);
        // Running out of patience while held must end the drag at the next pointer event, whether
        // that is a move or a release.
        patient->SetState(EPatientState::Lost);
        if (onMove)
            Move(260, 500);
        else
            Release(260, 500);
        EXPECT_EQ(session->GetDraggedPatient(), nullptr);
        EXPECT_FALSE(patient->IsDragged());
        EXPECT_FLOAT_EQ(At(patient).x, home.x);
        EXPECT_FLOAT_EQ(At(patient).y, home.y);
        // No order is queued for the lost patient.
        EXPECT_TRUE(session->GetActions().empty());
        Close();
    }
}

TEST_F(OrderPointerTest, AnIntruderIsCaughtOnlyWhenTheReleaseIsOnIt) {
    OpenInPlay();
    ASSERT_EQ(session->GetIntruders().size(), 1u);
    const auto intruder = session->GetIntruders().front();
    // A fixed seed makes the intruder's walk, and so the frame count below, reproducible.
    Engine::SeedRand(7);
    // Up to 2000 frames of 0.05 are run until the intruder stands still at a target.
    for (int i = 0; i < 2000 && !(intruder->GetTarget() && !intruder->IsMoving()); ++i)
        session->Update(0.05f);
    ASSERT_TRUE(intruder->GetTarget());
    ASSERT_FALSE(intruder->IsMoving());
    const Engine::Vector2 at = intruder->GetClip()->GetWorldPositionV();
    const int x = static_cast<int>(at.x);
    const int y = static_cast<int>(at.y) - 30;

    // Released elsewhere: nothing queued, and the pick is gone.
    Press(x, y);
    // The press on the intruder stops it at once.
    EXPECT_TRUE(intruder->IsStopped());
    Release(500, 100);
    EXPECT_TRUE(session->GetActions().empty());
    // This release lands on the intruder, but no press preceded it on the intruder, so nothing is
    // queued.
    Release(x, y);
    EXPECT_TRUE(session->GetActions().empty());

    Press(x, y);
    Release(x, y);
    // The order is named after the node of the spot where the intruder stands.
    ASSERT_EQ(Names(), Strings{"IntruderAtFloor00Spot"});
    ASSERT_TRUE(RunUntilIdle(2000));
    EXPECT_EQ(nurse->GetNode(), Node("Floor00Spot"));
    // Sent out: it walks to the entrance and no longer stands at a spot.
    EXPECT_FALSE(intruder->GetTarget());
}

TEST_F(OrderPointerTest, OnlyTheLeftButtonActs) {
    OpenInPlay();
    const auto patient = WaitingPatient(1);
    ASSERT_NE(patient, nullptr);
    Move(150, 620);
    // Button 1 does nothing. Button 0 starts the drag, and a release with button 2 does not end
    // it.
    Press(150, 620, 1);
    EXPECT_EQ(session->GetDraggedPatient(), nullptr);
    Press(150, 620, 0);
    Release(150, 620, 2);
    EXPECT_EQ(session->GetDraggedPatient(), patient);
    EXPECT_TRUE(Capturing());
}

}  // namespace
}  // namespace OrdersTest

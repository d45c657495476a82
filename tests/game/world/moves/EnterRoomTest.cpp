// Taking the seat: the clip and the heart bar go into the room's parts, the
// tutorial's "PatientTo" step advances, the flowers pay on every entry, the
// waiting patient's pet comes along, and the specials come back through it.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CRandom.h"
#include "game/characters/TPatience.h"
#include "game/shell/TTutorial.h"
#include "game/world/TReception.h"
#include "tests/game/world/WorldTestSupport.h"
#include "tests/game/world/moves/MovesTestSupport.h"

namespace {

using MovesTest::KindOf;

class EnterRoom : public MovesTest::MovesLevel {};

TEST_F(EnterRoom, SeatsClipAndBarInTheRoomWithoutChangingState) {
    const auto room = MakeRoom(1);
    const auto patient = MakePatient("Patient01");
    const auto paramedic = MakeParamedic();
    ASSERT_TRUE(room && patient && paramedic);
    const auto home = patient->GetClip()->GetParent();
    patient->AssignRoom(room);
    paramedic->SetCarrying(true);
    int continued = 0;
    patient->EnterRoom(paramedic, [&continued] { ++continued; });
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(paramedic->IsCarrying());
    EXPECT_EQ(patient->GetState(), EPatientState::Waiting);
    EXPECT_EQ(patient->GetAction(), EAction::Room);
    EXPECT_EQ(patient->GetClip()->GetParent(), room->GetPatientPart());
    const Engine::Vector2 seat = room->GetPatientPart()->GetWorldPositionV();
    const Engine::Vector2 at = patient->GetClip()->GetWorldPositionV();
    EXPECT_FLOAT_EQ(at.x, seat.x);
    EXPECT_FLOAT_EQ(at.y, seat.y);
    const auto bar = patient->GetPatience()->GetClip();
    EXPECT_EQ(bar->GetParent(), room->GetHealthPart());
    EXPECT_FLOAT_EQ(bar->GetWorldPositionV().x, room->GetHealthPart()->GetWorldPositionV().x);
    EXPECT_FLOAT_EQ(bar->GetWorldPositionV().y, room->GetHealthPart()->GetWorldPositionV().y);
    // Leaving the room takes the clip back to where it came from.
    patient->LeaveRoom(nullptr, nullptr);
    EXPECT_EQ(patient->GetClip()->GetParent(), home);
}

TEST_F(EnterRoom, AdvancesOnlyAVisiblePatientToTutorialStep) {
    const struct {
        const char* what;
        int steps;  // NextStep calls: 1 shows "Seat", 2 shows "Other"
        bool hide;
        int index;  // the current step afterwards
    } rows[] = {
        {"visible PatientTo step", 1, false, 1},
        {"hidden PatientTo step", 1, true, 0},
        {"another step", 2, false, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Rebuild();
        game->tutorial = TTutorial::Create(game, "", nullptr, nullptr);
        ASSERT_TRUE(game->tutorial);
        for (int i = 0; i < row.steps; ++i) game->tutorial->NextStep(nullptr);
        if (row.hide) game->tutorial->HideAll();
        const auto room = MakeRoom(1);
        const auto patient = MakePatient("Patient01");
        patient->AssignRoom(room);
        patient->EnterRoom(nullptr, nullptr);
        EXPECT_EQ(game->tutorial->GetCurrentIndex(), row.index);
        // The advanced step shows; a second seat does not advance it again.
        patient->EnterRoom(nullptr, nullptr);
        EXPECT_EQ(game->tutorial->GetCurrentIndex(), row.index);
        game->tutorial.reset();
    }
}

TEST_F(EnterRoom, BringsTheWaitingPatientsPetToTheVisitorSpot) {
    const auto room = MakeRoom(1);
    const auto patient = MakePatient("Patient01", "DogOwner");
    ASSERT_TRUE(patient);
    const auto pet = patient->GetPet();
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->GetClip()->GetName(), "Patient01Pet");
    EXPECT_EQ(pet->GetAction(), EAction::None);
    patient->AssignRoom(room);
    EXPECT_EQ(pet->GetHomeNode(), room->GetVisitorNode());
    EXPECT_EQ(pet->GetClip()->GetParent(), room->GetVisitorPart());
    patient->EnterRoom(nullptr, nullptr);
    EXPECT_EQ(pet->GetAction(), EAction::Idle);
    EXPECT_EQ(pet->GetNode(), Node("Floor00Room01Spot"));
    // Seated again in state 3 the pet is left where it is.
    pet->PlaceAtNode(Node("Floor00Hall"));
    patient->SetState(EPatientState::InRoom);
    patient->EnterRoom(nullptr, nullptr);
    EXPECT_EQ(pet->GetNode(), Node("Floor00Hall"));
}

// The drop on a room: back on its place's node, the request shown again,
// and the transport queued.
TEST_F(EnterRoom, MoveToPlaceShowsTheRequestAndAsksForTheTransport) {
    const auto reception = TReception::Create(0, game);
    const auto room = MakeRoom(1);
    const auto patient = MakePatient("Patient01");
    patient->SetPlace(reception->TakeFreeSlot(patient));
    patient->SetState(EPatientState::Waiting);
    const auto request = patient->GetRequest();
    ASSERT_EQ(KindOf(request), 7);
    request->SetShown(false);
    patient->PlaceAt(500.0f, 100.0f);
    patient->AssignRoom(room);
    patient->MoveToPlace();
    EXPECT_EQ(patient->GetNode(), Node("Reception00Slot01"));
    EXPECT_TRUE(request->IsShown());
    // The transport waits in the paramedics' queue.
    EXPECT_EQ(game->paramedicTasks.size(), 1u);
}

// Each special leaves the seat and comes back through EnterRoom to state 3;
// the flowers pay once per entry.
TEST_F(EnterRoom, SpecialsComeBackToTheirSeat) {
    enum Special { Adhd, HealAnswered, HealUnanswered, ScreamUnanswered, ScreamAnswered };
    const struct {
        const char* what;
        Special special;
        int kind;
        EPatientState::TYPE running;
        int hearts;     // the patient's own afterwards
        int neighbour;  // the other patient on the floor afterwards
    } rows[] = {
        {"ADHD", Adhd, 13, EPatientState::Adhd, 4, 3},
        {"Heal answered", HealAnswered, 14, EPatientState::Heal, 3, 5},
        {"Heal unanswered twice", HealUnanswered, 14, EPatientState::Heal, 1, 3},
        {"Scream unanswered", ScreamUnanswered, 15, EPatientState::Scream, 3, 1},
        {"Scream answered", ScreamAnswered, 15, EPatientState::Scream, 3, 3},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Rebuild();
        Engine::SeedRand(4);
        const auto room = MakeRoom(1);
        const auto other = MakeRoom(2);
        room->SetFlowers(true);
        const auto patient = MakePatient("Patient01");
        const auto neighbour = MakePatient("Patient02");
        Seat(patient, room);
        Seat(neighbour, other);
        EXPECT_EQ(game->flowers.size(), 1u);
        patient->MakeRequest(row.kind, 0.0f);
        const auto request = patient->GetRequest();
        ASSERT_TRUE(StepUntil([&] { return patient->GetState() == row.running; }));
        EXPECT_NE(patient->GetClip()->GetParent(), room->GetPatientPart());
        switch (row.special) {
            case Adhd:
                ASSERT_TRUE(StepUntil([&] { return !patient->IsMoving(); }));
                patient->SetHeld();
                patient->ReturnFromAdhd();
                break;
            case HealAnswered:
            case ScreamAnswered:
                request->Finish();
                break;
            case HealUnanswered:
                // 2 s, then it ends with the patience time.
                ASSERT_TRUE(StepUntil(
                    [&] { return patient->GetState() == EPatientState::SpecialEnd; }, 0.5f));
                break;
            case ScreamUnanswered:
                break;
        }
        ASSERT_TRUE(StepUntil([&] { return patient->GetState() == EPatientState::InRoom; }, 0.5f));
        EXPECT_EQ(patient->GetClip()->GetParent(), room->GetPatientPart());
        EXPECT_EQ(patient->GetPatience()->GetClip()->GetParent(), room->GetHealthPart());
        EXPECT_EQ(patient->GetPatience()->GetValue(), row.hearts);
        EXPECT_EQ(neighbour->GetPatience()->GetValue(), row.neighbour);
        EXPECT_TRUE(request->IsClosed());
        ASSERT_EQ(game->flowers.size(), 2u);
        EXPECT_EQ(game->flowers[1].count, 1);
        EXPECT_FLOAT_EQ(game->flowers[1].x, 150.0f);
        EXPECT_FLOAT_EQ(game->flowers[1].y, 380.0f);
    }
}

}  // namespace

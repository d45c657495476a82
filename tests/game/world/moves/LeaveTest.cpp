// Leaving the medical centre with one paramedic: from a room with the
// LaundryOut request, from the reception after the drop, with the escort,
// without entrance and paramedic nodes, and from a floor without paramedic
// spots; the session drops the patient once it has left its place.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "foundation/CRandom.h"
#include "game/characters/TPatience.h"
#include "game/world/TReception.h"
#include "tests/game/world/moves/MovesTestSupport.h"

namespace {

using MovesTest::EscortedPatient;
using MovesTest::KindOf;

constexpr int kMedicine = 0;
constexpr int kLaundryOut = 8;

class Leave : public MovesTest::MovesLevel {
protected:
    void SetUp() override {
        MovesLevel::SetUp();
        Engine::SeedRand(6);
    }

    // Seated in that room with an open Medicine request.
    template <class T = TCuravelPatient>
    std::shared_ptr<T> SeatedPatient(int roomNumber) {
        auto patient = MakePatient<T>("Patient01");
        Seat(patient, MakeRoom(roomNumber));
        patient->MakeRequest(kMedicine, 0.0f);
        return patient;
    }

    // At reception 00's place 01, waiting.
    std::shared_ptr<TCuravelPatient> WaitingPatient() {
        reception = TReception::Create(0, game);
        auto patient = MakePatient("Patient01");
        patient->SetPlace(reception->TakeFreeSlot(patient));
        patient->SetState(EPatientState::Waiting);
        return patient;
    }

    std::shared_ptr<TReception> reception;
};

TEST_F(Leave, FromItsRoomItLeavesWhenTheLaundryIsTakenOut) {
    const auto paramedic = MakeParamedic();
    auto patient = SeatedPatient(1);
    const auto room = patient->GetRoom();
    const auto medicine = patient->GetRequest();
    const std::weak_ptr<TCuravelPatient> weak = patient;
    patient->SetState(EPatientState::Lost);
    EXPECT_EQ(game->patientsLost, 1);
    ASSERT_EQ(game->paramedicTasks.size(), 1u);
    Frame(0.1f);
    EXPECT_TRUE(paramedic->IsBusy());
    EXPECT_EQ(paramedic->GetPatient(), patient);
    EXPECT_EQ(medicine->GetState(), ERequestState::Finished);
    // He starts from the room floor's spot and fetches the patient.
    EXPECT_EQ(paramedic->GetNode(), Node("Floor00Paramedic"));
    ASSERT_TRUE(StepUntil([&] { return KindOf(patient->GetRequest()) == kLaundryOut; }));
    EXPECT_EQ(paramedic->GetNode(), Node("Floor00Room01Door"));
    EXPECT_EQ(patient->GetClip()->GetParent(), Clip("Characters"));
    EXPECT_EQ(patient->GetAction(), EAction::Wheelchair);
    ASSERT_TRUE(StepUntil([&] { return !paramedic->IsBusy(); }));
    EXPECT_EQ(paramedic->GetNode()->mId, "Entrance");
    EXPECT_FALSE(paramedic->IsCarrying());
    EXPECT_FALSE(paramedic->GetPatient());
    EXPECT_FALSE(patient->HasLeftPlace());
    EXPECT_EQ(room->GetOccupant(), patient);

    // The nurse takes the laundry out: now it leaves, and the session drops
    // it, which frees it.
    patient->GetRequest()->Finish();
    EXPECT_TRUE(patient->HasLeftPlace());
    EXPECT_FALSE(room->GetOccupant());
    Frame(0.1f);
    EXPECT_TRUE(game->patients.empty());
    game->lost.clear();
    game->requests.Clear();
    patient.reset();
    EXPECT_TRUE(weak.expired());
}

TEST_F(Leave, FromReceptionItIsPickedUpOnlyAfterTheDrop) {
    const auto paramedic = MakeParamedic();
    const auto patient = WaitingPatient();
    const auto place = patient->GetPlace();
    ASSERT_TRUE(place);
    patient->SetDragged(true);
    patient->SetState(EPatientState::Lost);
    Frames(50, 0.1f);
    EXPECT_TRUE(paramedic->IsBusy());
    EXPECT_EQ(paramedic->GetNode(), Node("Floor00Hall"));
    EXPECT_FALSE(paramedic->IsMoving());
    EXPECT_EQ(patient->GetPlace(), place);

    patient->SetDragged(false);
    EXPECT_EQ(paramedic->GetNode(), Node("Floor00Paramedic"));
    ASSERT_TRUE(StepUntil([&] { return paramedic->IsCarrying(); }));
    EXPECT_EQ(paramedic->GetNode(), place->mNode);
    EXPECT_EQ(patient->GetAction(), EAction::Wheelchair);
    EXPECT_FALSE(patient->GetPlace());
    ASSERT_TRUE(StepUntil([&] { return patient->HasLeftPlace(); }));
    EXPECT_EQ(paramedic->GetNode()->mId, "Entrance");
    EXPECT_FALSE(paramedic->IsBusy());
    EXPECT_TRUE(reception->HasFreeSlot());
}

TEST_F(Leave, WithTheEscortWhenBothTheWalkAndTheRequestHaveEnded) {
    for (const bool requestFirst : {false, true}) {
        SCOPED_TRACE(requestFirst);
        Rebuild();
        Engine::SeedRand(6);
        const auto paramedic = MakeParamedic();
        const auto patient = SeatedPatient<EscortedPatient>(1);
        const auto room = patient->GetRoom();
        const auto medicine = patient->GetRequest();
        // A parked request is dropped without continuing the treatment.
        const auto parked = patient->CreateRequest(kMedicine, 0.0f);
        patient->SetParked(parked);
        paramedic->SetBusy(true);
        patient->SetEscort(paramedic);
        const size_t pending = patient->GetPendingRequests().size();

        patient->SetState(EPatientState::Lost);
        EXPECT_TRUE(game->paramedicTasks.empty());
        EXPECT_EQ(parked->GetState(), ERequestState::Cancelled);
        EXPECT_FALSE(patient->GetParkedRequest());
        EXPECT_EQ(patient->GetPendingRequests().size(), pending);
        EXPECT_TRUE(paramedic->IsMoving());
        if (requestFirst) {
            medicine->Finish();
            EXPECT_FALSE(room->GetOccupant());
            EXPECT_FALSE(patient->GetRoom());
            EXPECT_FALSE(patient->HasLeftPlace());
        }
        ASSERT_TRUE(StepUntil([&] { return !paramedic->IsBusy(); }));
        EXPECT_EQ(paramedic->GetNode()->mId, "Entrance");
        EXPECT_FALSE(patient->GetEscort());
        EXPECT_EQ(patient->HasLeftPlace(), requestFirst);
        if (!requestFirst) {
            medicine->Finish();
            EXPECT_TRUE(patient->HasLeftPlace());
            EXPECT_FALSE(room->GetOccupant());
        }
    }
}

TEST_F(Leave, WithoutEntranceAndParamedicNodesTheLeaveStillCompletes) {
    for (const bool fromRoom : {true, false}) {
        SCOPED_TRACE(fromRoom);
        Rebuild();
        for (const char* name : {"Floor00Entrance", "Floor01Entrance", "Floor00Paramedic"})
            Rename(name, "Gone");
        const auto paramedic = MakeParamedic();
        const auto patient = fromRoom ? SeatedPatient(1) : WaitingPatient();
        patient->SetState(EPatientState::Lost);
        Frame(0.1f);
        EXPECT_TRUE(paramedic->IsBusy());
        ASSERT_TRUE(StepUntil([&] { return !paramedic->IsBusy() && !paramedic->IsMoving(); }));
        if (fromRoom) {
            ASSERT_EQ(KindOf(patient->GetRequest()), kLaundryOut);
            patient->GetRequest()->Finish();
        }
        EXPECT_TRUE(patient->HasLeftPlace());
        EXPECT_FALSE(paramedic->IsCarrying());
        EXPECT_FALSE(paramedic->GetPatient());
        EXPECT_TRUE(game->paramedicTasks.empty());
    }
}

TEST_F(Leave, ARoomFloorWithoutParamedicSpotsPlacesNoneAndTheLeaveStillCompletes) {
    // Room03 is on floor 01, which has no paramedic spot: none is drawn, so
    // the paramedic is not put on floor 00's spot to come up from there; he
    // sets off from where he stands, here on floor 01.
    const auto paramedic = MakeParamedic();
    paramedic->PlaceAtNode(Node("Floor01Entrance"));
    const auto patient = SeatedPatient(3);
    patient->SetState(EPatientState::Lost);
    Frame(0.1f);
    EXPECT_TRUE(paramedic->IsBusy());
    EXPECT_EQ(paramedic->GetNode(), Node("Floor01Entrance"));
    ASSERT_TRUE(StepUntil([&] { return paramedic->IsMoving(); }));
    ASSERT_FALSE(paramedic->GetPath().empty());
    EXPECT_EQ(paramedic->GetPath().back(), Node("Floor01Room03Door"));
    // No ride from another floor: every node of the walk is on floor 01.
    for (const auto& node : paramedic->GetPath())
        EXPECT_EQ(node->mName.substr(0, 7), "Floor01") << node->mName;
    ASSERT_TRUE(StepUntil([&] { return KindOf(patient->GetRequest()) == kLaundryOut; }));
    EXPECT_EQ(paramedic->GetNode(), Node("Floor01Room03Door"));
    EXPECT_EQ(patient->GetAction(), EAction::Wheelchair);
    // No stall: he reaches the entrance and is free; the laundry lets the
    // patient go.
    ASSERT_TRUE(StepUntil([&] { return !paramedic->IsBusy(); }));
    EXPECT_EQ(paramedic->GetNode()->mId, "Entrance");
    patient->GetRequest()->Finish();
    EXPECT_TRUE(patient->HasLeftPlace());
}

}  // namespace

// The pet: it wanders between the visitor spots of the rooms but never to
// its home, a room that will not take it stops it at the node after the
// door, and Release sends it home.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CRandom.h"
#include "game/characters/TCuravelPet.h"
#include "game/characters/TPatience.h"
#include "game/world/TDoorBase.h"
#include "tests/game/world/moves/MovesTestSupport.h"

namespace {

class Pet : public MovesTest::MovesLevel {
protected:
    // A pet on "Characters.<clip>" living in room 01.
    std::shared_ptr<TCuravelPet> Make(const std::string& clip = "Pet") {
        auto pet = TCuravelPet::Create(game, Clip("Characters." + clip));
        if (!pet) return nullptr;
        pet->SetOwner(Node("Floor00Room01Spot"));
        game->pets.push_back(pet);
        return pet;
    }
};

TEST_F(Pet, LivesInItsOwnersRoomAndNeverTargetsIt) {
    Engine::SeedRand(5);
    const auto one = MakeRoom(1);
    MakeRoom(2);
    MakeRoom(3);
    const auto pet = Make();
    ASSERT_TRUE(pet);
    EXPECT_EQ(pet->GetClip()->GetParent(), one->GetVisitorPart());
    EXPECT_EQ(pet->GetRoom(), one);
    EXPECT_TRUE(pet->IsInRoom());
    // The first wait is 15 to 25 s.
    EXPECT_GE(pet->GetWaitTime(), 15.0f);
    EXPECT_LE(pet->GetWaitTime(), 25.1f);
    int walks = 0;
    bool wasMoving = false;
    for (int i = 0; i < 1500; ++i) {
        game->Step(0.2f);
        if (pet->IsMoving() && !wasMoving) {
            ++walks;
            ASSERT_TRUE(pet->GetTarget());
            EXPECT_NE(pet->GetTarget(), pet->GetHomeNode());
        }
        wasMoving = pet->IsMoving();
    }
    EXPECT_GE(walks, 5);
}

TEST_F(Pet, WithoutHomeItNeverWalks) {
    MakeRoom(2);
    auto pet = TCuravelPet::Create(game, Clip("Characters.Pet"));
    ASSERT_TRUE(pet);
    game->pets.push_back(pet);
    game->Run(300, 0.5f);
    EXPECT_FALSE(pet->IsMoving());
    EXPECT_FALSE(pet->GetTarget());
}

using MovesTest::KindOf;

constexpr int kMedicine = 0;
constexpr int kLaundry = 3;
constexpr int kPetKind = 17;

TEST_F(Pet, ARoomThatRefusesStopsItAfterTheDoor) {
    enum Occupant { None, Stranger, Seated, Visited };
    const struct {
        const char* what;
        bool closeDoor, otherPet;
        Occupant occupant;
        int requestKind;  // -1: none
    } rows[] = {
        {"doors closed", true, false, Seated, -1},
        {"a pet already in", false, true, Seated, -1},
        {"no occupant", false, false, None, -1},
        {"an occupant that is no patient", false, false, Stranger, -1},
        {"a patient not in its seat", false, false, Visited, -1},
        {"an open request of a kind not carried", false, false, Seated, kLaundry},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Rebuild();
        Engine::SeedRand(9);
        MakeRoom(1);
        const auto two = MakeRoom(2);
        const auto pet = Make();
        ASSERT_TRUE(pet);
        OpenDoors(two);
        std::shared_ptr<TCuravelPet> other;
        if (row.otherPet) {
            other = TCuravelPet::Create(game, Clip("Characters.Stranger"));
            two->SetPet(other);
        }
        std::shared_ptr<TCharacter> stranger;
        if (row.occupant == Stranger) {
            stranger = std::make_shared<TCharacter>();
            stranger->Setup(stranger, game, Clip("Characters.Stranger"),
                            game->config->GetCharacterConfig("Intruder"));
            two->SetOccupant(stranger);
        }
        if (row.occupant == Seated || row.occupant == Visited) {
            const auto patient = MakePatient("Patient02");
            Seat(patient, two);
            if (row.occupant == Visited) patient->SetState(EPatientState::Visit);
            if (row.requestKind >= 0) patient->MakeRequest(row.requestKind, 0.0f);
        }
        if (row.closeDoor) two->FindDoor("Left")->SetState(1);
        // Room 02's spot is the only one it may choose.
        ASSERT_TRUE(StepUntil([&] { return pet->IsMoving(); }));
        EXPECT_EQ(pet->GetTarget(), Node("Floor00Room02Spot"));
        ASSERT_TRUE(StepUntil([&] { return !pet->IsMoving(); }));
        EXPECT_EQ(pet->GetNode(), Node("Floor00Room02Spot"));
        EXPECT_FALSE(pet->IsInRoom());
        EXPECT_FALSE(pet->GetRoom());
        EXPECT_FALSE(pet->IsSettled());
        EXPECT_EQ(two->GetPet(), other);
        // It left its home room on the way and stays in the corridor layer.
        EXPECT_EQ(pet->GetClip()->GetParent(), Clip("Characters"));
        EXPECT_GE(pet->GetWaitTime(), 0.9f);
        EXPECT_LE(pet->GetWaitTime(), 5.01f);
        // It chooses again once the wait is over: room 03 is there now.
        MakeRoom(3);
        int frames = 0;
        ASSERT_TRUE(StepUntil([&] { return ++frames, pet->IsMoving(); }, 0.1f));
        EXPECT_GE(frames, 9);
        EXPECT_LE(frames, 52);
        EXPECT_EQ(pet->GetTarget(), Node("Floor01Room03Spot"));
    }
}

// A room that takes the pet keeps it: the last node of its walk is inside,
// it settles, and the room's patient asks for it to be taken away.
TEST_F(Pet, SettlesInARoomThatTakesIt) {
    for (const bool allergic : {false, true}) {
        SCOPED_TRACE(allergic);
        Rebuild();
        Engine::SeedRand(9);
        const auto one = MakeRoom(1);
        const auto two = MakeRoom(2);
        const auto owner = MakePatient("Patient01", "DogOwner");
        Seat(owner, one);
        const auto pet = owner->GetPet();
        ASSERT_TRUE(pet);
        const auto patient = MakePatient("Patient02", allergic ? "Allergic" : "Plain");
        Seat(patient, two);
        // An open request of a carried kind lets it in.
        patient->MakeRequest(kMedicine, 0.0f);
        const auto medicine = patient->GetRequest();
        ASSERT_TRUE(StepUntil([&] { return pet->IsSettled(); }));
        ASSERT_TRUE(StepUntil([&] { return !pet->IsMoving(); }));
        EXPECT_EQ(pet->GetNode(), Node("Floor00Room02Spot"));
        EXPECT_EQ(pet->GetRoom(), two);
        EXPECT_EQ(two->GetPet(), pet);
        EXPECT_EQ(pet->GetClip()->GetParent(), two->GetVisitorPart());
        ASSERT_EQ(KindOf(patient->GetRequest()), kPetKind);
        EXPECT_EQ(medicine->GetState(), ERequestState::Cancelled);
        ASSERT_FALSE(patient->GetPendingRequests().empty());
        EXPECT_EQ(patient->GetPendingRequests().front().mRequestType, kMedicine);
        ASSERT_TRUE(StepUntil([&] { return patient->GetRequest()->GetState() == 1; }));
        EXPECT_EQ(two->IsAlarmOn(), allergic);
        // Settled, it starts no walk.
        Frames(300, 0.1f);
        EXPECT_FALSE(pet->IsMoving());
        EXPECT_EQ(pet->GetNode(), Node("Floor00Room02Spot"));

        // Its owner lets it go: the other patient's Pet request is
        // cancelled and the room is free for pets again.
        const auto petRequest = patient->GetRequest();
        owner->ReleasePet();
        EXPECT_FALSE(owner->GetPet());
        EXPECT_EQ(petRequest->GetState(), ERequestState::Cancelled);
        EXPECT_FALSE(two->GetPet());
        EXPECT_FALSE(pet->GetClip()->GetParent());
    }
}

TEST_F(Pet, ReleaseSendsItHomeButNotWhileWalking) {
    Engine::SeedRand(2);
    MakeRoom(1);
    const auto two = MakeRoom(2);
    const auto pet = Make();
    ASSERT_TRUE(StepUntil([&] { return pet->IsMoving(); }));
    const auto target = pet->GetTarget();
    pet->Release();
    EXPECT_EQ(pet->GetTarget(), target);
    EXPECT_TRUE(pet->IsMoving());
    ASSERT_TRUE(StepUntil([&] { return !pet->IsMoving(); }));

    // A foreign pet registered with the refusing room stays registered.
    auto other = TCuravelPet::Create(game, Clip("Characters.Stranger"));
    two->SetPet(other);
    pet->Release();
    EXPECT_TRUE(pet->IsMoving());
    EXPECT_FALSE(pet->GetTarget());
    EXPECT_EQ(two->GetPet(), other);
    EXPECT_GE(pet->GetWaitTime(), 35.0f);
    EXPECT_LE(pet->GetWaitTime(), 55.1f);
    ASSERT_TRUE(StepUntil([&] { return !pet->IsMoving(); }));
    EXPECT_EQ(pet->GetNode(), pet->GetHomeNode());
}

}  // namespace

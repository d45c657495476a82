// The pet: it wanders between the visitor spots of the rooms but never to
// its home, a room that will not take it stops it at the node after the
// door, and Release sends it home.
#include <gtest/gtest.h>

#include <string>

#include "foundation/CRandom.h"
#include "game/characters/TCuravelPet.h"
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

TEST_F(Pet, ARoomThatRefusesStopsItAfterTheDoor) {
    const struct {
        const char* what;
        bool closeDoor, otherPet, stranger;
    } rows[] = {
        {"doors closed", true, false, false},
        {"a pet already in", false, true, false},
        {"no occupant", false, false, false},
        {"an occupant that is no patient", false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        Rebuild();
        Engine::SeedRand(9);
        MakeRoom(1);
        const auto two = MakeRoom(2);
        const auto pet = Make();
        ASSERT_TRUE(pet);
        if (row.closeDoor) two->FindDoor("Left")->SetState(1);
        std::shared_ptr<TCuravelPet> other;
        if (row.otherPet) {
            other = TCuravelPet::Create(game, Clip("Characters.Stranger"));
            two->SetPet(other);
        }
        std::shared_ptr<TCharacter> stranger;
        if (row.stranger) {
            stranger = std::make_shared<TCharacter>();
            stranger->Setup(stranger, game, Clip("Characters.Stranger"),
                            game->config->GetCharacterConfig("Intruder"));
            two->SetOccupant(stranger);
        }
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

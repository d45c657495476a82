// Reception places: read from the waypoint graph, handed out lowest number
// first, freed by their customer's release or its end.
#include <gtest/gtest.h>

#include <vector>

#include "scene/TGraphNode.h"
#include "tests/game/world/patients/PatientTestSupport.h"

namespace PatientTest {
namespace {

using ReceptionTest = PatientLevel;

std::vector<int> Numbers(const TReception& reception) {
    std::vector<int> numbers;
    for (const auto& slot : reception.GetSlots()) numbers.push_back(slot->mNumber);
    return numbers;
}

TEST_F(ReceptionTest, OnlyWellFormedPlacesOfTheLevelsGroupsCount) {
    WorldTest::ConsoleScope console;
    // Reception 0's graph also holds a name one character too long, one too
    // short and a place of another stage; reception 1 one place whose number
    // is not two digits.
    const auto first = TReception::Create(0, game);
    ASSERT_TRUE(first);
    EXPECT_EQ(first->GetIndex(), 0);
    EXPECT_EQ(Numbers(*first), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(first->GetSlots()[0]->mWaitNode->mName, "Reception00Seat01W");
    EXPECT_EQ(first->GetSlots()[1]->mWaitNode, first->GetSlots()[1]->mNode);
    EXPECT_EQ(first->GetSlots()[0]->mReception.lock(), first);
    EXPECT_EQ(console.Warnings(), 0);

    const auto second = TReception::Create(1, game);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(Numbers(*second), (std::vector<int>{7}));
    EXPECT_EQ(console.Warnings(), 1);

    EXPECT_FALSE(TReception::Create(2, game));
    EXPECT_FALSE(TReception::Create(0, nullptr));
}

TEST_F(ReceptionTest, PlacesGoLowestFirstUntilNoneIsLeft) {
    const auto reception = TReception::Create(0, game);
    ASSERT_TRUE(reception);
    std::vector<PatientPtr> patients;
    std::vector<int> taken;
    for (int i = 0; i < 4; ++i) {
        patients.push_back(MakePatient("PatientPlain", "Patient0" + std::to_string(i)));
        const auto slot = reception->TakeFreeSlot(patients.back());
        taken.push_back(slot ? slot->mNumber : -1);
        if (slot) {
            EXPECT_EQ(slot->mOccupant.lock(), patients.back());
        }
    }
    EXPECT_EQ(taken, (std::vector<int>{1, 2, 3, -1}));
    EXPECT_FALSE(reception->HasFreeSlot());
}

TEST_F(ReceptionTest, AReleasedOrAbandonedPlaceIsFreeAgain) {
    const auto reception = TReception::Create(0, game);
    ASSERT_TRUE(reception);
    auto first = MakePatient("PatientPlain", "Patient01");
    auto second = MakePatient("PatientPlain", "Patient02");
    auto third = MakePatient("PatientPlain", "Patient03");
    const auto place = reception->TakeFreeSlot(first);
    first->SetPlace(place);
    reception->TakeFreeSlot(second);
    reception->TakeFreeSlot(third);
    ASSERT_FALSE(reception->HasFreeSlot());

    // The customer leaving its place runs the release.
    first->DetachFromPlace();
    EXPECT_FALSE(first->GetPlace());
    EXPECT_FALSE(place->mRelease);
    EXPECT_TRUE(reception->HasFreeSlot());
    EXPECT_EQ(reception->TakeFreeSlot(first)->mNumber, 1);

    // A patient destroyed without a release leaves its place free.
    game->patients.clear();
    second.reset();
    EXPECT_TRUE(reception->HasFreeSlot());
    EXPECT_EQ(reception->TakeFreeSlot(first)->mNumber, 2);
}

TEST_F(ReceptionTest, AnEmptyCustomerGetsNothingAndChangesNothing) {
    const auto reception = TReception::Create(0, game);
    ASSERT_TRUE(reception);
    EXPECT_FALSE(reception->TakeFreeSlot(nullptr));
    for (const auto& slot : reception->GetSlots()) {
        EXPECT_TRUE(slot->mOccupant.expired());
        EXPECT_FALSE(slot->mRelease);
    }
    EXPECT_EQ(reception->TakeFreeSlot(MakePatient())->mNumber, 1);
}

TEST_F(ReceptionTest, ReassigningATakenPlaceReleasesItsOccupantFirst) {
    const auto reception = TReception::Create(0, game);
    ASSERT_TRUE(reception);
    auto first = MakePatient("PatientPlain", "Patient01");
    auto second = MakePatient("PatientPlain", "Patient02");
    const auto place = reception->TakeFreeSlot(first);
    reception->AssignSlot(place, second);
    EXPECT_EQ(place->mOccupant.lock(), second);
    ASSERT_TRUE(place->mRelease);
    // The release bound for the second customer frees the place.
    const auto release = place->mRelease;
    release();
    EXPECT_TRUE(place->mOccupant.expired());
}

}  // namespace
}  // namespace PatientTest

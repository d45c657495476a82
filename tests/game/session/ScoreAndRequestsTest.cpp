// Goals, upgrade affordability and the request queues with their comfort
// factors.
#include "PlayTestSupport.h"
#include "game/characters/TCuravelNurse.h"
#include "game/config/TCuravelConfig.h"
#include "game/config/TItemConfig.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"

namespace SessionTest {
namespace {

// The goal and expert lines whose occurrences Count tallies, each with its leading space and tab.
const char kGoal[] = " \tGoal Reached!";
const char kExpert[] = " \tExpert Reached!";

class GoalsTest : public PlayFixture {
protected:
    // Tallies the fireworks sounds recorded in app_->sounds. The cases clear that list before
    // adding points, so only that case's celebrations are counted.
    int Fireworks() const {
        return static_cast<int>(
            std::count(app_->sounds.begin(), app_->sounds.end(), "SOUND_H_FIREWORKS"));
    }
};

TEST_F(GoalsTest, TheGoalAndTheExpertGoalAreCelebratedOnceEachInTurn) {
    struct Case {
        const char* name;
        bool expert;
        int points;
        // Goal and expert lines after one, two and three frames.
        int goal[3];
        int experts[3];
        // Running large point effects after each frame.
        size_t effects[3];
    };
    // Counts are cumulative after frames one, two and three. 1000 already counts as reaching the
    // goal. 1300 passes both goals in one step, yet the expert line only comes on the second
    // frame, and the effect count rises from 1 to 3 with it. In expert mode, 1999 still earns
    // nothing and 2500 reaches both goals.
    const Case cases[] = {
        {"below the goal", false, 999, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"equal to the goal", false, 1000, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}},
        {"past both at once", false, 1300, {1, 1, 1}, {0, 1, 1}, {1, 3, 3}},
        {"expert mode: below the hard goal", true, 1999, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
        {"expert mode: the hard expert goal", true, 2500, {1, 1, 1}, {0, 1, 1}, {1, 3, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before OpenInPlay so the session opens in the mode of this case.
        app_->expert = c.expert;
        OpenInPlay();
        // OpenInPlay can fail fatally; going on would use a session that was never opened.
        if (HasFatalFailure()) return;
        // Deletes the gameplay log left by the previous case, so each case starts from an empty
        // log.
        std::remove((Platform::WideToUtf8(Engine::GetUserDataFolder()) + "GameplayLog.txt").c_str());
        app_->sounds.clear();
        session->AddPoints(c.points);
        // Three short frames show that each line appears once and does not repeat on later frames.
        for (int frame = 0; frame < 3; ++frame) {
            session->Update(0.01f);
            EXPECT_EQ(Count(kGoal), c.goal[frame]) << frame;
            EXPECT_EQ(Count(kExpert), c.experts[frame]) << frame;
            EXPECT_EQ(session->GetPointEffects().size(), c.effects[frame]) << frame;
        }
        // One fireworks sound per celebration. For example, the 1300 case gives 1 goal + 1 expert
        // = 2.
        EXPECT_EQ(Fireworks(), c.goal[2] + c.experts[2]);
        // Closes this case's session so the next case opens a fresh one.
        Close();
    }
}

// Endless play at stage 10 with points added records no goal or expert line and no fireworks.
TEST_F(GoalsTest, EndlessPlayNeverCelebrates) {
    app_->endless = true;
    app_->stage = 10;
    OpenInPlay();
    session->AddPoints(100);
    for (int i = 0; i < 3; ++i) session->Update(0.01f);
    EXPECT_EQ(Count(kGoal) + Count(kExpert), 0);
    EXPECT_EQ(Fireworks(), 0);
}

TEST_F(GoalsTest, WithoutTheLargeEffectTheGoalIsStillCelebrated) {
    // Renaming the only "LargePointEffect" clip leaves the goals nothing to create their effect
    // from. The lines and sounds still come, but the effect list stays empty.
    OpenInPlay(Replace(level, "<clip name=\"LargePointEffect\">", "<clip name=\"OtherEffect\">"));
    app_->sounds.clear();
    session->AddPoints(1300);
    session->Update(0.01f);
    session->Update(0.01f);
    EXPECT_EQ(Count(kGoal), 1);
    EXPECT_EQ(Count(kExpert), 1);
    EXPECT_EQ(Fireworks(), 2);
    EXPECT_TRUE(session->GetPointEffects().empty());
}

TEST_F(GoalsTest, PointEffectsAreDroppedWhenTheyEnd) {
    OpenInPlay();
    // A named clip present in the level yields an effect. The default name, "PointEffect", is
    // absent from this level, so that call returns null.
    ASSERT_NE(session->CreatePointEffect(10.0f, 20.0f, "LargePointEffect"), nullptr);
    EXPECT_EQ(session->CreatePointEffect(10.0f, 20.0f), nullptr);  // no "PointEffect"
    // The effect outlives one second but not two. The test expects it gone from the list after the
    // zero-length update that follows.
    session->Update(1.0f);
    EXPECT_EQ(session->GetPointEffects().size(), 1u);
    session->Update(1.0f);
    session->Update(0.0f);
    EXPECT_TRUE(session->GetPointEffects().empty());
}

TEST_F(GoalsTest, AnUpgradeIsAffordableFromTheProfilesAndTheNursesPoints) {
    OpenInPlay();
    const auto profile = Profile();
    const auto cart = session->GetCuravelConfig()->GetItemConfig("Cart");
    ASSERT_TRUE(profile && cart);
    struct Case {
        const char* name;
        int profilePoints;
        int nursePoints;
        // 0 leaves the cart one level to buy; 1 is its last level.
        int cartLevel;
        bool affordable;
    };
    // The comfort upgrades are fully bought; "Lamp", free, is of stage 2
    // only; the cart's next level costs 100.
    const Case cases[] = {{"nothing on hand", 0, 0, 0, false},
                          {"one short", 60, 39, 0, false},
                          {"exactly the price", 60, 40, 0, true},
                          {"the nurse's points alone", 0, 100, 0, true},
                          {"the cart fully bought", 1000, 0, 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        profile->SetCurrentLevelPoints(c.profilePoints);
        const auto nurse = session->GetCuravelNurse();
        // Brings the nurse to the exact target by adding the difference, which can be negative,
        // since only AddPoints is used here.
        nurse->AddPoints(c.nursePoints - nurse->GetPoints());
        cart->SetLevel(c.cartLevel);
        EXPECT_EQ(session->CanBuyUpgrade(), c.affordable);
    }
}

class RequestsTest : public PlayFixture {
protected:
    // Active and announced, counting down from `activeTime`.
    std::shared_ptr<TRequest> Active(const std::shared_ptr<TRequestSource>& requester,
                                     float activeTime = 1000.0f) {
        // With the delay argument at -1, one zero-length update is expected to reach Active.
        auto request = MakeRequest(requester, -1.0f, activeTime);
        request->Update(0.0f);
        EXPECT_EQ(request->GetState(), ERequestState::Active);
        return request;
    }

    // Active time consumed so far.
    static float Spent(const std::shared_ptr<TRequest>& request) {
        return request->GetActiveTime() - request->GetActiveTimeLeft();
    }

    // The first slot of the reception with the given index. A missing reception is recorded as a
    // failure and gives null.
    std::shared_ptr<TReceptionSlot> PlaceAt(int reception) {
        for (const auto& entry : session->GetReceptions())
            if (entry && entry->GetIndex() == reception && !entry->GetSlots().empty())
                return entry->GetSlots().front();
        ADD_FAILURE() << "no reception " << reception;
        return nullptr;
    }
};

TEST_F(RequestsTest, OnlyTheFirstActiveRequestOfAQueueAdvances) {
    OpenInPlay();
    const auto first = Active(nullptr);
    const auto second = MakeRequest(nullptr, 1.0f, 1000.0f);
    session->StoreObject("Patient", first);
    session->StoreObject("Patient", second);
    // Only the front request of the queue advances: first spends 0.5, while second's 1.0 delay is
    // untouched.
    session->Update(0.5f);
    EXPECT_EQ(Spent(first), 0.5f);
    EXPECT_EQ(second->GetDelayLeft(), 1.0f);
    EXPECT_EQ(session->GetActiveRequest("Patient"), first);

    // An expired request no longer blocks; a closed one is pruned.
    first->Expire();
    // Once first has expired, second's delay runs (1.0 → 0.5), but first stays in the queue until
    // it is closed.
    session->Update(0.5f);
    EXPECT_EQ(second->GetDelayLeft(), 0.5f);
    EXPECT_EQ(session->GetRequestQueue("Patient")->size(), 2u);
    first->Cancel();
    // In the same update that prunes the cancelled request, second's delay goes on from 0.5 to
    // 0.25.
    session->Update(0.25f);
    EXPECT_EQ(second->GetDelayLeft(), 0.25f);
    EXPECT_EQ(session->GetRequestQueue("Patient")->size(), 1u);

    // Unknown and empty names have no active request.
    EXPECT_EQ(session->GetActiveRequest("Nobody"), nullptr);
    EXPECT_EQ(session->GetActiveRequest(""), nullptr);
}

TEST_F(RequestsTest, ComfortFactorsFollowWhereThePatientIs) {
    OpenInPlay();
    const auto room = session->FindRoom(1);
    ASSERT_NE(room, nullptr);
    struct Case {
        const char* name;
        bool inRoom;
        EPatientState::TYPE state;
        int reception;  // -1 none
        float factor;
    };
    // Room01 2, Posters 4, GroundFloor 8, FloorSofa 16, ReceptionCaffe 32,
    // HeliportChairs 64, ReceptionChairs 128.
    const Case cases[] = {
        {"in a room", true, EPatientState::InRoom, -1, 2.0f * 4.0f},
        {"waiting at the heliport", false, EPatientState::Waiting, 1, 8.0f * 16.0f * 32.0f * 64.0f},
        {"waiting at the reception", false, EPatientState::Waiting, 0,
         8.0f * 16.0f * 32.0f * 128.0f},
        {"walking, placed nowhere", false, EPatientState::Adhd, -1, 1.0f},
    };
    // A power-of-two step keeps dt × factor × 0.5 exact in float, so EXPECT_EQ can compare. For
    // example, in a room: 1/1024 × 8 × 0.5 = 1/256.
    const float dt = 1.0f / 1024.0f;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto patient = std::make_shared<PlacedPatient>();
        // A reception index of -1 places the patient at no slot.
        patient->Put(c.inRoom ? room : nullptr, c.state,
                     c.reception >= 0 ? PlaceAt(c.reception) : nullptr);
        const auto request = Active(patient);
        // The request's own speed multiplies with the comfort factor.
        request->SetSpeedFactor(0.5f);
        // Each case uses its own queue name, so every request is at the front of its queue.
        session->StoreObject(c.name, request);
        session->Update(dt);
        EXPECT_EQ(Spent(request), dt * c.factor * 0.5f);
        // Closes the request so it does not keep advancing in later cases' updates.
        request->Cancel();
    }
}

TEST_F(RequestsTest, WithoutBoughtComfortARequestRunsAtItsOwnSpeed) {
    // Only the value-2 and value-4 entries change, from -1 to 100. Per the test's name, that
    // leaves those comforts unbought.
    std::string text = Replace(level, "\"-1,(value=2)\"", "\"100,(value=2)\"");
    text = Replace(text, "\"-1,(value=4)\"", "\"100,(value=4)\"");
    OpenInPlay(text);
    const auto patient = std::make_shared<PlacedPatient>();
    patient->Put(session->FindRoom(1), EPatientState::InRoom, nullptr);
    const auto request = Active(patient);
    request->SetSpeedFactor(0.5f);
    session->StoreObject("Patient", request);
    session->Update(0.25f);
    // 0.25 × 0.5 = 0.125, so no comfort factor applies.
    EXPECT_EQ(Spent(request), 0.125f);
}

TEST_F(RequestsTest, AStartDelayEndingThisFrameStopsTheWalkAndItsFactorAppliesNextFrame) {
    OpenInPlay();
    const auto patient = std::make_shared<PlacedPatient>();
    patient->Put(session->FindRoom(1), EPatientState::InRoom, nullptr);
    const auto delayed = MakeRequest(patient, 0.5f, 1000.0f);
    const auto behind = MakeRequest(patient, 2.0f, 1000.0f);
    session->StoreObject("Patient", delayed);
    session->StoreObject("Patient", behind);
    // The frame in which the delay ends makes the request Active but spends none of its active
    // time. behind does not start counting while delayed is at the front.
    session->Update(0.5f);
    EXPECT_EQ(delayed->GetState(), ERequestState::Active);
    EXPECT_EQ(Spent(delayed), 0.0f);
    EXPECT_EQ(behind->GetDelayLeft(), 2.0f);
    session->Update(0.25f);
    // From the next frame, the in-room factor applies: 0.25 × 8 = 2.0, with no speed factor set
    // here.
    EXPECT_EQ(Spent(delayed), 0.25f * 8.0f);
}

TEST_F(RequestsTest, ARequestStoredByACallbackIsFirstVisitedNextFrame) {
    OpenInPlay();
    const auto starting = MakeRequest(nullptr, 0.5f, 1000.0f);
    const auto added = MakeRequest(nullptr, 1.0f, 1000.0f);
    const auto addedLater = MakeRequest(nullptr, 1.0f, 1000.0f);
    // A raw pointer, so the callback stored on a request the session holds does not keep the
    // session alive through a shared_ptr.
    TCuravelImpl* raw = session.get();
    starting->SetOnActivated([raw, added, addedLater](const std::shared_ptr<TRequest>&) {
        raw->StoreObject("A", added);
        // Queue names on both sides of "B" show that a queue added during the update is skipped
        // that frame, whichever side it sorts on.
        raw->StoreObject("C", addedLater);
    });
    session->StoreObject("B", starting);
    session->Update(0.5f);
    // Still 1.0 after the frame in which they were stored; they start counting down only on the
    // next update.
    EXPECT_EQ(added->GetDelayLeft(), 1.0f);
    EXPECT_EQ(addedLater->GetDelayLeft(), 1.0f);
    session->Update(0.25f);
    EXPECT_EQ(added->GetDelayLeft(), 0.75f);
    EXPECT_EQ(addedLater->GetDelayLeft(), 0.75f);
}

// The surgery call parks the patient's open Surgery request and asks for the
// laundry behind it: the laundry must run and be the active one.
TEST_F(RequestsTest, AParkedRequestNeitherBlocksNorAnswers) {
    OpenInPlay();
    const auto patient = std::make_shared<PlacedPatient>();
    patient->Put(session->FindRoom(1), EPatientState::InRoom, nullptr);
    const auto parked = TCuravelRequest::Create(session, patient, 0, -1.0f);
    const auto laundry = TCuravelRequest::Create(session, patient, 3, -1.0f);
    ASSERT_TRUE(parked && laundry);
    // Zero-length updates make both requests active before parking.
    parked->Update(0.0f);
    laundry->Update(0.0f);
    // A long active time keeps the laundry running through the test.
    laundry->SetActiveTime(1000.0f);
    patient->Park(parked);
    session->StoreObject("Patient", parked);
    session->StoreObject("Patient", laundry);
    // Although parked was stored first, the laundry is the active request.
    EXPECT_EQ(session->GetActiveRequest("Patient"), laundry);
    session->Update(1.0f / 1024.0f);
    EXPECT_GT(Spent(laundry), 0.0f);
}

}  // namespace
}  // namespace SessionTest

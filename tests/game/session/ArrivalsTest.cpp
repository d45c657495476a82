// Patient arrivals: due times through the spawn clock, the first-in,
// first-out list, the tutorial's arrival, the level time, the vehicles,
// full and refusing receptions, broken templates and endless play's names.
#include <algorithm>
#include <set>

#include "ArrivalsTestSupport.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/shell/TTutorial.h"

namespace SessionTest {
namespace {

using Info = TCuravelImpl::TCuravelPatientInfo;

// Arrival tests over the arrivals fixture. The helpers stamp arrival times, find a patient's
// reception, count played sounds and read the next waiting record.
class ArrivalsTest : public ArrivalsFixture {
protected:
    // Opens the stage and holds what `hold` takes before the first Play
    // frame runs.
    template <class Hold>
    void OpenHolding(const std::string& text, Hold hold) {
        Open(text);
        ASSERT_NE(session, nullptr) << screen->GetFailure();
        // The hold runs after the stage opens but before the updates that bring it into Play.
        // Receptions can thus be filled or swapped before any arrival is placed.
        hold();
        // Seven zero-length updates, after which the session must be in Play.
        for (int i = 0; i < 7; ++i) session->Update(0.0f);
        ASSERT_EQ(session->GetState(), ECuravelState::Play);
    }

    // The time elapsed at the start of each frame in which a patient
    // arrived; those of the first Play frame count as 0.
    std::vector<float> ArrivalTimes(int frames, float dt) {
        // Patients already present when counting starts are each stamped 0.
        std::vector<float> times(session->GetPatients().size(), 0.0f);
        for (int i = 0; i < frames; ++i) {
            // The elapsed time is read before the update, so each arrival is stamped with the
            // start of the frame that brought it.
            const float before = session->GetTimeElapsed();
            const size_t count = session->GetPatients().size();
            session->Update(dt);
            // Every patient added in one frame gets the same stamp.
            for (size_t n = count; n < session->GetPatients().size(); ++n) times.push_back(before);
        }
        return times;
    }

    // The index of the reception holding the patient's place. It is -1 when the patient has no
    // place or the reception's weak pointer has expired.
    static int ReceptionOf(const std::shared_ptr<TCuravelPatient>& patient) {
        const auto place = patient->GetPlace();
        const auto reception = place ? place->mReception.lock() : nullptr;
        return reception ? reception->GetIndex() : -1;
    }

    // The number of times the app recorded this sound name.
    int SoundCount(const std::string& name) const {
        return static_cast<int>(std::count(app_->sounds.begin(), app_->sounds.end(), name));
    }

    // The next record waiting to arrive, or null when the list is empty.
    std::shared_ptr<Info> Front() const {
        return session->GetPatientsToCome().empty() ? nullptr
                                                    : session->GetPatientsToCome().front();
    }
};

TEST_F(ArrivalsTest, DueTimesAddUpThroughTheSpawnClockOneArrivalAFrame) {
    struct Case {
        const char* customers;
        std::vector<float> times;
    };
    // Each record is a delay after the previous one, then a template with its reception index. Row
    // one's 0, 5, 5 give due times 0, 5 and 10. In row two, 2, 0, 3 give 2, 2 and 5; the second
    // record due at 2 comes one 0.5 s frame later.
    const Case cases[] = {
        {"0,PatientMan(2),5,PatientWoman(2),5,PatientMan(2)", {0.0f, 5.0f, 10.0f}},
        // Two due at once come in consecutive frames.
        {"2,PatientMan(2),0,PatientWoman(2),3,PatientMan(2)", {2.0f, 2.5f, 5.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customers);
        OpenInPlay(WithCustomers(c.customers));
        if (HasFatalFailure()) return;
        // 30 frames of 0.5 s cover 15 s, past every due time.
        EXPECT_EQ(ArrivalTimes(30, 0.5f), c.times);
        EXPECT_TRUE(session->GetPatientsToCome().empty());
        for (const auto& patient : session->GetPatients()) {
            EXPECT_EQ(patient->GetState(), EPatientState::Waiting);
            EXPECT_EQ(ReceptionOf(patient), 2);
        }
        // Clip names are numbered in arrival order from 00.
        EXPECT_EQ(PatientClipNames(),
                  (std::vector<std::string>{"Patient00", "Patient01", "Patient02"}));
        Close();
    }
}

TEST_F(ArrivalsTest, AFullReceptionHoldsBackEveryoneBehindIt) {
    std::shared_ptr<PlacedPatient> holder;
    // A record without parentheses goes to reception 0. Filling that reception before play means
    // the first record cannot be placed.
    OpenHolding(WithCustomers("0,PatientMan,0,PatientWoman(2)"), [&] { holder = Occupy(0); });
    Frames(20, 0.5f);
    EXPECT_TRUE(session->GetPatients().empty());
    ASSERT_EQ(session->GetPatientsToCome().size(), 2u);
    // The front record is not started while its reception is full. The woman behind it stays
    // listed even though her reception 2 is free.
    EXPECT_FALSE(Front()->mStarted);

    // Releasing the holder frees reception 0. Updates of 0.1 s then run until both have arrived,
    // at most 100 of them.
    holder.reset();
    for (int i = 0; i < 100 && session->GetPatients().size() < 2; ++i) {
        session->Update(0.1f);
        if (!session->GetPatients().empty()) {
            // Nobody overtakes the ambulance's patient.
            EXPECT_EQ(ReceptionOf(session->GetPatients().front()), 0);
        }
    }
    ASSERT_EQ(session->GetPatients().size(), 2u);
    EXPECT_EQ(ReceptionOf(session->GetPatients()[1]), 2);
}

TEST_F(ArrivalsTest, AHeldBackArrivalLetsTheOverdueOneFollowInTheNextFrame) {
    std::vector<std::shared_ptr<PlacedPatient>> holders;
    OpenHolding(WithCustomers("0,PatientMan(2),1,PatientWoman(2)"), [&] {
        // Four holders fill reception 2, so both records, due at 0 and 1 s, are held back.
        for (int i = 0; i < 4; ++i) holders.push_back(Occupy(2));
    });
    Frames(10, 0.5f);
    EXPECT_TRUE(session->GetPatients().empty());
    holders.clear();
    // After 10 frames of 0.5 s the clock stands at 5. Both overdue records come in consecutive
    // frames, stamped 5.0 and 5.5.
    EXPECT_EQ(ArrivalTimes(6, 0.5f), (std::vector<float>{5.0f, 5.5f}));
}

TEST_F(ArrivalsTest, TheSpawnPatientStepStartsOneArrivalAndAnyOtherStepNone) {
    // The man is due at 50 s, the woman 1 s after him.
    OpenInPlay(WithTutorial(WithCustomers("50,PatientMan(2),1,PatientWoman(2)"),
                            {"Spawn:SpawnPatient", "Other:Room01Def"}));
    const auto tutorial = session->GetTutorial();
    ASSERT_NE(tutorial, nullptr);
    // The first Play frame: one arrival at once, the step hidden and passed.
    ASSERT_EQ(session->GetPatients().size(), 1u);
    // Index 1 means the SpawnPatient step has passed and the "Other" step, whose action is
    // Room01Def, is current.
    EXPECT_EQ(tutorial->GetCurrentIndex(), 1);
    EXPECT_EQ(tutorial->GetActiveStepAction(), "Room01Def");

    // While that step is current, 5 s of frames bring no further arrival.
    Frames(10, 0.5f);
    EXPECT_EQ(session->GetPatients().size(), 1u);

    // The tutorial's arrival put its delay on the spawn clock: the woman is
    // due at 51 s of play.
    tutorial->Skip();
    ASSERT_FALSE(tutorial->HasCurrentStep());
    // The patient already present counts as 0. The woman is stamped 51.0, within the 55 s that the
    // 110 further frames cover.
    EXPECT_EQ(ArrivalTimes(110, 0.5f), (std::vector<float>{0.0f, 51.0f}));
}

TEST_F(ArrivalsTest, CareerArrivalsStopAtTheLevelTime) {
    struct Case {
        const char* customers;
        size_t arrived;
    };
    // The stage lasts 2 s.
    const Case cases[] = {{"0,PatientMan(2),2,PatientWoman(2)", 1u},
                          {"0,PatientMan(2),1.5,PatientWoman(2)", 2u}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.customers);
        // The stage time is cut from 100 s to 2 s. A record due at exactly 2 never arrives, while
        // one due at 1.5 does; the records not yet arrived stay listed.
        OpenInPlay(Replace(WithCustomers(c.customers), "Time=\"100\"", "Time=\"2\""));
        if (HasFatalFailure()) return;
        Frames(20, 0.5f);
        EXPECT_EQ(session->GetPatients().size(), c.arrived);
        EXPECT_EQ(session->GetPatientsToCome().size(), 2u - c.arrived);
        Close();
    }
}

TEST_F(ArrivalsTest, AVehicleDeliversOnceWithTheRecordAlreadyStarted) {
    struct Case {
        const char* customers;
        int reception;
        const char* sound;
    };
    // A record without a reception goes to reception 0 with the new-patient sound. Reception 1
    // comes with the chopper's sound.
    const Case cases[] = {{"0,PatientMan,0,PatientWoman(2)", 0, "SOUND_H_NEW_PATIENT"},
                          {"0,PatientWoman(1),0,PatientMan(2)", 1, "SOUND_H_CHOPPER"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reception);
        app_->sounds.clear();
        OpenInPlay(WithCustomers(c.customers));
        if (HasFatalFailure()) return;
        // Under way: started, no patient yet, the list blocked behind it.
        EXPECT_TRUE(session->GetPatients().empty());
        ASSERT_NE(Front(), nullptr);
        EXPECT_TRUE(Front()->mStarted);
        EXPECT_EQ(session->GetPatientsToCome().size(), 2u);
        // Updates of 0.1 s run until the vehicle delivers, at most 100 of them.
        for (int i = 0; i < 100 && session->GetPatients().empty(); ++i) session->Update(0.1f);
        ASSERT_FALSE(session->GetPatients().empty());
        EXPECT_EQ(ReceptionOf(session->GetPatients().front()), c.reception);
        // The second record, for reception 2, follows within these frames.
        Frames(100, 0.1f);
        EXPECT_EQ(session->GetPatients().size(), 2u);
        EXPECT_EQ(PatientClipNames(), (std::vector<std::string>{"Patient00", "Patient01"}));
        // The vehicle's sound only: the session adds none.
        EXPECT_EQ(SoundCount(c.sound), 1);
        // The walk-in to reception 2 plays no sound, so the new-patient sound counts once only in
        // the reception 0 row.
        EXPECT_EQ(SoundCount("SOUND_H_NEW_PATIENT"), c.reception == 0 ? 1 : 0);
        Close();
    }
}

TEST_F(ArrivalsTest, WithoutItsVehicleAnAmbulancePatientWalksInWithTheSound) {
    // Renaming the "Ambulance" clip leaves the stage without an ambulance. The reception 0 patient
    // then arrives by the first Play frame, and the new-patient sound is played once.
    OpenInPlay(Replace(WithCustomers("0,PatientMan"), "<clip name=\"Ambulance\">",
                       "<clip name=\"Parked\">"));
    ASSERT_EQ(session->GetAmbulance(), nullptr);
    ASSERT_EQ(session->GetPatients().size(), 1u);
    EXPECT_EQ(SoundCount("SOUND_H_NEW_PATIENT"), 1);
}

TEST_F(ArrivalsTest, AReceptionFilledDuringTheDeliveryStartsTheArrivalAgain) {
    OpenInPlay(WithCustomers("0,PatientMan"));
    ASSERT_TRUE(Front() && Front()->mStarted);
    // Reception 0 is filled while the ambulance is already under way.
    auto holder = Occupy(0);
    Frames(50, 0.1f);
    EXPECT_TRUE(session->GetPatients().empty());
    ASSERT_NE(Front(), nullptr);
    // The delivery finds no free place, so it leaves no patient and no clip, and the record goes
    // back to not started.
    EXPECT_FALSE(Front()->mStarted);
    EXPECT_TRUE(PatientClipNames().empty());

    holder.reset();
    Frames(50, 0.1f);
    ASSERT_EQ(session->GetPatients().size(), 1u);
    EXPECT_TRUE(session->GetPatientsToCome().empty());
    // The ambulance came again.
    EXPECT_EQ(SoundCount("SOUND_H_NEW_PATIENT"), 2);
}

TEST_F(ArrivalsTest, ARefusedPlaceLeavesNoClipAndIsTriedAgainAfterFiftyMilliseconds) {
    auto refusing = std::make_shared<RefusingReception>();
    // The reception refuses one placement and accepts the next.
    refusing->refusals = 1;
    OpenHolding(WithCustomers("0,PatientMan(2)"), [&] { SwapReception(2, refusing); });
    EXPECT_TRUE(session->GetPatients().empty());
    EXPECT_TRUE(PatientClipNames().empty());
    ASSERT_NE(Front(), nullptr);
    EXPECT_TRUE(Front()->mStarted);

    // 30 ms after the refusal no retry has come. At 60 ms, past the 50 ms wait, the patient is
    // placed at reception 2 with its clip.
    session->Update(0.03f);
    EXPECT_TRUE(session->GetPatients().empty());
    session->Update(0.03f);
    ASSERT_EQ(session->GetPatients().size(), 1u);
    EXPECT_EQ(ReceptionOf(session->GetPatients().front()), 2);
    EXPECT_EQ(PatientClipNames(), std::vector<std::string>{"Patient00"});
    EXPECT_TRUE(session->GetPatientsToCome().empty());
}

TEST_F(ArrivalsTest, ARecordWithoutAUsableTemplateIsDroppedAndLogged) {
    for (const char* customer : {"PatientNoTemplate", "PatientNoHealth"}) {
        SCOPED_TRACE(customer);
        // The broken record is due at 0 together with the man. It is dropped, and the man still
        // gets Patient00, so the dropped record took no clip name.
        OpenInPlay(WithCustomers(std::string("0,") + customer + "(2),0,PatientMan(2)"));
        if (HasFatalFailure()) return;
        Frames(2, 0.5f);
        ASSERT_EQ(session->GetPatients().size(), 1u);
        EXPECT_EQ(session->GetPatients().front()->GetConfig()->GetName(), "PatientMan");
        EXPECT_EQ(PatientClipNames(), std::vector<std::string>{"Patient00"});
        EXPECT_TRUE(session->GetPatientsToCome().empty());
        // Exactly one log line for each dropped record.
        EXPECT_EQ(Count(std::string("Arrival of \"") + customer + "\" dropped"), 1);
        Close();
    }
}

TEST_F(ArrivalsTest, EndlessPlayNamesEveryPatientApartWithItsOwnRequestQueue) {
    app_->endless = true;
    app_->stage = 10;
    OpenInPlay();
    // Arrivals at 1, 2, 3 and 4 s: the list of two has gone round twice.
    Frames(9, 0.5f);
    ASSERT_EQ(session->GetPatients().size(), 4u);
    // Two records are still waiting after four arrivals.
    EXPECT_EQ(session->GetPatientsToCome().size(), 2u);
    std::set<std::string> names;
    for (const auto& patient : session->GetPatients()) {
        const std::string name = patient->GetClip()->GetName();
        names.insert(name);
        // Each patient's name has its own request queue, holding one request.
        const auto queue = session->GetRequestQueue(name);
        ASSERT_NE(queue, nullptr) << name;
        EXPECT_EQ(queue->size(), 1u) << name;
    }
    EXPECT_EQ(names, (std::set<std::string>{"Patient00", "Patient01", "Patient02", "Patient03"}));
}

TEST_F(ArrivalsTest, TenRoundsOfEndlessPlayKeepNamesApartAndTheEffectsLayerSmall) {
    app_->endless = true;
    app_->stage = 10;
    OpenInPlay();
    const auto layer = Root()->FindChild("MovableEffects");
    ASSERT_NE(layer, nullptr);
    std::set<std::string> seen;
    size_t mostEffects = 0;
    // Two arrivals a round, one a second; each patient is healed with full
    // hearts at once (its heart flies to the HUD) and leaves its place.
    for (int frame = 0; frame < 90; ++frame) {
        // 90 frames of 0.25 s cover 22.5 s, which is room for at least 20 arrivals at one a
        // second.
        session->Update(0.25f);
        std::set<std::string> live;
        for (const auto& patient : session->GetPatients()) {
            const std::string name = patient->GetClip()->GetName();
            // The insert fails for a name already held by another live patient in the same frame.
            EXPECT_TRUE(live.insert(name).second) << name;
            seen.insert(name);
            // Only waiting patients are healed, each once; patients still on their way in are left
            // for a later frame.
            if (patient->GetState() != EPatientState::Waiting) continue;
            patient->GetPatience()->SetValueQuietly(5);
            patient->SetState(EPatientState::Healed);
            patient->LeavePlace();
        }
        // The largest child count the effects layer reached at the end of any frame.
        mostEffects = std::max(mostEffects, static_cast<size_t>(layer->GetChildCount()));
    }
    EXPECT_GE(seen.size(), 20u);
    EXPECT_EQ(session->GetStageCounters().mPatientsHealed, static_cast<int>(seen.size()));
    EXPECT_EQ(session->GetStageCounters().mHeartsEarned, 2 * session->GetStageCounters().mPatientsHealed);
    // Never more than two flying hearts at a time across all the rounds.
    EXPECT_LE(mostEffects, 2u);
    // The healed have gone from the list and from "Characters".
    EXPECT_LE(session->GetPatients().size(), 1u);
    EXPECT_LE(PatientClipNames().size(), 1u);
}

}  // namespace
}  // namespace SessionTest

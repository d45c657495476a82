// The patient's requests and patience: what each activation, expiry,
// fulfilment and cancellation does to the hearts, the state and the time of
// the request, how the treatment goes on and ends, and the requests that
// interrupt, replace or park the current one.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "foundation/CRandom.h"
#include "tests/game/world/patients/PatientTestSupport.h"

namespace PatientTest {
namespace {

// Where the patient is when its requests run.
enum class Place { Room, Reception, Transported, Visit, Tutorial, Surgery, SurgeryWheelchair };

// One event on the current request, then what must hold. A time below 0 is
// not checked.
struct Event {
    char op;  // 'a' activate, 'e' expire, 'f' finish, 'c' cancel
    int hearts;
    EPatientState::TYPE state;
    float time;
};

struct Case {
    const char* name;
    const char* config;
    Place place;
    std::vector<Event> events;
    int warnings;
};

class PatientRequestTest : public PatientLevel {
protected:
    // Loads a fresh level, so every case starts from an empty session. It then builds the patient
    // from c.config and puts it where c.place says, leaving a current request for Apply to act on.
    ProbePtr Start(const Case& c) {
        Load();
        // The tutorial is switched on before the patient is made, so the request that
        // ContinueTreatment draws below is made in tutorial mode.
        if (c.place == Place::Tutorial) StartTutorial();
        auto patient = MakePatient(c.config);
        const auto room = MakeRoom(1);
        switch (c.place) {
            case Place::Room:
            case Place::Tutorial:
                Seat(patient, room);
                // Seated, the patient draws its next request from the config's list, and that
                // request becomes current.
                patient->ContinueTreatment();
                break;
            case Place::Reception:
            case Place::Transported:
                // The reception is kept in the fixture member, so it and the slot it hands out
                // stay alive for the rest of the case.
                reception = TReception::Create(0, game);
                patient->SetPlace(reception->TakeFreeSlot(patient));
                // This flag alone separates the two reception cases: in the table a transported
                // patient loses no heart on expiry and its time stays at 30.
                patient->SetTransported(c.place == Place::Transported);
                // Waiting with a place set is what makes the Reception request current, as the
                // state tests also show.
                patient->SetState(EPatientState::Waiting);
                break;
            case Place::Visit:
            case Place::Surgery:
            case Place::SurgeryWheelchair:
                patient->AssignRoom(room);
                patient->SetState(c.place == Place::Visit ? EPatientState::Visit
                                                          : EPatientState::Surgery);
                // A delay of -1 is still activated by Apply's 'a', because Apply clamps the step
                // to 0 and calls Update(0).
                patient->MakeRequest(Medicine, -1.0f);
                if (c.place == Place::SurgeryWheelchair) {
                    // Waiting for its laundry, as the surgery call leaves it.
                    patient->RequestLaundry();
                    // Passing nullptr gives no continuation; only the wheelchair wait is wanted
                    // here.
                    patient->WaitForLaundry(nullptr);
                }
                break;
        }
        return patient;
    }

    // Each op acts on whatever request is current at that moment. After an 'f' has brought in the
    // next request, a later 'a' or 'e' acts on the new one.
    static void Apply(const ProbePtr& patient, char op) {
        const auto request = patient->GetRequest();
        ASSERT_TRUE(request);
        switch (op) {
            case 'a':
                // Advances by exactly the delay left, never by a negative step, so the request
                // must turn Active. A delay of 1.0 is updated by 1.0; a delay of -1 is updated by
                // 0.
                request->Update(std::max(request->GetDelayLeft(), 0.0f));
                ASSERT_EQ(request->GetState(), ERequestState::Active);
                break;
            case 'e':
                request->Expire();
                break;
            case 'f':
                request->Finish();
                break;
            case 'c':
                request->Cancel();
                break;
        }
    }

    std::shared_ptr<TReception> reception;
};

TEST_F(PatientRequestTest, EventsChangeHeartsStateAndTime) {
    using S = EPatientState;
    // In the worked example three expiries take the hearts from 3 to 0 and the patient to Lost.
    // The time checked after each one is 15, then 10. A finish gives one heart back, and the next
    // request shows its full 30. Low patience clamps to 1.0 s, which matches the warning's
    // "setting to one second". The tutorial keeps 3 hearts with 20 s each time. A finish at the
    // reception gives no heart. Transported and surgery expiries cost nothing. Only the laundry
    // wait in surgery costs a heart.
    const Case cases[] = {
        // Patience 30, penalty 5, five icons, three hearts to start.
        {"worked example", "PatientPlain", Place::Room,
         {{'a', 3, S::InRoom, 30.0f},
          {'e', 2, S::InRoom, 15.0f},
          {'e', 1, S::InRoom, 10.0f},
          {'e', 0, S::Lost, -1.0f}},
         0},
        {"a met need gives a heart and the next request", "PatientPlain", Place::Room,
         {{'a', 3, S::InRoom, 30.0f},
          {'e', 2, S::InRoom, 15.0f},
          {'f', 3, S::InRoom, 30.0f},
          {'a', 3, S::InRoom, 30.0f},
          {'e', 2, S::InRoom, 15.0f},
          {'c', 2, S::InRoom, -1.0f}},
         0},
        // Patience 10, penalty 30: 10 - 3 * 30 = -80.
        {"too little patience", "PatientLow", Place::Room,
         {{'a', 3, S::InRoom, 10.0f}, {'e', 2, S::InRoom, 1.0f}},
         1},
        {"a tutorial step costs no heart", "PatientPlain", Place::Tutorial,
         {{'a', 3, S::InRoom, 30.0f}, {'e', 3, S::InRoom, 20.0f}, {'e', 3, S::InRoom, 20.0f}},
         0},
        {"waiting at the reception", "PatientPlain", Place::Reception,
         {{'a', 3, S::Waiting, 30.0f}, {'e', 2, S::Waiting, 15.0f}, {'f', 2, S::Waiting, -1.0f}},
         0},
        {"transported from the reception", "PatientPlain", Place::Transported,
         {{'a', 3, S::Waiting, 30.0f}, {'e', 3, S::Waiting, 30.0f}},
         0},
        // The first expiry of a visit only restarts it; later ones count at
        // half time.
        {"a visit", "PatientPlain", Place::Visit,
         {{'a', 3, S::Visit, 30.0f},
          {'e', 3, S::Visit, 30.0f},
          {'e', 2, S::Visit, 7.5f},
          {'e', 1, S::Visit, 5.0f}},
         0},
        {"called to surgery", "PatientPlain", Place::Surgery,
         {{'a', 3, S::Surgery, 30.0f}, {'e', 3, S::Surgery, 30.0f}},
         0},
        {"waiting for the laundry in surgery", "PatientPlain", Place::SurgeryWheelchair,
         {{'a', 3, S::Surgery, 30.0f}, {'e', 2, S::Surgery, 15.0f}},
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new capture per case, so the warnings counted below belong to this case alone.
        WorldTest::ConsoleScope console;
        const auto patient = Start(c);
        ASSERT_TRUE(patient);
        for (size_t i = 0; i < c.events.size(); ++i) {
            const Event& e = c.events[i];
            // The trace names the index and the op, so a failure points at the exact event.
            SCOPED_TRACE("event " + std::to_string(i) + " " + e.op);
            Apply(patient, e.op);
            EXPECT_EQ(Hearts(patient), e.hearts);
            EXPECT_EQ(patient->GetState(), e.state);
            if (e.time >= 0.0f) {
                // A time is only checked while a request is still current; Lost cases use -1 to
                // skip this.
                ASSERT_TRUE(patient->GetRequest());
                EXPECT_FLOAT_EQ(patient->GetRequest()->GetActiveTime(), e.time);
            }
        }
        // Other warnings (a hit map without images, a move to come) do not
        // count here.
        int low = 0;
        for (const auto& line : console.capture->lines) {
            // Only lines that report the resulting patience are counted, whatever else the console
            // holds.
            if (line.second.find("Resulting patience is") == std::string::npos) continue;
            ++low;
            // Each such line must carry 3 in its first field and the exact -80.00 text. That ties
            // the warning to PatientLow's 10 - 3 * 30.
            EXPECT_EQ(line.first, 3);
            EXPECT_NE(line.second.find("Resulting patience is -80.00, setting to one second."),
                      std::string::npos);
        }
        EXPECT_EQ(low, c.warnings);
    }
}

TEST_F(PatientRequestTest, ATutorialStepAsksAtOnce) {
    // Started before the patient is made, as in Start's Tutorial case.
    StartTutorial();
    const auto patient = MakePatient();
    Seat(patient, MakeRoom(1));
    patient->ContinueTreatment();
    ASSERT_TRUE(patient->GetRequest());
    // The tutorial request has no delay and is already Active straight after ContinueTreatment,
    // with no Update call.
    EXPECT_FLOAT_EQ(patient->GetRequest()->GetDelay(), 0.0f);
    EXPECT_EQ(patient->GetRequest()->GetState(), ERequestState::Active);
}

TEST_F(PatientRequestTest, RequestTimesFollowTheirKind) {
    struct Row {
        int kind;
        bool expert;
        float time;
    };
    // Medicine takes 30 s, or 45 s in expert mode. Heal stays 2 s either way, Visitor has 0 s and
    // Reception has 45 s in expert mode.
    const Row rows[] = {{Heal, false, 2.0f},      {Visitor, false, 0.0f},
                        {Medicine, false, 30.0f}, {Medicine, true, 45.0f},
                        {Heal, true, 2.0f},       {Reception, true, 45.0f}};
    for (const Row& row : rows) {
        // Expert mode is set before the patient is made, and the request times above follow it.
        app_->expert = row.expert;
        const auto patient = MakePatient();
        const auto request = patient->CreateRequest(row.kind, 1.0f);
        ASSERT_TRUE(request);
        EXPECT_FLOAT_EQ(request->GetActiveTime(), row.time) << row.kind << " " << row.expert;
        // Only Reception is made without showing itself on activation.
        EXPECT_EQ(request->GetShowOnActivate(), row.kind != Reception);
        EXPECT_TRUE(request->GetHideOnClose());
        // CreateRequest only builds the request; the patient's current request stays empty.
        EXPECT_FALSE(patient->GetRequest());  // made, not current
    }
    // A kind without an item makes nothing, and the current request stays.
    WorldTest::ConsoleScope console;
    const auto patient = MakePatient();
    patient->MakeRequest(Medicine, 1.0f);
    const auto current = patient->GetRequest();
    // Kind 42 has no item, so CreateRequest returns null.
    EXPECT_FALSE(patient->CreateRequest(42, 1.0f));
    patient->MakeRequest(42, 1.0f);
    // MakeRequest with that kind keeps the existing request current and open. It logs exactly one
    // warning.
    EXPECT_EQ(patient->GetRequest(), current);
    EXPECT_FALSE(current->IsClosed());
    EXPECT_EQ(console.Warnings(), 1);
}

TEST_F(PatientRequestTest, AMetNeedAddsAHeartOnlyWhereItCounts) {
    struct Row {
        const char* name;
        EPatientState::TYPE state;
        int before;
        int after;
    };
    // A full bar of 5 stays at 5. Waiting and Lost patients gain nothing. Only the Visit row gains
    // one heart, from 2 to 3.
    const Row rows[] = {{"full bar", EPatientState::InRoom, 5, 5},
                        {"waiting", EPatientState::Waiting, 3, 3},
                        {"lost", EPatientState::Lost, 2, 2},
                        {"visit", EPatientState::Visit, 2, 3}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // Reloaded per row, so the hearts and the room of one row do not leak into the next.
        Load();
        const auto patient = MakePatient();
        patient->AssignRoom(MakeRoom(1));
        patient->GetPatience()->SetValueQuietly(row.before);
        patient->MakeRequest(Medicine, -1.0f);
        // The state is set after the request is made, and Finish then reads this state to decide
        // on the heart.
        patient->SetState(row.state);
        patient->GetRequest()->Finish();
        EXPECT_EQ(Hearts(patient), row.after);
    }
}

TEST_F(PatientRequestTest, DrawsSkipEntriesInTheSameCall) {
    // Eight entries of chance 0.5: with this seed the first draws fail, and
    // the call goes straight on to the first entry that passes.
    const auto config = Config("PatientChance");
    // The replay below assumes exactly eight entries.
    ASSERT_EQ(config->mRequests.size(), 8u);
    unsigned seed = 1;
    size_t first = 0;
    for (;; ++seed) {
        // Each seed's first draws are replayed with the same comparison the patient makes. This
        // counts how many entries fail before one passes.
        Engine::SeedRand(seed);
        first = 0;
        while (first < 8 && 0.5f < static_cast<float>(Engine::Rand()) / 32766.0f) ++first;
        // Only seeds where at least two entries fail and one of the eight passes are kept. This
        // shows that several entries are skipped within one call.
        if (first >= 2 && first < 8) break;
    }
    const auto patient = MakePatient("PatientChance");
    Seat(patient, MakeRoom(1));
    // Reseeding with the found seed makes the patient's draws repeat the replay exactly.
    Engine::SeedRand(seed);
    patient->ContinueTreatment();
    ASSERT_TRUE(patient->GetRequest());
    EXPECT_EQ(KindOf(patient->GetRequest()), config->mRequests[first].mRequestType);
    // Skipped entries are dropped and the chosen one becomes current. Only the entries after it
    // stay pending: with first = 3 that is 8 - 3 - 1 = 4.
    EXPECT_EQ(patient->GetPendingRequests().size(), 8u - first - 1u);
}

TEST_F(PatientRequestTest, TheTreatmentEndsTwoAndAHalfSecondsAfterTheLastNeed) {
    struct Row {
        int hearts;
        EPatientState::TYPE end;
    };
    for (const Row row : {Row{2, EPatientState::Healed}, Row{0, EPatientState::Lost}}) {
        SCOPED_TRACE(row.hearts);
        Load();
        // The list is emptied before the patient is made, so treatment starts with no need left to
        // ask.
        Config("PatientPair")->mRequests.clear();
        const auto patient = MakePatient("PatientPair");
        patient->GetPatience()->SetValueQuietly(row.hearts);
        Seat(patient, MakeRoom(1));
        patient->ContinueTreatment();
        EXPECT_FALSE(patient->GetRequest());
        // 24 steps of 0.1 s is 2.4 s, still short of the end.
        game->Run(24, 0.1f);
        EXPECT_EQ(patient->GetState(), EPatientState::InRoom);
        // Two more steps bring it to 2.6 s, past the 2.5 s mark. The end state follows the hearts:
        // 2 gives Healed, 0 gives Lost.
        game->Run(2, 0.1f);
        EXPECT_EQ(patient->GetState(), row.end);
        // Each ending is recorded once, in the session list that matches it.
        EXPECT_EQ(game->healed.size(), row.end == EPatientState::Healed ? 1u : 0u);
        EXPECT_EQ(game->lost.size(), row.end == EPatientState::Lost ? 1u : 0u);
    }
}

TEST_F(PatientRequestTest, AForeignPetInterruptsAndTheOldNeedComesBackWhole) {
    const auto room = MakeRoom(1);
    const auto patient = MakePatient("PatientAllergic");
    Seat(patient, room);
    patient->ContinueTreatment();
    const auto medicine = patient->GetRequest();
    // The delay is 1.0 (it comes back as 1.0 below), so this update makes the request Active.
    medicine->Update(1.0f);  // active
    // Ten seconds spent, so the time left is below the full 30 and a whole restart can be told
    // apart.
    medicine->Update(10.0f);
    ASSERT_LT(medicine->GetActiveTimeLeft(), 30.0f);

    // The room only compares the pet with the patient's own.
    const auto token = std::make_shared<int>(0);
    // The aliasing constructor makes a non-null pet pointer that shares the lifetime of token. It
    // exists only for the room to compare.
    const std::shared_ptr<TCuravelPet> pet(token, reinterpret_cast<TCuravelPet*>(token.get()));
    room->SetPet(pet);
    EXPECT_EQ(room->GetPet(), pet);
    // Setting a foreign pet cancels the current need and makes a Pet request current.
    EXPECT_EQ(medicine->GetState(), ERequestState::Cancelled);
    const auto request = patient->GetRequest();
    ASSERT_EQ(KindOf(request), Pet);
    ASSERT_FALSE(patient->GetPendingRequests().empty());
    EXPECT_EQ(patient->GetPendingRequests().front().mRequestType, Medicine);
    // The interrupted need is pushed back with its original delay of 1.0, not with the time it had
    // left.
    EXPECT_FLOAT_EQ(patient->GetPendingRequests().front().mDelay, 1.0f);
    // An allergic patient's room sounds the alarm.
    request->Update(0.0f);
    EXPECT_TRUE(room->IsAlarmOn());

    request->Finish();
    // Finishing the pet request brings the medicine back as a new request object.
    const auto back = patient->GetRequest();
    ASSERT_EQ(KindOf(back), Medicine);
    EXPECT_NE(back, medicine);
    back->Update(1.0f);
    // The new request starts from the full 30 s, not from the time the old one had left.
    EXPECT_FLOAT_EQ(back->GetActiveTimeLeft(), 30.0f);

    // Clearing the room's pet asks nothing.
    room->SetPet(nullptr);
    EXPECT_EQ(patient->GetRequest(), back);
}

TEST_F(PatientRequestTest, AnotherRequestListReplacesThePendingOne) {
    struct Row {
        const char* name;
        const char* list;
        EPatientState::TYPE state;
        bool lastRequest;  // the current request was the last of the list
        int current;       // the kind asked afterwards
        size_t pending;
    };
    // An unknown list changes nothing. A known list makes Chart current with one entry pending,
    // also when the pending list was already empty in the Visit state.
    const Row rows[] = {
        {"unknown list", "PatientNobody", EPatientState::InRoom, false, Medicine, 1},
        {"in the room", "PatientPair", EPatientState::InRoom, false, Chart, 1},
        {"after the last need", "PatientPair", EPatientState::Visit, true, Chart, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Load();
        const auto patient = MakePatient();
        Seat(patient, MakeRoom(1));
        patient->ContinueTreatment();
        if (row.lastRequest) {
            // Finishing the only pending need leaves the pending list empty.
            patient->GetRequest()->Finish();
            ASSERT_TRUE(patient->GetPendingRequests().empty());
        }
        patient->SetState(row.state);
        int delayed = 0;
        // A one-second wait whose callback shows whether replacing the list cancels pending waits.
        patient->Wait(1.0f, [&delayed] { ++delayed; });
        patient->ReplaceRequestList(row.list);
        EXPECT_EQ(KindOf(patient->GetRequest()), row.current);
        EXPECT_EQ(patient->GetPendingRequests().size(), row.pending);
        // 1.5 s is past the one-second wait. The callback has fired only if the list was left as
        // it was.
        game->Run(15, 0.1f);
        EXPECT_EQ(delayed, std::string(row.list) == "PatientNobody" ? 1 : 0);
    }
}

TEST_F(PatientRequestTest, TheLaundryIsAskedPastTheParkedRequestAndBringsItBack) {
    const auto room = MakeRoom(1);
    const auto patient = MakePatient();
    patient->AssignRoom(room);
    patient->SetState(EPatientState::Surgery);
    // With a delay of 0, the surgery request activates on the first steps below.
    patient->MakeRequest(Surgery, 0.0f);
    const auto surgery = patient->GetRequest();
    game->Run(2, 0.1f);
    ASSERT_EQ(surgery->GetState(), ERequestState::Active);
    ASSERT_TRUE(surgery->IsShown());

    // Asking for laundry parks the surgery request: it is hidden but not closed, and Laundry
    // becomes current.
    patient->RequestLaundry();
    const auto laundry = patient->GetRequest();
    ASSERT_EQ(KindOf(laundry), Laundry);
    EXPECT_EQ(patient->GetParkedRequest(), surgery);
    EXPECT_FALSE(surgery->IsShown());
    EXPECT_FALSE(surgery->IsClosed());
    int continued = 0;
    patient->WaitForLaundry([&continued] { ++continued; });
    // Waiting for laundry seats the patient in the wheelchair and holds the continuation back.
    EXPECT_TRUE(patient->IsInWheelchair());
    EXPECT_EQ(continued, 0);

    // The session's queue passes over the parked request.
    game->Run(2, 0.1f);
    EXPECT_EQ(laundry->GetState(), ERequestState::Active);
    EXPECT_TRUE(laundry->IsShown());
    EXPECT_EQ(room->GetCurrentRequest(), laundry);
    // Selects the parked request, so the session's queue can be asked to skip it.
    const auto parked = [&patient](const std::shared_ptr<TRequest>& request) {
        return request == patient->GetParkedRequest();
    };
    // The queue is keyed by the patient's name. With the parked request filtered out, the Laundry
    // request is the active one.
    EXPECT_EQ(game->requests.GetActive("Patient01", parked), laundry);

    laundry->Finish();
    // Finishing the laundry runs the continuation once, takes the patient out of the wheelchair
    // and restores the parked surgery request.
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(patient->IsInWheelchair());
    EXPECT_EQ(patient->GetRequest(), surgery);
    EXPECT_FALSE(patient->GetParkedRequest());
    EXPECT_TRUE(surgery->IsShown());
    // The restored request is shown again in the room.
    EXPECT_EQ(room->GetCurrentRequest(), surgery);

    // Without a Laundry request the wait goes on at once.
    patient->WaitForLaundry([&continued] { ++continued; });
    // With no Laundry request current, the continuation runs at once and the wheelchair is not
    // used.
    EXPECT_EQ(continued, 2);
    EXPECT_FALSE(patient->IsInWheelchair());
}

}  // namespace
}  // namespace PatientTest

// The patient's errands with staff on a one-corridor level: the transport
// from the reception to a room, the call to surgery with its withdrawal
// when the patient is lost, and visits; every data error frees the staff,
// and the treatment goes on except where a patient without a paramedic
// spot or a place to be fetched from keeps waiting at the reception.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/CRandom.h"
#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/characters/TPatience.h"
#include "game/world/TReception.h"
#include "tests/game/world/moves/MovesTestSupport.h"

namespace {

using MovesTest::KindOf;

// Request kinds as KindOf reports them and as pending requests store them in mRequestType; every
// expectation on which request a patient is asking compares against these.
constexpr int kMedicine = 0;
constexpr int kLaundry = 3;
constexpr int kSurgery = 5;
constexpr int kVisitor = 6;
constexpr int kReception = 7;

// Fixture for the errand tests: SetUp builds the level once, but the tests that loop over cases
// rebuild game and scene themselves, so both members change mid-test. The reception must be reset
// along with them.
class Errands : public MovesTest::MovesLevel {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        // scene always comes from the game just built; every rebuild below reassigns the pair
        // together so frames drive the current level.
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        // A fixed seed makes any use of the engine's random numbers repeat from run to run, so
        // step counts and timings in these tests stay the same between runs.
        Engine::SeedRand(11);
    }

    // The doctor is registered in game->doctors, which is what AllIdle walks, and starts on the
    // hall node rather than at the surgery.
    std::shared_ptr<TCuravelDoctor> MakeDoctor() {
        auto doctor = TCuravelDoctor::Create(game, Clip("Characters.Doctor"));
        doctor->PlaceAtNode(Node("Floor00Hall"));
        game->doctors.push_back(doctor);
        return doctor;
    }

    // Visitors start on the entrance node, the node a sent-home visitor is expected to end on.
    std::shared_ptr<TCuravelVisitor> MakeVisitor() {
        auto visitor = TCuravelVisitor::Create(game, Clip("Characters.Visitor"));
        visitor->PlaceAtNode(Node("Floor00Entrance"));
        game->visitors.push_back(visitor);
        return visitor;
    }

    // Waiting at reception 00's place 01 with its Reception request, then
    // dropped on room `number`, as the session does.
    std::shared_ptr<TCuravelPatient> DropOnRoom(int number, const std::string& clip = "Patient01") {
        // Created only once per level. Tests that rebuild the game reset the pointer first;
        // otherwise the new patient would take a slot from the old level's reception.
        if (!reception) reception = TReception::Create(0, game);
        auto patient = MakePatient(clip);
        // The slot becomes the patient's place; tests read its mWaitNode before the transport
        // starts, because the place is dropped once the paramedic carries the patient.
        patient->SetPlace(reception->TakeFreeSlot(patient));
        patient->SetState(EPatientState::Waiting);
        const auto room = MakeRoom(number);
        // Both sides of the link are set, the room's occupant and the patient's room, before
        // MoveToPlace runs, since the transport needs the room to exist.
        room->SetOccupant(patient);
        patient->AssignRoom(room);
        // This call queues the transport. Right after it the first transport test expects exactly
        // one paramedic task and a request of kind kReception.
        patient->MoveToPlace();
        return patient;
    }

    // Seated in room `number`, called to surgery as the treatment does.
    std::shared_ptr<TCuravelPatient> CallToSurgery(int number, const std::string& clip = "Patient01") {
        auto patient = MakePatient(clip);
        Seat(patient, MakeRoom(number));
        // Both arguments are null. The surgery request is then made by hand with no delay, as the
        // two separate steps the treatment takes; the patient is in Surgery state right after.
        patient->CallToSurgery(nullptr, nullptr);
        patient->MakeRequest(kSurgery, 0.0f);
        return patient;
    }

    // Seated, calling for a visitor as the treatment does; the call's result.
    bool CallForVisitor(const std::shared_ptr<TCuravelPatient>& patient, int number) {
        Seat(patient, MakeRoom(number));
        // The visitor request is made only when the call was taken, so a refused call leaves the
        // patient seated in its room with no visit request.
        const bool taken = patient->CallForVisitor(nullptr);
        if (taken) patient->MakeRequest(kVisitor, 0.0f);
        return taken;
    }

    // Every staff member and visitor of the session idle.
    bool AllIdle() const {
        // Only IsBusy counts, so a visitor that is walking but not engaged still counts as idle
        // here.
        for (const auto& p : game->paramedics)
            if (p->IsBusy()) return false;
        for (const auto& d : game->doctors)
            if (d->IsBusy()) return false;
        for (const auto& v : game->visitors)
            if (v->IsBusy()) return false;
        return true;
    }

    // Shared by DropOnRoom calls within one built level, so a second dropped patient takes the
    // next free slot of the same reception.
    std::shared_ptr<TReception> reception;
};

// ---- Transport ----

TEST_F(Errands, TransportWheelsThePatientFromItsPlaceIntoItsRoom) {
    const auto paramedic = MakeParamedic();
    const auto patient = DropOnRoom(1);
    // Read now: once the paramedic carries the patient, GetPlace is empty.
    const auto waitNode = patient->GetPlace()->mWaitNode;
    // Kept so its state can still be checked after the patient's current request has moved on to
    // the first treatment need.
    const auto reception7 = patient->GetRequest();
    ASSERT_EQ(KindOf(reception7), kReception);
    EXPECT_EQ(game->paramedicTasks.size(), 1u);
    EXPECT_FALSE(patient->IsTransported());

    // One 0.1 s frame is enough for the idle paramedic to take the queued task and mark the
    // patient as transported.
    Frame(0.1f);
    EXPECT_TRUE(paramedic->IsBusy());
    EXPECT_TRUE(patient->IsTransported());
    EXPECT_EQ(paramedic->GetPatient(), patient);
    // Put on its wait node again; it waits there in state 0 with its request
    // shown while the paramedic comes.
    EXPECT_EQ(patient->GetNode(), waitNode);
    ASSERT_TRUE(StepUntil([&] { return paramedic->IsCarrying(); }));
    EXPECT_EQ(patient->GetState(), EPatientState::Waiting);
    EXPECT_TRUE(reception7->IsShown());
    EXPECT_EQ(patient->GetAction(), EAction::Wheelchair);
    EXPECT_FALSE(patient->GetPlace());

    ASSERT_TRUE(StepUntil([&] { return patient->GetState() == EPatientState::InRoom; }));
    EXPECT_EQ(reception7->GetState(), ERequestState::Finished);
    // Seated means the patient clip was reparented under the room's Patient clip.
    EXPECT_EQ(patient->GetClip()->GetParent(), Clip("Rooms.Room01.Patient"));
    // The treatment began: its first need is asked.
    EXPECT_EQ(KindOf(patient->GetRequest()), kMedicine);
    ASSERT_TRUE(StepUntil([&] { return !paramedic->IsBusy(); }));
    EXPECT_FALSE(paramedic->IsCarrying());
}

TEST_F(Errands, TransportStepsComeInOrder) {
    const auto paramedic = MakeParamedic();
    const auto patient = DropOnRoom(1);
    const auto waitNode = patient->GetPlace()->mWaitNode;
    const auto waiting = patient->GetRequest();
    const auto door = patient->GetRoom()->FindDoor("Left");
    ASSERT_TRUE(door);
    ASSERT_FALSE(door->IsOpen());
    bool seated = false;
    // Each step as seen from outside, in the order the chain must run it.
    const std::vector<std::pair<std::string, std::function<bool()>>> steps = {
        {"paramedic placed on a spot, patient on its wait node",
         [&] {
             // Holds from the start: the paramedic is created on a spot and the patient was just
             // put on its wait node.
             return paramedic->GetNode() && paramedic->GetNode()->mId == "Paramedic" &&
                    patient->GetNode() == waitNode;
         }},
        {"paramedic walks", [&] { return paramedic->IsMoving(); }},
        {"picked up at the wait node",
         [&] { return paramedic->IsCarrying() && paramedic->GetNode() == waitNode; }},
        {"at the room's door",
         [&] { return paramedic->IsCarrying() && paramedic->GetNode() == Node("Floor00Room01Door"); }},
        {"door open", [&] { return door->IsOpen(); }},
        {"seated", [&] {
             // Latched: once this step is seen it is skipped and never evaluated again, so seated
             // stays true. The last two steps need it because an idle paramedic on its spot would
             // match them before the task is even taken.
             seated = patient->GetClip()->GetParent() == Clip("Rooms.Room01.Patient");
             return seated;
         }},
        {"request finished", [&] { return waiting->GetState() == ERequestState::Finished; }},
        {"paramedic back on a spot",
         [&] { return seated && !paramedic->IsMoving() && paramedic->GetNode()->mId == "Paramedic"; }},
        {"paramedic released", [&] { return seated && !paramedic->IsBusy(); }},
        {"in room", [&] { return patient->GetState() == EPatientState::InRoom; }},
    };
    std::vector<std::string> seen;
    float clock = 0.0f;
    float walked = -1.0f;
    ASSERT_TRUE(StepUntil([&] {
        for (const auto& step : steps) {
            // Steps already recorded are skipped, so each name enters seen at most once.
            if (std::find(seen.begin(), seen.end(), step.first) != seen.end()) continue;
            if (!step.second()) continue;
            seen.push_back(step.first);
            // Time when walking was first noticed, in simulated seconds since the first call.
            if (step.first == "paramedic walks") walked = clock;
        }
        // Advanced by the same 0.02 passed as the frame step, so clock counts simulated seconds as
        // long as the predicate runs once per step.
        clock += 0.02f;
        return seen.size() == steps.size();
    }, 0.02f, 20000));
    std::vector<std::string> expected;
    for (const auto& step : steps) expected.push_back(step.first);
    EXPECT_EQ(seen, expected);
    // The paramedic's delay passed before the walk began.
    EXPECT_GE(walked, 1.0f);
    EXPECT_EQ(patient->GetState(), EPatientState::InRoom);
}

TEST_F(Errands, TransportToAnotherFloorEndsThereAndStopsHeartLossAtTheReception) {
    // Without a spot on the room's floor the paramedic goes to any spot.
    const struct {
        bool floorSpot;
        const char* end;
    } cases[] = {{true, "Floor01Paramedic"}, {false, "Floor00Paramedic"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.end);
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        reception.reset();
        // Renaming to "Gone" takes the node away under the name the game looks for.
        if (!c.floorSpot) Rename("Floor01Paramedic", "Gone");
        const auto paramedic = MakeParamedic();
        // Room 3 ends the paramedic on Floor01Paramedic when that spot exists, so it is reached
        // across floors.
        const auto patient = DropOnRoom(3);
        Frame(0.1f);
        ASSERT_TRUE(patient->IsTransported());
        // An expiry while it waits for the wheelchair costs no heart now.
        const int hearts = patient->GetPatience()->GetValue();
        // The request is restarted, then its expiry is delivered by hand. The heart count read
        // just before must be unchanged, because the patient is already being transported.
        patient->GetRequest()->Restart();
        patient->OnRequestExpired(patient->GetRequest());
        EXPECT_EQ(patient->GetPatience()->GetValue(), hearts);
        ASSERT_TRUE(
            StepUntil([&] { return patient->GetState() == EPatientState::InRoom; }, 0.1f, 4000));
        // The paramedic must be both free and standing still, so the check covers where it ends
        // its walk, not where it was released.
        ASSERT_TRUE(StepUntil([&] { return !paramedic->IsBusy() && !paramedic->IsMoving(); }));
        EXPECT_EQ(paramedic->GetNode(), Node(c.end));
    }
}

TEST_F(Errands, TransportWithoutParamedicSpotsOrAPlaceLeavesThePatientWaitingAndFreesTheParamedic) {
    const struct {
        const char* name;
        bool spots;
        bool place;
    } cases[] = {{"no paramedic spots", false, true}, {"no place", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        reception.reset();
        if (!c.spots)
            for (const char* name : {"Floor00Paramedic", "Floor01Paramedic"}) Rename(name, "Gone");
        const auto paramedic = MakeParamedic();
        auto patient = DropOnRoom(1);
        const auto place = patient->GetPlace();
        if (!c.place) {
            // Dropped on its room after it lost its place.
            patient->DetachFromPlace();
            game->paramedicTasks.clear();
            patient->MoveToPlace();
        }
        const auto waiting = patient->GetRequest();
        ASSERT_EQ(KindOf(waiting), kReception);
        // Recorded so the patient can be shown not to have been moved by the failed transport.
        const auto standsOn = patient->GetNode();
        // 50 frames of 0.1 s, five simulated seconds, far longer than the paramedic needs to take
        // the task.
        Frames(50, 0.1f);
        // The paramedic took the task and is free again, not carrying.
        EXPECT_TRUE(game->paramedicTasks.empty());
        EXPECT_FALSE(paramedic->IsBusy());
        EXPECT_FALSE(paramedic->IsCarrying());
        EXPECT_FALSE(paramedic->GetPatient());
        // The patient waits where it stood, in state 0, with its request.
        EXPECT_TRUE(patient->IsTransported());
        EXPECT_EQ(patient->GetState(), EPatientState::Waiting);
        EXPECT_EQ(patient->GetRequest(), waiting);
        EXPECT_NE(waiting->GetState(), ERequestState::Finished);
        EXPECT_TRUE(waiting->IsShown());
        EXPECT_EQ(patient->GetNode(), standsOn);
        EXPECT_NE(patient->GetClip()->GetParent(), Clip("Rooms.Room01.Patient"));
        EXPECT_NE(patient->GetAction(), EAction::Wheelchair);
        // Only a patient that kept its place is expected back on that place's wait node.
        if (c.place) {
            EXPECT_EQ(patient->GetPlace(), place);
            EXPECT_EQ(patient->GetNode(), place->mWaitNode);
        }
    }
}

TEST_F(Errands, TransportWithoutADoorNodeSeatsThePatientAtOnce) {
    // Without the door node the paramedic is free again and the patient is seated within a single
    // frame.
    Rename("Floor00Room01Door", "Gone");
    const auto paramedic = MakeParamedic();
    const auto patient = DropOnRoom(1);
    const auto waiting = patient->GetRequest();
    Frame(0.1f);
    EXPECT_FALSE(paramedic->IsBusy());
    EXPECT_EQ(patient->GetState(), EPatientState::InRoom);
    EXPECT_EQ(waiting->GetState(), ERequestState::Finished);
    EXPECT_EQ(KindOf(patient->GetRequest()), kMedicine);
    EXPECT_FALSE(patient->GetPlace());
}

TEST_F(Errands, TransportWithoutARoomReleasesTheParamedic) {
    const auto paramedic = MakeParamedic();
    // The reception and place are set up by hand, as DropOnRoom does, but no room is assigned.
    // MoveToPlace then finds no room to transport to.
    reception = TReception::Create(0, game);
    auto patient = MakePatient("Patient01");
    patient->SetPlace(reception->TakeFreeSlot(patient));
    patient->SetState(EPatientState::Waiting);
    patient->MoveToPlace();
    Frame(0.1f);
    EXPECT_FALSE(paramedic->IsBusy());
    EXPECT_FALSE(patient->IsTransported());
    EXPECT_EQ(patient->GetState(), EPatientState::Waiting);
    EXPECT_TRUE(patient->GetPlace());
}

// ---- Surgery ----

TEST_F(Errands, SurgeryRunsWithOneParamedicAndOneDoctorAndASecondPatientWaits) {
    const auto paramedic = MakeParamedic();
    const auto first = CallToSurgery(1);
    const auto second = CallToSurgery(2, "Patient02");
    EXPECT_EQ(first->GetState(), EPatientState::Surgery);
    // The paramedic takes the first call but cannot go on: no doctor exists yet, so exactly one
    // doctor task is waiting.
    Frame(0.1f);
    // The paramedic waits engaged, without walking, for a doctor.
    EXPECT_TRUE(paramedic->IsBusy());
    EXPECT_EQ(game->doctorTasks.size(), 1u);
    // Half a second of frames with no movement shows the paramedic stays engaged in place rather
    // than walking off.
    Frames(5, 0.1f);
    EXPECT_FALSE(paramedic->IsMoving());
    EXPECT_FALSE(first->GetEscort());
    // A doctor created late still picks up the waiting doctor task within one frame, and only then
    // is the paramedic made the patient's escort.
    const auto doctor = MakeDoctor();
    Frame(0.1f);
    EXPECT_TRUE(doctor->IsBusy());
    EXPECT_EQ(first->GetEscort(), paramedic);

    // The laundry stands in for the surgery request once it is fetched.
    ASSERT_TRUE(StepUntil([&] { return KindOf(first->GetRequest()) == kLaundry; }));
    // The surgery request is parked, not finished, while the laundry is asked; it is finished only
    // when the patient is back in its room.
    const auto surgery = first->GetParkedRequest();
    ASSERT_EQ(KindOf(surgery), kSurgery);
    // Not done: they stop at the corridor's "Wait" node.
    ASSERT_TRUE(StepUntil([&] { return first->IsInWheelchair(); }, 0.1f, 4000));
    EXPECT_EQ(paramedic->GetNode(), Node("Floor00Middle"));
    ASSERT_TRUE(StepUntil([&] { return !doctor->IsBusy(); }));
    EXPECT_EQ(paramedic->GetNode(), Node("Floor00Middle"));
    // The second patient is still unescorted although the doctor is free: the single paramedic
    // stays with the first patient until it is back.
    EXPECT_EQ(second->GetState(), EPatientState::Surgery);
    EXPECT_FALSE(second->GetEscort());
    // Finishing the laundry by hand is what lets the escort take the patient from the wait node
    // back to its room.
    first->GetRequest()->Finish();

    ASSERT_TRUE(StepUntil([&] { return first->GetState() == EPatientState::InRoom; }));
    EXPECT_EQ(surgery->GetState(), ERequestState::Finished);
    // The next need; the second patient gets the paramedic only now.
    EXPECT_EQ(KindOf(first->GetRequest()), kMedicine);
    ASSERT_TRUE(StepUntil([&] { return second->GetEscort() == paramedic; }));
}

TEST_F(Errands, SurgeryWithTheLaundryDoneEarlyGoesStraightBack) {
    MakeParamedic();
    MakeDoctor();
    const auto patient = CallToSurgery(1);
    ASSERT_TRUE(StepUntil([&] { return KindOf(patient->GetRequest()) == kLaundry; }));
    patient->GetRequest()->Finish();
    // Finishing the laundry early brings the parked surgery request straight back as the current
    // one, and the patient never stops in the wheelchair on the way back.
    EXPECT_EQ(KindOf(patient->GetRequest()), kSurgery);
    ASSERT_TRUE(StepUntil([&] { return patient->GetState() == EPatientState::InRoom; }, 0.1f, 4000));
    EXPECT_FALSE(patient->IsInWheelchair());
    ASSERT_TRUE(StepUntil([&] { return AllIdle(); }));
}

TEST_F(Errands, SurgeryStartsWhenTheSecondOfDoctorAndPatientArrives) {
    // A fast doctor is at its place before the patient is wheeled in; a slow
    // one comes after the paramedic has left it in the surgery room. Either
    // way the operation starts only once both are there.
    const struct {
        const char* name;
        float doctorSpeed;
        bool doctorFirst;
    } cases[] = {{"doctor first", 1000.0f, true}, {"patient first", 10.0f, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        // The speed is changed in the rebuilt game's config before the doctor is created.
        game->config->GetCharacterConfig("Doctor")->mSpeed = c.doctorSpeed;
        const auto paramedic = MakeParamedic();
        const auto doctor = MakeDoctor();
        const auto patient = CallToSurgery(1);
        const auto surgery = patient->GetRequest();
        // All times are in simulated seconds, with -1 meaning not yet seen. Each is recorded from
        // clock before it is advanced, so both arrivals share one time base.
        float clock = 0.0f;
        float doctorAt = -1.0f;
        float patientAt = -1.0f;
        float pickedUpAgain = -1.0f;
        ASSERT_TRUE(StepUntil([&] {
            if (doctorAt < 0.0f && !doctor->IsMoving() &&
                doctor->GetNode() == Node("Floor00SurgeryPlace"))
                doctorAt = clock;
            // Left in the surgery room: the laundry is asked, the paramedic
            // carries nobody and has gone on from the room's door.
            const bool laundry = KindOf(patient->GetRequest()) == kLaundry;
            // The patient counts as arrived once laundry is asked and the paramedic carries nobody
            // and has moved on from the room's door.
            if (patientAt < 0.0f && laundry && !paramedic->IsCarrying() &&
                paramedic->GetNode() != Node("Floor00Room01Door"))
                patientAt = clock;
            // Once the patient has arrived, any laundry request is finished at once, so only the
            // operation holds up the return.
            if (patientAt >= 0.0f && laundry) patient->GetRequest()->Finish();
            if (patientAt >= 0.0f && pickedUpAgain < 0.0f && paramedic->IsCarrying())
                pickedUpAgain = clock;
            clock += 0.1f;
            return patient->GetState() == EPatientState::InRoom;
        }, 0.1f, 8000));
        ASSERT_GE(doctorAt, 0.0f);
        ASSERT_GE(patientAt, 0.0f);
        EXPECT_EQ(doctorAt < patientAt, c.doctorFirst);
        // The operation's time runs from the later arrival.
        const float operation = doctor->GetSurgeryTime();
        // Worked case: with an operation time of 3 and the later arrival at 12.0, the new pick-up
        // must come at 14.95 or later; the 0.05 leaves room for rounding in the float clock.
        EXPECT_GE(pickedUpAgain - std::max(doctorAt, patientAt), operation - 0.05f);
        EXPECT_EQ(surgery->GetState(), ERequestState::Finished);
        EXPECT_EQ(KindOf(patient->GetRequest()), kMedicine);
        ASSERT_TRUE(StepUntil([&] { return AllIdle(); }, 0.1f, 8000));
        // A doctor back at rest has its clip returned under Characters.
        EXPECT_EQ(doctor->GetClip()->GetParent(), Clip("Characters"));
    }
}

TEST_F(Errands, APatientLostDuringTheSurgeryCallFreesEveryone) {
    const struct {
        const char* name;
        // Phases without a doctor get one only after the patient is lost, so the waiting doctor
        // task meets a lost patient.
        bool doctor;                      // a doctor from the start
        std::function<bool(const std::shared_ptr<TCuravelPatient>&)> until;
    } phases[] = {
        {"queued", true, [](const auto&) { return true; }},
        {"paramedic waits for a doctor", false,
         [this](const auto&) { return !game->doctorTasks.empty(); }},
        {"paramedic on its way", true, [](const auto& p) { return p->GetEscort() != nullptr; }},
        {"wheeled to surgery", true,
         [](const auto& p) { return KindOf(p->GetRequest()) == kLaundry; }},
        {"operated on", true,
         [this](const auto& p) {
             // Safe to read front(): this phase creates its doctor before the call.
             const auto& doctor = game->doctors.front();
             const auto escort = p->GetEscort();
             return KindOf(p->GetRequest()) == kLaundry && escort && !escort->IsCarrying() &&
                    escort->GetNode() != Node("Floor00Room01Door") &&
                    !doctor->IsMoving() && doctor->GetNode() == Node("Floor00SurgeryPlace");
         }},
        {"at the wait node", true, [](const auto& p) { return p->IsInWheelchair(); }},
    };
    for (const auto& phase : phases) {
        SCOPED_TRACE(phase.name);
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        MakeParamedic();
        if (phase.doctor) MakeDoctor();
        const auto patient = CallToSurgery(1);
        ASSERT_TRUE(StepUntil([&] { return phase.until(patient); }, 0.1f, 4000));
        // The loss is applied in the middle of whichever errand step the phase stopped at.
        patient->SetState(EPatientState::Lost);
        if (!phase.doctor) MakeDoctor();
        // The nurse serves whatever it asks, so it may go.
        ASSERT_TRUE(StepUntil([&] {
            // Open requests are finished as they appear, so the lost patient can reach the point
            // where it has left its place.
            if (const auto request = patient->GetRequest())
                if (!request->IsClosed()) request->Finish();
            return AllIdle() && patient->HasLeftPlace() && game->paramedicTasks.empty() &&
                   game->doctorTasks.empty();
        }, 0.1f, 4000));
        EXPECT_EQ(patient->GetState(), EPatientState::Lost);
        // Ten more simulated seconds must not restart any errand or change the lost state.
        Frames(100, 0.1f);
        EXPECT_TRUE(AllIdle());
        EXPECT_EQ(patient->GetState(), EPatientState::Lost);
    }
}

TEST_F(Errands, SurgeryDataErrorsFreeTheStaffAndTheTreatmentGoesOn) {
    const struct {
        const char* name;
        std::vector<std::string> renamed;
    } cases[] = {
        {"no paramedic spots", {"Floor00Paramedic", "Floor01Paramedic"}},
        {"no surgery node", {"Floor00Surgery"}},
        {"no doctor's place", {"Floor00SurgeryPlace"}},
        {"no door node", {"Floor00Room01Door"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        for (const auto& name : c.renamed) Rename(name, "Gone");
        MakeParamedic();
        MakeDoctor();
        const auto patient = CallToSurgery(1);
        const auto surgery = patient->GetRequest();
        Frames(3, 0.1f);
        EXPECT_TRUE(AllIdle());
        EXPECT_FALSE(patient->GetEscort());
        EXPECT_EQ(patient->GetState(), EPatientState::InRoom);
        // A failed surgery is cancelled, not finished. The treatment then moves on to its next
        // need instead of retrying.
        EXPECT_EQ(surgery->GetState(), ERequestState::Cancelled);
        EXPECT_EQ(KindOf(patient->GetRequest()), kMedicine);
    }
}

// ---- Visits ----

TEST_F(Errands, AVisitEndsWhenTheRoomIsServedAfterItsTime) {
    const auto visitor = MakeVisitor();
    const auto patient = MakePatient("Patient01");
    const auto other = MakePatient("Patient02");
    ASSERT_TRUE(CallForVisitor(patient, 1));
    EXPECT_EQ(patient->GetState(), EPatientState::Visit);
    EXPECT_TRUE(visitor->IsBusy());
    // One visitor: the second call is refused and changes nothing.
    EXPECT_FALSE(CallForVisitor(other, 2));
    EXPECT_EQ(other->GetState(), EPatientState::InRoom);

    // Served before the visit time has run out: nothing ends.
    ASSERT_TRUE(StepUntil([&] { return !visitor->IsMoving(); }));
    EXPECT_EQ(visitor->GetClip()->GetParent(), Clip("Rooms.Room01.Visitor"));
    EXPECT_EQ(visitor->GetNode(), Node("Floor00Room01Spot"));
    // Serving before the visit time has run out returns false and ends nothing.
    EXPECT_FALSE(game->ServeRoom(patient));
    ASSERT_TRUE(StepUntil([&] { return patient->IsRequestExpired(); }, 0.1f, 4000));
    EXPECT_TRUE(visitor->IsBusy());
    EXPECT_EQ(patient->GetState(), EPatientState::Visit);
    const auto visit = patient->GetRequest();
    // After expiry serving succeeds; the visitor then leaves the room and the visit request ends
    // finished.
    EXPECT_TRUE(game->ServeRoom(patient));
    ASSERT_TRUE(StepUntil([&] { return !visitor->IsBusy(); }));
    EXPECT_EQ(visitor->GetClip()->GetParent(), Clip("Characters"));
    EXPECT_EQ(patient->GetState(), EPatientState::InRoom);
    EXPECT_EQ(visit->GetState(), ERequestState::Finished);
}

TEST_F(Errands, AVisitorIsOfferedOnlyWhenIdleAndARefusedCallRetries) {
    const auto visitor = MakeVisitor();
    const auto first = MakePatient("Patient01", "Visited");
    const auto second = MakePatient("Patient02", "Visited");
    Seat(first, MakeRoom(1));
    Seat(second, MakeRoom(2));
    // Walking, though not busy: no visit.
    visitor->MoveTo(Node("Floor00Hall"), nullptr);
    EXPECT_FALSE(first->CallForVisitor(nullptr));
    ASSERT_TRUE(StepUntil([&] { return !visitor->IsMoving(); }));

    // The idle visitor goes to the first patient. The second keeps a pending visitor request at
    // the front of its queue instead of a visit.
    first->ContinueTreatment();
    second->ContinueTreatment();
    EXPECT_EQ(first->GetState(), EPatientState::Visit);
    EXPECT_EQ(second->GetState(), EPatientState::InRoom);
    ASSERT_FALSE(second->GetPendingRequests().empty());
    EXPECT_EQ(second->GetPendingRequests().front().mRequestType, kVisitor);
    const size_t offers = game->offeredVisitorTasks.size();
    // No new offer within 2.4 simulated seconds, then exactly one after 2.6, so the refused call
    // is offered again between those times.
    Frames(24, 0.1f);
    EXPECT_EQ(game->offeredVisitorTasks.size(), offers);
    Frames(2, 0.1f);
    EXPECT_EQ(game->offeredVisitorTasks.size(), offers + 1);
    EXPECT_EQ(second->GetState(), EPatientState::InRoom);
}

TEST_F(Errands, ALostPatientSendsItsVisitorHomeAndStaysLost) {
    // The loss comes either while the visit still runs or after its time has run out; both must
    // send the visitor home.
    for (const bool expired : {false, true}) {
        SCOPED_TRACE(expired ? "after the visit time" : "before it");
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        const auto visitor = MakeVisitor();
        MakeParamedic();
        const auto patient = MakePatient("Patient01");
        ASSERT_TRUE(CallForVisitor(patient, 1));
        if (expired)
            ASSERT_TRUE(StepUntil([&] { return patient->IsRequestExpired(); }, 0.1f, 4000));
        else
            Frames(10, 0.1f);
        patient->SetState(EPatientState::Lost);
        ASSERT_TRUE(StepUntil([&] { return !visitor->IsBusy(); }, 0.1f, 4000));
        // Sent home means the visitor ends on a node whose id is Entrance.
        EXPECT_EQ(visitor->GetNode()->mId, "Entrance");
        EXPECT_EQ(patient->GetState(), EPatientState::Lost);
    }
}

TEST_F(Errands, ARoomWithoutVisitNodesDropsTheVisit) {
    const std::vector<std::vector<std::string>> cases = {
        {"Floor00Room01Spot"}, {"Floor00Room01Door"}, {"Floor00Entrance", "Floor01Entrance"}};
    for (const auto& nodes : cases) {
        SCOPED_TRACE(nodes.front());
        game = Build("ErrandsLevel.xml");
        scene = game->screen->GetScene();
        for (const auto& node : nodes) Rename(node, "Gone");
        const auto visitor = MakeVisitor();
        const auto patient = MakePatient("Patient01", "Visited");
        Seat(patient, MakeRoom(1));
        patient->ContinueTreatment();
        // Two frames are enough for the visit to be dropped. The visitor stays free and the
        // treatment moves on to the medicine need.
        Frames(2, 0.1f);
        EXPECT_FALSE(visitor->IsBusy());
        EXPECT_EQ(patient->GetState(), EPatientState::InRoom);
        EXPECT_EQ(KindOf(patient->GetRequest()), kMedicine);
    }
}

}  // namespace

// The whole road of one patient on a two-floor level: it arrives by
// ambulance, waits at the reception, is dropped on its room and wheeled
// there, is served, called to surgery and visited, and leaves healed; or,
// left unserved, is lost and taken out by the paramedic.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CRandom.h"
#include "game/characters/TCuravelDoctor.h"
#include "game/characters/TCuravelNurse.h"
#include "game/characters/TCuravelParamedic.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TCuravelVisitor.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/support/HarnessTest.h"
#include "game/world/TCuravelAmbulance.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "game/world/TElevator.h"
#include "game/world/TItem.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace {

constexpr float kFrame = 0.1f;

class Road : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        Engine::SeedRand(5);
        game = Build("RoadLevel.xml");
        scene = game->screen->GetScene();
        elevator = TElevator::Create("ElevatorShaft01", game);
        game->elevators = {nullptr, elevator};
        game->surgeryRoom = TCuravelSurgeryRoom::Create(game, Clip("SurgeryRoom"));
        for (const int number : {1, 2}) {
            const auto room = game->MakeRoom(number);
            game->roomFloors[number] = room->GetFloorNumber();
        }
        reception = TReception::Create(0, game);
        game->receptions.push_back(reception);
        nurse = TCuravelNurse::Create(game, Clip("Characters.Nurse"));
        ASSERT_TRUE(nurse);
        nurse->PlaceAtNode(Node("Floor00Hall"));
        game->nurse = nurse;
        paramedic = TCuravelParamedic::Create(game, Clip("Characters.Paramedic"));
        paramedic->PlaceAtNode(Node("Floor00Paramedic"));
        game->paramedics.push_back(paramedic);
        doctor = TCuravelDoctor::Create(game, Clip("Characters.Doctor"));
        doctor->PlaceAtNode(Node("Floor01Paramedic"));
        game->doctors.push_back(doctor);
        visitor = TCuravelVisitor::Create(game, Clip("Characters.Visitor"));
        visitor->PlaceAtNode(Node("Floor00Entrance"));
        game->visitors.push_back(visitor);
        ambulance = TCuravelAmbulance::Create(Clip("Ambulance"), game);
    }

    void TearDown() override {
        patient.reset();
        game.reset();
        HarnessTest::TearDown();
    }

    std::shared_ptr<Engine::TGraphNode> Node(const std::string& name) const {
        return scene->GetGraphs().front().FindNodeByName(name);
    }
    std::shared_ptr<Engine::Clip> Clip(const std::string& path) const {
        return scene->FindClip("_root." + path);
    }

    // The ambulance brings the Road patient to reception place 01.
    void Arrive() {
        const auto record = std::dynamic_pointer_cast<TCuravelPatientConfig>(
            game->config->GetCustomerConfig("PatientRoad"));
        patient = std::make_shared<TCuravelPatient>();
        ASSERT_TRUE(patient->Setup(patient, game, Clip("Characters.Patient01"), record));
        ambulance->Arrive([this] {
            game->patients.push_back(patient);
            patient->SetPlace(reception->TakeFreeSlot(patient));
            patient->SetState(EPatientState::Waiting);
        });
        ASSERT_TRUE(Until([&] { return patient->GetPlace() != nullptr; }));
    }

    // The player drops the patient on a room, as the session orders it.
    void DropOnRoom(int number = 1) {
        const auto room = game->FindRoom(number);
        room->SetOccupant(patient);
        patient->AssignRoom(room);
        patient->MoveToPlace();
    }

    // A frame of the level: the elevator and the ambulance, then the
    // session; the patient's states are recorded as they change.
    void Frame() {
        elevator->Update(kFrame);
        ambulance->Update(kFrame);
        game->Step(kFrame);
        const int state = patient ? patient->GetState() : -1;
        if (patient && (states.empty() || states.back() != state)) states.push_back(state);
        if (paramedic->IsRidingElevator()) paramedicRode = true;
        if (doctor->GetClip()->GetParent() == Clip("SurgeryRoom.Interior")) doctorInside = true;
    }

    template <class Done>
    bool Until(Done done, int limit = 6000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            Frame();
        }
        return done();
    }

    bool AllIdle() const {
        return !paramedic->IsBusy() && !doctor->IsBusy() && !visitor->IsBusy();
    }

    int Count(const std::string& sound) const {
        const auto& sounds = game->screen->sounds;
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), sound));
    }

    std::shared_ptr<GameTest::FakeCuravel> game;
    std::shared_ptr<Engine::Scene> scene;
    std::shared_ptr<TElevator> elevator;
    std::shared_ptr<TReception> reception;
    std::shared_ptr<TCuravelNurse> nurse;
    std::shared_ptr<TCuravelParamedic> paramedic;
    std::shared_ptr<TCuravelDoctor> doctor;
    std::shared_ptr<TCuravelVisitor> visitor;
    std::shared_ptr<TCuravelAmbulance> ambulance;
    std::shared_ptr<TCuravelPatient> patient;
    std::vector<int> states;
    bool paramedicRode = false;
    bool doctorInside = false;
};

TEST_F(Road, ServedThroughSurgeryAndAVisitThePatientLeavesHealed) {
    Arrive();
    EXPECT_EQ(Count("SOUND_H_NEW_PATIENT"), 1);
    DropOnRoom();
    const std::weak_ptr<TCuravelPatient> weak = patient;
    // The nurse serves every need as soon as it shows; the visit only once
    // its time has run out.
    ASSERT_TRUE(Until([&] {
        game->ServeRoom(patient);
        return patient->HasLeftPlace();
    }));
    // As seen frame by frame: the surgery's end calls for the visitor at
    // once, so state 3 between them lasts no frame.
    EXPECT_EQ(states, (std::vector<int>{EPatientState::Waiting, EPatientState::InRoom,
                                        EPatientState::Surgery, EPatientState::Visit,
                                        EPatientState::InRoom, EPatientState::Healed}));
    // The surgery took the elevator up and back.
    EXPECT_TRUE(paramedicRode);
    // The doctor operated inside the surgery room and went home.
    EXPECT_TRUE(doctorInside);
    EXPECT_EQ(doctor->GetClip()->GetParent(), Clip("Characters"));
    EXPECT_EQ(Count("SOUND_H_REQUEST_DONE"), 1);
    EXPECT_EQ(game->healed.size(), 1u);
    EXPECT_EQ(game->patientsLost, 0);
    EXPECT_FALSE(patient->GetParkedRequest());
    EXPECT_TRUE(!patient->GetRequest() || patient->GetRequest()->IsClosed());
    ASSERT_TRUE(Until([&] { return AllIdle(); }));
    Frame();
    EXPECT_TRUE(game->paramedicTasks.empty());
    EXPECT_TRUE(game->doctorTasks.empty());
    EXPECT_TRUE(game->patients.empty());
    // Nothing but the session's record holds the patient once it has gone.
    game->healed.clear();
    game->movableEffects.clear();
    // Its visit's task, kept as a record, holds it too.
    game->offeredVisitorTasks.clear();
    patient.reset();
    Frame();
    EXPECT_TRUE(weak.expired());
}

TEST_F(Road, ARoomUpstairsIsReachedByTheElevator) {
    Arrive();
    DropOnRoom(2);
    ASSERT_TRUE(Until([&] { return patient->GetState() == EPatientState::InRoom; }));
    EXPECT_TRUE(paramedicRode);
    EXPECT_EQ(patient->GetClip()->GetParent(), Clip("Rooms.Room02.Patient"));
    // Released on the room's floor, not back at the reception's.
    EXPECT_FALSE(paramedic->IsBusy());
    EXPECT_FALSE(paramedic->IsMoving());
    EXPECT_EQ(paramedic->GetNode(), Node("Floor01Paramedic"));
}

TEST_F(Road, UnservedThePatientIsLostAndLeavesWithTheParamedic) {
    Arrive();
    DropOnRoom();
    const std::weak_ptr<TCuravelPatient> weak = patient;
    ASSERT_TRUE(Until([&] { return patient->GetState() == EPatientState::Lost; }));
    EXPECT_EQ(states, (std::vector<int>{EPatientState::Waiting, EPatientState::InRoom,
                                        EPatientState::Lost}));
    EXPECT_EQ(game->patientsLost, 1);
    EXPECT_TRUE(game->healed.empty());
    // The paramedic fetches it; the nurse only takes its laundry out.
    ASSERT_TRUE(Until([&] {
        const auto request = patient->GetRequest();
        const auto item = request ? request->GetItem() : nullptr;
        if (item && item->GetType() == 8) game->ServeRoom(patient);
        return patient->HasLeftPlace() && AllIdle();
    }));
    EXPECT_EQ(patient->GetState(), EPatientState::Lost);
    EXPECT_EQ(Count("SOUND_H_REQUEST_DONE"), 0);
    EXPECT_TRUE(game->paramedicTasks.empty());
    EXPECT_TRUE(game->patients.empty());
    game->lost.clear();
    patient.reset();
    Frame();
    EXPECT_TRUE(weak.expired());
}

}  // namespace

#pragma once
// The patient tests' level: the harness session over PatientLevel.xml, its
// two treatment rooms registered on floor 1, and patients made from the
// library's "Patient" template as the session makes them. The session's
// teardown drops every chain a patient still holds.
#include <cstdio>
#include <memory>
#include <string>

#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/shell/TTutorial.h"
#include "game/support/HarnessTest.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TItem.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "tests/game/world/WorldTestSupport.h"

namespace PatientTest {

using ClipPtr = std::shared_ptr<Engine::Clip>;
using PatientPtr = std::shared_ptr<TCuravelPatient>;

// Request kinds.
enum Kind {
    Medicine = 0, Syringe = 1, Laundry = 3, Chart = 4, Surgery = 5, Visitor = 6, Reception = 7,
    LaundryOut = 8, Pills = 10, Bucket = 12, Adhd = 13, Heal = 14, Scream = 15, IceCream = 16,
    Pet = 17, Heart = 18
};

inline int KindOf(const std::shared_ptr<TRequest>& request) {
    const auto item = request ? request->GetItem() : nullptr;
    return item ? item->GetType() : -1;
}

// A patient whose staff-set flags a test sets as the errands would.
class ProbePatient : public TCuravelPatient {
public:
    void SetTransported(bool on) { mTransported = on ? 1 : 0; }
    void SetEscort(const std::shared_ptr<TCuravelParamedic>& escort) { mEscort = escort; }
};
using ProbePtr = std::shared_ptr<ProbePatient>;

class PatientLevel : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        Load();
    }

    // (Re)builds the session; a test changes the application's stage first.
    void Load() {
        game = Build("PatientLevel.xml");
        scene = game->screen->GetScene();
    }

    std::shared_ptr<TCuravelPatientConfig> Config(const std::string& name) const {
        return std::dynamic_pointer_cast<TCuravelPatientConfig>(
            game->config->GetCustomerConfig(name));
    }

    // Room "Room%02d" of its record, registered on floor 1.
    std::shared_ptr<TCuravelRoom> MakeRoom(int number) {
        char name[16];
        std::snprintf(name, sizeof name, "Room%02d", number);
        const auto config =
            std::dynamic_pointer_cast<TCuravelRoomConfig>(game->config->GetRoomConfig(name));
        if (!config) return nullptr;
        auto room = TCuravelRoom::Create(game, config);
        game->rooms[number] = room;
        game->roomFloors[number] = 1;
        return room;
    }

    // A copy of the template under "_root.Characters", as the session makes
    // patient clips; the patient joins the session's list.
    ProbePtr MakePatient(const std::string& config = "PatientPlain",
                         const std::string& name = "Patient01") {
        const ClipPtr characters = scene->FindClip("_root.Characters");
        const ClipPtr clip = characters->AddChildClip(scene->FindClip("_library.Patient"));
        clip->SetName(name);
        auto patient = std::make_shared<ProbePatient>();
        if (!patient->Setup(patient, game, clip, Config(config))) return nullptr;
        game->patients.push_back(patient);
        return patient;
    }

    // The fixture's one-step tutorial, showing its step.
    void StartTutorial() {
        game->tutorial = TTutorial::Create(game, "", nullptr, nullptr);
        ASSERT_TRUE(game->tutorial);
        game->tutorial->NextStep(nullptr);
        ASSERT_TRUE(game->tutorial->HasCurrentStep());
        ASSERT_FALSE(game->tutorial->IsCurrentStepHidden());
    }

    // Seated in the room as the session and the moves leave it: assigned,
    // the room's occupant, in state 3.
    void Seat(const PatientPtr& patient, const std::shared_ptr<TCuravelRoom>& room) {
        patient->AssignRoom(room);
        room->SetOccupant(patient);
        patient->SetState(EPatientState::InRoom);
    }

    static int Hearts(const PatientPtr& patient) { return patient->GetPatience()->GetValue(); }

    std::shared_ptr<GameTest::FakeCuravel> game;
    std::shared_ptr<Engine::Scene> scene;
};

}  // namespace PatientTest

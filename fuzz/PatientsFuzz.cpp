// A level scene from the input, with the harness session over it: its
// receptions read from the waypoint graph, a treatment room for every room
// record, and a patient for every patient record whose template clip is in
// the library. Patients take places, are sent to rooms, have their requests
// met, left to expire or replaced, and the level runs for 300 frames; the
// session then tears down in the middle of whatever chains are left. The
// scene is served by the confined pak interface.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/CRandom.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/characters/TCuravelPatient.h"
#include "game/characters/TPatience.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelPatientConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/support/FakeCuravel.h"
#include "game/world/TCuravelRequest.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TReception.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace {

constexpr int kMaxReceptions = 8;
constexpr size_t kMaxPatients = 12;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("level.xml", std::string(reinterpret_cast<const char*>(data), size));
    auto scene = Engine::Scene::Create();
    scene->Load("level.xml");
    auto application = std::make_shared<GameTest::TestApplication>();
    auto game = GameTest::FakeCuravel::Create(
        application, GameTest::RecordingGameScreen::Create(application, scene));
    game->BuildConfig();
    Engine::SeedRand(static_cast<unsigned>(size));

    for (int number = 0; number < kMaxReceptions; ++number) {
        auto reception = TReception::Create(number, game);
        if (!reception) break;
        game->receptions.push_back(reception);
    }
    for (const auto& entry : game->config->GetRoomConfigs()) {
        const auto config = std::dynamic_pointer_cast<TCuravelRoomConfig>(entry.second);
        if (config) game->rooms[config->mRoomIndex] = TCuravelRoom::Create(game, config);
    }
    const auto root = scene->GetRootClip();
    for (const auto& entry : game->config->GetCharacterConfigs()) {
        const auto config = std::dynamic_pointer_cast<TCuravelPatientConfig>(entry.second);
        const auto patientTemplate =
            config ? scene->FindClip("_library." + config->mTemplate) : nullptr;
        if (!patientTemplate || !root || game->patients.size() >= kMaxPatients) continue;
        const auto clip = root->AddChildClip(patientTemplate);
        if (!clip) continue;
        clip->SetName("Patient" + std::to_string(game->patients.size()));
        auto patient = TCuravelPatient::Create(game, clip, config);
        if (!patient) continue;
        for (const auto& reception : game->receptions) {
            if (const auto place = reception->TakeFreeSlot(patient)) {
                patient->SetPlace(place);
                break;
            }
        }
        patient->SetState(EPatientState::Waiting);
        game->patients.push_back(patient);
    }

    for (int frame = 0; frame < 300; ++frame) {
        const auto patients = game->patients;
        for (size_t i = 0; i < patients.size(); ++i) {
            const auto& patient = patients[i];
            const int at = frame + static_cast<int>(i) * 7;
            if (at % 40 == 10 && !game->rooms.empty()) {
                auto room = game->rooms.begin();
                std::advance(room, static_cast<long>(i % game->rooms.size()));
                patient->AssignRoom(room->second);
                room->second->SetOccupant(patient);
                patient->SetState(EPatientState::InRoom);
                patient->ContinueTreatment();
            } else if (at % 40 == 25) {
                if (const auto request = patient->GetRequest()) request->Finish();
            } else if (at % 97 == 50) {
                patient->ReplaceRequestList(i % 2 ? "PatientPair" : patient->GetClip()->GetName());
            } else if (at % 61 == 30) {
                patient->ChangeFloorPatience(i % 2 ? 5 : -2);
                patient->RequestLaundry();
            }
        }
        game->Step(1.0f / 10.0f);
    }
    return 0;
}

// A level scene from the input, built into the medical centre's rooms as
// the level build does: a treatment room for every room record, paired by
// "Pair", the surgery room on "_root.SurgeryRoom" with a doctor on
// "_root.Doctor", and a department for every root clip named
// "Department...". Patients come and go, doors open and close, splashes
// start twice and the rooms run for 300 frames. The scene is served by the
// confined pak interface.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzCuravelSession.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/characters/TCuravelDoctor.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/world/TCuravel.h"
#include "game/world/TCuravelDepartment.h"
#include "game/world/TCuravelRoom.h"
#include "game/world/TCuravelSurgeryRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "scene/TGraph.h"
#include "tests/game/world/LevelGame.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("level.xml", std::string(reinterpret_cast<const char*>(data), size));
    auto scene = Engine::Scene::Create();
    scene->Load("level.xml");
    const auto game = FuzzSupport::CreateSession(scene);

    FuzzSupport::BuildRooms(game);
    for (const auto& entry : game->rooms) {
        entry.second->GetRoomNumber();
        entry.second->GetFloorNumber();
        entry.second->StartWaterSplash();
        entry.second->StartWaterSplash();
    }
    for (const auto& entry : game->rooms) {
        const auto config = entry.second->GetRoomConfig();
        if (config && config->mPair != entry.first)
            entry.second->SetPairedRoom(game->FindRoom(config->mPair));
    }
    const auto root = scene->GetRootClip();
    game->surgeryRoom = TCuravelSurgeryRoom::Create(game, scene->FindClip("_root.SurgeryRoom"));
    game->doctor = TCuravelDoctor::Create(game, scene->FindClip("_root.Doctor"));
    auto patient = std::make_shared<TCharacter>();
    patient->Setup(patient, game, scene->FindClip("_root.Patient"), nullptr);

    std::vector<std::shared_ptr<TCuravelDepartment>> departments;
    if (root)
        for (const auto& clip : root->GetChildren())
            if (clip->GetName().compare(0, 10, "Department") == 0)
                if (auto department = TCuravelDepartment::Create(game, clip))
                    departments.push_back(department);

    for (int frame = 0; frame < 300; ++frame) {
        const float dt = 1.0f / 30.0f;
        const bool inside = (frame / 50) % 2 == 0;
        if (frame % 50 == 0) {
            game->surgeryRoom->SetOccupant(inside ? patient : nullptr);
            inside ? game->surgeryRoom->QueueCloseDoors(
                         [&game] { game->surgeryRoom->StartSurgeryTimer(); })
                   : game->surgeryRoom->QueueOpenDoors(nullptr);
            for (const auto& entry : game->rooms) {
                entry.second->SetOccupant(inside ? patient : nullptr);
                entry.second->SetHighlighted(!inside);
                entry.second->SetHover(inside);
                entry.second->HitTestHover(frame * 7 - 300, frame * 3);
                inside ? entry.second->QueueOpenDoors(nullptr)
                       : entry.second->QueueCloseDoors(nullptr);
                for (const auto& department : departments)
                    department->SetRoomPatient(entry.first, inside ? patient : nullptr);
            }
        }
        game->commands->Update(dt);
        game->surgeryRoom->Update(dt);
        for (const auto& entry : game->rooms) entry.second->Update(dt);
    }
    for (const auto& entry : game->rooms) entry.second->RemoveWaterSplash();
    for (const auto& department : departments) department->PlayComboParticles();
    return 0;
}

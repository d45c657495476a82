// A level scene from the input with the medical centre's rooms built from
// its records, an intruder on "_root.Intruder" and a pet on "_root.Pet"
// living at the first room visitor spot of the graph. For 900 frames they
// wander; the intruder is stopped and sent out and the pet released now
// and then, so room node ids, entrances and visitor spots of any shape are
// read. The scene is served by the confined pak interface.
#include <cstdint>
#include <memory>
#include <string>

#include "foundation/CRandom.h"
#include "fuzz/FuzzCuravelSession.h"
#include "fuzz/FuzzPakInterface.h"
#include "game/characters/TCuravelIntruder.h"
#include "game/characters/TCuravelPet.h"
#include "game/characters/WanderNodes.h"
#include "scene/Clip.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("level.xml", std::string(reinterpret_cast<const char*>(data), size));
    auto scene = Engine::Scene::Create();
    scene->Load("level.xml");
    const auto game = FuzzSupport::CreateSession(scene);
    Engine::SeedRand(static_cast<unsigned>(size));

    FuzzSupport::BuildRooms(game);
    const auto intruder = TCuravelIntruder::Create(game, scene->FindClip("_root.Intruder"));
    const auto pet = TCuravelPet::Create(game, scene->FindClip("_root.Pet"));
    if (pet && !scene->GetGraphs().empty()) {
        for (const auto& node : scene->GetGraphs().front().GetAllNodes()) {
            if (WanderNodes::IsRoomNode(node, true) || !WanderNodes::IsRoomNode(node, false))
                continue;
            pet->SetOwner(node);
            break;
        }
    }

    for (int frame = 0; frame < 900; ++frame) {
        const float dt = 0.1f;
        if (intruder) {
            if (frame % 150 == 100) intruder->Stop();
            if (frame % 150 == 140) intruder->SendOut();
            intruder->Update(dt);
        }
        if (pet) {
            if (frame % 200 == 199) pet->Release();
            pet->Update(dt);
        }
        game->commands->Update(dt);
        for (const auto& entry : game->rooms) entry.second->Update(dt);
    }
    if (pet) pet->StopAndDetach();
    if (intruder) intruder->StopAndDetach();
    return 0;
}

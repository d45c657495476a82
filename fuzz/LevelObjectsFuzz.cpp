// A level scene from the input: every "ElevatorShaft" symbol becomes an
// elevator, every clip named "...Door" a sliding door, "Ambulance" and
// "Helicopter" bring patients, and one character walks for 600 frames to
// nodes drawn from a generator seeded by the input, riding the elevators
// where its paths cross floors. The scene is served by the confined pak
// interface.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzPakInterface.h"
#include "game/characters/TCharacter.h"
#include "game/world/TCuravelAmbulance.h"
#include "game/world/TCuravelHelicopter.h"
#include "game/world/TElevator.h"
#include "game/world/TSlidingDoor.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TCommandManager.h"
#include "tests/game/world/LevelGame.h"

namespace {

void CollectDoors(const std::shared_ptr<Engine::Clip>& clip, const std::shared_ptr<IGame>& game,
                  std::vector<std::shared_ptr<TDoorBase>>& doors, int depth) {
    if (!clip || depth > 64) return;
    const std::string& name = clip->GetName();
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, "Door") == 0)
        doors.push_back(TSlidingDoor::Create(clip, game, static_cast<int32_t>(doors.size() % 2)));
    for (int32_t i = 0; i < clip->GetChildCount(); ++i)
        CollectDoors(clip->GetChildAt(i), game, doors, depth + 1);
}

// A small generator of the input's own, so runs repeat.
class Draws {
public:
    explicit Draws(const uint8_t* data, size_t size) {
        for (size_t i = 0; i < size; ++i) mState = mState * 31u + data[i];
    }
    uint32_t Next() {
        mState = mState * 1664525u + 1013904223u;
        return mState >> 8;
    }

private:
    uint32_t mState = 2166136261u;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzSupport::FuzzPakInterface pak;
    pak.AddFile("level.xml", std::string(reinterpret_cast<const char*>(data), size));
    auto scene = Engine::Scene::Create();
    scene->Load("level.xml");
    const auto game = WorldTest::MakeGame(scene);

    std::vector<std::shared_ptr<TDoorBase>> doors;
    CollectDoors(scene->GetRootClip(), game, doors, 0);
    int released = 0;
    const auto ambulance = TCuravelAmbulance::Create(scene->FindClip("_root.Ambulance"), game);
    const auto helicopter = TCuravelHelicopter::Create(scene->FindClip("_root.Helicopter"), game);
    ambulance->Arrive([&released] { ++released; });
    helicopter->Arrive([&released] { ++released; });

    std::vector<std::shared_ptr<Engine::TGraphNode>> nodes;
    if (!scene->GetGraphs().empty()) nodes = scene->GetGraphs().front().GetAllNodes();
    Draws draws(data, size);
    auto clip = Engine::Clip::Create("Walker", scene);
    if (const auto root = scene->GetRootClip()) root->AddChild(clip);
    clip->AddChild(Engine::Clip::Create("AnimWalkRight", scene));
    auto character = std::make_shared<TCharacter>();
    character->Setup(character, game, clip, game->config->GetCharacterConfig("Walker"));
    character->SetAction(1, 0);
    if (!nodes.empty()) character->PlaceAtNode(nodes[draws.Next() % nodes.size()]);

    for (int frame = 0; frame < 600; ++frame) {
        const float dt = 1.0f / 30.0f;
        game->commands->Update(dt);
        if (!character->IsMoving() && !nodes.empty())
            character->MoveTo(nodes[draws.Next() % nodes.size()], nullptr);
        character->Update(dt);
        for (const auto& elevator : game->elevators) elevator.second->Update(dt);
        for (size_t i = 0; i < doors.size(); ++i) {
            if (frame % 60 == static_cast<int>(i % 60))
                (frame / 60) % 2 ? doors[i]->QueueClose(nullptr) : doors[i]->QueueOpen(nullptr);
            doors[i]->Update(dt);
        }
        ambulance->Update(dt);
        helicopter->Update(dt);
    }
    // Dropped while riding or waiting, with the session's commands pending.
    character.reset();
    for (const auto& elevator : game->elevators) elevator.second->Update(1.0f);
    game->commands->Update(10.0f);
    return 0;
}

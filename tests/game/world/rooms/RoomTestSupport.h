#pragma once
// The room tests' level: the harness session over RoomLevel.xml, with
// treatment rooms made from its records and registered under their number,
// and plain characters standing in for patients.
#include <cstdio>
#include <memory>
#include <string>

#include "game/characters/TCharacter.h"
#include "game/config/TConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/support/HarnessTest.h"
#include "game/world/TCuravelRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"

namespace RoomTest {

class RoomLevel : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        game = Build("RoomLevel.xml");
        scene = game->screen->GetScene();
    }

    // The room of record "Room%02d", registered with the session.
    std::shared_ptr<TCuravelRoom> MakeRoom(int number) { return game->MakeRoom(number); }

    // A character on "_root.Characters.<clip>" with that record.
    std::shared_ptr<TCharacter> MakeCharacter(const std::string& clip, const std::string& record) {
        auto character = std::make_shared<TCharacter>();
        if (!character->Setup(character, game, Clip("Characters." + clip),
                              game->config->GetCharacterConfig(record)))
            return nullptr;
        return character;
    }

    std::shared_ptr<Engine::Clip> Clip(const std::string& path) const {
        return scene->FindClip("_root." + path);
    }

    std::shared_ptr<GameTest::FakeCuravel> game;
    std::shared_ptr<Engine::Scene> scene;
};

}  // namespace RoomTest

#pragma once
// The moves tests' level: the harness session over MovesLevel.xml, its
// treatment rooms registered under their numbers, nodes by name, and frames
// stepped until something holds.
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "game/config/TConfig.h"
#include "game/config/TCuravelRoomConfig.h"
#include "game/support/HarnessTest.h"
#include "game/world/TCuravelRoom.h"
#include "scene/Clip.h"
#include "scene/Scene.h"
#include "scene/TGraph.h"

namespace MovesTest {

class MovesLevel : public GameTest::HarnessTest {
protected:
    void SetUp() override {
        HarnessTest::SetUp();
        game = Build("MovesLevel.xml");
        scene = game->screen->GetScene();
    }

    // A fresh session over the level, for one row of a table.
    void Rebuild() {
        game = Build("MovesLevel.xml");
        scene = game->screen->GetScene();
    }

    // The room of record "Room%02d", registered with the session.
    std::shared_ptr<TCuravelRoom> MakeRoom(int number) {
        char name[16];
        std::snprintf(name, sizeof(name), "Room%02d", number);
        const auto config =
            std::dynamic_pointer_cast<TCuravelRoomConfig>(game->config->GetRoomConfig(name));
        if (!config) return nullptr;
        auto room = TCuravelRoom::Create(game, config);
        game->rooms[number] = room;
        return room;
    }

    std::shared_ptr<Engine::TGraphNode> Node(const std::string& name) const {
        return scene->GetGraphs().front().FindNodeByName(name);
    }

    // Gives the node another id, so look-ups by its old id miss it.
    void Rename(const std::string& name, const std::string& id) { Node(name)->mId = id; }

    std::shared_ptr<Engine::Clip> Clip(const std::string& path) const {
        return scene->FindClip("_root." + path);
    }

    // Frames of `dt` until `done` holds, at most `limit`; whether it held.
    bool StepUntil(const std::function<bool()>& done, float dt = 0.1f, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            game->Step(dt);
        }
        return done();
    }

    std::shared_ptr<GameTest::FakeCuravel> game;
    std::shared_ptr<Engine::Scene> scene;
};

}  // namespace MovesTest

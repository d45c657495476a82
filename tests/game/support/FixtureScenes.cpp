#include "game/support/FixtureScenes.h"

#include <gtest/gtest.h>

#include "scene/Scene.h"

namespace GameTest {

std::shared_ptr<Engine::Scene> LoadFixtureScene(const std::string& file, uint32_t groupMask) {
    auto scene = Engine::Scene::Create();
    // As the game screen does: the stage's mask is set before the load.
    scene->SetGroupMask(groupMask);
    const bool loaded = scene->Load(std::string(GAME_FIXTURE_DIR) + "/" + file);
    EXPECT_TRUE(loaded) << file << ": " << scene->GetLastError();
    return scene;
}

}  // namespace GameTest

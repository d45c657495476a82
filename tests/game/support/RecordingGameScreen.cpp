#include "game/support/RecordingGameScreen.h"

namespace GameTest {

std::shared_ptr<RecordingGameScreen> RecordingGameScreen::Create(
    const std::shared_ptr<IGameApplication>& application,
    const std::shared_ptr<Engine::Scene>& scene) {
    auto screen = std::make_shared<RecordingGameScreen>();
    // No screen file: the scene is the fixture's.
    screen->Init(screen, application, "", nullptr);
    screen->SetScene(scene);
    return screen;
}

void RecordingGameScreen::PlaySound(const std::string& name) {
    sounds.push_back(name);
}

void RecordingGameScreen::FireSceneParticles(const std::string& path) {
    firedParticles.push_back(path);
}

void RecordingGameScreen::SpawnSceneParticles(const std::string& resource, float x, float y) {
    spawnedParticles.push_back({resource, x, y});
}

}  // namespace GameTest

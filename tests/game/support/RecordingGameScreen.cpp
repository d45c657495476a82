/*
 * Builds harness game screens on the real game screen base, either loading a fixture scene itself
 * or showing a scene handed in. The sound and particle calls append to public lists, then pass on
 * to the base. A scene set through SetScene hides the base scene from then on.
 */
#include "game/support/RecordingGameScreen.h"

#include <gtest/gtest.h>

#include "scene/Scene.h"

namespace GameTest {

namespace {

std::shared_ptr<RecordingGameScreen> MakeScreen(
    const std::shared_ptr<IGameApplication>& application) {
    auto screen = std::make_shared<RecordingGameScreen>();
    // The screen is given its own pointer at Init, which is why it is made by make_shared first.
    screen->Init(screen, application, "", nullptr);
    return screen;
}

}  // namespace

std::shared_ptr<RecordingGameScreen> RecordingGameScreen::Load(
    const std::shared_ptr<IGameApplication>& application, const std::string& fixture,
    uint32_t groupMask) {
    auto screen = MakeScreen(application);
    screen->Initialise();
    const std::shared_ptr<Engine::Scene> scene = screen->GetScene();
    // The mask must be set before Load, since the load reads it.
    scene->SetGroupMask(groupMask);
    const bool loaded = scene->Load(std::string(GAME_FIXTURE_DIR) + "/" + fixture);
    // A failed load is a non-fatal test failure; the controls are still built and the screen is
    // still returned.
    EXPECT_TRUE(loaded) << fixture << ": " << scene->GetLastError();
    screen->CreateButtons();
    return screen;
}

std::shared_ptr<RecordingGameScreen> RecordingGameScreen::Create(
    const std::shared_ptr<IGameApplication>& application,
    const std::shared_ptr<Engine::Scene>& scene) {
    auto screen = MakeScreen(application);
    screen->SetScene(scene);
    return screen;
}

std::shared_ptr<Engine::Scene> RecordingGameScreen::GetScene() const {
    // Once SetScene has run, even with an empty scene, the base scene is no longer returned.
    return mReplaced ? mReplacement : TGameBase::GetScene();
}

void RecordingGameScreen::SetScene(const std::shared_ptr<Engine::Scene>& scene) {
    mReplaced = true;
    mReplacement = scene;
}

void RecordingGameScreen::PlaySound(const std::string& name) {
    sounds.push_back(name);
    // Recording happens before the base call, so the name is kept however the base handles it.
    TGameBase::PlaySound(name);
}

void RecordingGameScreen::FireSceneParticles(const std::string& clipPath) {
    firedParticles.push_back(clipPath);
    TGameBase::FireSceneParticles(clipPath);
}

void RecordingGameScreen::SpawnSceneParticles(const std::string& name, float x, float y) {
    spawnedParticles.push_back({name, x, y});
    TGameBase::SpawnSceneParticles(name, x, y);
}

void RecordingGameScreen::SpawnSceneParticlesAt(const std::string& name,
                                                const Engine::Vector2& point) {
    // Routing through SpawnSceneParticles records the burst exactly once in spawnedParticles.
    SpawnSceneParticles(name, point.x, point.y);
}

}  // namespace GameTest

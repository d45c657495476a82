#pragma once
// The game screen of the harness: a real game screen base that loads a
// fixture level scene as the level's game screen does, and records the
// sounds and particle bursts asked of it before it plays them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/shell/TGameBase.h"

namespace GameTest {

class RecordingGameScreen : public TGameBase {
public:
    struct Spawn {
        std::string resource;
        float x, y;
    };

    // Initialised, then the fixture loaded under the group mask (set before
    // the load) and its controls built.
    static std::shared_ptr<RecordingGameScreen> Load(
        const std::shared_ptr<IGameApplication>& application, const std::string& fixture,
        uint32_t groupMask);
    // A screen showing a scene the test built or loaded itself; empty for a
    // screen without a scene.
    static std::shared_ptr<RecordingGameScreen> Create(
        const std::shared_ptr<IGameApplication>& application,
        const std::shared_ptr<Engine::Scene>& scene);

    std::shared_ptr<Engine::Scene> GetScene() const override;
    void SetScene(const std::shared_ptr<Engine::Scene>& scene);

    void PlaySound(const std::string& name) override;
    void FireSceneParticles(const std::string& clipPath) override;
    void SpawnSceneParticles(const std::string& name, float x, float y) override;
    void SpawnSceneParticlesAt(const std::string& name, const Engine::Vector2& point) override;

    std::vector<std::string> sounds;
    std::vector<std::string> firedParticles;
    std::vector<Spawn> spawnedParticles;

private:
    bool mReplaced = false;
    std::shared_ptr<Engine::Scene> mReplacement;
};

}  // namespace GameTest

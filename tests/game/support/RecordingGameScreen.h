#pragma once
// The game screen of the harness: a screen base whose scene is the one the
// test gives (a fixture level scene), and whose sounds and particle bursts
// are recorded instead of played.
#include <memory>
#include <string>
#include <vector>

#include "game/shell/TMenuBase.h"

namespace GameTest {

class RecordingGameScreen : public TMenuBase {
public:
    struct Spawn {
        std::string resource;
        float x, y;
        bool operator==(const Spawn& other) const {
            return resource == other.resource && x == other.x && y == other.y;
        }
    };

    static std::shared_ptr<RecordingGameScreen> Create(
        const std::shared_ptr<IGameApplication>& application,
        const std::shared_ptr<Engine::Scene>& scene);

    std::shared_ptr<Engine::Scene> GetScene() const override { return mFixture; }
    void SetScene(const std::shared_ptr<Engine::Scene>& scene) { mFixture = scene; }

    void PlaySound(const std::string& name);
    void FireSceneParticles(const std::string& path);
    void SpawnSceneParticles(const std::string& resource, float x, float y);

    std::vector<std::string> sounds;
    std::vector<std::string> firedParticles;
    std::vector<Spawn> spawnedParticles;

private:
    std::shared_ptr<Engine::Scene> mFixture;
};

}  // namespace GameTest

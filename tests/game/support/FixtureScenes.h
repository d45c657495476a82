#pragma once
// Level scenes of tests/game/fixtures, read by the real scene loader.
#include <cstdint>
#include <memory>
#include <string>

namespace Engine {
class Scene;
}

namespace GameTest {

// The file name below the fixture folder; a failed load is a test failure
// and leaves what the loader read.
std::shared_ptr<Engine::Scene> LoadFixtureScene(const std::string& file,
                                                uint32_t groupMask = 0xFFFFFFFFu);

}  // namespace GameTest

#pragma once
// One loaded scene file. Clips keep a weak link to their scene and test
// their group mask against the scene's: a clip whose mask shares no bit
// with it is neither drawn nor updated. Main thread only.
#include <cstdint>

namespace Engine {

class Scene {
public:
    Scene() = default;
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;
    virtual ~Scene();

    uint32_t GetGroupMask() const { return mGroupMask; }
    // Set by the game before a level scene is loaded.
    void SetGroupMask(uint32_t mask) { mGroupMask = mask; }

private:
    uint32_t mGroupMask = 0xFFFFFFFFu;
};

}  // namespace Engine

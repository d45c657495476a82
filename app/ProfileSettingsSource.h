#pragma once
// What the player profiles take from the application: the news of a new
// current profile, and the volumes saved into it. The application base
// implements it; the service locator passes it on to the profile store.
#include <memory>

namespace Engine {

class PlayerProfile;

class ProfileSettingsSource {
public:
    virtual ~ProfileSettingsSource() = default;
    virtual void ProfileChanged(const std::shared_ptr<PlayerProfile>& profile) = 0;
    virtual float MusicVolume() = 0;
    virtual float SfxVolume() = 0;
};

}  // namespace Engine

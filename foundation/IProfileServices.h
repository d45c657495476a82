#pragma once
// What the profile store needs of the running program: the service locator's
// profile manager, and the application's and cursor manager's answers. The
// locator registers itself at start-up; until then there is no profile
// manager, keys stay unqualified and the current-profile functions do nothing.
#include <memory>

namespace Engine {

class PlayerProfile;
class ProfileManager;

class IProfileServices {
public:
    // Empty while the locator has none.
    virtual std::shared_ptr<ProfileManager> GetProfileManager() = 0;
    // The application's ProfileChanged: told of every new current profile.
    virtual void ProfileChanged(const std::shared_ptr<PlayerProfile>& profile) = 0;
    // The live settings copied into the current profile when it is saved: the
    // application's music and sound-effect volumes and the cursor manager's
    // custom-cursor switch.
    virtual float MusicVolume() = 0;
    virtual float SfxVolume() = 0;
    virtual bool UsesCustomCursors() = 0;

protected:
    ~IProfileServices() = default;
};

// Main thread only; null unregisters.
void SetProfileServices(IProfileServices* services);
IProfileServices* GetProfileServices();

}  // namespace Engine

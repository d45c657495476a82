/*
 * Keeps the process's current profile in one shared pointer and routes every operation through the
 * profile manager obtained from GetProfileServices. Without a manager, reads answer empty and
 * writes do nothing. Selecting opens the profile by name, then SetCurrentProfile stores it and
 * notifies the services.
 */
#include "foundation/CurrentProfile.h"

#include "foundation/IProfileServices.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileManager.h"

namespace Engine {

namespace {

std::shared_ptr<PlayerProfile> CurrentProfile;

std::shared_ptr<ProfileManager> LocatorProfileManager() {
    IProfileServices* services = GetProfileServices();
    return services ? services->GetProfileManager() : nullptr;
}

}  // namespace

std::shared_ptr<PlayerProfile> GetCurrentProfile() {
    // The stored profile is hidden, not cleared, while no manager is present.
    return LocatorProfileManager() ? CurrentProfile : nullptr;
}

void SetCurrentProfile(const std::shared_ptr<PlayerProfile>& profile) {
    if (!LocatorProfileManager()) return;
    CurrentProfile = profile;
    // The services are non-null here because the manager was just found through them.
    GetProfileServices()->ProfileChanged(profile);
}

bool SelectProfile(const std::wstring& name) {
    std::shared_ptr<ProfileManager> manager = LocatorProfileManager();
    std::shared_ptr<PlayerProfile> profile;
    if (!manager || !manager->OpenProfile(profile, name)) return false;
    SetCurrentProfile(profile);
    return true;
}

bool CreateAndSelectProfile(const std::wstring& name) {
    std::shared_ptr<ProfileManager> manager = LocatorProfileManager();
    // Short-circuits: selection runs only after creation succeeded, reopening the new profile by
    // name.
    return manager && manager->CreateProfile(name) && SelectProfile(name);
}

bool DeleteProfileByName(const std::wstring& name) {
    std::shared_ptr<ProfileManager> manager = LocatorProfileManager();
    if (!manager) return false;
    const bool deleted = manager->DeleteProfile(name, ".locsave");
    // Cleared whenever the names match, even when the deletion itself failed.
    if (CurrentProfile && CurrentProfile->GetName() == name) CurrentProfile.reset();
    return deleted;
}

bool SaveCurrentProfile() {
    std::shared_ptr<ProfileManager> manager = LocatorProfileManager();
    // Global settings are written even when no profile is current; the function still answers
    // false then.
    if (manager) {
        manager->StoreCurrentProfilePath();
        manager->Save();
    }
    if (!CurrentProfile) return false;
    IProfileServices* services = GetProfileServices();
    if (!manager || !services) return false;
    CurrentProfile->SetMusicVolume(services->MusicVolume());
    CurrentProfile->SetSoundVolume(services->SfxVolume());
    CurrentProfile->SetUseGameCursors(services->UsesCustomCursors());
    return manager->SaveProfile(*CurrentProfile);
}

}  // namespace Engine

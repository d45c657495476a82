#pragma once
// The profile of the active player, one for the process (main thread only).
// Every function does nothing and answers false or empty while the program has
// no profile manager (IProfileServices).
#include <memory>
#include <string>

namespace Engine {

class PlayerProfile;

std::shared_ptr<PlayerProfile> GetCurrentProfile();
// Stores it (it may be empty) and tells the application.
void SetCurrentProfile(const std::shared_ptr<PlayerProfile>& profile);
// Loads the listed profile of that name and makes it current.
bool SelectProfile(const std::wstring& name);
bool CreateAndSelectProfile(const std::wstring& name);
// Deletes the profile and its ".locsave" file; when it is the current one,
// no profile is current afterwards (the application is not told).
bool DeleteProfileByName(const std::wstring& name);
// Writes the global settings (with the current profile's id), then copies the
// live volumes and cursor choice into the current profile and writes it.
bool SaveCurrentProfile();

}  // namespace Engine

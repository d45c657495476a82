#pragma once
// The player profiles and the global settings, each an XML archive in the user
// data folder: Profile_01.xml to Profile_10.xml and globalcfg.xml. Files are
// opened by full path and replaced atomically; a file that exists is never
// taken for a new profile, whether or not it could be read.
#include <memory>
#include <string>
#include <vector>

#include "foundation/IConfiguration.h"
#include "foundation/ProfileSlot.h"

namespace Engine {

class PlayerProfile;

// "Profile_%02d" with index + 1.
std::string MakeProfileId(int index);

// Not meant as a base: its shared pointer destroys it as a ProfileManager.
class ProfileManager final : public IConfiguration {
public:
    static constexpr int MaxProfiles = 10;

    explicit ProfileManager(int gameNumber);
    ~ProfileManager();
    ProfileManager(const ProfileManager&) = delete;
    ProfileManager& operator=(const ProfileManager&) = delete;

    // The global settings profile. Before LoadGlobalProfile the getters give
    // their default and false, the setters and Save do nothing.
    bool Save() override;
    bool GetString(const std::string& key, std::string* out,
                   const std::string& defaultValue) override;
    bool GetInt(const std::string& key, int* out, int defaultValue) override;
    bool GetBool(const std::string& key, bool* out, bool defaultValue) override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetInt(const std::string& key, int value) override;
    void SetBool(const std::string& key, bool value) override;

    // "<game number>.<key>", or the key itself with game number 0.
    std::string QualifyKey(const std::string& key) const;

    int GetProfileCount() const;
    bool GetProfileName(int index, std::wstring* out) const;
    bool HasProfileNamed(const std::wstring& name) const;
    // The first listed slot with that name; null when none.
    const ProfileSlot* FindProfileIndex(const std::wstring& name) const;
    // The lowest index that no listed slot uses and whose file does not exist.
    bool FindFreeIndex(int* out) const;
    static std::string GetProfileFileName(int index);
    static std::string GetFileNameForId(const std::string& id);

    // Rebuilds the list from the files on disk, in index order; a display
    // name already listed is not listed again.
    void ScanProfiles();
    // The display name stored in the file. A file whose archive header cannot
    // be read yields its own file name; false when the file cannot be read or
    // its name entry is damaged.
    bool ReadProfileName(const std::string& fileName, std::wstring* out) const;
    // Loads the file of `id`; `out` changes only on success.
    bool LoadProfile(std::shared_ptr<PlayerProfile>& out, const std::string& id) const;
    bool WriteProfile(const PlayerProfile& profile, const std::string& id);
    bool SaveProfile(const PlayerProfile& profile);
    // Why the last write of a profile file failed; empty after one that
    // succeeded.
    const std::string& GetLastWriteError() const { return mLastWriteError; }
    bool OpenProfile(std::shared_ptr<PlayerProfile>& out, const std::wstring& name) const;
    // Fails when the name is already listed or no index is free.
    bool CreateProfile(const std::wstring& name);
    // Deletes the listed profile's file and its companion file `ending`.
    bool DeleteProfile(const std::wstring& name, const std::string& ending);

    // Start-up: lists the profiles and loads the global settings, or starts
    // empty ones ("Global Configuration Profile") when they cannot be loaded.
    void LoadGlobalProfile();
    // Stores the current profile's id as "CurrentProfilePath" in the global
    // settings (in memory).
    void StoreCurrentProfilePath();
    // The display name of the last used profile.
    bool LoadCurrentProfile(std::wstring* name) const;

private:
    std::vector<ProfileSlot> mProfiles;
    std::shared_ptr<PlayerProfile> mGlobalProfile;
    int mGameNumber;
    // The settings file exists but could not be loaded: it is set aside
    // before the fresh settings are first written over it.
    bool mGlobalFileUnreadable = false;
    std::string mLastWriteError;
};

}  // namespace Engine

/*
 * Keeps a list of profile slots read from the numbered files in the user data folder, plus one
 * global settings profile, and routes every file access through UserDataPath, which refuses names
 * that are not plain. LoadGlobalProfile must run first: it scans the slots and loads or creates
 * the global profile, which the IConfiguration getters and setters read and write in memory until
 * Save writes it. Profiles are found by display name, which maps to an index, then an id, then a
 * file name. CreateProfile and DeleteProfile rescan after touching the files, so the list matches
 * the disk.
 */
#include "foundation/ProfileManager.h"

#include "foundation/CurrentProfile.h"
#include "foundation/OSFunctions.h"
#include "foundation/Paths.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileArchive.h"
#include "foundation/Strings.h"
#include "foundation/UserFiles.h"

namespace Engine {

namespace {

const char GlobalProfileId[] = "globalcfg";
const char CurrentProfileKey[] = "CurrentProfilePath";

// Profile files are named by the program, never by a path: a name that could
// lead out of the user data folder is refused.
bool IsPlainFileName(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // The set is built with length 4 so that the zero byte is included; from a plain literal the
    // string would stop at that byte and only three characters would be checked.
    return name.find_first_of(std::string("/\\:\0", 4)) == std::string::npos;
}

// The full path of a file in the user data folder.
bool UserDataPath(const std::string& fileName, std::wstring& path) {
    if (!IsPlainFileName(fileName)) return false;
    path = GetUserDataFolder();
    // A separator is added only when the folder lacks one, so "Data" gives "Data/x.xml" and
    // "Data\" gives "Data\x.xml"; an empty folder leaves the bare file name.
    if (!path.empty() && path.back() != L'/' && path.back() != L'\\') path += L'/';
    path += WidenString(fileName);
    return true;
}

}  // namespace

std::string MakeProfileId(int index) {
    // Index 0 gives "Profile_01"; index 9 gives "Profile_10".
    return StringPrintf("Profile_%02d", index + 1);
}

ProfileManager::ProfileManager(int gameNumber) : mGameNumber(gameNumber) {}

ProfileManager::~ProfileManager() {
    mProfiles.clear();
    mGlobalProfile.reset();
}

bool ProfileManager::Save() {
    return mGlobalProfile && SaveProfile(*mGlobalProfile);
}

bool ProfileManager::GetString(const std::string& key, std::string* out,
                               const std::string& defaultValue) {
    if (mGlobalProfile) return mGlobalProfile->GetString(key, out, defaultValue);
    if (out) *out = defaultValue;
    return false;
}

bool ProfileManager::GetInt(const std::string& key, int* out, int defaultValue) {
    if (mGlobalProfile) return mGlobalProfile->GetInt(key, out, defaultValue);
    if (out) *out = defaultValue;
    return false;
}

bool ProfileManager::GetBool(const std::string& key, bool* out, bool defaultValue) {
    if (mGlobalProfile) return mGlobalProfile->GetBool(key, out, defaultValue);
    if (out) *out = defaultValue;
    return false;
}

void ProfileManager::SetString(const std::string& key, const std::string& value) {
    if (mGlobalProfile) mGlobalProfile->SetString(key, value);
}

void ProfileManager::SetInt(const std::string& key, int value) {
    if (mGlobalProfile) mGlobalProfile->SetInt(key, value);
}

void ProfileManager::SetBool(const std::string& key, bool value) {
    if (mGlobalProfile) mGlobalProfile->SetBool(key, value);
}

std::string ProfileManager::QualifyKey(const std::string& key) const {
    if (mGameNumber == 0) return key;
    // Game number 3 turns "MusicVolume" into "3.MusicVolume".
    return std::to_string(mGameNumber) + "." + key;
}

int ProfileManager::GetProfileCount() const {
    return static_cast<int>(mProfiles.size());
}

bool ProfileManager::GetProfileName(int index, std::wstring* out) const {
    if (index < 0 || index >= GetProfileCount()) return false;
    if (out) *out = mProfiles[index].mName;
    return true;
}

bool ProfileManager::HasProfileNamed(const std::wstring& name) const {
    return FindProfileIndex(name) != nullptr;
}

const ProfileSlot* ProfileManager::FindProfileIndex(const std::wstring& name) const {
    for (const ProfileSlot& slot : mProfiles)
        if (slot.mName == name) return &slot;
    return nullptr;
}

bool ProfileManager::FindFreeIndex(int* out) const {
    for (int index = 0; index < MaxProfiles; ++index) {
        bool listed = false;
        for (const ProfileSlot& slot : mProfiles) listed = listed || slot.mIndex == index;
        if (listed) continue;
        // A file that is not listed (unreadable, or a second one with a listed
        // name) still holds someone's data.
        std::wstring path;
        // An index whose path cannot be built is skipped as well, so an index is offered only when
        // its path exists as a name and no file is there.
        if (!UserDataPath(GetProfileFileName(index), path) || UserFileExists(path)) continue;
        if (out) *out = index;
        return true;
    }
    return false;
}

std::string ProfileManager::GetProfileFileName(int index) {
    return MakeProfileId(index) + ".xml";
}

std::string ProfileManager::GetFileNameForId(const std::string& id) {
    return id + ".xml";
}

void ProfileManager::ScanProfiles() {
    mProfiles.clear();
    for (int index = 0; index < MaxProfiles; ++index) {
        std::wstring name;
        // Indexes are read in order, so of two files with the same display name only the lower
        // index is listed.
        if (ReadProfileName(GetProfileFileName(index), &name) && !HasProfileNamed(name))
            mProfiles.emplace_back(name, index);
    }
}

bool ProfileManager::ReadProfileName(const std::string& fileName, std::wstring* out) const {
    std::wstring path;
    std::string bytes;
    if (!UserDataPath(fileName, path) || !ReadUserFile(path, bytes)) return false;
    std::wstring name;
    // A file with an unreadable header is still listed under its file name, such as
    // "Profile_03.xml", which keeps its index taken. Opening it later fails, because ReadProfile
    // needs the header too.
    switch (ProfileArchive::ReadName(bytes, name)) {
        case ProfileArchive::NameResult::Read:
            break;
        case ProfileArchive::NameResult::BadHeader:
            name = WidenString(fileName);
            break;
        case ProfileArchive::NameResult::BadName:
            return false;
    }
    if (out) *out = name;
    return true;
}

bool ProfileManager::LoadProfile(std::shared_ptr<PlayerProfile>& out, const std::string& id) const {
    std::wstring path;
    std::string bytes;
    if (!UserDataPath(GetFileNameForId(id), path) || !ReadUserFile(path, bytes)) return false;
    // A fresh profile is filled and given to `out` only on success, since ReadProfile can leave it
    // half filled. The id is set afterwards because it is not stored in the file.
    auto profile = std::make_shared<PlayerProfile>();
    if (!ProfileArchive::ReadProfile(bytes, *profile)) return false;
    profile->SetId(id);
    out = profile;
    return true;
}

bool ProfileManager::WriteProfile(const PlayerProfile& profile, const std::string& id) {
    // Cleared first so that an earlier write's error is never reported for this one; the last step
    // hands it to WriteUserFile.
    mLastWriteError.clear();
    std::wstring path;
    std::string bytes;
    if (!UserDataPath(GetFileNameForId(id), path)) {
        mLastWriteError = "not a plain file name";
        return false;
    }
    if (!ProfileArchive::Write(profile, bytes)) {
        mLastWriteError = "the profile could not be encoded";
        return false;
    }
    return WriteUserFile(path, bytes, &mLastWriteError);
}

bool ProfileManager::SaveProfile(const PlayerProfile& profile) {
    // Only a save of the global profile after its file failed to load takes this branch. The flag
    // clears only once the file has been set aside or is gone, so a failed set-aside blocks each
    // later save instead of overwriting the file.
    if (&profile == mGlobalProfile.get() && mGlobalFileUnreadable) {
        // Keep the settings that could not be read instead of writing over them.
        std::wstring path;
        if (!UserDataPath(GetFileNameForId(profile.GetId()), path)) {
            mLastWriteError = "not a plain file name";
            return false;
        }
        if (UserFileExists(path) && !SetUserFileAside(path)) {
            mLastWriteError = "the unreadable file could not be set aside";
            return false;
        }
        mGlobalFileUnreadable = false;
    }
    return WriteProfile(profile, profile.GetId());
}

bool ProfileManager::OpenProfile(std::shared_ptr<PlayerProfile>& out,
                                 const std::wstring& name) const {
    const ProfileSlot* slot = FindProfileIndex(name);
    // The file comes from the slot's index, not from the name, so the name only selects which
    // listed slot to open.
    return slot && LoadProfile(out, MakeProfileId(slot->mIndex));
}

bool ProfileManager::CreateProfile(const std::wstring& name) {
    int index = 0;
    // The profile is written before the rescan, so it appears in the list only if its file reads
    // back with a name.
    if (HasProfileNamed(name) || !FindFreeIndex(&index)) return false;
    PlayerProfile profile;
    profile.SetName(name);
    profile.SetId(MakeProfileId(index));
    if (!SaveProfile(profile)) return false;
    ScanProfiles();
    return true;
}

bool ProfileManager::DeleteProfile(const std::wstring& name, const std::string& ending) {
    const ProfileSlot* slot = FindProfileIndex(name);
    if (!slot) return false;
    // The id is taken before ScanProfiles, which clears the list that `slot` points into.
    const std::string id = MakeProfileId(slot->mIndex);
    std::wstring path;
    // A file that cannot be deleted is left alone.
    if (UserDataPath(GetFileNameForId(id), path)) DeleteFileAt(path);
    // `ending` is appended to the id as given: ".sav" deletes "Profile_02.sav", and an ending with
    // a separator is refused by UserDataPath.
    if (UserDataPath(id + ending, path)) DeleteFileAt(path);
    ScanProfiles();
    return true;
}

void ProfileManager::LoadGlobalProfile() {
    ScanProfiles();
    mGlobalFileUnreadable = false;
    // On failure LoadProfile leaves `mGlobalProfile` unchanged, so it is replaced below.
    if (LoadProfile(mGlobalProfile, GlobalProfileId)) return;
    std::wstring path;
    // The flag is set only when the file is present but unreadable; a missing file just gets fresh
    // settings written on the first Save.
    mGlobalFileUnreadable =
        UserDataPath(GetFileNameForId(GlobalProfileId), path) && UserFileExists(path);
    mGlobalProfile = std::make_shared<PlayerProfile>();
    mGlobalProfile->SetName(L"Global Configuration Profile");
    mGlobalProfile->SetId(GlobalProfileId);
}

void ProfileManager::StoreCurrentProfilePath() {
    std::shared_ptr<PlayerProfile> current = GetCurrentProfile();
    // The value stored is the id, such as "Profile_02", not a path. Without a current profile or
    // global settings nothing changes.
    if (current && mGlobalProfile) mGlobalProfile->SetString(CurrentProfileKey, current->GetId());
}

bool ProfileManager::LoadCurrentProfile(std::wstring* name) const {
    if (!mGlobalProfile) return false;
    // An id that was never stored gives "" and false. The name is read from that id's file, so a
    // profile deleted since then also gives false.
    const std::string id = mGlobalProfile->GetStringValue(CurrentProfileKey, "");
    return !id.empty() && ReadProfileName(GetFileNameForId(id), name);
}

}  // namespace Engine

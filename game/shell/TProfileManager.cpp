/*
 * Keeps the game's player list in step with the framework's profile store. Init reads the store's
 * last used name, rebuilds the summaries with LoadProfiles, then selects a player. SelectProfile
 * and Shutdown wind down the current player in a fixed order: save, stop the timer, save the added
 * time, then release. Every save of the current player goes through SaveStored, which reports a
 * repeated failure only once. When no player can be selected, SelectProfile points the store's
 * last used path at a placeholder that it then deletes.
 */
#include "game/shell/TProfileManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "foundation/CurrentProfile.h"
#include "foundation/IProfileServices.h"
#include "foundation/Paths.h"
#include "foundation/PlayerProfile.h"
#include "foundation/ProfileManager.h"
#include "foundation/ProfileSlot.h"
#include "foundation/Strings.h"
#include "foundation/UserFiles.h"
#include "game/shell/GameplayLog.h"
#include "game/shell/TProfile.h"
#include "game/shell/TProfileInfo.h"

namespace {

// Name of the placeholder player used by SelectProfile when no player can be selected.
const wchar_t kDummyProfileName[] = L"________DUMMY_PROFILE______";

// The framework's store, the one its current-profile functions act on.
std::shared_ptr<Engine::ProfileManager> Store() {
    // With no services the store is empty, and every helper that needs it does nothing.
    Engine::IProfileServices* services = Engine::GetProfileServices();
    return services ? services->GetProfileManager() : nullptr;
}

void StoreCurrentProfilePath() {
    if (const std::shared_ptr<Engine::ProfileManager> store = Store())
        store->StoreCurrentProfilePath();
}

std::wstring UserFilePath(const std::string& fileName) {
    std::wstring path = Engine::GetUserDataFolder();
    // For example, a folder "data" becomes "data/" before the file name, while an empty folder
    // leaves the bare file name.
    if (!path.empty() && path.back() != L'/' && path.back() != L'\\') path += L'/';
    return path + Engine::WidenString(fileName);
}

// One line on stderr and in the gameplay log (when the folder takes it).
void ReportSaveFailure(const std::string& line) {
    // The line is passed through "%s", so a '%' in a file name or error text is never read as a
    // format.
    WriteGameplayLog("%s", line.c_str());
    std::fprintf(stderr, "%s\n", line.c_str());
}

}  // namespace

std::shared_ptr<TProfileManager> TProfileManager::Create(
    const std::shared_ptr<IGameApplication>& owner, TProfileFactory factory) {
    auto manager = std::make_shared<TProfileManager>();
    manager->SetOwners(manager, owner, std::move(factory));
    return manager;
}

void TProfileManager::SetOwners(const std::weak_ptr<TProfileManager>& self,
                                const std::weak_ptr<IGameApplication>& owner,
                                TProfileFactory factory) {
    mSelf = self;
    mOwner = owner;
    mFactory = std::move(factory);
}

std::shared_ptr<TProfile> TProfileManager::MakeProfile(const std::wstring& name) const {
    // With no factory no profile is made, and callers treat that like a profile that does not
    // open.
    return mFactory ? mFactory(mOwner.lock(), name) : nullptr;
}

void TProfileManager::ReleaseCurrent() {
    Engine::SetCurrentProfile(nullptr);
    mCurrent.reset();
}

void TProfileManager::Init() {
    std::wstring lastUsed;
    if (const std::shared_ptr<Engine::ProfileManager> store = Store())
        store->LoadCurrentProfile(&lastUsed);
    LoadProfiles();
    // The first summary is the fallback when the last used player is not listed, for example
    // because it was set aside as corrupt.
    if (FindProfile(lastUsed))
        SelectProfile(lastUsed);
    else if (!mProfiles.empty())
        SelectProfile(mProfiles.front()->GetName());
}

void TProfileManager::LoadProfiles() {
    mProfiles.clear();
    mCorruptNames.clear();
    const std::shared_ptr<Engine::ProfileManager> store = Store();
    const int count = store ? store->GetProfileCount() : 0;
    for (int index = 0; index < count; ++index) {
        std::wstring name;
        store->GetProfileName(index, &name);
        // Each listed profile becomes the framework's current player in turn so it can be opened
        // and read. The framework is left at the last one tried, so Init selects a player
        // afterwards.
        Engine::SelectProfile(name);
        const std::shared_ptr<Engine::PlayerProfile> opened = Engine::GetCurrentProfile();
        // A profile that opens under a different name counts as corrupt, just like one that does
        // not open.
        if (!opened || opened->GetName() != name) {
            mCorruptNames.push_back(name);
            continue;
        }
        const std::shared_ptr<TProfile> profile = MakeProfile(name);
        if (!profile) continue;
        if (!profile->HasKey("CreationTime")) profile->InitNewProfile();
        profile->OnSelected();
        // The summary reads while this profile is current. Only the summary's weak handle outlives
        // this pass, so its values stay as read here until a later Load.
        mProfiles.push_back(TProfileInfo::Create(mOwner.lock(), profile));
    }
    // The files are moved only after the walk over the store's indices ends, and the store then
    // rescans once so its list no longer shows them.
    for (const std::wstring& name : mCorruptNames) SetProfileFilesAside(name);
    if (store && !mCorruptNames.empty()) store->ScanProfiles();
}

void TProfileManager::SetProfileFilesAside(const std::wstring& name) {
    const std::shared_ptr<Engine::ProfileManager> store = Store();
    const Engine::ProfileSlot* slot = store ? store->FindProfileIndex(name) : nullptr;
    if (!slot) return;
    const std::string id = Engine::MakeProfileId(slot->mIndex);
    Engine::SetUserFileAside(UserFilePath(Engine::ProfileManager::GetFileNameForId(id)));
    const std::wstring companion = UserFilePath(id + ".locsave");
    // The companion file is moved only when it exists; the main file is moved without a check.
    if (Engine::UserFileExists(companion)) Engine::SetUserFileAside(companion);
}

std::shared_ptr<TProfile> TProfileManager::SelectProfile(const std::wstring& name) {
    if (mCurrent) {
        // Reselecting the current player returns it as it is, with no save and no timer restart.
        if (mCurrent->GetName() == name) return mCurrent;
        SaveCurrentProfile();
        mCurrent->StopPlayingTimer();
        // The second save stores the playing time that StopPlayingTimer has just added.
        SaveStored();
        ReleaseCurrent();
    }
    // An empty name goes straight to the placeholder path. This happens when CreateProfile fails
    // with no previous player.
    if (!name.empty() && Engine::SelectProfile(name)) {
        StoreCurrentProfilePath();
        std::shared_ptr<TProfile> profile = MakeProfile(name);
        if (profile) {
            if (!profile->HasKey("CreationTime")) profile->InitNewProfile();
            profile->OnSelected();
            // The summary now follows the live object, so its readers see this player while it
            // stays current.
            if (const std::shared_ptr<TProfileInfo> info = FindProfile(name)) info->Load(profile);
            mCurrent = profile;
            mCurrent->StartPlayingTimer();
            SaveStored();
            return mCurrent;
        }
    }
    // The stored last-used player becomes one that no longer exists. The
    // placeholder is deleted only when it was made here: a stored player of
    // that name is never touched.
    if (Engine::CreateAndSelectProfile(kDummyProfileName)) {
        StoreCurrentProfilePath();
        Engine::DeleteProfileByName(kDummyProfileName);
    }
    ReleaseCurrent();
    return nullptr;
}

std::shared_ptr<TProfile> TProfileManager::CreateProfile(const std::wstring& name) {
    std::wstring previous;
    if (mCurrent) {
        previous = mCurrent->GetName();
        mCurrent->StopPlayingTimer();
        SaveStored();
        ReleaseCurrent();
    }
    // Reset on every call, so the flag only describes the latest attempt.
    mNewProfileUnsaved = false;
    // Where the store will write the new file, when it takes the name.
    const std::shared_ptr<Engine::ProfileManager> store = Store();
    int index = 0;
    // Worked out before the attempt, so the index names the file the store would have written. A
    // name that already exists makes this false.
    const bool placeFree = store && !store->HasProfileNamed(name) && store->FindFreeIndex(&index);
    if (Engine::CreateAndSelectProfile(name)) {
        StoreCurrentProfilePath();
        std::shared_ptr<TProfile> profile = MakeProfile(name);
        if (profile) {
            profile->InitNewProfile();
            mProfiles.push_back(TProfileInfo::Create(mOwner.lock(), profile));
            mCurrent = profile;
            mCurrent->StartPlayingTimer();
            SaveStored();
            return mCurrent;
        }
    } else if (placeFree && !store->HasProfileNamed(name)) {
        mNewProfileUnsaved = true;
        ReportSaveFailure(
            "Saving new profile failed. Filename: " +
            Engine::WideToUtf8(UserFilePath(Engine::ProfileManager::GetProfileFileName(index))));
    }
    // An empty previous name leaves no player current.
    SelectProfile(previous);
    return nullptr;
}

void TProfileManager::DeleteCurrentProfile() {
    if (!mCurrent) return;
    mCurrent->StopPlayingTimer();
    mCurrent->OnDeleted();
    const std::wstring name = mCurrent->GetName();
    Engine::DeleteProfileByName(name);
    const std::shared_ptr<TProfileInfo> info = FindProfile(name);
    // The summary is removed by identity. A missing summary removes nothing, since Create never
    // puts an empty pointer in the list.
    mProfiles.erase(std::remove(mProfiles.begin(), mProfiles.end(), info), mProfiles.end());
    ReleaseCurrent();
}

void TProfileManager::SaveCurrentProfile() {
    if (!mCurrent) return;
    mCurrent->OnBeforeSave();
    // The store's last used path is updated only after a save that succeeded.
    if (SaveStored()) StoreCurrentProfilePath();
}

void TProfileManager::Shutdown() {
    if (!mCurrent) return;
    SaveCurrentProfile();
    mCurrent->StopPlayingTimer();
    SaveStored();
    ReleaseCurrent();
}

bool TProfileManager::SaveStored() {
    const bool saved = Engine::SaveCurrentProfile();
    // Clearing here lets the next failure be reported even if its text matches the earlier one.
    if (saved) mReportedSaveFailure.clear();
    const std::shared_ptr<Engine::PlayerProfile> current = Engine::GetCurrentProfile();
    const std::shared_ptr<Engine::ProfileManager> store = Store();
    // With no current player or no store there is no file to name, so the failure goes unreported.
    if (saved || !current || !store) return saved;
    const std::string line = "Saving profile failed. Filename: " +
                             Engine::WideToUtf8(UserFilePath(
                                 Engine::ProfileManager::GetFileNameForId(current->GetId()))) +
                             " (" + store->GetLastWriteError() + ")";
    // For example, two failures with the same file and error give one report, while a new error
    // text gives another.
    if (line != mReportedSaveFailure) ReportSaveFailure(line);
    mReportedSaveFailure = line;
    return false;
}

std::shared_ptr<TProfileInfo> TProfileManager::FindProfile(const std::wstring& name) const {
    for (const std::shared_ptr<TProfileInfo>& info : mProfiles)
        if (info->GetName() == name) return info;
    return nullptr;
}

std::shared_ptr<TProfileInfo> TProfileManager::GetProfile(int index) const {
    // Out of range indices, negative ones included, give an empty result.
    if (index < 0 || index >= GetProfileCount()) return nullptr;
    return mProfiles[index];
}

#pragma once
// The game's list of players over the framework's profile store: a summary of
// every stored profile, the live profile of the current player, and the
// names of stored profiles that did not open at the last load. The
// framework's current player and this list's current player are the same
// whenever the list has one. Main thread only.
#include <memory>
#include <string>
#include <vector>

#include "game/shell/GameDescriptor.h"

class IGameApplication;
class TProfile;
class TProfileInfo;

class TProfileManager {
public:
    static std::shared_ptr<TProfileManager> Create(const std::shared_ptr<IGameApplication>& owner,
                                                   TProfileFactory factory);
    virtual ~TProfileManager() = default;
    virtual void SetOwners(const std::weak_ptr<TProfileManager>& self,
                           const std::weak_ptr<IGameApplication>& owner, TProfileFactory factory);

    // Loads every profile and selects the last used one, else the first.
    void Init();
    // Rebuilds the summaries. A listed profile that does not open is named
    // in the corrupt list and its files are set aside, never deleted.
    void LoadProfiles();
    // The current profile; empty when the name does not open, and then no
    // profile is current.
    std::shared_ptr<TProfile> SelectProfile(const std::wstring& name);
    // Empty when the store refuses or the new file cannot be written; the
    // previous player is selected again. A file that cannot be written is
    // reported on stderr and in the gameplay log.
    std::shared_ptr<TProfile> CreateProfile(const std::wstring& name);
    // The last CreateProfile made nothing because the new file could not be
    // written (a read-only or full folder), not because the store refused.
    bool IsNewProfileUnsaved() const { return mNewProfileUnsaved; }
    void DeleteCurrentProfile();
    void SaveCurrentProfile();
    // Saves, stops and releases the current player.
    void Shutdown();

    // The first summary with exactly that name; empty when none.
    std::shared_ptr<TProfileInfo> FindProfile(const std::wstring& name) const;
    int GetProfileCount() const { return static_cast<int>(mProfiles.size()); }
    std::shared_ptr<TProfileInfo> GetProfile(int index) const;
    std::shared_ptr<TProfile> GetCurrentProfile() const { return mCurrent; }
    TProfileFactory GetProfileFactory() const { return mFactory; }
    std::shared_ptr<IGameApplication> GetOwner() const { return mOwner.lock(); }
    const std::vector<std::wstring>& GetCorruptProfiles() const { return mCorruptNames; }

private:
    std::shared_ptr<TProfile> MakeProfile(const std::wstring& name) const;
    // The framework forgets its current player, and so does the list.
    void ReleaseCurrent();
    // Moves a listed profile's file and its companion out of the store's way.
    static void SetProfileFilesAside(const std::wstring& name);
    // The framework's save of the current player. A failure leaves the old
    // file as it was and is reported with the file and the reason, once
    // until a save succeeds again.
    bool SaveStored();

    std::weak_ptr<TProfileManager> mSelf;
    std::weak_ptr<IGameApplication> mOwner;
    TProfileFactory mFactory;
    std::vector<std::shared_ptr<TProfileInfo>> mProfiles;
    std::shared_ptr<TProfile> mCurrent;
    std::vector<std::wstring> mCorruptNames;
    bool mNewProfileUnsaved = false;
    // The last save failure reported; empty after a save that succeeded.
    std::string mReportedSaveFailure;
};

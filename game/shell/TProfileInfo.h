#pragma once
// One stored player's summary for the choose-profile screen. It reads the
// player's values while that player's profile object is alive and current,
// and keeps the values of its last reading otherwise.
#include <cstdint>
#include <memory>
#include <string>

class IGameApplication;
class TProfile;

class TProfileInfo {
public:
    static std::shared_ptr<TProfileInfo> Create(const std::shared_ptr<IGameApplication>& owner,
                                                const std::shared_ptr<TProfile>& profile);
    virtual ~TProfileInfo() = default;

    // Follows this profile from now on and reads every field.
    void Load(const std::shared_ptr<TProfile>& profile);

    const std::wstring& GetName();
    int64_t ReadCreationTime();
    int64_t ReadLastSaveTime();
    int64_t ReadPlayingTime();
    int32_t ReadCurrentLevel();
    int32_t ReadCurrentStage();
    int32_t ReadPointCount();
    float ReadProgress();

private:
    // The profile while it is alive and the framework's current player is
    // this summary's player; the typed getters read that player.
    std::shared_ptr<TProfile> LiveProfile() const;

    std::weak_ptr<TProfileInfo> mSelf;
    std::weak_ptr<IGameApplication> mOwner;
    std::weak_ptr<TProfile> mProfile;
    std::wstring mName;
    int64_t mCreationTime = 0;
    int64_t mLastSaveTime = 0;
    int64_t mPlayingTime = 0;
    int32_t mCurrentLevel = 0;
    int32_t mCurrentStage = 0;
    int32_t mPointCount = 0;
    float mProgress = 0.0f;
};

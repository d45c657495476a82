/*
 * Builds and refreshes one player's summary. Create points the object at itself and its owner,
 * then Load follows a profile object and runs every reader in turn. Each reader asks LiveProfile
 * for the profile. It gets one only while the object is alive and its name matches the framework's
 * current player, and then the reader refreshes its cached field. Otherwise the reader returns the
 * field from its last reading.
 */
#include "game/shell/TProfileInfo.h"

#include "foundation/CurrentProfile.h"
#include "foundation/PlayerProfile.h"
#include "game/shell/TProfile.h"

std::shared_ptr<TProfileInfo> TProfileInfo::Create(const std::shared_ptr<IGameApplication>& owner,
                                                   const std::shared_ptr<TProfile>& profile) {
    auto info = std::make_shared<TProfileInfo>();
    info->mSelf = info;
    info->mOwner = owner;
    info->Load(profile);
    return info;
}

void TProfileInfo::Load(const std::shared_ptr<TProfile>& profile) {
    mProfile = profile;
    // The name comes from the profile object itself, so it is refreshed whenever the object is
    // alive, even while another player is current.
    GetName();
    ReadCreationTime();
    ReadLastSaveTime();
    ReadPlayingTime();
    ReadCurrentLevel();
    ReadCurrentStage();
    ReadPointCount();
    ReadProgress();
}

std::shared_ptr<TProfile> TProfileInfo::LiveProfile() const {
    std::shared_ptr<TProfile> profile = mProfile.lock();
    if (!profile) return nullptr;
    // A profile object kept past its selection would read another player.
    const std::shared_ptr<Engine::PlayerProfile> current = Engine::GetCurrentProfile();
    // For example, a summary for "Ann" read while "Bob" is current gets nothing and keeps Ann's
    // cached values.
    return current && current->GetName() == profile->GetName() ? profile : nullptr;
}

const std::wstring& TProfileInfo::GetName() {
    if (const std::shared_ptr<TProfile> profile = mProfile.lock()) mName = profile->GetName();
    return mName;
}

int64_t TProfileInfo::ReadCreationTime() {
    // Under a live profile a missing key reads as 0 and replaces the cached value.
    if (const auto profile = LiveProfile()) mCreationTime = profile->GetInt64("CreationTime", 0);
    return mCreationTime;
}

int64_t TProfileInfo::ReadLastSaveTime() {
    if (const auto profile = LiveProfile()) mLastSaveTime = profile->GetInt64("LastSaveTime", 0);
    return mLastSaveTime;
}

int64_t TProfileInfo::ReadPlayingTime() {
    if (const auto profile = LiveProfile()) mPlayingTime = profile->GetInt64("PlayingTime", 0);
    return mPlayingTime;
}

int32_t TProfileInfo::ReadCurrentLevel() {
    if (const auto profile = LiveProfile()) mCurrentLevel = profile->GetInt("CurrentLevel", 0);
    return mCurrentLevel;
}

int32_t TProfileInfo::ReadCurrentStage() {
    if (const auto profile = LiveProfile()) mCurrentStage = profile->GetInt("CurrentStage", 0);
    return mCurrentStage;
}

int32_t TProfileInfo::ReadPointCount() {
    if (const auto profile = LiveProfile()) mPointCount = profile->GetInt("PointCount", 0);
    return mPointCount;
}

float TProfileInfo::ReadProgress() {
    if (const auto profile = LiveProfile()) mProgress = profile->GetFloat("Progress", 0.0f);
    return mProgress;
}

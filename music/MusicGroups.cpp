// Music groups: playlists that change tracks by themselves.
#include <vector>

#include "foundation/RandomGenerator.h"
#include "music/MusicInterface.h"

namespace Engine {

namespace {

// Track ids of group tracks: RandomBelow(kGroupIdRange) + kFirstGroupId.
constexpr uint32_t kGroupIdRange = 2147383647u;
// The largest id is 2147383646 + 100000 = 2147483646, one below the int32 maximum, so the sum
// cannot overflow and no id is below 100000.
constexpr int32_t kFirstGroupId = 100000;

}  // namespace

int32_t MusicInterface::LoadGroupTrack(const std::string& resourceId) {
    int32_t id;
    // Draws again until the id is free in the track table; ids are at least 100000, so -1 can
    // report a failed load.
    do {
        id = static_cast<int32_t>(RandomBelow(kGroupIdRange)) + kFirstGroupId;
    } while (mTracks.count(id) != 0);
    return LoadMusicResource(id, resourceId) ? id : -1;
}

int32_t MusicInterface::AddGroupTrackResource(const std::string& resourceId) {
    const int32_t id = LoadGroupTrack(resourceId);
    // Tracks added here join the current group with exactly one play each.
    if (id != -1) mCurrentGroup.mEntries.push_back({id, 1, 1});
    return id;
}

void MusicInterface::QueueTrack(int32_t id) {
    if (mTracks.count(id) != 0) mCurrentGroup.mEntries.push_back({id, 1, 1});
}

void MusicInterface::SelectGroup(const std::string& name) {
    auto it = mGroups.find(name);
    if (it == mGroups.end()) return;
    // Reselecting the group whose track is running does nothing; with no track running, the same
    // group starts over.
    if (mCurrentGroupTrack >= 0 && mCurrentGroup.mName == name) return;
    mCurrentGroup = it->second;
    if (mCurrentGroupTrack >= 0) {
        // The new group starts when the old track has faded out.
        mGroupPlaying = false;
        FadeOut(mCurrentGroupTrack, true, kGroupFadeTime);
        // -1 ends the countdown; StepFade starts the new group's first track when the old one
        // falls silent.
        mGroupTimeLeft = -1.0f;
        return;
    }
    if (mCurrentGroup.mRandomOrder)
        PlayRandomGroupTrack();
    else
        PlayNextInOrder();
}

void MusicInterface::PlayGroupTrack(int32_t id) {
    // Ignored while a group track plays; an id not among the entries starts a random entry
    // instead.
    if (mGroupPlaying || mCurrentGroup.mEntries.empty()) return;
    const auto& entries = mCurrentGroup.mEntries;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].mTrackId == id) {
            StartGroupTrack(i);
            return;
        }
    }
    StartGroupTrack(RandomBelow(static_cast<uint32_t>(entries.size())));
}

void MusicInterface::StopGroupMusic(bool fade) {
    if (fade) {
        mGroupPlaying = false;
        FadeOut(mCurrentGroupTrack, true, kGroupFadeTime);
        mGroupTimeLeft = -1.0f;
        return;
    }
    StopMusic(mCurrentGroupTrack);
    mCurrentGroupTrack = -1;
    mGroupPlaying = false;
    // A pause under way would start the next track when it ends.
    mPausing = false;
    mPauseLeft = 0.0f;
}

void MusicInterface::StartGroupTrack(size_t index) {
    const MusicGroupEntry entry = mCurrentGroup.mEntries[index];
    mGroupPlaying = true;
    mCurrentGroupTrack = entry.mTrackId;
    // A NoFade group still fades in when the countdown still had time left; otherwise the track
    // starts at once at the saved volume.
    if (mCurrentGroup.mFade || mGroupTimeLeft > 0.0f) {
        FadeIn(entry.mTrackId, 0, kGroupFadeTime, false, mNextGroupVolume);
    } else {
        PlayMusic(entry.mTrackId, 0, false);
        SetTrackVolume(entry.mTrackId, mNextGroupVolume);
    }
    // The volume saved by FadeAllTo covers one start only.
    mNextGroupVolume = 1.0f;
    // A whole number of plays from the minimum up to the maximum - 1
    // (the minimum when the two are equal).
    const auto extra = static_cast<uint32_t>(entry.mMaxPlays - entry.mMinPlays);
    // E.g. min 2, max 4: extra is 2, RandomBelow(2) gives 0 or 1, so 2 or 3 plays; a 90 s track
    // sets 180 or 270 s.
    const auto plays = static_cast<double>(RandomBelow(extra)) + entry.mMinPlays;
    // A length of 0 gives 0 s, so the next StepGroup changes track at once.
    mGroupTimeLeft = static_cast<float>(GetMusicLength(entry.mTrackId) * plays);
}

void MusicInterface::PlayNextGroupTrack() {
    const bool wasPausing = mPausing;
    mGroupPlaying = false;
    // The pause comes once between tracks: the second call, from StepGroupPause, sees wasPausing
    // and moves on.
    if (!wasPausing && mCurrentGroup.mPause) {
        for (const MusicGroupEntry& entry : mCurrentGroup.mEntries) {
            // Pauses only when the finished track is one of the group's entries.
            if (entry.mTrackId != mCurrentGroupTrack) continue;
            mPausing = true;
            mPauseLeft = kGroupPauseTime;
            return;
        }
    }
    mPausing = false;
    if (mCurrentGroup.mRandomOrder)
        PlayRandomGroupTrack();
    else
        PlayNextInOrder();
}

void MusicInterface::PlayRandomGroupTrack() {
    const auto& entries = mCurrentGroup.mEntries;
    if (entries.empty()) return;
    // A draw among the entries of other tracks; when every entry is the
    // current track (queued twice), the entry drawn plays again.
    std::vector<size_t> others;
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i].mTrackId != mCurrentGroupTrack) others.push_back(i);
    if (entries.size() == 1 || others.empty()) {
        StartGroupTrack(RandomBelow(static_cast<uint32_t>(entries.size())));
        return;
    }
    StartGroupTrack(others[RandomBelow(static_cast<uint32_t>(others.size()))]);
}

void MusicInterface::PlayNextInOrder() {
    const auto& entries = mCurrentGroup.mEntries;
    if (entries.empty()) return;
    size_t index = 0;
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].mTrackId == mCurrentGroupTrack) {
            index = i + 1;
            break;
        }
    }
    // A current track not found starts at entry 0; after the last entry the order wraps to 0.
    if (index >= entries.size()) index = 0;
    StartGroupTrack(index);
}

void MusicInterface::FadeToNextGroupTrack() {
    mGroupPlaying = false;
    FadeOut(mCurrentGroupTrack, true, kGroupFadeTime);
    mGroupTimeLeft = -1.0f;
}

void MusicInterface::CutToNextGroupTrack() {
    // A lone entry without a pause is not stopped; StartGroupTrack then restarts it from position
    // 0.
    if (mCurrentGroup.mPause || mCurrentGroup.mEntries.size() > 1) StopMusic(mCurrentGroupTrack);
    PlayNextGroupTrack();
}

void MusicInterface::StepGroup() {
    if (!mGroupPlaying) return;
    if (mCurrentGroup.mFade) {
        // Fading groups begin the fade-out kGroupFadeTime before the countdown ends.
        if (mGroupTimeLeft <= kGroupFadeTime && mGroupTimeLeft != -1.0f) FadeToNextGroupTrack();
    } else if (mGroupTimeLeft <= 0.0f) {
        CutToNextGroupTrack();
    }
}

void MusicInterface::StepGroupPause(float dt) {
    // Update calls this instead of stepping tracks while mPausing is set.
    mPauseLeft -= dt;
    if (mPauseLeft > 0.0f) return;
    mPauseLeft = 0.0f;
    PlayNextGroupTrack();
}

}  // namespace Engine

// Tracks, volumes and fades.
#include "music/MusicInterface.h"

#include <utility>

#include "app/AppBase.h"
#include "app/System.h"
#include "resources/ResourceManager.h"

namespace Engine {

namespace {

// NaN becomes 0.
float ClampUnit(float v) {
    // E.g. 1.5 gives 1 and -0.2 gives 0.
    return v > 1.0f ? 1.0f : (v >= 0.0f ? v : 0.0f);
}

}  // namespace

MusicInterface::MusicInterface() {
    mCurrentGroup.mName = "DEFAULT";
}

MusicInterface::~MusicInterface() = default;

MusicTrack* MusicInterface::Track(int32_t id) {
    auto it = mTracks.find(id);
    // Track skips entries without a source, which every caller then dereferences; FindTrack
    // returns any entry.
    return it != mTracks.end() && it->second.mSource ? &it->second : nullptr;
}

const MusicTrack* MusicInterface::FindTrack(int32_t id) const {
    auto it = mTracks.find(id);
    return it != mTracks.end() ? &it->second : nullptr;
}

const MusicGroup* MusicInterface::FindGroup(const std::string& name) const {
    auto it = mGroups.find(name);
    return it != mGroups.end() ? &it->second : nullptr;
}

void MusicInterface::ApplyLevel(MusicTrack& track) const {
    // Master, interface and track volumes multiply: 0.5, 0.8 and 0.5 send 0.2.
    track.mSource->SetVolume(mMasterVolume * mVolume * track.mVolume);
}

void MusicInterface::InsertTrack(int32_t id, std::shared_ptr<MusicSource> source,
                                 int32_t sampleRate) {
    // The first source stored under an id stays; later inserts for that id are dropped.
    if (!source || mTracks.count(id) != 0) return;
    MusicTrack track;
    track.mSource = std::move(source);
    track.mSampleRate = sampleRate;
    mTracks.emplace(id, std::move(track));
}

bool MusicInterface::LoadMusicResource(int32_t id, const std::string& resourceId) {
    // Fails without calling LoadMusic when the resource manager is not a ResourceManager or the
    // lookup throws.
    auto manager = std::dynamic_pointer_cast<ResourceManager>(System::GetResourceManager());
    if (!manager) return false;
    std::string path;
    try {
        path = manager->GetMusicOrThrow(resourceId);
    } catch (const ResourceManagerException&) {
        return false;
    }
    return LoadMusic(id, path);
}

void MusicInterface::PlayMusic(int32_t id, int32_t offset, bool noLoop) {
    MusicTrack* track = Track(id);
    if (!track) return;
    // Starting restores full track volume and cancels any fade.
    track->mVolume = track->mMaxVolume;
    track->mFadeSpeed = 0.0f;
    ApplyLevel(*track);
    track->mSource->SetRepeat(!noLoop);
    // -1 keeps the current position.
    if (offset != -1) track->mSource->SetPosition(offset);
    track->mSource->Play();
}

void MusicInterface::StopMusic(int32_t id) {
    MusicTrack* track = Track(id);
    if (!track) return;
    track->mSource->Stop();
    // Rewinds so that a later Play starts at the beginning.
    track->mSource->SetPosition(0);
}

void MusicInterface::PauseMusic(int32_t id) {
    MusicTrack* track = Track(id);
    if (!track || !track->mSource->IsPlaying()) return;
    track->mSource->Pause();
    // Only tracks paused while playing are marked, so ResumeAllMusic restarts only those.
    track->mPausedByCall = true;
}

void MusicInterface::ResumeMusic(int32_t id) {
    MusicTrack* track = Track(id);
    if (!track) return;
    track->mSource->Play();
    track->mPausedByCall = false;
}

void MusicInterface::StopAllMusic() {
    for (auto& [id, track] : mTracks) {
        if (!track.mSource) continue;
        track.mVolume = 0.0f;
        track.mFadingToTarget = false;
        track.mSource->Stop();
        // Volume drops to 0 and targeted fades end; PlayMusic later restores full volume.
        track.mSource->SetPosition(0);
    }
}

float MusicInterface::GetMusicLength(int32_t id) {
    MusicTrack* track = Track(id);
    if (!track || track->mSampleRate <= 0) return 0.0f;
    // Length in frames over the rate, divided in double: 2646000 frames at 44100 Hz give 60 s; no
    // rate gives 0.
    return static_cast<float>(static_cast<double>(track->mSource->GetLength()) /
                              track->mSampleRate);
}

void MusicInterface::UnloadMusic(int32_t id) {
    auto it = mTracks.find(id);
    if (it == mTracks.end()) return;
    if (MusicSource* source = it->second.mSource.get()) {
        source->Stop();
        source->SetPosition(0);
    }
    mTracks.erase(it);
}

void MusicInterface::UnloadAllMusic() {
    while (!mTracks.empty()) UnloadMusic(mTracks.begin()->first);
}

void MusicInterface::PauseAllMusic() {
    for (auto& [id, track] : mTracks) {
        if (!track.mSource || !track.mSource->IsPlaying()) continue;
        track.mSource->Pause();
        track.mPausedByCall = true;
    }
}

void MusicInterface::ResumeAllMusic() {
    for (auto& [id, track] : mTracks) {
        if (!track.mSource || !track.mPausedByCall) continue;
        track.mSource->Play();
        track.mPausedByCall = false;
    }
}

void MusicInterface::SetResumeDelay(float seconds) {
    // Update counts this down and resumes every call-paused track when it reaches 0.
    mResumeDelay = seconds;
}

void MusicInterface::FadeIn(int32_t id, int32_t offset, double duration, bool noLoop,
                            float target) {
    MusicTrack* track = Track(id);
    if (!track) return;
    // The duration is stored as the fade speed; its sign gives StepFade the direction.
    track->mFadeSpeed = static_cast<float>(duration);
    track->mFadingToTarget = true;
    track->mFadeTarget = target;
    // The fade begins at the track's current volume.
    track->mFadeFrom = track->mVolume;
    ApplyLevel(*track);
    track->mSource->SetRepeat(!noLoop);
    if (offset != -1) track->mSource->SetPosition(offset);
    track->mSource->Play();
}

void MusicInterface::FadeOut(int32_t id, bool stopWhenSilent, double duration) {
    MusicTrack* track = Track(id);
    if (!track) return;
    track->mStopWhenSilent = stopWhenSilent;
    track->mFadingToTarget = false;
    // A negative speed moves the volume down by dt / duration per update until it drops below 0:
    // duration 2 takes about 2 s from volume 1.
    track->mFadeSpeed = static_cast<float>(-duration);
}

void MusicInterface::FadeOutAll(bool stopWhenSilent, double duration) {
    for (auto& [id, track] : mTracks) FadeOut(id, stopWhenSilent, duration);
}

void MusicInterface::SetTrackVolume(int32_t id, float volume) {
    MusicTrack* track = Track(id);
    if (!track) return;
    track->mVolume = volume;
    ApplyLevel(*track);
    // Setting a volume ends a targeted fade, but an untargeted speed stays set.
    track->mFadingToTarget = false;
}

void MusicInterface::FadeTrackTo(int32_t id, float target, float duration) {
    MusicTrack* track = Track(id);
    if (!track) return;
    // The direction comes from comparing the target with the current volume.
    track->mFadeSpeed = target < track->mVolume ? -duration : duration;
    track->mFadingToTarget = true;
    track->mFadeTarget = target;
    track->mFadeFrom = track->mVolume;
}

void MusicInterface::FadeAllTo(float target, float duration) {
    for (auto& [id, track] : mTracks) {
        // Moves only playing tracks that are not already fading.
        if (track.mSource && track.mSource->IsPlaying() && track.mFadeSpeed == 0.0f)
            FadeTrackTo(id, target, duration);
    }
    // Between group tracks the target is saved for StartGroupTrack to apply to the next one.
    if (!mGroupPlaying && mCurrentGroupTrack != -1) mNextGroupVolume = target;
}

bool MusicInterface::IsPlaying(int32_t id) {
    MusicTrack* track = Track(id);
    return track && track->mSource->IsPlaying();
}

void MusicInterface::SetVolume(float volume) {
    mVolume = ClampUnit(volume);
    for (auto& [id, track] : mTracks) {
        if (!track.mSource) continue;
        ApplyLevel(track);
        // Each track's level is sent again with the new interface volume, ending targeted fades.
        track.mFadingToTarget = false;
    }
}

void MusicInterface::SetMasterVolume(float volume) {
    mMasterVolume = volume;
    for (auto& [id, track] : mTracks)
        if (track.mSource) ApplyLevel(track);
}

float MusicInterface::LastFrameTime(float dt) const {
    const AppBase* app = AppBase::GetInstance();
    return app ? app->GetLastFrameTime() : dt;
}

void MusicInterface::StepFade(int32_t id, MusicTrack& track, float dt) {
    if (track.mFadingToTarget) {
        // A fade to 0 moves by where it began; target / speed would be 0.
        const float scale = track.mFadeTarget != 0.0f ? track.mFadeTarget : track.mFadeFrom;
        // E.g. target 0.5, speed 2, from 0: +0.25 per second, 0.5 after 2 s; to 0 from 0.8 with
        // speed -2: -0.4 per second.
        track.mVolume += dt * scale / track.mFadeSpeed;
        // Reaching is judged by the speed's sign, and overshoot snaps to the target.
        const bool reached = track.mFadeSpeed > 0.0f ? track.mVolume >= track.mFadeTarget
                                                     : track.mVolume <= track.mFadeTarget;
        if (reached) {
            track.mVolume = track.mFadeTarget;
            track.mFadeSpeed = 0.0f;
            track.mFadingToTarget = false;
        }
    } else {
        // Untargeted fades rise up to mMaxVolume or fall until below 0.
        track.mVolume += dt / track.mFadeSpeed;
        if (track.mVolume > track.mMaxVolume) {
            track.mVolume = track.mMaxVolume;
            track.mFadeSpeed = 0.0f;
        } else if (track.mVolume < 0.0f) {
            track.mVolume = 0.0f;
            track.mFadeSpeed = 0.0f;
            if (track.mStopWhenSilent && track.mSource->IsPlaying()) {
                track.mSource->Stop();
                track.mSource->SetPosition(0);
                // A group fade-out hands over here: the group's next track starts once the old one
                // falls silent.
                if (id == mCurrentGroupTrack) PlayNextGroupTrack();
            }
        }
    }
    ApplyLevel(track);
}

void MusicInterface::Update(float dt) {
    // While a group pause runs, fades, the countdown and the resume delay all wait.
    if (mPausing) {
        StepGroupPause(dt);
        return;
    }
    // The group countdown uses the app's last frame time when there is an app; fades use dt.
    const float frameTime = LastFrameTime(dt);
    // Group changes only restart or fade tracks already in the table, so
    // the walk stays valid.
    for (auto& [id, track] : mTracks) {
        if (!track.mSource || !track.mSource->IsPlaying()) continue;
        if (track.mFadeSpeed != 0.0f) StepFade(id, track, dt);
        // The countdown halts while the group track is paused by a call.
        if (id == mCurrentGroupTrack && !track.mPausedByCall) mGroupTimeLeft -= frameTime;
    }
    StepGroup();
    if (mResumeDelay > 0.0f) {
        mResumeDelay -= dt;
        if (mResumeDelay <= 0.0f) {
            ResumeAllMusic();
            mResumeDelay = 0.0f;
        }
    }
}

}  // namespace Engine

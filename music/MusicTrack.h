#pragma once
// A loaded track of the music interface.
#include <cstdint>
#include <memory>

#include "music/MusicSource.h"

namespace Engine {

struct MusicTrack {
    std::shared_ptr<MusicSource> mSource;
    // The track's own level; the stream gets master x music volume x this.
    float mVolume = 0.0f;
    // 0: not fading. Its magnitude is a duration in seconds, its sign the
    // direction.
    float mFadeSpeed = 0.0f;
    float mMaxVolume = 1.0f;
    float mFadeTarget = 1.0f;
    bool mFadingToTarget = false;
    bool mStopWhenSilent = false;
    // Frames per second of the stream.
    int32_t mSampleRate = 0;
    // Set by PauseMusic and PauseAllMusic, cleared by resuming.
    bool mPausedByCall = false;
    // The volume when a fade to a target began: a fade to 0 moves by it.
    float mFadeFrom = 0.0f;
};

}  // namespace Engine

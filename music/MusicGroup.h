#pragma once
// A playlist the music interface plays by itself.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct MusicGroupEntry {
    int32_t mTrackId = -1;
    int32_t mMinPlays = 1;
    // At least mMinPlays.
    int32_t mMaxPlays = 1;
};

struct MusicGroup {
    std::vector<MusicGroupEntry> mEntries;
    bool mRandomOrder = true;
    bool mFade = true;
    std::string mName;
    // 4 s of silence after each track.
    bool mPause = false;
};

}  // namespace Engine

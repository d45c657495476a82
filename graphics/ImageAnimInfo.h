#pragma once
// Frame timing of an animated image strip: which cell to show at a given
// time. Filled from the manifest (ImageRes) and run through Compute, which
// establishes what GetFrameAtTime relies on: frame count and frame delay at
// least 1, the delay list and the frame map empty or frame-count long, and
// the total as the sum of the frame delays.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct ImageAnimInfo {
    enum Type { kNone = 0, kOnce = 1, kPingPong = 2, kLoop = 3 };

    // More cells than this are not animated one by one: a manifest that
    // declares a larger strip would otherwise ask for lists of billions of
    // entries.
    static constexpr int kMaxFrames = 65536;

    int32_t mType = kNone;
    int32_t mFrameDelay = 1;  // milliseconds
    int32_t mFrameCount = 1;
    std::vector<int32_t> mPerFrameDelays;  // milliseconds
    std::vector<int32_t> mFrameMap;        // cell indices
    int32_t mTotal = 0;                    // milliseconds

    // "none", "once", "pingpong", "loop" (exact case); false for anything else.
    static bool ParseType(const std::string& text, int32_t& type);

    // Sets the tables up for `celCount` cells with the given begin, end and
    // turning-frame delays (each ignored when not above 0). Frame map
    // entries outside the cells are brought to the nearest cell.
    void Compute(int celCount, int beginDelay, int endDelay, int pongDelay);

    // The cell to show `time` ms after the start. A "once" animation stays on
    // its last frame; the others repeat.
    int GetFrameAtTime(int time) const;
    // The frame whose delay covers `elapsed` ms into one run.
    int FrameFromDelays(int elapsed) const;
};

}  // namespace Engine

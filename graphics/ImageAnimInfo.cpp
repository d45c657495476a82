/*
 * Turns the manifest's animation settings into lookup tables and answers which cell to draw at a
 * given time. Compute must run after the fields are filled and before GetFrameAtTime.
 * GetFrameAtTime takes the frame from the even frame delay or, when a delay list exists, from
 * FrameFromDelays, then passes it through the frame map when there is one.
 */
#include "graphics/ImageAnimInfo.h"

#include <algorithm>
#include <climits>

namespace Engine {

namespace {

int32_t ClampToInt(int64_t value) {
    return static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(value, INT_MIN), INT_MAX));
}

// Only grows. New entries are 0, which the loop in Compute later replaces with the frame delay.
void GrowTo(std::vector<int32_t>& list, size_t size) {
    if (list.size() < size) list.resize(size, 0);
}

}  // namespace

// The loop index is the Type value, so "pingpong" gives 2 (kPingPong).
bool ImageAnimInfo::ParseType(const std::string& text, int32_t& type) {
    static const char* const kNames[] = {"none", "once", "pingpong", "loop"};
    for (int32_t i = 0; i < 4; ++i) {
        if (text == kNames[i]) {
            type = i;
            return true;
        }
    }
    return false;
}

void ImageAnimInfo::Compute(int celCount, int beginDelay, int endDelay, int pongDelay) {
    const int cells = std::min(std::max(celCount, 1), kMaxFrames);
    mFrameCount = cells;
    if (mFrameDelay < 1) mFrameDelay = 1;

    // For 4 cells the map becomes 0,1,2,3,2,1, so the frame count is 6 and neither end cell
    // repeats on the way back.
    if (mType == kPingPong && cells > 1) {
        // 0, 1, ..., n-1, n-2, ..., 1
        mFrameMap.clear();
        for (int i = 0; i < cells; ++i) mFrameMap.push_back(i);
        for (int i = cells - 2; i >= 1; --i) mFrameMap.push_back(i);
    }
    if (!mFrameMap.empty()) mFrameCount = static_cast<int32_t>(mFrameMap.size());
    // A mapped cell outside the strip would be drawn from outside the image.
    const int32_t lastCell = std::max(celCount, 1) - 1;
    for (int32_t& cell : mFrameMap) cell = std::min(std::max(cell, 0), lastCell);

    if (beginDelay > 0) {
        GrowTo(mPerFrameDelays, 1);
        mPerFrameDelays[0] = beginDelay;
    }
    if (endDelay > 0) {
        GrowTo(mPerFrameDelays, static_cast<size_t>(mFrameCount));
        mPerFrameDelays[static_cast<size_t>(mFrameCount) - 1] = endDelay;
    }
    // Index cells - 1 is the turning cell of the ping-pong map. With 4 cells, delay 100 and
    // pongDelay 300, the list becomes 100,100,100,300,100,100 and the total 800.
    if (pongDelay > 0 && mType == kPingPong) {
        GrowTo(mPerFrameDelays, static_cast<size_t>(cells));
        mPerFrameDelays[static_cast<size_t>(cells) - 1] = pongDelay;
    }

    if (mPerFrameDelays.empty()) {
        mTotal = ClampToInt(static_cast<int64_t>(mFrameCount) * mFrameDelay);
        return;
    }
    mPerFrameDelays.resize(static_cast<size_t>(mFrameCount), 0);
    int64_t total = 0;
    for (int32_t& delay : mPerFrameDelays) {
        if (delay < 1) delay = mFrameDelay;
        total += delay;
    }
    mTotal = ClampToInt(total);
}

int ImageAnimInfo::GetFrameAtTime(int time) const {
    if (mType == kOnce && time >= mTotal) {
        if (!mFrameMap.empty()) return mFrameMap.back();
        return std::max(mFrameCount - 1, 0);
    }
    if (mTotal <= 0 || mFrameCount < 1) return 0;
    // A time before the start counts back from the end of a run rather than
    // giving a negative index.
    int elapsed = time % mTotal;
    // With total 400 and delay 100, time 950 gives elapsed 150 and frame 1, and time -50 gives 350
    // and frame 3.
    if (elapsed < 0) elapsed += mTotal;
    int index;
    if (mPerFrameDelays.empty()) {
        index = (elapsed / std::max(mFrameDelay, 1)) % mFrameCount;
    } else {
        index = FrameFromDelays(elapsed);
    }
    if (!mFrameMap.empty()) {
        return index < static_cast<int>(mFrameMap.size()) ? mFrameMap[static_cast<size_t>(index)]
                                                          : mFrameMap.back();
    }
    return index;
}

// Subtracts each delay until the remainder goes negative. With delays 100,100,100,300 and elapsed
// 350 it passes 250, 150 and 50 and stops at frame 3. Past all delays it gives the last frame.
int ImageAnimInfo::FrameFromDelays(int elapsed) const {
    int64_t left = elapsed;
    const int count = std::min(mFrameCount, static_cast<int32_t>(mPerFrameDelays.size()));
    for (int i = 0; i < count; ++i) {
        left -= mPerFrameDelays[static_cast<size_t>(i)];
        if (left < 0) return i;
    }
    return std::max(mFrameCount - 1, 0);
}

}  // namespace Engine

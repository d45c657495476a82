// Reads the input as the attributes of an image element of the resource
// manifest, one "name=value" a line, and runs the animation it sets up:
// every frame asked for must be a cell of the image.
#include <algorithm>
#include <cstdint>
#include <string>

#include "graphics/ImageRes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    Engine::ImageRes::Attributes attributes;
    size_t at = 0;
    while (at <= text.size()) {
        size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        const size_t equals = line.find('=');
        if (equals != std::string::npos)
            attributes[line.substr(0, equals)] = line.substr(equals + 1);
        at = end + 1;
    }

    Engine::ImageRes res;
    std::string error;
    if (!res.ParseAttributes(attributes, error)) return 0;
    const Engine::ImageAnimInfo& anim = res.mAnim;
    if (anim.mType == Engine::ImageAnimInfo::kNone) return 0;
    if (anim.mFrameCount < 1 || anim.mFrameDelay < 1 ||
        anim.mFrameCount > 2 * Engine::ImageAnimInfo::kMaxFrames)
        __builtin_trap();
    if (!anim.mPerFrameDelays.empty() &&
        anim.mPerFrameDelays.size() != static_cast<size_t>(anim.mFrameCount))
        __builtin_trap();
    if (!anim.mFrameMap.empty() && anim.mFrameMap.size() != static_cast<size_t>(anim.mFrameCount))
        __builtin_trap();
    const int64_t cells = std::max<int64_t>(int64_t{res.mRows} * res.mCols, 1);
    for (int time : {0, 1, 99, 1000, anim.mTotal - 1, anim.mTotal, -5, 1 << 30, INT32_MIN}) {
        const int frame = anim.GetFrameAtTime(time);
        if (frame < 0 || frame >= cells) __builtin_trap();
    }
    return 0;
}

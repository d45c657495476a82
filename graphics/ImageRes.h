#pragma once
// The resource record of an image: the manifest attributes that the image
// and its users read. The resource manager owns the records (its image
// record is this type) and fills them from the manifest; an image only
// points at its record, which outlives it.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "graphics/ImageAnimInfo.h"

namespace Engine {

struct ImageRes {
    // Attribute name to value, as the manifest element gives them.
    using Attributes = std::map<std::string, std::string>;

    int32_t mRows = 1;  // "rows"
    int32_t mCols = 1;  // "cols"
    // Scaled width / cols and scaled height / rows, set when the image loads.
    float mCelWidth = 1.0f;
    float mCelHeight = 1.0f;
    ImageAnimInfo mAnim;
    // "W" and "H": the scaled size, -1 when the manifest gives none. The
    // image stores its computed scaled size here.
    float mW = -1.0f;
    float mH = -1.0f;
    uint8_t mIPhoneSpecific = 0;    // "iPhoneSpecific": scaled size = pixel size / iPhoneScale
    float mIPhoneScale = 0.46875f;  // "iPhoneScale"
    uint8_t mPcOnly = 0;            // "pcOnly": kept, not consulted
    uint8_t mHq = 0;                // "format" is "hq" in any case
    int32_t mHotSpotX = 0;          // "HotSpotX"
    int32_t mHotSpotY = 0;          // "HotSpotY"

    // Reads the image attributes in manifest order and sets up the
    // animation. An "anim" outside the four names stores "Invalid animation
    // type." in `error` and returns false; the attributes read before it stay.
    bool ParseAttributes(const Attributes& attributes, std::string& error);

    // Comma-separated integers read as atoi reads each; an empty text gives
    // the list [0]. At most ImageAnimInfo::kMaxFrames are read: no animation
    // has more frames, and the rest of a longer list is ignored.
    static void ParseIntList(const std::string& text, std::vector<int32_t>& list);
};

}  // namespace Engine

/*
 * Reads an image's manifest attributes into ImageRes fields and, when an animation type is set,
 * reads its delays and lists and passes them to ImageAnimInfo::Compute. Each reader changes its
 * field only when the attribute is present, so the header defaults stay otherwise.
 */
#include "graphics/ImageRes.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdlib>

#include "foundation/Conversions.h"

namespace Engine {

namespace {

// atoi from `pos` on, but saturating where atoi would overflow.
int32_t AtoiAt(const std::string& text, size_t pos) {
    // An empty text or a position past the end gives 0, as atoi does on an empty string.
    if (pos >= text.size()) return 0;
    // strtoll skips leading spaces and stops at the first non-digit, so "12,5" read from 0 gives
    // 12 and a text without digits gives 0.
    const long long value = std::strtoll(text.c_str() + pos, nullptr, 10);
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int32_t>(value);
}

const std::string* Find(const ImageRes::Attributes& attributes, const char* name) {
    const auto it = attributes.find(name);
    return it == attributes.end() ? nullptr : &it->second;
}

void ReadInt(const ImageRes::Attributes& attributes, const char* name, int32_t& field) {
    if (const std::string* value = Find(attributes, name)) field = AtoiAt(*value, 0);
}

void ReadFloat(const ImageRes::Attributes& attributes, const char* name, float& field) {
    if (const std::string* value = Find(attributes, name)) StringToFloat(*value, field, field);
}

void ReadBool(const ImageRes::Attributes& attributes, const char* name, uint8_t& field) {
    if (const std::string* value = Find(attributes, name)) {
        bool flag = false;
        StringToBool(*value, flag, false);
        field = flag ? 1 : 0;
    }
}

bool IsHq(const std::string& text) {
    // Exactly two characters in any case: "hq", "HQ" and "Hq" all match, "hq2" does not.
    return text.size() == 2 && std::tolower(static_cast<unsigned char>(text[0])) == 'h' &&
           std::tolower(static_cast<unsigned char>(text[1])) == 'q';
}

}  // namespace

void ImageRes::ParseIntList(const std::string& text, std::vector<int32_t>& list) {
    list.clear();
    size_t pos = 0;
    // Empty items read as 0: "1,,3" gives [1, 0, 3] and "1," gives [1, 0], since the position
    // after the last comma is past the end.
    while (list.size() < static_cast<size_t>(ImageAnimInfo::kMaxFrames)) {
        list.push_back(AtoiAt(text, pos));
        const size_t comma = text.find(',', pos);
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
}

bool ImageRes::ParseAttributes(const Attributes& attributes, std::string& error) {
    ReadInt(attributes, "rows", mRows);
    ReadInt(attributes, "cols", mCols);
    ReadBool(attributes, "iPhoneSpecific", mIPhoneSpecific);
    ReadBool(attributes, "pcOnly", mPcOnly);
    ReadFloat(attributes, "iPhoneScale", mIPhoneScale);
    if (const std::string* format = Find(attributes, "format")) {
        // mHq is only ever set here, never cleared, so another format leaves an earlier value.
        if (IsHq(*format)) mHq = 1;
    }
    ReadFloat(attributes, "W", mW);
    ReadFloat(attributes, "H", mH);
    ReadInt(attributes, "HotSpotX", mHotSpotX);
    ReadInt(attributes, "HotSpotY", mHotSpotY);

    if (const std::string* anim = Find(attributes, "anim")) {
        if (!ImageAnimInfo::ParseType(*anim, mAnim.mType)) {
            error = "Invalid animation type.";
            return false;
        }
    }
    // Without an animation type none of the delay or list attributes below are read.
    if (mAnim.mType == ImageAnimInfo::kNone) return true;

    int32_t beginDelay = 0;
    int32_t endDelay = 0;
    int32_t pongDelay = 0;
    ReadInt(attributes, "framedelay", mAnim.mFrameDelay);
    ReadInt(attributes, "begindelay", beginDelay);
    ReadInt(attributes, "enddelay", endDelay);
    ReadInt(attributes, "pongdelay", pongDelay);
    if (const std::string* list = Find(attributes, "perframedelay"))
        ParseIntList(*list, mAnim.mPerFrameDelays);
    if (const std::string* list = Find(attributes, "framemap"))
        ParseIntList(*list, mAnim.mFrameMap);
    // rows x cols can exceed an int; Compute bounds the count anyway.
    const int64_t cells = static_cast<int64_t>(mRows) * mCols;
    // Example: 65536 rows by 65536 columns give 2^32 cells, stored as INT_MAX; a negative product
    // becomes 0.
    const int celCount = cells > INT_MAX ? INT_MAX : static_cast<int>(std::max<int64_t>(cells, 0));
    mAnim.Compute(celCount, beginDelay, endDelay, pongDelay);
    return true;
}

}  // namespace Engine

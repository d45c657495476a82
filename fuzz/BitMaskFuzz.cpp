// Group bit masks read from configuration texts, and the same bytes widened
// as a text to unescape and measure.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "game/shell/ClipHelpers.h"
#include "game/shell/TextClips.h"
#include "graphics/Font.h"

namespace {

// Aborting turns a failed property into a crash the fuzzer records, with the input that caused it.
void Check(bool condition) {
    if (!condition) std::abort();
}

// Characters 7 wide, lines 12 high.
class FixedFont : public Engine::Font {
public:
    float GetLineHeight() const override { return 12.0f; }
    // Width grows by 7 per character, so it is never negative and only the line count shapes the
    // height.
    float MeasureText(const std::wstring& text) override {
        return 7.0f * static_cast<float>(text.size());
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    uint32_t mask = 0;
    // When parsing fails, the mask must still hold the distinctive default passed in, so any write
    // made on failure shows.
    if (!ParseBitMask(text, mask, 0x5A5A5A5Au)) Check(mask == 0x5A5A5A5Au);

    std::wstring wide(text.begin(), text.end());
    // Bytes are widened as unsigned, so bytes above 0x7F become code points 128 to 255 instead of
    // negative values from a signed char.
    for (wchar_t& c : wide) c = static_cast<wchar_t>(static_cast<unsigned char>(c));
    std::wstring unescaped = wide;
    const size_t length = UnescapeText(unescaped);
    // Unescaping may only shrink the text, and the returned length must match the new size.
    Check(length == unescaped.size() && length <= wide.size());

    FixedFont font;
    const Engine::Vector2 measured = MeasureMultilineText(&font, wide);
    Check(measured.x >= 0.0f && measured.y >= 0.0f);
    // The height must be a whole number of 12-high lines; three lines give 36, for example.
    Check(std::fmod(measured.y, 12.0f) == 0.0f);
    return 0;
}

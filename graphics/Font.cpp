/*
 * The base font reads every metric from integer pixel fields that stay zero here. Measuring falls
 * through a chain ending in MeasureText: pair width goes to MeasureChar, which goes to
 * MeasureText. An implementation that overrides only MeasureText therefore gets the other two as
 * well.
 */
#include "graphics/Font.h"

namespace Engine {

Font::~Font() = default;

bool Font::Load(const std::string&, const std::string&) {
    return false;
}

float Font::GetAscentValue() const {
    return static_cast<float>(mAscent);
}

float Font::GetAscentPadding() const {
    return static_cast<float>(mAscentPadding);
}

float Font::GetDescentValue() const {
    // Height 14 with ascent 11 gives a descent of 3.
    return static_cast<float>(mHeight) - static_cast<float>(mAscent);
}

float Font::GetLineHeight() const {
    return static_cast<float>(mHeight);
}

float Font::GetLineSpacingOffset() const {
    return static_cast<float>(mLineSpacingOffset);
}

float Font::GetLineAdvance() const {
    // Height 14 with offset 2 advances 16 per line.
    return static_cast<float>(mHeight) + static_cast<float>(mLineSpacingOffset);
}

float Font::MeasureText(const std::wstring&) {
    return 0.0f;
}

float Font::MeasureChar(wchar_t c) {
    return MeasureText(std::wstring(1, c));
}

float Font::MeasureCharAfter(wchar_t c, wchar_t) {
    // `previous` is ignored here, so pairs have no kerning.
    return MeasureChar(c);
}

void Font::RenderText(Graphics&, float, float, const Transform2D&, std::wstring&, const Color&) {}

bool Font::HasGlyph(wchar_t) {
    return false;
}

}  // namespace Engine

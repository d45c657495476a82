#include "graphics/Font.h"

namespace Engine {

Font::~Font() = default;

float Font::GetAscentValue() const {
    return static_cast<float>(mAscent);
}

float Font::MeasureText(const std::wstring&) {
    return 0.0f;
}

void Font::RenderText(Graphics&, float, float, const Transform2D&, std::wstring&, const Color&) {}

}  // namespace Engine

#pragma once
// One character of a bitmap font: where it lies in the font image and how it
// sits against the pen.
#include <cstdint>

namespace Engine {

struct FontGlyph {
    wchar_t mCharacter = 0;
    // Source rectangle in the font image's pixels.
    int32_t mX = 0;
    int32_t mY = 0;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    // x from the pen position, y from the top of the ascent.
    int32_t mOffsetX = 0;
    int32_t mOffsetY = 0;
    int32_t mAdvance = 0;  // pixels
};

}  // namespace Engine

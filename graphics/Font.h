#pragma once
// The font the drawing context measures and draws text with. This base
// answers as an empty font: no ascent, no width, draws nothing. The bitmap
// font implements it.
#include <string>

#include "foundation/Color.h"
#include "foundation/Transform2D.h"

namespace Engine {

class Graphics;

class Font {
public:
    Font() = default;
    virtual ~Font();

    virtual float GetAscentValue() const;
    virtual float MeasureText(const std::wstring& text);
    // Draws `text` with the left end of its baseline at (x, y), relative to
    // the context's origin, which the font reaches through `g`. The font may
    // change `text` (characters it has no glyph for).
    virtual void RenderText(Graphics& g, float x, float y, const Transform2D& transform,
                            std::wstring& text, const Color& color);

protected:
    int mAscent = 0;  // pixels
};

}  // namespace Engine

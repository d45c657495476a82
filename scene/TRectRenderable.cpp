/*
 * Fills a width-by-height rectangle with the normal blend mode and blending on. Its colour is its
 * own colour modulated by the last clip colour.
 */
#include "scene/TRectRenderable.h"

#include "graphics/Graphics.h"

namespace Engine {

TRectRenderable::TRectRenderable(float width, float height) : mWidth(width), mHeight(height) {}

std::unique_ptr<TClipContent> TRectRenderable::Clone() const {
    return std::make_unique<TRectRenderable>(*this);
}

void TRectRenderable::SetClipColor(const Color& color) {
    // Stored only; it is combined with the own colour at draw time.
    mClipColor = color;
}

void TRectRenderable::SetVisible(bool visible) {
    mVisible = visible ? 1 : 0;
}

void TRectRenderable::SetColor(const Color& color) {
    mColor = color;
}

Color TRectRenderable::CombinedColor() const {
    // The own colour comes first and the clip colour second.
    return ModulateColors(mColor, mClipColor);
}

void TRectRenderable::Draw(Graphics& graphics, const Transform2D& matrix) {
    if (mVisible == 0) return;
    graphics.SetDrawColor(CombinedColor());
    // Set on every draw, so blend settings left by earlier content do not carry over.
    graphics.SetBlendMode(0);
    graphics.SetBlendingEnabled(true);
    graphics.FillRectangleWithMatrix(matrix, mWidth, mHeight);
}

}  // namespace Engine

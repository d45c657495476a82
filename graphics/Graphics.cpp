/*
 * Keeps drawing state in GraphicsState and forwards each draw to the current renderer, adding the
 * origin to positions first. Setters always store their value but push it to the renderer only
 * when IsLive. SaveState stacks whole-state copies, and RestoreState copies one back and re-pushes
 * every setting. Each draw does nothing when there is no current renderer.
 */
#include "graphics/Graphics.h"

#include "graphics/Font.h"
#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine {

namespace {

int FilterFor(uint8_t linear) {
    // Any nonzero flag means linear filtering.
    return linear ? kFilterLinear : kFilterPoint;
}

// Callers pass a position that already includes the origin; the transform itself carries none.
Matrix3 PlacedMatrix(const Transform2D& transform, float x, float y) {
    Matrix3 matrix;
    transform.ToMatrix3(matrix);
    return matrix * TranslationMatrix3(x, y);
}

}  // namespace

Graphics::Graphics() {
    // The default clip covers the game area, so drawing is culled only outside it until a clip is
    // set.
    mClipRect = FloatRect(0.0f, 0.0f, static_cast<float>(GetGameWidth()),
                          static_cast<float>(GetGameHeight()));
}

// Only the GraphicsState base is copied.
Graphics::Graphics(const Graphics& other) : GraphicsState(other) {}

Graphics::~Graphics() = default;

std::unique_ptr<Graphics> Graphics::CreateCopy() const {
    return std::make_unique<Graphics>(*this);
}

void Graphics::DrawText(const std::wstring& text, float x, float y, int justification,
                        const Transform2D* transform) {
    if (mFont == nullptr) return;
    const float width = mFont->MeasureText(text);
    const float ascent = mFont->GetAscentValue();
    // 0 centres and 1 right-aligns; other values keep x as the left end. Width 40 at x 100 gives
    // 80 or 60.
    if (justification == 0) {
        x -= width * 0.5f;
    } else if (justification == 1) {
        x -= width;
    }
    // The culling box runs from the baseline up by the ascent, with descenders left out. Origin
    // (10,0), x 80, y 50 and ascent 12 give (90,38,40,12).
    FloatRect bounds(mOriginX + x, mOriginY + y - ascent, width, ascent);
    if (transform != nullptr) bounds = bounds.TransformedBounds(*transform);
    if (!RectsOverlap(bounds, mClipRect)) return;
    // The font may rewrite the text it draws; it works on its own copy.
    std::wstring drawn = text;
    // Taken before the call because the font receives this object and could change its colour
    // while drawing.
    const Color color = mColor;
    // RenderText gets x and y without the origin.
    mFont->RenderText(*this, x, y, transform != nullptr ? *transform : IdentityTransform, drawn,
                      color);
}

void Graphics::DrawImageOptions(Image* image, const Matrix3& matrix,
                                const ImageDrawOptions& options) {
    // These forwarders fetch the renderer on each call and add no origin; their callers do that.
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->DrawImageWithOptions(image, &matrix, &options);
}

void Graphics::DrawImageAtOptions(Image* image, float x, float y, const ImageDrawOptions& options) {
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->DrawImageAtWithOptions(image, x, y, &options);
}

void Graphics::FillMatrixRect(const Matrix3& matrix, float width, float height, uint32_t color) {
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->FillRectWithMatrix(&matrix, width, height, color);
}

void Graphics::OutlineRect(float x, float y, float width, float height, uint32_t color) {
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->OutlineRect(x, y, width, height, color);
}

void Graphics::DrawLineSegment(float x1, float y1, float x2, float y2, uint32_t color) {
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->DrawLine(x1, y1, x2, y2, color);
}

void Graphics::DrawMatrixInstances(Image* image, const ImageInstance* instances, int count) {
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->DrawImageInstances(image, instances, count);
}

void Graphics::DrawQuadList(Image* image, const ImageQuad* quads, int count) {
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->DrawImageQuads(image, quads, count);
}

void Graphics::SetOrigin(float x, float y) {
    mOriginX = x;
    mOriginY = y;
}

void Graphics::MoveOrigin(float dx, float dy) {
    mOriginX += dx;
    mOriginY += dy;
}

void Graphics::SetBlendMode(uint32_t mode) {
    int source = 0;
    int destination = 0;
    DecodeBlendMode(mode, source, destination);
    // The factors are stored even when not live, so a later RestoreState can push them.
    mBlendSource = source;
    mBlendDest = destination;
    if (!IsLive()) return;
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->SetBlendFactors(source, destination);
}

void Graphics::SetWrapMode(int mode) {
    mWrapMode = mode;
    if (!IsLive()) return;
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer()) {
        renderer->SetWrapU(mode);
        renderer->SetWrapV(mode);
    }
}

void Graphics::SetLinearFiltering(bool on) {
    mLinearFiltering = on ? 1 : 0;
    // Mag and min filters always change together from this one flag.
    PushFilters();
}

void Graphics::PushFilters() const {
    if (!IsLive()) return;
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer()) {
        renderer->SetMagFilter(FilterFor(mLinearFiltering));
        renderer->SetMinFilter(FilterFor(mLinearFiltering));
    }
}

void Graphics::SetPixelSnapping(bool on) {
    mPixelSnapping = on ? 1 : 0;
    if (!IsLive()) return;
    if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
        renderer->SetPixelSnapping(on);
}

void Graphics::SetClipRectangle(float x, float y, float width, float height) {
    SetClipRectangle(FloatRect(x, y, width, height));
}

void Graphics::SetClipRectangle(const FloatRect& rect) {
    if (IsLive()) {
        if (const std::shared_ptr<Renderer> renderer = GetCurrentRenderer())
            renderer->SetClipRect(rect);
    }
    // The stored rect is updated whether or not the renderer was told.
    mClipRect = rect;
}

void Graphics::IntersectClip(float x, float y, float width, float height) {
    // Only the new rect is moved by the origin, because mClipRect is already absolute. Origin
    // (10,10) and (0,0,50,50) against (0,0,800,600) give (10,10,50,50).
    const FloatRect moved(x + mOriginX, y + mOriginY, width, height);
    SetClipRectangle(moved.Intersect(mClipRect));
}

void Graphics::SaveState() {
    // Pairs with RestoreState in last-in, first-out order.
    mSavedStates.push_back(*this);
}

void Graphics::RestoreState() {
    // Restoring with an empty stack changes nothing.
    if (mSavedStates.empty()) return;
    Assign(mSavedStates.back());
    mSavedStates.pop_back();
    if (!IsLive()) return;
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    if (!renderer) return;
    // Every setting is re-sent, not only those that differ, since the renderer may have been
    // changed meanwhile.
    renderer->SetClipRect(mClipRect);
    renderer->SetBlendFactors(mBlendSource, mBlendDest);
    renderer->SetWrapU(mWrapMode);
    renderer->SetWrapV(mWrapMode);
    renderer->SetMagFilter(FilterFor(mLinearFiltering));
    renderer->SetMinFilter(FilterFor(mLinearFiltering));
    renderer->SetPixelSnapping(mPixelSnapping != 0);
}

void Graphics::FillRectangle(float x, float y, float width, float height) {
    // A fully transparent colour draws nothing; DrawSegment has no such check.
    if (mColor.a == 0) return;
    Transform2D placement;
    // The rectangle is placed by its centre: (10,20,30,40) is centred at (25,40).
    placement.MakeTranslation(x + width * 0.5f, y + height * 0.5f);
    FillRectangleWithMatrix(placement, width, height);
}

void Graphics::FillRectangleWithMatrix(const Transform2D& transform, float width, float height) {
    if (mColor.a == 0) return;
    FillMatrixRect(PlacedMatrix(transform, mOriginX, mOriginY), width, height, PackedColor());
}

void Graphics::OutlineRectangle(float x, float y, float width, float height) {
    if (mColor.a == 0) return;
    OutlineRect(x + mOriginX, y + mOriginY, width, height, PackedColor());
}

void Graphics::DrawSegment(int x1, int y1, int x2, int y2) {
    DrawLineSegment(static_cast<float>(x1) + mOriginX, static_cast<float>(y1) + mOriginY,
                    static_cast<float>(x2) + mOriginX, static_cast<float>(y2) + mOriginY,
                    PackedColor());
}

ImageDrawOptions Graphics::ImageOptions(int flags) const {
    ImageDrawOptions options;
    // Colour and blend flags are always added to the caller's flags.
    options.flags = flags | ImageDrawOptions::kColor | ImageDrawOptions::kBlend;
    options.color = PackedColor();
    options.blendEnable = mBlendingEnabled;
    return options;
}

void Graphics::DrawImageAt(Image* image, float x, float y) {
    if (image == nullptr) return;
    DrawImageAtOptions(image, x + mOriginX, y + mOriginY, ImageOptions(0));
}

void Graphics::DrawImageWithMatrix(Image* image, const Transform2D& transform, float x, float y) {
    if (image == nullptr) return;
    DrawImageOptions(image, PlacedMatrix(transform, x + mOriginX, y + mOriginY), ImageOptions(0));
}

void Graphics::DrawImageRegionWithMatrix(Image* image, const Transform2D& transform,
                                         const FloatRect& source, float x, float y) {
    if (image == nullptr) return;
    // The drawn size equals the source rectangle's size.
    ImageDrawOptions options = ImageOptions(ImageDrawOptions::kWidth | ImageDrawOptions::kHeight |
                                            ImageDrawOptions::kSourceRect);
    options.width = source.width;
    options.height = source.height;
    options.rect = source;
    DrawImageOptions(image, PlacedMatrix(transform, x + mOriginX, y + mOriginY), options);
}

void Graphics::DrawImageQuads(Image* image, ImageQuad* quads, int count) {
    // The origin is added into the caller's quads in place, so they come back shifted; a zero
    // origin skips the loop.
    if (quads != nullptr && (mOriginX != 0.0f || mOriginY != 0.0f)) {
        for (int i = 0; i < count; ++i) {
            quads[i].x += mOriginX;
            quads[i].y += mOriginY;
        }
    }
    DrawQuadList(image, quads, count);
}

void Graphics::DrawImageInstances(Image* image, ImageInstance* instances, int count) {
    if (instances != nullptr && (mOriginX != 0.0f || mOriginY != 0.0f)) {
        const Matrix3 translation = TranslationMatrix3(mOriginX, mOriginY);
        // Each instance matrix is multiplied by the origin translation in place as well.
        for (int i = 0; i < count; ++i) instances[i].matrix = instances[i].matrix * translation;
    }
    DrawMatrixInstances(image, instances, count);
}

}  // namespace Engine

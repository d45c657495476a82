#pragma once
// The drawing context: keeps the drawing state (origin, clip, colour, font,
// blending, filtering, wrap) and turns each draw into a call on the current
// renderer, adding the origin and the packed colour. It draws nothing itself
// and holds no device resources; without a renderer every call that would
// reach one does nothing.
//
// Every public draw ends in one of the virtual operations DrawText ...
// DrawQuadList, so a derived context that overrides them (GuiGraphics) sees
// every draw. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/Color.h"
#include "foundation/FloatRect.h"
#include "foundation/Matrix3.h"
#include "foundation/Transform2D.h"
#include "graphics/GraphicsState.h"
#include "graphics/RendererRecords.h"

namespace Engine {

class Font;
class Image;

class Graphics : public GraphicsState {
public:
    // Default state with the clip covering the game area.
    Graphics();
    // Copies the other context's state; the saved states are not copied.
    Graphics(const Graphics& other);
    Graphics& operator=(const Graphics&) = delete;
    virtual ~Graphics();

    // Text with the left end of its baseline at (x, y). Justification 0
    // centres, 1 right-aligns, anything else left-aligns. Text whose bounds
    // miss the clip is measured but not drawn.
    virtual void DrawText(const std::wstring& text, float x, float y, int justification,
                          const Transform2D* transform = nullptr);
    virtual void DrawImageOptions(Image* image, const Matrix3& matrix,
                                  const ImageDrawOptions& options);
    virtual void DrawImageAtOptions(Image* image, float x, float y,
                                    const ImageDrawOptions& options);
    virtual void FillMatrixRect(const Matrix3& matrix, float width, float height, uint32_t color);
    virtual void OutlineRect(float x, float y, float width, float height, uint32_t color);
    virtual void DrawLineSegment(float x1, float y1, float x2, float y2, uint32_t color);
    virtual void DrawMatrixInstances(Image* image, const ImageInstance* instances, int count);
    virtual void DrawQuadList(Image* image, const ImageQuad* quads, int count);
    // True when state changes go straight to the renderer.
    virtual bool IsLive() const { return true; }

    // Caller owns the copy.
    std::unique_ptr<Graphics> CreateCopy() const;

    void SetOrigin(float x, float y);
    void MoveOrigin(float dx, float dy);
    float GetOriginX() const { return mOriginX; }
    float GetOriginY() const { return mOriginY; }
    void SetDrawColor(const Color& color) { mColor = color; }
    void SetCurrentFont(Font* font) { mFont = font; }
    Font* GetCurrentFont() const { return mFont; }
    // 0xFFssdd00 names both factors, 1 is additive, anything else normal.
    void SetBlendMode(uint32_t mode);
    // 0 repeat, 1 clamp.
    void SetWrapMode(int mode);
    void SetLinearFiltering(bool on);
    void SetPixelSnapping(bool on);
    // Stored only: the blend flag of every image draw.
    void SetBlendingEnabled(bool on) { mBlendingEnabled = on ? 1 : 0; }
    void SetAuxFlag(bool on) { mAuxFlag = on ? 1 : 0; }
    // Absolute: the origin is not added.
    void SetClipRectangle(float x, float y, float width, float height);
    void SetClipRectangle(const FloatRect& rect);
    // Moves the rectangle by the origin and narrows the clip to it.
    void IntersectClip(float x, float y, float width, float height);
    void SaveState();
    // Pops the last saved state and, when live, pushes it to the renderer.
    // Nothing happens with an empty stack.
    void RestoreState();

    // Drawing; coordinates are relative to the origin.
    void FillRectangle(float x, float y, float width, float height);
    // A width x height rectangle centred on the transformed origin.
    void FillRectangleWithMatrix(const Transform2D& transform, float width, float height);
    void OutlineRectangle(float x, float y, float width, float height);
    // Drawn even when the colour's alpha is 0.
    void DrawSegment(int x1, int y1, int x2, int y2);
    void DrawImageAt(Image* image, float x, float y);
    void DrawImageWithMatrix(Image* image, const Transform2D& transform, float x, float y);
    // `source` in the image's pixels; it also gives the drawn size.
    void DrawImageRegionWithMatrix(Image* image, const Transform2D& transform,
                                   const FloatRect& source, float x, float y);
    // Both move the caller's records by the origin in place (no copy), so a
    // second call on the same array moves them again.
    void DrawImageQuads(Image* image, ImageQuad* quads, int count);
    void DrawImageInstances(Image* image, ImageInstance* instances, int count);

private:
    uint32_t PackedColor() const { return mColor.ToPackedArgb(); }
    ImageDrawOptions ImageOptions(int flags) const;
    void PushFilters() const;

    std::vector<GraphicsState> mSavedStates;
};

}  // namespace Engine

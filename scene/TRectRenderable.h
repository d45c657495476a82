#pragma once
// A filled rectangle as clip content, centred on the clip's origin. Its own
// colour and the clip's colour are combined when it draws.
#include <cstdint>
#include <memory>

#include "foundation/Color.h"
#include "scene/TClipContent.h"

namespace Engine {

class TRectRenderable : public TRenderable {
public:
    TRectRenderable(float width, float height);

    std::unique_ptr<TClipContent> Clone() const override;
    void Draw(Graphics& graphics, const Transform2D& matrix) override;
    void SetClipColor(const Color& color) override;

    void SetVisible(bool visible);
    void SetColor(const Color& color);

    bool IsVisible() const { return mVisible != 0; }
    const Color& GetColor() const { return mColor; }
    const Color& GetClipColor() const { return mClipColor; }
    float GetWidth() const { return mWidth; }
    float GetHeight() const { return mHeight; }

protected:
    // Own colour modulated by the clip colour.
    Color CombinedColor() const;

private:
    Color mColor{0xAA000000u};
    Color mClipColor{255, 255, 255, 255};
    uint8_t mVisible = 1;
    float mWidth;
    float mHeight;
};

}  // namespace Engine

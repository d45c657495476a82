#pragma once
// What a renderer binds to a texture stage: an image, or a combiner of two
// materials. The device classes fill in Release and ApplyToStage.
#include <cstdint>
#include <string>

#include "foundation/Quad.h"

namespace Engine {

class Material {
public:
    Material() = default;
    virtual ~Material();
    Material(const Material&) = default;
    Material& operator=(const Material&) = default;

    // Drops what the material holds and returns it to its empty state.
    virtual void Release() = 0;
    // Binds the material's texture(s) starting at `stage`.
    virtual bool ApplyToStage(int stage) = 0;
    // True when `material` is this one (combiners also ask their inputs).
    virtual bool UsesMaterial(const Material* material) const;
    virtual float GetScaledWidth() const;
    virtual float GetScaledHeight() const;
    virtual int GetPixelWidth() const;
    virtual int GetPixelHeight() const;
    // Texture coordinates of the corners, p0 top-left to p3 bottom-left.
    virtual Quad GetTexCoords() const;

    int GetStageCount() const { return mStageCount; }

protected:
    int32_t mCombineMode = 0;
    int32_t mWidth = 1;  // pixels
    int32_t mHeight = 1;
    std::string mColorPath;
    std::string mAlphaPath;
    Quad mTexCoords;
    uint8_t mWrap = 0;
    int16_t mStageCount = 0;
};

}  // namespace Engine

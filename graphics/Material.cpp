/*
 * Default Material getters, reporting the stored pixel size as the scaled size.
 */
#include "graphics/Material.h"

namespace Engine {

Material::~Material() = default;

bool Material::UsesMaterial(const Material* material) const {
    // A null material never matches.
    return material != nullptr && material == this;
}

float Material::GetScaledWidth() const {
    return static_cast<float>(mWidth);
}

float Material::GetScaledHeight() const {
    return static_cast<float>(mHeight);
}

int Material::GetPixelWidth() const {
    return mWidth;
}

int Material::GetPixelHeight() const {
    return mHeight;
}

Quad Material::GetTexCoords() const {
    return mTexCoords;
}

}  // namespace Engine

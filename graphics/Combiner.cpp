/*
 * A material that also answers UsesMaterial for its two borrowed inputs, so a search for a
 * material reaches into combiners and, through their own overrides, into nested ones.
 */
#include "graphics/Combiner.h"

namespace Engine {

Combiner::Combiner() {
    mCombineMode = 2;
}

Combiner::~Combiner() = default;

void Combiner::SetInputs(Material* first, Material* second, int colorMode, int alphaMode) {
    mFirstInput = first;
    mSecondInput = second;
    mColorMode = colorMode;
    mCombineMode = alphaMode;
}

bool Combiner::UsesMaterial(const Material* material) const {
    if (Material::UsesMaterial(material)) return true;
    // Null inputs count as not using the material.
    return (mFirstInput != nullptr && mFirstInput->UsesMaterial(material)) ||
           (mSecondInput != nullptr && mSecondInput->UsesMaterial(material));
}

}  // namespace Engine

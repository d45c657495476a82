#include "graphics/Combiner.h"

namespace Engine {

Combiner::Combiner() {
    mCombineMode = 2;
}

Combiner::~Combiner() = default;

bool Combiner::UsesMaterial(const Material* material) const {
    if (Material::UsesMaterial(material)) return true;
    return (mFirstInput != nullptr && mFirstInput->UsesMaterial(material)) ||
           (mSecondInput != nullptr && mSecondInput->UsesMaterial(material));
}

}  // namespace Engine

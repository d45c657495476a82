/*
 * Null device factories: each call returns a new pixel-less NullImage or a NullCombiner that binds
 * nothing.
 */
#include "graphics/NullRenderer.h"

#include "graphics/NullCombiner.h"
#include "graphics/NullImage.h"

namespace Engine {

std::shared_ptr<Image> NullRenderer::CreateImage() {
    return std::make_shared<NullImage>();
}

std::shared_ptr<Combiner> NullRenderer::CreateCombiner() {
    return std::make_shared<NullCombiner>();
}

}  // namespace Engine

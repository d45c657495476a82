/*
 * Sizing helpers for textures: rounding a side up to a power of two, and asking the current
 * renderer whether it takes any size.
 */
#include "graphics/TextureSizes.h"

#include <memory>

#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine {

int NextPowerOfTwo(int n) {
    int p = 1;
    while (p < n && p < (1 << 30)) p <<= 1;
    return p;
}

bool RendererSupportsAnySize() {
    const std::shared_ptr<Renderer> renderer = GetCurrentRenderer();
    return renderer && renderer->SupportsNonPowerOfTwo();
}

}  // namespace Engine

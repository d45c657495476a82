/*
 * Locks the current renderer's device for a scope and unlocks that same renderer; with no
 * renderer, does nothing.
 */
#include "graphics/RendererLock.h"

#include "graphics/GraphicsServices.h"
#include "graphics/Renderer.h"

namespace Engine {

RendererLock::RendererLock() : mRenderer(GetCurrentRenderer()) {
    if (mRenderer) mRenderer->LockDevice();
}

RendererLock::~RendererLock() {
    if (mRenderer) mRenderer->UnlockDevice();
}

}  // namespace Engine

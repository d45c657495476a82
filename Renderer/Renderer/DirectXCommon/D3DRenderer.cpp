/*
 * Defines the Direct3D renderer base's destructor and the lookup that narrows the current renderer
 * to a Direct3D one.
 */
#include "Renderer/Renderer/DirectXCommon/D3DRenderer.h"

#include "graphics/GraphicsServices.h"

namespace Engine {

D3DRenderer::~D3DRenderer() = default;

std::shared_ptr<D3DRenderer> GetCurrentD3DRenderer() {
    return std::dynamic_pointer_cast<D3DRenderer>(GetCurrentRenderer());
}

}  // namespace Engine

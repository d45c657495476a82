/*
 * Explicitly instantiates the shared texture template on D3D9Api, matching the header's extern
 * template.
 */
#include "Renderer/Renderer/DirectX/D3D9Texture.h"

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectXCommon/D3DTextureOfImpl.h"

namespace Engine {

template class D3DTextureOf<D3D9Api>;

}  // namespace Engine

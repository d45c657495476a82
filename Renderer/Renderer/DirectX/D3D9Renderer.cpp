/*
 * Explicitly instantiates the shared renderer template on D3D9Api, matching the header's extern
 * template so its body is compiled here.
 */
#include "Renderer/Renderer/DirectX/D3D9Renderer.h"

#include "Renderer/Renderer/DirectX/D3D9Combiner.h"
#include "Renderer/Renderer/DirectX/D3D9Image.h"
#include "Renderer/Renderer/DirectX/D3D9Texture.h"
#include "Renderer/Renderer/DirectXCommon/D3DRendererOfImpl.h"

namespace Engine {

template class D3DRendererOf<D3D9Api>;

}  // namespace Engine

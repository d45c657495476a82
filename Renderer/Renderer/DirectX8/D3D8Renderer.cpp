/*
 * Emits the one Direct3D 8 instantiation of the shared renderer template, with the image, texture
 * and combiner types its members use.
 */
#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"

#include "Renderer/Renderer/DirectX8/D3D8Combiner.h"
#include "Renderer/Renderer/DirectX8/D3D8Image.h"
#include "Renderer/Renderer/DirectX8/D3D8Texture.h"
#include "Renderer/Renderer/DirectXCommon/D3DRendererOfImpl.h"

namespace Engine {

template class D3DRendererOf<D3D8Api>;

}  // namespace Engine

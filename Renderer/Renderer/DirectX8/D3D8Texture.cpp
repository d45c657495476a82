/*
 * Emits the one Direct3D 8 instantiation of the shared texture template.
 */
#include "Renderer/Renderer/DirectX8/D3D8Texture.h"

#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Renderer/DirectXCommon/D3DTextureOfImpl.h"

namespace Engine {

template class D3DTextureOf<D3D8Api>;

}  // namespace Engine

#pragma once
// The Direct3D 8 device, second link of renderer choice: the shared Direct3D
// renderer (D3DRendererOf.h) on the Direct3D 8 interfaces. Its images,
// textures, combiners and render targets are D3D8Image, D3D8Texture,
// D3D8Combiner and D3D8FrameBuffer.
#include "Renderer/Renderer/DirectX8/D3D8Api.h"
#include "Renderer/Renderer/DirectXCommon/D3DRendererOf.h"

namespace Engine {

extern template class D3DRendererOf<D3D8Api>;

class D3D8Renderer : public D3DRendererOf<D3D8Api> {};

}  // namespace Engine

#pragma once
// The Direct3D 9 device, first link of renderer choice: the shared Direct3D
// renderer (D3DRendererOf.h) on the Direct3D 9 interfaces. Its images,
// textures, combiners and render targets are D3D9Image, D3D9Texture,
// D3D9Combiner and D3DFrameBuffer.
#include "Renderer/Renderer/DirectX/D3D9Api.h"
#include "Renderer/Renderer/DirectXCommon/D3DRendererOf.h"

namespace Engine {

extern template class D3DRendererOf<D3D9Api>;

class D3D9Renderer : public D3DRendererOf<D3D9Api> {};

}  // namespace Engine

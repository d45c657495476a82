#pragma once
// The render-target surfaces of a Direct3D 8 texture (D3DFrameBufferOf.h):
// the target and depth surfaces set in one call.
#include "Renderer/Renderer/DirectX8/D3D8Api.h"
#include "Renderer/Renderer/DirectXCommon/D3DFrameBufferOf.h"

namespace Engine {

extern template class D3DFrameBufferOf<D3D8Api>;

using D3D8FrameBuffer = D3DFrameBufferOf<D3D8Api>;

}  // namespace Engine

#pragma once
// The render-target surfaces of a Direct3D 9 texture (D3DFrameBufferOf.h):
// the target and depth surfaces set in two calls.
#include "Renderer/Renderer/DirectX/D3D9Api.h"
#include "Renderer/Renderer/DirectXCommon/D3DFrameBufferOf.h"

namespace Engine {

extern template class D3DFrameBufferOf<D3D9Api>;

using D3DFrameBuffer = D3DFrameBufferOf<D3D9Api>;

}  // namespace Engine

/*
 * Explicitly instantiates the shared frame buffer on D3D9Api, matching the header's extern
 * template.
 */
#include "Renderer/Renderer/DirectX/D3DFrameBuffer.h"

#include "Renderer/Renderer/DirectX/D3D9Renderer.h"
#include "Renderer/Renderer/DirectXCommon/D3DFrameBufferOfImpl.h"

namespace Engine {

template class D3DFrameBufferOf<D3D9Api>;

}  // namespace Engine

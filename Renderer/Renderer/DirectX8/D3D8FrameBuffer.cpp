/*
 * Emits the one Direct3D 8 instantiation of the shared frame-buffer template.
 */
#include "Renderer/Renderer/DirectX8/D3D8FrameBuffer.h"

#include "Renderer/Renderer/DirectX8/D3D8Renderer.h"
#include "Renderer/Renderer/DirectXCommon/D3DFrameBufferOfImpl.h"

namespace Engine {

template class D3DFrameBufferOf<D3D8Api>;

}  // namespace Engine

#pragma once
// A Direct3D 8 texture: the shared Direct3D texture (D3DTextureOf.h) on
// IDirect3DTexture8, with a D3D8FrameBuffer for render targets. Unlike the
// Direct3D 9 texture, an upload leaves the pixel-format code as it was.
#include "Renderer/Renderer/DirectX8/D3D8Api.h"
#include "Renderer/Renderer/DirectX8/D3D8FrameBuffer.h"
#include "Renderer/Renderer/DirectXCommon/D3DTextureOf.h"

namespace Engine {

extern template class D3DTextureOf<D3D8Api>;

class D3D8Texture : public D3DTextureOf<D3D8Api> {};

}  // namespace Engine

#pragma once
// A Direct3D 9 texture: the shared Direct3D texture (D3DTextureOf.h) on
// IDirect3DTexture9, with a D3DFrameBuffer for render targets.
#include "Renderer/Renderer/DirectX/D3D9Api.h"
#include "Renderer/Renderer/DirectX/D3DFrameBuffer.h"
#include "Renderer/Renderer/DirectXCommon/D3DTextureOf.h"

namespace Engine {

extern template class D3DTextureOf<D3D9Api>;

class D3D9Texture : public D3DTextureOf<D3D9Api> {};

}  // namespace Engine

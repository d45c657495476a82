#pragma once
// The Direct3D 9 image: every operation is the shared Direct3D image's
// (D3DImage.h), on the textures of the current renderer.
#include "Renderer/Renderer/DirectXCommon/D3DImage.h"

namespace Engine {

class D3D9Image : public D3DImage {};

}  // namespace Engine

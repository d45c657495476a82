#pragma once
// The Direct3D 8 combiner: the shared Direct3D combiner (D3DCombiner.h).
#include "Renderer/Renderer/DirectXCommon/D3DCombiner.h"

namespace Engine {

class D3D8Combiner : public D3DCombiner {};

}  // namespace Engine

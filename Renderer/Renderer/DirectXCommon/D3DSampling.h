#pragma once
// The four texture-sampling states the Direct3D renderers cache per stage.
// Version 9 sends them as sampler states, version 8 as texture-stage states.

namespace Engine {

enum class D3DSampling { kMinFilter, kMagFilter, kAddressU, kAddressV };

}  // namespace Engine

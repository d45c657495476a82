#pragma once
// Texture sizes the device images choose: raised to powers of two unless the
// current renderer takes any size.

namespace Engine {

// The smallest power of two not below n, at most 2^30; 1 for n below 2.
int NextPowerOfTwo(int n);
// True when there is a current renderer and it supports textures whose sides
// are not powers of two.
bool RendererSupportsAnySize();

}  // namespace Engine

#pragma once
// The "d3d8.dll" module of this program, and the Direct3D 8 link of renderer
// choice.
#include <memory>

namespace Engine {

class Renderer;

// Registers "d3d8.dll" with its entry point "Direct3DCreate8" (our adapter
// over the software device) in the module registry. Call once at start-up,
// before renderer choice; calling it again changes nothing.
void RegisterDirect3D8Module();

// Frees a held Direct3D library, loads "d3d8.dll" and, when it loaded, makes
// a Direct3D 8 renderer without a device; empty otherwise.
std::shared_ptr<Renderer> CreateD3D8Renderer();

}  // namespace Engine

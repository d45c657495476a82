#pragma once
// The "d3d9.dll" module of this program, and the Direct3D 9 link of renderer
// choice.
#include <memory>

namespace Engine {

class Renderer;

// Registers "d3d9.dll" with its entry point "Direct3DCreate9" (our software
// device) in the module registry. Call once at start-up, before renderer
// choice; calling it again changes nothing.
void RegisterDirect3D9Module();

// Frees a held Direct3D library, loads "d3d9.dll" and, when it loaded, makes
// a Direct3D 9 renderer without a device; empty otherwise.
std::shared_ptr<Renderer> CreateD3D9Renderer();

}  // namespace Engine

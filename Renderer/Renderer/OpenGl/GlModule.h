#pragma once
// The OpenGL device's place in the program: its module and the factory that
// renderer choice calls for "-gl".
#include <memory>

namespace Engine {

class Renderer;

// Registers "opengl32.dll" with the WGL entry points in the module registry
// and tells the WGL stand-in how a window handle names its window. Call once
// at start-up; calling it again changes nothing.
void RegisterOpenGlModule();

// Makes the windows created from now on OpenGL windows (the pixel format is
// fixed when a window is made) and returns a new OpenGL renderer without a
// device. Never empty.
std::shared_ptr<Renderer> CreateGlRenderer();

}  // namespace Engine

#pragma once
// Device context to SDL window, through the hooks of Wgl.h.
#include "platform/wgl/Wgl.h"

namespace Platform {
// The SDL window behind a device context, or null.
SDL_Window* ResolveGlWindow(HDC dc);
// The window behind a device context when it was made for OpenGL, or null.
SDL_Window* ResolveOpenGlWindow(HDC dc);
}  // namespace Platform

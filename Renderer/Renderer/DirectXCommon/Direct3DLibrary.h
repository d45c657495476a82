#pragma once
// The process-wide handle of the loaded Direct3D system library. Renderer
// choice loads the library before it makes a Direct3D renderer; the device
// takes its creation entry point from the handle and frees it when it is
// destroyed or cannot be made. At most one Direct3D library is held at a
// time. Main thread only.
#include "platform/win32/WinTypes.h"

namespace Engine {

// Frees a held library, then loads `name` ("d3d9.dll", "d3d8.dll") and holds
// the result; false when it did not load.
bool LoadDirect3DLibrary(const char* name);
// The held handle, or null.
HMODULE GetDirect3DLibrary();
// FreeLibrary's result for a held handle, which is cleared; 0 when none is held.
BOOL FreeDirect3DLibrary();

}  // namespace Engine

#pragma once
// One hidden OpenGL window for the whole test program, made the way the
// program makes its main window for "-gl" (module registered, the renderer
// factory run, then the window), under the offscreen video driver (Mesa
// through EGL). It stays up to the end so Mesa stays loaded.
#include <string>

#include "platform/win32/WinTypes.h"

namespace GlTest {

constexpr int kWindowWidth = 128;
constexpr int kWindowHeight = 96;

// Empty when the window exists; otherwise why not.
const std::string& GlUnavailableReason();
HWND GlWindow();

}  // namespace GlTest

/*
 * Connects the OpenGL device to the platform layer. RegisterOpenGlModule publishes the WGL context
 * functions under opengl32.dll and sets how window handles resolve to windows. CreateGlRenderer
 * switches window creation to OpenGL attributes before returning a GlWinRenderer, so windows made
 * after it get an OpenGL pixel format.
 */
#include "Renderer/Renderer/OpenGl/GlModule.h"

#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"
#include "platform/wgl/Wgl.h"
#include "platform/win32/WinModules.h"
#include "platform/win32/WinWindow.h"

namespace Engine {

void RegisterOpenGlModule() {
    using Platform::ModuleEntry;
    Platform::RegisterModule("opengl32.dll",
                             {{"wglCreateContext", ModuleEntry(&wglCreateContext)},
                              {"wglMakeCurrent", ModuleEntry(&wglMakeCurrent)},
                              {"wglDeleteContext", ModuleEntry(&wglDeleteContext)},
                              {"wglGetCurrentContext", ModuleEntry(&wglGetCurrentContext)},
                              {"wglGetProcAddress", ModuleEntry(&wglGetProcAddress)}});
    Platform::SetGlWindowResolver(&Platform::SdlWindowFromHandle);
}

std::shared_ptr<Renderer> CreateGlRenderer() {
    // Set before the renderer exists, because a window's pixel format is fixed when the window is
    // made.
    Platform::SetOpenGlWindows(&Platform::PrepareGlWindowAttributes);
    return std::make_shared<GlWinRenderer>();
}

}  // namespace Engine

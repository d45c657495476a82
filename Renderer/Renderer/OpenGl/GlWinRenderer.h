#pragma once
// The Windows layer of the OpenGL device: pixel format and rendering context
// on the main window, the entry-point table, frames presented with
// SwapBuffers, and the device operations forwarded to the extension entries.
// Made only for "-gl".
#include "Renderer/Renderer/OpenGl/GlRendererDesktop.h"
#include "platform/wgl/Wgl.h"

namespace Engine {

class GlTexture;

class GlWinRenderer : public GlRendererDesktop {
public:
    static constexpr const char* kMultitextureMissing =
        "GL_ARB_multitexture extension was not found";
    static constexpr const char* kDriversOutdated =
        "OpenGL drivers on your desktop are not up to date. Please update your graphics card "
        "drivers.";

    GlWinRenderer();
    ~GlWinRenderer() override;

    // Needs an OsWinData with a window. Fails without a 32-bit colour,
    // 16-bit depth format or a current context; tells the user (a warning
    // box) when the driver lacks multitexturing or an entry point.
    bool CreateDevice(OsData* window, int width, int height) override;
    // Safe to repeat: every handle is cleared once released.
    bool DestroyDevice() override;
    // Binds the render target's framebuffer for the frame, if one is set.
    bool BeginFrame() override;
    // Into a render target nothing is presented; otherwise the buffers swap.
    bool EndFrame() override;

    void SetBlendColorRGBA(float red, float green, float blue, float alpha) override;
    void CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat, GLsizei width,
                              GLsizei height, GLint border, GLsizei bytes,
                              const void* data) override;
    void ActivateTextureUnit(int stage) override;
    void ClientActiveTexture(GLenum unit) override;
    void GenFramebuffers(GLsizei count, GLuint* names) override;
    void GenRenderbuffers(GLsizei count, GLuint* names) override;
    void DeleteFramebuffers(GLsizei count, const GLuint* names) override;
    void DeleteRenderbuffers(GLsizei count, const GLuint* names) override;
    void GetCompressedTexImage(GLenum target, GLint level, void* buffer) override;
    bool SetSwapInterval(int interval) override;
    int GetSwapInterval() override;
    bool HasCurrentContext() override;
    void BindRenderbuffer(GLenum target, GLuint name) override;
    void RenderbufferStorage(GLenum target, GLenum format, GLsizei width, GLsizei height) override;
    GLenum CheckFramebufferStatus(GLenum target) override;
    void BindFramebuffer(GLenum target, GLuint name) override;
    void FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget,
                              GLuint texture, GLint level) override;
    void FramebufferRenderbuffer(GLenum target, GLenum attachment, GLenum renderbufferTarget,
                                 GLuint renderbuffer) override;

private:
    HWND mWindow = nullptr;
    HDC mDc = nullptr;
    HGLRC mContext = nullptr;
    // The render target's texture for the frame in progress, kept alive until
    // EndFrame unbinds its framebuffer.
    std::shared_ptr<GlTexture> mFrameTarget;
};

}  // namespace Engine

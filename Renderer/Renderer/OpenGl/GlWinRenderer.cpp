/*
 * Sets up an OpenGL device on a Win32 window and forwards the device operations to the shared
 * entry-point table gGl. CreateDevice runs in a fixed order: it chooses and checks a pixel format
 * on the window's device context, then creates a WGL context and makes it current, then loads the
 * core entry points, checks for multitexturing, and loads the extension entry points before
 * StartDevice runs. A frame renders into the render-target image's framebuffer when one is set,
 * with mFrameTarget holding that texture from BeginFrame to EndFrame. Otherwise it renders into
 * the back buffer, which EndFrame presents. DestroyDevice releases the base device first, then the
 * context, then the device context.
 */
#include "Renderer/Renderer/OpenGl/GlWinRenderer.h"

#include <cstring>

#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "Renderer/Renderer/OpenGl/GlImage.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"
#include "app/win32/OsWinData.h"
#include "platform/win32/WinGdi.h"
#include "platform/win32/WinLastError.h"
#include "platform/win32/WinMessageBox.h"

namespace Engine {

namespace {

// These are minimums as well as requests: CreateDevice rejects a chosen format whose colour or
// depth bits fall below them.
constexpr BYTE kColorBits = 32;
constexpr BYTE kDepthBits = 16;

// The same descriptor is both the ChoosePixelFormat request and the one passed to SetPixelFormat.
PIXELFORMATDESCRIPTOR DeviceFormat() {
    PIXELFORMATDESCRIPTOR format{};
    format.nSize = sizeof(PIXELFORMATDESCRIPTOR);
    format.nVersion = 1;
    format.dwFlags = PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER;
    format.iPixelType = PFD_TYPE_RGBA;
    format.cColorBits = kColorBits;
    format.cDepthBits = kDepthBits;
    return format;
}

// A modal box with no owner window; the calling thread waits until the user dismisses it.
void Warn(const char* text) {
    MessageBoxA(nullptr, text, "ERROR", MB_ICONWARNING);
}

}  // namespace

GlWinRenderer::GlWinRenderer() = default;

// The qualified call releases this class's handles; each handle is checked before release, so a
// device that was never created passes through harmlessly.
GlWinRenderer::~GlWinRenderer() {
    GlWinRenderer::DestroyDevice();
}

bool GlWinRenderer::CreateDevice(OsData* window, int width, int height) {
    // Any OsData that is not the Windows kind gives null here and fails just like a missing
    // window.
    const OsWinData* winData = dynamic_cast<const OsWinData*>(window);
    if (winData == nullptr || winData->mWindow == nullptr) return false;
    const HWND hwnd = winData->mWindow;

    const PIXELFORMATDESCRIPTOR request = DeviceFormat();
    mDc = GetDC(hwnd);
    // ChoosePixelFormat returns the closest match rather than an exact one, so the bits of the
    // format it picks are checked below; a 24-bit colour format, for example, fails that check.
    const int format = ChoosePixelFormat(mDc, &request);
    if (format == 0) {
        GetLastError();  // read and dropped
        return false;
    }
    PIXELFORMATDESCRIPTOR chosen{};
    DescribePixelFormat(mDc, format, sizeof(chosen), &chosen);
    if (chosen.cDepthBits < kDepthBits || chosen.cColorBits < kColorBits) return false;
    if (SetPixelFormat(mDc, format, &request) != TRUE) return false;
    mWindow = hwnd;

    mContext = wglCreateContext(mDc);
    // A context that could not be made fails like one that cannot be made
    // current (making a null context current would only release the thread's).
    if (mContext == nullptr || wglMakeCurrent(mDc, mContext) != 1) {
        // Releases whatever was acquired so far, including the window's device context, and clears
        // each handle.
        DestroyDevice();
        return false;
    }

    // Entry points are fetched only after a context is current on this thread.
    const GlProcLoader load = GetGlProcLoader();
    // Windows links these; here they come through the same table.
    if (!LoadGlCoreEntryPoints(gGl, load)) {
        Warn(kDriversOutdated);
        return false;
    }
    // No extension string counts as an empty one.
    const GLubyte* extensions = gGl.GetString(GL_EXTENSIONS);
    const char* text = extensions ? reinterpret_cast<const char*>(extensions) : "";
    // This check runs before the extension entry points are loaded, so a missing multitexture
    // extension gets its own message.
    if (std::strstr(text, "GL_ARB_multitexture") == nullptr) {
        Warn(kMultitextureMissing);
        return false;
    }
    if (!LoadGlExtensionEntryPoints(gGl, load)) {
        Warn(kDriversOutdated);
        return false;
    }

    // The window viewport is stored here; EndFrame restores it after a frame drawn into a render
    // target.
    mViewportWidth = width;
    mViewportHeight = height;
    return StartDevice();
}

bool GlWinRenderer::DestroyDevice() {
    GlRenderer::DestroyDevice();
    mFrameTarget.reset();
    if (mContext != nullptr) {
        wglMakeCurrent(nullptr, nullptr);
        wglDeleteContext(mContext);
        mContext = nullptr;
    }
    if (mDc != nullptr) {
        ReleaseDC(mWindow, mDc);
        mDc = nullptr;
    }
    return true;
}

bool GlWinRenderer::BeginFrame() {
    // When the lock is not taken, no frame starts and nothing is bound.
    if (!LockForFrame()) return false;
    const std::shared_ptr<GlImage> target = RenderTargetImage();
    // Holding the texture here keeps it alive even if the image is released mid-frame.
    mFrameTarget = target ? target->GetGlTexture() : nullptr;
    if (mFrameTarget) {
        mFrameTarget->GetFramebuffer().Bind();
        // The viewport is sized to the target; EndFrame puts the window viewport back.
        gGl.Viewport(0, 0, target->GetWidth(), target->GetHeight());
    } else {
        ResetClipRect();
    }
    return StartFrame();
}

bool GlWinRenderer::EndFrame() {
    // Calling this outside a frame does nothing, so the framebuffer is never unbound twice.
    if (!IsInFrame()) return false;
    if (mFrameTarget) {
        mFrameTarget->GetFramebuffer().Unbind();
        gGl.Viewport(mViewportX, mViewportY, mViewportWidth, mViewportHeight);
        // Released only after the framebuffer has been unbound.
        mFrameTarget.reset();
    } else {
        SwapBuffers(mDc);
    }
    return FinishFrame();
}

void GlWinRenderer::SetBlendColorRGBA(float red, float green, float blue, float alpha) {
    gGl.BlendColorEXT(red, green, blue, alpha);
}

void GlWinRenderer::CompressedTexImage2D(GLenum target, GLint level, GLenum internalFormat,
                                         GLsizei width, GLsizei height, GLint border, GLsizei bytes,
                                         const void* data) {
    gGl.CompressedTexImage2DARB(target, level, internalFormat, width, height, border, bytes, data);
}

void GlWinRenderer::ActivateTextureUnit(int stage) {
    // Stages outside 0..mUnitCount-1 are ignored and mActiveStage keeps its value; with 4 units,
    // for example, stage 4 changes nothing.
    if (stage < 0 || stage >= mUnitCount) return;
    mActiveStage = stage;
    gGl.ActiveTextureARB(GL_TEXTURE0 + static_cast<GLenum>(stage));
}

void GlWinRenderer::ClientActiveTexture(GLenum unit) {
    gGl.ClientActiveTexture(unit);
}

void GlWinRenderer::GenFramebuffers(GLsizei count, GLuint* names) {
    gGl.GenFramebuffersEXT(count, names);
}

void GlWinRenderer::GenRenderbuffers(GLsizei count, GLuint* names) {
    gGl.GenRenderbuffersEXT(count, names);
}

void GlWinRenderer::DeleteFramebuffers(GLsizei count, const GLuint* names) {
    gGl.DeleteFramebuffersEXT(count, names);
}

void GlWinRenderer::DeleteRenderbuffers(GLsizei count, const GLuint* names) {
    gGl.DeleteRenderbuffersEXT(count, names);
}

void GlWinRenderer::GetCompressedTexImage(GLenum target, GLint level, void* buffer) {
    gGl.GetCompressedTexImage(target, level, buffer);
}

bool GlWinRenderer::SetSwapInterval(int interval) {
    // Any nonzero result from the extension counts as success.
    return gGl.SwapIntervalEXT(interval) != 0;
}

int GlWinRenderer::GetSwapInterval() {
    return gGl.GetSwapIntervalEXT();
}

bool GlWinRenderer::HasCurrentContext() {
    // Only the calling thread's context is checked, so this is true only on a thread where
    // wglMakeCurrent succeeded.
    return wglGetCurrentContext() != nullptr;
}

void GlWinRenderer::BindRenderbuffer(GLenum target, GLuint name) {
    gGl.BindRenderbufferEXT(target, name);
}

void GlWinRenderer::RenderbufferStorage(GLenum target, GLenum format, GLsizei width,
                                        GLsizei height) {
    gGl.RenderbufferStorageEXT(target, format, width, height);
}

GLenum GlWinRenderer::CheckFramebufferStatus(GLenum target) {
    return gGl.CheckFramebufferStatusEXT(target);
}

void GlWinRenderer::BindFramebuffer(GLenum target, GLuint name) {
    gGl.BindFramebufferEXT(target, name);
}

void GlWinRenderer::FramebufferTexture2D(GLenum target, GLenum attachment, GLenum textureTarget,
                                         GLuint texture, GLint level) {
    gGl.FramebufferTexture2DEXT(target, attachment, textureTarget, texture, level);
}

void GlWinRenderer::FramebufferRenderbuffer(GLenum target, GLenum attachment,
                                            GLenum renderbufferTarget, GLuint renderbuffer) {
    gGl.FramebufferRenderbufferEXT(target, attachment, renderbufferTarget, renderbuffer);
}

}  // namespace Engine

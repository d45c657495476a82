/*
 * Wraps an EXT framebuffer object and an optional depth renderbuffer, making every framebuffer
 * call through GlRenderer's Fbo methods with indices into its constant table. A static pointer
 * records the one bound instance, and Unbind, AttachTexture and ReadPixels act only on the
 * instance it names. Calls therefore go Reset or CreateWithDepth, then Bind, then attach or read,
 * then Unbind. The renderer is held weakly, and once it is gone Bind, Unbind, AttachTexture and
 * Release do nothing. A size of -1 means no depth buffer limits the attached texture.
 */
#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"

#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "Renderer/Renderer/OpenGl/GlTexture.h"

namespace Engine {

namespace {

// Indices into the renderer's framebuffer-constant table.
constexpr int kFramebufferTarget = 0;
constexpr int kRenderbufferTarget = 1;
constexpr int kDepthAttachment = 0;
constexpr int kColorAttachment = 1;
constexpr int kDepthFormat = 0;
constexpr int kComplete = 0;

// Rounds up to a multiple of 4, e.g. 5 gives 5 + 3 = 8 and 8 stays 8.
int RoundUpToFour(int n) {
    return n % 4 == 0 ? n : n + (4 - n % 4);
}

}  // namespace

GlFramebuffer* GlFramebuffer::sBound = nullptr;

GlFramebuffer::~GlFramebuffer() {
    Release();
    // Without its renderer Release cannot unbind; the record must not
    // outlive the object.
    if (sBound == this) sBound = nullptr;
}

bool GlFramebuffer::Reset() {
    Release();
    // Release runs first, so the old names are deleted through the renderer that made them.
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    if (!renderer) return false;
    mRenderer = renderer;
    renderer->GenFramebuffers(1, &mName);
    return CheckGlError();
}

bool GlFramebuffer::CreateWithDepth(int width, int height) {
    if (!Reset()) return false;
    const std::shared_ptr<GlRenderer> renderer = mRenderer.lock();
    renderer->GenRenderbuffers(1, &mDepthName);
    // Storage and attachment act on the bound objects, and Bind binds both the framebuffer and the
    // depth renderbuffer.
    if (CheckGlError() && Bind()) {
        renderer->FboRenderbufferStorage(kRenderbufferTarget, kDepthFormat, width, height);
        renderer->FboAttachRenderbuffer(kFramebufferTarget, kDepthAttachment, kRenderbufferTarget,
                                        mDepthName);
        if (CheckGlError()) {
            // The size is recorded only on success; AttachTexture refuses textures of any other
            // size.
            mWidth = width;
            mHeight = height;
            Unbind();
            return true;
        }
    }
    // Unbinds if Bind succeeded and deletes both names, so nothing of a failed attempt is kept.
    Release();
    return false;
}

bool GlFramebuffer::Bind() {
    const std::shared_ptr<GlRenderer> renderer = mRenderer.lock();
    if (!renderer || sBound == this) return false;
    if (mName != 0) {
        renderer->FboBindFramebuffer(kFramebufferTarget, mName);
        if (!CheckGlError()) return false;
    }
    if (mDepthName != 0) {
        renderer->FboBindRenderbuffer(kRenderbufferTarget, mDepthName);
        if (!CheckGlError()) {
            // Undoes the framebuffer bind so that sBound and OpenGL state agree on a failure.
            renderer->FboBindFramebuffer(kFramebufferTarget, 0);
            return false;
        }
    }
    sBound = this;
    return true;
}

bool GlFramebuffer::Unbind() {
    const std::shared_ptr<GlRenderer> renderer = mRenderer.lock();
    if (!renderer || sBound != this) return false;
    if (mName != 0) renderer->FboBindFramebuffer(kFramebufferTarget, 0);
    if (mDepthName != 0) renderer->FboBindRenderbuffer(kRenderbufferTarget, 0);
    // One error check covers both unbinds; on an error sBound still names this object.
    if (!CheckGlError()) return false;
    sBound = nullptr;
    return true;
}

bool GlFramebuffer::AttachTexture(const std::shared_ptr<GlTexture>& texture) {
    const std::shared_ptr<GlRenderer> renderer = mRenderer.lock();
    if (!renderer || sBound != this) return false;
    if (!texture) {
        renderer->BindTextureToStage(std::weak_ptr<GlTexture>());
        return true;
    }
    // A width or height of -1 means no depth buffer was made, so any size passes; a 256 x 256
    // depth buffer refuses a 256 x 128 texture.
    if (mWidth != -1 && mHeight != -1 &&
        (texture->GetWidth() != mWidth || texture->GetHeight() != mHeight))
        return false;
    // The texture stays bound to the stage only until the completeness check.
    if (!renderer->BindTextureToStage(texture) || !CheckGlError()) return false;
    renderer->FboAttachTexture(kFramebufferTarget, kColorAttachment, GL_TEXTURE_2D,
                               texture->GetName(), 0);
    if (!CheckGlError()) return false;
    const int status = renderer->FboCheckStatus(kFramebufferTarget);
    renderer->BindTextureToStage(std::weak_ptr<GlTexture>());
    return status == kComplete;
}

bool GlFramebuffer::ReadPixels(int x, int y, int width, int height, void* out) {
    if (sBound != this) return false;
    // `out` must hold width x height x 4 bytes.
    gGl.ReadPixels(x, y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, out);
    return CheckGlError();
}

void GlFramebuffer::Release() {
    const std::shared_ptr<GlRenderer> renderer = mRenderer.lock();
    if (!renderer) return;
    // Unbinding before the delete keeps sBound from naming a deleted framebuffer.
    if (sBound == this) Unbind();
    if (mName != 0) {
        renderer->DeleteFramebuffers(1, &mName);
        mName = 0;
    }
    if (mDepthName != 0) {
        renderer->DeleteRenderbuffers(1, &mDepthName);
        mDepthName = 0;
    }
    mWidth = -1;
    mHeight = -1;
}

// Example: x 5, y 2, width 10, height 3 gives x 4, y 0, width RoundUpToFour(11) = 12, height
// RoundUpToFour(5) = 8.
void AlignToBlocks(int x, int y, int width, int height, IntRect& out) {
    out.x = x - x % 4;
    out.y = y - y % 4;
    out.width = RoundUpToFour(width + x % 4);
    out.height = RoundUpToFour(height + y % 4);
}

}  // namespace Engine

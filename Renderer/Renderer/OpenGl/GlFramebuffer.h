#pragma once
// One OpenGL framebuffer object with an optional depth renderbuffer, made
// through the renderer's EXT entry points. Every texture embeds one (live
// while the texture is a render target, bound by the renderer for the frames
// that draw into it); the renderer owns one more for reading textures back.
// At most one framebuffer is bound at a time; the class tracks which.
//
// Main thread only, inside the device lock its callers hold.
#include <memory>

#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"
#include "foundation/IntRect.h"

namespace Engine {

class GlRenderer;
class GlTexture;

class GlFramebuffer {
public:
    GlFramebuffer() = default;
    ~GlFramebuffer();
    GlFramebuffer(const GlFramebuffer&) = delete;
    GlFramebuffer& operator=(const GlFramebuffer&) = delete;

    // Releases and makes a new framebuffer name with the current renderer;
    // false without one or on an OpenGL error.
    bool Reset();
    // Reset plus a w x h depth renderbuffer; on failure nothing is kept.
    bool CreateWithDepth(int width, int height);
    // False when already bound. A framebuffer without names still becomes
    // the bound one.
    bool Bind();
    // False unless bound; binds the window's framebuffer again.
    bool Unbind();
    // Attaches the texture as colour 0 of the bound framebuffer; true when
    // complete. A texture of another size than the depth buffer is refused.
    // Null attaches nothing and succeeds.
    bool AttachTexture(const std::shared_ptr<GlTexture>& texture);
    // R, G, B, A bytes of the bound framebuffer, rows from the bottom up.
    bool ReadPixels(int x, int y, int width, int height, void* out);
    // Unbinds when bound and deletes the names.
    void Release();

    bool IsBound() const { return sBound == this; }
    GLuint GetName() const { return mName; }
    GLuint GetDepthName() const { return mDepthName; }
    // The bound framebuffer, or null for the window's.
    static GlFramebuffer* GetBound() { return sBound; }

private:
    GLuint mName = 0;
    GLuint mDepthName = 0;
    std::weak_ptr<GlRenderer> mRenderer;
    int mWidth = -1;  // of the depth buffer; -1: any size
    int mHeight = -1;

    static GlFramebuffer* sBound;
};

// The rectangle widened to whole 4 x 4 blocks: left and top lowered to a
// multiple of 4, right and bottom raised to one. For non-negative values.
void AlignToBlocks(int x, int y, int width, int height, IntRect& out);

}  // namespace Engine

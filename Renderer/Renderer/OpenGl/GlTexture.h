#pragma once
// The texture behind an OpenGL image. States: empty (1 x 1, no buffer, no
// name); holding pixels (a buffer, no name, registered with the renderer for
// upload); uploaded (a name, no buffer); render target (a name and a live
// framebuffer). Clear returns it to empty from any state.
//
// Uncompressed 32-bit pixels are kept as the bytes R, G, B, A (ARGB with red
// and blue exchanged); read-back turns them into ARGB again.
//
// Threading: creation, filling, upload, clearing and reading take the
// renderer's device lock. On the loader thread there is no context: nothing
// is sent to OpenGL there; uploads wait for the end of the frame and names
// to delete are queued.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "Renderer/Renderer/OpenGl/GlEntryPoints.h"
#include "Renderer/Renderer/OpenGl/GlFramebuffer.h"
#include "graphics/ImageTexture.h"

namespace Engine {

class GlTexture : public ImageTexture {
public:
    GlTexture();
    ~GlTexture() override;

    // A name and no pixels waiting.
    bool IsUploaded() const override;
    // Sends the waiting pixels as their format says. False while the stamp
    // is behind the source stamp and on a thread without a context (the
    // texture stays registered); a failed upload releases the name and keeps
    // the pixels for another attempt.
    bool Upload() override;
    // The whole texture as a 24-bit BMP, upright.
    bool SaveBmp(const std::string& path) override;
    // A zeroed 32-bit buffer; false when the size test fails.
    bool CreateBlank(int width, int height) override;
    // path + ".pvr".
    bool LoadCompressedFile(const std::string& path, int, int) override;
    // Decodes the image file into R, G, B, A pixels and registers for upload.
    bool LoadDecodedFile(const std::string& path, int width, int height) override;

    // Takes the caller's width x height R, G, B, A pixels (the caller's
    // pointer is cleared); false when the size test fails, and the caller
    // keeps the buffer.
    bool AdoptPixels(std::unique_ptr<uint32_t[]>& pixels, int width, int height);
    // The file's top level as stored, or decoded to 32-bit pixels when the
    // renderer cannot sample PVRTC.
    bool LoadPvr(const std::string& path);
    // Unregisters from the upload list, deletes (or queues) the name and
    // releases the framebuffer.
    void ReleaseDevice();
    void Clear();
    // An empty texture with power-of-two sides, attached to its framebuffer.
    bool CreateRenderTarget(int width, int height, bool withDepth);
    // width x height ARGB pixels from (x, y), rows top down. A render
    // target's rows are counted from the top of the texture, whose picture
    // OpenGL keeps bottom-up.
    bool ReadPixels(int x, int y, int width, int height, uint32_t* out);

    // The pixel-format code of a ".pvr" format index.
    static int MapPvrFormat(int pvrIndex);

    GLuint GetName() const { return mName; }
    void SetName(GLuint name) { mName = name; }
    int GetLastUsedFrame() const { return mLastUsedFrame; }
    void SetLastUsedFrame(int frame) { mLastUsedFrame = frame; }
    // The filter and wrap values OpenGL holds for the texture object.
    void RecordSampler(int minFilter, int magFilter, int wrapU, int wrapV);
    int GetMinFilter() const { return mMinFilter; }
    int GetMagFilter() const { return mMagFilter; }
    int GetWrapU() const { return mWrapU; }
    int GetWrapV() const { return mWrapV; }
    bool HasPixelBuffer() const { return mPixels != nullptr; }
    const uint32_t* GetPixelBuffer() const { return mPixels.get(); }
    uint32_t* GetPixelBuffer() { return mPixels.get(); }
    size_t GetPixelBytes() const { return mPixelBytes; }
    bool IsInUseAsRenderTarget() const { return mInUseAsRenderTarget != 0; }
    void SetInUseAsRenderTarget(bool inUse) { mInUseAsRenderTarget = inUse ? 1 : 0; }
    bool IsRenderTargetTexture() const { return mRenderTargetTexture != 0; }
    bool GetPvrFlag() const { return mPvrFlag != 0; }
    GlFramebuffer& GetFramebuffer() { return mFramebuffer; }
    // Set by the renderer that made the texture.
    void SetSelf(const std::shared_ptr<GlTexture>& self) { mSelf = self; }
    const std::weak_ptr<GlTexture>& GetSelf() const { return mSelf; }

private:
    void FreePixels();
    bool ReadUploaded(int x, int y, int width, int height, uint32_t* out);
    bool ReadCompressed(int x, int y, int width, int height, uint32_t* out);
    bool ReadBuffer(int x, int y, int width, int height, uint32_t* out);

    GLuint mName = 0;
    int mLastUsedFrame = 0;
    int mMinFilter = 0;
    int mMagFilter = 0;
    int mWrapU = 1;
    int mWrapV = 1;
    std::unique_ptr<uint32_t[]> mPixels;
    size_t mPixelBytes = 0;
    uint8_t mInUseAsRenderTarget = 0;
    uint8_t mRenderTargetTexture = 0;
    uint8_t mPvrFlag = 1;
    GlFramebuffer mFramebuffer;
    std::weak_ptr<GlTexture> mSelf;
};

}  // namespace Engine

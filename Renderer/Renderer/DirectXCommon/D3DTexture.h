#pragma once
// The texture behind a Direct3D image, shared by the Direct3D devices: pixels
// waiting in memory (a 32-bit ARGB buffer) until Upload moves them into a
// device texture. A texture holds either a waiting buffer or a device texture
// (or neither): whatever fills the buffer first releases the device texture,
// and a successful upload frees the buffer. The device classes add the
// device texture and the render-target surfaces.
//
// Threading: creation, filling, upload and release may run on the loader
// thread; each holds the renderer's device lock (RendererLock).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/ImageTexture.h"

namespace Engine {

class D3DTexture : public ImageTexture {
public:
    // Pixel-format code of a texture loaded from ".dds".
    static constexpr int kFormatDxt5 = 13;

    ~D3DTexture() override;

    // Decodes the file (LoadImagePixels) into a new waiting buffer and
    // uploads it; false when (width, height) fails the size test or the file
    // does not decode.
    bool LoadDecodedFile(const std::string& path, int width, int height) override;
    // Back to the empty state: no device texture, no buffer, 1 x 1.
    virtual void ReleaseDeviceTexture() = 0;

    // Takes the caller's buffer of width x height pixels as the waiting
    // pixels (the caller's pointer is cleared); false when the size test
    // fails, and the caller keeps the buffer.
    bool AdoptPixels(std::unique_ptr<uint32_t[]>& pixels, int width, int height);

    // Filling a new device texture in place, without a waiting buffer:
    // BeginFill drops whatever the texture held, makes a width x height
    // 32-bit ARGB device texture and locks it, handing out its zeroed rows
    // `pitch` bytes apart; null when the size test fails or there is no
    // device. EndFill unlocks it, keeping it as the uploaded texture, or
    // releasing it when `keep` is false; false when nothing was being filled.
    virtual uint32_t* BeginFill(int width, int height, size_t& pitch) = 0;
    virtual bool EndFill(bool keep) = 0;
    // Copies a width x height block of ARGB pixels to (x, y), turned a
    // quarter clockwise when `rotated`. Into the waiting buffer, or into the
    // device texture through a lock of that block alone, so the rest of a
    // shared atlas keeps its pixels. False for a render target, a compressed
    // texture, a block that does not fit, or when neither exists.
    virtual bool WriteRegion(const uint32_t* pixels, int width, int height, int x, int y,
                             bool rotated) = 0;
    // A width x height block at (x, y) as ARGB pixels, from the waiting
    // buffer or from the device (render targets through a system-memory copy).
    virtual bool ReadRegion(int x, int y, int width, int height, uint32_t* out) = 0;
    // A power-of-two render target registered with the renderer.
    virtual bool CreateRenderTarget(int width, int height) = 0;
    // Draw into the texture between these; false when it is no render target.
    virtual bool BeginRenderTarget() = 0;
    virtual bool EndRenderTarget() = 0;

    bool HasPixelBuffer() const { return mPixels != nullptr; }
    // Renderer frame of the last AccountTextureUse (frame statistics).
    int GetLastUsedFrame() const { return mLastUsedFrame; }
    void SetLastUsedFrame(int frame) { mLastUsedFrame = frame; }

protected:
    // Releases an uploaded device texture before the buffer is refilled.
    virtual void DiscardDeviceTexture() = 0;

    std::unique_ptr<uint32_t[]> mPixels;  // width x height, or null
    int mLastUsedFrame = 0;
};

}  // namespace Engine

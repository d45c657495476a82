/*
 * Defines the template members for either Direct3D device. A texture's content is a waiting ARGB
 * buffer, a managed device texture (Upload, BeginFill and EndFill, LoadCompressedFile), or a
 * default-pool render target kept in the renderer's reset list. The release helpers nest:
 * ReleaseDeviceObjects drops the device objects, ReleaseAndUnregister also leaves the reset list,
 * DiscardDeviceTexture also clears the render-target flags, and ReleaseDeviceTexture also drops
 * the buffer and sets the size to 1 x 1. Writes go to the buffer when one waits, and otherwise to
 * the device texture through a lock.
 */
#pragma once
// Member definitions of D3DTextureOf; included only where a device
// instantiates it.
#include <cstring>
#include <new>
#include <vector>

#include "Renderer/Renderer/DirectXCommon/CheckD3DResult.h"
#include "Renderer/Renderer/DirectXCommon/D3DRendererOf.h"
#include "Renderer/Renderer/DirectXCommon/D3DTextureOf.h"
#include "foundation/PakFunctions.h"
#include "graphics/BmpWriter.h"
#include "graphics/ImageLib/DdsTexture.h"
#include "graphics/ImageLib/DxtDecoder.h"
#include "graphics/PixelCopy.h"
#include "graphics/RendererLock.h"

namespace Engine {

namespace D3DTextureDetail {

// Codes 9 through 13 are treated as block-compressed, kFormatDxt5 among them.
inline bool IsBlockFormat(int format) {
    return format >= 9 && format <= 13;
}

// Whether [x, x + width) x [y, y + height) lies inside a texture of that size.
inline bool Inside(int x, int y, int width, int height, int textureWidth, int textureHeight) {
    // Sums are taken in 64 bits so x + width cannot overflow int: x = 2147483000 with width = 1000
    // is refused instead of wrapping negative and passing.
    return x >= 0 && y >= 0 && width > 0 && height > 0 && int64_t(x) + width <= textureWidth &&
           int64_t(y) + height <= textureHeight;
}

}  // namespace D3DTextureDetail

// The device of the current renderer of this Api, or null when there is none.
template <class Api>
typename Api::Device* CurrentDeviceOf() {
    const std::shared_ptr<D3DRendererOf<Api>> renderer = CurrentRendererOf<Api>();
    return renderer ? renderer->GetDevice() : nullptr;
}

template <class Api>
D3DTextureOf<Api>::D3DTextureOf() = default;

template <class Api>
D3DTextureOf<Api>::~D3DTextureOf() {
    // Goes through the full release, so a render target also leaves the renderer's reset list.
    ReleaseDeviceTexture();
}

template <class Api>
bool D3DTextureOf<Api>::IsUploaded() const {
    return mDeviceTexture != nullptr && !mPixels;
}

template <class Api>
bool D3DTextureOf<Api>::Upload() {
    // While mStamp is below mSourceStamp this returns true at once, without locking or uploading
    // anything.
    if (mStamp < mSourceStamp) return true;
    RendererLock lock;
    // With nothing waiting, success means a device texture is already there.
    if (!mPixels) return mDeviceTexture != nullptr;
    typename Api::Device* device = CurrentDeviceOf<Api>();
    if (device == nullptr) return false;
    // Drops the old device texture and frame buffer but keeps the buffer, so after a failed
    // creation or lock it still waits for the next try.
    ReleaseDeviceObjects();
    DeviceTexture* made = nullptr;
    if (!CheckD3DResult(Api::CreateTexture(device, UINT(mWidth), UINT(mHeight), 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, &made),
                        Api::kImageName, __LINE__) ||
        made == nullptr) {
        ReleaseAndUnregister();
        return false;
    }
    mDeviceTexture = made;
    mDeviceFormat = 0;
    D3DLOCKED_RECT locked;
    if (!CheckD3DResult(made->LockRect(0, &locked, nullptr, 0), Api::kImageName, __LINE__)) {
        ReleaseAndUnregister();
        return false;
    }
    // Rows are copied one by one because the locked pitch can exceed width * 4 bytes.
    for (int row = 0; row < mHeight; ++row)
        std::memcpy(static_cast<uint8_t*>(locked.pBits) + size_t(row) * size_t(locked.Pitch),
                    mPixels.get() + size_t(row) * size_t(mWidth), size_t(mWidth) * 4);
    made->UnlockRect(0);
    // The buffer is freed only after a full copy, so at no point are both the buffer and the
    // device texture kept.
    mPixels.reset();
    mByteSize = mWidth * mHeight * 4;
    // Whether the reported format code returns to 0 depends on the Api flag; mDeviceFormat was
    // reset to 0 above in either case.
    if (Api::kUploadSetsPixelFormat) mPixelFormat = 0;
    return true;
}

template <class Api>
uint32_t* D3DTextureOf<Api>::BeginFill(int width, int height, size_t& pitch) {
    RendererLock lock;
    // An unfinished fill is ended first and its texture released, so two fills never overlap.
    EndFill(false);
    // Besides the shared size test, zero and negative sizes are refused here.
    if (!CheckSize(width, height) || width <= 0 || height <= 0) return nullptr;
    typename Api::Device* device = CurrentDeviceOf<Api>();
    if (device == nullptr) return nullptr;
    // Old contents are dropped only once a device exists; after this, a failed creation or lock
    // leaves the texture empty.
    mPixels.reset();
    DiscardDeviceTexture();
    DeviceTexture* made = nullptr;
    if (!CheckD3DResult(Api::CreateTexture(device, UINT(width), UINT(height), 0, D3DFMT_A8R8G8B8,
                                           D3DPOOL_MANAGED, &made),
                        Api::kImageName, __LINE__) ||
        made == nullptr)
        return nullptr;
    D3DLOCKED_RECT locked;
    if (!CheckD3DResult(made->LockRect(0, &locked, nullptr, 0), Api::kImageName, __LINE__)) {
        // The new texture is not yet stored in mDeviceTexture, so it is released here directly.
        made->Release();
        return nullptr;
    }
    mDeviceTexture = made;
    mDeviceFormat = 0;
    mWidth = width;
    mHeight = height;
    // Marks the lock as open; EndFill and ReleaseDeviceObjects clear the mark.
    mFilling = 1;
    pitch = size_t(locked.Pitch);
    return static_cast<uint32_t*>(locked.pBits);
}

template <class Api>
bool D3DTextureOf<Api>::EndFill(bool keep) {
    RendererLock lock;
    // Without an open fill nothing is unlocked, which makes the call from BeginFill harmless.
    if (!mFilling) return false;
    mFilling = 0;
    const bool unlocked = CheckD3DResult(mDeviceTexture->UnlockRect(0), Api::kImageName, __LINE__);
    // Discarding or a failed unlock ends in ReleaseDeviceTexture, which also resets the size to 1
    // x 1.
    if (!keep || !unlocked) {
        ReleaseDeviceTexture();
        return false;
    }
    mByteSize = mWidth * mHeight * 4;
    if (Api::kUploadSetsPixelFormat) mPixelFormat = 0;
    return true;
}

template <class Api>
bool D3DTextureOf<Api>::SaveBmp(const std::string& path) {
    // Reads the whole texture through ReadRegion, so this works from a waiting buffer, a device
    // texture or a render target; the result returned is that of the read.
    if (mWidth <= 0 || mHeight <= 0) return false;
    std::vector<uint32_t> pixels(size_t(mWidth) * size_t(mHeight));
    const bool read = ReadRegion(0, 0, mWidth, mHeight, pixels.data());
    if (read) WriteBmpFile(pixels.data(), mWidth, mHeight, mWidth * 4, path, true);
    return read;
}

template <class Api>
bool D3DTextureOf<Api>::CreateBlank(int width, int height) {
    if (!CheckSize(width, height)) return false;
    RendererLock lock;
    mPixels.reset();
    DiscardDeviceTexture();
    mWidth = width;
    mHeight = height;
    // The () zero-fills the array; if allocation fails, the old contents are already gone and the
    // new size stays set.
    mPixels.reset(new (std::nothrow) uint32_t[size_t(width) * size_t(height)]());
    return mPixels != nullptr;
}

template <class Api>
bool D3DTextureOf<Api>::LoadCompressedFile(const std::string& path, int width, int height) {
    uint32_t dataSize = 0;
    int format = 0;
    // The opener refuses a file too short for the blocks of width x height
    // pixels; what follows the blocks (further mipmap levels) is never read,
    // so nothing is written past the level.
    PakFileHandle* file = OpenDdsPayload(path + ".dds", width, height, dataSize, format);
    if (file == nullptr) return false;
    RendererLock lock;
    typename Api::Device* device = CurrentDeviceOf<Api>();
    // DXT blocks cover 4 x 4 pixels in 16 bytes: a 10 x 6 texture has (6 + 3) / 4 = 2 block rows
    // of (10 + 3) / 4 * 16 = 48 bytes, 96 bytes in all.
    const size_t blockRows = size_t(height + 3) / 4;
    const size_t rowBytes = size_t(width + 3) / 4 * 16;
    DeviceTexture* made = nullptr;
    Surface* surface = nullptr;
    D3DLOCKED_RECT locked;
    bool complete = false;
    // The payload size from the opener must equal blockRows * rowBytes exactly; every failure from
    // here on leaves the old texture as it was.
    if (device != nullptr && size_t(dataSize) == blockRows * rowBytes &&
        CheckD3DResult(Api::CreateTexture(device, UINT(width), UINT(height), 0, D3DFMT_DXT5,
                                          D3DPOOL_MANAGED, &made),
                       Api::kImageName, __LINE__) &&
        CheckD3DResult(made->GetSurfaceLevel(0, &surface), Api::kImageName, __LINE__)) {
        if (CheckD3DResult(surface->LockRect(&locked, nullptr, 0), Api::kImageName, __LINE__)) {
            complete = true;
            // Each block row lands at its own pitch offset, and reading stops at the first short
            // read.
            for (size_t row = 0; row < blockRows && complete; ++row)
                complete =
                    PakFRead(static_cast<uint8_t*>(locked.pBits) + row * size_t(locked.Pitch), 1,
                             rowBytes, file) == rowBytes;
            surface->UnlockRect();
        }
    }
    // The level surface and the file are released on every path.
    if (surface != nullptr) surface->Release();
    PakFClose(file);
    if (!complete) {
        if (made != nullptr) made->Release();
        return false;
    }
    // The old content is replaced only after a complete load.
    mPixels.reset();
    DiscardDeviceTexture();
    mDeviceTexture = made;
    mDeviceFormat = format;
    mWidth = width;
    mHeight = height;
    mPixelFormat = format;
    // One byte per pixel, as DXT5 stores 16 bytes per 4 x 4 block: 256 x 256 gives 65536.
    mByteSize = width * height;
    return true;
}

template <class Api>
void D3DTextureOf<Api>::ReleaseDeviceTexture() {
    RendererLock lock;
    ReleaseAndUnregister();
    mPixels.reset();
    mByteSize = 0;
    mWidth = 1;
    mHeight = 1;
    mRenderTarget = 0;
    mInResetList = 0;
}

// Unlike ReleaseDeviceTexture, this keeps the size and the buffer; the callers reset mPixels
// themselves.
template <class Api>
void D3DTextureOf<Api>::DiscardDeviceTexture() {
    ReleaseAndUnregister();
    mRenderTarget = 0;
    mInResetList = 0;
}

// Neither leaves the reset list nor clears mRenderTarget, so a render target released before a
// device reset can be rebuilt after it.
template <class Api>
void D3DTextureOf<Api>::ReleaseDeviceObjects() {
    RendererLock lock;
    mFrameBuffer.Release();
    if (mDeviceTexture != nullptr) mDeviceTexture->Release();
    mDeviceTexture = nullptr;
    mDeviceFormat = 0;
    mFilling = 0;
}

template <class Api>
void D3DTextureOf<Api>::ReleaseAndUnregister() {
    ReleaseDeviceObjects();
    // Only textures in the reset list unregister; mSelf names this texture to the renderer.
    if (!mInResetList) return;
    if (const std::shared_ptr<D3DRendererOf<Api>> renderer = CurrentRendererOf<Api>())
        renderer->UnregisterRenderTexture(mSelf);
}

template <class Api>
void D3DTextureOf<Api>::ReleaseIfRenderTarget() {
    // Default-pool render targets have to be released before a device reset; managed textures are
    // left alone.
    if (mInResetList) ReleaseDeviceObjects();
}

template <class Api>
void D3DTextureOf<Api>::RecreateIfRenderTarget() {
    if (mInResetList) CreateDeviceRenderTexture(mWidth, mHeight);
}

template <class Api>
bool D3DTextureOf<Api>::CreateDeviceRenderTexture(int width, int height) {
    RendererLock lock;
    ReleaseDeviceObjects();
    typename Api::Device* device = CurrentDeviceOf<Api>();
    if (device == nullptr || width <= 0 || height <= 0) return false;
    DeviceTexture* made = nullptr;
    if (!CheckD3DResult(Api::CreateTexture(device, UINT(width), UINT(height), D3DUSAGE_RENDERTARGET,
                                           D3DFMT_A8R8G8B8, D3DPOOL_DEFAULT, &made),
                        Api::kImageName, __LINE__) ||
        made == nullptr)
        return false;
    mDeviceTexture = made;
    // The frame buffer is built on the new texture; if that fails, the texture goes too.
    if (!mFrameBuffer.Create(mDeviceTexture)) {
        ReleaseDeviceObjects();
        return false;
    }
    return true;
}

template <class Api>
bool D3DTextureOf<Api>::CreateRenderTarget(int width, int height) {
    RendererLock lock;
    // The renderer's list holds mSelf, so a texture whose shared owner was never set through
    // SetSelf cannot become a render target.
    if (mSelf.expired()) return false;
    // Old contents go before the size check, so a refused size still leaves the texture empty at 1
    // x 1.
    ReleaseDeviceTexture();
    const std::shared_ptr<D3DRendererOf<Api>> renderer = CurrentRendererOf<Api>();
    if (!renderer || !CheckSizeFor(width, height, false)) return false;
    if (!CreateDeviceRenderTexture(width, height)) {
        ReleaseDeviceTexture();
        return false;
    }
    renderer->RegisterRenderTexture(mSelf);
    mWidth = width;
    mHeight = height;
    mRenderTarget = 1;
    mInResetList = 1;
    mByteSize = width * height * 4;
    return true;
}

template <class Api>
bool D3DTextureOf<Api>::WriteRegion(const uint32_t* pixels, int width, int height, int x, int y,
                                    bool rotated) {
    if (pixels == nullptr || width <= 0 || height <= 0) return false;
    RendererLock lock;
    // With a waiting buffer the block is copied there, with the buffer's full size and a pitch of
    // mWidth * 4 bytes.
    if (mPixels)
        return CopyPixelsToRect(mPixels.get(), mWidth, mHeight, mWidth * 4, pixels, width, height,
                                x, y, rotated);
    // Render targets are written by drawing; compressed blocks are not
    // 32-bit pixels.
    if (mDeviceTexture == nullptr || mRenderTarget ||
        D3DTextureDetail::IsBlockFormat(mDeviceFormat))
        return false;
    // A rotated block swaps its extent: a 10 x 4 source turned a quarter covers 4 x 10 texels.
    const int blockWidth = rotated ? height : width;
    const int blockHeight = rotated ? width : height;
    if (!D3DTextureDetail::Inside(x, y, blockWidth, blockHeight, mWidth, mHeight)) return false;
    // Only the block is locked, without discarding: the rest of a shared
    // atlas texture keeps its pixels.
    const RECT region = {x, y, x + blockWidth, y + blockHeight};
    D3DLOCKED_RECT locked;
    if (!CheckD3DResult(mDeviceTexture->LockRect(0, &locked, &region, 0), Api::kImageName,
                        __LINE__))
        return false;
    // The locked pointer already starts at (x, y), so the copy goes to (0, 0) of a block-sized
    // target with the lock's pitch.
    const bool copied =
        CopyPixelsToRect(static_cast<uint32_t*>(locked.pBits), blockWidth, blockHeight,
                         locked.Pitch, pixels, width, height, 0, 0, rotated);
    const bool unlocked = CheckD3DResult(mDeviceTexture->UnlockRect(0), Api::kImageName, __LINE__);
    // The unlock is tried even after a failed copy.
    return copied && unlocked;
}

template <class Api>
bool D3DTextureOf<Api>::ReadRegion(int x, int y, int width, int height, uint32_t* out) {
    // Bounds are checked against the current size before the lock is taken.
    if (out == nullptr || !D3DTextureDetail::Inside(x, y, width, height, mWidth, mHeight))
        return false;
    RendererLock lock;
    // IsUploaded requires that no buffer waits, so the device path runs only once the buffer is
    // gone.
    if (IsUploaded()) {
        typename Api::Device* device = CurrentDeviceOf<Api>();
        Surface* surface = nullptr;
        if (mRenderTarget) {
            // Render targets are read through a system-memory copy.
            Surface* target = mFrameBuffer.GetTargetSurface();
            if (device == nullptr || target == nullptr ||
                !Api::CopyRenderTarget(device, target, UINT(mWidth), UINT(mHeight), &surface))
                return false;
        } else if (!CheckD3DResult(mDeviceTexture->GetSurfaceLevel(0, &surface), Api::kImageName,
                                   __LINE__)) {
            return false;
        }
        const bool read = ReadSurfaceRegion(surface, x, y, width, height, out);
        // Both the level surface and the system-memory copy carry a reference, released here.
        surface->Release();
        return read;
    }
    if (mPixels) {
        // Output rows are width pixels apart, source rows mWidth apart, starting at y * mWidth +
        // x.
        for (int row = 0; row < height; ++row)
            std::memcpy(out + size_t(row) * size_t(width),
                        mPixels.get() + size_t(y + row) * size_t(mWidth) + size_t(x),
                        size_t(width) * 4);
        return true;
    }
    return false;
}

template <class Api>
bool D3DTextureOf<Api>::ReadSurfaceRegion(Surface* surface, int x, int y, int width, int height,
                                          uint32_t* out) {
    const RECT wanted = {x, y, x + width, y + height};
    RECT region = wanted;
    D3DLOCKED_RECT locked;
    bool ok = false;
    // Up to three locks, each wider than the last: the exact rectangle (skipped for block
    // formats), that rectangle grown to 4 x 4 block edges, then the whole surface.
    const bool blocks = D3DTextureDetail::IsBlockFormat(mDeviceFormat);
    if (!blocks)
        ok = CheckD3DResult(surface->LockRect(&locked, &region, D3DLOCK_READONLY), Api::kImageName,
                            __LINE__);
    if (!ok) {
        // Compressed surfaces lock whole 4 x 4 blocks.
        region = {wanted.left & ~3, wanted.top & ~3, (wanted.right + 3) & ~3,
                  (wanted.bottom + 3) & ~3};
        ok = CheckD3DResult(surface->LockRect(&locked, &region, D3DLOCK_READONLY), Api::kImageName,
                            __LINE__);
    }
    if (!ok) {
        region = {0, 0, mWidth, mHeight};
        if (!CheckD3DResult(surface->LockRect(&locked, &region, D3DLOCK_READONLY), Api::kImageName,
                            __LINE__))
            return false;
    }
    // DecodeDxt is given both the wanted rectangle and the one actually locked, so it can find (x,
    // y) inside whichever region the lock returned; plain ARGB surfaces pass format 0.
    const bool decoded = DecodeDxt(
        static_cast<const uint8_t*>(locked.pBits), mDeviceFormat, locked.Pitch,
        IntRect(x, y, width, height),
        IntRect(region.left, region.top, region.right - region.left, region.bottom - region.top),
        out);
    const bool unlocked = CheckD3DResult(surface->UnlockRect(), Api::kImageName, __LINE__);
    return decoded && unlocked;
}

}  // namespace Engine

/*
 * Keeps a texture's pixels in memory until Upload, under the renderer lock and with a current
 * context, creates the OpenGL texture and frees that memory. The blank, adopted, decoded-file and
 * PVR loaders each replace the pixel buffer, size and format code. Render targets are made
 * directly on the device with a framebuffer attachment and hold no memory pixels. Reads come from
 * the memory buffer or, once uploaded, through the renderer's framebuffer or by decoding the
 * compressed data. The renderer is handed mSelf, a weak reference to the texture, to bind,
 * register and attach it.
 */
#include "Renderer/Renderer/OpenGl/GlTexture.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <vector>

#include "Renderer/Renderer/OpenGl/GlRenderer.h"
#include "foundation/IntRect.h"
#include "graphics/BmpWriter.h"
#include "graphics/ImageLib/DxtDecoder.h"
#include "graphics/ImageLib/PvrTexture.h"
#include "graphics/ImagePixels.h"
#include "graphics/RendererLock.h"

namespace Engine {

namespace {

// Pixel-format codes.
enum Format {
    kArgb32 = 0,
    kUnsent = 1,
    kRgba4444 = 2,
    kRgba5551 = 3,
    kRgb565 = 4,
    kRgb555 = 5,
    kRgb888 = 6,
    kIntensity8 = 7,
    kIntensityAlpha88 = 8,
    // Codes 9 to 13 are the block formats, with 9 using 8-byte blocks and 13 being DXT5; the two
    // PVRTC codes lie outside that range.
    kFirstBlockFormat = 9,
    kDxt5Format = 13,
    kPvrtc4 = 14,
    kPvrtc2 = 15,
};

bool IsBlockFormat(int format) {
    return format >= kFirstBlockFormat && format <= kDxt5Format;
}

size_t PixelCount(int width, int height) {
    // Widening before multiplying avoids int overflow, as with 50000 x 50000.
    return static_cast<size_t>(width) * static_cast<size_t>(height);
}

// R, G, B, A bytes (0xAABBGGRR) <-> 0xAARRGGBB.
uint32_t SwapRedBlue(uint32_t pixel) {
    // Swaps bytes 0 and 2 and is its own inverse: 0x11223344 becomes 0x11443322.
    return (pixel & 0xFF00FF00u) | (pixel >> 16 & 0xFFu) | (pixel & 0xFFu) << 16;
}

// What an upload of an uncompressed format sends.
struct UploadLayout {
    int format;  // pixel-format code
    GLenum pixelFormat;
    GLenum type;
    int bytesPerPixel;
};

// kRgb555, kUnsent and the block and PVRTC codes have no entry; the internal format sent is always
// GL_RGBA.
constexpr UploadLayout kUploadLayouts[] = {
    {kArgb32, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {kRgba4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {kRgba5551, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
    {kRgb565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {kRgb888, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {kIntensity8, GL_LUMINANCE, GL_UNSIGNED_BYTE, 1},
    {kIntensityAlpha88, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, 2},
};

// Null for the formats that send nothing or cannot be sent.
const UploadLayout* FindUploadLayout(int format) {
    for (const UploadLayout& layout : kUploadLayouts)
        if (layout.format == format) return &layout;
    return nullptr;
}

// Bytes of block-compressed data covering the whole texture: 4 x 4 blocks of
// 8 bytes (DXT1) or 16.
size_t BlockBytes(int format, const IntRect& blocks) {
    // Block rectangle sides are multiples of 4: a 64 x 64 DXT5 texture gives 16 x 16 blocks x 16 =
    // 4096 bytes, and DXT1 gives 2048.
    const size_t perBlock = format == kFirstBlockFormat ? 8 : 16;
    return static_cast<size_t>(blocks.width / 4) * static_cast<size_t>(blocks.height / 4) *
           perBlock;
}

int BlockPitch(int format, int alignedWidth) {
    // Bytes in one row of blocks: a width of 64 gives 16 blocks, or 256 bytes for DXT5.
    return alignedWidth / 4 * (format == kFirstBlockFormat ? 8 : 16);
}

}  // namespace

GlTexture::GlTexture() = default;

GlTexture::~GlTexture() {
    Clear();
}

bool GlTexture::IsUploaded() const {
    // A device name with the memory copy still present does not count as uploaded.
    return mName != 0 && mPixels == nullptr;
}

void GlTexture::FreePixels() {
    mPixels.reset();
    mPixelBytes = 0;
}

void GlTexture::RecordSampler(int minFilter, int magFilter, int wrapU, int wrapV) {
    // Mirrors the sampler state OpenGL holds for this texture, which SetMaterial reads back.
    mMinFilter = minFilter;
    mMagFilter = magFilter;
    mWrapU = wrapU;
    mWrapV = wrapV;
}

bool GlTexture::Upload() {
    // An existing name counts as success, so a texture is never uploaded twice.
    if (mName != 0) return true;
    if (mPixels == nullptr) return false;
    if (mStamp < mSourceStamp) return false;  // newer pixels are on their way

    RendererLock lock;
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    // The loader thread has no context: the renderer retries at frame end.
    if (!renderer || !renderer->HasCurrentContext()) return false;

    ClearGlErrors();
    gGl.GenTextures(1, &mName);
    // Binding needs mSelf; on failure the new name is given back and mName returns to 0, so a
    // later call can retry.
    if (!renderer->BindTextureToStage(mSelf)) {
        ReleaseDevice();
        return false;
    }
    // Point filtering and clamping are the defaults of every uploaded texture.
    renderer->SetTextureFilters(mSelf, kFilterPoint, kFilterPoint);
    renderer->SetTextureWrap(mSelf, kWrapClamp, kWrapClamp);
    bool ok = CheckGlError();

    const size_t pixels = PixelCount(mWidth, mHeight);
    if (mPixelFormat == kRgb555) return false;  // no such upload; the name stays
    if (const UploadLayout* layout = FindUploadLayout(mPixelFormat)) {
        const size_t bytes = pixels * static_cast<size_t>(layout->bytesPerPixel);
        // A buffer shorter than the format needs is never read past its end.
        if (mPixelBytes < bytes) {
            ok = false;
        } else {
            gGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, mWidth, mHeight, 0, layout->pixelFormat,
                           layout->type, mPixels.get());
            mByteSize = static_cast<int32_t>(bytes);
        }
    } else if (mPixelFormat == kDxt5Format) {
        renderer->CompressedTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, mWidth,
                                       mHeight, 0, static_cast<GLsizei>(mPixelBytes),
                                       mPixels.get());
        // DXT5 stores one byte per pixel (16 bytes per 4 x 4 block), so 64 x 64 gives 4096,
        // matching BlockBytes.
        mByteSize = static_cast<int32_t>(pixels);
    }
    // Formats 1, 9 to 12, 14 and 15 send nothing.

    ok = CheckGlError() && ok;
    renderer->BindTextureToStage(std::weak_ptr<GlTexture>());
    if (!ok) {
        // The memory pixels are kept on failure, so the upload can run again.
        ReleaseDevice();
        return false;
    }
    // Freeing the pixels is what makes IsUploaded true.
    FreePixels();
    return true;
}

bool GlTexture::SaveBmp(const std::string& path) {
    if (mWidth <= 0 || mHeight <= 0) return false;
    std::vector<uint32_t> pixels(PixelCount(mWidth, mHeight));
    if (!ReadPixels(0, 0, mWidth, mHeight, pixels.data())) return false;
    // Rows come top down; the flip stores them the way BMP readers show.
    WriteBmpFile(pixels.data(), mWidth, mHeight, mWidth * 4, path, true);
    return true;
}

bool GlTexture::CreateBlank(int width, int height) {
    if (!CheckSize(width, height)) return false;
    FreePixels();
    if (IsUploaded()) Clear();
    const size_t bytes = PixelCount(width, height) * 4;
    mWidth = width;
    mHeight = height;
    // The trailing () zero-fills the pixels; nothrow turns a failed allocation into a false
    // return.
    mPixels.reset(new (std::nothrow) uint32_t[PixelCount(width, height)]());
    if (mPixels == nullptr) return false;
    mPixelBytes = bytes;
    mByteSize = static_cast<int32_t>(bytes);
    mPixelFormat = kArgb32;
    return true;
}

bool GlTexture::AdoptPixels(std::unique_ptr<uint32_t[]>& pixels, int width, int height) {
    if (!CheckSize(width, height)) return false;
    FreePixels();
    if (IsUploaded()) Clear();
    // Takes ownership, leaving the caller's pointer empty; a null buffer is accepted with
    // mPixelBytes 0, and Upload then returns false.
    mPixels = std::move(pixels);
    mPixelBytes = mPixels ? PixelCount(width, height) * 4 : 0;
    mWidth = width;
    mHeight = height;
    mByteSize = static_cast<int32_t>(PixelCount(width, height) * 4);
    mPixelFormat = kArgb32;
    return true;
}

bool GlTexture::LoadDecodedFile(const std::string& path, int width, int height) {
    // The size check applies to the requested size, but the decoded size is what gets stored.
    if (!CheckSize(width, height)) return false;
    FreePixels();
    if (IsUploaded()) Clear();
    std::unique_ptr<uint32_t[]> pixels;
    int decodedWidth = 0;
    int decodedHeight = 0;
    if (!LoadImagePixels(path, pixels, decodedWidth, decodedHeight, true)) return false;
    mPixels = std::move(pixels);
    mWidth = decodedWidth;
    mHeight = decodedHeight;
    mPixelBytes = PixelCount(decodedWidth, decodedHeight) * 4;
    mByteSize = static_cast<int32_t>(mPixelBytes);
    mPixelFormat = kArgb32;
    if (const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer())
        renderer->RegisterTexture(mSelf);
    return true;
}

bool GlTexture::LoadCompressedFile(const std::string& path, int, int) {
    // The size arguments are ignored; the file name is the given path with ".pvr" appended.
    const bool loaded = LoadPvr(path + ".pvr");
    if (loaded) {
        if (const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer())
            renderer->RegisterTexture(mSelf);
    }
    return loaded;
}

bool GlTexture::LoadPvr(const std::string& path) {
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    // Without a renderer, or when PVRTC is not supported, the reader is asked to decompress.
    const bool decompress = !(renderer && renderer->SupportsPvrtc());
    int width = 0;
    int height = 0;
    int format = 0;
    bool hasAlpha = false;
    std::vector<uint8_t> data;
    if (!ReadPvrFile(path, width, height, format, hasAlpha, data, decompress)) return false;
    if (mPixels != nullptr) Clear();
    mWidth = width;
    mHeight = height;
    mPixelFormat = MapPvrFormat(format);
    mPvrFlag = hasAlpha ? 1 : 0;
    // Rounded up to whole 32-bit words: 10 bytes allocate 3 words, and only 10 bytes are copied.
    mPixels.reset(new uint32_t[(data.size() + 3) / 4]);
    std::memcpy(mPixels.get(), data.data(), data.size());
    mPixelBytes = data.size();
    return true;
}

int GlTexture::MapPvrFormat(int pvrIndex) {
    switch (pvrIndex) {
        case 0:
            return kRgba4444;
        case 1:
            return kRgba5551;
        case 3:
            return kRgb565;
        case 4:
            return kRgb555;
        case 5:
            return kRgb888;
        case 6:
            return kIntensity8;
        case 7:
            return kIntensityAlpha88;
        case 8:
            return kPvrtc2;
        case 9:
            return kPvrtc4;
        default:
            // Unlisted indices, such as 2, become 32-bit ARGB; index 4 maps to kRgb555, which
            // Upload cannot send.
            return kArgb32;
    }
}

void GlTexture::ReleaseDevice() {
    RendererLock lock;
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    // With no current renderer nothing is released, and the name is kept.
    if (!renderer) return;
    renderer->UnregisterTexture(mSelf);
    if (mName != 0) {
        renderer->ReleaseTexture(*this);
        mName = 0;
    }
    mFramebuffer.Release();
}

void GlTexture::Clear() {
    RendererLock lock;
    ReleaseDevice();
    FreePixels();
    mByteSize = 0;
    // The size resets to 1 x 1, not 0.
    mWidth = 1;
    mHeight = 1;
    mInUseAsRenderTarget = 0;
    mRenderTargetTexture = 0;
}

bool GlTexture::CreateRenderTarget(int width, int height, bool withDepth) {
    RendererLock lock;
    // Clearing first means a failed creation leaves an empty texture, never half of an old one.
    Clear();
    if (!CheckSizeFor(width, height, false)) return false;
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    const std::shared_ptr<GlTexture> self = mSelf.lock();
    // Without its own reference the texture could not be attached.
    if (!renderer || !self) return false;
    const bool made =
        withDepth ? mFramebuffer.CreateWithDepth(width, height) : mFramebuffer.Reset();
    // The framebuffer stays bound while the texture is created and attached.
    if (!made || !mFramebuffer.Bind()) {
        Clear();
        return false;
    }
    gGl.GenTextures(1, &mName);
    renderer->BindTextureToStage(mSelf);
    renderer->SetTextureFilters(mSelf, kFilterLinear, kFilterLinear);
    renderer->SetTextureWrap(mSelf, kWrapClamp, kWrapClamp);
    // A null data pointer makes OpenGL allocate storage only.
    gGl.TexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    mWidth = width;
    mHeight = height;
    const bool attached = mFramebuffer.AttachTexture(self);
    if (!mFramebuffer.Unbind() || !attached) {
        Clear();
        return false;
    }
    mByteSize = static_cast<int32_t>(PixelCount(width, height) * 4);
    // Marks the rows as bottom-up for ReadUploaded.
    mRenderTargetTexture = 1;
    return true;
}

bool GlTexture::ReadPixels(int x, int y, int width, int height, uint32_t* out) {
    if (out == nullptr || x < 0 || y < 0 || width < 0 || height < 0) return false;
    // Checked in 64 bits, so x near INT_MAX plus a width cannot wrap past the bounds check.
    if (int64_t{x} + width > mWidth || int64_t{y} + height > mHeight) return false;
    RendererLock lock;
    if (IsUploaded()) {
        if (mPixelFormat == kArgb32 || mPixelFormat == kUnsent)
            return ReadUploaded(x, y, width, height, out);
        if (IsBlockFormat(mPixelFormat)) return ReadCompressed(x, y, width, height, out);
        return true;  // 16- and 24-bit and PVRTC textures are not read back
    }
    // A texture neither uploaded nor holding pixels returns false.
    if (mPixels != nullptr) return ReadBuffer(x, y, width, height, out);
    return false;
}

bool GlTexture::ReadUploaded(int x, int y, int width, int height, uint32_t* out) {
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    const std::shared_ptr<GlFramebuffer> framebuffer =
        renderer ? renderer->GetFramebuffer() : nullptr;
    const std::shared_ptr<GlTexture> self = mSelf.lock();
    // Reading needs the context; elsewhere nothing would be written to `out`.
    if (!framebuffer || !self || !renderer->HasCurrentContext() || !framebuffer->Bind())
        return false;
    // Drawn pictures lie bottom-up in OpenGL; rows of a render target are
    // counted from the top of the texture and come back top down, as the
    // rows of an uploaded picture do.
    const bool bottomUp = mRenderTargetTexture != 0;
    // Converts a top-down row into OpenGL's bottom-up order: with height 100, y = 10 and 20 rows,
    // reading starts at row 70.
    const int firstRow = bottomUp ? mHeight - y - height : y;
    bool ok = framebuffer->AttachTexture(self);
    if (ok) ok = framebuffer->ReadPixels(x, firstRow, width, height, out);
    ok = framebuffer->Unbind() && ok;
    if (bottomUp) {
        // Swaps rows from both ends inward: with 5 rows, 0 swaps with 4 and 1 with 3, and row 2
        // stays.
        for (int top = 0, bottom = height - 1; top < bottom; ++top, --bottom)
            std::swap_ranges(out + static_cast<size_t>(top) * width,
                             out + static_cast<size_t>(top + 1) * width,
                             out + static_cast<size_t>(bottom) * width);
    }
    // Converts each pixel from OpenGL's byte order to 0xAARRGGBB.
    for (size_t i = 0, n = PixelCount(width, height); i < n; ++i) out[i] = SwapRedBlue(out[i]);
    return ok;
}

bool GlTexture::ReadCompressed(int x, int y, int width, int height, uint32_t* out) {
    const std::shared_ptr<GlRenderer> renderer = GetCurrentGlRenderer();
    if (!renderer || !renderer->HasCurrentContext()) return false;
    // The data covers whole blocks, which may reach past a side that is not
    // a multiple of 4.
    IntRect stored;
    AlignToBlocks(0, 0, mWidth, mHeight, stored);
    // The whole texture's data is fetched even when a small rectangle is wanted; a 32 x 32 DXT5
    // store is 8 x 8 blocks x 16 = 1024 bytes.
    std::vector<uint8_t> data(BlockBytes(mPixelFormat, stored));
    bool ok = renderer->BindTextureToStage(mSelf);
    renderer->GetCompressedTexImage(GL_TEXTURE_2D, 0, data.data());
    ok = CheckGlError() && ok;
    renderer->BindTextureToStage(std::weak_ptr<GlTexture>());
    ok = CheckGlError() && ok;
    // Only the wanted rectangle is written to `out`.
    return ok && DecodeDxt(data.data(), mPixelFormat, BlockPitch(mPixelFormat, stored.width),
                           IntRect(x, y, width, height), stored, out);
}

bool GlTexture::ReadBuffer(int x, int y, int width, int height, uint32_t* out) {
    if (mPixelFormat == kArgb32) {
        // Needs the full ARGB buffer, since rows are addressed from the texture's own width.
        if (mPixelBytes < PixelCount(mWidth, mHeight) * 4) return false;
        for (int row = 0; row < height; ++row) {
            // Row y + row of the source starts mWidth pixels after the previous one; the output
            // rows are width pixels apart.
            const uint32_t* from = mPixels.get() + static_cast<size_t>(y + row) * mWidth + x;
            uint32_t* to = out + static_cast<size_t>(row) * width;
            for (int column = 0; column < width; ++column) to[column] = SwapRedBlue(from[column]);
        }
        return true;
    }
    if (IsBlockFormat(mPixelFormat)) {
        IntRect stored;
        AlignToBlocks(0, 0, mWidth, mHeight, stored);
        if (mPixelBytes < BlockBytes(mPixelFormat, stored)) return false;
        return DecodeDxt(reinterpret_cast<const uint8_t*>(mPixels.get()), mPixelFormat,
                         BlockPitch(mPixelFormat, stored.width), IntRect(x, y, width, height),
                         stored, out);
    }
    // 16- and 24-bit and PVRTC buffers cannot be read from memory.
    return false;
}

}  // namespace Engine

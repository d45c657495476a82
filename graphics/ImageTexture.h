#pragma once
// The device texture behind an image. Devices derive from it and fill in
// creation, upload and the two file loaders; this base keeps the size, byte
// size, pixel format and the two stamps by which an image tells whether the
// texture still holds what it last put there, and decides the loading order.
#include <cstdint>
#include <string>

namespace Engine {

class ImageTexture {
public:
    ImageTexture() = default;
    virtual ~ImageTexture();
    ImageTexture(const ImageTexture&) = delete;
    ImageTexture& operator=(const ImageTexture&) = delete;

    virtual int GetWidth() const { return mWidth; }
    virtual int GetHeight() const { return mHeight; }
    virtual int GetByteSize() const { return mByteSize; }
    virtual bool IsUploaded() const = 0;
    virtual bool Upload() = 0;
    // The device's compressed file first, then a decoded image file; `a` and
    // `b` pass on to both loaders. On failure the stamp becomes 0.
    virtual bool LoadFile(const std::string& path, int a, int b, uint8_t loadFlag);
    virtual bool SaveBmp(const std::string& path);

    virtual void SetSourceStamp(uint32_t stamp) { mSourceStamp = stamp; }
    virtual uint32_t GetSourceStamp() const { return mSourceStamp; }
    virtual uint32_t GetStamp() const { return mStamp; }
    // Adds 1 to the stamp and returns the new value.
    virtual uint32_t BumpStamp() { return ++mStamp; }
    virtual void SetStamp(uint32_t stamp) { mStamp = stamp; }
    // 0 ARGB 32, 2 RGBA 4444, 3 RGBA 5551, 4 RGB 565, 5 RGB 555, 6 RGB 888,
    // 7 I8, 8 AI88, 9..13 DXT1..DXT5, 14 PVRTC 4 bpp, 15 PVRTC 2 bpp.
    virtual int GetPixelFormat() const { return mPixelFormat; }
    virtual bool Create(int width, int height);
    // A zeroed texture of that size.
    virtual bool CreateBlank(int width, int height) = 0;
    // ".pvr" on OpenGL, ".dds" on Direct3D.
    virtual bool LoadCompressedFile(const std::string& path, int a, int b) = 0;
    // Decodes with LoadImagePixels.
    virtual bool LoadDecodedFile(const std::string& path, int a, int b) = 0;

    // Whether the current renderer can hold a texture of that size.
    static bool CheckSize(int width, int height);
    // False for negative sides, sides above the renderer's maximum texture
    // size, and, unless any size is allowed, sides that are not powers of
    // two (0 counts as one).
    static bool CheckSizeFor(int width, int height, bool anySizeAllowed);

protected:
    uint32_t mSourceStamp = 0;
    uint32_t mStamp = 0;
    int32_t mWidth = 1;
    int32_t mHeight = 1;
    int32_t mByteSize = 0;  // width * height * 4 when uncompressed
    uint8_t mLoadFlag = 0;
    int32_t mPixelFormat = 0;
};

}  // namespace Engine

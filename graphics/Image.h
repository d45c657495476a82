#pragma once
// A material backed by one device texture, possibly as a rectangle of a
// shared atlas texture. Device images derive from it and fill in loading,
// creation and pixel access; this base keeps the size, the texture
// coordinates, the atlas placement, the hidden and texture-current flags, the
// 1-bit hit map and the link to the image's resource record.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/ImageTexture.h"
#include "graphics/Material.h"

namespace Engine {

struct ImageAnimInfo;
struct ImageRes;

class Image : public Material {
public:
    Image() = default;
    ~Image() override;

    // Clears the record, the texture row offset, the paths, the combine mode,
    // the wrap byte and the stage count; the size becomes 1 x 1. The atlas
    // placement stays (devices clear it with ClearAtlasPlacement).
    void Release() override;
    // The record's "W"/"H" when set; else the width, divided by the record's
    // "iPhoneScale" for "iPhoneSpecific" images (the result is stored back
    // into the record).
    float GetScaledWidth() const override;
    float GetScaledHeight() const override;
    // The scaled size rounded to the nearest pixel.
    int GetPixelWidth() const override;
    int GetPixelHeight() const override;

    virtual std::shared_ptr<ImageTexture> AcquireTexture(int width, int height);
    virtual std::shared_ptr<ImageTexture> GetTexture();
    // Refuses: the base image cannot hold a texture.
    virtual bool SetTexture(std::shared_ptr<ImageTexture> texture);
    virtual bool IsTextureCurrent() const;
    virtual bool LoadFromFile(const std::string& colorPath, const std::string& alphaPath) = 0;
    virtual bool Create(int width, int height) = 0;
    // 32-bit ARGB pixels, rows top to bottom.
    virtual bool SetPixels(int width, int height, const uint32_t* pixels) = 0;
    // The texture's pixel-format code, 0 without a texture.
    virtual int GetPixelFormat();
    // After the pixels have been loaded: texture corners, wrap byte, stage
    // count, the two paths, and the hit map from the colour path's
    // "_mask.bmp" file when there is one.
    virtual void SetSourceFiles(const std::string& colorPath, const std::string& alphaPath);
    // Device images keep 32-bit ARGB pixels and return the address unchanged.
    virtual uint32_t* MapPixel(uint32_t* pixel) = 0;
    // Renderer draw calls skip hidden images.
    virtual bool IsHidden() const;
    // A width x height block of the texture at (x, y) as ARGB pixels.
    virtual bool ReadPixels(int x, int y, int width, int height, uint32_t* buffer);
    virtual bool OwnsTexture() const;
    // Recomputes the corner texture coordinates from the atlas placement and
    // the texture size.
    virtual void UpdateTexCoords();
    virtual void SetHidden(uint8_t hidden);
    virtual void SetTextureCurrent(uint8_t current);

    // Sets the size to w x h and marks the placement valid.
    void SetAtlasPlacement(int x, int y, bool rotated, int w, int h);
    void ClearAtlasPlacement();
    // Width and height with a texture; 0, 0 and false without one.
    bool GetTexturedSize(int& width, int& height);
    // The image's own pixels (width x height ARGB words, rows top to bottom)
    // wherever they lie in the texture; false when `bufferSize` bytes cannot
    // hold them or the read fails.
    bool GetPixels(uint32_t* buffer, size_t bufferSize);
    // Whether the device should repeat the texture rather than clamp it.
    bool IsWrapped() const { return mWrap != 0; }

    // Solid at map pixel (x, y); false without a map or outside it.
    bool TestHitBit(int x, int y) const;
    // (x, y) in image units, scaled onto the map; true everywhere without a map.
    bool HitTest(float x, float y) const;
    bool HasHitMap() const { return mHasHitMap != 0; }

    // The record's animation; frame 0 and no animation without a record.
    int GetAnimationFrame(int timeMs) const;
    const ImageAnimInfo* GetAnimationInfo() const;
    // The record's cell size; the whole scaled size without a record.
    float GetCellWidth() const;
    float GetCellHeight() const;
    int GetHotSpotX() const;
    int GetHotSpotY() const;

    // The manifest record, owned by the resource manager; may be null.
    void SetResourceRecord(ImageRes* record) { mRecord = record; }
    ImageRes* GetResourceRecord() const { return mRecord; }

    // The colour path with everything from its last "." (folders included)
    // replaced by "_mask.bmp".
    static std::string MaskPathFor(const std::string& colorPath);

protected:
    // Frame statistics for the texture a device image binds, counted once a
    // renderer frame: unless `texture` is null or already counted in `frame`,
    // it is stamped with `frame`, its byte size is added to `statA`, and
    // `statB` grows by 1 when more than one owner holds it (a shared atlas
    // texture). True when counted.
    template <class DeviceTexture>
    static bool AccountTextureUse(const std::shared_ptr<DeviceTexture>& texture, int frame,
                                  int& statA, int& statB) {
        if (!texture || texture->GetLastUsedFrame() == frame) return false;
        texture->SetLastUsedFrame(frame);
        statA += texture->GetByteSize();
        if (texture.use_count() > 1) ++statB;
        return true;
    }

    ImageRes* mRecord = nullptr;
    int32_t mAtlasX = 0;
    int32_t mAtlasY = 0;
    uint8_t mRotatedInAtlas = 0;  // stored a quarter turn clockwise
    uint8_t mInAtlas = 0;
    int32_t mTextureRowOffset = 0;  // first texture row when the texture is taller
    uint8_t mTextureCurrent = 0;
    uint8_t mHidden = 0;
    uint8_t mHasHitMap = 0;
    // Bit (x + y * width) is bit ((x + y * width) % 32) of word
    // ((x + y * width) / 32); a set bit is solid.
    std::vector<uint32_t> mHitMapBits;
    int32_t mHitMapWidth = 0;
    int32_t mHitMapHeight = 0;
};

}  // namespace Engine

#pragma once
// A material backed by one device texture, possibly as a rectangle of a
// shared atlas texture. Device images derive from it and fill in loading,
// creation and pixel access; this base keeps the size, the texture
// coordinates, the atlas placement and the hidden and texture-current flags.
#include <cstdint>
#include <memory>
#include <string>

#include "graphics/ImageTexture.h"
#include "graphics/Material.h"

namespace Engine {

struct ImageRecord;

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
    // Device images keep 32-bit ARGB pixels and return the address unchanged.
    virtual uint32_t* MapPixel(uint32_t* pixel) = 0;
    // Renderer draw calls skip hidden images.
    virtual bool IsHidden() const;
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
    // Whether the device should repeat the texture rather than clamp it.
    bool IsWrapped() const { return mWrap != 0; }

    // The manifest record, owned by the resource manager; may be null.
    void SetResourceRecord(ImageRecord* record) { mRecord = record; }
    ImageRecord* GetResourceRecord() const { return mRecord; }

protected:
    ImageRecord* mRecord = nullptr;
    int32_t mAtlasX = 0;
    int32_t mAtlasY = 0;
    uint8_t mRotatedInAtlas = 0;  // stored a quarter turn clockwise
    uint8_t mInAtlas = 0;
    int32_t mTextureRowOffset = 0;  // first texture row when the texture is taller
    uint8_t mTextureCurrent = 0;
    uint8_t mHidden = 0;
};

}  // namespace Engine

#pragma once
// A pixel-exact hit mask: one alpha sample per image pixel, tested against a
// threshold. Points are in the units the image is drawn at, scaled onto the
// samples.
#include <cstdint>
#include <vector>

namespace Engine {

class Image;

class cImageHitMap {
public:
    cImageHitMap() = default;

    // No samples and no size.
    void Clear();
    // Takes one byte every `step` bytes along a row, `rowStride` bytes between
    // rows, starting at `first`: `columns` x `rows` samples for an image
    // drawn `width` x `height`.
    void Build(const uint8_t* first, float width, float height, int columns, int rows, int step,
               int rowStride);
    // The alpha of every pixel of the image at its drawn size; false, with
    // the mask empty, when the image, its size or its pixels are refused.
    bool BuildFromImage(Image* image);
    // Outside the mask: false; disabled: true; no samples: false; else the
    // sample above `threshold`.
    bool TestPoint(float x, float y, uint8_t threshold) const;
    bool ContainsPoint(float x, float y) const { return TestPoint(x, y, mThreshold); }

    void SetAlphaThreshold(uint8_t threshold) { mThreshold = threshold; }
    uint8_t GetAlphaThreshold() const { return mThreshold; }
    void SetEnabled(bool enabled) { mEnabled = enabled; }
    bool IsEnabled() const { return mEnabled; }
    bool IsEmpty() const { return mSamples.empty(); }

private:
    std::vector<uint8_t> mSamples;  // row order
    float mWidth = 0.0f;
    float mHeight = 0.0f;
    int mColumns = 0;
    int mRows = 0;
    uint8_t mThreshold = 48;
    bool mEnabled = true;
};

}  // namespace Engine

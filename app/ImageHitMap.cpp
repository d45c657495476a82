/*
 * Fills and queries the hit mask. Build copies a strided block of bytes into a packed row-major
 * grid of samples. BuildFromImage takes the alpha byte of each pixel and passes it to Build with a
 * step of 1. TestPoint scales a point given at the drawn size onto that grid. Both builders call
 * Clear first, so input they refuse leaves an empty mask of zero size.
 */
#include "app/ImageHitMap.h"

#include <cstddef>

#include "graphics/FloatToInt.h"
#include "graphics/Image.h"

namespace Engine {

void cImageHitMap::Clear() {
    mSamples.clear();
    mWidth = 0.0f;
    mHeight = 0.0f;
    mColumns = 0;
    mRows = 0;
}

void cImageHitMap::Build(const uint8_t* first, float width, float height, int columns, int rows,
                         int step, int rowStride) {
    Clear();
    if (first == nullptr || columns <= 0 || rows <= 0) return;
    // Columns and rows are positive here, and the product is taken in size_t, so 4 x 3 gives 12
    // samples.
    mSamples.resize(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    for (int row = 0; row < rows; ++row) {
        // The row start in bytes. With step 4 and rowStride 400, each row reads one channel of 100
        // four-byte pixels.
        const uint8_t* source = first + static_cast<ptrdiff_t>(row) * rowStride;
        for (int column = 0; column < columns; ++column)
            mSamples[static_cast<size_t>(row) * columns + column] =
                source[static_cast<ptrdiff_t>(column) * step];
    }
    mWidth = width;
    mHeight = height;
    mColumns = columns;
    mRows = rows;
}

bool cImageHitMap::BuildFromImage(Image* image) {
    Clear();
    if (image == nullptr) return false;
    int width = 0;
    int height = 0;
    // The textured size sets the number of samples. The scaled width and height passed to Build
    // are the drawn size that incoming points use.
    if (!image->GetTexturedSize(width, height) || width <= 0 || height <= 0) return false;
    const size_t count = static_cast<size_t>(width) * static_cast<size_t>(height);
    std::vector<uint32_t> pixels(count);
    if (!image->GetPixels(pixels.data(), count * sizeof(uint32_t))) return false;
    // Alpha is the top byte of each 0xAARRGGBB word, whatever the byte order.
    std::vector<uint8_t> alpha(count);
    for (size_t i = 0; i < count; ++i) alpha[i] = static_cast<uint8_t>(pixels[i] >> 24);
    Build(alpha.data(), image->GetScaledWidth(), image->GetScaledHeight(), width, height, 1, width);
    return true;
}

bool cImageHitMap::TestPoint(float x, float y, uint8_t threshold) const {
    int column = 0;
    int row = 0;
    // A zero or NaN size gives a value no int holds: outside.
    if (!TruncateToInt(static_cast<float>(x / mWidth) * static_cast<float>(mColumns), column) ||
        !TruncateToInt(static_cast<float>(y / mHeight) * static_cast<float>(mRows), row))
        return false;
    if (column < 0 || column >= mColumns || row < 0 || row >= mRows) return false;
    // The order matters here. A disabled mask that was cleared still returns false, because its
    // zero size already failed the conversion above.
    if (!mEnabled) return true;
    if (mSamples.empty()) return false;
    return mSamples[static_cast<size_t>(row) * mColumns + column] > threshold;
}

}  // namespace Engine

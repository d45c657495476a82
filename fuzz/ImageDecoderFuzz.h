#pragma once
// The body shared by the image-decoder fuzz targets: decode the input as one
// file format; a decoded image must have sides within the limits and every
// pixel readable. A decoded input then goes once through the extension-driven
// loader, into rows lent with a pitch wider than the picture (as a texture
// lends them), which must hold the same pixels and nothing between them, and
// through the colour-and-alpha pair loader, as the textures load it.
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "fuzz/FuzzMemoryFile.h"
#include "graphics/ImageLib/ImageLib.h"
#include "graphics/ImagePixels.h"

namespace FuzzSupport {

// Traps unless `pixels` really holds width x height words: the sanitizers
// check the first and last pixel of every row.
inline void CheckPixels(const uint32_t* pixels, int width, int height) {
    if (!ImageLib::Image::IsWithinLimits(width, height) || !pixels) __builtin_trap();
    volatile uint32_t sink = 0;
    const size_t w = static_cast<size_t>(width);
    for (size_t y = 0; y < static_cast<size_t>(height); ++y)
        sink = sink + pixels[y * w] + pixels[y * w + w - 1];
}

// Rows two words wider than the picture, the spare words marked.
class SpacedRows : public ImageLib::PixelTarget {
public:
    static constexpr uint32_t kMark = 0xA5A5A5A5u;
    uint32_t* Rows(int width, int height, size_t& pitch) override {
        mWidth = static_cast<size_t>(width);
        memory.assign((mWidth + 2) * static_cast<size_t>(height), kMark);
        pitch = (mWidth + 2) * 4;
        return memory.data();
    }
    // Traps unless the rows hold `pixels` and the spare words their mark.
    void Check(const uint32_t* pixels) const {
        for (size_t at = 0, row = 0; at < memory.size(); at += mWidth + 2, ++row) {
            if (std::memcmp(&memory[at], pixels + row * mWidth, mWidth * 4) != 0 ||
                memory[at + mWidth] != kMark || memory[at + mWidth + 1] != kMark)
                __builtin_trap();
        }
    }
    std::vector<uint32_t> memory;

private:
    size_t mWidth = 0;
};

// The loaders run only where the decoder gave a small image: they add no
// decoding of their own, and repeating a costly decode (a JPEG that fails is
// retried) would only slow the search down.
constexpr int64_t kLoaderPixels = 1 << 20;

// `extension` is the decoder's own, such as ".gif".
template <typename Decoder>
int FuzzImageDecoder(const char* extension, Decoder decode, const uint8_t* data, size_t size) {
    const std::string& path = WriteMemoryFile(data, size);
    {
        const auto image = decode(path);
        if (!image) return 0;
        CheckPixels(image->GetBits(), image->GetWidth(), image->GetHeight());
        if (int64_t{image->GetWidth()} * image->GetHeight() > kLoaderPixels) return 0;
    }

    const std::string named = MemoryFileNamed(std::string("input") + extension);
    if (const auto image = ImageLib::GetImage(named)) {
        CheckPixels(image->GetBits(), image->GetWidth(), image->GetHeight());
        SpacedRows rows;
        const auto into = ImageLib::GetImage(named, 0, &rows);
        if (!into || into->GetWidth() != image->GetWidth() ||
            into->GetHeight() != image->GetHeight())
            __builtin_trap();
        rows.Check(image->GetBits());
    }
    // The same file as colour and alpha: same size, so the alpha is merged.
    int width = 0, height = 0;
    if (const auto pixels = Engine::LoadImageWithAlpha(named, named, width, height, true))
        CheckPixels(pixels.get(), width, height);
    return 0;
}

}  // namespace FuzzSupport

#pragma once
// Builders for the small image files the decoder tests write: TGA and GIF by
// hand (with a small LZW encoder), PNG and JPEG through libpng and libjpeg.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "foundation/PakTestFiles.h"

namespace ImageLibTest {

using Bytes = std::vector<uint8_t>;
using Pixels = std::vector<uint32_t>;

void Put16(Bytes& out, uint32_t value);
void Put32(Bytes& out, uint32_t value);

// An 18-byte TGA header followed by `pixels` as B, G, R, A bytes (or the
// first three of them for 24-bit), with `idLength` bytes of ID before them.
Bytes MakeTga(int width, int height, const Pixels& pixels, int depth = 32, int descriptor = 0x28,
              int imageType = 2, int idLength = 0);

// GIF LZW data for `indices`: the minimum code size byte, then sub-blocks of
// at most 255 bytes and the terminator. Without `clearWhenFull` the encoder
// keeps coding with a full table instead of sending a clear code.
Bytes LzwEncode(const std::vector<int>& indices, int minimumCodeSize, bool clearWhenFull = true);

// Hand-picked codes, each written with the given width, packed like
// LzwEncode's output: for data no encoder would produce.
Bytes LzwRaw(int minimumCodeSize, const std::vector<std::pair<int, int>>& codesAndWidths);

class GifBuilder {
public:
    // Signature, logical screen and (when `palette` is not empty) the global
    // colour table; `palette` holds 0xRRGGBB entries, a power of two of them.
    GifBuilder(int width, int height, const std::vector<uint32_t>& palette,
               const char* signature = "GIF89a");
    // A graphic-control extension naming `index` transparent.
    GifBuilder& Transparent(int index);
    GifBuilder& Comment(const std::string& text);
    // An image descriptor and its data; `stream` holds the indices in the
    // order they are coded (the interlace order for interlaced images).
    GifBuilder& Frame(int width, int height, const std::vector<int>& stream,
                      const std::vector<uint32_t>& localPalette = {}, bool interlaced = false,
                      int minimumCodeSize = 0);
    // An image descriptor followed by `data` as the LZW part.
    GifBuilder& FrameWithData(int width, int height, const Bytes& data);
    GifBuilder& Raw(const Bytes& bytes);
    GifBuilder& Trailer();
    const Bytes& Get() const { return mBytes; }

private:
    static void PutPalette(Bytes& out, const std::vector<uint32_t>& palette);
    Bytes mBytes;
    int mGlobalColours;
};

struct PngPicture {
    int width = 1;
    int height = 1;
    int colourType = 2;  // PNG_COLOR_TYPE_RGB
    int bitDepth = 8;
    bool interlaced = false;
    Bytes rows;                     // packed rows as PNG stores them (16-bit big-endian)
    std::vector<uint32_t> palette;  // 0xRRGGBB
    Bytes transparency;             // tRNS alpha per palette entry
};
Bytes WritePng(const PngPicture& picture);

// JPEG at quality 100 without chroma subsampling from rows of `components` bytes per pixel
// (1 grey, 3 RGB, 4 CMYK).
Bytes WriteJpeg(int width, int height, int components, const Bytes& samples,
                bool progressive = false);

// 0xAARRGGBB of opaque R, G, B.
inline uint32_t Opaque(int r, int g, int b) {
    return 0xFF000000u | (static_cast<uint32_t>(r) << 16) | (g << 8) | b;
}

}  // namespace ImageLibTest

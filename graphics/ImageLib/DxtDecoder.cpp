/*
 * Decodes block-compressed texture data into 0xAARRGGBB pixels. DecodeDxt checks the rectangles
 * and the pitch and copies uncompressed data directly. For DXT1, DXT3 and DXT5 it runs
 * DecodeSurface, which calls DecodeDxtBlock for each block, writing straight into the output or,
 * for a sub-rectangle, into a whole-surface buffer that is then cropped. DecodeDxtBlock reads the
 * alpha half with DecodeAlpha for formats other than DXT1 and decodes the colour half itself.
 */
#include "graphics/ImageLib/DxtDecoder.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Engine {

namespace {

struct Rgb {
    int r, g, b;
};

// Scales 5- and 6-bit channels to 0..255 with rounding: 5-bit 31 gives 255 and 16 gives 132, and
// 6-bit 32 gives 130.
Rgb Expand565(uint16_t c) {
    return {(((c >> 11) & 31) * 255 + 15) / 31, (((c >> 5) & 63) * 255 + 31) / 63,
            ((c & 31) * 255 + 15) / 31};
}

uint32_t Pack(int a, int r, int g, int b) {
    return (static_cast<uint32_t>(a) << 24) | (r << 16) | (g << 8) | b;
}

// Reads 8 bytes little-endian, so p[0] ends up in the low byte.
uint64_t Little64(const uint8_t* p) {
    uint64_t value = 0;
    for (int i = 7; i >= 0; --i) value = (value << 8) | p[i];
    return value;
}

// DXT2 and DXT3 store sixteen 4-bit alphas, scaled by 17 so that 15 becomes 255. The others store
// two endpoints and 3-bit indices from bit 16 on. With a0 > a1, indices 2..7 interpolate six steps
// (a0 255, a1 0 and index 2 give 219); otherwise 2..5 interpolate four steps and 6 and 7 are 0 and
// 255.
void DecodeAlpha(const uint8_t* block, int format, int alpha[16]) {
    const uint64_t bits = Little64(block);
    if (format == kDxt2 || format == kDxt3) {
        for (int i = 0; i < 16; ++i) alpha[i] = static_cast<int>((bits >> (4 * i)) & 15) * 17;
        return;
    }
    const int a0 = block[0];
    const int a1 = block[1];
    const uint64_t indices = bits >> 16;
    for (int i = 0; i < 16; ++i) {
        const int index = static_cast<int>((indices >> (3 * i)) & 7);
        if (index < 2) {
            alpha[i] = index == 0 ? a0 : a1;
        } else if (a0 > a1) {
            alpha[i] = ((8 - index) * a0 + (index - 1) * a1 + 3) / 7;
        } else if (index < 6) {
            alpha[i] = ((6 - index) * a0 + (index - 1) * a1 + 2) / 5;
        } else {
            alpha[i] = index == 6 ? 0 : 255;
        }
    }
}

int BytesPerBlock(int format) {
    return format == kDxt1 ? 8 : 16;
}

// Decodes a whole stored surface (sides multiples of 4) into rows of
// `width` pixels.
void DecodeSurface(const uint8_t* source, int format, int pitch, int width, int height,
                   uint32_t* output) {
    const int blockBytes = BytesPerBlock(format);
    uint32_t pixels[16];
    // Block row `by` starts `by * pitch` bytes into the source, and each decoded 4 x 4 block is
    // copied into its four output rows.
    for (int by = 0; by < height / 4; ++by) {
        const uint8_t* row = source + static_cast<size_t>(by) * pitch;
        for (int bx = 0; bx < width / 4; ++bx) {
            DecodeDxtBlock(row + static_cast<size_t>(bx) * blockBytes, format, pixels);
            for (int y = 0; y < 4; ++y) {
                std::memcpy(output + static_cast<size_t>(by * 4 + y) * width + bx * 4,
                            pixels + y * 4, 4 * sizeof(uint32_t));
            }
        }
    }
}

// Widens the right and bottom edges to 64 bits so that large coordinates cannot overflow the sums.
bool Inside(const IntRect& inner, const IntRect& outer) {
    return inner.width >= 0 && inner.height >= 0 && inner.x >= outer.x && inner.y >= outer.y &&
           int64_t{inner.x} + inner.width <= int64_t{outer.x} + outer.width &&
           int64_t{inner.y} + inner.height <= int64_t{outer.y} + outer.height;
}

}  // namespace

void DecodeDxtBlock(const uint8_t* block, int format, uint32_t pixels[16]) {
    int alpha[16];
    const uint8_t* colourBlock = block;
    if (format != kDxt1) {
        DecodeAlpha(block, format, alpha);
        colourBlock += 8;
    } else {
        std::fill(alpha, alpha + 16, 255);
    }
    const uint16_t c0 = static_cast<uint16_t>(colourBlock[0] | (colourBlock[1] << 8));
    const uint16_t c1 = static_cast<uint16_t>(colourBlock[2] | (colourBlock[3] << 8));
    Rgb colours[4] = {Expand565(c0), Expand565(c1), {}, {}};
    // DXT1 with c0 <= c1 uses three colours, the third being the midpoint, and index 3 as
    // transparent black (alpha set to 0 below). Other formats always use four colours.
    const bool fourColours = c0 > c1 || format != kDxt1;
    if (fourColours) {
        colours[2] = {(2 * colours[0].r + colours[1].r + 1) / 3,
                      (2 * colours[0].g + colours[1].g + 1) / 3,
                      (2 * colours[0].b + colours[1].b + 1) / 3};
        colours[3] = {(colours[0].r + 2 * colours[1].r + 1) / 3,
                      (colours[0].g + 2 * colours[1].g + 1) / 3,
                      (colours[0].b + 2 * colours[1].b + 1) / 3};
    } else {
        colours[2] = {(colours[0].r + colours[1].r) / 2, (colours[0].g + colours[1].g) / 2,
                      (colours[0].b + colours[1].b) / 2};
        colours[3] = {0, 0, 0};
    }
    const bool premultiplied = format == kDxt2 || format == kDxt4;
    for (int y = 0; y < 4; ++y) {
        const uint8_t row = colourBlock[4 + y];
        for (int x = 0; x < 4; ++x) {
            const int i = y * 4 + x;
            // Each row byte holds four 2-bit indices, pixel x in bits 2x and 2x+1.
            const int index = (row >> (2 * x)) & 3;
            Rgb c = colours[index];
            int a = alpha[i];
            if (!fourColours && index == 3) a = 0;
            // Premultiplied colour is divided back by alpha, so 64 at alpha 128 gives 127, and
            // alpha 0 gives black.
            if (premultiplied) {
                auto unpremultiply = [a](int v) { return a ? std::min(255, v * 255 / a) : 0; };
                c = {unpremultiply(c.r), unpremultiply(c.g), unpremultiply(c.b)};
            }
            pixels[i] = Pack(a, c.r, c.g, c.b);
        }
    }
}

bool DecodeDxt(const uint8_t* source, int format, int pitch, const IntRect& wanted,
               const IntRect& stored, uint32_t* output) {
    if (!source || !output || !Inside(wanted, stored) || stored.width < 0 || stored.height < 0)
        return false;
    if (format == kDxtNone) {
        // Uncompressed rows need 4 bytes a pixel. The copy starts at the wanted rectangle's offset
        // within the stored one.
        if (pitch < int64_t{stored.width} * 4) return false;
        const size_t dx = static_cast<size_t>(wanted.x - stored.x);
        const size_t dy = static_cast<size_t>(wanted.y - stored.y);
        for (int y = 0; y < wanted.height; ++y) {
            std::memcpy(output + static_cast<size_t>(y) * wanted.width,
                        source + (dy + y) * static_cast<size_t>(pitch) + dx * 4,
                        static_cast<size_t>(wanted.width) * 4);
        }
        return true;
    }
    if (format < kDxt1 || format > kDxt5) return false;
    // Only the formats the devices store are decoded as surfaces.
    if (format != kDxt1 && format != kDxt3 && format != kDxt5) return false;
    if (stored.width % 4 || stored.height % 4) return false;
    // One block row needs width/4 blocks, so a 64-wide DXT5 surface needs a pitch of at least 16 x
    // 16 = 256 bytes.
    if (pitch < int64_t{stored.width} / 4 * BytesPerBlock(format)) return false;

    if (wanted.x == stored.x && wanted.y == stored.y && wanted.width == stored.width &&
        wanted.height == stored.height) {
        DecodeSurface(source, format, pitch, stored.width, stored.height, output);
        return true;
    }
    // For stored 8 x 8 at (0,0) and wanted 4 x 4 at (4,4), row y is copied from whole[(4 + y) * 8
    // + 4].
    std::vector<uint32_t> whole(static_cast<size_t>(stored.width) * stored.height);
    DecodeSurface(source, format, pitch, stored.width, stored.height, whole.data());
    const size_t dx = static_cast<size_t>(wanted.x - stored.x);
    const size_t dy = static_cast<size_t>(wanted.y - stored.y);
    for (int y = 0; y < wanted.height; ++y) {
        std::memcpy(output + static_cast<size_t>(y) * wanted.width,
                    whole.data() + (dy + y) * stored.width + dx,
                    static_cast<size_t>(wanted.width) * 4);
    }
    return true;
}

}  // namespace Engine

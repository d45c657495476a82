/*
 * Decodes texels of formats that the inline sampler does not read directly. DXT5 blocks are
 * decoded one texel at a time, and any other format reads as opaque white.
 */
#include "platform/d3d9/TextureSampler.h"

#include <algorithm>
#include <cmath>

namespace SoftD3D {
namespace {

uint32_t Expand565(uint32_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
    // Replicating the top bits into the empty low bits maps both range ends exactly: 31 becomes
    // 248 | 7 = 255 and 0 stays 0.
    r = (r << 3) | (r >> 2);
    g = (g << 2) | (g >> 4);
    b = (b << 3) | (b >> 2);
    return (r << 16) | (g << 8) | b;
}

// (weightA * a + weightB * b) / 3 per channel of two RGB words.
uint32_t MixThirds(uint32_t a, uint32_t b, uint32_t weightA, uint32_t weightB) {
    uint32_t out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        uint32_t ca = (a >> shift) & 0xFF, cb = (b >> shift) & 0xFF;
        // The division truncates.
        out |= ((weightA * ca + weightB * cb) / 3) << shift;
    }
    return out;
}

}  // namespace

uint32_t DecodeDxt5Texel(const uint8_t* block, UINT x, UINT y) {
    // Texels are numbered row by row within the 4x4 block. Bytes 0-1 hold the alpha ends, 2-7
    // forty-eight bits of 3-bit alpha indices, 8-11 two RGB565 colours and 12-15 the 2-bit colour
    // indices.
    UINT index = y * 4 + x;
    // Alpha: two end points and 3-bit indices.
    uint32_t a0 = block[0], a1 = block[1];
    uint64_t alphaBits = 0;
    for (int i = 0; i < 6; ++i) alphaBits |= uint64_t(block[2 + i]) << (8 * i);
    uint32_t ai = uint32_t(alphaBits >> (3 * index)) & 7;
    uint32_t alpha;
    if (ai == 0) {
        alpha = a0;
    } else if (ai == 1) {
        alpha = a1;
    } else if (a0 > a1) {
        alpha = ((8 - ai) * a0 + (ai - 1) * a1) / 7;
    } else if (ai < 6) {
        alpha = ((6 - ai) * a0 + (ai - 1) * a1) / 5;
    } else {
        alpha = ai == 6 ? 0 : 255;
    }
    // Colour: always the four-colour mode in DXT5.
    uint32_t c0 = Expand565(uint32_t(block[8]) | (uint32_t(block[9]) << 8));
    uint32_t c1 = Expand565(uint32_t(block[10]) | (uint32_t(block[11]) << 8));
    uint32_t colorBits = uint32_t(block[12]) | (uint32_t(block[13]) << 8) |
                         (uint32_t(block[14]) << 16) | (uint32_t(block[15]) << 24);
    uint32_t ci = (colorBits >> (2 * index)) & 3;
    uint32_t rgb = ci == 0   ? c0
                   : ci == 1 ? c1
                   : ci == 2 ? MixThirds(c0, c1, 2, 1)
                             : MixThirds(c0, c1, 1, 2);
    return (alpha << 24) | rgb;
}

TextureSampler::TextureSampler(const PixelSurface* surface, DWORD addressU, DWORD addressV)
    : surface_(surface), addressU_(addressU), addressV_(addressV) {}

uint32_t TextureSampler::OtherTexel(const PixelSurface& surface, UINT x, UINT y) {
    if (surface.Format() != D3DFMT_DXT5) return 0xFFFFFFFFu;
    // A row of blocks spans Pitch() bytes and each block is 16 bytes across, so x = 5, y = 6 reads
    // block (1, 1) at texel (1, 2).
    return DecodeDxt5Texel(surface.Bits() + size_t(y / 4) * surface.Pitch() + (x / 4) * 16, x % 4,
                           y % 4);
}

}  // namespace SoftD3D

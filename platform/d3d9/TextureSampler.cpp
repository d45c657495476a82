#include "platform/d3d9/TextureSampler.h"

#include <algorithm>
#include <cmath>

namespace SoftD3D {
namespace {

uint32_t Expand565(uint32_t c) {
    uint32_t r = (c >> 11) & 31, g = (c >> 5) & 63, b = c & 31;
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
        out |= ((weightA * ca + weightB * cb) / 3) << shift;
    }
    return out;
}

// Sub-texel position in 1/256 texel, clamped far outside any texture so the
// integer maths cannot overflow.
int64_t Fixed(double coord, UINT size) {
    double t = coord * double(size);
    if (!(t > -1.0e7)) t = -1.0e7;  // also catches NaN
    if (t > 1.0e7) t = 1.0e7;
    return int64_t(std::llround(t * 256.0));
}

int64_t FloorDiv256(int64_t v) {
    return v >= 0 ? v / 256 : -((-v + 255) / 256);
}

}  // namespace

uint32_t DecodeDxt5Texel(const uint8_t* block, UINT x, UINT y) {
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

uint32_t TextureSampler::Texel(const PixelSurface& surface, UINT x, UINT y) {
    switch (surface.Format()) {
        case D3DFMT_A8R8G8B8:
            return surface.Row(y)[x];
        case D3DFMT_X8R8G8B8:
            return surface.Row(y)[x] | 0xFF000000u;
        case D3DFMT_DXT5:
            return DecodeDxt5Texel(surface.Bits() + size_t(y / 4) * surface.Pitch() + (x / 4) * 16,
                                   x % 4, y % 4);
        default:
            return 0xFFFFFFFFu;
    }
}

int TextureSampler::Address(int i, int size, DWORD mode) {
    if (mode == D3DTADDRESS_WRAP) {
        int m = i % size;
        return m < 0 ? m + size : m;
    }
    // Clamp; the other modes are not offered and clamp as well.
    return std::clamp(i, 0, size - 1);
}

uint32_t TextureSampler::Sample(double u, double v, DWORD filter) const {
    if (!surface_) return 0xFFFFFFFFu;
    int w = int(surface_->Width()), h = int(surface_->Height());
    int64_t fu = Fixed(u, UINT(w)), fv = Fixed(v, UINT(h));
    if (filter != D3DTEXF_LINEAR) {
        int x = Address(int(FloorDiv256(fu)), w, addressU_);
        int y = Address(int(FloorDiv256(fv)), h, addressV_);
        return Texel(*surface_, UINT(x), UINT(y));
    }
    fu -= 128;
    fv -= 128;
    int64_t iu = FloorDiv256(fu), iv = FloorDiv256(fv);
    uint32_t wu = uint32_t(fu - iu * 256), wv = uint32_t(fv - iv * 256);
    int x0 = Address(int(iu), w, addressU_), x1 = Address(int(iu) + 1, w, addressU_);
    int y0 = Address(int(iv), h, addressV_), y1 = Address(int(iv) + 1, h, addressV_);
    uint32_t t00 = Texel(*surface_, UINT(x0), UINT(y0));
    uint32_t t10 = Texel(*surface_, UINT(x1), UINT(y0));
    uint32_t t01 = Texel(*surface_, UINT(x0), UINT(y1));
    uint32_t t11 = Texel(*surface_, UINT(x1), UINT(y1));
    uint32_t w00 = (256 - wu) * (256 - wv), w10 = wu * (256 - wv);
    uint32_t w01 = (256 - wu) * wv, w11 = wu * wv;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        uint32_t c = ((t00 >> shift) & 0xFF) * w00 + ((t10 >> shift) & 0xFF) * w10 +
                     ((t01 >> shift) & 0xFF) * w01 + ((t11 >> shift) & 0xFF) * w11;
        out |= ((c + 32768) >> 16) << shift;
    }
    return out;
}

}  // namespace SoftD3D

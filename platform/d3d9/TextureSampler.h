#pragma once
// Reads texels of a texture level the way the fixed-function samplers do:
// point or bilinear with 8 bits of sub-texel precision, wrap or clamp.
#include <cstdint>

#include "platform/d3d9/PixelSurface.h"

namespace SoftD3D {

class TextureSampler {
public:
    // Without a surface every sample is opaque white.
    TextureSampler() = default;
    TextureSampler(const PixelSurface* surface, DWORD addressU, DWORD addressV);

    bool HasTexture() const { return surface_ != nullptr; }
    UINT Width() const { return surface_ ? surface_->Width() : 1; }
    UINT Height() const { return surface_ ? surface_->Height() : 1; }
    DWORD AddressU() const { return addressU_; }
    DWORD AddressV() const { return addressV_; }

    // D3DTEXF_LINEAR filters bilinearly; every other filter samples a point.
    // Inline: the rasteriser calls it for every textured pixel.
    uint32_t Sample(double u, double v, DWORD filter) const {
        if (!surface_) return 0xFFFFFFFFu;
        return SampleFixed(Fixed(u, int(surface_->Width())), Fixed(v, int(surface_->Height())),
                           filter);
    }

    // The same at a position already in 1/256 texel (see Fixed).
    uint32_t SampleFixed(int64_t fu, int64_t fv, DWORD filter) const {
        if (!surface_) return 0xFFFFFFFFu;
        const int w = int(surface_->Width()), h = int(surface_->Height());
        if (filter != D3DTEXF_LINEAR) {
            return Texel(*surface_, UINT(Address(int(fu >> 8), w, addressU_)),
                         UINT(Address(int(fv >> 8), h, addressV_)));
        }
        fu -= 128;
        fv -= 128;
        const int64_t iu = fu >> 8, iv = fv >> 8;
        const uint32_t wu = uint32_t(fu - iu * 256), wv = uint32_t(fv - iv * 256);
        const UINT x0 = UINT(Address(int(iu), w, addressU_));
        const UINT x1 = UINT(Address(int(iu) + 1, w, addressU_));
        const UINT y0 = UINT(Address(int(iv), h, addressV_));
        const UINT y1 = UINT(Address(int(iv) + 1, h, addressV_));
        const uint32_t t00 = Texel(*surface_, x0, y0), t10 = Texel(*surface_, x1, y0);
        const uint32_t t01 = Texel(*surface_, x0, y1), t11 = Texel(*surface_, x1, y1);
        const uint32_t w00 = (256 - wu) * (256 - wv), w10 = wu * (256 - wv);
        const uint32_t w01 = (256 - wu) * wv, w11 = wu * wv;
        uint32_t out = 0;
        for (int shift = 0; shift < 32; shift += 8) {
            const uint32_t c = ((t00 >> shift) & 0xFF) * w00 + ((t10 >> shift) & 0xFF) * w10 +
                               ((t01 >> shift) & 0xFF) * w01 + ((t11 >> shift) & 0xFF) * w11;
            out |= ((c + 32768) >> 16) << shift;
        }
        return out;
    }

    // The texel at (x, y) of a 32-bit or DXT5 surface as A8R8G8B8.
    static uint32_t Texel(const PixelSurface& surface, UINT x, UINT y) {
        switch (surface.Format()) {
            case D3DFMT_A8R8G8B8:
                return surface.Row(y)[x];
            case D3DFMT_X8R8G8B8:
                return surface.Row(y)[x] | 0xFF000000u;
            default:
                return OtherTexel(surface, x, y);
        }
    }

    // Texels from the texture's edge beyond which coordinates are clamped,
    // so the integer maths cannot overflow.
    static constexpr double kCoordinateLimit = 1.0e7;

    // A coordinate (0..1 across the texture) as a position in 1/256 texel,
    // rounded half away from zero.
    static int64_t Fixed(double coord, int size) {
        double t = coord * double(size);
        if (!(t > -kCoordinateLimit)) t = -kCoordinateLimit;  // also catches NaN
        if (t > kCoordinateLimit) t = kCoordinateLimit;
        t *= 256.0;
        int64_t whole = int64_t(t);  // toward zero; t - whole is exact
        const double fraction = t - double(whole);
        if (fraction >= 0.5)
            ++whole;
        else if (fraction <= -0.5)
            --whole;
        return whole;
    }

private:
    static uint32_t OtherTexel(const PixelSurface& surface, UINT x, UINT y);

    static int Address(int i, int size, DWORD mode) {
        if (mode == D3DTADDRESS_WRAP) {
            if ((size & (size - 1)) == 0) return i & (size - 1);
            const int m = i % size;
            return m < 0 ? m + size : m;
        }
        // Clamp; the other modes are not offered and clamp as well.
        return i < 0 ? 0 : (i >= size ? size - 1 : i);
    }

    const PixelSurface* surface_ = nullptr;
    DWORD addressU_ = D3DTADDRESS_WRAP;
    DWORD addressV_ = D3DTADDRESS_WRAP;
};

// One texel of a 16-byte DXT5 block (x and y 0..3), as A8R8G8B8.
uint32_t DecodeDxt5Texel(const uint8_t* block, UINT x, UINT y);

}  // namespace SoftD3D

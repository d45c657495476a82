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

    // D3DTEXF_LINEAR filters bilinearly; every other filter samples a point.
    uint32_t Sample(double u, double v, DWORD filter) const;

    // The texel at (x, y) of a 32-bit or DXT5 surface as A8R8G8B8.
    static uint32_t Texel(const PixelSurface& surface, UINT x, UINT y);

private:
    static int Address(int i, int size, DWORD mode);

    const PixelSurface* surface_ = nullptr;
    DWORD addressU_ = D3DTADDRESS_WRAP;
    DWORD addressV_ = D3DTADDRESS_WRAP;
};

// One texel of a 16-byte DXT5 block (x and y 0..3), as A8R8G8B8.
uint32_t DecodeDxt5Texel(const uint8_t* block, UINT x, UINT y);

}  // namespace SoftD3D

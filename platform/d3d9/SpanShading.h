#pragma once
// The pixel kernels of the rasteriser's 2-D fast path: one span of a
// flat-coloured triangle over a 32-bit texture, shaded with the arithmetic
// of the general path (PixelMath.h).
#include <cstddef>
#include <cstdint>

#include "platform/d3d9/D3D9Types.h"

namespace SoftD3D {

// One span of a flat-coloured, 32-bit-textured triangle: positions stepped
// in 2^-40 texel (see Rasterizer::FillSpans), the texture clamped or wrapped (sides that
// wrap are powers of two).
struct TexturedSpan {
    const uint32_t* texels;
    size_t pitch;  // in texels
    int width, height;
    bool wrapU, wrapV;
    uint32_t forcedAlpha;  // 0xFF000000 for X8R8G8B8 textures
    int64_t u, v, du, dv;
    uint32_t diffuse;
    bool modulate;  // by the diffuse colour; otherwise the texel itself
    bool alphaTest;
    DWORD alphaFunc;
    int alphaRef;
    bool opaqueTarget;
    uint32_t* out;
    int64_t count;
};

// Shades the span point-sampled or bilinear, blended by source alpha or
// written. With `runAllowed` (the positions of the span's ends fit the
// stepping) a span that takes consecutive texels of one row one to one is
// read as a run, four pixels at a time where the processor allows.
void ShadeTexturedSpan(const TexturedSpan& span, bool linear, bool blend, bool runAllowed);

// Shades a span known to take texels[0], texels[1] ... one to one (the
// positions in `span` are not read).
void ShadeTexelRun(const TexturedSpan& span, const uint32_t* texels, bool blend);

}  // namespace SoftD3D

#pragma once
// The wide kernel of a texel run (see SpanShading.cpp), written once over a
// small table of vector operations so that each instruction set the
// processor may offer instantiates it in its own translation unit (built
// with that set enabled). Everything here has internal linkage: the
// instantiations of different units must never be merged.
#include <cstdint>

#include "platform/d3d9/SpanShading.h"

namespace SoftD3D {
namespace {

// V: a vector of V::kPixels 32-bit pixels, with the operations below. The
// unpacks and the pack work within 128-bit lanes, so unpacking low and high
// halves and packing them back keeps the pixel order.
//
// The same integer arithmetic as the scalar path, in 16-bit lanes. The blend
// needs no special cases for exactness (alpha 255 gives the source and alpha
// 0 the target exactly); groups whose alphas are all 255 or all 0 skip it
// only for speed.
template <class V, bool kBlend>
int64_t ShadeTexelRunWide(const TexturedSpan& s, const uint32_t* texels, int64_t from) {
    using R = typename V::Reg;
    const R zero = V::Zero();
    const R round = V::Set16(127);
    const R one = V::Set16(1);
    const R full = V::Set16(255);
    const R forced = V::Set32(s.forcedAlpha);
    const R opaque = V::Set32(s.opaqueTarget ? 0xFF000000u : 0u);
    const R alphaBits = V::Set32(0xFF000000u);
    const R diffuse = V::UnpackLo8(V::Set32(s.diffuse), zero);
    // With an opaque diffuse colour the texel's alpha is the colour's.
    const bool texelAlpha = !s.modulate || (s.diffuse >> 24) == 0xFF;
    // x / 255 for x below 65536 - 255.
    auto divide = [&](R x) { return V::Srli16(V::Add16(V::Add16(x, one), V::Srli16(x, 8)), 8); };
    auto modulate = [&](R t) { return divide(V::Add16(V::Mullo16(t, diffuse), round)); };
    auto blend = [&](R src, R dst) {
        const R alpha = V::BroadcastAlpha16(src);
        return divide(V::Add16(
            V::Add16(V::Mullo16(src, alpha), V::Mullo16(dst, V::Sub16(full, alpha))), round));
    };
    int64_t i = from;
    for (; i + V::kPixels <= s.count; i += V::kPixels) {
        const R texel = V::Or(V::Load(texels + i), forced);
        uint32_t* out = s.out + i;
        if (kBlend && texelAlpha) {
            const R alphas = V::And(texel, alphaBits);
            if (V::AllEqual32(alphas, alphaBits)) {
                const R color = s.modulate ? V::Pack(modulate(V::UnpackLo8(texel, zero)),
                                                     modulate(V::UnpackHi8(texel, zero)))
                                           : texel;
                V::Store(out, V::Or(color, opaque));
                continue;
            }
            if (V::AllEqual32(alphas, zero)) {
                if (s.opaqueTarget) V::Store(out, V::Or(V::Load(out), opaque));
                continue;
            }
        }
        R low = V::UnpackLo8(texel, zero);
        R high = V::UnpackHi8(texel, zero);
        if (s.modulate) {
            low = modulate(low);
            high = modulate(high);
        }
        if (kBlend) {
            const R target = V::Or(V::Load(out), opaque);
            low = blend(low, V::UnpackLo8(target, zero));
            high = blend(high, V::UnpackHi8(target, zero));
        }
        V::Store(out, V::Or(V::Pack(low, high), opaque));
    }
    return i;
}

}  // namespace
}  // namespace SoftD3D

namespace SoftD3D {

#if defined(SOFTD3D_AVX2_KERNELS)
// The run kernel with 256-bit vectors (SpanShadingAvx2.cpp): pixels `from`
// onward in groups of eight; returns where it stopped. Call it only where the
// processor offers AVX2.
int64_t ShadeTexelRunAvx2(const TexturedSpan& s, const uint32_t* texels, int64_t from, bool blend);
#endif

}  // namespace SoftD3D

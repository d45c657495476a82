/*
 * Shades one span of a flat-coloured triangle over a 32-bit texture, using the same fixed-point
 * sampling arithmetic as TextureSampler::SampleFixed. ShadeTexturedSpan first asks TexelRun
 * whether the span reads consecutive texels of one row one to one. If it does, ShadeTexelRun reads
 * those texels straight from memory: AVX2 and SSE2 kernels take the bulk and a scalar loop
 * finishes. Otherwise ShadeSteppedSpan steps u and v per pixel and samples point or bilinear. The
 * filter and blend choices are template parameters, so each per-pixel loop is compiled without
 * those branches. Span positions are in 2^-40 texel; adding 2^31 and shifting right by 32 turns
 * them into 1/256 texel, rounded to nearest, so 2.5 texels becomes 640.
 */
#include "platform/d3d9/SpanShading.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/d3d9/PixelMath.h"
#include "platform/d3d9/SpanKernels.h"

namespace SoftD3D {
namespace {

// Wrapping masks with size - 1, so it needs a power-of-two size, while clamping pins to the edge;
// for size 8 and i = -1, wrap gives 7 and clamp gives 0.
inline int AddressTexel(int64_t i, int size, bool wrap) {
    if (wrap) return int(i & (size - 1));
    return i < 0 ? 0 : (i >= size ? size - 1 : int(i));
}

// The sampler's point and bilinear reads (TextureSampler::SampleFixed) for
// a 32-bit texture.
template <bool kLinear>
inline uint32_t TexelAt(const TexturedSpan& s, int64_t fu, int64_t fv) {
    if (!kLinear) {
        // The arithmetic shift floors, so fu = -1 lands on texel -1 before addressing, not on
        // texel 0.
        const int x = AddressTexel(fu >> 8, s.width, s.wrapU);
        const int y = AddressTexel(fv >> 8, s.height, s.wrapV);
        return s.texels[size_t(y) * s.pitch + size_t(x)] | s.forcedAlpha;
    }
    // Moving half a texel back measures the weights from texel centres: fu = 192 becomes 64, so iu
    // = 0 and wu = 64, giving texel 0 three quarters and texel 1 one quarter.
    fu -= 128;
    fv -= 128;
    const int64_t iu = fu >> 8, iv = fv >> 8;
    const uint32_t wu = uint32_t(fu - iu * 256), wv = uint32_t(fv - iv * 256);
    const int x0 = AddressTexel(iu, s.width, s.wrapU), x1 = AddressTexel(iu + 1, s.width, s.wrapU);
    const uint32_t* row0 = s.texels + size_t(AddressTexel(iv, s.height, s.wrapV)) * s.pitch;
    const uint32_t* row1 = s.texels + size_t(AddressTexel(iv + 1, s.height, s.wrapV)) * s.pitch;
    const uint32_t t00 = row0[x0] | s.forcedAlpha, t10 = row0[x1] | s.forcedAlpha;
    const uint32_t t01 = row1[x0] | s.forcedAlpha, t11 = row1[x1] | s.forcedAlpha;
    // The four weights always sum to 65536, so a channel sum stays below 255 * 65536 plus the
    // rounding term and fits in 32 bits.
    const uint32_t w00 = (256 - wu) * (256 - wv), w10 = wu * (256 - wv);
    const uint32_t w01 = (256 - wu) * wv, w11 = wu * wv;
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t c = ((t00 >> shift) & 0xFF) * w00 + ((t10 >> shift) & 0xFF) * w10 +
                           ((t01 >> shift) & 0xFF) * w01 + ((t11 >> shift) & 0xFF) * w11;
        // Adding 32768 rounds the 16.16 weighted sum to the nearest integer; alpha is filtered
        // exactly like the colour channels.
        out |= ((c + 32768) >> 16) << shift;
    }
    return out;
}

// Takes the span by value so it can advance its own copy of u and v.
template <bool kLinear, bool kBlend>
void ShadeSteppedSpan(TexturedSpan s) {
    constexpr int64_t kHalf = int64_t(1) << 31;
    for (int64_t i = 0; i < s.count; ++i) {
        uint32_t color = TexelAt<kLinear>(s, (s.u + kHalf) >> 32, (s.v + kHalf) >> 32);
        // Stepping comes before any alpha-test skip, so a rejected pixel still moves the position
        // on.
        s.u += s.du;
        s.v += s.dv;
        if (s.modulate) color = Modulate(color, s.diffuse);
        const uint32_t alpha = color >> 24;
        // A rejected pixel leaves the target unchanged; the test sees the alpha after modulation.
        if (s.alphaTest && !Compare(s.alphaFunc, int(alpha), s.alphaRef)) continue;
        uint32_t& pixel = s.out[i];
        // An alpha of 255 needs no blend and writes the source as it is.
        if (kBlend && alpha != 0xFF) {
            // Exact at both ends: all source, or the target as it was.
            const uint32_t dst = s.opaqueTarget ? pixel | 0xFF000000u : pixel;
            color = alpha == 0 ? dst : BlendSourceAlpha(color, dst, alpha);
        }
        // An opaque target always receives alpha 0xFF, whatever the source alpha.
        pixel = s.opaqueTarget ? color | 0xFF000000u : color;
    }
}

#if defined(__SSE2__)
// Operation table over 128-bit registers of four pixels, handed to ShadeTexelRunWide as its vector
// type.
struct Sse2 {
    using Reg = __m128i;
    static constexpr int kPixels = 4;
    static Reg Zero() { return _mm_setzero_si128(); }
    static Reg Set16(int v) { return _mm_set1_epi16(short(v)); }
    static Reg Set32(uint32_t v) { return _mm_set1_epi32(int(v)); }
    static Reg Load(const uint32_t* p) { return _mm_loadu_si128(reinterpret_cast<const Reg*>(p)); }
    static void Store(uint32_t* p, Reg v) { _mm_storeu_si128(reinterpret_cast<Reg*>(p), v); }
    static Reg Or(Reg a, Reg b) { return _mm_or_si128(a, b); }
    static Reg And(Reg a, Reg b) { return _mm_and_si128(a, b); }
    static Reg Add16(Reg a, Reg b) { return _mm_add_epi16(a, b); }
    static Reg Sub16(Reg a, Reg b) { return _mm_sub_epi16(a, b); }
    static Reg Mullo16(Reg a, Reg b) { return _mm_mullo_epi16(a, b); }
    static Reg Srli16(Reg a, int n) { return _mm_srli_epi16(a, n); }
    static Reg UnpackLo8(Reg a, Reg b) { return _mm_unpacklo_epi8(a, b); }
    static Reg UnpackHi8(Reg a, Reg b) { return _mm_unpackhi_epi8(a, b); }
    static Reg Pack(Reg low, Reg high) { return _mm_packus_epi16(low, high); }
    // Once bytes are widened to 16 bits, each pixel fills four lanes with alpha in the top one;
    // mask 0xFF copies that lane over all four, in both 64-bit halves.
    static Reg BroadcastAlpha16(Reg v) {
        return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xFF), 0xFF);
    }
    // True only when all four 32-bit lanes match, since each match sets four of the sixteen mask
    // bits.
    static bool AllEqual32(Reg a, Reg b) {
        return _mm_movemask_epi8(_mm_cmpeq_epi32(a, b)) == 0xFFFF;
    }
};
#endif

#if defined(SOFTD3D_AVX2_KERNELS)
bool HasAvx2() {
    // The static local makes the processor query run only once, on the first call.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}
#endif

// A span whose pixels take texels x, x + 1, x + 2 ... of one texture row,
// exactly: the positions of its ends say so, and they change monotonically.
// The widest vectors the processor offers take the bulk, then narrower ones,
// then single pixels.
template <bool kBlend>
void ShadeTexelRun(const TexturedSpan& s, const uint32_t* texels) {
    // Index of the first pixel left for the scalar loop; each vector kernel returns the index
    // where it stopped.
    int64_t first = 0;
    // With alpha test on, the vector kernels are skipped and every pixel goes through the scalar
    // loop.
    if (!s.alphaTest) {
#if defined(SOFTD3D_AVX2_KERNELS)
        if (HasAvx2()) first = ShadeTexelRunAvx2(s, texels, first, kBlend);
#endif
#if defined(__SSE2__)
        // SSE2 continues from the index the AVX2 kernel returned, or from 0 without it.
        first = ShadeTexelRunWide<Sse2, kBlend>(s, texels, first);
#endif
    }
    for (int64_t i = first; i < s.count; ++i) {
        // Texel i serves pixel i directly; the rest matches the per-pixel steps of
        // ShadeSteppedSpan.
        uint32_t color = texels[i] | s.forcedAlpha;
        if (s.modulate) color = Modulate(color, s.diffuse);
        const uint32_t alpha = color >> 24;
        if (s.alphaTest && !Compare(s.alphaFunc, int(alpha), s.alphaRef)) continue;
        uint32_t& pixel = s.out[i];
        if (kBlend && alpha != 0xFF) {
            const uint32_t dst = s.opaqueTarget ? pixel | 0xFF000000u : pixel;
            color = alpha == 0 ? dst : BlendSourceAlpha(color, dst, alpha);
        }
        pixel = s.opaqueTarget ? color | 0xFF000000u : color;
    }
}

// The first texel of a one-to-one run of the span, or null.
template <bool kLinear>
const uint32_t* TexelRun(const TexturedSpan& s) {
    constexpr int64_t kHalf = int64_t(1) << 31;
    const int64_t last = s.count - 1;
    const int64_t fu = (s.u + kHalf) >> 32, fv = (s.v + kHalf) >> 32;
    // The last pixel's position is computed from the start, not by stepping, and only the two ends
    // are compared.
    const int64_t fuEnd = (s.u + s.du * last + kHalf) >> 32;
    const int64_t fvEnd = (s.v + s.dv * last + kHalf) >> 32;
    // A run needs u to advance exactly one texel (256) per pixel and v to stay put; with fu = 640
    // and last = 3, fuEnd must be 1408.
    if (fuEnd != fu + 256 * last || fvEnd != fv) return nullptr;
    // Bilinear reads at texel centres take that texel alone.
    if (kLinear && ((fu & 255) != 128 || (fv & 255) != 128)) return nullptr;
    const int64_t x = fu >> 8, y = fv >> 8;
    // Every texel of the run must lie inside the texture, because the run reads memory without
    // wrapping or clamping; any other span takes the stepped path.
    if (x < 0 || x + last >= s.width || y < 0 || y >= s.height) return nullptr;
    return s.texels + size_t(y) * s.pitch + size_t(x);
}

}  // namespace

void ShadeTexelRun(const TexturedSpan& span, const uint32_t* texels, bool blend) {
    // Turns the runtime flag into the matching template instance.
    blend ? ShadeTexelRun<true>(span, texels) : ShadeTexelRun<false>(span, texels);
}

void ShadeTexturedSpan(const TexturedSpan& span, bool linear, bool blend, bool runAllowed) {
    // Without runAllowed the run check is skipped and the span is always stepped.
    const uint32_t* run = !runAllowed ? nullptr
                          : linear    ? TexelRun<true>(span)
                                      : TexelRun<false>(span);
    if (run != nullptr) {
        blend ? ShadeTexelRun<true>(span, run) : ShadeTexelRun<false>(span, run);
    } else if (linear) {
        blend ? ShadeSteppedSpan<true, true>(span) : ShadeSteppedSpan<true, false>(span);
    } else {
        blend ? ShadeSteppedSpan<false, true>(span) : ShadeSteppedSpan<false, false>(span);
    }
}

}  // namespace SoftD3D
